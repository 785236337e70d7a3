// A time zone described by rules, the way the system describes one: a standard offset, a daylight
// offset, and the two yearly changes each given as "the n-th (or last) weekday of a month at a
// wall-clock time". It is the scheduler's clock for tests (any zone, any "now") and can also be
// filled from the system's time-zone description.
#pragma once

#include "scheduler/core/SchedulerClock.h"

#include <optional>

namespace scheduler {

struct ZoneChange {
    int month = 1;            // 1..12
    int week = 1;             // 1..4 = first..fourth, 5 = last
    int weekday = 0;          // 0 = Sunday
    int hour = 0, minute = 0; // wall-clock time before the change
};

struct ZoneRules {
    int64_t standardOffset = 0; // seconds east of UTC
    int64_t daylightOffset = 0;
    std::optional<ZoneChange> toDaylight; // none: the zone keeps standard time all year
    std::optional<ZoneChange> toStandard;
};

// A zone as the system describes it (Windows' TIME_ZONE_INFORMATION): biases in minutes with
// UTC = local + bias, and the two changes in the day-in-month form (wYear 0; wMonth; wDay = week
// 1..5; wDayOfWeek; wHour and wMinute of the wall clock before the change). A zone whose change
// months are 0 keeps standard time.
struct SystemZoneDescription {
    int bias = 0, standardBias = 0, daylightBias = 0;
    ZoneChange standardDate, daylightDate; // month 0: no change
};
[[nodiscard]] ZoneRules RulesFromSystemDescription(const SystemZoneDescription& d);

class RuleZoneClock final : public ISchedulerClock {
public:
    explicit RuleZoneClock(ZoneRules rules, int64_t now = 0) : m_rules(rules), m_now(now) {}

    // UTC+offset all year.
    static ZoneRules Fixed(int64_t offsetSeconds);
    // US Eastern since 2007: UTC-5, summer UTC-4 from the second Sunday of March 02:00 to the first
    // Sunday of November 02:00.
    static ZoneRules UsEastern();
    // Central Europe: UTC+1, summer UTC+2 from the last Sunday of March 02:00 to the last Sunday of
    // October 03:00.
    static ZoneRules CentralEurope();

    void SetNow(int64_t now) { m_now = now; }
    // Sets "now" to the instant this wall-clock time names (the earlier one when it names two).
    void SetLocalNow(const LocalTime& local) { m_now = ToUtc(local).earlier; }

    int64_t Now() const override { return m_now; }
    ZonedLocal ToLocal(int64_t utc) const override;
    UtcCandidates ToUtc(const LocalTime& local) const override;

private:
    bool InDaylight(int64_t utc) const;

    ZoneRules m_rules;
    int64_t m_now;
};

} // namespace scheduler
