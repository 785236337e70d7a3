#include "scheduler/core/SchedulerEngine.h"

#include "platform/Trace.h"

namespace scheduler {

namespace {

std::string Quoted(std::string_view text) {
    std::string s = "\"";
    s += StripQuotes(text);
    s += '"';
    return s;
}

} // namespace

std::mutex& SchedulerDataLock() {
    static std::mutex lock;
    return lock;
}

SchedulerPaths ConfiguredPaths(platform::ISettings& settings, const std::string& programDirectory) {
    return SchedulerPaths::For(
        settings.GetString("Scheduler", "Data File", programDirectory + "Scheduler.dat"), programDirectory);
}

TaskEvent TaskStartedEvent(const Task& task) {
    return TaskEvent{task.number, task.name, "Task started", Quoted(task.schedule), Quoted(task.command)};
}

TaskEvent TaskRequeuedEvent(const Task& task, const ISchedulerClock& clock, int64_t next) {
    return TaskEvent{task.number, task.name, "Task requeued for " + FormatLocal(clock, next), {}, {}};
}

TaskEvent TaskFinishedEvent(const Task& task) {
    return TaskEvent{task.number, task.name, "Task finished", std::string(StripQuotes(task.schedule)),
                     std::string(StripQuotes(task.command))};
}

TaskList SchedulerEngine::Load(const SchedulerPaths& paths) {
    std::lock_guard lock(m_lock);
    return LoadTasks(m_files, paths);
}

void SchedulerEngine::WriteStatuses(const SchedulerPaths& paths, const std::vector<StatusChange>& changes) {
    if (changes.empty()) return;
    StoreResult r;
    {
        std::lock_guard lock(m_lock);
        r = SetTaskStatuses(m_files, paths, m_clock, changes);
    }
    if (!r.ok) VX_TRACE("SetTaskStatus() (#%d: Internal Error (%s))", __LINE__, r.error.c_str());
}

void SchedulerEngine::Update(const SchedulerPaths& paths, bool atStartUp, bool enabled,
                             ISchedulerHost& host) {
    const TaskList list = Load(paths);
    const int64_t now = m_clock.Now();
    RebuildResult rebuilt = m_queue.Rebuild(list, m_clock, now, atStartUp, enabled);
    for (const std::string& problem : rebuilt.problems)
        VX_TRACE("CVantorixWnd::OnUpdateSchedule() (#%d: %s)", __LINE__, problem.c_str());
    for (const NotQueued& n : rebuilt.notQueued)
        if (!n.next.why.empty())
            VX_TRACE("CVantorixWnd::OnUpdateSchedule() (#%d: task %d has no next run: %s)", __LINE__, n.task,
                     n.next.why.c_str());

    std::vector<StatusChange> changes;
    const std::string lastRun = FormatLocal(m_clock, now);
    for (int number : rebuilt.startNow) {
        const Task* task = list.Find(number);
        if (!task) continue;
        if (!host.StartClient(ScheduledCommandLine(number, task->command))) {
            VX_TRACE("CVantorixWnd::OnUpdateSchedule() (#%d: task %d not started)", __LINE__, number);
            continue;
        }
        host.LogEvent(TaskStartedEvent(*task));
        changes.push_back(StatusChange{number, std::nullopt, lastRun});
    }
    WriteStatuses(paths, changes);
}

bool SchedulerEngine::Tick(const SchedulerPaths& paths, bool enabled, ISchedulerHost& host) {
    // Cheap on every tick: the files are read only when a run is due.
    if (!enabled || !m_queue.HasDue(m_clock.Now())) return false;
    const TaskList list = Load(paths);
    // The time is taken after the read: a run is due when its time is earlier than this moment.
    const int64_t now = m_clock.Now();
    std::vector<DueTask> due = m_queue.TakeDue(list, m_clock, now);
    std::vector<StatusChange> changes;
    for (const DueTask& d : due) {
        const Task* task = list.Find(d.task);
        if (!task) continue;
        host.TaskDue();
        if (host.StartClient(d.commandLine)) {
            host.LogEvent(TaskStartedEvent(*task));
            changes.push_back(StatusChange{d.task, std::nullopt, d.lastRun});
        } else {
            VX_TRACE("CVantorixWnd::OnTimer() (#%d: task %d not started)", __LINE__, d.task);
        }
        if (d.next.time)
            host.LogEvent(TaskRequeuedEvent(*task, m_clock, *d.next.time));
        else
            VX_TRACE("CVantorixWnd::OnTimer() (#%d: task %d not requeued: %s)", __LINE__, d.task,
                     d.next.why.c_str());
    }
    WriteStatuses(paths, changes);
    return true;
}

} // namespace scheduler
