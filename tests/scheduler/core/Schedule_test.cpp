#include "scheduler/core/Schedule.h"

#include <gtest/gtest.h>

namespace {

using namespace scheduler;

Schedule Daily15MinutesOnWeekdays() {
    Schedule s;
    s.kind = ScheduleKind::Daily;
    s.everyMinutes = true;
    s.minutes = 15;
    s.repeat = DailyRepeat::Weekdays;
    s.date = LocalTime{2002, 1, 5};
    return s;
}

Schedule MonthlyLastFridayJanJul() {
    Schedule s;
    s.kind = ScheduleKind::Monthly;
    s.time = LocalTime{1970, 1, 1, 8, 0, 0};
    s.byOrdinal = true;
    s.ordinal = 5;
    s.ordinalWeekday = 4; // Friday
    s.months[0] = s.months[6] = true;
    return s;
}

Schedule DailyEvery3DaysAt(int h, int m, int sec) {
    Schedule s;
    s.kind = ScheduleKind::Daily;
    s.time = LocalTime{1970, 1, 1, h, m, sec};
    s.repeat = DailyRepeat::EveryNDays;
    s.days = 3;
    s.date = LocalTime{2026, 12, 31};
    return s;
}

Schedule WeeklyEvery2WeeksMonThuSun() {
    Schedule s;
    s.kind = ScheduleKind::Weekly;
    s.time = LocalTime{1970, 1, 1, 9, 5, 0};
    s.weeks = 2;
    s.weekdays[0] = s.weekdays[3] = s.weekdays[6] = true;
    return s;
}

Schedule MonthlyOn31stInOctoberAndDecember() {
    Schedule s;
    s.kind = ScheduleKind::Monthly;
    s.time = LocalTime{1970, 1, 1, 23, 59, 59};
    s.dayNumber = 31;
    s.months[9] = s.months[11] = true;
    return s;
}

TEST(Schedule, WrittenFormsAndBack) {
    const struct {
        const char* what;
        Schedule schedule;
        const char* written;
    } cases[] = {
        {"every 15 minutes on weekdays from January 5, 2002", Daily15MinutesOnWeekdays(),
         "Daily?Minutes=15?Weekdays?Date=01/05/2002"},
        {"last Friday of January and July at 08:00:00", MonthlyLastFridayJanJul(),
         "Monthly?Time=08:00:00?Day=Last Friday?Jan?Jul"},
        {"every 3 days once at a time", DailyEvery3DaysAt(7, 5, 3),
         "Daily?Time=07:05:03?Days=3?Date=12/31/2026"},
        {"every 2 weeks on three days, Monday first", WeeklyEvery2WeeksMonThuSun(),
         "Weekly?Time=09:05:00?Weeks=2?Monday?Thursday?Sunday"},
        {"October is stored as Okt", MonthlyOn31stInOctoberAndDecember(),
         "Monthly?Time=23:59:59?Day=31?Okt?Dec"},
        {"at start-up", Schedule{}, "OnStart"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildSchedule(c.schedule), c.written) << c.what;
        auto back = ParseSchedule(c.written);
        ASSERT_TRUE(back.schedule) << c.what << ": " << back.error;
        EXPECT_EQ(*back.schedule, c.schedule) << c.what;
        auto quoted = ParseSchedule(std::string("\"") + c.written + "\"");
        ASSERT_TRUE(quoted.schedule) << c.what;
        EXPECT_EQ(*quoted.schedule, c.schedule) << c.what;
    }
}

TEST(Schedule, UnreadableItems) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"Daily?Every Day?Date=01/05/2002", "no Time"},
        {"Weekly?Time=9?Monday", "Time=9 is not a time of day"},
        {"Daily?Time=08:00:00?Date=1/32/2002", "Date=1/32/2002 is not a date"},
        {"Monthly?Time=08:00:00?Day=Fifth Friday?Jan", "Day=Fifth Friday is no day of the month"},
        {"Monthly?Time=08:00:00?Day=Last?Jan", "Day=Last is no day of the month"},
    };
    for (const auto& c : cases) {
        auto r = ParseSchedule(c.text);
        EXPECT_FALSE(r.schedule) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
    // Anything that is no other kind shows as "When Vantorix starts".
    EXPECT_EQ(ParseSchedule("Hourly").schedule->kind, ScheduleKind::OnStart);
    // "Oct" typed by hand is October too, and is written back as "Okt".
    auto oct = ParseSchedule("Monthly?Time=08:00:00?Day=1?Oct");
    ASSERT_TRUE(oct.schedule);
    EXPECT_EQ(BuildSchedule(*oct.schedule), "Monthly?Time=08:00:00?Day=1?Okt");
}

TEST(ClientCommand, BuildAndRead) {
    EXPECT_EQ(BuildClientCommand({"Ping", "Address=127.0.0.1?Packets=4"}),
              "Client=Ping?Address=127.0.0.1?Packets=4");
    EXPECT_EQ(BuildClientCommand({"NetInfo", ""}), "Client=NetInfo");
    const struct {
        const char* text;
        ClientCommand expected;
    } cases[] = {
        {"Client=Ping?Address=127.0.0.1?Packets=4", {"Ping", "Address=127.0.0.1?Packets=4"}},
        {"\"Client=Time\"", {"Time", ""}},
        {"Client=Finger? ?Query=user", {"Finger", "Query=user"}},
        {"Address=x?Client=QoD", {"QoD", "Client=QoD"}},
        {"", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseClientCommand(c.text), c.expected) << c.text;
}

} // namespace
