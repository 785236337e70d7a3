// The scheduler's engine as the main window runs it: the schedule update (rebuild the run queue
// from the task and status files, and at program start run the "OnStart" tasks) and the due check
// of every timer tick (start the due tasks, record their last run, requeue them). What it starts
// and what it logs goes through ISchedulerHost, so tests run it with a recording host, files in
// memory and a clock at a chosen moment.
//
// Threads: one object lives on one thread (the main window's). The task and status files are read
// and rewritten under the scheduler data lock, held for each whole file operation and never while
// the host is called, so the host may take the task-log lock (the event log) or start a client
// whose Scheduler window takes the data lock itself.
#pragma once

#include "platform/Settings.h"
#include "scheduler/core/RunQueue.h"
#include "scheduler/core/SchedulerClock.h"
#include "scheduler/core/TaskStore.h"

#include <mutex>
#include <string>

namespace scheduler {

// The process-wide scheduler data lock: every reader and writer of the task and status files (the
// main window's engine, the Scheduler window, the "Task finished" entry of a closing client) holds
// it around each whole operation.
[[nodiscard]] std::mutex& SchedulerDataLock();

// The files as the settings name them: `Scheduler`/`Data File` (default: the program directory's
// "Scheduler.dat"), the status file in the program directory.
[[nodiscard]] SchedulerPaths ConfiguredPaths(platform::ISettings& settings,
                                             const std::string& programDirectory);

// One record for the event log: the task number as the code, the task's name and three texts.
struct TaskEvent {
    int task = 0;
    std::string name, text1, text2, text3;

    bool operator==(const TaskEvent&) const = default;
};

// The event texts.
[[nodiscard]] TaskEvent TaskStartedEvent(const Task& task);
[[nodiscard]] TaskEvent TaskRequeuedEvent(const Task& task, const ISchedulerClock& clock, int64_t next);
[[nodiscard]] TaskEvent TaskFinishedEvent(const Task& task);

class ISchedulerHost {
public:
    virtual ~ISchedulerHost() = default;
    // Starts a client with this command line ("Scheduler Task=%d?..."); true only when a client
    // really started (there was a free client index, its thread runs).
    virtual bool StartClient(const std::string& commandLine) = 0;
    // Appends a record to the event log.
    virtual void LogEvent(const TaskEvent& event) = 0;
    // The due check is about to start a task (the tray icon flashes).
    virtual void TaskDue() = 0;
};

class SchedulerEngine {
public:
    SchedulerEngine(ISchedulerFiles& files, const ISchedulerClock& clock, std::mutex& dataLock)
        : m_files(files), m_clock(clock), m_lock(dataLock) {}

    // Rebuilds the run queue from the files. With `atStartUp` and the scheduler enabled, the
    // OnStart tasks whose status is OK are started once each; a task whose client really started
    // gets "Task started" and its last run. `enabled`: `Scheduler`/`Enable`.
    void Update(const SchedulerPaths& paths, bool atStartUp, bool enabled, ISchedulerHost& host);

    // The due check: when enabled, starts every task whose run time is earlier than now, records
    // the start as its last run, logs "Task started" (only when a client started) and requeues it
    // for its next run after now ("Task requeued for %s"). True when any task was due (the
    // Scheduler window then reads the files again). Disabled: nothing starts and the queue stays.
    bool Tick(const SchedulerPaths& paths, bool enabled, ISchedulerHost& host);

    [[nodiscard]] const RunQueue& Queue() const noexcept { return m_queue; }

private:
    TaskList Load(const SchedulerPaths& paths);
    void WriteStatuses(const SchedulerPaths& paths, const std::vector<StatusChange>& changes);

    ISchedulerFiles& m_files;
    const ISchedulerClock& m_clock;
    std::mutex& m_lock;
    RunQueue m_queue;
};

} // namespace scheduler
