// The general settings: section, key and default of every value the application shell and more
// than one client read. Readers use these constants so that a key's spelling and default exist
// once. Defaults that depend on the system (editor, hosts files, data files in the program
// directory) are computed where the system is known (SettingsUpgrade.h, the options dialog).
#pragma once

#include <string_view>

namespace platform::settings {

struct IntKey {
    std::string_view section, key;
    int def;
};
struct StringKey {
    std::string_view section, key, def;
};

// Section `Version`: the unnamed value is the version that last ran.
inline constexpr StringKey kVersion{"Version", "", ""};
inline constexpr std::string_view kEmailKey = "Email";       // default: string resource 207
inline constexpr std::string_view kHomepageKey = "Homepage"; // default: string resource 208

// Section `Diagnostic`.
inline constexpr IntKey kProgramTrace{"Diagnostic", "Program Trace", 0};
inline constexpr IntKey kNetworkTrace{"Diagnostic", "Network Trace", 0};
inline constexpr IntKey kMultipleInstances{"Diagnostic", "Multiple Instances", 0};
inline constexpr IntKey kDisableHighResolutionTimers{"Diagnostic", "Disable High Resolution Timers", 0};
inline constexpr IntKey kNoOle{"Diagnostic", "No OLE", 0};

// Section `Settings`.
inline constexpr std::string_view kTextEditorKey = "Text Editor";
inline constexpr std::string_view kHostsFileKey = "Hosts File";
inline constexpr std::string_view kLMHostsFileKey = "LMHosts File";
inline constexpr StringKey kPrinterMargins{"Settings", "Printer Margins", "1800,1440,1800,1440"};
inline constexpr StringKey kPrinterFont{"Settings", "Printer Font",
                                        "0,-11,0,0,0,400,0,0,0,0,3,2,1,34,Microsoft_Sans_Serif"};
inline constexpr IntKey kLastActiveClient{"Settings", "Last Active Client", 199};
inline constexpr StringKey kHistory{"Settings", "History", ""};
inline constexpr IntKey kHistoryItems{"Settings", "History Items", 15};
inline constexpr IntKey kTrayIcon{"Settings", "Tray Icon", 1};
inline constexpr IntKey kTerminateWithLastClient{"Settings", "Terminate With Last Client", 0};
inline constexpr StringKey kLeftClickOnTrayIcon{"Settings", "Left Click On Tray Icon", "Last Active Client"};
inline constexpr IntKey kMouseFollowsFocus{"Settings", "Mouse Follows Focus", 0};
inline constexpr IntKey kAlwaysOnTop{"Settings", "Always On Top", 1};
inline constexpr IntKey kAddressFilter{"Settings", "Address Filter", 1};
inline constexpr StringKey kLastHostFile{"Settings", "Last Host File", ""};
inline constexpr StringKey kLastQueryFile{"Settings", "Last Query File", ""};
inline constexpr StringKey kLastPortFile{"Settings", "Last Port File", ""};
inline constexpr IntKey kHorizontalScrollBar{"Settings", "Horizontal Scroll Bar", 0};
inline constexpr StringKey kIcmpDataFiller{"Settings", "ICMP Data Filler", "0xAA"};

// Section `Scheduler`.
inline constexpr IntKey kMaxEventFileSize{"Scheduler", "MaxEventFileSize", 500}; // kilobytes
inline constexpr IntKey kSchedulerEnable{"Scheduler", "Enable", 1};

// Section `Time`.
inline constexpr IntKey kTimeFlashTrayIcon{"Time", "Flash Tray Icon", 1};

// Section `PortScanner`: "Data File" defaults to program directory + "PortScanner.dat".
inline constexpr std::string_view kPortScannerDataFileKey = "Data File";

// Every client section: window placement and output font.
inline constexpr std::string_view kWindowPlacementKey = "Windowplacement";
inline constexpr std::string_view kFontKey = "Font";

} // namespace platform::settings

#include "platform/Settings.h"

namespace platform::settings {

[[nodiscard]] inline int Read(const platform::ISettings& s, const IntKey& k) {
    return s.GetInt(k.section, k.key, k.def);
}
[[nodiscard]] inline std::string Read(const platform::ISettings& s, const StringKey& k) {
    return s.GetString(k.section, k.key, k.def);
}
inline bool Write(platform::ISettings& s, const IntKey& k, int v) {
    return s.WriteInt(k.section, k.key, v);
}
inline bool Write(platform::ISettings& s, const StringKey& k, std::string_view v) {
    return s.WriteString(k.section, k.key, v);
}

} // namespace platform::settings
