// The Ping client's settings (section "Ping") and the task parameters of its command line. Portable:
// the view loads them when it is created, applies a command line on top and writes them back when it
// is destroyed.
#pragma once

#include "icmp/core/ResultsFile.h"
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

struct PingSettings {
    std::string hostList;
    int tasks = 5; // the value the user chose; with ICMP.DLL the run uses 1 (EffectiveTasks)
    int timeout = 5;
    int delay = 500;
    int packets = 5;
    int packetSize = 32;
    bool resolve = true;
    bool dontFragment = false;
    bool gridLines = false;
    bool continuous = false;
    bool backgroundPriority = false;
    ViewMode mode = ViewMode::Normal;
    std::string implementation = kRawSockets;

    [[nodiscard]] int EffectiveTasks() const { return IsRawSockets(implementation) ? tasks : 1; }
};

// Reads section "Ping"; values outside the spin fields' limits are pulled into them, and an
// implementation other than the two known names reads as "Raw Sockets".
[[nodiscard]] PingSettings LoadPingSettings(const platform::ISettings& store);
// Writes them back; Tasks is the chosen value, never the 1 that ICMP.DLL forces.
void SavePingSettings(platform::ISettings& store, const PingSettings& s);

// The task parameters of a command line ("Tasks", "Timeout", "Delay", "Packets", "Packet Size",
// "Don't Fragment", "Resolve Hostnames", "Continuous", "ICMP Implementation", "Mode"); a key that is
// absent leaves its value. "Address" and the base keys belong to the view base.
void ApplyPingCommandLine(std::string_view commandLine, PingSettings& s);

// The header's parameter set of a run with these settings on host (what the host box names).
[[nodiscard]] PingParameters HeaderParameters(const PingSettings& s, std::string host, HostInput input);

// "me", "ME", "myself" and "MYSELF" stand for this machine.
[[nodiscard]] bool IsMyself(std::string_view host);

} // namespace icmp
