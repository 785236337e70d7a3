#include "query/core/TimeProtocol.h"

#include "platform/Text.h"

#include <algorithm>
#include <limits>

namespace query {
namespace {

bool IsUtf8(std::span<const uint8_t> s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = platform::Utf8SequenceLength(
            std::string_view(reinterpret_cast<const char*>(s.data()), s.size()), i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::vector<std::string> HeaderLines(std::string_view server, std::string_view service,
                                     std::string_view protocol, bool synchronize) {
    auto line = [](const char* label, std::string_view value) {
        std::string s = label;
        s.append(value);
        return s;
    };
    return {line("Server: ", server), line("Service: ", service), line("Protocol: ", protocol),
            line("Synchronize Local Clock: ", synchronize ? "Yes" : "No")};
}

} // namespace

std::optional<TimeService> ParseTimeService(std::string_view name) {
    if (name == "Time") return TimeService::Time;
    if (name == "Daytime") return TimeService::Daytime;
    if (name == "SNTP") return TimeService::Sntp;
    return std::nullopt;
}

const char* TimeServiceName(TimeService service) {
    switch (service) {
    case TimeService::Time:
        return "Time";
    case TimeService::Daytime:
        return "Daytime";
    case TimeService::Sntp:
        return "SNTP";
    }
    return "Time";
}

uint16_t TimeServicePort(TimeService service) {
    switch (service) {
    case TimeService::Time:
        return 37;
    case TimeService::Daytime:
        return 13;
    case TimeService::Sntp:
        return 123;
    }
    return 37;
}

bool TimeServiceUsesUdp(TimeService service, std::string_view protocol) {
    return service == TimeService::Sntp || platform::EqualsNoCase(protocol, "UDP");
}

bool TimeServiceCanSetClock(TimeService service) {
    return service != TimeService::Daytime;
}

std::optional<std::string> SimpleTimeRequest(TimeService service, bool udp) {
    if (!udp || service == TimeService::Sntp) return std::nullopt;
    return service == TimeService::Daytime ? std::string("\r\n") : std::string();
}

std::string CorruptedReplyText() {
    return "Received a corrupted response from time server\r\n";
}

std::string RejectedReplyText(std::string_view reason) {
    std::string s = "The time server's reply was rejected: ";
    s.append(reason);
    s += "\r\n";
    return s;
}

bool IsFromTimeServer(const TimeEndpoint& from, const TimeEndpoint& server) {
    return from == server;
}

std::string IgnoredDatagramText(const TimeEndpoint& from) {
    return platform::Format("Ignored a datagram from %u.%u.%u.%u:%u, not from the time server\r\n",
                            from.address[0], from.address[1], from.address[2], from.address[3],
                            unsigned{from.port});
}

void TimeReplyBuffer::Append(std::span<const uint8_t> bytes) {
    const size_t n = std::min(bytes.size(), kTimeReplyBytes - m_count);
    std::copy_n(bytes.begin(), n, m_bytes.begin() + static_cast<std::ptrdiff_t>(m_count));
    m_count += n;
}

std::optional<uint32_t> TimeReplyBuffer::Seconds() const {
    if (!IsComplete()) return std::nullopt;
    return (uint32_t{m_bytes[0]} << 24) | (uint32_t{m_bytes[1]} << 16) | (uint32_t{m_bytes[2]} << 8) |
           m_bytes[3];
}

TimeReplyResult EvaluateTimeReply(uint32_t serverSeconds, WallTime now, int roundTripMs, bool synchronize,
                                  const LocalCalendar& toLocal) {
    TimeReplyResult r;
    if (serverSeconds == 0) {
        // Zero is what a server sends when it has no time to give; read literally it is 1900 (or the
        // 2036 rollover), and it must never reach the clock.
        r.problem = ReplyProblem::ZeroTime;
        r.text = RejectedReplyText("the server sent a time of zero");
        if (synchronize) r.text += ClockNotSetText("the time server's reply was rejected");
        return r;
    }
    r.serverSeconds = UnixFromNtpSeconds(serverSeconds, now.seconds);
    r.deltaSeconds = now.seconds - r.serverSeconds;
    r.text = "Server Date & Time: " + FormatServerDateTime(r.serverSeconds, toLocal) + "\r\n";
    r.text += TimeDeltaText(r.deltaSeconds);
    r.text += RoundTripText(roundTripMs);
    if (!synchronize) return r;
    if (roundTripMs > kMaxTrustedRoundTripSeconds * 1000) {
        r.problem = ReplyProblem::TooSlow;
        r.text += ClockNotSetText(
            platform::Format("the answer took %d ms, too long for its time to be trusted", roundTripMs));
        return r;
    }
    r.clockTarget = WallTime{r.serverSeconds, now.milliseconds};
    r.successText = TimeClockSynchronizedText();
    return r;
}

std::string TimeDeltaText(int64_t deltaSeconds) {
    const char* label = deltaSeconds < 0 ? "(Running slow)" : "(Running fast)";
    // Deltas come from 32-bit timestamps resolved near the local clock, so the magnitude is safe
    // to negate.
    const int64_t a = deltaSeconds < 0 ? -deltaSeconds : deltaSeconds;
    return platform::Format("Delta %s: %lld days, %02d:%02d:%02d\r\n", label,
                            static_cast<long long>(a / 86400), static_cast<int>(a / 3600 % 24),
                            static_cast<int>(a / 60 % 60), static_cast<int>(a % 60));
}

std::string RoundTripText(int milliseconds) {
    return platform::Format("Round Trip Time %d ms\r\n", milliseconds);
}

std::string DaytimeText(std::span<const uint8_t> bytes) {
    const bool utf8 = IsUtf8(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t c = bytes[i];
        if (c == '\r' || c == '\n') {
            // CR LF and LF CR are one line break; a lone CR or LF is one too.
            if (i + 1 < bytes.size() && (bytes[i + 1] == '\r' || bytes[i + 1] == '\n') && bytes[i + 1] != c)
                ++i;
            out += "\r\n";
        } else if (c == '\t') {
            out += '\t';
        } else if (c < 0x20 || c == 0x7F) {
            // A NUL would end the text early in the output pane; other controls garble it.
            out += '.';
        } else if (c < 0x80 || utf8) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string TimeFileHeaderLines(std::string_view server, std::string_view service, std::string_view protocol,
                                bool synchronize) {
    std::string s;
    for (const std::string& line : HeaderLines(server, service, protocol, synchronize))
        s += line + "\r\n";
    s += "\r\n";
    return s;
}

std::vector<std::string> TimePrintHeaderLines(std::string_view server, std::string_view service,
                                              std::string_view protocol, bool synchronize) {
    return HeaderLines(server, service, protocol, synchronize);
}

} // namespace query
