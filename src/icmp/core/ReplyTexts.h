// The texts the ICMP views show in the "Message Type" column: ICMP type/code pairs of raw-socket
// replies, IP status codes of the system ICMP library, and Windows Sockets errors of failed sends.
#pragma once

#include <cstdint>
#include <string>

namespace icmp {

// "Echo Reply", "TTL Exceeded in Transit", ...; unknown pairs "Undefined Message (Type=%d, Code=%d)".
[[nodiscard]] std::string GetICMPReplyType(int type, int code);

// IP status of the system ICMP library; unknown values "Undefined Message (type=%d)".
[[nodiscard]] std::string GetICMPDLLReplyType(uint32_t status);

// Windows Sockets error of a failed send; unknown codes "Undefined Error (%d)".
[[nodiscard]] std::string GetSocketError(int code);

// The message type a row shows until an answer arrives.
inline constexpr const char* kRequestTimedOut = "Request Timed Out";

// The Address or Hostname of a task whose lookup failed.
inline constexpr const char* kUnavailable = "Unavailable";

} // namespace icmp
