// Fuzzes what the scheduler reads from its files: the task file and the status file (the input up
// to the first zero byte is the task file, the rest the status file), the schedule and status
// grammars of every task through ComputeNextRun, the rewrite of what was read, and the schedule
// read into fields and written again.
#include "scheduler/core/NextRun.h"
#include "scheduler/core/RuleZoneClock.h"
#include "scheduler/core/Schedule.h"
#include "scheduler/core/TaskFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string_view taskText = input.substr(0, zero);
    const std::optional<std::string_view> statusText =
        zero == std::string_view::npos ? std::nullopt
                                       : std::optional<std::string_view>(input.substr(zero + 1));

    const scheduler::TaskList list = scheduler::ParseTaskFiles(taskText, statusText);

    // What was read is written back and reads the same.
    const scheduler::LocalTime stamp{2026, 3, 10, 8, 0, 0};
    const std::string tasks2 = scheduler::BuildTaskFileText(list, stamp);
    const std::string status2 = scheduler::BuildStatusFileText(list, stamp);
    const scheduler::TaskList again = scheduler::ParseTaskFiles(tasks2, std::string_view(status2));
    if (again.tasks.size() != list.tasks.size()) __builtin_trap();
    for (size_t i = 0; i < list.tasks.size(); ++i) {
        const auto& a = list.tasks[i];
        const auto& b = again.tasks[i];
        if (a.number != b.number || a.name != b.name || a.schedule != b.schedule || a.command != b.command ||
            a.status != b.status || a.Runnable() != b.Runnable())
            __builtin_trap();
    }

    // Every task's next run, from a "now" taken from the input, in a zone with clock changes.
    int64_t now = 1767225600; // 01/01/2026
    for (size_t i = 0; i < size && i < 4; ++i)
        now += static_cast<int64_t>(data[i]) << (8 * i + 2);
    scheduler::RuleZoneClock clock(scheduler::RuleZoneClock::CentralEurope(), now);
    for (const auto& t : list.tasks) {
        auto r = scheduler::ComputeNextRun(t.status, t.schedule, clock, now);
        if (r.time && *r.time <= now) __builtin_trap();
        if (r.time.has_value() != (r.reason == scheduler::NoRunReason::None)) __builtin_trap();
    }
    // The whole input as one schedule, with a status that lets it run.
    auto r = scheduler::ComputeNextRun("Status=OK?Last Run=03/01/2026 08:00:00", taskText, clock, now);
    if (r.time && *r.time <= now) __builtin_trap();

    // The schedule's fields, written again, read back the same.
    auto parsed = scheduler::ParseSchedule(taskText);
    if (parsed.schedule) {
        auto again2 = scheduler::ParseSchedule(scheduler::BuildSchedule(*parsed.schedule));
        if (!again2.schedule || !(*again2.schedule == *parsed.schedule)) __builtin_trap();
    }
    return 0;
}
