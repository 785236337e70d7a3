// The scheduler event log file ("Scheduler.log"), a ring of 1024-byte records. Opened on first use
// without truncation, other writers denied, and kept open for the run. Not thread-safe by itself:
// the application's task-log lock guards it.
#pragma once

#include "platform/EventLog.h"
#include "framework/UniqueHandle.h"

#include <string>

namespace app {

class CEventLogFile {
public:
    explicit CEventLogFile(std::string path) : m_path(std::move(path)) {}

    // Appends one record at the ring's write position; false when the file could not be opened or
    // written (the record is dropped; the next call tries to open it again).
    bool Append(const platform::EventRecord& record, uint64_t maxBytes);
    [[nodiscard]] const std::string& Path() const { return m_path; }
    void Close() { m_file.reset(); }

private:
    bool Open();

    std::string m_path;
    fw::UniqueFile m_file;
    uint64_t m_position = 0;
};

} // namespace app
