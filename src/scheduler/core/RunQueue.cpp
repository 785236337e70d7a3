#include "scheduler/core/RunQueue.h"

#include "platform/Text.h"

namespace scheduler {

std::string ScheduledCommandLine(int task, std::string_view command) {
    std::string line = platform::Format("Scheduler Task=%d", task);
    command = StripQuotes(command);
    if (!command.empty()) {
        line += '?';
        line += command;
    }
    return line;
}

RebuildResult RunQueue::Rebuild(const TaskList& list, const ISchedulerClock& clock, int64_t now,
                                bool atStartUp, bool schedulerEnabled) {
    m_runs.clear();
    RebuildResult result;
    result.problems = list.problems;
    for (const Task& task : list.tasks) {
        if (!task.Runnable()) continue;
        if (atStartUp && schedulerEnabled && HasOnStartFlag(task.schedule) && StatusIsOk(task.status, true)) {
            result.startNow.push_back(task.number);
            continue;
        }
        NextRun next = ComputeNextRun(task.status, task.schedule, clock, now);
        if (next.time && Insert(task.number, *next.time, now)) continue;
        result.notQueued.push_back(NotQueued{task.number, std::move(next)});
    }
    return result;
}

bool RunQueue::Insert(int task, int64_t time, int64_t now) {
    if (time <= now) return false;
    m_runs.emplace_hint(m_runs.upper_bound(time), time, task);
    return true;
}

void RunQueue::Remove(int task) {
    for (auto it = m_runs.begin(); it != m_runs.end();)
        it = it->second == task ? m_runs.erase(it) : std::next(it);
}

bool RunQueue::HasDue(int64_t now) const {
    return !m_runs.empty() && m_runs.begin()->first < now;
}

std::vector<DueTask> RunQueue::TakeDue(const TaskList& list, const ISchedulerClock& clock, int64_t now) {
    std::vector<int> due;
    while (HasDue(now)) {
        due.push_back(m_runs.begin()->second);
        m_runs.erase(m_runs.begin());
    }
    std::vector<DueTask> started;
    const std::string lastRun = FormatLocal(clock, now);
    for (int number : due) {
        const Task* task = list.Find(number);
        if (!task || !task->Runnable() || !StatusIsOk(task->status, false)) continue;
        DueTask d;
        d.task = number;
        d.name = task->name;
        d.schedule = task->schedule;
        d.command = task->command;
        d.commandLine = ScheduledCommandLine(number, task->command);
        d.lastRun = lastRun;
        const std::string status = MakeStatus("OK", std::string_view(lastRun));
        d.next = ComputeNextRun(status, task->schedule, clock, now);
        if (d.next.time && !Insert(number, *d.next.time, now)) d.next.time.reset();
        started.push_back(std::move(d));
    }
    return started;
}

std::vector<QueuedRun> RunQueue::Runs() const {
    std::vector<QueuedRun> runs;
    runs.reserve(m_runs.size());
    for (const auto& [time, task] : m_runs)
        runs.push_back(QueuedRun{time, task});
    return runs;
}

} // namespace scheduler
