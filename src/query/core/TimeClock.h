// Setting the local clock from a time server's answer: the reasons an answer may not move the
// clock and their texts, the "Offset" setting, and the texts for a clock that was or was not set.
// The Win32 side makes the one system call; everything it shows comes from here.
#pragma once

#include "query/core/TimeConvert.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class ISettings;
}

namespace query {

// Why a reply was rejected, or why it may not set the clock.
enum class ReplyProblem {
    None,
    Corrupted,            // an SNTP reply not of 48 bytes, a Time reply shorter than 4 bytes
    NotServerMode,        // SNTP mode other than 4 (server)
    KissOfDeath,          // SNTP stratum 0: the server refuses service and names a kiss code
    ServerUnsynchronized, // SNTP stratum 16 or more
    LeapAlarm,            // SNTP leap indicator 3: the server's clock is not synchronised
    ZeroTime,             // SNTP transmit time or Time reply of zero: the server does not know the time
    ZeroReceiveTime,      // SNTP receive time of zero: no offset can be computed
    OriginateMismatch,    // the SNTP reply does not echo the transmit time of our request
    LocalClockWentBack,   // the local clock read earlier at the reply than at the request
    Inconsistent,         // the server's timestamps cannot lie between our request and its reply
    TooSlow,              // the answer took so long that the time it carries cannot be trusted
};

// An answer's time is uncertain by up to half the round trip; beyond this round trip (2.5 s of
// doubt) it is too uncertain to set a clock by.
inline constexpr double kMaxTrustedRoundTripSeconds = 5.0;
// Timestamps may disagree by this much before an answer counts as inconsistent: the local clock
// advances in ticks of about 16 ms, so a short round trip can read slightly negative.
inline constexpr double kTimestampSlackSeconds = 0.05;

// "\r\nLocal clock not set: <reason>\r\n": shown whenever synchronising was asked for and the
// clock was left alone.
[[nodiscard]] std::string ClockNotSetText(std::string_view reason);

// The "Offset" setting (section "Time"): extra time added when SNTP sets the clock.
inline constexpr const char* kTimeSection = "Time";
inline constexpr const char* kOffsetKey = "Offset";
inline constexpr const char* kOffsetDefault = "0:00";

struct TimeOffsetSetting {
    int seconds = 0;          // added to the server's time
    bool valid = true;        // false: the text was not understood and no offset applies
    std::string applyingText; // " (Applying offset %s)" for an offset other than "0:00", else empty
    std::string problemText;  // a line saying the setting was not understood, else empty
};

// Accepts "0:00" and a sign, one hour digit, ":" and two minute digits below 60 ("+1:30", "-0:30");
// anything else ("+10:00", "1:00", "", "+2:60", "+2:5", surrounding blanks) counts as "0:00" and
// is reported in problemText.
[[nodiscard]] TimeOffsetSetting ParseTimeOffsetSetting(std::string_view text);
// Reads the setting at the moment the clock is about to be set, so a change takes effect at once.
[[nodiscard]] TimeOffsetSetting ReadTimeOffsetSetting(const platform::ISettings& settings);

// After a successful change: the Time client's line, the SNTP client's line with the offset text,
// and the scheduler event text.
[[nodiscard]] std::string TimeClockSynchronizedText();
[[nodiscard]] std::string SntpClockSynchronizedText(std::string_view applyingText);
inline constexpr const char* kClockSynchronizedEvent = "Local clock synchronized with time server";

// A failed clock change: `errorText` ("Call to SetSystemTime Failed (%d)") goes to the view's error
// report, `outputText` to the output and results file and says plainly that the clock was not set
// and why (1314: the privilege to change the system time is not held).
struct ClockSetFailure {
    std::string errorText;
    std::string outputText;
};
[[nodiscard]] ClockSetFailure DescribeClockSetFailure(uint32_t systemError);

// Moment to set: `base` plus `offsetSeconds` (fractional, rounded to the millisecond) plus the
// offset setting's whole seconds.
[[nodiscard]] WallTime ClockTarget(WallTime base, double offsetSeconds, int settingSeconds);

} // namespace query
