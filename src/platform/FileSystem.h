// Whole-file access for portable code. Paths are UTF-8; on Windows they may use backslashes.
// Rewrites never truncate the only copy: write a temporary file beside the target, flush it,
// then rename it over the target (WriteFileAtomic does all three, ReplacementFile the same for a
// file written piece by piece).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes every byte to an open file (a HANDLE on Windows, a file descriptor elsewhere: what
// ReplacementFile::NativeHandle gives); false on any failed or short write. The one such loop of
// the program: the rewrite below, the trace files, the event log and the results-file headers.
[[nodiscard]] bool WriteAll(intptr_t file, std::string_view bytes);

// The whole file, or nothing when it cannot be opened or read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::string& path);

// Creates or truncates path, writes bytes and flushes them to the disk; false on any failure.
[[nodiscard]] bool WriteWholeFile(const std::string& path, std::string_view bytes);

// Renames from over to (replacing it) in one step that is on the disk when the call returns
// (Windows: MoveFileExW with replace and write-through); false on failure, in which case to is
// untouched.
[[nodiscard]] bool ReplaceFileWith(const std::string& from, const std::string& to);

// The one whole-file rewrite: writes bytes to tempPath (a file in the target's folder), flushes
// it to the disk, then renames it over path. A kill at any moment leaves the old file or the new
// one, never a mix or nothing. On failure the old file is untouched and the temporary file is
// removed.
[[nodiscard]] bool WriteFileAtomic(const std::string& path, const std::string& tempPath,
                                   std::string_view bytes);

// The same rewrite for a writer that produces its file piece by piece (a results file written
// through a whole run): the pieces go to the temporary file, and Commit flushes it and renames it
// over the target. Destroyed uncommitted, the temporary file goes and the old file stays.
// One thread at a time.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates (or truncates) tempPath for writing; others may read it meanwhile. An open file is
    // abandoned first.
    [[nodiscard]] bool Open(std::string path, std::string tempPath);
    // Appends bytes; after a failed write the file will not be committed.
    [[nodiscard]] bool Write(std::string_view bytes);
    // Flushes, closes and renames the temporary file over the target. False (the target untouched,
    // the temporary file removed) when anything failed, this step or an earlier write.
    [[nodiscard]] bool Commit();
    // Closes and removes the temporary file; the target stays as it was.
    void Abandon();
    [[nodiscard]] bool IsOpen() const noexcept { return m_file != -1; }
    // The open temporary file for code that writes to it itself: a HANDLE on Windows, a file
    // descriptor elsewhere.
    [[nodiscard]] intptr_t NativeHandle() const noexcept { return m_file; }
    [[nodiscard]] const std::string& Path() const noexcept { return m_path; }

private:
    intptr_t m_file = -1;
    bool m_failed = false;
    std::string m_path, m_tempPath;
};

[[nodiscard]] bool FileExists(const std::string& path);
// The size of a regular file, or nothing when it does not exist or cannot be examined.
[[nodiscard]] std::optional<uint64_t> FileSize(const std::string& path);
bool RemoveFile(const std::string& path);

} // namespace platform
