// The Finger and Quote of the Day clients without a socket: their ports, requests, settings, task
// keys and the lines they write above a results file or a printed page. WhoIs has WhoIsTask.h.
#pragma once

#include "platform/Settings.h"
#include "query/core/SocketQuery.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace query {

inline constexpr int kFingerPort = 79;
inline constexpr int kQoDPort = 17;
inline constexpr int kWhoIsPort = 43;

// The query as Finger sends it and shows it in the session header: "/W " in front when verbose.
[[nodiscard]] std::string FingerQuery(std::string_view query, bool verbose);
// The whole Finger request: FingerQuery and CR LF, refused when it does not fit the out buffer.
[[nodiscard]] ComposedQuery ComposeFingerRequest(std::string_view query, bool verbose);
// Quote of the Day asks with an empty line, over TCP and UDP alike.
[[nodiscard]] ComposedQuery ComposeQoDRequest();

// Registry section "Finger".
struct FingerSettings {
    std::string hostList;
    std::string queryList;
    bool verbose = false;
    bool clearOutput = true;
    bool sessionHeader = true;
};
[[nodiscard]] FingerSettings LoadFingerSettings(const platform::ISettings& settings);
void SaveFingerSettings(platform::ISettings& settings, const FingerSettings& s);

// Registry section "QoD".
struct QoDSettings {
    std::string hostList;
    bool clearOutput = true;
    bool sessionHeader = true;
    std::string protocol = "TCP";
};
[[nodiscard]] QoDSettings LoadQoDSettings(const platform::ISettings& settings);
void SaveQoDSettings(platform::ISettings& settings, const QoDSettings& s);

// The client's own task keys; an absent key is nothing and leaves its setting as it is.
struct FingerTask {
    std::optional<std::string> server;
    std::optional<std::string> query;
    std::optional<bool> verbose;
    std::optional<bool> clearOutput;
    std::optional<bool> sessionHeader;
};
[[nodiscard]] FingerTask ParseFingerTask(std::string_view commandLine);
void ApplyFingerTask(const FingerTask& task, FingerSettings& settings);

struct QoDTask {
    std::optional<std::string> server;
    std::optional<std::string> protocol; // taken as given
    std::optional<bool> clearOutput;
    std::optional<bool> sessionHeader;
};
[[nodiscard]] QoDTask ParseQoDTask(std::string_view commandLine);
void ApplyQoDTask(const QoDTask& task, QoDSettings& settings);

[[nodiscard]] const char* YesNo(bool value);

// Results-file header: the common header with `title` (the output type, or "Text File" when the
// output is saved), then the client's lines, then an empty line; CR LF throughout.
[[nodiscard]] std::string FingerFileHeader(const std::tm& now, std::string_view title,
                                           std::string_view server, std::string_view query, bool verbose);
[[nodiscard]] std::string QoDFileHeader(const std::tm& now, std::string_view title, std::string_view server);

// Lines at the top of each printed page, without line ends.
[[nodiscard]] std::vector<std::string> FingerPrintHeader(std::string_view server, std::string_view query,
                                                         bool verbose);
[[nodiscard]] std::vector<std::string> QoDPrintHeader(std::string_view server, std::string_view protocol);

// Shared by the clients' task parsing: a boolean task key, nothing when absent.
[[nodiscard]] std::optional<bool> TaskFlag(std::string_view commandLine, std::string_view key);

} // namespace query
