// The Time client's settings, task keys, header and menu states.
#include "query/core/TimeClient.h"

#include "platform/CommandLine.h"
#include "platform/TraceFormat.h"
#include "platform/Text.h"
#include "query/core/SocketQuery.h"
#include "query/core/TextClients.h"

namespace query {

namespace {
constexpr const char* kSection = "Time";
} // namespace

std::optional<TimeService> ReadTimeService(std::string_view name) {
    for (TimeService s : {TimeService::Time, TimeService::Daytime, TimeService::Sntp})
        if (platform::EqualsNoCase(name, TimeServiceName(s))) return s;
    return std::nullopt;
}

std::string UnknownServiceText(std::string_view given, TimeService used) {
    // The value is quoted in one line: control characters would break it.
    std::string shown;
    for (char c : given.substr(0, 40))
        shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (given.size() > 40) shown += "...";
    return platform::Format("Unknown service \"%s\" (Time, Daytime or SNTP), the %s service was used\r\n",
                            shown.c_str(), TimeServiceName(used));
}

TimeSettings LoadTimeSettings(const platform::ISettings& settings) {
    TimeSettings s;
    s.hostList = settings.GetString(kSection, "Host List", "");
    s.clearOutput = settings.GetInt(kSection, "Clear Output", 1) != 0;
    s.sessionHeader = settings.GetInt(kSection, "Session Header", 1) != 0;
    s.protocol = settings.GetString(kSection, "Protocol", "TCP");
    s.service = ReadTimeService(settings.GetString(kSection, "Service", "Time")).value_or(TimeService::Time);
    s.synchronize = settings.GetInt(kSection, "Synchronize Local Clock", 0) != 0;
    return s;
}

void SaveTimeSettings(platform::ISettings& settings, const TimeSettings& s) {
    settings.WriteString(kSection, "Host List", s.hostList);
    settings.WriteInt(kSection, "Clear Output", s.clearOutput ? 1 : 0);
    settings.WriteInt(kSection, "Session Header", s.sessionHeader ? 1 : 0);
    settings.WriteString(kSection, "Protocol", s.protocol);
    settings.WriteString(kSection, "Service", TimeServiceName(s.service));
    settings.WriteInt(kSection, "Synchronize Local Clock", s.synchronize ? 1 : 0);
}

TimeTask ParseTimeTask(std::string_view commandLine) {
    TimeTask t;
    t.server = platform::FilterCommandLine(commandLine, "Server");
    t.protocol = platform::FilterCommandLine(commandLine, "Protocol");
    if (auto v = platform::FilterCommandLine(commandLine, "Service")) {
        t.service = ReadTimeService(*v);
        if (!t.service) t.badService = *v;
    }
    t.synchronize = TaskFlag(commandLine, "Synchronize Clock");
    t.clearOutput = TaskFlag(commandLine, "Clear Output");
    t.sessionHeader = TaskFlag(commandLine, "Session Header");
    return t;
}

void ApplyTimeTask(const TimeTask& task, TimeSettings& settings) {
    if (task.protocol) settings.protocol = *task.protocol;
    if (task.service) settings.service = *task.service;
    if (task.synchronize) settings.synchronize = *task.synchronize;
    if (task.clearOutput) settings.clearOutput = *task.clearOutput;
    if (task.sessionHeader) settings.sessionHeader = *task.sessionHeader;
}

const char* EffectiveTimeProtocol(TimeService service, std::string_view protocolSetting) {
    // The socket base opens a datagram socket for anything but "TCP".
    return service == TimeService::Sntp || IsUdpProtocol(protocolSetting) ? "UDP" : "TCP";
}

std::string TimeFileHeader(const std::tm& now, std::string_view title, std::string_view server,
                           TimeService service, std::string_view protocolSetting, bool synchronize) {
    return platform::FileHeader(now, title) +
           TimeFileHeaderLines(server, TimeServiceName(service),
                               EffectiveTimeProtocol(service, protocolSetting),
                               synchronize && TimeServiceCanSetClock(service));
}

TimeMenuState GetTimeMenuState(TimeService service, std::string_view protocolSetting, bool synchronize) {
    TimeMenuState m;
    m.timeChecked = service == TimeService::Time;
    m.daytimeChecked = service == TimeService::Daytime;
    m.sntpChecked = service == TimeService::Sntp;
    const bool sntp = service == TimeService::Sntp;
    m.tcpEnabled = m.udpEnabled = !sntp;
    const bool udp = std::string_view(EffectiveTimeProtocol(service, protocolSetting)) == "UDP";
    m.udpChecked = udp;
    m.tcpChecked = !udp;
    m.synchronizeEnabled = TimeServiceCanSetClock(service);
    m.synchronizeChecked = synchronize && m.synchronizeEnabled;
    return m;
}

} // namespace query
