// The rows of the Scheduler window's Task Manager list: a first row "Add Task", then one row per
// task in file order with "Task", "Parameters", "Next Run", "Last Run" and "Status".
#pragma once

#include "scheduler/core/SchedulerClock.h"
#include "scheduler/core/TaskFile.h"

#include <array>
#include <string>
#include <vector>

namespace scheduler {

inline constexpr const char* kTaskManagerColumns[] = {"Task", "Parameters", "Next Run", "Last Run", "Status"};
inline constexpr const char* kTaskManagerDefaultWidths = "125;159;130;130;55;";
inline constexpr const char* kTaskLogColumns[] = {"Date",  "Key",           "Task",
                                                  "Event", "Schedule Data", "Client Data"};
inline constexpr const char* kTaskLogDefaultWidths = "130;49;120;100;100;100";

struct TaskManagerRow {
    int task = 0; // 0: the "Add Task" row
    std::array<std::string, 5> cells;
};

// "Next Run" is the next run's time, "When Vantorix starts" for an OnStart task that is enabled,
// empty otherwise; "Status" is the `Status` value or "Disabled" when there is none. A line that
// cannot be read shows its text as the name and why in "Status", and never a next run.
[[nodiscard]] std::vector<TaskManagerRow> TaskManagerRows(const TaskList& list, const ISchedulerClock& clock,
                                                          int64_t now);

// What "Enable Task" makes of a task whose "Status" column reads `statusColumn`: enabled (true)
// when it reads "Disabled", else disabled.
[[nodiscard]] inline bool EnableTaskTurnsOn(std::string_view statusColumn) {
    return statusColumn == "Disabled";
}

} // namespace scheduler
