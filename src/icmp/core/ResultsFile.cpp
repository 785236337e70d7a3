#include "icmp/core/ResultsFile.h"

#include "platform/Text.h"

#include <algorithm>

namespace icmp {
namespace {

constexpr const char* kCrLf = "\r\n";

const char* YesNo(bool b) {
    return b ? "Yes" : "No";
}

void AppendFlagAndNameLines(std::vector<std::string>& lines, bool dontFragment, bool resolve,
                            const std::string& implementation, ViewMode mode) {
    lines.push_back(platform::Format("Don't Fragment: %s", YesNo(dontFragment)));
    lines.push_back(platform::Format("Resolve Hostnames: %s", YesNo(resolve)));
    lines.push_back(platform::Format("ICMP Implementation: %s", implementation.c_str()));
    lines.push_back(platform::Format("Mode: %s", ViewModeName(mode)));
}

// Exactly n parts of cell split at '/': missing parts are empty and surplus ones dropped, so a
// row whose cell is still empty keeps its place in every column.
std::vector<std::string_view> SplitCell(std::string_view cell, size_t n) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (parts.size() < n) {
        if (start > cell.size()) {
            parts.emplace_back();
            continue;
        }
        size_t slash = cell.find('/', start);
        if (slash == std::string_view::npos) slash = cell.size();
        parts.push_back(cell.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

int AsInt(uint32_t v) {
    return static_cast<int>(std::min<uint32_t>(v, 0x7FFFFFFF));
}

} // namespace

const char* ResultsFormatName(ResultsFormat f) {
    switch (f) {
    case ResultsFormat::Semicolon:
        return "Semicolon Delimited File";
    case ResultsFormat::Hosts:
        return "Hosts File";
    case ResultsFormat::Text:
        break;
    }
    return "Text File";
}

ResultsFormat ResultsFormatFromName(std::string_view name) {
    if (name == "Semicolon Delimited File") return ResultsFormat::Semicolon;
    if (name == "Hosts File") return ResultsFormat::Hosts;
    return ResultsFormat::Text;
}

ResultsFormat ResultsFormatFromFilter(int filterIndex) {
    if (filterIndex == 2) return ResultsFormat::Semicolon;
    if (filterIndex == 3) return ResultsFormat::Hosts;
    return ResultsFormat::Text;
}

const char* ViewModeName(ViewMode m) {
    return m == ViewMode::Advanced ? "Advanced" : "Normal";
}

ViewMode ViewModeFromName(std::string_view name) {
    return name == "Advanced" ? ViewMode::Advanced : ViewMode::Normal;
}

std::vector<std::string> ParameterLines(const PingParameters& p) {
    std::vector<std::string> lines;
    const char* first = p.input == HostInput::InputFile      ? "Input File: %s"
                        : p.input == HostInput::AddressRange ? "Address Range: %s"
                                                             : "Host: %s";
    lines.push_back(platform::Format(first, p.host.c_str()));
    lines.push_back(platform::Format("Tasks: %d", p.tasks));
    lines.push_back(platform::Format("Timeout: %d secs", p.timeout));
    lines.push_back(platform::Format("Delay: %d ms", p.delay));
    lines.push_back(platform::Format("Packets: %d", p.packets));
    lines.push_back(platform::Format("Packet Size: %d", p.packetSize));
    AppendFlagAndNameLines(lines, p.dontFragment, p.resolveHostnames, p.implementation, p.mode);
    return lines;
}

std::vector<std::string> ParameterLines(const TraceRouteParameters& p) {
    std::vector<std::string> lines;
    lines.push_back(platform::Format("Host: %s", p.host.c_str()));
    lines.push_back(platform::Format("Tasks: %d", p.tasks));
    lines.push_back(platform::Format("Timeout: %d secs", p.timeout));
    lines.push_back(platform::Format("Delay: %d ms", p.delay));
    lines.push_back(platform::Format("Start Hop: %d", p.startHop));
    lines.push_back(platform::Format("End Hop: %d", p.endHop));
    lines.push_back(platform::Format("Packets: %d", p.packets));
    lines.push_back(platform::Format("Packet Size: %d", p.packetSize));
    AppendFlagAndNameLines(lines, p.dontFragment, p.resolveHostnames, p.implementation, p.mode);
    return lines;
}

std::string ResultsFileHeader(std::string_view commonHeader, std::span<const std::string> parameterLines,
                              ResultsFormat format, ViewMode mode) {
    std::string out(commonHeader);
    if (format == ResultsFormat::Hosts) return out;
    for (const auto& line : parameterLines)
        out += line + kCrLf;
    out += kCrLf;
    if (format == ResultsFormat::Semicolon)
        out += mode == ViewMode::Advanced
                   ? "#;Address;Host;Response Type;TTL;Last Time (ms);Min Time (ms);"
                     "Avg Time (ms);Max Time (ms);Packets Out;Packets In;% Packet Loss;\r\n"
                   : "#;Address;Host;Response Type;TTL;Response Time (ms);\r\n";
    return out;
}

std::string RunEndTaskLine(const ICMPTask& task, ResultsFormat format, ViewMode mode) {
    const int number = static_cast<int>(task.key + 1);
    const int loss = AsInt(LossPercent(task.sent, task.received));
    switch (format) {
    case ResultsFormat::Hosts:
        if (task.received == 0) return {};
        return platform::Format("%-25s%s", task.address.c_str(), task.hostName.c_str());
    case ResultsFormat::Semicolon: {
        std::string line =
            platform::Format("%d;%s;%s;%s;%s", number, task.address.c_str(), task.hostName.c_str(),
                             task.messageType.c_str(), task.ttlText.c_str());
        if (mode == ViewMode::Normal) return line + platform::Format(";%.1f", AverageMs(task));
        return line + platform::Format(";%.1f;%.1f;%.1f;%.1f;%d;%d;%d%%", task.lastTime * 0.1,
                                       MinTime(task) * 0.1, AverageMs(task), MaxTime(task) * 0.1,
                                       AsInt(task.sent), AsInt(task.received), loss);
    }
    case ResultsFormat::Text:
        break;
    }
    std::string line =
        platform::Format("#%d %s (%s): %s, ttl=%s", number, task.address.c_str(), task.hostName.c_str(),
                         task.messageType.c_str(), task.ttlText.c_str());
    if (mode == ViewMode::Normal) return line + platform::Format(", %.1f ms", AverageMs(task));
    return line + platform::Format(", %.1f ms, %s ms, Packets out %d, in %d, %d%% loss", task.lastTime * 0.1,
                                   MinAvgMaxCell(task).c_str(), AsInt(task.sent), AsInt(task.received), loss);
}

std::string RunEndResults(std::string_view header, std::span<const ICMPTask* const> tasks,
                          const RunTotals& totals, ResultsFormat format, ViewMode mode) {
    std::string out(header);
    for (const ICMPTask* task : tasks) {
        if (!task) continue;
        out += RunEndTaskLine(*task, format, mode);
        out += kCrLf;
    }
    if (format != ResultsFormat::Hosts) out += kCrLf + SummaryLine(totals) + kCrLf;
    return out;
}

std::string SavedRowLine(const RowCells& row, ResultsFormat format, ViewMode mode) {
    switch (format) {
    case ResultsFormat::Hosts:
        return platform::Format("%-25s%s", row.address.c_str(), row.hostName.c_str());
    case ResultsFormat::Semicolon: {
        std::string line;
        for (const std::string* cell :
             {&row.number, &row.address, &row.hostName, &row.messageType, &row.ttl, &row.time}) {
            line += *cell;
            line += ';';
        }
        if (mode == ViewMode::Advanced) {
            for (std::string_view part : SplitCell(row.minAvgMax, 3)) {
                line += part;
                line += ';';
            }
            for (std::string_view part : SplitCell(row.packets, 2)) {
                line += part;
                line += ';';
            }
            line += row.loss;
            line += ';';
        }
        return line;
    }
    case ResultsFormat::Text:
        break;
    }
    std::string line = "#" + row.number + " " + row.address + " (" + row.hostName + "): " + row.messageType +
                       ", ttl=" + row.ttl + ", " + row.time + " ms";
    if (mode == ViewMode::Advanced) {
        const auto packets = SplitCell(row.packets, 2);
        line += ", " + row.minAvgMax + " ms, Packets out ";
        line += packets[0];
        line += ", in ";
        line += packets[1];
        line += ", " + row.loss + " loss";
    }
    return line;
}

std::string SavedResults(std::string_view header, std::span<const RowCells> rows, ResultsFormat format,
                         ViewMode mode) {
    std::string out(header);
    for (const auto& row : rows)
        out += SavedRowLine(row, format, mode) + kCrLf;
    return out;
}

} // namespace icmp
