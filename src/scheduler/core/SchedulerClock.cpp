#include "scheduler/core/SchedulerClock.h"

#include "platform/Text.h"

#include <array>
#include <ctime>

namespace scheduler {
namespace {

constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

// Reads 1 to maxDigits decimal digits at pos; advances pos.
std::optional<int> ReadNumber(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits) {
    size_t start = pos;
    int value = 0;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
        value = value * 10 + (text[pos++] - '0');
    if (pos - start < minDigits) return std::nullopt;
    return value;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

bool ReadDate(std::string_view text, size_t& pos, LocalTime& t) {
    auto m = ReadNumber(text, pos, 1, 2);
    if (!m || !Expect(text, pos, '/')) return false;
    auto d = ReadNumber(text, pos, 1, 2);
    if (!d || !Expect(text, pos, '/')) return false;
    auto y = ReadNumber(text, pos, 4, 4);
    if (!y) return false;
    t.year = *y;
    t.month = *m;
    t.day = *d;
    return true;
}

bool ReadTime(std::string_view text, size_t& pos, LocalTime& t, bool secondsOptional) {
    auto h = ReadNumber(text, pos, 1, 2);
    if (!h || !Expect(text, pos, ':')) return false;
    auto m = ReadNumber(text, pos, 1, 2);
    if (!m) return false;
    int s = 0;
    if (pos < text.size() || !secondsOptional) {
        if (!Expect(text, pos, ':')) return false;
        auto sec = ReadNumber(text, pos, 1, 2);
        if (!sec) return false;
        s = *sec;
    }
    t.hour = *h;
    t.minute = *m;
    t.second = s;
    return true;
}

bool ValidTimeFields(const LocalTime& t) {
    return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

} // namespace

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Howard Hinnant's days_from_civil / civil_from_days.
int64_t DaysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yoe = year - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LocalTime CivilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    LocalTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    return t;
}

int WeekdayOfDays(int64_t days) {
    // 1970-01-01 was a Thursday.
    int64_t w = (days + 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

int DaysInMonth(int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month != 2) return kDays[month - 1];
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
}

int64_t DayNumber(const LocalTime& t) {
    return DaysFromCivil(t.year, t.month, t.day);
}

int64_t CivilSeconds(const LocalTime& t) {
    return DayNumber(t) * 86400 + int64_t{t.hour} * 3600 + int64_t{t.minute} * 60 + t.second;
}

LocalTime FromCivilSeconds(int64_t seconds) {
    int64_t days = FloorDiv(seconds, 86400);
    int64_t rest = seconds - days * 86400;
    LocalTime t = CivilFromDays(days);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

bool IsValidLocalTime(const LocalTime& t) {
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) &&
           ValidTimeFields(t);
}

std::string FormatSchedulerTime(const LocalTime& t) {
    return platform::Format("%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                            t.second);
}

std::string FormatHeaderTime(const LocalTime& t) {
    const char* day = kDayNames[static_cast<size_t>(WeekdayOfDays(DayNumber(t)))];
    const char* month = t.month >= 1 && t.month <= 12 ? kMonthNames[static_cast<size_t>(t.month - 1)] : "?";
    return platform::Format("%s, %s %02d, %04d %02d:%02d:%02d", day, month, t.day, t.year, t.hour, t.minute,
                            t.second);
}

std::optional<LocalTime> ParseSchedulerTime(std::string_view text) {
    LocalTime t;
    size_t pos = 0;
    if (!ReadDate(text, pos, t) || !Expect(text, pos, ' ') || !ReadTime(text, pos, t, false) ||
        pos != text.size() || !IsValidLocalTime(t))
        return std::nullopt;
    return t;
}

std::optional<LocalTime> ParseScheduleDate(std::string_view text) {
    LocalTime t;
    size_t pos = 0;
    if (!ReadDate(text, pos, t) || pos != text.size() || !IsValidLocalTime(t)) return std::nullopt;
    return t;
}

std::optional<LocalTime> ParseTimeOfDay(std::string_view text) {
    LocalTime t;
    size_t pos = 0;
    if (!ReadTime(text, pos, t, true) || pos != text.size() || !ValidTimeFields(t)) return std::nullopt;
    return t;
}

std::string FormatLocal(const ISchedulerClock& clock, int64_t utc) {
    return FormatSchedulerTime(clock.ToLocal(utc).local);
}

// ---- The system's clock ---------------------------------------------------------------------

namespace {

bool SystemLocal(int64_t utc, std::tm& out) {
    const std::time_t t = static_cast<std::time_t>(utc);
    if (static_cast<int64_t>(t) != utc) return false;
#ifdef _WIN32
    return localtime_s(&out, &t) == 0;
#else
    return localtime_r(&t, &out) != nullptr;
#endif
}

LocalTime FromTm(const std::tm& tm) {
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

} // namespace

int64_t SystemSchedulerClock::Now() const {
    return static_cast<int64_t>(std::time(nullptr));
}

ZonedLocal SystemSchedulerClock::ToLocal(int64_t utc) const {
    std::tm tm{};
    if (!SystemLocal(utc, tm)) return ZonedLocal{FromCivilSeconds(utc), 0}; // out of the runtime's range
    LocalTime local = FromTm(tm);
    return ZonedLocal{local, CivilSeconds(local) - utc};
}

UtcCandidates SystemSchedulerClock::ToUtc(const LocalTime& local) const {
    // Ask the runtime for the instant with standard time and with daylight time, and keep those that
    // really show this wall-clock time; mktime alone picks one of two silently.
    int64_t found[2];
    int count = 0;
    int64_t guesses[2] = {0, 0};
    for (int isDst = 0; isDst < 2; ++isDst) {
        std::tm tm{};
        tm.tm_year = local.year - 1900;
        tm.tm_mon = local.month - 1;
        tm.tm_mday = local.day;
        tm.tm_hour = local.hour;
        tm.tm_min = local.minute;
        tm.tm_sec = local.second;
        tm.tm_isdst = isDst;
        std::time_t t = std::mktime(&tm);
        if (t == static_cast<std::time_t>(-1)) {
            guesses[isDst] = CivilSeconds(local);
            continue;
        }
        guesses[isDst] = static_cast<int64_t>(t);
        std::tm back{};
        if (SystemLocal(static_cast<int64_t>(t), back) && FromTm(back) == local) found[count++] = t;
    }
    if (count == 2 && found[0] != found[1])
        return found[0] < found[1] ? UtcCandidates{found[0], found[1]} : UtcCandidates{found[1], found[0]};
    if (count >= 1) return UtcCandidates{found[0], found[0]};
    // A skipped hour: read with the earlier (smaller) offset, the clock time lies after the skip.
    int64_t shifted = guesses[0] > guesses[1] ? guesses[0] : guesses[1];
    return UtcCandidates{shifted, shifted};
}

} // namespace scheduler
