// Time arithmetic of the Time, Daytime and SNTP clients: the 1900 epoch of RFC 868 and NTP with the
// 2036 rollover of its 32-bit seconds, NTP timestamps and their binary fractions, the Windows
// FILETIME count, UTC calendar fields and the long date-and-time text the client shows.
// Pure arithmetic; the Win32 side reads and sets the clock and converts to local time.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace query {

// Seconds from 1 January 1900 to 1 January 1970 (RFC 868).
inline constexpr int64_t kSecondsFrom1900To1970 = 2208988800;
// 32-bit seconds since 1900 wrap every 2^32 seconds; the first wrap is 7 February 2036 06:28:16 UTC.
inline constexpr int64_t kNtpEraSeconds = int64_t{1} << 32;
// Seconds from 1 January 1601 (the FILETIME epoch) to 1 January 1970.
inline constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

// A moment of the UTC clock: whole seconds since 1970 and the milliseconds into that second.
struct WallTime {
    int64_t seconds = 0;
    int milliseconds = 0; // 0..999

    bool operator==(const WallTime&) const = default;
};

// Milliseconds since 1970 to a WallTime and back; negative counts are floored (-1 ms is
// second -1, millisecond 999).
[[nodiscard]] WallTime WallTimeFromMilliseconds(int64_t milliseconds);
[[nodiscard]] int64_t ToMilliseconds(WallTime t);

// An NTP timestamp as it travels: seconds since 1900 modulo 2^32 and a 32-bit binary fraction.
struct NtpTimestamp {
    uint32_t seconds = 0;
    uint32_t fraction = 0;

    [[nodiscard]] constexpr uint64_t Raw() const { return (uint64_t{seconds} << 32) | fraction; }
    [[nodiscard]] constexpr bool IsZero() const { return seconds == 0 && fraction == 0; }
    bool operator==(const NtpTimestamp&) const = default;
};

// milliseconds × 2^32 / 1000, truncated (the fraction of a request's transmit time); values
// outside 0..999 are clamped.
[[nodiscard]] uint32_t NtpFractionFromMilliseconds(int milliseconds);
// The fraction to the nearest millisecond, 0..1000: 1000 means the next whole second. Rounding,
// not truncation, so that a fraction made from m milliseconds reads back as m.
[[nodiscard]] int NtpFractionToMilliseconds(uint32_t fraction);
// fraction × 2^-32.
[[nodiscard]] double NtpFractionToSeconds(uint32_t fraction);

// The NTP timestamp of a clock reading; the seconds wrap into the current era after 2036.
[[nodiscard]] NtpTimestamp NtpFromWallTime(WallTime t);

// Seconds since 1970 of 32-bit seconds since 1900, in the era nearest to `nearSeconds` (seconds
// since 1970, normally the local clock): a reading within 68 years either side of the local clock
// is read correctly across the 2036 rollover. Exactly 2^31 seconds away picks the earlier moment.
[[nodiscard]] int64_t UnixFromNtpSeconds(uint32_t ntpSeconds, int64_t nearSeconds);
// A whole timestamp, era as above, fraction rounded to the millisecond (carrying into the seconds).
[[nodiscard]] WallTime WallTimeFromNtp(NtpTimestamp t, int64_t nearSeconds);

// a − b in seconds, correct across the 2036 rollover while the two lie less than 68 years apart
// (the wrapping difference of RFC 5905).
[[nodiscard]] double NtpDifference(NtpTimestamp a, NtpTimestamp b);

// FILETIME (100-nanosecond ticks since 1601) to a WallTime (truncated to the millisecond) and back.
// Moments before 1601 give 0; moments beyond the FILETIME range give its largest value.
[[nodiscard]] WallTime WallTimeFromFileTime(uint64_t ticks);
[[nodiscard]] uint64_t FileTimeFromWallTime(WallTime t);

// Calendar fields of a UTC moment, laid out like the system's SYSTEMTIME.
struct CalendarTime {
    int year = 1970;
    int month = 1;     // 1..12
    int dayOfWeek = 4; // 0 = Sunday
    int day = 1;       // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;

    bool operator==(const CalendarTime&) const = default;
};

[[nodiscard]] CalendarTime UtcCalendar(WallTime t);
// The same moment as a std::tm in UTC (tm_isdst 0), whatever the process's time zone.
[[nodiscard]] std::tm UtcTm(int64_t seconds);

// Converts seconds since 1970 to local calendar time; nothing when the moment cannot be converted.
// The Win32 side supplies one that uses the machine's time zone; tests use UtcTm.
using LocalCalendar = std::function<std::optional<std::tm>(int64_t seconds)>;

// The long date-and-time form the client shows a time in, in English:
// "Tuesday, March 14, 1995, 12:41:29".
[[nodiscard]] std::string FormatServerDateTime(const std::tm& t);
// The moment in local time through `toLocal`; when that cannot convert it (or is empty), the UTC
// form followed by " UTC", so a time is always shown and never misread as local.
[[nodiscard]] std::string FormatServerDateTime(int64_t seconds, const LocalCalendar& toLocal);

} // namespace query
