#include "app/core/SettingsUpgrade.h"

#include "platform/GeneralSettings.h"
#include "platform/Version.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace app {

std::string ProgramDirectoryOf(std::string_view exePath) {
    auto pos = exePath.find_last_of('\\');
    if (pos == std::string_view::npos) return {};
    return std::string(exePath.substr(0, pos + 1));
}

std::string DirectoryForTempFile(std::string_view dataFile, std::string_view programDirectory) {
    auto slash = dataFile.find_last_of("\\/");
    if (slash != std::string_view::npos) return std::string(dataFile.substr(0, slash + 1));
    auto colon = dataFile.find(':');
    if (colon != std::string_view::npos) return std::string(dataFile.substr(0, colon + 1));
    return std::string(programDirectory);
}

std::string ConvertOldPortScannerData(std::string_view text) {
    std::string out;
    for (std::string_view raw : platform::SplitLines(text)) {
        if (!raw.empty() && raw[0] == '#') {
            out.append(raw);
            out += "\r\n";
            continue;
        }
        std::string_view line = platform::Trim(raw);
        if (line.empty()) {
            out += "\r\n";
            continue;
        }
        auto blank = line.find_first_of(" \t");
        std::string_view name = line.substr(0, blank);
        std::string_view rest =
            blank == std::string_view::npos ? std::string_view{} : platform::Trim(line.substr(blank));
        std::string keyword, data;
        if (rest == "[EMPTY DATAGRAM]") {
            keyword = "[EMPTY DATAGRAM]";
        } else if (!rest.empty()) {
            keyword = "[SEND DATA]";
            data = rest;
        } else {
            keyword = "[WAIT FOR DATA]";
        }
        out += platform::Format("%-12s%-20s%s\r\n", std::string(name).c_str(), keyword.c_str(), data.c_str());
    }
    return out;
}

std::string DefaultTextEditor(const UpgradeEnvironment& env) {
    return env.windowsDirectory + "\\notepad.exe";
}

std::string DefaultHostsFile(const UpgradeEnvironment& env) {
    return env.windowsDirectory + (env.isNT ? "\\system32\\drivers\\etc\\hosts" : "\\hosts");
}

std::string DefaultLMHostsFile(const UpgradeEnvironment& env) {
    return env.windowsDirectory + (env.isNT ? "\\system32\\drivers\\etc\\lmhosts" : "\\lmhosts");
}

UpgradeResult RunSettingsUpgrade(platform::ISettings& settings, const UpgradeEnvironment& env) {
    UpgradeResult result;
    result.previousVersion = ::platform::settings::Read(settings, ::platform::settings::kVersion);
    if (result.previousVersion == VANTORIX_VERSION_TEXT) return result;
    result.upgraded = true;

    settings.WriteString("Version", "", VANTORIX_VERSION_TEXT);
    settings.WriteString("Version", "Email", VANTORIX_EMAIL_TEXT);
    settings.WriteString("Version", "Homepage", VANTORIX_HOMEPAGE_TEXT);

    // Make the system-dependent defaults explicit so that the options dialog and other tools
    // always find a value in the registry.
    settings.WriteString("Settings", "Text Editor",
                         settings.GetString("Settings", "Text Editor", DefaultTextEditor(env)));
    settings.WriteString("Settings", "Hosts File",
                         settings.GetString("Settings", "Hosts File", DefaultHostsFile(env)));
    settings.WriteString("Settings", "LMHosts File",
                         settings.GetString("Settings", "LMHosts File", DefaultLMHostsFile(env)));

    if (result.previousVersion != "3.0 alpha 18") return result;

    std::string dataFile =
        settings.GetString("PortScanner", "Data File", env.programDirectory + "PortScanner.dat");
    auto text = platform::ReadWholeFile(dataFile);
    if (!text) return result;
    std::string tempFile = DirectoryForTempFile(dataFile, env.programDirectory) + "PortScanner.tmp";
    result.portScannerConverted =
        platform::WriteFileAtomic(dataFile, tempFile, ConvertOldPortScannerData(*text));
    return result;
}

} // namespace app
