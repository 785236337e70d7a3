// Start-up path logic and the one-time settings upgrade that runs when the stored version differs
// from the program's. Portable: the registry and the files come in through platform interfaces.
#pragma once

#include "platform/Settings.h"

#include <string>
#include <string_view>

namespace app {

// The directory part of the executable's path, ending in a backslash ("C:\\" for "C:\\x.exe").
[[nodiscard]] std::string ProgramDirectoryOf(std::string_view exePath);

// Where a data file's temporary companion goes: the file's directory (up to its last backslash or
// slash, or its drive colon), else the program directory.
[[nodiscard]] std::string DirectoryForTempFile(std::string_view dataFile, std::string_view programDirectory);

// Converts the port-scanner data file's pre-"3.0 alpha 18" line format: comments ("#" first) are
// kept as they are; every other line becomes "%-12s%-20s%s" of name, keyword and data. Lines end
// in CR LF. Blank lines stay blank (an empty name would be no probe at all).
[[nodiscard]] std::string ConvertOldPortScannerData(std::string_view text);

// What the upgrade needs to know of its surroundings.
struct UpgradeEnvironment {
    std::string programDirectory; // ends in a backslash
    std::string windowsDirectory; // "%windir%" expanded, no trailing backslash
    bool isNT = true;
};

struct UpgradeResult {
    bool upgraded = false;           // the stored version differed
    bool portScannerConverted = false;
    std::string previousVersion;
};

// Compares the stored version with the program's and, when they differ, writes the version,
// e-mail and homepage values, makes the editor and hosts-file settings explicit, and (only after
// "3.0 alpha 18") converts the port-scanner data file through "PortScanner.tmp". A data file that
// cannot be read leaves it untouched.
UpgradeResult RunSettingsUpgrade(platform::ISettings& settings, const UpgradeEnvironment& env);

// Defaults of the general settings that depend on the system.
[[nodiscard]] std::string DefaultTextEditor(const UpgradeEnvironment& env);
[[nodiscard]] std::string DefaultHostsFile(const UpgradeEnvironment& env);
[[nodiscard]] std::string DefaultLMHostsFile(const UpgradeEnvironment& env);

} // namespace app
