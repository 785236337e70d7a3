#include "scheduler/core/NextRun.h"

#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "scheduler/core/TaskFile.h"

#include <algorithm>
#include <array>
#include <vector>

namespace scheduler {
namespace {

// Results stay within four-digit years: every text form of a time has four digits for the year.
const int64_t kLastDay = DaysFromCivil(9999, 12, 31);

constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
// October is stored as "Okt"; "Oct" typed into the file by hand means the same month.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};

class Items {
public:
    explicit Items(std::string_view line) : m_items(platform::SplitCommandLine(line)) {}

    std::string_view Kind() const { return m_items.empty() ? std::string_view() : m_items.front().key; }
    std::optional<std::string_view> Find(std::string_view key) const {
        for (const auto& item : m_items)
            if (item.key == key) return item.value;
        return std::nullopt;
    }
    bool Flag(std::string_view key) const {
        auto v = Find(key);
        return v && platform::BooleanIntValue(*v) != 0;
    }

private:
    std::vector<platform::CommandLineItem> m_items;
};

NextRun NoRun(NoRunReason reason, std::string why = {}) {
    return NextRun{std::nullopt, reason, std::move(why)};
}

NextRun At(int64_t time) {
    return NextRun{time, NoRunReason::None, {}};
}

NextRun TooFar() {
    return NoRun(NoRunReason::TooFar, "Never: the next run would lie past the year 9999");
}

NextRun BadItem(std::string_view key, std::string_view value, const char* expected) {
    return NoRun(NoRunReason::BadSchedule,
                 platform::Format("Never: %.*s=%.*s is not %s", static_cast<int>(key.size()), key.data(),
                                  static_cast<int>(value.size()), value.data(), expected));
}

NextRun Missing(const char* kind, const char* what) {
    return NoRun(NoRunReason::BadSchedule, platform::Format("Never: a %s schedule needs %s", kind, what));
}

// Reads an interval item: nothing when it is fine, else the reason there is no run.
std::optional<NextRun> ReadInterval(std::string_view key, std::string_view value, int& n) {
    n = platform::BooleanIntValue(value);
    if (n >= 1) return std::nullopt;
    return NoRun(NoRunReason::BadInterval,
                 platform::Format("Never: %.*s=%.*s is below 1", static_cast<int>(key.size()), key.data(),
                                  static_cast<int>(value.size()), value.data()));
}

LocalTime DayAt(int64_t day, const LocalTime& timeOfDay) {
    LocalTime t = CivilFromDays(day);
    t.hour = timeOfDay.hour;
    t.minute = timeOfDay.minute;
    t.second = timeOfDay.second;
    return t;
}

// The first instant showing that wall-clock time; a run at a time of day happens once a day even
// when the clocks go back through it.
int64_t Earliest(const ISchedulerClock& clock, int64_t day, const LocalTime& timeOfDay) {
    return clock.ToUtc(DayAt(day, timeOfDay)).earlier;
}

int64_t LocalDay(const ISchedulerClock& clock, int64_t utc) {
    return DayNumber(clock.ToLocal(utc).local);
}

// The end of the current n-minute slot: slots are counted in wall-clock minutes from midnight of
// the anchor day, so an n dividing 60 gives the minutes of each hour that are multiples of n and
// any other n still gives runs exactly n minutes apart. Around a change of the clocks:
//  - a slot in the skipped hour is read with the offset before the skip (it runs just after it);
//  - the slots of the hour repeated in autumn are worked out from the moment the clocks go back,
//    so that hour gets its runs;
//  - and no result lies more than n minutes ahead: when the slots moved away with the clock (an n
//    not dividing 60), the run comes n minutes after now, and the slots take over after it.
std::optional<int64_t> MinutesSlot(const ISchedulerClock& clock, int64_t now, int n, int64_t anchorDay) {
    const int64_t anchor = anchorDay * 86400;
    const int64_t endCivil = (kLastDay + 1) * 86400;
    const int64_t span = int64_t{n} * 60;
    // The first slot whose wall-clock time is after `from` read with `offset`.
    auto slotCivil = [&](int64_t from, int64_t offset) {
        const int64_t minutes = FloorDiv(from + offset - anchor, 60);
        return anchor + (FloorDiv(minutes, n) * n + n) * 60;
    };
    const int64_t offsetNow = clock.ToLocal(now).utcOffset;
    const int64_t civil = slotCivil(now, offsetNow);
    if (civil >= endCivil) return std::nullopt;

    std::optional<int64_t> best;
    const int64_t a = civil - offsetNow;
    const ZonedLocal shown = clock.ToLocal(a);
    if (shown.utcOffset == offsetNow || CivilSeconds(shown.local) > civil)
        best = a; // on a slot, or just after a skip

    const int64_t offsetLater = clock.ToLocal(now + std::min(span, int64_t{2 * 86400})).utcOffset;
    if (offsetLater != offsetNow) {
        // The moment the offset changes, found by halving the interval.
        int64_t lo = now, hi = now + std::min(span, int64_t{2 * 86400});
        while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            (clock.ToLocal(mid).utcOffset == offsetNow ? lo : hi) = mid;
        }
        const int64_t laterCivil = slotCivil(hi - 1, offsetLater);
        const int64_t b = laterCivil - offsetLater;
        if (laterCivil < endCivil && b > now && clock.ToLocal(b).utcOffset == offsetLater &&
            (!best || b < *best))
            best = b;
    }
    const int64_t cap = FloorDiv(now + span, 60) * 60;
    if (!best || *best > cap) best = cap;
    return best;
}

NextRun Daily(const Items& items, const ISchedulerClock& clock, int64_t now) {
    std::optional<int64_t> startDay;
    if (auto d = items.Find("Date")) {
        auto date = ParseScheduleDate(*d);
        if (!date) return BadItem("Date", *d, "a date (%m/%d/%Y)");
        startDay = DayNumber(*date);
    }
    const int64_t today = LocalDay(clock, now);
    const LocalTime midnight{};
    std::optional<LocalTime> timeOfDay;
    int64_t result = 0;
    int64_t resultDay = 0;

    if (auto t = items.Find("Time")) {
        timeOfDay = ParseTimeOfDay(*t);
        if (!timeOfDay) return BadItem("Time", *t, "a time of day (%H:%M:%S)");
        // The first occurrence of the time of day after now, counted in calendar days (not in
        // seconds, which a daylight-saving change would throw off), and never before the start.
        int64_t day = startDay ? std::max(*startDay, today) : today;
        for (;;) {
            if (day > kLastDay) return TooFar();
            result = Earliest(clock, day, *timeOfDay);
            if (result > now) break;
            ++day;
        }
        resultDay = day;
    } else if (auto m = items.Find("Minutes")) {
        int n = 0;
        if (auto bad = ReadInterval("Minutes", *m, n)) return *bad;
        auto slot = MinutesSlot(clock, now, n, startDay.value_or(0));
        if (!slot) return TooFar();
        result = *slot;
        if (startDay) {
            if (*startDay > kLastDay) return TooFar();
            // Every n minutes, but not before the start date.
            result = std::max(result, Earliest(clock, *startDay, midnight));
        }
        resultDay = LocalDay(clock, result);
    } else {
        return Missing("Daily", "Time or Minutes");
    }

    int64_t move = 0;
    if (items.Flag("Every Day")) {
        // every day as it stands
    } else if (items.Flag("Weekdays")) {
        const int weekday = WeekdayOfDays(resultDay);
        move = weekday == 6 ? 2 : weekday == 0 ? 1 : 0;
    } else if (auto d = items.Find("Days")) {
        int n = 0;
        if (auto bad = ReadInterval("Days", *d, n)) return *bad;
        // Whole calendar days since the start date, made a multiple of n; the start day itself
        // counts as 0 and moves to n days after the start.
        const int64_t since = resultDay - startDay.value_or(0);
        if (since <= 0)
            move = n - since;
        else if (since % n != 0)
            move = n - since % n;
    }
    if (move != 0) {
        resultDay += move;
        if (resultDay > kLastDay) return TooFar();
        // A run moved to another day keeps its time of day; the every-n-minutes form starts that
        // day at midnight.
        result = Earliest(clock, resultDay, timeOfDay ? *timeOfDay : midnight);
    }
    return At(result);
}

// Monday-based week number of a civil day (1970-01-05, a Monday, starts week 1).
int64_t WeekOf(int64_t day) {
    return FloorDiv(day + 3, 7);
}

NextRun Weekly(const Items& items, std::string_view status, const ISchedulerClock& clock, int64_t now) {
    auto t = items.Find("Time");
    if (!t) return Missing("Weekly", "Time");
    auto timeOfDay = ParseTimeOfDay(*t);
    if (!timeOfDay) return BadItem("Time", *t, "a time of day (%H:%M:%S)");
    int n = 1;
    if (auto w = items.Find("Weeks"))
        if (auto bad = ReadInterval("Weeks", *w, n)) return *bad;
    unsigned chosen = 0;
    for (size_t i = 0; i < kWeekdays.size(); ++i)
        if (items.Flag(kWeekdays[i])) chosen |= 1u << i;
    if (chosen == 0) return NoRun(NoRunReason::NoDayChosen, "Never: a Weekly schedule with no day chosen");

    // Runs fall in the weeks 0, n, 2n... counted from the week of the last run (from this week
    // when it never ran, or when its last run lies in the future because the clock was set back).
    int64_t lastRun = now;
    if (auto text = LastRunValue(status))
        if (auto parsed = ParseSchedulerTime(*text)) lastRun = std::min(now, clock.ToUtc(*parsed).earlier);
    const int64_t today = LocalDay(clock, now);
    const int64_t thisWeek = WeekOf(today);
    const int64_t k = (thisWeek - WeekOf(LocalDay(clock, lastRun))) % n;

    auto search = [&](int64_t week, int64_t fromDay) -> std::optional<int64_t> {
        const int64_t monday = week * 7 - 3;
        for (int64_t day = std::max(monday, fromDay); day <= monday + 6; ++day) {
            if (day > kLastDay) return std::nullopt;
            if (!(chosen & (1u << WeekdayOfDays(day)))) continue;
            int64_t at = Earliest(clock, day, *timeOfDay);
            if (at > now) return at;
        }
        return std::nullopt;
    };
    if (k == 0)
        if (auto r = search(thisWeek, today)) return At(*r);
    const int64_t next = thisWeek + (k == 0 ? n : n - k);
    if (next * 7 - 3 > kLastDay) return TooFar();
    if (auto r = search(next, next * 7 - 3)) return At(*r);
    return TooFar();
}

NextRun Monthly(const Items& items, const ISchedulerClock& clock, int64_t now) {
    auto t = items.Find("Time");
    if (!t) return Missing("Monthly", "Time");
    auto timeOfDay = ParseTimeOfDay(*t);
    if (!timeOfDay) return BadItem("Time", *t, "a time of day (%H:%M:%S)");
    auto dayItem = items.Find("Day");
    if (!dayItem) return Missing("Monthly", "Day");

    int dayNumber = 0; // 0: the ordinal form
    int ordinal = 0;   // 1..4, 5 = last
    int weekday = -1;
    const std::string_view dayText = *dayItem;
    if (!dayText.empty() && dayText.find_first_not_of("0123456789") == std::string_view::npos) {
        dayNumber = platform::BooleanIntValue(dayText);
        if (dayNumber < 1) return BadItem("Day", dayText, "a day of the month from 1");
    } else {
        const size_t blank = dayText.find(' ');
        const std::string_view word = dayText.substr(0, blank);
        const std::string_view name =
            blank == std::string_view::npos ? std::string_view() : platform::Trim(dayText.substr(blank + 1));
        static constexpr std::array<std::string_view, 5> kOrdinals = {"First", "Second", "Third", "Fourth",
                                                                      "Last"};
        for (size_t i = 0; i < kOrdinals.size(); ++i)
            if (word == kOrdinals[i]) ordinal = static_cast<int>(i) + 1;
        for (size_t i = 0; i < kWeekdays.size(); ++i)
            if (name == kWeekdays[i]) weekday = static_cast<int>(i);
        if (ordinal == 0 || weekday < 0)
            return BadItem("Day", dayText, "a day number or an ordinal and a weekday (\"Last Friday\")");
    }
    unsigned months = 0;
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (items.Flag(kMonths[i])) months |= 1u << i;
    if (items.Flag("Oct")) months |= 1u << 9;
    if (months == 0)
        return NoRun(NoRunReason::NoMonthChosen, "Never: a Monthly schedule with no month chosen");

    // Thirteen months from this one: a task limited to one month whose day this month has passed
    // runs in that month next year.
    const LocalTime local = clock.ToLocal(now).local;
    for (int i = 0; i <= 12; ++i) {
        const int index = local.month - 1 + i;
        const int64_t year = local.year + index / 12;
        const int month = index % 12 + 1;
        if (!(months & (1u << (month - 1)))) continue;
        const int64_t first = DaysFromCivil(year, month, 1);
        const int length = DaysInMonth(year, month);
        int64_t day;
        if (dayNumber != 0) {
            day = first + std::min(dayNumber, length) - 1;
        } else if (ordinal == 5) {
            const int64_t last = first + length - 1;
            day = last - (WeekdayOfDays(last) - weekday + 7) % 7;
        } else {
            day = first + (weekday - WeekdayOfDays(first) + 7) % 7 + 7 * (ordinal - 1);
        }
        if (day > kLastDay) return TooFar();
        const int64_t at = Earliest(clock, day, *timeOfDay);
        if (at > now) return At(at);
    }
    return TooFar(); // only reachable at the end of the calendar
}

} // namespace

bool StatusIsOk(std::string_view status, bool missingCounts) {
    auto value = StatusValue(status);
    return value ? *value == "OK" : missingCounts;
}

bool HasOnStartFlag(std::string_view schedule) {
    Items items(StripQuotes(schedule));
    return items.Kind() == "OnStart" || items.Flag("OnStart");
}

NextRun ComputeNextRun(std::string_view status, std::string_view schedule, const ISchedulerClock& clock,
                       int64_t now) {
    if (!StatusIsOk(status, false)) return NoRun(NoRunReason::NotRunnable);
    const Items items(StripQuotes(schedule));
    const std::string_view kind = items.Kind();
    NextRun r;
    if (kind == "Daily")
        r = Daily(items, clock, now);
    else if (kind == "Weekly")
        r = Weekly(items, StripQuotes(status), clock, now);
    else if (kind == "Monthly")
        r = Monthly(items, clock, now);
    else if (kind == "OnStart")
        return NoRun(NoRunReason::OnStart);
    else
        return NoRun(NoRunReason::UnknownKind, platform::Format("Never: \"%.*s\" is no schedule kind",
                                                                static_cast<int>(kind.size()), kind.data()));
    // Never hand back a time that is not after now: the due check would start the task again at once.
    if (r.time && *r.time <= now) return NoRun(NoRunReason::BadSchedule, "Never: no run after now");
    return r;
}

std::string NextRunText(std::string_view status, std::string_view schedule, const ISchedulerClock& clock,
                        int64_t now) {
    if (!StatusIsOk(status, false)) return {};
    if (HasOnStartFlag(schedule)) return "When Vantorix starts";
    NextRun r = ComputeNextRun(status, schedule, clock, now);
    if (r.time) return FormatLocal(clock, *r.time);
    return r.why;
}

std::string StatusColumnText(std::string_view status) {
    return StatusValue(status).value_or("Disabled");
}

} // namespace scheduler
