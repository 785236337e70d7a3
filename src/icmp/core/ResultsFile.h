// The results files of Ping and TraceRoute in their three formats: the header with the run's
// parameter lines, the run-end file written from the tasks when an unattended run stops, and the
// File Save output written from the report list's cells. Produces bytes (CR LF line ends); the
// views own the files.
#pragma once

#include "icmp/core/EchoStatistics.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace icmp {

enum class ResultsFormat { Text, Semicolon, Hosts };

// "Text File", "Semicolon Delimited File", "Hosts File".
[[nodiscard]] const char* ResultsFormatName(ResultsFormat f);
// An "Output Type" value; anything but the two other names is "Text File".
[[nodiscard]] ResultsFormat ResultsFormatFromName(std::string_view name);
// The Save dialog's filter, counted from 1: the second is semicolon, the third hosts, any other text.
[[nodiscard]] ResultsFormat ResultsFormatFromFilter(int filterIndex);

enum class ViewMode { Normal, Advanced };

// "Normal" or "Advanced".
[[nodiscard]] const char* ViewModeName(ViewMode m);
// A "Mode" value: "Advanced" selects the Advanced view, anything else the Normal view.
[[nodiscard]] ViewMode ViewModeFromName(std::string_view name);

// What the host box named: decides the first parameter line of a Ping header.
enum class HostInput { Host, AddressRange, InputFile };

// What the header says of a run, for both clients.
struct IcmpRunParameters {
    std::string host; // the host box text
    int tasks = 5;
    int timeout = 5;
    int delay = 500;
    int packets = 5;
    int packetSize = 32;
    bool dontFragment = false;
    bool resolveHostnames = true;
    std::string implementation = "Raw Sockets";
    ViewMode mode = ViewMode::Normal;
};

struct PingParameters : IcmpRunParameters {
    HostInput input = HostInput::Host;
};

struct TraceRouteParameters : IcmpRunParameters {
    int startHop = 1;
    int endHop = 30;
};

// The parameter lines without line ends ("Host: %s", "Tasks: %d", ...), for the header and for
// the first printed page.
[[nodiscard]] std::vector<std::string> ParameterLines(const PingParameters& p);
[[nodiscard]] std::vector<std::string> ParameterLines(const TraceRouteParameters& p);

// The results-file header: commonHeader (the two title lines and the empty line every results
// file starts with, platform::FileHeader with "Ping" or "TraceRoute"), then unless the format is
// "Hosts File" the parameter lines and an empty line, then for "Semicolon Delimited File" the
// column-title line of the view mode.
[[nodiscard]] std::string ResultsFileHeader(std::string_view commonHeader,
                                            std::span<const std::string> parameterLines, ResultsFormat format,
                                            ViewMode mode);

// One line of the run-end file for a task, without its line end; empty when no rule applies
// (a hosts-format task without an answer).
[[nodiscard]] std::string RunEndTaskLine(const ICMPTask& task, ResultsFormat format, ViewMode mode);

// The whole run-end file: header, one line per task (tasks in key order; null entries, tasks that
// no longer exist, are skipped), then for text and semicolon formats an empty line and the summary.
[[nodiscard]] std::string RunEndResults(std::string_view header, std::span<const ICMPTask* const> tasks,
                                        const RunTotals& totals, ResultsFormat format, ViewMode mode);

// The cell texts of one report-list row; the last three exist in the Advanced view only.
struct RowCells {
    std::string number;      // "#"
    std::string address;     // "Address"
    std::string hostName;    // "Hostname"
    std::string messageType; // "Message Type"
    std::string ttl;         // "TTL"
    std::string time;        // "Time"
    std::string minAvgMax;   // "min/avg/max"
    std::string packets;     // "Packets (out/in)"
    std::string loss;        // "% Loss"
};

// One saved line for a row, without its line end (printing uses the text form as well).
[[nodiscard]] std::string SavedRowLine(const RowCells& row, ResultsFormat format, ViewMode mode);

// The whole File Save output: header, then one line per row.
[[nodiscard]] std::string SavedResults(std::string_view header, std::span<const RowCells> rows,
                                       ResultsFormat format, ViewMode mode);

} // namespace icmp
