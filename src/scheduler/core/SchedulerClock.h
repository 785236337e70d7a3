// The scheduler's one seam to time: "now" and the conversion between UTC seconds and the local
// calendar time the user's schedules are written in. Everything in scheduler/core that needs the
// time or the time zone takes an ISchedulerClock, so tests run it at a chosen moment in a chosen
// zone (RuleZoneClock) and the program runs it on the system's clock (SystemSchedulerClock).
// Also here: calendar arithmetic on civil days and the scheduler's text forms of times.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scheduler {

// A calendar time as a wall clock shows it. Fields are not checked for range by the type itself.
struct LocalTime {
    int year = 1970, month = 1, day = 1; // month 1..12
    int hour = 0, minute = 0, second = 0;

    bool operator==(const LocalTime&) const = default;
};

struct ZonedLocal {
    LocalTime local;
    int64_t utcOffset = 0; // seconds; local = UTC + utcOffset
};

// The instants a wall-clock time names. Usually one (earlier == later); in the hour repeated when
// the clocks go back, two; in the hour skipped when they go forward, none, and then both are the
// instant the clock time names when read with the offset in force before the skip (02:30 on a
// spring-forward day becomes 03:30 summer time).
struct UtcCandidates {
    int64_t earlier = 0;
    int64_t later = 0;
};

// Implementations must be usable from the thread that owns the object; the scheduler calls them
// only from the thread that called into scheduler/core.
class ISchedulerClock {
public:
    virtual ~ISchedulerClock() = default;
    // The current time, seconds since 1970-01-01 UTC.
    [[nodiscard]] virtual int64_t Now() const = 0;
    [[nodiscard]] virtual ZonedLocal ToLocal(int64_t utc) const = 0;
    [[nodiscard]] virtual UtcCandidates ToUtc(const LocalTime& local) const = 0;
};

// The program's clock: the C runtime's local time (the system time zone, on Windows through the
// runtime's view of the system settings).
class SystemSchedulerClock final : public ISchedulerClock {
public:
    int64_t Now() const override;
    ZonedLocal ToLocal(int64_t utc) const override;
    UtcCandidates ToUtc(const LocalTime& local) const override;
};

// ---- Civil calendar (proleptic Gregorian), days counted from 1970-01-01 ----------------------

[[nodiscard]] int64_t DaysFromCivil(int64_t year, int month, int day);
// The date part of a civil day number (time fields zero).
[[nodiscard]] LocalTime CivilFromDays(int64_t days);
// 0 = Sunday ... 6 = Saturday.
[[nodiscard]] int WeekdayOfDays(int64_t days);
[[nodiscard]] int DaysInMonth(int64_t year, int month);
[[nodiscard]] int64_t DayNumber(const LocalTime& t);
// Seconds since 1970-01-01 00:00:00 of the same wall clock (no zone involved), and back.
[[nodiscard]] int64_t CivilSeconds(const LocalTime& t);
[[nodiscard]] LocalTime FromCivilSeconds(int64_t seconds);
[[nodiscard]] bool IsValidLocalTime(const LocalTime& t);
[[nodiscard]] int64_t FloorDiv(int64_t a, int64_t b);

// ---- Text forms -------------------------------------------------------------------------------

// "%m/%d/%Y %H:%M:%S": the "Last Run" of a status, the "Next Run" column, the event log's dates.
[[nodiscard]] std::string FormatSchedulerTime(const LocalTime& t);
// "%A, %B %d, %Y %H:%M:%S" with English names: the "# Last Update:" header line.
[[nodiscard]] std::string FormatHeaderTime(const LocalTime& t);
// Reads "%m/%d/%Y %H:%M:%S" (one- or two-digit fields except the four-digit year); nothing when
// the text is not such a time or names no real date.
[[nodiscard]] std::optional<LocalTime> ParseSchedulerTime(std::string_view text);
// Reads a start date "%m/%d/%Y"; the time fields of the result are zero.
[[nodiscard]] std::optional<LocalTime> ParseScheduleDate(std::string_view text);
// Reads a time of day "%H:%M:%S" (seconds may be left out); the date fields of the result are the
// defaults.
[[nodiscard]] std::optional<LocalTime> ParseTimeOfDay(std::string_view text);

// The local wall-clock text of an instant, "%m/%d/%Y %H:%M:%S".
[[nodiscard]] std::string FormatLocal(const ISchedulerClock& clock, int64_t utc);

} // namespace scheduler
