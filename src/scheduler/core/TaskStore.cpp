#include "scheduler/core/TaskStore.h"

#include "platform/CommandLine.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace scheduler {
namespace {

// The directory part of a path, separator included: up to its last "\" (or "/"), else up to its
// drive ":", else nothing (the current directory).
std::string DirectoryOf(std::string_view path) {
    size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos) return std::string(path.substr(0, slash + 1));
    size_t colon = path.find(':');
    if (colon != std::string_view::npos) return std::string(path.substr(0, colon + 1));
    return {};
}

const char* BadCharacterIn(std::string_view field) {
    if (field.find('"') != std::string_view::npos) return "a double quote";
    if (field.find_first_of("\r\n") != std::string_view::npos) return "a line break";
    if (field.find('\0') != std::string_view::npos) return "a zero byte";
    return nullptr;
}

StoreResult Fail(std::string error) {
    return StoreResult{false, 0, std::move(error)};
}

// Writes the pair: both temporary files in full, then the status file (the commit), then the task
// file. See the header for why this order.
StoreResult WritePair(ISchedulerFiles& files, const SchedulerPaths& paths, const TaskList& list,
                      const LocalTime& now) {
    const std::string statusText = BuildStatusFileText(list, now);
    const std::string taskText = BuildTaskFileText(list, now);
    if (!files.Write(paths.statusTemp, statusText)) {
        files.Remove(paths.statusTemp);
        return Fail("cannot write " + paths.statusTemp);
    }
    if (!files.Write(paths.taskTemp, taskText)) {
        files.Remove(paths.taskTemp);
        files.Remove(paths.statusTemp);
        return Fail("cannot write " + paths.taskTemp);
    }
    if (!files.Replace(paths.statusTemp, paths.statusFile)) {
        files.Remove(paths.taskTemp);
        files.Remove(paths.statusTemp);
        return Fail("cannot replace " + paths.statusFile);
    }
    if (!files.Replace(paths.taskTemp, paths.taskFile)) {
        // The status file already pairs with the new task list; the next call finishes the rename.
        return Fail("cannot replace " + paths.taskFile + "; the change is completed at the next read");
    }
    return StoreResult{true, 0, {}};
}

void Renumber(TaskList& list) {
    int n = 0;
    for (Task& t : list.tasks)
        t.number = ++n;
}

} // namespace

SchedulerPaths SchedulerPaths::For(std::string_view taskFile, std::string_view programDirectory) {
    SchedulerPaths p;
    p.taskFile = std::string(taskFile);
    p.taskTemp = DirectoryOf(taskFile) + "Scheduler.tmp";
    p.statusFile = std::string(programDirectory) + "Scheduler.da2";
    p.statusTemp = std::string(programDirectory) + "Scheduler.tm2";
    return p;
}

std::optional<std::string> PlatformSchedulerFiles::Read(const std::string& path) {
    return platform::ReadWholeFile(path);
}
bool PlatformSchedulerFiles::Exists(const std::string& path) {
    return platform::FileExists(path);
}
bool PlatformSchedulerFiles::Write(const std::string& path, std::string_view bytes) {
    return platform::WriteWholeFile(path, bytes);
}
bool PlatformSchedulerFiles::Replace(const std::string& from, const std::string& to) {
    return platform::ReplaceFileWith(from, to);
}
bool PlatformSchedulerFiles::WriteAtomic(const std::string& path, const std::string& temp,
                                         std::string_view bytes) {
    return platform::WriteFileAtomic(path, temp, bytes);
}
bool PlatformSchedulerFiles::Remove(const std::string& path) {
    return platform::RemoveFile(path);
}

void RecoverInterruptedRewrite(ISchedulerFiles& files, const SchedulerPaths& paths) {
    if (files.Exists(paths.statusTemp)) {
        files.Remove(paths.statusTemp);
        files.Remove(paths.taskTemp);
    } else if (files.Exists(paths.taskTemp)) {
        if (!files.Replace(paths.taskTemp, paths.taskFile)) files.Remove(paths.taskTemp);
    }
}

TaskList LoadTasks(ISchedulerFiles& files, const SchedulerPaths& paths) {
    RecoverInterruptedRewrite(files, paths);
    std::optional<std::string> taskText = files.Read(paths.taskFile);
    if (!taskText) return {};
    std::optional<std::string> statusText = files.Read(paths.statusFile);
    if (statusText) return ParseTaskFiles(*taskText, std::string_view(*statusText));
    return ParseTaskFiles(*taskText, std::nullopt);
}

std::optional<Task> GetTaskInfo(ISchedulerFiles& files, const SchedulerPaths& paths, int number) {
    TaskList list = LoadTasks(files, paths);
    if (const Task* t = list.Find(number)) return *t;
    return std::nullopt;
}

StoreResult SetTaskInfo(ISchedulerFiles& files, const SchedulerPaths& paths, const ISchedulerClock& clock,
                        int number, const TaskFields& fields) {
    for (std::string_view f : {std::string_view(fields.name), std::string_view(fields.schedule),
                               std::string_view(fields.command), std::string_view(fields.status)}) {
        if (const char* bad = BadCharacterIn(f))
            return Fail(platform::Format("a task field holds %s and cannot be stored: %.80s", bad,
                                         std::string(f).c_str()));
    }
    TaskList list = LoadTasks(files, paths);

    Task task;
    task.name = fields.name;
    if (platform::Trim(task.name).empty())
        task.name = platform::FilterCommandLine(fields.command, "Client").value_or("");
    task.schedule = fields.schedule;
    task.command = fields.command;
    task.status = fields.status.empty() ? std::string(kDefaultStatus) : fields.status;

    size_t index = list.tasks.size();
    for (size_t i = 0; i < list.tasks.size(); ++i)
        if (number != 0 && list.tasks[i].number == number) {
            index = i;
            break;
        }
    if (index == list.tasks.size())
        list.tasks.push_back(std::move(task));
    else
        list.tasks[index] = std::move(task);
    Renumber(list);

    StoreResult r = WritePair(files, paths, list, clock.ToLocal(clock.Now()).local);
    r.number = list.tasks[index].number;
    return r;
}

StoreResult DeleteTask(ISchedulerFiles& files, const SchedulerPaths& paths, const ISchedulerClock& clock,
                       int number) {
    TaskList list = LoadTasks(files, paths);
    size_t index = list.tasks.size();
    for (size_t i = 0; i < list.tasks.size(); ++i)
        if (list.tasks[i].number == number) {
            index = i;
            break;
        }
    if (index == list.tasks.size()) return Fail(platform::Format("no task %d to delete", number));
    list.tasks.erase(list.tasks.begin() + static_cast<std::ptrdiff_t>(index));
    // Comments keep their place relative to the tasks around them.
    for (auto& c : list.comments)
        if (c.first > index) --c.first;
    Renumber(list);
    return WritePair(files, paths, list, clock.ToLocal(clock.Now()).local);
}

StoreResult SetTaskStatuses(ISchedulerFiles& files, const SchedulerPaths& paths, const ISchedulerClock& clock,
                            std::span<const StatusChange> changes) {
    for (const StatusChange& c : changes)
        for (const auto* f : {&c.statusText, &c.lastRun})
            if (*f && BadCharacterIn(**f))
                return Fail(platform::Format("a status for task %d holds %s and cannot be stored", c.number,
                                             BadCharacterIn(**f)));
    TaskList list = LoadTasks(files, paths);
    for (const StatusChange& c : changes) {
        Task* task = nullptr;
        for (Task& t : list.tasks)
            if (t.number == c.number) {
                task = &t;
                break;
            }
        if (!task) return Fail(platform::Format("no task %d to set the status of", c.number));
        std::string text = c.statusText ? *c.statusText : StatusValue(task->status).value_or("OK");
        std::optional<std::string> lastRun = c.lastRun ? c.lastRun : LastRunValue(task->status);
        task->status = MakeStatus(text, lastRun ? std::optional<std::string_view>(*lastRun) : std::nullopt);
        task->statusText.clear();
    }
    const std::string text = BuildStatusFileText(list, clock.ToLocal(clock.Now()).local);
    if (!files.WriteAtomic(paths.statusFile, paths.statusTemp, text))
        return Fail("cannot replace " + paths.statusFile);
    return StoreResult{true, changes.empty() ? 0 : changes.front().number, {}};
}

StoreResult SetTaskStatus(ISchedulerFiles& files, const SchedulerPaths& paths, const ISchedulerClock& clock,
                          const StatusChange& change) {
    return SetTaskStatuses(files, paths, clock, std::span<const StatusChange>(&change, 1));
}

StoreResult SetTaskEnabled(ISchedulerFiles& files, const SchedulerPaths& paths, const ISchedulerClock& clock,
                           int number, bool enabled) {
    return SetTaskStatus(files, paths, clock,
                         StatusChange{number, enabled ? "OK" : "Disabled", std::nullopt});
}

} // namespace scheduler
