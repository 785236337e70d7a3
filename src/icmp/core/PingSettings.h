// The settings of the ICMP clients (section "Ping" or "TraceRoute") and the task parameters of their
// command lines. Portable: a view loads them when it is created, applies a command line on top and
// writes them back when it is destroyed. Ping and TraceRoute share every key but Continuous (Ping's
// only) and Start Hop / End Hop (TraceRoute's only).
#pragma once

#include "icmp/core/ResultsFile.h"
#include "icmp/core/TaskRules.h"
#include "platform/Settings.h"

#include <string>
#include <string_view>

namespace icmp {

inline constexpr const char* kRawSockets = "Raw Sockets";
inline constexpr const char* kIcmpDll = "ICMP.DLL";

// The engine takes every name other than "Raw Sockets" as the system ICMP library.
[[nodiscard]] inline bool IsRawSockets(std::string_view implementation) {
    return implementation == kRawSockets;
}

struct IcmpSettings {
    std::string hostList;
    int tasks = 5; // the value the user chose; with ICMP.DLL the run uses 1 (EffectiveTasks)
    int timeout = 5;
    int delay = 500;
    int packets = 5;
    int packetSize = 32;
    int startHop = 1; // TraceRoute only
    int endHop = 30;  // TraceRoute only
    bool resolve = true;
    bool dontFragment = false;
    bool gridLines = false;
    bool continuous = false; // Ping only
    bool backgroundPriority = false;
    ViewMode mode = ViewMode::Normal;
    std::string implementation = kRawSockets;

    [[nodiscard]] int EffectiveTasks() const { return IsRawSockets(implementation) ? tasks : 1; }
};

// "Ping" or "TraceRoute": the settings section and the name in the results-file header.
[[nodiscard]] const char* SectionOf(IcmpMode mode);

// Reads the mode's section; values outside the spin fields' limits are pulled into them, and an
// implementation other than the two known names reads as "Raw Sockets".
[[nodiscard]] IcmpSettings LoadIcmpSettings(const platform::ISettings& store, IcmpMode mode);
// Writes them back; Tasks is the chosen value, never the 1 that ICMP.DLL forces.
void SaveIcmpSettings(platform::ISettings& store, IcmpMode mode, const IcmpSettings& s);

// The task parameters of a command line ("Tasks", "Timeout", "Delay", "Packets", "Packet Size",
// "Don't Fragment", "Resolve Hostnames", "ICMP Implementation", "Mode", and Ping's "Continuous" or
// TraceRoute's "Start Hop" and "End Hop"); a key that is absent leaves its value. "Address" and the
// base keys belong to the view base.
void ApplyIcmpCommandLine(std::string_view commandLine, IcmpMode mode, IcmpSettings& s);

// The header's parameter set of a run with these settings on host (what the host box names).
[[nodiscard]] PingParameters HeaderParameters(const IcmpSettings& s, std::string host, HostInput input);
[[nodiscard]] TraceRouteParameters TraceRouteHeaderParameters(const IcmpSettings& s, std::string host);

// "me", "ME", "myself" and "MYSELF" stand for this machine.
[[nodiscard]] bool IsMyself(std::string_view host);

} // namespace icmp
