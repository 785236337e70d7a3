#include "platform/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <iterator>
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
