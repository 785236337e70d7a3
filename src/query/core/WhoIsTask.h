// The WhoIs client without a socket: its settings, task keys, results-file and print lines, and the
// run planner that decides which (server, query) pair comes next under Smart WhoIs and Domain Sweep.
#pragma once

#include "platform/Settings.h"
#include "query/core/WhoIsList.h"

#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace query {

// The Get Server List command's task parameters, used when "Server List" is not set.
[[nodiscard]] std::string DefaultServerListTask();

// Registry section "WhoIs".
struct WhoIsSettings {
    std::string hostList;
    std::string queryList;
    bool clearOutput = true;
    bool sessionHeader = true;
    bool smart = true;
    bool sweep = false;
    SmartList smartList;
    SweepList sweepList;
    std::string serverListTask;
};
[[nodiscard]] WhoIsSettings LoadWhoIsSettings(const platform::ISettings& settings);
void SaveWhoIsSettings(platform::ISettings& settings, const WhoIsSettings& s);
// The two lists alone, as the options page and "Add to Smart List" write them.
void SaveWhoIsLists(platform::ISettings& settings, const SmartList& smart, const SweepList& sweep);

struct WhoIsTask {
    std::optional<bool> smart;
    std::optional<bool> sweep;
    std::optional<std::string> server;
    std::optional<std::string> query;
    std::optional<bool> clearOutput;
    std::optional<bool> sessionHeader;
};
[[nodiscard]] WhoIsTask ParseWhoIsTask(std::string_view commandLine);
void ApplyWhoIsTask(const WhoIsTask& task, WhoIsSettings& settings);

[[nodiscard]] std::string WhoIsFileHeader(const std::tm& now, std::string_view title, std::string_view server,
                                          std::string_view query, bool smart, bool sweep);
// The four lines, then one empty line.
[[nodiscard]] std::vector<std::string> WhoIsPrintHeader(std::string_view server, std::string_view query,
                                                        bool smart, bool sweep);

// One query to run: send `query` to `target`.
struct WhoIsStep {
    std::string query;
    ServerTarget target;
};

// Chooses the (server, query) pairs of a run with Smart WhoIs or Domain Sweep on. The view base
// still owns the expansion of the query field (lists, ranges, files) and, with Smart WhoIs off, the
// hosts; the planner asks for them through the two callbacks, each returning nothing when done.
class WhoIsPlanner {
public:
    using NextText = std::function<std::optional<std::string>()>;
    // The host field's next item; `first` starts the field again from its first item.
    using NextHost = std::function<std::optional<std::string>(bool first)>;

    WhoIsPlanner(SmartList list, SweepList suffixes, bool smart, bool sweep);

    // The next pair, or nothing when the run is over. A query no server matches is skipped
    // without output. With Smart WhoIs off every query (each swept name too) goes to every host
    // of the host field, as it does without Domain Sweep: turning the sweep on must not change
    // which servers are asked.
    [[nodiscard]] std::optional<WhoIsStep> Next(const NextText& nextQuery, const NextHost& nextHost);

    // The options changed under a running run: they apply from the next pair on.
    void SetFlags(bool smart, bool sweep) {
        m_smart = smart;
        m_sweep = sweep;
    }

private:
    SmartList m_list;
    SweepList m_suffixes;
    bool m_smart;
    bool m_sweep;
    std::deque<std::string> m_serverQueue;
    std::deque<std::string> m_sweepQueue;
    std::string m_query;
    bool m_hostsOfQuery = false; // the current query still has hosts of the field to go to
};

} // namespace query
