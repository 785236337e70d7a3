// Finger and Quote of the Day: requests, settings, task keys and header lines.
#include "query/core/TextClients.h"

#include "platform/CommandLine.h"
#include "platform/TraceFormat.h"
#include "platform/Text.h"

namespace query {

namespace {

constexpr const char* kFinger = "Finger";
constexpr const char* kQoD = "QoD";

std::string Line(const char* label, std::string_view value) {
    return platform::Format("%s: %.*s", label, static_cast<int>(value.size()), value.data());
}

} // namespace

std::string FingerQuery(std::string_view query, bool verbose) {
    return verbose ? "/W " + std::string(query) : std::string(query);
}

ComposedQuery ComposeFingerRequest(std::string_view query, bool verbose) {
    return ComposeLineQuery(FingerQuery(query, verbose));
}

ComposedQuery ComposeQoDRequest() {
    return ComposeLineQuery("");
}

FingerSettings LoadFingerSettings(const platform::ISettings& settings) {
    FingerSettings s;
    s.hostList = settings.GetString(kFinger, "Host List", "");
    s.queryList = settings.GetString(kFinger, "Query List", "");
    s.verbose = settings.GetInt(kFinger, "Verbose", 0) != 0;
    s.clearOutput = settings.GetInt(kFinger, "Clear Output", 1) != 0;
    s.sessionHeader = settings.GetInt(kFinger, "Session Header", 1) != 0;
    return s;
}

void SaveFingerSettings(platform::ISettings& settings, const FingerSettings& s) {
    settings.WriteString(kFinger, "Host List", s.hostList);
    settings.WriteString(kFinger, "Query List", s.queryList);
    settings.WriteInt(kFinger, "Verbose", s.verbose ? 1 : 0);
    settings.WriteInt(kFinger, "Clear Output", s.clearOutput ? 1 : 0);
    settings.WriteInt(kFinger, "Session Header", s.sessionHeader ? 1 : 0);
}

QoDSettings LoadQoDSettings(const platform::ISettings& settings) {
    QoDSettings s;
    s.hostList = settings.GetString(kQoD, "Host List", "");
    s.clearOutput = settings.GetInt(kQoD, "Clear Output", 1) != 0;
    s.sessionHeader = settings.GetInt(kQoD, "Session Header", 1) != 0;
    s.protocol = settings.GetString(kQoD, "Protocol", "TCP");
    return s;
}

void SaveQoDSettings(platform::ISettings& settings, const QoDSettings& s) {
    settings.WriteString(kQoD, "Host List", s.hostList);
    settings.WriteInt(kQoD, "Clear Output", s.clearOutput ? 1 : 0);
    settings.WriteInt(kQoD, "Session Header", s.sessionHeader ? 1 : 0);
    settings.WriteString(kQoD, "Protocol", s.protocol);
}

std::optional<bool> TaskFlag(std::string_view commandLine, std::string_view key) {
    const auto v = platform::FilterCommandLineInt(commandLine, key);
    if (!v) return std::nullopt;
    return *v != 0;
}

FingerTask ParseFingerTask(std::string_view commandLine) {
    FingerTask t;
    t.server = platform::FilterCommandLine(commandLine, "Server");
    t.query = platform::FilterCommandLine(commandLine, "Query");
    t.verbose = TaskFlag(commandLine, "Verbose");
    t.clearOutput = TaskFlag(commandLine, "Clear Output");
    t.sessionHeader = TaskFlag(commandLine, "Session Header");
    return t;
}

void ApplyFingerTask(const FingerTask& task, FingerSettings& settings) {
    if (task.verbose) settings.verbose = *task.verbose;
    if (task.clearOutput) settings.clearOutput = *task.clearOutput;
    if (task.sessionHeader) settings.sessionHeader = *task.sessionHeader;
}

QoDTask ParseQoDTask(std::string_view commandLine) {
    QoDTask t;
    t.server = platform::FilterCommandLine(commandLine, "Server");
    t.protocol = platform::FilterCommandLine(commandLine, "Protocol");
    t.clearOutput = TaskFlag(commandLine, "Clear Output");
    t.sessionHeader = TaskFlag(commandLine, "Session Header");
    return t;
}

void ApplyQoDTask(const QoDTask& task, QoDSettings& settings) {
    if (task.protocol) settings.protocol = *task.protocol;
    if (task.clearOutput) settings.clearOutput = *task.clearOutput;
    if (task.sessionHeader) settings.sessionHeader = *task.sessionHeader;
}

const char* YesNo(bool value) {
    return value ? "Yes" : "No";
}

std::string FingerFileHeader(const std::tm& now, std::string_view title, std::string_view server,
                             std::string_view query, bool verbose) {
    std::string out = platform::FileHeader(now, title);
    for (const auto& line : FingerPrintHeader(server, query, verbose))
        out += line + "\r\n";
    out += "\r\n";
    return out;
}

std::string QoDFileHeader(const std::tm& now, std::string_view title, std::string_view server) {
    return platform::FileHeader(now, title) + Line("Server", server) + "\r\n\r\n";
}

std::vector<std::string> FingerPrintHeader(std::string_view server, std::string_view query, bool verbose) {
    return {Line("Server", server), Line("Query", query), Line("Verbose", YesNo(verbose))};
}

std::vector<std::string> QoDPrintHeader(std::string_view server, std::string_view protocol) {
    return {Line("Server", server), Line("Protocol", protocol)};
}

} // namespace query
