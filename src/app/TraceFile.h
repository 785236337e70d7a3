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

} // namespace app
