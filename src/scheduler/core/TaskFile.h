// The scheduler's task file ("Scheduler.dat") and status file ("Scheduler.da2") as text: reading
// both into one task list, and writing the pair back. No file access here (TaskStore does that).
//
// Task line:   3 "Name" "Daily?Time=08:00:00?Every Day?Date=01/05/2002" "Client=Ping?Address=host"
// Status line: 3 "Status=OK?Last Run=01/05/2002 08:00:05"
// Both files begin with three comment lines (regenerated at every write) and are written with CR LF;
// LF alone is read as well. A line whose leading digits are missing or 0 is a comment. A status
// belongs to the task with the same number at the head of its line, wherever the line stands, so a
// comment line or a half-finished rewrite cannot hand one task's status to another.
#pragma once

#include "scheduler/core/SchedulerClock.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scheduler {

inline constexpr std::string_view kDefaultStatus = "Status=OK";

struct Task {
    int number = 0;       // the number at the head of its line
    std::string name;     // the three fields, without their double quotes; their text is kept as it
    std::string schedule; // stands (blanks included)
    std::string command;
    std::string status{kDefaultStatus}; // the status string without its double quotes
    // Why the line cannot be run (fields unreadable, number used twice); empty for a good task.
    // Such a line is kept as it stands when the files are rewritten, so nothing typed is lost.
    std::string problem;
    // The task line after its number, blanks trimmed; written back unchanged for untouched tasks.
    std::string lineText;
    // The status line after its number, blanks trimmed (quotes included); empty when it had none.
    std::string statusText;

    [[nodiscard]] bool Runnable() const { return problem.empty(); }
};

struct TaskList {
    std::vector<Task> tasks; // every line with a task number, in file order
    // Comment lines of the task file other than its three header lines, with the index of the task
    // they stand before (tasks.size(): after the last), so a rewrite keeps them in place.
    std::vector<std::pair<size_t, std::string>> comments;
    // One trace text per line that could not be read, naming the file and line.
    std::vector<std::string> problems;

    [[nodiscard]] const Task* Find(int number) const;
};

// Reads the pair. A missing task file means no tasks (pass nothing); a missing status file gives
// every task "Status=OK".
[[nodiscard]] TaskList ParseTaskFiles(std::string_view taskText, std::optional<std::string_view> statusText);

// The three header lines with the given local time, CR LF ended.
[[nodiscard]] std::string HeaderLines(const LocalTime& now);
// One task line from its fields: number, blank, the three fields in double quotes.
[[nodiscard]] std::string TaskLine(int number, std::string_view name, std::string_view schedule,
                                   std::string_view command);

// The files' text for a task list, numbers as they stand in `list` (callers renumber first).
// Lines with a problem are written with their text unchanged; statuses missing from the status
// file are written as "Status=OK".
[[nodiscard]] std::string BuildTaskFileText(const TaskList& list, const LocalTime& now);
[[nodiscard]] std::string BuildStatusFileText(const TaskList& list, const LocalTime& now);

// Items of a status string.
[[nodiscard]] std::optional<std::string> StatusValue(std::string_view status);  // the `Status` item
[[nodiscard]] std::optional<std::string> LastRunValue(std::string_view status); // the `Last Run` item
// "Status=<text>" followed by "?Last Run=<time>" when there is one.
[[nodiscard]] std::string MakeStatus(std::string_view statusText, std::optional<std::string_view> lastRun);

// Takes off one pair of surrounding double quotes.
[[nodiscard]] std::string_view StripQuotes(std::string_view s);

} // namespace scheduler
