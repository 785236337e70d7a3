#include "portscanner/core/ScanReport.h"

#include "clientframe/core/ColumnWidths.h"
#include "platform/Text.h"

#include <algorithm>
#include <climits>

namespace portscanner {
namespace {

constexpr size_t kMinQuotedRun = 5;

bool Quotable(unsigned char b) {
    return b >= 0x20 && b <= 0x7E && b != '"';
}

const char* YesNo(bool b) {
    return b ? "Yes" : "No";
}

} // namespace

std::string FormatReplyData(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    size_t i = 0;
    while (i < bytes.size()) {
        size_t run = i;
        while (run < bytes.size() && Quotable(static_cast<unsigned char>(bytes[run])))
            ++run;
        if (run - i >= kMinQuotedRun) {
            out += '"';
            out.append(bytes.substr(i, run - i));
            out += '"';
            i = run;
            continue;
        }
        // A short printable run and the byte that ended it are written in hex.
        const size_t end = std::min(run + 1, bytes.size());
        for (; i < end; ++i)
            out += platform::Format("%02X", static_cast<unsigned char>(bytes[i]));
    }
    return out;
}

size_t ReplyBuffer::Append(std::string_view chunk) {
    const size_t n = std::min(chunk.size(), Room());
    m_bytes.append(chunk.substr(0, n));
    return n;
}

std::string PortCell(int port) {
    return platform::Format("%d", port);
}

OutputType OutputTypeFromName(std::string_view name) {
    return name == "Semicolon Delimited File" ? OutputType::SemicolonDelimited : OutputType::Text;
}

const char* OutputTypeName(OutputType type) {
    return type == OutputType::SemicolonDelimited ? "Semicolon Delimited File" : "Text File";
}

std::string FormatResultLine(const ResultRow& row, OutputType type) {
    std::string s;
    if (type == OutputType::SemicolonDelimited) {
        for (const std::string* cell :
             {&row.address, &row.hostName, &row.port, &row.protocol, &row.service}) {
            s += *cell;
            s += ';';
        }
        s += row.data;
    } else {
        s = row.address + " (" + row.hostName + "): Port=" + row.port + ", protocol=" + row.protocol +
            ", service=" + row.service + ", data=" + row.data;
    }
    s += "\r\n";
    return s;
}

std::string FormatReportParameters(const ReportParameters& p, OutputType type) {
    static constexpr const char* kHost[] = {"Host: ", "Host Address Range: ", "Host Input File: "};
    static constexpr const char* kPort[] = {"Port: ", "Port Range: ", "Port Input File: "};
    std::string s;
    s += kHost[static_cast<int>(p.hostForm)] + p.host + "\r\n";
    s += kPort[static_cast<int>(p.portForm)] + p.port + "\r\n";
    s += platform::Format("Tasks: %d\r\n", p.tasks);
    s += platform::Format("Timeout: %d secs\r\n", p.timeoutSeconds);
    s += platform::Format("Delay: %d ms\r\n", p.delayMs);
    s += platform::Format("Resolve Hostnames: %s\r\n", YesNo(p.resolveHostnames));
    s += platform::Format("Resolve Services: %s\r\n", YesNo(p.resolveServices));
    if (type == OutputType::SemicolonDelimited) s += "Address;Host;Port;Protocol;Service;Data;\r\n";
    return s;
}

std::string ScanningStatusText(int port, bool tcp, std::string_view address) {
    return platform::Format("Scanning port %d/%s on ", port, tcp ? "tcp" : "udp") + std::string(address);
}

std::string ResolvingStatusText(std::string_view name) {
    return "Resolving " + std::string(name);
}

ScannerSettings LoadScannerSettings(const platform::ISettings& s) {
    ScannerSettings v;
    v.tasks = std::clamp(s.GetInt(kSection, "Tasks", v.tasks), kMinTasks, kMaxTasks);
    v.timeoutSeconds = std::clamp(s.GetInt(kSection, "Timeout", v.timeoutSeconds), kMinTimeout, kMaxTimeout);
    v.delayMs = std::clamp(s.GetInt(kSection, "Delay", v.delayMs), kMinDelay, kMaxDelay);
    v.resolveHostnames = s.GetInt(kSection, "Resolve", 1) != 0;
    v.resolveServices = s.GetInt(kSection, "Resolve Service", 1) != 0;
    v.gridLines = s.GetInt(kSection, "Grid Lines", 0) != 0;
    v.hostList = s.GetString(kSection, "Host List", "");
    v.queryList = s.GetString(kSection, "Query List", "");
    v.columns = s.GetString(kSection, clientframe::ColumnsKey(1, false), kDefaultColumnWidths);
    v.columnsMaximized = s.GetString(kSection, clientframe::ColumnsKey(1, true), kDefaultColumnWidths);
    return v;
}

bool SaveScannerSettings(platform::ISettings& s, const ScannerSettings& v) {
    bool ok = true;
    ok &= s.WriteInt(kSection, "Tasks", v.tasks);
    ok &= s.WriteInt(kSection, "Timeout", v.timeoutSeconds);
    ok &= s.WriteInt(kSection, "Delay", v.delayMs);
    ok &= s.WriteInt(kSection, "Resolve", v.resolveHostnames ? 1 : 0);
    ok &= s.WriteInt(kSection, "Resolve Service", v.resolveServices ? 1 : 0);
    ok &= s.WriteInt(kSection, "Grid Lines", v.gridLines ? 1 : 0);
    ok &= s.WriteString(kSection, "Host List", v.hostList);
    ok &= s.WriteString(kSection, "Query List", v.queryList);
    ok &= s.WriteString(kSection, clientframe::ColumnsKey(1, false), v.columns);
    ok &= s.WriteString(kSection, clientframe::ColumnsKey(1, true), v.columnsMaximized);
    return ok;
}

std::string ConfigFilePath(const platform::ISettings& settings, std::string_view programDirectory) {
    return settings.GetString(kSection, "Data File", std::string(programDirectory) + "PortScanner.dat");
}

int TaskValueAsInt(std::string_view value) {
    if (value.empty() || value == "TRUE") return 1;
    long long n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return 0;
        n = std::min<long long>(n * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(n);
}

TaskParameters
ReadTaskParameters(const std::function<std::optional<std::string>(std::string_view key)>& lookup) {
    TaskParameters t;
    if (!lookup) return t;
    t.address = lookup("Address");
    t.port = lookup("Port");
    if (auto v = lookup("Tasks")) t.tasks = std::clamp(TaskValueAsInt(*v), kMinTasks, kMaxTasks);
    if (auto v = lookup("Timeout"))
        t.timeoutSeconds = std::clamp(TaskValueAsInt(*v), kMinTimeout, kMaxTimeout);
    if (auto v = lookup("Delay")) t.delayMs = std::clamp(TaskValueAsInt(*v), kMinDelay, kMaxDelay);
    if (auto v = lookup("Resolve Hostnames")) t.resolveHostnames = TaskValueAsInt(*v) != 0;
    if (auto v = lookup("Resolve Services")) t.resolveServices = TaskValueAsInt(*v) != 0;
    t.outputFile = lookup("Output File");
    if (auto v = lookup("Output Type")) t.outputType = OutputTypeFromName(*v);
    return t;
}

void ApplyTaskParameters(const TaskParameters& task, ScannerSettings& run) {
    if (task.tasks) run.tasks = *task.tasks;
    if (task.timeoutSeconds) run.timeoutSeconds = *task.timeoutSeconds;
    if (task.delayMs) run.delayMs = *task.delayMs;
    if (task.resolveHostnames) run.resolveHostnames = *task.resolveHostnames;
    if (task.resolveServices) run.resolveServices = *task.resolveServices;
}

} // namespace portscanner
