#include "icmp/core/TaskRules.h"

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

std::string ColumnsKey(int number, bool maximized) {
    return platform::Format("Columns %d%s", number, maximized ? " (Maximized)" : "");
}

std::string ColumnsKey(ViewMode mode, bool maximized) {
    return ColumnsKey(mode == ViewMode::Advanced ? 2 : 1, maximized);
}

const char* DefaultColumns(ViewMode mode) {
    return mode == ViewMode::Advanced ? "25;90;100;100;37;37;75;90;45;" : "25;90;100;100;37;37;";
}

std::vector<int> ParseColumnWidths(std::string_view value, ViewMode mode) {
    return ParseColumnWidths(value, static_cast<size_t>(ColumnCountOf(mode)));
}

std::vector<int> ParseColumnWidths(std::string_view value, size_t n) {
    std::vector<int> widths;
    while (widths.size() < n) {
        const size_t semi = value.find(';');
        const std::string_view item = value.substr(0, semi);
        int width = -1;
        if (!item.empty() && item.size() <= 5) {
            width = 0;
            for (char c : item) {
                if (c < '0' || c > '9') {
                    width = -1;
                    break;
                }
                width = width * 10 + (c - '0');
            }
        }
        widths.push_back(width);
        value = semi == std::string_view::npos ? std::string_view{} : value.substr(semi + 1);
    }
    return widths;
}

std::string FormatColumnWidths(const std::vector<int>& widths) {
    std::string out;
    for (int w : widths)
        out += std::to_string(w < 0 ? 0 : w) + ";";
    return out;
}

} // namespace icmp
