#include "portscanner/PortConfigFile.h"

#include "framework/UniqueHandle.h"
#include "framework/Utf.h"
#include "framework/Win32.h"
#include "platform/FileSystem.h"

namespace {

struct FileStamp {
    uint64_t lastWrite = 0;
    uint64_t size = 0;
};

std::optional<FileStamp> Stamp(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(fw::ToWide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    FileStamp s;
    s.lastWrite = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                  data.ftLastWriteTime.dwLowDateTime;
    s.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return s;
}

// The whole file, opened read-only and shared for reading, writing and deleting: the editor of
// another client may replace it at any moment.
std::optional<std::string> ReadShared(const std::string& path) {
    fw::UniqueFile file(CreateFileW(fw::ToWide(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    std::string text;
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
        if (got == 0) break;
        text.append(buffer, got);
        if (text.size() > 64u * 1024 * 1024) return std::nullopt; // not a configuration file
    }
    return text;
}

} // namespace

void CPortConfigFile::SetPath(std::string path) {
    if (path != m_path) m_cache.Clear();
    m_path = std::move(path);
    m_checked = false;
    m_current = nullptr;
}

const portscanner::PortConfig& CPortConfigFile::Current(uint64_t nowMs) {
    if (m_current && m_checked && nowMs - m_checkedAt < kRecheckMs) return *m_current;
    m_checked = true;
    m_checkedAt = nowMs;
    std::optional<FileStamp> stamp = Stamp(m_path);
    if (!stamp) {
        m_cache.Clear();
        m_current = &m_cache.Get(m_path, 0, 0, [] { return std::optional<std::string>(); });
        return *m_current;
    }
    m_current = &m_cache.Get(m_path, stamp->lastWrite, stamp->size, [&] { return ReadShared(m_path); });
    return *m_current;
}

std::string ConfigTempPath(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) cut = path.find(':');
    std::string dir = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    return dir + portscanner::kConfigTempFileName;
}

bool WriteConfigFile(const std::string& path, const std::string& text) {
    // One step from the old file to the new one: a reader finds either, never a half-written file.
    return platform::WriteFileAtomic(path, ConfigTempPath(path), text);
}
