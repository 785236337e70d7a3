#include "platform/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {
namespace {

std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(PathOf(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

bool ReplaceFileWith(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::rename(PathOf(from), PathOf(to), ec);
    return !ec;
}

bool WriteFileAtomic(const std::string& path, const std::string& tempPath, std::string_view bytes) {
    if (!WriteWholeFile(tempPath, bytes) || !ReplaceFileWith(tempPath, path)) {
        RemoveFile(tempPath);
        return false;
    }
    return true;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(path), ec);
}

std::optional<uint64_t> FileSize(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(PathOf(path), ec);
    if (ec) return std::nullopt;
    return static_cast<uint64_t>(size);
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::remove(PathOf(path), ec);
}

} // namespace platform
