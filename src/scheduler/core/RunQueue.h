// The scheduler's run queue: which task runs next and when. The main window owns one, rebuilds it
// from the task list at start-up and after every change, and runs the due check on each timer
// tick. It lives on the main window's thread only; the task list it is given is read by the caller
// under the scheduler data lock.
#pragma once

#include "scheduler/core/NextRun.h"
#include "scheduler/core/SchedulerClock.h"
#include "scheduler/core/TaskFile.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace scheduler {

struct QueuedRun {
    int64_t time = 0; // UTC seconds
    int task = 0;
};

// A task that is not queued, and why (for the program trace and the log).
struct NotQueued {
    int task = 0;
    NextRun next;
};

struct RebuildResult {
    std::vector<int> startNow;         // at start-up: the OnStart tasks to start, in file order
    std::vector<NotQueued> notQueued;  // tasks with no next run (disabled, OnStart, faults)
    std::vector<std::string> problems; // lines of the task file that cannot run
};

// A task the due check found due: start it with `commandLine`, record `lastRun` as its last run,
// and log "Task requeued for %s" with `next` when it has one.
struct DueTask {
    int task = 0;
    std::string name, schedule, command;
    std::string commandLine; // "Scheduler Task=%d?<client command>"
    std::string lastRun;     // now, "%m/%d/%Y %H:%M:%S"
    NextRun next;            // already queued when it has a time
};

class RunQueue {
public:
    // Empties the queue and fills it with each task's next run after now. With `atStartUp` and the
    // scheduler enabled, tasks carrying the OnStart flag whose status is OK (or has no Status item)
    // are returned to be started instead. Disabled tasks, tasks that cannot be read and tasks with
    // no next run stay out.
    RebuildResult Rebuild(const TaskList& list, const ISchedulerClock& clock, int64_t now, bool atStartUp,
                          bool schedulerEnabled);

    // Queues a run behind any runs of the same time. Refused (false) when the time is not after
    // now: such a run would be due at once and start the task again without end.
    bool Insert(int task, int64_t time, int64_t now);
    void Remove(int task);
    void Clear() { m_runs.clear(); }

    // True when the first run's time is earlier than now (cheap: the caller reads the task files
    // only then).
    [[nodiscard]] bool HasDue(int64_t now) const;

    // The due check: takes every run whose time is earlier than now, in queue order, and returns
    // the tasks to start, each already requeued with its next run after now (computed as if its
    // status already carried this start as its last run). A run whose task is gone from the list,
    // cannot be read or is no longer enabled is dropped without a start.
    std::vector<DueTask> TakeDue(const TaskList& list, const ISchedulerClock& clock, int64_t now);

    [[nodiscard]] std::vector<QueuedRun> Runs() const;
    [[nodiscard]] size_t Size() const { return m_runs.size(); }
    [[nodiscard]] bool Empty() const { return m_runs.empty(); }

private:
    std::multimap<int64_t, int> m_runs; // time -> task; equal times keep their insertion order
};

// "Scheduler Task=%d" followed by "?" and the client command when it is not empty.
[[nodiscard]] std::string ScheduledCommandLine(int task, std::string_view command);

} // namespace scheduler
