// "PortScanner.dat" on disk: the engine's view of it (parsed once and kept while the file's
// last-write time and size stay the same, looked at again at most once a second during a scan) and
// the editor's rewrite through "PortScanner.tmp" renamed over the old file.
#pragma once

#include "portscanner/core/PortConfig.h"

#include <cstdint>
#include <optional>
#include <string>

class CPortConfigFile {
public:
    // How long a checked file is trusted before its time and size are asked again.
    static constexpr uint64_t kRecheckMs = 1000;

    // The file's name (the "Data File" setting); a new name is read on the next use.
    void SetPath(std::string path);
    [[nodiscard]] const std::string& Path() const noexcept { return m_path; }

    // The parsed file as of `nowMs` (a tick count); the defaults when it cannot be read.
    [[nodiscard]] const portscanner::PortConfig& Current(uint64_t nowMs);
    // Forces the next Current() to look at the file again.
    void Recheck() noexcept { m_checked = false; }
    [[nodiscard]] uint64_t Loads() const noexcept { return m_cache.Loads(); }

private:
    std::string m_path;
    portscanner::PortConfigCache m_cache;
    const portscanner::PortConfig* m_current = nullptr;
    bool m_checked = false;
    uint64_t m_checkedAt = 0;
};

// The temporary file beside `path`: its directory (up to the last "\" or "/", else up to a drive
// ":", else the current directory) + "PortScanner.tmp".
[[nodiscard]] std::string ConfigTempPath(const std::string& path);

// Replaces the file's content: writes the temporary file, flushes it to the disk and renames it
// over the old file, so that the file is always either the old or the new one. False when nothing
// was changed.
[[nodiscard]] bool WriteConfigFile(const std::string& path, const std::string& text);
