// The four shared operations on the scheduler's task and status files: read the list, add or
// replace a task, delete one (the rest renumbered), and change statuses (enable/disable, last run).
//
// Locking is the caller's: the program holds the scheduler data lock around each call, because the
// main window's thread (queue rebuild, due check) and the Scheduler client's thread (task list,
// editor) both read and rewrite the files. Nothing here takes a lock or keeps state between calls.
//
// Crash safety. A rewrite of the pair writes "Scheduler.tm2" (status) and "Scheduler.tmp" (tasks)
// in full, then renames the status file into place (the commit), then the task file. Every call
// first finishes or discards an interrupted rewrite: a "Scheduler.tm2" left over means the commit
// never happened (both temporary files are removed, the old pair stands); a "Scheduler.tmp" alone
// means it did (it is renamed into place, the new pair stands). So a kill at any moment leaves the
// old or the new task list, each task with its own status. A status-only rewrite goes through
// "Scheduler.tm2" with one atomic replace.
#pragma once

#include "scheduler/core/SchedulerClock.h"
#include "scheduler/core/TaskFile.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scheduler {

// Where the files live. The task file may be anywhere (`Scheduler`/`Data File`); its temporary
// file sits beside it. The status file and its temporary file sit in the program directory.
struct SchedulerPaths {
    std::string taskFile, taskTemp, statusFile, statusTemp;

    // programDirectory ends with a path separator ("C:\\Vantorix\\") or is empty.
    [[nodiscard]] static SchedulerPaths For(std::string_view taskFile, std::string_view programDirectory);
};

// The file system as the store sees it. Paths are UTF-8.
class ISchedulerFiles {
public:
    virtual ~ISchedulerFiles() = default;
    // The whole file; nothing when it is missing or cannot be read.
    [[nodiscard]] virtual std::optional<std::string> Read(const std::string& path) = 0;
    [[nodiscard]] virtual bool Exists(const std::string& path) = 0;
    // Creates or truncates path and writes bytes, flushed; false on any failure.
    [[nodiscard]] virtual bool Write(const std::string& path, std::string_view bytes) = 0;
    // Renames from over to; false on failure, to then untouched.
    [[nodiscard]] virtual bool Replace(const std::string& from, const std::string& to) = 0;
    // Write to temp then Replace over path; on failure path is untouched and temp removed.
    [[nodiscard]] virtual bool WriteAtomic(const std::string& path, const std::string& temp,
                                           std::string_view bytes) = 0;
    virtual bool Remove(const std::string& path) = 0;
};

// The real file system (platform/FileSystem).
class PlatformSchedulerFiles final : public ISchedulerFiles {
public:
    std::optional<std::string> Read(const std::string& path) override;
    bool Exists(const std::string& path) override;
    bool Write(const std::string& path, std::string_view bytes) override;
    bool Replace(const std::string& from, const std::string& to) override;
    bool WriteAtomic(const std::string& path, const std::string& temp, std::string_view bytes) override;
    bool Remove(const std::string& path) override;
};

struct StoreResult {
    bool ok = false;
    int number = 0;    // SetTaskInfo: the number the task has after the rewrite
    std::string error; // for the program trace when !ok
};

// Reads both files (after finishing an interrupted rewrite). A missing task file gives no tasks.
[[nodiscard]] TaskList LoadTasks(ISchedulerFiles& files, const SchedulerPaths& paths);

// The task with that number, or nothing.
[[nodiscard]] std::optional<Task> GetTaskInfo(ISchedulerFiles& files, const SchedulerPaths& paths,
                                              int number);

struct TaskFields {
    std::string name, schedule, command; // without surrounding double quotes
    std::string status{kDefaultStatus};  // without surrounding double quotes
};

// Replaces the task with that number, or appends it when no task has it (number 0: always
// append); every task is renumbered 1, 2, 3... in file order. A name that is empty or blanks only
// is stored as the client kind's name (the command's `Client` value). Fields holding a double
// quote or a line break are refused: they would end the field or the line early.
[[nodiscard]] StoreResult SetTaskInfo(ISchedulerFiles& files, const SchedulerPaths& paths,
                                      const ISchedulerClock& clock, int number, const TaskFields& fields);

// Removes the task with that number; its successors move down by one, each keeping its status.
[[nodiscard]] StoreResult DeleteTask(ISchedulerFiles& files, const SchedulerPaths& paths,
                                     const ISchedulerClock& clock, int number);

struct StatusChange {
    int number = 0;
    std::optional<std::string> statusText; // none: keep the old `Status` value (or "OK")
    std::optional<std::string> lastRun;    // "%m/%d/%Y %H:%M:%S"; none: keep the old one if any
};

// Rewrites the status file only, applying every change in one rewrite (numbers are not changed).
// Fails without writing when a change names no task.
[[nodiscard]] StoreResult SetTaskStatuses(ISchedulerFiles& files, const SchedulerPaths& paths,
                                          const ISchedulerClock& clock,
                                          std::span<const StatusChange> changes);
[[nodiscard]] StoreResult SetTaskStatus(ISchedulerFiles& files, const SchedulerPaths& paths,
                                        const ISchedulerClock& clock, const StatusChange& change);
// "Status=OK" or "Status=Disabled", keeping the last run.
[[nodiscard]] StoreResult SetTaskEnabled(ISchedulerFiles& files, const SchedulerPaths& paths,
                                         const ISchedulerClock& clock, int number, bool enabled);

// Finishes or discards an interrupted rewrite (see above). Every operation calls it first.
void RecoverInterruptedRewrite(ISchedulerFiles& files, const SchedulerPaths& paths);

} // namespace scheduler
