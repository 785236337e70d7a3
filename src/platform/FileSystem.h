// Whole-file access for portable code. Paths are UTF-8; on Windows they may use backslashes.
// Rewrites never truncate the only copy: write a temporary file beside the target, flush it,
// then rename it over the target (WriteFileAtomic does all three).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole file, or nothing when it cannot be opened or read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::string& path);

// Creates or truncates path and writes bytes; false on any failure.
[[nodiscard]] bool WriteWholeFile(const std::string& path, std::string_view bytes);

// Renames from over to (replacing it); false on failure, in which case to is untouched.
[[nodiscard]] bool ReplaceFileWith(const std::string& from, const std::string& to);

// Writes bytes to tempPath, then renames it over path. On failure the old file is untouched
// and the temporary file is removed.
[[nodiscard]] bool WriteFileAtomic(const std::string& path, const std::string& tempPath,
                                   std::string_view bytes);

[[nodiscard]] bool FileExists(const std::string& path);
// The size of a regular file, or nothing when it does not exist or cannot be examined.
[[nodiscard]] std::optional<uint64_t> FileSize(const std::string& path);
bool RemoveFile(const std::string& path);

} // namespace platform
