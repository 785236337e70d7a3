// The durable steps of every whole-file rewrite: the temporary file is on the disk before it
// replaces the target, and the replacement is one rename. One implementation per system.
#include "platform/FileSystem.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <string>
#include <utility>

namespace platform {

namespace {

#ifdef _WIN32

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

HANDLE AsHandle(intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

intptr_t CreateForWriting(const std::string& path) {
    // Others may read the file while it is written (a results file during a long run).
    HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return reinterpret_cast<intptr_t>(h);
}

bool WriteEveryByte(intptr_t file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(AsHandle(file), bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool FlushAndClose(intptr_t file) {
    const bool flushed = FlushFileBuffers(AsHandle(file)) != 0;
    return CloseHandle(AsHandle(file)) != 0 && flushed;
}

void CloseOnly(intptr_t file) {
    CloseHandle(AsHandle(file));
}

bool Replace(const std::string& from, const std::string& to) {
    // Write-through: the call returns once the rename itself is on the disk.
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

intptr_t CreateForWriting(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

bool WriteEveryByte(intptr_t file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(static_cast<int>(file), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool FlushAndClose(intptr_t file) {
    const bool flushed = ::fsync(static_cast<int>(file)) == 0;
    return ::close(static_cast<int>(file)) == 0 && flushed;
}

void CloseOnly(intptr_t file) {
    ::close(static_cast<int>(file));
}

bool Replace(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    // The rename is an entry of the directory: it is on the disk once the directory is.
    const size_t cut = to.find_last_of('/');
    const std::string dir = cut == std::string::npos ? std::string(".") : to.substr(0, cut == 0 ? 1 : cut);
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

#endif

constexpr intptr_t kNoFile = -1;

} // namespace

bool WriteAll(intptr_t file, std::string_view bytes) {
    return WriteEveryByte(file, bytes);
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
    const intptr_t file = CreateForWriting(path);
    if (file == kNoFile) return false;
    if (!WriteAll(file, bytes)) {
        CloseOnly(file);
        return false;
    }
    return FlushAndClose(file);
}

bool ReplaceFileWith(const std::string& from, const std::string& to) {
    return Replace(from, to);
}

bool WriteFileAtomic(const std::string& path, const std::string& tempPath, std::string_view bytes) {
    ReplacementFile file;
    return file.Open(path, tempPath) && file.Write(bytes) && file.Commit();
}

// ---------------------------------------------------------------------------------------------
// ReplacementFile

ReplacementFile::~ReplacementFile() {
    Abandon();
}

bool ReplacementFile::Open(std::string path, std::string tempPath) {
    Abandon();
    m_file = CreateForWriting(tempPath);
    if (m_file == kNoFile) return false;
    m_path = std::move(path);
    m_tempPath = std::move(tempPath);
    m_failed = false;
    return true;
}

bool ReplacementFile::Write(std::string_view bytes) {
    if (m_file == kNoFile) return false;
    if (!WriteAll(m_file, bytes)) m_failed = true;
    return !m_failed;
}

bool ReplacementFile::Commit() {
    if (m_file == kNoFile) return false;
    const intptr_t file = std::exchange(m_file, kNoFile);
    // A failed write or flush leaves the old file as it was: half a new file is worse than none.
    const bool ok = FlushAndClose(file) && !m_failed && Replace(m_tempPath, m_path);
    if (!ok) RemoveFile(m_tempPath);
    return ok;
}

void ReplacementFile::Abandon() {
    if (m_file == kNoFile) return;
    CloseOnly(std::exchange(m_file, kNoFile));
    RemoveFile(m_tempPath);
}

} // namespace platform
