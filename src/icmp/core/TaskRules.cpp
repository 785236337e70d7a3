#include "icmp/core/TaskRules.h"

#include "clientframe/core/ColumnWidths.h"
#include "platform/Text.h"

namespace icmp {

bool IsTaskFinished(const TaskState& t) {
    const bool normal = t.view == ViewMode::Normal;
    if (t.mode == IcmpMode::Ping && normal && t.multipleHosts && t.received > 0) return true;
    if (t.mode == IcmpMode::Ping && normal && !t.multipleHosts && t.sent > 0 && t.tasksCreated >= t.packets)
        return true;
    if (t.mode == IcmpMode::TraceRoute && normal && t.received > 0) return true;
    return t.sent >= t.packets;
}

bool NextEchoInNewRow(const TaskState& t) {
    return t.mode == IcmpMode::Ping && t.view == ViewMode::Normal && !t.multipleHosts && t.sent > 0;
}

bool SendsAtOnce(int delayMs, uint32_t sent, bool multipleHosts, uint32_t key) {
    return delayMs == 0 || (sent == 0 && (multipleHosts || key == 0));
}

std::string SentStatusText(IcmpMode mode, std::string_view address, int hop, bool multipleHosts,
                           uint32_t sent, int packets) {
    const std::string a(address);
    if (mode == IcmpMode::TraceRoute)
        return platform::Format("Sent ICMP message to %s, Hop %d: Waiting for response", a.c_str(), hop);
    if (multipleHosts && packets > 1)
        return platform::Format("Sent ICMP message to %s, Attempt %u of %d: Waiting for response", a.c_str(),
                                sent, packets);
    return platform::Format("Sent ICMP message to %s: Waiting for response", a.c_str());
}

const char* ColumnTitle(int column) {
    static constexpr const char* kTitles[kColumnCount] = {
        "#",    "Address",     "Hostname",         "Message Type", "TTL",
        "Time", "min/avg/max", "Packets (out/in)", "% Loss"};
    return column >= 0 && column < kColumnCount ? kTitles[column] : "";
}

int ColumnCountOf(ViewMode mode) {
    return mode == ViewMode::Advanced ? kColumnCount : kColMinAvgMax;
}

std::string ColumnsKey(ViewMode mode, bool maximized) {
    return clientframe::ColumnsKey(mode == ViewMode::Advanced ? 2 : 1, maximized);
}

const char* DefaultColumns(ViewMode mode) {
    return mode == ViewMode::Advanced ? "25;90;100;100;37;37;75;90;45;" : "25;90;100;100;37;37;";
}

} // namespace icmp
