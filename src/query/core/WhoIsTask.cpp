// WhoIs settings, task keys, header lines and the order in which a run asks its servers.
#include "query/core/WhoIsTask.h"

#include "platform/CommandLine.h"
#include "platform/TraceFormat.h"
#include "platform/Text.h"
#include "query/core/TextClients.h"

namespace query {

namespace {

constexpr const char* kWhoIs = "WhoIs";

std::string Line(const char* label, std::string_view value) {
    return platform::Format("%s: %.*s", label, static_cast<int>(value.size()), value.data());
}

} // namespace

std::string DefaultServerListTask() {
    return "Server=whois.iana.org?Query=WhoIs-Servers?Smart WhoIs=FALSE?Domain Sweep=FALSE?Clear Output=TRUE?"
           "Activate=TRUE";
}

WhoIsSettings LoadWhoIsSettings(const platform::ISettings& settings) {
    WhoIsSettings s;
    s.hostList = settings.GetString(kWhoIs, "Host List", "");
    s.queryList = settings.GetString(kWhoIs, "Query List", "");
    s.clearOutput = settings.GetInt(kWhoIs, "Clear Output", 1) != 0;
    s.sessionHeader = settings.GetInt(kWhoIs, "Session Header", 1) != 0;
    s.smart = settings.GetInt(kWhoIs, "Smart WhoIs", 1) != 0;
    s.sweep = settings.GetInt(kWhoIs, "Domain Sweep", 0) != 0;
    s.smartList =
        ParseSmartList(settings.GetString(kWhoIs, "Smart WhoIs Server List", DefaultSmartListText()));
    s.sweepList = ParseSweepList(settings.GetString(kWhoIs, "Domain Sweep List", ""));
    s.serverListTask = settings.GetString(kWhoIs, "Server List", DefaultServerListTask());
    return s;
}

void SaveWhoIsLists(platform::ISettings& settings, const SmartList& smart, const SweepList& sweep) {
    settings.WriteString(kWhoIs, "Smart WhoIs Server List", WriteSmartList(smart));
    settings.WriteString(kWhoIs, "Domain Sweep List", WriteSweepList(sweep));
}

void SaveWhoIsSettings(platform::ISettings& settings, const WhoIsSettings& s) {
    settings.WriteString(kWhoIs, "Host List", s.hostList);
    settings.WriteString(kWhoIs, "Query List", s.queryList);
    settings.WriteInt(kWhoIs, "Clear Output", s.clearOutput ? 1 : 0);
    settings.WriteInt(kWhoIs, "Session Header", s.sessionHeader ? 1 : 0);
    settings.WriteInt(kWhoIs, "Smart WhoIs", s.smart ? 1 : 0);
    settings.WriteInt(kWhoIs, "Domain Sweep", s.sweep ? 1 : 0);
    SaveWhoIsLists(settings, s.smartList, s.sweepList);
    settings.WriteString(kWhoIs, "Server List", s.serverListTask);
}

WhoIsTask ParseWhoIsTask(std::string_view commandLine) {
    WhoIsTask t;
    t.smart = TaskFlag(commandLine, "Smart WhoIs");
    t.sweep = TaskFlag(commandLine, "Domain Sweep");
    t.server = platform::FilterCommandLine(commandLine, "Server");
    t.query = platform::FilterCommandLine(commandLine, "Query");
    t.clearOutput = TaskFlag(commandLine, "Clear Output");
    t.sessionHeader = TaskFlag(commandLine, "Session Header");
    return t;
}

void ApplyWhoIsTask(const WhoIsTask& task, WhoIsSettings& settings) {
    if (task.smart) settings.smart = *task.smart;
    if (task.sweep) settings.sweep = *task.sweep;
    if (task.clearOutput) settings.clearOutput = *task.clearOutput;
    if (task.sessionHeader) settings.sessionHeader = *task.sessionHeader;
}

std::vector<std::string> WhoIsPrintHeader(std::string_view server, std::string_view query, bool smart,
                                          bool sweep) {
    return {Line("Server", server), Line("Query", query), Line("Smart WhoIs", YesNo(smart)),
            Line("Domain Sweep", YesNo(sweep)), ""};
}

std::string WhoIsFileHeader(const std::tm& now, std::string_view title, std::string_view server,
                            std::string_view query, bool smart, bool sweep) {
    std::string out = platform::FileHeader(now, title);
    auto lines = WhoIsPrintHeader(server, query, smart, sweep);
    lines.pop_back();
    for (const auto& line : lines)
        out += line + "\r\n";
    out += "\r\n";
    return out;
}

WhoIsPlanner::WhoIsPlanner(SmartList list, SweepList suffixes, bool smart, bool sweep)
    : m_list(std::move(list)), m_suffixes(std::move(suffixes)), m_smart(smart), m_sweep(sweep) {}

std::optional<WhoIsStep> WhoIsPlanner::Next(const NextText& nextQuery, const NextHost& nextHost) {
    // Each pass either returns a pair or takes one entry off a queue or the query field, which
    // the view base drains, so the loop ends.
    for (;;) {
        if (!m_serverQueue.empty()) {
            WhoIsStep step{m_query, ParseServerEntry(m_serverQueue.front())};
            m_serverQueue.pop_front();
            return step;
        }
        if (m_hostsOfQuery) {
            if (auto host = nextHost(false)) return WhoIsStep{m_query, ParseServerEntry(*host)};
            m_hostsOfQuery = false;
        }
        if (!m_sweepQueue.empty()) {
            m_query = std::string(platform::Trim(m_sweepQueue.front()));
            m_sweepQueue.pop_front();
        } else {
            auto q = nextQuery();
            if (!q) return std::nullopt;
            m_query = std::move(*q);
            if (m_sweep) {
                const auto swept = SweepQueries(m_query, m_suffixes, m_list);
                if (!swept.empty()) {
                    m_sweepQueue.assign(swept.begin() + 1, swept.end());
                    m_query = std::string(platform::Trim(swept.front()));
                }
            }
        }
        if (m_smart) {
            const auto servers = ChooseServers(m_list, m_query);
            m_serverQueue.assign(servers.begin(), servers.end());
            continue; // no server: the query is skipped
        }
        auto host = nextHost(true);
        if (!host) continue;
        m_hostsOfQuery = true;
        return WhoIsStep{m_query, ParseServerEntry(*host)};
    }
}

} // namespace query
