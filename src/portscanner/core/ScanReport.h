// The port scanner's texts: reply bytes as the Data column shows them, the result list's columns
// and rows, the lines of saved and scheduled results files with their parameter header, status
// texts, the view's settings and the parameters a scheduled task passes on its command line.
#pragma once

#include "platform/Settings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace portscanner {

// At most this many reply bytes are read per probe.
inline constexpr size_t kMaxReplyBytes = 256;

// Reply bytes for the Data column, written in the SEND DATA notation so that a reply can be
// pasted into a configuration entry: runs of at least five printable bytes (0x20 to 0x7E, the
// double quote excepted, which could not stand inside a quoted text) in double quotes, every
// other byte as two upper-case hex digits.
[[nodiscard]] std::string FormatReplyData(std::string_view bytes);

// Collects the bytes of one reply, read chunk by chunk, up to kMaxReplyBytes.
class ReplyBuffer {
public:
    // Takes as much of the chunk as still fits; returns how many bytes were taken.
    size_t Append(std::string_view chunk);
    [[nodiscard]] bool Full() const { return m_bytes.size() >= kMaxReplyBytes; }
    [[nodiscard]] size_t Room() const { return kMaxReplyBytes - m_bytes.size(); }
    [[nodiscard]] const std::string& Bytes() const { return m_bytes; }
    void Clear() { m_bytes.clear(); }

private:
    std::string m_bytes;
};

// The result list, left to right.
inline constexpr const char* kColumnNames[] = {"Address", "Hostname", "Port", "Protocol", "Service", "Data"};
inline constexpr const char* kDefaultColumnWidths = "100;150;40;60;120;129;";

// One row of the result list.
struct ResultRow {
    std::string address;
    std::string hostName;
    std::string port;
    std::string protocol;
    std::string service;
    std::string data;
};

// The Port cell: "%d".
[[nodiscard]] std::string PortCell(int port);

enum class OutputType { Text, SemicolonDelimited };

// "Semicolon Delimited File" selects the delimited form; every other name ("Text File", and
// "Hosts File", which has no meaning for ports) gives text.
[[nodiscard]] OutputType OutputTypeFromName(std::string_view name);
[[nodiscard]] const char* OutputTypeName(OutputType type);

// One row as a results-file or clipboard line, ending in CR LF:
// text "addr (host): Port=p, protocol=x, service=s, data=d", or "addr;host;p;x;s;d".
[[nodiscard]] std::string FormatResultLine(const ResultRow& row, OutputType type);

enum class FieldForm { Single, Range, File };

// The run's parameters as a saved report states them.
struct ReportParameters {
    FieldForm hostForm = FieldForm::Single;
    std::string host; // host field as typed (or the file name)
    FieldForm portForm = FieldForm::Single;
    std::string port; // port field as typed (or the file name)
    int tasks = 5;
    int timeoutSeconds = 5;
    int delayMs = 500;
    bool resolveHostnames = true;
    bool resolveServices = true;
};

// The parameter lines that follow the common file header ("Host: ...", "Port Range: ...",
// "Tasks: 5", ...), and for the delimited form the column line
// "Address;Host;Port;Protocol;Service;Data;".
[[nodiscard]] std::string FormatReportParameters(const ReportParameters& p, OutputType type);

// Status bar texts.
inline constexpr const char* kTimerFailedText = "Cannot start a timeout timer";
inline constexpr const char* kUnavailable = "Unavailable";
[[nodiscard]] std::string ScanningStatusText(int port, bool tcp, std::string_view address);
[[nodiscard]] std::string ResolvingStatusText(std::string_view name);

// Limits of the numeric parameters, shared by the spin fields, the settings and task keys.
inline constexpr int kMinTasks = 1, kMaxTasks = 100;
inline constexpr int kMinTimeout = 1, kMaxTimeout = 30;
inline constexpr int kMinDelay = 0, kMaxDelay = 99999;

// The view's settings (section "PortScanner").
struct ScannerSettings {
    int tasks = 5;
    int timeoutSeconds = 5;
    int delayMs = 500;
    bool resolveHostnames = true;
    bool resolveServices = true;
    bool gridLines = false;
    std::string hostList;
    std::string queryList;
    std::string columns = kDefaultColumnWidths;          // "Columns 1"
    std::string columnsMaximized = kDefaultColumnWidths; // its set for a maximized frame
};

inline constexpr const char* kSection = "PortScanner";

// Reads the section; numbers outside their limits (a hand-edited registry) are clamped.
[[nodiscard]] ScannerSettings LoadScannerSettings(const platform::ISettings& settings);
// Writes the section back; false when a value could not be stored.
bool SaveScannerSettings(platform::ISettings& settings, const ScannerSettings& values);
// The configuration file's name: "Data File", by default the program directory + "PortScanner.dat".
[[nodiscard]] std::string ConfigFilePath(const platform::ISettings& settings,
                                         std::string_view programDirectory);

// A scheduled task's parameters for this kind. Each is set only when its key was given.
struct TaskParameters {
    std::optional<std::string> address;
    std::optional<std::string> port;
    std::optional<int> tasks;
    std::optional<int> timeoutSeconds;
    std::optional<int> delayMs;
    std::optional<bool> resolveHostnames;
    std::optional<bool> resolveServices;
    std::optional<std::string> outputFile;
    std::optional<OutputType> outputType;
};

// The integer reading of a task value: empty or "TRUE" is 1, a text of digits is its number
// (capped at INT_MAX), anything else 0.
[[nodiscard]] int TaskValueAsInt(std::string_view value);

// Reads the keys "Address", "Port", "Tasks", "Timeout", "Delay", "Resolve Hostnames",
// "Resolve Services", "Output File" and "Output Type" through `lookup` (the command-line lookup:
// the value of the first item with that key, nothing when absent). Numbers are clamped to their
// limits.
[[nodiscard]] TaskParameters
ReadTaskParameters(const std::function<std::optional<std::string>(std::string_view key)>& lookup);

// Applies given task parameters over the settings used for this run.
void ApplyTaskParameters(const TaskParameters& task, ScannerSettings& run);

} // namespace portscanner
