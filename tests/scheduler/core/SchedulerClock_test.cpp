#include "scheduler/core/RuleZoneClock.h"
#include "scheduler/core/SchedulerClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using namespace scheduler;

LocalTime L(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return LocalTime{y, mo, d, h, mi, s};
}

TEST(Calendar, DayNumbersAndWeekdays) {
    const struct {
        LocalTime date;
        int64_t days;
        int weekday;
    } cases[] = {
        {L(1970, 1, 1), 0, 4},      {L(1969, 12, 31), -1, 3},  {L(2000, 2, 29), 11016, 2},
        {L(2026, 3, 10), 20522, 2}, {L(2100, 3, 1), 47541, 1}, {L(9999, 12, 31), 2932896, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayNumber(c.date), c.days) << FormatSchedulerTime(c.date);
        EXPECT_EQ(CivilFromDays(c.days), c.date) << c.days;
        EXPECT_EQ(WeekdayOfDays(c.days), c.weekday) << c.days;
    }
    EXPECT_EQ(DaysInMonth(2026, 2), 28);
    EXPECT_EQ(DaysInMonth(2028, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2026, 4), 30);
    EXPECT_EQ(FromCivilSeconds(CivilSeconds(L(2026, 3, 10, 23, 59, 58))), L(2026, 3, 10, 23, 59, 58));
    EXPECT_EQ(FromCivilSeconds(-1), L(1969, 12, 31, 23, 59, 59));
}

TEST(TimeText, FormsAndParsing) {
    EXPECT_EQ(FormatSchedulerTime(L(2002, 1, 5, 8, 0, 5)), "01/05/2002 08:00:05");
    EXPECT_EQ(FormatHeaderTime(L(2026, 3, 10, 8, 5, 9)), "Tuesday, March 10, 2026 08:05:09");
    EXPECT_EQ(FormatHeaderTime(L(2026, 11, 1, 23, 0, 0)), "Sunday, November 01, 2026 23:00:00");

    const struct {
        const char* text;
        bool ok;
        LocalTime value;
    } times[] = {
        {"01/05/2002 08:00:05", true, L(2002, 1, 5, 8, 0, 5)},
        {"1/5/2002 8:00:05", true, L(2002, 1, 5, 8, 0, 5)},
        {"02/29/2028 23:59:59", true, L(2028, 2, 29, 23, 59, 59)},
        {"02/29/2026 08:00:00", false, {}},
        {"13/01/2026 08:00:00", false, {}},
        {"01/05/2002 24:00:00", false, {}},
        {"01/05/2002 08:00", false, {}},
        {"01/05/02 08:00:00", false, {}},
        {"01/05/2002 08:00:00 ", false, {}},
        {"", false, {}},
    };
    for (const auto& c : times) {
        auto r = ParseSchedulerTime(c.text);
        EXPECT_EQ(r.has_value(), c.ok) << c.text;
        if (r && c.ok) {
            EXPECT_EQ(*r, c.value) << c.text;
        }
    }
    EXPECT_EQ(ParseScheduleDate("01/05/2002"), L(2002, 1, 5));
    EXPECT_FALSE(ParseScheduleDate("01/05/2002?"));
    EXPECT_FALSE(ParseScheduleDate("00/05/2002"));
    auto tod = ParseTimeOfDay("08:30");
    ASSERT_TRUE(tod);
    EXPECT_EQ(tod->hour, 8);
    EXPECT_EQ(tod->minute, 30);
    EXPECT_EQ(tod->second, 0);
    EXPECT_FALSE(ParseTimeOfDay("08:60:00"));
    EXPECT_FALSE(ParseTimeOfDay("8"));
    EXPECT_FALSE(ParseTimeOfDay("-1:00:00"));
}

// The US and European rules give the changes of 2026 at the right instants.
TEST(RuleZoneClock, ChangesOf2026) {
    const struct {
        const char* what;
        ZoneRules rules;
        int64_t change; // UTC instant of the change
        int64_t before, after;
    } cases[] = {
        // 03/08/2026 07:00 UTC (02:00 EST), 11/01/2026 06:00 UTC (02:00 EDT).
        {"US spring", RuleZoneClock::UsEastern(), 1772953200, -5 * 3600, -4 * 3600},
        {"US autumn", RuleZoneClock::UsEastern(), 1793512800, -4 * 3600, -5 * 3600},
        // 03/29/2026 01:00 UTC, 10/25/2026 01:00 UTC.
        {"EU spring", RuleZoneClock::CentralEurope(), 1774746000, 3600, 7200},
        {"EU autumn", RuleZoneClock::CentralEurope(), 1792890000, 7200, 3600},
    };
    for (const auto& c : cases) {
        RuleZoneClock clock(c.rules);
        EXPECT_EQ(clock.ToLocal(c.change - 1).utcOffset, c.before) << c.what;
        EXPECT_EQ(clock.ToLocal(c.change).utcOffset, c.after) << c.what;
    }
}

TEST(RuleZoneClock, WallClockTimesSkippedOrRepeated) {
    RuleZoneClock clock(RuleZoneClock::UsEastern());
    // Skipped: 02:30 on 03/08/2026 reads as 03:30 summer time.
    auto skipped = clock.ToUtc(L(2026, 3, 8, 2, 30));
    EXPECT_EQ(skipped.earlier, skipped.later);
    EXPECT_EQ(clock.ToLocal(skipped.earlier).local, L(2026, 3, 8, 3, 30));
    // Repeated: 01:30 on 11/01/2026 is both 05:30 and 06:30 UTC.
    auto twice = clock.ToUtc(L(2026, 11, 1, 1, 30));
    EXPECT_EQ(twice.earlier, 1793511000);
    EXPECT_EQ(twice.later, 1793514600);
    // Ordinary.
    auto once = clock.ToUtc(L(2026, 7, 1, 12, 0));
    EXPECT_EQ(once.earlier, once.later);
    EXPECT_EQ(once.earlier, 1782921600);
    // Southern summer across the new year (Sydney-like: +10, +11 from the first Sunday of October
    // to the first Sunday of April).
    RuleZoneClock south(
        ZoneRules{10 * 3600, 11 * 3600, ZoneChange{10, 1, 0, 2, 0}, ZoneChange{4, 1, 0, 3, 0}});
    EXPECT_EQ(south.ToLocal(1767225600).utcOffset, 11 * 3600); // 01/01/2026 00:00 UTC
    EXPECT_EQ(south.ToLocal(1782921600).utcOffset, 10 * 3600); // 07/01/2026 16:00 UTC
}

// The system's description of US Eastern (bias 300, daylight bias -60, changes on the second Sunday
// of March and the first Sunday of November at 02:00) gives the same zone as the built-in rules.
TEST(RuleZoneClock, FromTheSystemDescription) {
    SystemZoneDescription eastern;
    eastern.bias = 300;
    eastern.daylightBias = -60;
    eastern.daylightDate = ZoneChange{3, 2, 0, 2, 0};
    eastern.standardDate = ZoneChange{11, 1, 0, 2, 0};
    RuleZoneClock fromSystem(RulesFromSystemDescription(eastern));
    RuleZoneClock builtIn(RuleZoneClock::UsEastern());
    for (int64_t t = 1767225600; t < 1767225600 + 366 * 86400; t += 3 * 3600 + 17)
        ASSERT_EQ(fromSystem.ToLocal(t).utcOffset, builtIn.ToLocal(t).utcOffset) << t;

    SystemZoneDescription tokyo;
    tokyo.bias = -540;
    RuleZoneClock fixed(RulesFromSystemDescription(tokyo));
    EXPECT_EQ(fixed.ToLocal(1767225600).utcOffset, 9 * 3600);
    EXPECT_EQ(fixed.ToLocal(1782921600).utcOffset, 9 * 3600);
}

#ifndef _WIN32
// The system clock agrees with the rule zone when the runtime is given the same rules.
TEST(SystemSchedulerClock, AgreesWithTheRuleZoneUnderTheSameRules) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    SystemSchedulerClock system;
    RuleZoneClock rules(RuleZoneClock::UsEastern());
    for (int64_t t = 1772900000; t < 1772900000 + 3 * 86400; t += 1234) {
        EXPECT_EQ(system.ToLocal(t).local, rules.ToLocal(t).local) << t;
        EXPECT_EQ(system.ToLocal(t).utcOffset, rules.ToLocal(t).utcOffset) << t;
    }
    for (LocalTime t : {L(2026, 3, 8, 2, 30), L(2026, 11, 1, 1, 30), L(2026, 7, 1, 12, 0)}) {
        EXPECT_EQ(system.ToUtc(t).earlier, rules.ToUtc(t).earlier) << FormatSchedulerTime(t);
        EXPECT_EQ(system.ToUtc(t).later, rules.ToUtc(t).later) << FormatSchedulerTime(t);
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
#endif

// Whatever zone the machine has, a wall-clock time read back gives the instant it came from.
TEST(SystemSchedulerClock, RoundTripsNow) {
    SystemSchedulerClock clock;
    const int64_t now = clock.Now();
    EXPECT_GT(now, 1600000000);
    const auto local = clock.ToLocal(now);
    const auto back = clock.ToUtc(local.local);
    EXPECT_TRUE(back.earlier == now || back.later == now) << FormatSchedulerTime(local.local);
}

} // namespace
