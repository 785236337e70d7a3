// The decisions of an ICMP view's echo tasks that need no window: when a task has done its work,
// whether its next echo leaves at once or after Delay, what the status line says while an echo is
// out, and the report list's column layout as the settings keep it.
#pragma once

#include "icmp/core/ResultsFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace icmp {

enum class IcmpMode { Ping = 1, TraceRoute = 2 };

// What a task's next step depends on.
struct TaskState {
    IcmpMode mode = IcmpMode::Ping;
    ViewMode view = ViewMode::Normal;
    bool multipleHosts = false; // the input named a range, a list or a file
    uint32_t sent = 0;          // echoes of this task so far
    uint32_t received = 0;      // answers of this task so far
    uint32_t tasksCreated = 0;  // tasks of the run so far
    uint32_t packets = 1;       // Packets
};

// True when the task has done its work: one answer per host (Ping, Normal view, several hosts) or
// per hop (TraceRoute, Normal view), Packets rows for one host in the Normal view, else Packets
// echoes. A continuous Ping goes on regardless.
[[nodiscard]] bool IsTaskFinished(const TaskState& t);

// Ping of one host in the Normal view shows one row per echo: after its first echo each further
// echo belongs to a new task (row).
[[nodiscard]] bool NextEchoInNewRow(const TaskState& t);

// The next echo leaves at once when there is no Delay, or when the task has sent nothing yet and
// either several hosts are pinged or it is the run's first task; otherwise it waits Delay.
[[nodiscard]] bool SendsAtOnce(int delayMs, uint32_t sent, bool multipleHosts, uint32_t key);

// The status line while an echo is out.
[[nodiscard]] std::string SentStatusText(IcmpMode mode, std::string_view address, int hop, bool multipleHosts,
                                         uint32_t sent, int packets);

// Report-list columns: "#", "Address", "Hostname", "Message Type", "TTL", "Time", and in the
// Advanced view "min/avg/max", "Packets (out/in)", "% Loss".
enum Column : int {
    kColNumber,
    kColAddress,
    kColHostname,
    kColMessageType,
    kColTtl,
    kColTime,
    kColMinAvgMax,
    kColPackets,
    kColLoss,
    kColumnCount
};
[[nodiscard]] const char* ColumnTitle(int column);
[[nodiscard]] int ColumnCountOf(ViewMode mode);

// "Columns 1" (Normal) or "Columns 2" (Advanced), with " (Maximized)" while the frame is maximized.
[[nodiscard]] std::string ColumnsKey(ViewMode mode, bool maximized);
[[nodiscard]] const char* DefaultColumns(ViewMode mode);

} // namespace icmp
