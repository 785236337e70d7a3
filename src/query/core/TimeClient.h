// The Time client without a socket: its settings (section "Time"), task keys, results-file header
// and the state of its menu items. The wire and the clock live in TimeProtocol.h, SntpReply.h and
// TimeClock.h.
#pragma once

#include "platform/Settings.h"
#include "query/core/TimeProtocol.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace query {

// Registry section "Time". The "Offset" key is not here: it is read at the moment SNTP sets the
// clock (ReadTimeOffsetSetting), so a change in the options takes effect at once.
struct TimeSettings {
    std::string hostList;
    bool clearOutput = true;
    bool sessionHeader = true;
    std::string protocol = "TCP";
    TimeService service = TimeService::Time;
    bool synchronize = false;
};
[[nodiscard]] TimeSettings LoadTimeSettings(const platform::ISettings& settings);
void SaveTimeSettings(platform::ISettings& settings, const TimeSettings& s);

// A service name as a task or the registry may give it: "Time", "Daytime" or "SNTP" in any letter
// case; nothing for anything else.
[[nodiscard]] std::optional<TimeService> ReadTimeService(std::string_view name);
// "Unknown service \"%s\" (Time, Daytime or SNTP), the %s service was used\r\n".
[[nodiscard]] std::string UnknownServiceText(std::string_view given, TimeService used);

// The client's own task keys: "Server", "Protocol", "Service", "Synchronize Clock",
// "Clear Output", "Session Header". An absent key is nothing and leaves its setting as it is; a
// "Service" that names no service is kept in badService and leaves the service as it is.
struct TimeTask {
    std::optional<std::string> server;
    std::optional<std::string> protocol; // taken as given
    std::optional<TimeService> service;
    std::optional<std::string> badService;
    std::optional<bool> synchronize;
    std::optional<bool> clearOutput;
    std::optional<bool> sessionHeader;
};
[[nodiscard]] TimeTask ParseTimeTask(std::string_view commandLine);
void ApplyTimeTask(const TimeTask& task, TimeSettings& settings);

// The protocol a query really uses and shows: SNTP always goes over "UDP"; otherwise "UDP" or
// "TCP" by the setting (anything but "TCP" in some letter case means datagrams).
[[nodiscard]] const char* EffectiveTimeProtocol(TimeService service, std::string_view protocolSetting);

// Results-file header: the common header with `title`, then "Server: ", "Service: ", "Protocol: ",
// "Synchronize Local Clock: " lines and an empty line; CR LF throughout.
[[nodiscard]] std::string TimeFileHeader(const std::tm& now, std::string_view title, std::string_view server,
                                         TimeService service, std::string_view protocolSetting,
                                         bool synchronize);

// The menu items' states for the current settings.
struct TimeMenuState {
    bool timeChecked = false, daytimeChecked = false, sntpChecked = false;
    bool tcpEnabled = true, udpEnabled = true;
    bool tcpChecked = false, udpChecked = false;
    bool synchronizeEnabled = true, synchronizeChecked = false;
};
// Daytime never sets the clock, so "Synchronize Local Clock" is disabled and unchecked for it;
// SNTP always speaks UDP, so both protocol items are disabled and "UDP Protocol" is checked.
[[nodiscard]] TimeMenuState GetTimeMenuState(TimeService service, std::string_view protocolSetting,
                                             bool synchronize);

} // namespace query
