#include "icmp/core/PingSettings.h"

#include "platform/CommandLine.h"
#include "clientframe/core/ParameterLimits.h"

namespace icmp {
namespace {

std::string KnownImplementation(std::string_view name) {
    return name == kIcmpDll ? kIcmpDll : kRawSockets;
}

int Clamp(std::string_view parameter, int value) {
    return clientframe::ClampParameter(parameter, value);
}

} // namespace

const char* SectionOf(IcmpMode mode) {
    return mode == IcmpMode::TraceRoute ? "TraceRoute" : "Ping";
}

IcmpSettings LoadIcmpSettings(const platform::ISettings& store, IcmpMode mode) {
    const std::string_view kSection = SectionOf(mode);
    IcmpSettings s;
    s.hostList = store.GetString(kSection, "Host List", "");
    s.tasks = Clamp("Tasks", store.GetInt(kSection, "Tasks", 5));
    s.timeout = Clamp("Timeout", store.GetInt(kSection, "Timeout", 5));
    s.delay = Clamp("Delay", store.GetInt(kSection, "Delay", 500));
    s.packets = Clamp("Packets", store.GetInt(kSection, "Packets", 5));
    s.packetSize = Clamp("Packet Size", store.GetInt(kSection, "Packet Size", 32));
    s.resolve = store.GetInt(kSection, "Resolve", 1) != 0;
    s.dontFragment = store.GetInt(kSection, "Don't Fragment", 0) != 0;
    s.gridLines = store.GetInt(kSection, "Grid Lines", 0) != 0;
    if (mode == IcmpMode::Ping) {
        s.continuous = store.GetInt(kSection, "Continuous", 0) != 0;
    } else {
        s.startHop = Clamp("Start Hop", store.GetInt(kSection, "Start Hop", 1));
        s.endHop = Clamp("End Hop", store.GetInt(kSection, "End Hop", 30));
    }
    s.backgroundPriority = store.GetInt(kSection, "Background Priority", 0) != 0;
    s.mode = ViewModeFromName(store.GetString(kSection, "Mode", "Normal"));
    s.implementation = KnownImplementation(store.GetString(kSection, "ICMP Implementation", kRawSockets));
    return s;
}

void SaveIcmpSettings(platform::ISettings& store, IcmpMode mode, const IcmpSettings& s) {
    const std::string_view kSection = SectionOf(mode);
    store.WriteString(kSection, "Host List", s.hostList);
    store.WriteInt(kSection, "Tasks", s.tasks);
    store.WriteInt(kSection, "Timeout", s.timeout);
    store.WriteInt(kSection, "Delay", s.delay);
    store.WriteInt(kSection, "Packets", s.packets);
    store.WriteInt(kSection, "Packet Size", s.packetSize);
    store.WriteInt(kSection, "Resolve", s.resolve ? 1 : 0);
    store.WriteInt(kSection, "Don't Fragment", s.dontFragment ? 1 : 0);
    store.WriteInt(kSection, "Grid Lines", s.gridLines ? 1 : 0);
    if (mode == IcmpMode::Ping) {
        store.WriteInt(kSection, "Continuous", s.continuous ? 1 : 0);
    } else {
        store.WriteInt(kSection, "Start Hop", s.startHop);
        store.WriteInt(kSection, "End Hop", s.endHop);
    }
    store.WriteInt(kSection, "Background Priority", s.backgroundPriority ? 1 : 0);
    store.WriteString(kSection, "Mode", ViewModeName(s.mode));
    store.WriteString(kSection, "ICMP Implementation", s.implementation);
}

void ApplyIcmpCommandLine(std::string_view commandLine, IcmpMode mode, IcmpSettings& s) {
    auto number = [&](std::string_view key, int& value) {
        if (auto v = platform::FilterCommandLine(commandLine, key))
            value = Clamp(key, platform::BooleanIntValue(*v));
    };
    auto flag = [&](std::string_view key, bool& value) {
        if (auto v = platform::FilterCommandLineInt(commandLine, key)) value = *v != 0;
    };
    number("Tasks", s.tasks);
    number("Timeout", s.timeout);
    number("Delay", s.delay);
    number("Packets", s.packets);
    number("Packet Size", s.packetSize);
    flag("Don't Fragment", s.dontFragment);
    flag("Resolve Hostnames", s.resolve);
    if (mode == IcmpMode::Ping) {
        flag("Continuous", s.continuous);
    } else {
        number("Start Hop", s.startHop);
        number("End Hop", s.endHop);
    }
    if (auto v = platform::FilterCommandLine(commandLine, "ICMP Implementation"))
        s.implementation = KnownImplementation(*v);
    if (auto v = platform::FilterCommandLine(commandLine, "Mode")) s.mode = ViewModeFromName(*v);
}

namespace {

void FillRunParameters(IcmpRunParameters& p, const IcmpSettings& s, std::string host) {
    p.host = std::move(host);
    p.tasks = s.EffectiveTasks();
    p.timeout = s.timeout;
    p.delay = s.delay;
    p.packets = s.packets;
    p.packetSize = s.packetSize;
    p.dontFragment = s.dontFragment;
    p.resolveHostnames = s.resolve;
    p.implementation = s.implementation;
    p.mode = s.mode;
}

} // namespace

PingParameters HeaderParameters(const IcmpSettings& s, std::string host, HostInput input) {
    PingParameters p;
    FillRunParameters(p, s, std::move(host));
    p.input = input;
    return p;
}

TraceRouteParameters TraceRouteHeaderParameters(const IcmpSettings& s, std::string host) {
    TraceRouteParameters p;
    FillRunParameters(p, s, std::move(host));
    p.startHop = s.startHop;
    p.endHop = s.endHop;
    return p;
}

bool IsMyself(std::string_view host) {
    return host == "me" || host == "ME" || host == "myself" || host == "MYSELF";
}

} // namespace icmp
