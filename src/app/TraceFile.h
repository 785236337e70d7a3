// One trace file ("Vantorix.trace" or "Network.trace"): created anew the first time in a run that
// something is written, with the file header, other writers denied. Not thread-safe by itself: the
// application's trace lock guards both trace files.
#pragma once

#include "framework/UniqueHandle.h"

#include <string>
#include <string_view>

namespace app {

class CTraceFile {
public:
    CTraceFile(std::string path, std::string title) : m_path(std::move(path)), m_title(std::move(title)) {}

    // Opens the file (and writes its header) on first use; false when it could not be opened or
    // written, in which case the text is dropped and the next call tries again.
    bool Write(std::string_view text);
    [[nodiscard]] bool IsOpen() const { return static_cast<bool>(m_file); }
    void Close() { m_file.reset(); }
    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_title;
    fw::UniqueFile m_file;
};

// Writes all bytes to an open file handle; false on any short or failed write.
bool WriteAll(HANDLE file, std::string_view bytes);

// The current local time as a std::tm (with its weekday), for the text formats.
[[nodiscard]] struct tm LocalTimeNow();
// The calendar fields of a SYSTEMTIME as a std::tm (tm_isdst 0).
[[nodiscard]] struct tm TmFromSystemTime(const SYSTEMTIME& st);

} // namespace app
