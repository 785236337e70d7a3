#include "query/core/SntpReply.h"

#include "platform/Text.h"
#include "query/core/TimeProtocol.h"

#include <cmath>
#include <limits>

namespace query {
namespace {

// The reference identifier of a primary server or a kiss code: ASCII, padded with NULs. Shown up
// to the first NUL, with anything unprintable as ".".
std::string IdentifierText(const std::array<uint8_t, 4>& id) {
    std::string s;
    for (uint8_t c : id) {
        if (c == 0) break;
        s += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
    }
    return s;
}

const char* StratumText(int stratum) {
    if (stratum == 1) return " (Primary reference, e.g. radio clock)";
    if (stratum >= 2 && stratum <= 15) return " (Secondary reference)";
    return "";
}

} // namespace

ReplyProblem CheckSntpReply(const SntpPacket& reply, NtpTimestamp sent) {
    if (reply.mode != kSntpModeServer) return ReplyProblem::NotServerMode;
    if (reply.originate != sent) return ReplyProblem::OriginateMismatch;
    if (reply.stratum == 0) return ReplyProblem::KissOfDeath;
    if (reply.stratum > 15) return ReplyProblem::ServerUnsynchronized;
    if (reply.transmit.IsZero()) return ReplyProblem::ZeroTime;
    if (reply.receive.IsZero()) return ReplyProblem::ZeroReceiveTime;
    return ReplyProblem::None;
}

SntpMeasurement MeasureSntp(NtpTimestamp t1, NtpTimestamp t2, NtpTimestamp t3, NtpTimestamp t4) {
    SntpMeasurement m;
    m.roundTrip = NtpDifference(t4, t1) - NtpDifference(t3, t2);
    m.offset = (NtpDifference(t2, t1) + NtpDifference(t3, t4)) / 2;
    return m;
}

std::string SntpProblemReason(ReplyProblem problem, const SntpPacket& reply,
                              const SntpMeasurement& measurement) {
    switch (problem) {
    case ReplyProblem::None:
        return {};
    case ReplyProblem::Corrupted:
        return "the reply is corrupted";
    case ReplyProblem::NotServerMode:
        return platform::Format("the reply is not a server reply (mode %d)", reply.mode);
    case ReplyProblem::KissOfDeath:
        return platform::Format("the server refused to serve the time (stratum 0, kiss code \"%s\")",
                                IdentifierText(reply.referenceId).c_str());
    case ReplyProblem::ServerUnsynchronized:
        return platform::Format("the server is not synchronized (stratum %d)", reply.stratum);
    case ReplyProblem::LeapAlarm:
        return "the server is not properly synchronized (leap indicator 3)";
    case ReplyProblem::ZeroTime:
        return "the reply's transmit time is zero";
    case ReplyProblem::ZeroReceiveTime:
        return "the reply's receive time is zero";
    case ReplyProblem::OriginateMismatch:
        return "the reply does not answer the request that was sent (its originate time differs)";
    case ReplyProblem::LocalClockWentBack:
        return "the local clock went back while the request was under way";
    case ReplyProblem::Inconsistent:
        return platform::Format("the server's timestamps do not fit between the request and the reply "
                                "(round trip %.6f seconds)",
                                measurement.roundTrip);
    case ReplyProblem::TooSlow:
        return platform::Format("the round trip took %.3f seconds, too long for the time to be trusted",
                                measurement.roundTrip);
    }
    return {};
}

ClockDecision DecideSntpClockSetting(const SntpPacket& reply, NtpTimestamp sent, WallTime received,
                                     const TimeOffsetSetting& offset) {
    ClockDecision d;
    const NtpTimestamp t4 = NtpFromWallTime(received);
    const SntpMeasurement m = MeasureSntp(reply.originate, reply.receive, reply.transmit, t4);
    auto refuse = [&](ReplyProblem problem) {
        d.problem = problem;
        d.refusalText = ClockNotSetText(SntpProblemReason(problem, reply, m));
        return d;
    };
    if (ReplyProblem p = CheckSntpReply(reply, sent); p != ReplyProblem::None) return refuse(p);
    if (reply.leapIndicator == kSntpLeapAlarm) return refuse(ReplyProblem::LeapAlarm);
    if (NtpDifference(t4, reply.originate) < -kTimestampSlackSeconds)
        return refuse(ReplyProblem::LocalClockWentBack);
    // The server cannot send before it received, nor hold the request longer than it was away.
    if (NtpDifference(reply.transmit, reply.receive) < -kTimestampSlackSeconds ||
        m.roundTrip < -kTimestampSlackSeconds)
        return refuse(ReplyProblem::Inconsistent);
    if (m.roundTrip > kMaxTrustedRoundTripSeconds) return refuse(ReplyProblem::TooSlow);
    d.target = ClockTarget(received, m.offset, offset.seconds);
    return d;
}

std::string SntpServerText(const SntpPacket& reply, int64_t nearSeconds, const LocalCalendar& toLocal) {
    std::string s = platform::Format("Leap Indicator %d, NTP Version %d, Mode %d\r\n", reply.leapIndicator,
                                     reply.version, reply.mode);
    s += platform::Format("Stratum Level %d", reply.stratum);
    s += StratumText(reply.stratum);
    // 2^poll in whole seconds; computed in floating point because a hostile poll of 127 would
    // overflow any integer shift.
    const double pollSeconds = reply.poll < 0 ? 0.0 : std::ldexp(1.0, reply.poll);
    s += platform::Format("\r\nPoll Interval %d (%.0f seconds), Precision %d (%.5f ms)\r\n", reply.poll,
                          pollSeconds, reply.precision, std::ldexp(1.0, reply.precision) * 1000.0);
    s += platform::Format("Root Delay %.2f ms, Root Dispersion %.2f ms\r\n",
                          reply.rootDelay * 1000.0 / 65536.0, reply.rootDispersion * 1000.0 / 65536.0);
    if (reply.stratum <= 1) {
        s += "Reference Identifier " + IdentifierText(reply.referenceId) + "\r\n";
    } else {
        const auto& id = reply.referenceId;
        s += platform::Format("Reference Identifier %d.%d.%d.%d\r\n", id[0], id[1], id[2], id[3]);
    }
    // A zero reference time means the server's clock was never set; read as a date it would be
    // 1900 or 2036.
    const std::string when =
        reply.reference.seconds == 0
            ? std::string("an unknown date")
            : FormatServerDateTime(UnixFromNtpSeconds(reply.reference.seconds, nearSeconds), toLocal);
    s += "Time server clock was last synchronized on " + when + "\r\n\r\n";
    return s;
}

std::string SntpLeapAlarmText(int leapIndicator) {
    return platform::Format(
        "LI=%d, This server is not properly synchronized\r\nSynchronize procedure aborted!\r\n",
        leapIndicator);
}

std::string SntpDeltaText(double offset) {
    const char* label = offset > 0 ? "(Running slow)" : "(Running Fast)";
    const double a = std::fabs(offset);
    if (a < 1.0) return platform::Format("Delta %s: %.3f ms\r\n", label, a * 1000.0);
    return platform::Format("Delta %s: %.6f seconds\r\n", label, a);
}

int SntpRoundTripMilliseconds(double roundTrip) {
    const double ms = std::trunc(roundTrip * 1000.0);
    if (!(ms > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(ms < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(ms);
}

SntpReplyResult EvaluateSntpReply(std::span<const uint8_t> bytes, NtpTimestamp sent, WallTime received,
                                  bool synchronize, std::string_view offsetSetting,
                                  const LocalCalendar& toLocal) {
    SntpReplyResult r;
    const std::string rejected = "the time server's reply was rejected";
    const std::optional<SntpPacket> reply = ParseSntpPacket(bytes);
    if (!reply) {
        r.problem = ReplyProblem::Corrupted;
        r.text = CorruptedReplyText();
        if (synchronize) r.text += ClockNotSetText(rejected);
        return r;
    }
    r.text = SntpServerText(*reply, received.seconds, toLocal);
    if (ReplyProblem p = CheckSntpReply(*reply, sent); p != ReplyProblem::None) {
        r.problem = p;
        r.text += RejectedReplyText(SntpProblemReason(p, *reply, r.measurement));
        if (synchronize) r.text += ClockNotSetText(rejected);
        return r;
    }
    if (reply->leapIndicator == kSntpLeapAlarm) {
        r.problem = ReplyProblem::LeapAlarm;
        r.text += SntpLeapAlarmText(reply->leapIndicator);
        if (synchronize) r.text += ClockNotSetText(SntpProblemReason(r.problem, *reply, r.measurement));
        return r;
    }
    r.measurement = MeasureSntp(reply->originate, reply->receive, reply->transmit, NtpFromWallTime(received));
    r.measured = true;
    const int64_t serverSeconds = UnixFromNtpSeconds(reply->transmit.seconds, received.seconds);
    r.text += "Server Date & Time: " + FormatServerDateTime(serverSeconds, toLocal) + "\r\n";
    r.text += SntpDeltaText(r.measurement.offset);
    r.text += RoundTripText(SntpRoundTripMilliseconds(r.measurement.roundTrip));
    if (!synchronize) return r;
    // Read at the moment the clock is set, as the setting promises.
    const TimeOffsetSetting offset = ParseTimeOffsetSetting(offsetSetting);
    const ClockDecision decision = DecideSntpClockSetting(*reply, sent, received, offset);
    if (!decision.target) {
        r.problem = decision.problem;
        r.text += decision.refusalText;
        return r;
    }
    r.text += offset.problemText;
    r.clockTarget = decision.target;
    r.successText = SntpClockSynchronizedText(offset.applyingText);
    return r;
}

} // namespace query
