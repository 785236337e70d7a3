// What the SNTP client makes of a reply: whether it answers the request at all, the offset and
// round trip of RFC 4330, the lines shown for it, and whether it may set the local clock.
#pragma once

#include "query/core/SntpPacket.h"
#include "query/core/TimeClock.h"
#include "query/core/TimeConvert.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace query {

// A reply is used only when it is a server reply (mode 4) whose originate time equals the transmit
// time of our request (`sent`), from a synchronised server (stratum 1-15), with non-zero transmit
// and receive times (without both no offset exists). Returns the first fault found, or
// ReplyProblem::None.
[[nodiscard]] ReplyProblem CheckSntpReply(const SntpPacket& reply, NtpTimestamp sent);

// Offset and round-trip delay from the four timestamps (RFC 4330): T1 request sent, T2 request
// received by the server, T3 reply sent, T4 reply received.
struct SntpMeasurement {
    double offset = 0;    // ((T2 - T1) + (T3 - T4)) / 2: positive when the server is ahead
    double roundTrip = 0; // (T4 - T1) - (T3 - T2)
};
[[nodiscard]] SntpMeasurement MeasureSntp(NtpTimestamp t1, NtpTimestamp t2, NtpTimestamp t3, NtpTimestamp t4);

// The reason phrase for a problem, as used after "rejected: " and "Local clock not set: ".
[[nodiscard]] std::string SntpProblemReason(ReplyProblem problem, const SntpPacket& reply,
                                            const SntpMeasurement& measurement);

// Whether the clock may be set from `reply`, received when the local clock read `received`, with
// the "Offset" setting `offset`. Refused for every fault of CheckSntpReply, for leap indicator 3,
// a local clock that went back, server timestamps that cannot lie between the request and the
// reply, and a round trip above kMaxTrustedRoundTripSeconds. The target is T4 + offset + setting.
struct ClockDecision {
    ReplyProblem problem = ReplyProblem::None;
    std::optional<WallTime> target; // the moment to set, when allowed
    std::string refusalText;        // ClockNotSetText(reason), when refused
};
[[nodiscard]] ClockDecision DecideSntpClockSetting(const SntpPacket& reply, NtpTimestamp sent,
                                                   WallTime received, const TimeOffsetSetting& offset);

// The lines describing the server: "Leap Indicator ..." to "Time server clock was last
// synchronized on %s\r\n\r\n". Times are resolved to the era nearest `nearSeconds`.
[[nodiscard]] std::string SntpServerText(const SntpPacket& reply, int64_t nearSeconds,
                                         const LocalCalendar& toLocal);
// "LI=%d, This server is not properly synchronized\r\nSynchronize procedure aborted!\r\n".
[[nodiscard]] std::string SntpLeapAlarmText(int leapIndicator);
// "Delta (Running slow): 12.500 ms\r\n" (server ahead) or "Delta (Running Fast): 2.000000 seconds\r\n".
[[nodiscard]] std::string SntpDeltaText(double offset);
// Round trip in whole milliseconds, truncated, held within the range of int.
[[nodiscard]] int SntpRoundTripMilliseconds(double roundTrip);

// Everything the SNTP client shows for one datagram from the server, and whether and where to set
// the clock.
struct SntpReplyResult {
    std::string text; // appended to the output and the results file, in order
    ReplyProblem problem = ReplyProblem::None;
    bool measured = false; // measurement holds the reply's offset and round trip
    SntpMeasurement measurement;
    std::optional<WallTime> clockTarget; // synchronising was asked for and is allowed
    std::string successText;             // to append once the clock was set
};

// `bytes` is the datagram, `sent` the transmit time of our request, `received` the local clock when
// the datagram was read, `offsetSetting` the "Offset" setting read at that moment. The caller has
// already dropped datagrams from other sources (IsFromTimeServer); nothing inside is trusted.
[[nodiscard]] SntpReplyResult EvaluateSntpReply(std::span<const uint8_t> bytes, NtpTimestamp sent,
                                                WallTime received, bool synchronize,
                                                std::string_view offsetSetting, const LocalCalendar& toLocal);

} // namespace query
