#include "query/core/DnsTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DnsTypes, SearchTableOrderNamesAndQtypes) {
    struct Entry {
        const char* name;
        uint16_t qtype;
        const char* mnemonic; // nullptr for the system-resolver entry
    };
    const Entry expected[] = {
        {"Use Winsock Function GetHostByX", 0, nullptr},
        {"A - Address", 1, "A"},
        {"AAAA - IPv6 address", 28, "AAAA"},
        {"ALL - All records", 255, "ALL"},
        {"AXFR - Transfer of an entire zone", 252, "AXFR"},
        {"CNAME - Canonical name for an alias", 5, "CNAME"},
        {"HINFO - Host information", 13, "HINFO"},
        {"MAILB - Mailbox related records", 253, "MAILB"},
        {"MB - Mailbox domain name", 7, "MB"},
        {"MG - Mail group member", 8, "MG"},
        {"MINFO - Mailbox or mail list information", 14, "MINFO"},
        {"MR - Mail rename domain name", 9, "MR"},
        {"MX - Mail exchange", 15, "MX"},
        {"NS - Authoritative name server", 2, "NS"},
        {"PTR - Domain name pointer", 12, "PTR"},
        {"RP - Responsible Person", 17, "RP"},
        {"SOA - Start of a zone of authority", 6, "SOA"},
        {"TXT - Text strings", 16, "TXT"},
        {"WKS - Well known service description", 11, "WKS"},
    };
    ASSERT_EQ(std::size(expected), dns::kSearchTypes.size());
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_STREQ(dns::kSearchTypes[i].displayName, e.name);
        EXPECT_EQ(dns::kSearchTypes[i].qtype, e.qtype);
        EXPECT_EQ(dns::FindSearchType(e.name), i);
        if (e.mnemonic) {
            EXPECT_EQ(dns::RecordTypeName(e.qtype), e.mnemonic);
            EXPECT_EQ(dns::QuestionTypeName(e.qtype), e.mnemonic);
        }
    }
}

TEST(DnsTypes, UnnamedTypesAreUndefinedWithTheirNumber) {
    for (uint16_t t : {0, 3, 41, 99, 65535}) {
        EXPECT_EQ(dns::RecordTypeName(t), "UNDEFINED (" + std::to_string(t) + ")");
        EXPECT_EQ(dns::QuestionTypeName(t), "UNDEFINED");
    }
}

TEST(DnsTypes, FindSearchTypeNeedsTheExactDisplayName) {
    for (const char* s : {"MX", "mx - mail exchange", "MX - Mail exchange ", "", "A"})
        EXPECT_FALSE(dns::FindSearchType(s).has_value()) << s;
    EXPECT_TRUE(dns::IsZoneTransferSearch("AXFR - Transfer of an entire zone"));
    EXPECT_FALSE(dns::IsZoneTransferSearch("A - Address"));
}

TEST(DnsTypes, TypeOfSearchFromCommandLine) {
    struct Case {
        const char* value;
        std::optional<size_t> index;
        const char* error;
    };
    const Case cases[] = {
        {"MX - Mail exchange", 12, ""},
        {"Use Winsock Function GetHostByX", 0, ""},
        {"MX", std::nullopt, "Unknown Type Of Search \"MX\" (did you mean \"MX - Mail exchange\"?)"},
        {"axfr", std::nullopt,
         "Unknown Type Of Search \"axfr\" (did you mean \"AXFR - Transfer of an entire zone\"?)"},
        {"soa - start of a zone of authority", std::nullopt,
         "Unknown Type Of Search \"soa - start of a zone of authority\" (did you mean \"SOA - Start of a "
         "zone of "
         "authority\"?)"},
        {"SRV", std::nullopt, "Unknown Type Of Search \"SRV\""},
        {"Use", std::nullopt, "Unknown Type Of Search \"Use\""},
        {"", std::nullopt, "Unknown Type Of Search \"\""},
    };
    for (const auto& c : cases) {
        auto check = dns::ValidateTypeOfSearch(c.value);
        EXPECT_EQ(check.index, c.index) << c.value;
        EXPECT_EQ(check.error, c.error) << c.value;
    }
}

TEST(DnsTypes, FormatTTL) {
    struct Case {
        uint32_t seconds;
        const char* verbose;
        const char* compact;
    };
    const Case cases[] = {
        {0, "", ""},
        {1, "1 Second", "1s"},
        {2, "2 Seconds", "2s"},
        {60, "1 Minute", "1m"},
        {3600, "1 Hour", "1h"},
        {86400 + 3600 + 60 + 1, "1 Day 1 Hour 1 Minute 1 Second", "1d1h1m1s"},
        {86400 + 2 * 3600 + 5, "1 Day 2 Hours 5 Seconds", "1d2h5s"},
        {2 * 86400 + 120, "2 Days 2 Minutes", "2d2m"},
        {604800, "7 Days", "7d"},
        {4294967295u, "49710 Days 6 Hours 28 Minutes 15 Seconds", "49710d6h28m15s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dns::FormatTTL(c.seconds, true), c.verbose) << c.seconds;
        EXPECT_EQ(dns::FormatTTL(c.seconds, false), c.compact) << c.seconds;
    }
}

TEST(DnsTypes, OpcodeAndRcodeTexts) {
    const char* opcodes[] = {"QUERY", "IQUERY", "STATUS", "UNDEFINED"};
    for (unsigned op = 0; op < 16; ++op)
        EXPECT_STREQ(dns::OpcodeName(op), opcodes[op < 3 ? op : 3]) << op;

    struct Case {
        unsigned rcode;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {0, "NO ERROR", "- RCODE=UNDEFINED ERROR\r\n"},
        {1, "FORMAT ERROR", "- RCODE=FORMAT ERROR: The name server was unable to interpret the query\r\n"},
        {2, "SERVER FAILURE",
         "- RCODE=SERVER FAILURE: The name server was unable to process this query due to a problem with the "
         "name server\r\n"},
        {3, "NAME ERROR", "- RCODE=NAME ERROR: The domain name referenced in the query does not exist\r\n"},
        {4, "NOT IMPLEMENTED",
         "- RCODE=NOT IMPLEMENTED: The name server does not support the requested kind of query\r\n"},
        {5, "REFUSED", "- RCODE=REFUSED: The name server refuses to perform the specified operation\r\n"},
        {6, "UNDEFINED ERROR", "- RCODE=UNDEFINED ERROR\r\n"},
        {9, "UNDEFINED ERROR", "- RCODE=UNDEFINED ERROR\r\n"},
        {15, "UNDEFINED ERROR", "- RCODE=UNDEFINED ERROR\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(dns::RcodeName(c.rcode), c.name) << c.rcode;
        EXPECT_STREQ(dns::RcodeText(c.rcode), c.text) << c.rcode;
    }
}

} // namespace
