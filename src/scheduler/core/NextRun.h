// When a scheduled task runs next: ComputeNextRun turns a task's status and schedule strings into
// the next moment after now, or says why there is none.
//
// Schedules (items separated by "?", the first naming the kind):
//   Daily?Time=08:00:00?Every Day|Weekdays|Days=n?Date=01/05/2002
//   Daily?Minutes=15?Every Day|Weekdays|Days=n?Date=01/05/2002
//   Weekly?Time=08:00:00?Weeks=n?Monday?...?Sunday
//   Monthly?Time=08:00:00?Day=31|Day=Last Friday?Jan?...?Okt?Nov?Dec   (October is "Okt")
//   OnStart
// All times are local wall-clock times, built from calendar fields, so a daylight-saving change
// keeps the clock time of a run. The result is always later than now.
#pragma once

#include "scheduler/core/SchedulerClock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scheduler {

enum class NoRunReason {
    None,          // there is a next run
    NotRunnable,   // the status has no "Status=OK" (disabled, or no Status item)
    OnStart,       // runs only when the program starts
    UnknownKind,   // the first item is no schedule kind
    BadSchedule,   // a time, date or day item cannot be read, or one that is needed is missing
    BadInterval,   // Minutes, Days or Weeks below 1
    NoDayChosen,   // weekly with no weekday flag
    NoMonthChosen, // monthly with no month flag
    TooFar,        // the next run would lie past the year 9999
};

struct NextRun {
    std::optional<int64_t> time; // UTC seconds; set exactly when reason is None
    NoRunReason reason = NoRunReason::None;
    // For the faults (BadSchedule, BadInterval, NoDayChosen, NoMonthChosen, UnknownKind, TooFar): a
    // sentence for the trace and the task list, naming the item ("Minutes=0: ...").
    std::string why;
};

// `status` and `schedule` may keep their surrounding double quotes. A `Last Run` in the future
// (the clock was set back) counts as now.
[[nodiscard]] NextRun ComputeNextRun(std::string_view status, std::string_view schedule,
                                     const ISchedulerClock& clock, int64_t now);

// True when the schedule carries the "OnStart" flag (its kind or a flag item).
[[nodiscard]] bool HasOnStartFlag(std::string_view schedule);
// True when the status's `Status` item is "OK"; `missingCounts` decides for a status without one
// (the program-start run counts it as OK, the timed runs do not).
[[nodiscard]] bool StatusIsOk(std::string_view status, bool missingCounts);

// The Task Manager's "Next Run" text: the time of the next run ("%m/%d/%Y %H:%M:%S"), "When
// Vantorix starts" for an OnStart task whose status is OK, else empty.
[[nodiscard]] std::string NextRunText(std::string_view status, std::string_view schedule,
                                      const ISchedulerClock& clock, int64_t now);
// The "Status" column: the `Status` value, or "Disabled" when the status has none.
[[nodiscard]] std::string StatusColumnText(std::string_view status);

} // namespace scheduler
