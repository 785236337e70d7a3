#include "scheduler/core/TaskManagerRows.h"

#include "scheduler/core/NextRun.h"

namespace scheduler {

std::vector<TaskManagerRow> TaskManagerRows(const TaskList& list, const ISchedulerClock& clock, int64_t now) {
    std::vector<TaskManagerRow> rows;
    rows.reserve(list.tasks.size() + 1);
    rows.push_back(TaskManagerRow{0, {"Add Task", "", "", "", ""}});
    for (const Task& task : list.tasks) {
        TaskManagerRow row;
        row.task = task.number;
        if (!task.Runnable()) {
            row.cells = {task.lineText, "", "", "", task.problem};
        } else {
            row.cells = {task.name, std::string(StripQuotes(task.command)),
                         NextRunText(task.status, task.schedule, clock, now),
                         LastRunValue(task.status).value_or(std::string()), StatusColumnText(task.status)};
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace scheduler
