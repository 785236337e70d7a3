// The scheduler's hot paths: ComputeNextRun for each schedule kind (calls per second), and the
// main window's due check per timer tick with 1,000 tasks queued, both when nothing is due (the
// usual tick) and when all 1,000 are due at once (each started, its next run computed, requeued),
// plus reading a task file of 1,000 tasks, which the main window does when something is due.
#include "scheduler/core/NextRun.h"
#include "scheduler/core/RuleZoneClock.h"
#include "scheduler/core/RunQueue.h"
#include "scheduler/core/TaskFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace scheduler;

const char* const kSchedules[] = {
    "Daily?Time=08:00:00?Every Day?Date=01/05/2002",
    "Daily?Minutes=15?Weekdays?Date=01/05/2002",
    "Weekly?Time=09:00:00?Weeks=2?Monday?Thursday",
    "Monthly?Time=08:00:00?Day=Last Friday?Jan?Jul",
};

void BM_ComputeNextRun(benchmark::State& state) {
    RuleZoneClock clock(RuleZoneClock::UsEastern());
    clock.SetLocalNow(LocalTime{2026, 3, 10, 10, 7, 30});
    const int64_t now = clock.Now();
    const char* schedule = kSchedules[state.range(0)];
    const std::string status = "Status=OK?Last Run=03/09/2026 09:00:05";
    for (auto _ : state) {
        auto r = ComputeNextRun(status, schedule, clock, now);
        benchmark::DoNotOptimize(r.time);
    }
    state.SetLabel(schedule);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ComputeNextRun)->DenseRange(0, 3);

// The same through the C runtime's local time (the program's clock).
void BM_ComputeNextRunSystemClock(benchmark::State& state) {
    SystemSchedulerClock clock;
    const int64_t now = clock.Now();
    for (auto _ : state) {
        auto r = ComputeNextRun("Status=OK", kSchedules[0], clock, now);
        benchmark::DoNotOptimize(r.time);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ComputeNextRunSystemClock);

std::string TaskFileOf(int count) {
    std::string text =
        "# Scheduler Configuration File\r\n# Last Update: Tuesday, March 10, 2026 08:00:00\r\n#\r\n";
    for (int i = 1; i <= count; ++i)
        text += TaskLine(i, "Task " + std::to_string(i), kSchedules[i % 4], "Client=Ping?Address=127.0.0.1") +
                "\r\n";
    return text;
}

std::string StatusFileOf(int count) {
    std::string text =
        "# Scheduler Configuration File\r\n# Last Update: Tuesday, March 10, 2026 08:00:00\r\n#\r\n";
    for (int i = 1; i <= count; ++i)
        text += std::to_string(i) + " \"Status=OK?Last Run=03/09/2026 09:00:05\"\r\n";
    return text;
}

void BM_ParseTaskFiles1000(benchmark::State& state) {
    const std::string tasks = TaskFileOf(1000), status = StatusFileOf(1000);
    for (auto _ : state) {
        auto list = ParseTaskFiles(tasks, std::string_view(status));
        benchmark::DoNotOptimize(list.tasks.data());
    }
}
BENCHMARK(BM_ParseTaskFiles1000)->Unit(benchmark::kMicrosecond);

void BM_DueCheckTickNothingDue1000(benchmark::State& state) {
    RuleZoneClock clock(RuleZoneClock::UsEastern());
    clock.SetLocalNow(LocalTime{2026, 3, 10, 10, 7, 30});
    const TaskList list = ParseTaskFiles(TaskFileOf(1000), std::string_view(StatusFileOf(1000)));
    RunQueue queue;
    queue.Rebuild(list, clock, clock.Now(), false, true);
    if (queue.Size() != 1000) state.SkipWithError("not all tasks queued");
    const int64_t tick = clock.Now() + 5;
    for (auto _ : state) {
        bool due = queue.HasDue(tick);
        benchmark::DoNotOptimize(due);
    }
    state.counters["queued"] = static_cast<double>(queue.Size());
}
BENCHMARK(BM_DueCheckTickNothingDue1000);

void BM_DueCheckTickAllDue1000(benchmark::State& state) {
    RuleZoneClock clock(RuleZoneClock::UsEastern());
    clock.SetLocalNow(LocalTime{2026, 3, 10, 10, 7, 30});
    const TaskList list = ParseTaskFiles(TaskFileOf(1000), std::string_view(StatusFileOf(1000)));
    RunQueue full;
    const int64_t now = clock.Now();
    for (const Task& t : list.tasks)
        (void)full.Insert(t.number, now + 1, now);
    const int64_t tick = now + 5;
    size_t started = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunQueue queue = full;
        state.ResumeTiming();
        auto due = queue.TakeDue(list, clock, tick);
        started = due.size();
        benchmark::DoNotOptimize(due.data());
    }
    state.counters["started"] = static_cast<double>(started);
}
BENCHMARK(BM_DueCheckTickAllDue1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
