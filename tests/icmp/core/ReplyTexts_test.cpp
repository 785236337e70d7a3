#include "icmp/core/ReplyTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplyTexts, IcmpTypeAndCode) {
    struct Case {
        int type, code;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "Echo Reply"},
        {3, 1, "Host Unreachable"},
        {3, 4, "Fragmentation needed and Don't Fragment was set"},
        {3, 13, "Destination Unreachable"}, // any other unreachable code
        {5, 3, "Redirect datagrams for the TOS and Host"},
        {11, 0, "TTL Exceeded in Transit"},
        {11, 1, "Fragment reassembly time exceeded"},
        {16, 0, "Information Reply"},
        {0, 1, "Undefined Message (Type=0, Code=1)"},
        {11, 2, "Undefined Message (Type=11, Code=2)"},
        {255, 255, "Undefined Message (Type=255, Code=255)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(icmp::GetICMPReplyType(c.type, c.code), c.text) << c.type << "/" << c.code;
}

TEST(ReplyTexts, LibraryStatusAndSocketErrors) {
    const std::pair<uint32_t, const char*> status[] = {{0, "Echo Reply"},
                                                       {11002, "Net Ureachable"},
                                                       {11010, "Request Timed Out"},
                                                       {11013, "TTL Exceeded in Transit"},
                                                       {11022, "Unload"},
                                                       {11023, "Undefined Message (type=11023)"},
                                                       {0xffffffffu, "Undefined Message (type=4294967295)"}};
    for (const auto& [code, text] : status)
        EXPECT_EQ(icmp::GetICMPDLLReplyType(code), text) << code;

    const std::pair<int, const char*> errors[] = {{10040, "Message too long"},
                                                  {10065, "No route to host"},
                                                  {10091, "Network subsystem is unavailable"},
                                                  {10060, "Undefined Error (10060)"},
                                                  {-1, "Undefined Error (-1)"}};
    for (const auto& [code, text] : errors)
        EXPECT_EQ(icmp::GetSocketError(code), text) << code;
}

} // namespace
