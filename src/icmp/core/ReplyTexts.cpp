#include "icmp/core/ReplyTexts.h"

#include "platform/Text.h"

namespace icmp {
namespace {

struct TypeText {
    int type;
    int code; // -1: any code not listed before it
    const char* text;
};

constexpr TypeText kReplyTypes[] = {
    {0, 0, "Echo Reply"},
    {3, 0, "Net Unreachable"},
    {3, 1, "Host Unreachable"},
    {3, 2, "Protocol Unreachable"},
    {3, 3, "Port Unreachable"},
    {3, 4, "Fragmentation needed and Don't Fragment was set"},
    {3, 5, "Source Route Failed"},
    {3, 6, "Destination Network Unknown"},
    {3, 7, "Destination Host Unknown"},
    {3, -1, "Destination Unreachable"},
    {4, 0, "Source Quench"},
    {5, 0, "Redirect datagrams for the Network"},
    {5, 1, "Redirect datagrams for the Host"},
    {5, 2, "Redirect datagrams for the TOS and Network"},
    {5, 3, "Redirect datagrams for the TOS and Host"},
    {8, 0, "Echo Request"},
    {9, 0, "Router Advertisement"},
    {10, 0, "Router Solicitation"},
    {11, 0, "TTL Exceeded in Transit"},
    {11, 1, "Fragment reassembly time exceeded"},
    {12, 0, "Parameter Error"},
    {13, 0, "Timestamp Request"},
    {14, 0, "Timestamp Reply"},
    {15, 0, "Information Request"},
    {16, 0, "Information Reply"},
};

struct CodeText {
    int64_t code;
    const char* text;
};

// The library's own spellings, "Net Ureachable" included: saved results are compared by tools.
constexpr CodeText kDllStatus[] = {
    {0, "Echo Reply"},
    {11001, "Buffer too Small"},
    {11002, "Net Ureachable"},
    {11003, "Host Unreachable"},
    {11004, "Protocol Unreachable"},
    {11005, "Port Unreachable"},
    {11006, "No Resources"},
    {11007, "Bad Option"},
    {11008, "HW Error"},
    {11009, "Packet too Big"},
    {11010, "Request Timed Out"},
    {11011, "Bad Request"},
    {11012, "Bad Route"},
    {11013, "TTL Exceeded in Transit"},
    {11014, "Fragment reassembly time exceeded"},
    {11015, "Parameter Error"},
    {11016, "Source Quench"},
    {11017, "Option too Big"},
    {11018, "Bad Destination"},
    {11019, "Address Deleted"},
    {11020, "Spec MTU Change"},
    {11021, "MTU Change"},
    {11022, "Unload"},
};

constexpr CodeText kSocketErrors[] = {
    {10040, "Message too long"},
    {10042, "Bad protocol option"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Network dropped connection on reset"},
    {10055, "No buffer space available"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10091, "Network subsystem is unavailable"},
};

template <size_t N> const char* Find(const CodeText (&table)[N], int64_t code) {
    for (const auto& e : table)
        if (e.code == code) return e.text;
    return nullptr;
}

} // namespace

std::string GetICMPReplyType(int type, int code) {
    for (const auto& e : kReplyTypes)
        if (e.type == type && (e.code == code || e.code == -1)) return e.text;
    return platform::Format("Undefined Message (Type=%d, Code=%d)", type, code);
}

std::string GetICMPDLLReplyType(uint32_t status) {
    if (const char* t = Find(kDllStatus, status)) return t;
    return platform::Format("Undefined Message (type=%u)", status);
}

std::string GetSocketError(int code) {
    if (const char* t = Find(kSocketErrors, code)) return t;
    return platform::Format("Undefined Error (%d)", code);
}

} // namespace icmp
