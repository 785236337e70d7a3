#include "scheduler/core/RuleZoneClock.h"

namespace scheduler {
namespace {

// The civil day of a change in a year.
int64_t ChangeDay(int64_t year, const ZoneChange& c) {
    const int64_t first = DaysFromCivil(year, c.month, 1);
    if (c.week >= 5) {
        const int64_t last = first + DaysInMonth(year, c.month) - 1;
        return last - (WeekdayOfDays(last) - c.weekday + 7) % 7;
    }
    return first + (c.weekday - WeekdayOfDays(first) + 7) % 7 + 7 * (c.week - 1);
}

// The UTC instant of a change, its wall-clock time read with the offset in force before it.
int64_t ChangeInstant(int64_t year, const ZoneChange& c, int64_t offsetBefore) {
    return ChangeDay(year, c) * 86400 + int64_t{c.hour} * 3600 + int64_t{c.minute} * 60 - offsetBefore;
}

} // namespace

ZoneRules RulesFromSystemDescription(const SystemZoneDescription& d) {
    ZoneRules r;
    r.standardOffset = -int64_t{d.bias + d.standardBias} * 60;
    r.daylightOffset = -int64_t{d.bias + d.daylightBias} * 60;
    if (d.standardDate.month >= 1 && d.standardDate.month <= 12 && d.daylightDate.month >= 1 &&
        d.daylightDate.month <= 12) {
        r.toDaylight = d.daylightDate;
        r.toStandard = d.standardDate;
    } else {
        r.daylightOffset = r.standardOffset;
    }
    return r;
}

ZoneRules RuleZoneClock::Fixed(int64_t offsetSeconds) {
    return ZoneRules{offsetSeconds, offsetSeconds, std::nullopt, std::nullopt};
}

ZoneRules RuleZoneClock::UsEastern() {
    return ZoneRules{-5 * 3600, -4 * 3600, ZoneChange{3, 2, 0, 2, 0}, ZoneChange{11, 1, 0, 2, 0}};
}

ZoneRules RuleZoneClock::CentralEurope() {
    return ZoneRules{3600, 2 * 3600, ZoneChange{3, 5, 0, 2, 0}, ZoneChange{10, 5, 0, 3, 0}};
}

bool RuleZoneClock::InDaylight(int64_t utc) const {
    if (!m_rules.toDaylight || !m_rules.toStandard) return false;
    const int64_t year = CivilFromDays(FloorDiv(utc + m_rules.standardOffset, 86400)).year;
    const int64_t start = ChangeInstant(year, *m_rules.toDaylight, m_rules.standardOffset);
    const int64_t end = ChangeInstant(year, *m_rules.toStandard, m_rules.daylightOffset);
    // Southern zones have their summer across the new year.
    return start < end ? (utc >= start && utc < end) : (utc >= start || utc < end);
}

ZonedLocal RuleZoneClock::ToLocal(int64_t utc) const {
    const int64_t offset = InDaylight(utc) ? m_rules.daylightOffset : m_rules.standardOffset;
    return ZonedLocal{FromCivilSeconds(utc + offset), offset};
}

UtcCandidates RuleZoneClock::ToUtc(const LocalTime& local) const {
    const int64_t civil = CivilSeconds(local);
    const int64_t a = civil - m_rules.standardOffset;
    const int64_t b = civil - m_rules.daylightOffset;
    const bool aShows = ToLocal(a).local == local;
    const bool bShows = ToLocal(b).local == local;
    if (aShows && bShows && a != b) return a < b ? UtcCandidates{a, b} : UtcCandidates{b, a};
    if (aShows) return UtcCandidates{a, a};
    if (bShows) return UtcCandidates{b, b};
    // Skipped: read with the smaller offset (the one before the skip), i.e. the larger instant.
    const int64_t shifted = a > b ? a : b;
    return UtcCandidates{shifted, shifted};
}

} // namespace scheduler
