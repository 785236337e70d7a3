// The Time client's services and what goes over the wire for the two simple ones: Time (RFC 868,
// port 37: four bytes of seconds since 1900) and Daytime (RFC 867, port 13: a line of text). Also
// the check that a datagram came from the server that was asked, and the results-file lines.
// SNTP lives in SntpPacket.h and SntpReply.h.
#pragma once

#include "query/core/TimeClock.h"
#include "query/core/TimeConvert.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace query {

enum class TimeService { Time, Daytime, Sntp };

// "Time", "Daytime" or "SNTP" exactly (the "Service" setting and task key); nothing for any other text.
[[nodiscard]] std::optional<TimeService> ParseTimeService(std::string_view name);
[[nodiscard]] const char* TimeServiceName(TimeService service);
// 37, 13 or 123.
[[nodiscard]] uint16_t TimeServicePort(TimeService service);
// SNTP always goes over UDP; the others follow the protocol setting ("UDP" in any letter case).
[[nodiscard]] bool TimeServiceUsesUdp(TimeService service, std::string_view protocol);
// Daytime is text only and never sets the clock.
[[nodiscard]] bool TimeServiceCanSetClock(TimeService service);

// What is sent to start a Time or Daytime query: over UDP an empty datagram (Time) or "\r\n"
// (Daytime); over TCP nothing, the server speaks first. Not for SNTP (see BuildSntpRequest).
[[nodiscard]] std::optional<std::string> SimpleTimeRequest(TimeService service, bool udp);

// "Received a corrupted response from time server\r\n".
[[nodiscard]] std::string CorruptedReplyText();

// "The time server's reply was rejected: <reason>\r\n"; the reply is not used at all.
[[nodiscard]] std::string RejectedReplyText(std::string_view reason);

// An IPv4 address in wire order and a port in host order.
struct TimeEndpoint {
    std::array<uint8_t, 4> address{};
    uint16_t port = 0;

    bool operator==(const TimeEndpoint&) const = default;
};

// A datagram counts as the server's reply only when it comes from the address and port the query
// went to; any host can send a datagram to our port. Used for SNTP and Time over UDP.
[[nodiscard]] bool IsFromTimeServer(const TimeEndpoint& from, const TimeEndpoint& server);
// "Ignored a datagram from a.b.c.d:p, not from the time server\r\n".
[[nodiscard]] std::string IgnoredDatagramText(const TimeEndpoint& from);

// RFC 868 reply: four big-endian bytes of seconds since 1900. TCP may deliver them in pieces, so
// they are gathered here; bytes after the fourth are ignored. A reply still incomplete when the
// server closes (TCP), or a datagram of fewer than four bytes (UDP), is CorruptedReplyText().
inline constexpr size_t kTimeReplyBytes = 4;

class TimeReplyBuffer {
public:
    void Append(std::span<const uint8_t> bytes);
    [[nodiscard]] bool IsComplete() const { return m_count == kTimeReplyBytes; }
    [[nodiscard]] size_t Received() const { return m_count; }
    // The seconds since 1900 once four bytes arrived.
    [[nodiscard]] std::optional<uint32_t> Seconds() const;
    void Clear() { m_count = 0; }

private:
    std::array<uint8_t, kTimeReplyBytes> m_bytes{};
    size_t m_count = 0;
};

// Everything the Time client shows for one reply, and whether and where to set the clock.
struct TimeReplyResult {
    std::string text; // appended to the output and the results file
    ReplyProblem problem = ReplyProblem::None;
    int64_t serverSeconds = 0;           // the server's time, seconds since 1970 (when no problem)
    int64_t deltaSeconds = 0;            // local clock minus server time
    std::optional<WallTime> clockTarget; // synchronising was asked for and is allowed
    std::string successText;             // to append once the clock was set
};

// One Time reply of `serverSeconds` (since 1900), read when the local clock said `now`, `roundTripMs`
// after the connection was established (TCP) or the request was sent (UDP). A zero time is
// rejected; with `synchronize`, a round trip above kMaxTrustedRoundTripSeconds leaves the clock alone.
// The clock target keeps the local clock's milliseconds; the "Offset" setting does not apply here.
[[nodiscard]] TimeReplyResult EvaluateTimeReply(uint32_t serverSeconds, WallTime now, int roundTripMs,
                                                bool synchronize, const LocalCalendar& toLocal);

// "Delta (Running slow): 0 days, 00:01:30\r\n" for a local clock 90 seconds behind (delta -90);
// "(Running fast)" for a delta of zero or more.
[[nodiscard]] std::string TimeDeltaText(int64_t deltaSeconds);
// "Round Trip Time %d ms\r\n".
[[nodiscard]] std::string RoundTripText(int milliseconds);

// A chunk of a Daytime reply as text: CR LF, LF CR, a lone CR and a lone LF each become "\r\n";
// other control characters and DEL become "."; bytes that are not UTF-8 are read as Latin-1. An
// empty chunk gives an empty text.
[[nodiscard]] std::string DaytimeText(std::span<const uint8_t> bytes);

// The client's lines of a results-file header ("Server: %s\r\n", "Service: %s\r\n",
// "Protocol: %s\r\n", "Synchronize Local Clock: %s\r\n", "\r\n"), and the same four lines without
// line ends for the printed page header.
[[nodiscard]] std::string TimeFileHeaderLines(std::string_view server, std::string_view service,
                                              std::string_view protocol, bool synchronize);
[[nodiscard]] std::vector<std::string> TimePrintHeaderLines(std::string_view server, std::string_view service,
                                                            std::string_view protocol, bool synchronize);

} // namespace query
