// Texts for Windows Sockets errors: the symbolic name and meaning of each error number, and the
// report shown to the user when a socket call fails. Both are pure functions; any thread may call them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// "WSAECONNREFUSED: Connection refused" and the like, or "Undefined Error (%d)" for a number
// outside the table (0 included).
[[nodiscard]] std::string SocketErrorText(int error);

// The paragraph naming the likely cause of an error a user often meets, beginning with CR LF;
// empty for every other number.
[[nodiscard]] std::string_view SocketErrorCause(int error);

// The full report for a failed call, named the way the program names it ("connect",
// "WSAAsyncGetHostByName", "setsockopt(IP_TTL)"...):
//   Windows Socket Error:\r\nThe function 'connect' returned error 10061 (WSAECONNREFUSED: ...)
// followed by the cause paragraph when the error has one.
[[nodiscard]] std::string SocketErrorReport(std::string_view function, int error);

} // namespace platform
