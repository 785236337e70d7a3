#include "query/core/TimeClock.h"

#include "platform/Settings.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace query {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A setting value fit to quote in one line: control characters shown as "?", long values cut at
// a character boundary.
std::string QuotedValue(std::string_view text) {
    constexpr size_t kMaxBytes = 32;
    size_t cut = text.size();
    if (cut > kMaxBytes) {
        // Cut before a character, not inside one.
        cut = kMaxBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
    }
    std::string out;
    for (size_t i = 0; i < cut; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    if (cut < text.size()) out += "...";
    return out;
}

} // namespace

std::string ClockNotSetText(std::string_view reason) {
    std::string s = "\r\nLocal clock not set: ";
    s.append(reason);
    s += "\r\n";
    return s;
}

TimeOffsetSetting ParseTimeOffsetSetting(std::string_view text) {
    TimeOffsetSetting r;
    if (text == kOffsetDefault) return r;
    const bool wellFormed = text.size() == 5 && (text[0] == '+' || text[0] == '-') && IsDigit(text[1]) &&
                            text[2] == ':' && text[3] >= '0' && text[3] <= '5' && IsDigit(text[4]);
    if (wellFormed) {
        const int minutes = (text[1] - '0') * 60 + (text[3] - '0') * 10 + (text[4] - '0');
        r.seconds = (text[0] == '+' ? 1 : -1) * minutes * 60;
        r.applyingText =
            platform::Format(" (Applying offset %.*s)", static_cast<int>(text.size()), text.data());
        return r;
    }
    r.valid = false;
    r.problemText =
        platform::Format("The \"Offset\" setting \"%s\" is not a sign, one hour digit, \":\" and two "
                         "minute digits (for example +1:30); no offset applied\r\n",
                         QuotedValue(text).c_str());
    return r;
}

TimeOffsetSetting ReadTimeOffsetSetting(const platform::ISettings& settings) {
    return ParseTimeOffsetSetting(settings.GetString(kTimeSection, kOffsetKey, kOffsetDefault));
}

std::string TimeClockSynchronizedText() {
    return "\r\nLocal clock synchronized with time server\r\n";
}

std::string SntpClockSynchronizedText(std::string_view applyingText) {
    std::string s = "\r\nLocal clock synchronized with time server";
    s.append(applyingText);
    s += "\r\n";
    return s;
}

ClockSetFailure DescribeClockSetFailure(uint32_t systemError) {
    ClockSetFailure f;
    f.errorText = platform::Format("Call to SetSystemTime Failed (%u)", systemError);
    std::string reason;
    switch (systemError) {
    case 1314: // ERROR_PRIVILEGE_NOT_HELD
        reason = "the program does not hold the privilege to change the system time (error 1314)";
        break;
    case 5: // ERROR_ACCESS_DENIED
        reason = "access to the system time was denied (error 5)";
        break;
    case 87: // ERROR_INVALID_PARAMETER
        reason = "the system did not accept the new time (error 87)";
        break;
    default:
        reason = platform::Format("the system refused to change the time (error %u)", systemError);
        break;
    }
    f.outputText = ClockNotSetText(reason);
    return f;
}

WallTime ClockTarget(WallTime base, double offsetSeconds, int settingSeconds) {
    // Offsets come from differences of 32-bit timestamps, so they stay far inside this bound; the
    // clamp only keeps a non-finite value from reaching the integer conversion.
    constexpr double kLimitMs = 1e15;
    double offsetMs = std::isfinite(offsetSeconds) ? offsetSeconds * 1000.0 : 0.0;
    offsetMs = std::clamp(offsetMs, -kLimitMs, kLimitMs);
    const int64_t ms = ToMilliseconds(base) + std::llround(offsetMs) + int64_t{settingSeconds} * 1000;
    return WallTimeFromMilliseconds(ms);
}

} // namespace query
