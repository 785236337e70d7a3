#include "platform/SocketErrors.h"

#include "platform/Text.h"

#include <iterator>

namespace platform {
namespace {

struct ErrorRow {
    int number;
    const char* text;
};

constexpr ErrorRow kErrorTexts[] = {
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

// Both RAW socket causes point at the ICMP library because Ping and TraceRoute can fall back to it.
constexpr ErrorRow kErrorCauses[] = {
    {10013,
     "\r\nPossible cause:\r\nYour user account has no access to RAW sockets because it does not have "
     "administrator rights.\r\nVantorix also supports ICMP.DLL as an alternative to RAW sockets, refer "
     "to the help file for more information."},
    {10044,
     "\r\nPossible cause:\r\nYour socket stack does not support RAW sockets.\r\nVantorix also supports "
     "ICMP.DLL as an alternative to RAW sockets, refer to the help file for more information."},
    {10060,
     "\r\nPossible cause:\r\nThe host is down, unreachable or does not support the requested function."},
    {10061, "\r\nPossible cause:\r\nThe host does not support the requested function."},
    {11001, "\r\nPossible cause:\r\nHost misspelled or not known by your DNS server."},
};

template <size_t N> const char* Find(const ErrorRow (&rows)[N], int number) {
    for (const ErrorRow& row : rows)
        if (row.number == number) return row.text;
    return nullptr;
}

} // namespace

std::string SocketErrorText(int error) {
    if (const char* text = Find(kErrorTexts, error)) return text;
    return platform::Format("Undefined Error (%d)", error);
}

std::string_view SocketErrorCause(int error) {
    const char* cause = Find(kErrorCauses, error);
    return cause ? std::string_view(cause) : std::string_view();
}

std::string SocketErrorReport(std::string_view function, int error) {
    // "Windows Socket Error:\r\nThe function '%s' returned error %d", built by pieces so that any
    // name, however long, is taken whole.
    std::string report = "Windows Socket Error:\r\nThe function '";
    report += function;
    report += platform::Format("' returned error %d (", error);
    report += SocketErrorText(error);
    report += ")";
    report += SocketErrorCause(error);
    return report;
}

} // namespace platform
