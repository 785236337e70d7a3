// A task's schedule and client command as fields, and their written forms in the task file:
//   "Daily" + ("?Time=%H:%M:%S" | "?Minutes=n") + ("?Every Day" | "?Weekdays" | "?Days=n") + "?Date=%m/%d/%Y"
//   "Weekly?Time=%H:%M:%S?Weeks=n" + "?Monday" ... "?Sunday" for each chosen day
//   "Monthly?Time=%H:%M:%S?Day=" + (n | ordinal + " " + weekday) + "?Jan" ... "?Dec" for each chosen
//     month, October written "Okt"
//   "OnStart"
//   client command: "Client=" + kind, then "?" + the parameters when there are any.
// The task editor builds these; ComputeNextRun reads the strings themselves (NextRun.h).
#pragma once

#include "scheduler/core/SchedulerClock.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace scheduler {

enum class ScheduleKind { Daily, Weekly, Monthly, OnStart };
enum class DailyRepeat { EveryDay, Weekdays, EveryNDays };

inline constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
inline constexpr std::array<std::string_view, 12> kMonthFlags = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};
inline constexpr std::array<std::string_view, 5> kOrdinalNames = {"First", "Second", "Third", "Fourth",
                                                                  "Last"};

struct Schedule {
    ScheduleKind kind = ScheduleKind::OnStart;
    LocalTime time; // time of day (Daily with a time, Weekly, Monthly); the date fields are unused

    // Daily
    bool everyMinutes = false; // "Minutes=n" instead of "Time="
    int minutes = 1;
    DailyRepeat repeat = DailyRepeat::EveryDay;
    int days = 1;
    LocalTime date; // the start date; time fields unused

    // Weekly: days in the written order, Monday first
    int weeks = 1;
    std::array<bool, 7> weekdays{};

    // Monthly
    bool byOrdinal = false; // "Day=Last Friday" rather than "Day=31"
    int dayNumber = 1;
    int ordinal = 1;        // 1..4, 5 = "Last"
    int ordinalWeekday = 0; // index into kWeekdayNames
    std::array<bool, 12> months{};

    bool operator==(const Schedule&) const = default;
};

[[nodiscard]] std::string BuildSchedule(const Schedule& s);

struct ScheduleParse {
    std::optional<Schedule> schedule;
    std::string error; // when there is none: which item could not be read
};
// Reads a written schedule (surrounding double quotes allowed). A kind other than Daily, Weekly
// and Monthly reads as OnStart, as the editor shows it ("When Vantorix starts").
[[nodiscard]] ScheduleParse ParseSchedule(std::string_view text);

struct ClientCommand {
    std::string client;     // "Ping", "TraceRoute", ...
    std::string parameters; // key=value items separated by "?", without a leading "?"

    bool operator==(const ClientCommand&) const = default;
};

[[nodiscard]] std::string BuildClientCommand(const ClientCommand& c);
// The `Client` value and the rest after the first "?" (leading blanks and "?" removed).
[[nodiscard]] ClientCommand ParseClientCommand(std::string_view text);

} // namespace scheduler
