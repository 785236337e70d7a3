#include "icmp/core/PingSettings.h"

#include "app/core/CommandLine.h"
#include "clientframe/core/ParameterLimits.h"

namespace icmp {
namespace {

constexpr std::string_view kSection = "Ping";

std::string KnownImplementation(std::string_view name) {
    return name == kIcmpDll ? kIcmpDll : kRawSockets;
}

int Clamp(std::string_view parameter, int value) {
    return clientframe::ClampParameter(parameter, value);
}

} // namespace

PingSettings LoadPingSettings(const platform::ISettings& store) {
    PingSettings s;
    s.hostList = store.GetString(kSection, "Host List", "");
    s.tasks = Clamp("Tasks", store.GetInt(kSection, "Tasks", 5));
    s.timeout = Clamp("Timeout", store.GetInt(kSection, "Timeout", 5));
    s.delay = Clamp("Delay", store.GetInt(kSection, "Delay", 500));
    s.packets = Clamp("Packets", store.GetInt(kSection, "Packets", 5));
    s.packetSize = Clamp("Packet Size", store.GetInt(kSection, "Packet Size", 32));
    s.resolve = store.GetInt(kSection, "Resolve", 1) != 0;
    s.dontFragment = store.GetInt(kSection, "Don't Fragment", 0) != 0;
    s.gridLines = store.GetInt(kSection, "Grid Lines", 0) != 0;
    s.continuous = store.GetInt(kSection, "Continuous", 0) != 0;
    s.backgroundPriority = store.GetInt(kSection, "Background Priority", 0) != 0;
    s.mode = ViewModeFromName(store.GetString(kSection, "Mode", "Normal"));
    s.implementation = KnownImplementation(store.GetString(kSection, "ICMP Implementation", kRawSockets));
    return s;
}

void SavePingSettings(platform::ISettings& store, const PingSettings& s) {
    store.WriteString(kSection, "Host List", s.hostList);
    store.WriteInt(kSection, "Tasks", s.tasks);
    store.WriteInt(kSection, "Timeout", s.timeout);
    store.WriteInt(kSection, "Delay", s.delay);
    store.WriteInt(kSection, "Packets", s.packets);
    store.WriteInt(kSection, "Packet Size", s.packetSize);
    store.WriteInt(kSection, "Resolve", s.resolve ? 1 : 0);
    store.WriteInt(kSection, "Don't Fragment", s.dontFragment ? 1 : 0);
    store.WriteInt(kSection, "Grid Lines", s.gridLines ? 1 : 0);
    store.WriteInt(kSection, "Continuous", s.continuous ? 1 : 0);
    store.WriteInt(kSection, "Background Priority", s.backgroundPriority ? 1 : 0);
    store.WriteString(kSection, "Mode", ViewModeName(s.mode));
    store.WriteString(kSection, "ICMP Implementation", s.implementation);
}

void ApplyPingCommandLine(std::string_view commandLine, PingSettings& s) {
    auto number = [&](std::string_view key, int& value) {
        if (auto v = app::FilterCommandLine(commandLine, key)) value = Clamp(key, app::BooleanIntValue(*v));
    };
    auto flag = [&](std::string_view key, bool& value) {
        if (auto v = app::FilterCommandLineInt(commandLine, key)) value = *v != 0;
    };
    number("Tasks", s.tasks);
    number("Timeout", s.timeout);
    number("Delay", s.delay);
    number("Packets", s.packets);
    number("Packet Size", s.packetSize);
    flag("Don't Fragment", s.dontFragment);
    flag("Resolve Hostnames", s.resolve);
    flag("Continuous", s.continuous);
    if (auto v = app::FilterCommandLine(commandLine, "ICMP Implementation"))
        s.implementation = KnownImplementation(*v);
    if (auto v = app::FilterCommandLine(commandLine, "Mode")) s.mode = ViewModeFromName(*v);
}

PingParameters HeaderParameters(const PingSettings& s, std::string host, HostInput input) {
    PingParameters p;
    p.host = std::move(host);
    p.input = input;
    p.tasks = s.EffectiveTasks();
    p.timeout = s.timeout;
    p.delay = s.delay;
    p.packets = s.packets;
    p.packetSize = s.packetSize;
    p.dontFragment = s.dontFragment;
    p.resolveHostnames = s.resolve;
    p.implementation = s.implementation;
    p.mode = s.mode;
    return p;
}

bool IsMyself(std::string_view host) {
    return host == "me" || host == "ME" || host == "myself" || host == "MYSELF";
}

} // namespace icmp
