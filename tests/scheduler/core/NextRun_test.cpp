#include "scheduler/core/NextRun.h"
#include "scheduler/core/RuleZoneClock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace {

using scheduler::LocalTime;
using scheduler::NoRunReason;
using scheduler::RuleZoneClock;
using scheduler::ZoneRules;

enum class Zone { Utc, Plus5, UsEastern, CentralEurope };

ZoneRules RulesOf(Zone z) {
    switch (z) {
    case Zone::Utc:
        return RuleZoneClock::Fixed(0);
    case Zone::Plus5:
        return RuleZoneClock::Fixed(5 * 3600);
    case Zone::UsEastern:
        return RuleZoneClock::UsEastern();
    case Zone::CentralEurope:
        return RuleZoneClock::CentralEurope();
    }
    return RuleZoneClock::Fixed(0);
}

constexpr int kAnyOffset = 99;

struct Case {
    const char* what;
    Zone zone;
    LocalTime now; // wall clock; where it names two instants, the earlier
    const char* status;
    const char* schedule;
    const char* expected; // local "%m/%d/%Y %H:%M:%S", or nullptr for no next run
    NoRunReason reason = NoRunReason::None;
    int offsetHours = kAnyOffset; // the UTC offset the result must be shown with
    int nowOccurrence = 0;        // 1: "now" is the later of two instants with that wall-clock time
};

// What a failing case prints for its parameter (the default is the struct's raw bytes).
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what << " [" << c.schedule << "]";
}

constexpr const char* kOk = "Status=OK";

LocalTime L(int y, int mo, int d, int h, int mi, int s = 0) {
    return LocalTime{y, mo, d, h, mi, s};
}

// Dates used: 03/10/2026 is a Tuesday, 03/13 a Friday, 03/16 a Monday; US clocks go forward on
// 03/08/2026 and back on 11/01/2026, European ones forward on 03/29/2026.
const Case kCases[] = {
    // Daily at a time of day.
    {"daily checked before the time runs the same day", Zone::Utc, L(2026, 3, 10, 7, 59), kOk,
     "Daily?Time=08:00:00?Every Day?Date=01/05/2002", "03/10/2026 08:00:00"},
    {"daily checked after the time runs the next day", Zone::Utc, L(2026, 3, 10, 8, 1), kOk,
     "Daily?Time=08:00:00?Every Day?Date=01/05/2002", "03/11/2026 08:00:00"},
    {"daily checked exactly at the time runs the next day, never at now", Zone::Utc, L(2026, 3, 10, 8, 0),
     kOk, "Daily?Time=08:00:00?Every Day?Date=01/05/2002", "03/11/2026 08:00:00"},
    {"daily with a start date ahead starts on it", Zone::Utc, L(2026, 3, 10, 9, 0), kOk,
     "Daily?Time=08:00:00?Every Day?Date=04/01/2026", "04/01/2026 08:00:00"},
    {"daily across the year end", Zone::Utc, L(2026, 12, 31, 23, 0), kOk,
     "Daily?Time=22:30:00?Every Day?Date=01/05/2002", "01/01/2027 22:30:00"},
    {"daily in a zone east of UTC uses its wall clock", Zone::Plus5, L(2026, 3, 10, 7, 59), kOk,
     "Daily?Time=08:00:00?Every Day?Date=01/05/2002", "03/10/2026 08:00:00", NoRunReason::None, 5},
    {"surrounding double quotes are taken off both strings", Zone::Utc, L(2026, 3, 10, 7, 0), "\"Status=OK\"",
     "\"Daily?Time=08:00:00?Every Day?Date=01/05/2002\"", "03/10/2026 08:00:00"},

    // Every n minutes.
    {"every 15 minutes: end of the current quarter hour", Zone::Utc, L(2026, 3, 10, 10, 7, 30), kOk,
     "Daily?Minutes=15?Every Day?Date=01/05/2002", "03/10/2026 10:15:00"},
    {"every 15 minutes exactly on a slot: the next slot", Zone::Utc, L(2026, 3, 10, 10, 15, 0), kOk,
     "Daily?Minutes=15?Every Day?Date=01/05/2002", "03/10/2026 10:30:00"},
    {"every 15 minutes across midnight", Zone::Utc, L(2026, 3, 10, 23, 50), kOk,
     "Daily?Minutes=15?Every Day?Date=01/05/2002", "03/11/2026 00:00:00"},
    {"every 7 minutes (not dividing 60): slots counted from the start date's midnight", Zone::Utc,
     L(2026, 3, 10, 1, 0, 30), kOk, "Daily?Minutes=7?Every Day?Date=03/10/2026", "03/10/2026 01:03:00"},
    {"every 45 minutes reaching midnight", Zone::Utc, L(2026, 3, 10, 23, 50), kOk,
     "Daily?Minutes=45?Every Day?Date=03/10/2026", "03/11/2026 00:00:00"},
    {"every 90 minutes: runs 90 minutes apart, not hourly", Zone::Utc, L(2026, 3, 10, 10, 45), kOk,
     "Daily?Minutes=90?Every Day?Date=03/10/2026", "03/10/2026 12:00:00"},
    {"every n minutes never before the start date", Zone::Utc, L(2026, 3, 10, 10, 0), kOk,
     "Daily?Minutes=15?Every Day?Date=03/20/2026", "03/20/2026 00:00:00"},

    // Day filters.
    {"weekdays: Friday after the time goes to Monday", Zone::Utc, L(2026, 3, 13, 9, 0), kOk,
     "Daily?Time=08:00:00?Weekdays?Date=01/05/2002", "03/16/2026 08:00:00"},
    {"weekdays: Saturday goes to Monday", Zone::Utc, L(2026, 3, 14, 7, 0), kOk,
     "Daily?Time=08:00:00?Weekdays?Date=01/05/2002", "03/16/2026 08:00:00"},
    {"weekdays: Sunday goes to Monday", Zone::Utc, L(2026, 3, 15, 7, 0), kOk,
     "Daily?Time=08:00:00?Weekdays?Date=01/05/2002", "03/16/2026 08:00:00"},
    {"weekdays: a weekday stays", Zone::Utc, L(2026, 3, 10, 7, 0), kOk,
     "Daily?Time=08:00:00?Weekdays?Date=01/05/2002", "03/10/2026 08:00:00"},
    {"every 15 minutes on weekdays: Saturday's slot moves to Monday midnight", Zone::Utc,
     L(2026, 3, 13, 23, 55), kOk, "Daily?Minutes=15?Weekdays?Date=01/05/2002", "03/16/2026 00:00:00"},
    {"every 3 days: moved to the next multiple of 3 days since the start", Zone::Utc, L(2026, 3, 2, 9, 0),
     kOk, "Daily?Time=08:00:00?Days=3?Date=03/01/2026", "03/04/2026 08:00:00"},
    {"every 2 days on a day that is a multiple", Zone::Utc, L(2026, 3, 5, 7, 0), kOk,
     "Daily?Time=08:00:00?Days=2?Date=03/01/2026", "03/05/2026 08:00:00"},
    {"every 3 days from a start ahead: n days after the start", Zone::Utc, L(2026, 3, 10, 9, 0), kOk,
     "Daily?Time=08:00:00?Days=3?Date=03/20/2026", "03/23/2026 08:00:00"},
    {"every 2 days with minutes: the moved day starts at midnight", Zone::Utc, L(2026, 3, 4, 10, 7), kOk,
     "Daily?Minutes=15?Days=2?Date=03/01/2026", "03/05/2026 00:00:00"},

    // Weekly.
    {"weekly Monday and Thursday from Tuesday: Thursday", Zone::Utc, L(2026, 3, 10, 10, 0), kOk,
     "Weekly?Time=09:00:00?Weeks=1?Monday?Thursday", "03/12/2026 09:00:00"},
    {"weekly Monday and Thursday from Friday: next Monday", Zone::Utc, L(2026, 3, 13, 10, 0), kOk,
     "Weekly?Time=09:00:00?Weeks=1?Monday?Thursday", "03/16/2026 09:00:00"},
    {"weekly on today's day before its time: today", Zone::Utc, L(2026, 3, 10, 8, 0), kOk,
     "Weekly?Time=09:00:00?Weeks=1?Tuesday", "03/10/2026 09:00:00"},
    {"weekly on today's day after its time: a week on", Zone::Utc, L(2026, 3, 10, 10, 0), kOk,
     "Weekly?Time=09:00:00?Weeks=1?Tuesday", "03/17/2026 09:00:00"},
    {"weekly on Sunday, the end of the Monday week, after its time", Zone::Utc, L(2026, 3, 15, 10, 0), kOk,
     "Weekly?Time=09:00:00?Weeks=1?Sunday", "03/22/2026 09:00:00"},
    {"every 2 weeks: the other days of the last run's week still run", Zone::Utc, L(2026, 3, 10, 10, 0),
     "Status=OK?Last Run=03/09/2026 09:00:05", "Weekly?Time=09:00:00?Weeks=2?Monday?Thursday",
     "03/12/2026 09:00:00"},
    {"every 2 weeks: after the week's last day, two weeks on", Zone::Utc, L(2026, 3, 13, 10, 0),
     "Status=OK?Last Run=03/12/2026 09:00:05", "Weekly?Time=09:00:00?Weeks=2?Monday?Thursday",
     "03/23/2026 09:00:00"},
    {"every 2 weeks, one day: the week after next", Zone::Utc, L(2026, 3, 10, 10, 0),
     "Status=OK?Last Run=03/10/2026 09:00:05", "Weekly?Time=09:00:00?Weeks=2?Tuesday", "03/24/2026 09:00:00"},
    {"every 2 weeks never run: this week", Zone::Utc, L(2026, 3, 10, 8, 0), kOk,
     "Weekly?Time=09:00:00?Weeks=2?Tuesday", "03/10/2026 09:00:00"},

    // Monthly.
    {"monthly on the 31st in a 30-day month: its last day", Zone::Utc, L(2026, 4, 5, 0, 0), kOk,
     "Monthly?Time=08:00:00?Day=31?Jan?Feb?Mar?Apr?May?Jun?Jul?Aug?Sep?Okt?Nov?Dec", "04/30/2026 08:00:00"},
    {"monthly on the 31st in February", Zone::Utc, L(2026, 1, 31, 9, 0), kOk,
     "Monthly?Time=08:00:00?Day=31?Feb", "02/28/2026 08:00:00"},
    {"monthly on the 31st in a leap February", Zone::Utc, L(2028, 1, 10, 9, 0), kOk,
     "Monthly?Time=08:00:00?Day=31?Feb", "02/29/2028 08:00:00"},
    {"monthly on the last Friday of January and July", Zone::Utc, L(2026, 2, 1, 0, 0), kOk,
     "Monthly?Time=08:00:00?Day=Last Friday?Jan?Jul", "07/31/2026 08:00:00"},
    {"monthly on the second Tuesday", Zone::Utc, L(2026, 3, 1, 0, 0), kOk,
     "Monthly?Time=08:00:00?Day=Second Tuesday?Mar", "03/10/2026 08:00:00"},
    {"monthly over the year end", Zone::Utc, L(2026, 12, 15, 0, 0), kOk, "Monthly?Time=08:00:00?Day=1?Jan",
     "01/01/2027 08:00:00"},
    {"October is Okt", Zone::Utc, L(2026, 9, 20, 0, 0), kOk, "Monthly?Time=08:00:00?Day=15?Okt",
     "10/15/2026 08:00:00"},
    {"Oct written by hand means October too", Zone::Utc, L(2026, 9, 20, 0, 0), kOk,
     "Monthly?Time=08:00:00?Day=15?Oct", "10/15/2026 08:00:00"},
    {"monthly limited to one month that ran on the 1st: the same month next year", Zone::Utc,
     L(2026, 3, 1, 8, 0, 10), "Status=OK?Last Run=03/01/2026 08:00:05", "Monthly?Time=08:00:00?Day=1?Mar",
     "03/01/2027 08:00:00"},
    {"first Monday of March after it passed: next March", Zone::Utc, L(2026, 3, 10, 0, 0), kOk,
     "Monthly?Time=08:00:00?Day=First Monday?Mar", "03/01/2027 08:00:00"},

    // Not runnable.
    {"disabled", Zone::Utc, L(2026, 3, 10, 0, 0), "Status=Disabled",
     "Daily?Time=08:00:00?Every Day?Date=01/05/2002", nullptr, NoRunReason::NotRunnable},
    {"status without a Status item", Zone::Utc, L(2026, 3, 10, 0, 0), "Last Run=03/09/2026 08:00:00",
     "Daily?Time=08:00:00?Every Day?Date=01/05/2002", nullptr, NoRunReason::NotRunnable},
    {"OnStart has no time", Zone::Utc, L(2026, 3, 10, 0, 0), kOk, "OnStart", nullptr, NoRunReason::OnStart},
    {"unknown kind", Zone::Utc, L(2026, 3, 10, 0, 0), kOk, "Hourly?Time=08:00:00", nullptr,
     NoRunReason::UnknownKind},

    // Faults that used to loop, crash or run on days nobody chose.
    {"Minutes=0 has no next run", Zone::Utc, L(2026, 3, 10, 10, 0), kOk,
     "Daily?Minutes=0?Every Day?Date=01/05/2002", nullptr, NoRunReason::BadInterval},
    {"Minutes not a number has no next run", Zone::Utc, L(2026, 3, 10, 10, 0), kOk,
     "Daily?Minutes=abc?Every Day?Date=01/05/2002", nullptr, NoRunReason::BadInterval},
    {"Days=0 has no next run", Zone::Utc, L(2026, 3, 10, 10, 0), kOk,
     "Daily?Time=08:00:00?Days=0?Date=01/05/2002", nullptr, NoRunReason::BadInterval},
    {"Weeks=0 has no next run", Zone::Utc, L(2026, 3, 10, 10, 0), kOk, "Weekly?Time=08:00:00?Weeks=0?Monday",
     nullptr, NoRunReason::BadInterval},
    {"weekly with no day chosen has no next run", Zone::Utc, L(2026, 3, 10, 10, 0), kOk,
     "Weekly?Time=08:00:00?Weeks=1", nullptr, NoRunReason::NoDayChosen},
    {"monthly with no month chosen has no next run", Zone::Utc, L(2026, 3, 10, 10, 0), kOk,
     "Monthly?Time=08:00:00?Day=1", nullptr, NoRunReason::NoMonthChosen},
    {"monthly Day=0", Zone::Utc, L(2026, 3, 10, 10, 0), kOk, "Monthly?Time=08:00:00?Day=0?Jan", nullptr,
     NoRunReason::BadSchedule},
    {"monthly with an unknown ordinal", Zone::Utc, L(2026, 3, 10, 10, 0), kOk,
     "Monthly?Time=08:00:00?Day=Fifth Monday?Jan", nullptr, NoRunReason::BadSchedule},
    {"a time of day that is no time", Zone::Utc, L(2026, 3, 10, 10, 0), kOk,
     "Daily?Time=25:00:00?Every Day?Date=01/05/2002", nullptr, NoRunReason::BadSchedule},
    {"a start date that is no date", Zone::Utc, L(2026, 3, 10, 10, 0), kOk,
     "Daily?Time=08:00:00?Every Day?Date=02/30/2026", nullptr, NoRunReason::BadSchedule},
    {"daily with neither Time nor Minutes", Zone::Utc, L(2026, 3, 10, 10, 0), kOk, "Daily?Every Day", nullptr,
     NoRunReason::BadSchedule},
    {"a last run in the future counts as now", Zone::Utc, L(2026, 3, 10, 8, 0),
     "Status=OK?Last Run=03/17/2027 09:00:00", "Weekly?Time=09:00:00?Weeks=2?Tuesday", "03/10/2026 09:00:00"},
    {"a daily task with a last run in the future still runs", Zone::Utc, L(2026, 3, 10, 7, 0),
     "Status=OK?Last Run=12/31/2030 08:00:00", "Daily?Time=08:00:00?Every Day?Date=01/05/2002",
     "03/10/2026 08:00:00"},
    {"a start far in the future past the year 9999", Zone::Utc, L(2026, 3, 10, 10, 0), kOk,
     "Daily?Time=08:00:00?Days=2147483647?Date=01/05/2002", nullptr, NoRunReason::TooFar},

    // Daylight saving: calendar days, wall-clock times kept.
    {"US spring forward: 08:00 the next morning is 08:00 summer time", Zone::UsEastern, L(2026, 3, 7, 9, 0),
     kOk, "Daily?Time=08:00:00?Every Day?Date=01/05/2002", "03/08/2026 08:00:00", NoRunReason::None, -4},
    {"US fall back: 08:00 the next morning is 08:00 winter time", Zone::UsEastern, L(2026, 10, 31, 9, 0), kOk,
     "Daily?Time=08:00:00?Every Day?Date=01/05/2002", "11/01/2026 08:00:00", NoRunReason::None, -5},
    {"a time in the skipped hour runs just after it", Zone::UsEastern, L(2026, 3, 8, 1, 0), kOk,
     "Daily?Time=02:30:00?Every Day?Date=01/05/2002", "03/08/2026 03:30:00", NoRunReason::None, -4},
    {"a time in the repeated hour runs once that day", Zone::UsEastern, L(2026, 11, 1, 1, 45), kOk,
     "Daily?Time=01:30:00?Every Day?Date=01/05/2002", "11/02/2026 01:30:00", NoRunReason::None, -5},
    {"every 15 minutes into the repeated hour", Zone::UsEastern, L(2026, 11, 1, 1, 50), kOk,
     "Daily?Minutes=15?Every Day?Date=01/05/2002", "11/01/2026 01:00:00", NoRunReason::None, -5},
    {"every 15 minutes inside the repeated hour's second pass", Zone::UsEastern, L(2026, 11, 1, 1, 20), kOk,
     "Daily?Minutes=15?Every Day?Date=01/05/2002", "11/01/2026 01:30:00", NoRunReason::None, -5, 1},
    {"every 15 minutes over the skipped hour", Zone::UsEastern, L(2026, 3, 8, 1, 50), kOk,
     "Daily?Minutes=15?Every Day?Date=01/05/2002", "03/08/2026 03:00:00", NoRunReason::None, -4},
    {"European spring forward: a weekly run in the skipped hour", Zone::CentralEurope, L(2026, 3, 28, 12, 0),
     kOk, "Weekly?Time=02:30:00?Weeks=1?Sunday", "03/29/2026 03:30:00", NoRunReason::None, 2},
    {"European fall back: monthly on the last Sunday of October at 02:30 runs once", Zone::CentralEurope,
     L(2026, 10, 1, 0, 0), kOk, "Monthly?Time=02:30:00?Day=Last Sunday?Okt", "10/25/2026 02:30:00",
     NoRunReason::None, 2},
};

class ComputeNextRunTest : public testing::TestWithParam<Case> {};

TEST_P(ComputeNextRunTest, Case) {
    const Case& c = GetParam();
    RuleZoneClock clock(RulesOf(c.zone));
    const auto candidates = clock.ToUtc(c.now);
    const int64_t now = c.nowOccurrence == 1 ? candidates.later : candidates.earlier;
    clock.SetNow(now);

    const scheduler::NextRun r = scheduler::ComputeNextRun(c.status, c.schedule, clock, now);
    if (c.expected == nullptr) {
        EXPECT_FALSE(r.time.has_value()) << "got " << scheduler::FormatLocal(clock, *r.time);
        EXPECT_EQ(r.reason, c.reason);
        if (c.reason != NoRunReason::NotRunnable && c.reason != NoRunReason::OnStart) {
            EXPECT_NE(r.why.find("Never"), std::string::npos) << r.why;
        }
        return;
    }
    ASSERT_TRUE(r.time.has_value()) << "no next run: " << r.why;
    EXPECT_EQ(r.reason, NoRunReason::None);
    EXPECT_EQ(scheduler::FormatLocal(clock, *r.time), c.expected);
    EXPECT_GT(*r.time, now);
    if (c.offsetHours != kAnyOffset) {
        EXPECT_EQ(clock.ToLocal(*r.time).utcOffset, c.offsetHours * 3600);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ComputeNextRunTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                             std::string name;
                             for (const char* p = param.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name + "_" + std::to_string(param.index);
                         });

// Every n minutes stays within n minutes of now and after it, at every second of a day that has a
// clock change, for n dividing 60 and not.
TEST(ComputeNextRun, EveryNMinutesIsAlwaysAfterNowAndWithinNMinutesAcrossClockChanges) {
    RuleZoneClock clock(RuleZoneClock::UsEastern());
    for (int n : {1, 7, 15, 45, 60, 90}) {
        const std::string schedule = "Daily?Minutes=" + std::to_string(n) + "?Every Day?Date=01/05/2002";
        for (LocalTime day : {L(2026, 3, 8, 0, 0), L(2026, 11, 1, 0, 0)}) {
            const int64_t start = clock.ToUtc(day).earlier;
            for (int64_t now = start; now < start + 26 * 3600; now += 37) {
                auto r = scheduler::ComputeNextRun(kOk, schedule, clock, now);
                ASSERT_TRUE(r.time) << n << " at " << now;
                ASSERT_GT(*r.time, now) << "n=" << n << " now=" << scheduler::FormatLocal(clock, now);
                ASSERT_LE(*r.time - now, int64_t{n} * 60)
                    << "n=" << n << " now=" << scheduler::FormatLocal(clock, now);
            }
        }
    }
}

// A run once a day at a time of day happens once on each calendar day, whatever the clocks do:
// walking the next runs from 12/30/2025 through 2026 gives every date once.
TEST(ComputeNextRun, DailyRunsOncePerCalendarDayThroughAYearOfClockChanges) {
    for (ZoneRules rules : {RuleZoneClock::UsEastern(), RuleZoneClock::CentralEurope()}) {
        RuleZoneClock clock(rules);
        for (const char* time : {"01:30:00", "02:30:00", "08:00:00", "00:00:00"}) {
            const std::string schedule = std::string("Daily?Time=") + time + "?Every Day?Date=01/05/2002";
            int64_t now = clock.ToUtc(L(2025, 12, 31, 12, 0)).earlier;
            int64_t expectedDay = scheduler::DaysFromCivil(2026, 1, 1);
            for (int i = 0; i < 365; ++i) {
                auto r = scheduler::ComputeNextRun(kOk, schedule, clock, now);
                ASSERT_TRUE(r.time);
                ASSERT_EQ(scheduler::DayNumber(clock.ToLocal(*r.time).local), expectedDay)
                    << time << " after " << scheduler::FormatLocal(clock, now);
                now = *r.time + 5; // the due check runs a few seconds after the time
                ++expectedDay;
            }
        }
    }
}

TEST(NextRunTexts, TaskManagerColumns) {
    RuleZoneClock clock(RuleZoneClock::Fixed(0));
    clock.SetLocalNow(L(2026, 3, 10, 7, 0));
    const int64_t now = clock.Now();
    const std::string daily = "Daily?Time=08:00:00?Every Day?Date=01/05/2002";
    EXPECT_EQ(scheduler::NextRunText(kOk, daily, clock, now), "03/10/2026 08:00:00");
    EXPECT_EQ(scheduler::NextRunText("Status=Disabled", daily, clock, now), "");
    EXPECT_EQ(scheduler::NextRunText(kOk, "OnStart", clock, now), "When Vantorix starts");
    EXPECT_EQ(scheduler::NextRunText("Status=Disabled", "OnStart", clock, now), "");
    EXPECT_EQ(scheduler::NextRunText(kOk, "Daily?Minutes=0?Every Day", clock, now),
              "Never: Minutes=0 is below 1");
    EXPECT_EQ(scheduler::StatusColumnText("Status=Disabled?Last Run=03/09/2026 08:00:00"), "Disabled");
    EXPECT_EQ(scheduler::StatusColumnText("Status=OK"), "OK");
    EXPECT_EQ(scheduler::StatusColumnText("Last Run=03/09/2026 08:00:00"), "Disabled");
}

} // namespace
