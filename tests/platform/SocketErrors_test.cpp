#include "platform/SocketErrors.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct NumberText {
    int number;
    const char* text;
};

TEST(SocketErrors, EveryListedErrorHasItsText) {
    const NumberText cases[] = {
        {10004, "WSAEINTR: Interrupted function call"},
        {10013, "WSAEACCES: Permission denied"},
        {10014, "WSAEFAULT: Bad address"},
        {10022, "WSAEINVAL: Invalid argument"},
        {10024, "WSAEMFILE: Too many open files"},
        {10035, "WSAEWOULDBLOCK: Resource temporarily unavailable"},
        {10036, "WSAEINPROGRESS: Operation now in progress"},
        {10037, "WSAEALREADY: Operation already in progress"},
        {10038, "WSAENOTSOCK: Socket operation on non-socket"},
        {10039, "WSAEDESTADDRREQ: Destination address required"},
        {10040, "WSAEMSGSIZE: Message too long"},
        {10041, "WSAEPROTOTYPE: Protocol wrong type for socket"},
        {10042, "WSAENOPROTOOPT: Bad protocol option"},
        {10043, "WSAEPROTONOSUPPORT: Protocol not supported"},
        {10044, "WSAESOCKTNOSUPPORT: Socket type not supported"},
        {10045, "WSAEOPNOTSUPP: Operation not supported"},
        {10046, "WSAEPFNOSUPPORT: Protocol family not supported"},
        {10047, "WSAEAFNOSUPPORT: Address family not supported by protocol family"},
        {10048, "WSAEADDRINUSE: Address already in use"},
        {10049, "WSAEADDRNOTAVAIL: Cannot assign requested address"},
        {10050, "WSAENETDOWN: Network is down"},
        {10051, "WSAENETUNREACH: Network is unreachable"},
        {10052, "WSAENETRESET: Network dropped connection on reset"},
        {10053, "WSAECONNABORTED: Software caused connection abort"},
        {10054, "WSAECONNRESET: Connection reset by peer"},
        {10055, "WSAENOBUFS: No buffer space available"},
        {10056, "WSAEISCONN: Socket is already connected"},
        {10057, "WSAENOTCONN: Socket is not connected"},
        {10058, "WSAESHUTDOWN: Cannot send after socket shutdown"},
        {10060, "WSAETIMEDOUT: Connection timed out"},
        {10061, "WSAECONNREFUSED: Connection refused"},
        {10064, "WSAEHOSTDOWN: Host is down"},
        {10065, "WSAEHOSTUNREACH: No route to host"},
        {10067, "WSAEPROCLIM: Too many processes"},
        {10091, "WSASYSNOTREADY: Network subsystem is unavailable"},
        {10092, "WSAVERNOTSUPPORTED: WINSOCK.DLL version out of range"},
        {10093, "WSANOTINITIALISED: Successful WSAStartup() not yet performed"},
        {10101, "WSAEDISCON: Graceful shutdown in progress"},
        {11001, "WSAHOST_NOT_FOUND: Host not found"},
        {11002, "WSATRY_AGAIN: Non-authoritative host not found"},
        {11003, "WSANO_RECOVERY: This is a non-recoverable error"},
        {11004, "WSANO_DATA: Valid name, no data record of requested type"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SocketErrorText(c.number), c.text) << "error " << c.number;
}

TEST(SocketErrors, UnlistedNumbersAreUndefined) {
    const NumberText cases[] = {
        {0, "Undefined Error (0)"},
        {-1, "Undefined Error (-1)"},
        {10003, "Undefined Error (10003)"},
        {10009, "Undefined Error (10009)"},
        {10059, "Undefined Error (10059)"},
        {10062, "Undefined Error (10062)"},
        {10063, "Undefined Error (10063)"},
        {10066, "Undefined Error (10066)"},
        {10068, "Undefined Error (10068)"},
        {10071, "Undefined Error (10071)"},
        {10102, "Undefined Error (10102)"},
        {11005, "Undefined Error (11005)"},
        {INT_MAX, "Undefined Error (2147483647)"},
        {INT_MIN, "Undefined Error (-2147483648)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SocketErrorText(c.number), c.text) << "error " << c.number;
}

TEST(SocketErrors, CauseParagraphs) {
    const NumberText cases[] = {
        {10013, "\r\nPossible cause:\r\nYour user account has no access to RAW sockets because it does not "
                "have administrator rights.\r\nVantorix also supports ICMP.DLL as an alternative to RAW "
                "sockets, refer to the help file for more information."},
        {10044,
         "\r\nPossible cause:\r\nYour socket stack does not support RAW sockets.\r\nVantorix also supports "
         "ICMP.DLL as an alternative to RAW sockets, refer to the help file for more information."},
        {10060,
         "\r\nPossible cause:\r\nThe host is down, unreachable or does not support the requested function."},
        {10061, "\r\nPossible cause:\r\nThe host does not support the requested function."},
        {11001, "\r\nPossible cause:\r\nHost misspelled or not known by your DNS server."},
        // Listed errors without a paragraph, and unlisted ones.
        {10054, ""},
        {10065, ""},
        {11002, ""},
        {10059, ""},
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SocketErrorCause(c.number), c.text) << "error " << c.number;
}

TEST(SocketErrors, Reports) {
    const struct {
        const char* function;
        int number;
        const char* report;
    } cases[] = {
        {"connect", 10061,
         "Windows Socket Error:\r\nThe function 'connect' returned error 10061 (WSAECONNREFUSED: Connection "
         "refused)\r\nPossible cause:\r\nThe host does not support the requested function."},
        {"sendto", 10059,
         "Windows Socket Error:\r\nThe function 'sendto' returned error 10059 (Undefined Error "
         "(10059))"},
        {"recvfrom", 0,
         "Windows Socket Error:\r\nThe function 'recvfrom' returned error 0 (Undefined Error (0))"},
        // A listed error without a paragraph ends at the closing parenthesis.
        {"send", 10054,
         "Windows Socket Error:\r\nThe function 'send' returned error 10054 (WSAECONNRESET: "
         "Connection reset by peer)"},
        {"WSAAsyncGetHostByName", 11001,
         "Windows Socket Error:\r\nThe function 'WSAAsyncGetHostByName' returned error 11001 "
         "(WSAHOST_NOT_FOUND: Host not found)\r\nPossible cause:\r\nHost misspelled or not known by your DNS "
         "server."},
        {"socket", 10013,
         "Windows Socket Error:\r\nThe function 'socket' returned error 10013 (WSAEACCES: Permission "
         "denied)\r\nPossible cause:\r\nYour user account has no access to RAW sockets because it does not "
         "have "
         "administrator rights.\r\nVantorix also supports ICMP.DLL as an alternative to RAW sockets, refer "
         "to "
         "the help file for more information."},
        // Names are taken as they are, printf specifiers included.
        {"setsockopt(IP_TTL)", 10042,
         "Windows Socket Error:\r\nThe function 'setsockopt(IP_TTL)' returned error "
         "10042 (WSAENOPROTOOPT: Bad protocol option)"},
        {"%s%n", 10060,
         "Windows Socket Error:\r\nThe function '%s%n' returned error 10060 (WSAETIMEDOUT: Connection timed "
         "out)\r\nPossible cause:\r\nThe host is down, unreachable or does not support the requested "
         "function."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SocketErrorReport(c.function, c.number), c.report)
            << c.function << " " << c.number;
}

} // namespace
