#include "query/core/TimeConvert.h"

#include "platform/Text.h"
#include "platform/TraceFormat.h"

#include <algorithm>
#include <limits>

namespace query {
namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kSecondsPerDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month; // 1..12
    int day;   // 1..31
};

Civil CivilFromDays(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

} // namespace

WallTime WallTimeFromMilliseconds(int64_t milliseconds) {
    const int64_t seconds = FloorDiv(milliseconds, 1000);
    return {seconds, static_cast<int>(milliseconds - seconds * 1000)};
}

int64_t ToMilliseconds(WallTime t) {
    return t.seconds * 1000 + t.milliseconds;
}

uint32_t NtpFractionFromMilliseconds(int milliseconds) {
    const uint64_t ms = static_cast<uint64_t>(std::clamp(milliseconds, 0, 999));
    return static_cast<uint32_t>((ms << 32) / 1000);
}

int NtpFractionToMilliseconds(uint32_t fraction) {
    return static_cast<int>((uint64_t{fraction} * 1000 + (uint64_t{1} << 31)) >> 32);
}

double NtpFractionToSeconds(uint32_t fraction) {
    return static_cast<double>(fraction) / 4294967296.0;
}

NtpTimestamp NtpFromWallTime(WallTime t) {
    const WallTime n = WallTimeFromMilliseconds(ToMilliseconds(t));
    // The cast keeps the low 32 bits: the seconds of the era the moment falls in.
    return {static_cast<uint32_t>(n.seconds + kSecondsFrom1900To1970),
            NtpFractionFromMilliseconds(n.milliseconds)};
}

int64_t UnixFromNtpSeconds(uint32_t ntpSeconds, int64_t nearSeconds) {
    const uint32_t nearLow = static_cast<uint32_t>(nearSeconds + kSecondsFrom1900To1970);
    // The wrapping difference, read as signed: the nearest of the candidates one era apart.
    const int32_t diff = static_cast<int32_t>(ntpSeconds - nearLow);
    return nearSeconds + diff;
}

WallTime WallTimeFromNtp(NtpTimestamp t, int64_t nearSeconds) {
    WallTime w{UnixFromNtpSeconds(t.seconds, nearSeconds), NtpFractionToMilliseconds(t.fraction)};
    if (w.milliseconds == 1000) {
        ++w.seconds;
        w.milliseconds = 0;
    }
    return w;
}

double NtpDifference(NtpTimestamp a, NtpTimestamp b) {
    const int64_t units = static_cast<int64_t>(a.Raw() - b.Raw());
    return static_cast<double>(units) / 4294967296.0;
}

WallTime WallTimeFromFileTime(uint64_t ticks) {
    const int64_t seconds = static_cast<int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
    return {seconds, static_cast<int>((ticks % kTicksPerSecond) / kTicksPerMillisecond)};
}

uint64_t FileTimeFromWallTime(WallTime t) {
    const WallTime n = WallTimeFromMilliseconds(ToMilliseconds(t));
    const int64_t since1601 = n.seconds + kSecondsFrom1601To1970;
    if (since1601 < 0) return 0;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    if (static_cast<uint64_t>(since1601) > (kMax - 9999999) / kTicksPerSecond) return kMax;
    return static_cast<uint64_t>(since1601) * kTicksPerSecond + static_cast<uint64_t>(n.milliseconds) * 10000;
}

CalendarTime UtcCalendar(WallTime t) {
    const WallTime n = WallTimeFromMilliseconds(ToMilliseconds(t));
    const int64_t days = FloorDiv(n.seconds, kSecondsPerDay);
    const int64_t secondOfDay = n.seconds - days * kSecondsPerDay;
    const Civil c = CivilFromDays(days);
    CalendarTime r;
    r.year = static_cast<int>(c.year);
    r.month = c.month;
    r.day = c.day;
    r.dayOfWeek = static_cast<int>(days - FloorDiv(days + 4, 7) * 7 + 4); // 1970-01-01 was a Thursday
    r.hour = static_cast<int>(secondOfDay / 3600);
    r.minute = static_cast<int>(secondOfDay / 60 % 60);
    r.second = static_cast<int>(secondOfDay % 60);
    r.milliseconds = n.milliseconds;
    return r;
}

std::tm UtcTm(int64_t seconds) {
    const CalendarTime c = UtcCalendar({seconds, 0});
    std::tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_wday = c.dayOfWeek;
    t.tm_yday = static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1));
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_sec = c.second;
    return t;
}

std::string FormatServerDateTime(const std::tm& t) {
    return platform::Format("%s, %s %02d, %d, %02d:%02d:%02d", platform::DayName(t.tm_wday),
                            platform::MonthName(t.tm_mon), t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min,
                            t.tm_sec);
}

std::string FormatServerDateTime(int64_t seconds, const LocalCalendar& toLocal) {
    if (toLocal) {
        if (std::optional<std::tm> local = toLocal(seconds)) return FormatServerDateTime(*local);
    }
    return FormatServerDateTime(UtcTm(seconds)) + " UTC";
}

} // namespace query
