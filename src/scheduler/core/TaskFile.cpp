#include "scheduler/core/TaskFile.h"

#include "platform/CommandLine.h"
#include "platform/Text.h"

#include <unordered_map>

namespace scheduler {
namespace {

constexpr std::string_view kHeader1 = "# Scheduler Configuration File";
constexpr std::string_view kHeader2Prefix = "# Last Update:";
constexpr std::string_view kHeader3 = "#";
constexpr std::string_view kEol = "\r\n";

// Blanks only: tabs and the like inside fields are text.
std::string_view TrimBlanks(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// The task number at the head of a line (0 when the line has none) and the text after it.
int LeadingNumber(std::string_view line, std::string_view& rest) {
    size_t i = 0;
    long long n = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        if (n < 1000000000) n = n * 10 + (line[i] - '0');
        ++i;
    }
    rest = line.substr(i);
    // Numbers past what a task list can hold are not task numbers anyone wrote.
    if (i == 0 || n > 999999999) return 0;
    return static_cast<int>(n);
}

// Reads `"field"` after optional blanks. Nothing when the quotes are not there.
std::optional<std::string_view> ReadQuotedField(std::string_view& rest) {
    rest = rest.substr(std::min(rest.find_first_not_of(' '), rest.size()));
    if (rest.empty() || rest.front() != '"') return std::nullopt;
    size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view field = rest.substr(1, close - 1);
    rest = rest.substr(close + 1);
    return field;
}

bool IsHeaderLine(size_t index, std::string_view line) {
    switch (index) {
    case 0:
        return line == kHeader1;
    case 1:
        return line.substr(0, kHeader2Prefix.size()) == kHeader2Prefix;
    case 2:
        return line == kHeader3;
    default:
        return false;
    }
}

std::optional<std::string> ItemValue(std::string_view status, std::string_view key) {
    return platform::FilterCommandLine(StripQuotes(TrimBlanks(status)), key);
}

} // namespace

std::string_view StripQuotes(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

const Task* TaskList::Find(int number) const {
    for (const Task& t : tasks)
        if (t.number == number) return &t;
    return nullptr;
}

TaskList ParseTaskFiles(std::string_view taskText, std::optional<std::string_view> statusText) {
    TaskList list;

    // Statuses by number; the first line of a number wins.
    std::unordered_map<int, std::string> statuses;
    if (statusText) {
        int lineNo = 0; // printed with %d: not every C runtime knows %zu
        for (std::string_view line : platform::SplitLines(*statusText)) {
            ++lineNo;
            std::string_view rest;
            int number = LeadingNumber(line, rest);
            if (number == 0) continue;
            std::string text(TrimBlanks(rest));
            if (statuses.count(number)) {
                list.problems.push_back(platform::Format(
                    "Scheduler.da2 line %d: a second status for task %d is ignored", lineNo, number));
                continue;
            }
            statuses.emplace(number, std::move(text));
        }
    }

    std::unordered_map<int, size_t> seen;
    int lineNo = 0; // printed with %d: not every C runtime knows %zu
    for (std::string_view line : platform::SplitLines(taskText)) {
        ++lineNo;
        std::string_view rest;
        int number = LeadingNumber(line, rest);
        if (number == 0) {
            if (!IsHeaderLine(static_cast<size_t>(lineNo - 1), line))
                list.comments.emplace_back(list.tasks.size(), std::string(line));
            continue;
        }
        Task task;
        task.number = number;
        task.lineText = std::string(TrimBlanks(rest));
        std::string_view fields = rest;
        auto name = ReadQuotedField(fields);
        auto schedule = name ? ReadQuotedField(fields) : std::nullopt;
        auto command = schedule ? ReadQuotedField(fields) : std::nullopt;
        if (!command) {
            const char* which = !name ? "name" : !schedule ? "schedule" : "client command";
            task.problem = platform::Format(
                "Scheduler.dat line %d: task %d has no %s in double quotes; the line is kept but never run",
                lineNo, number, which);
        } else if (!TrimBlanks(fields).empty()) {
            task.problem = platform::Format("Scheduler.dat line %d: task %d has text after its client "
                                            "command; the line is kept but never run",
                                            lineNo, number);
        } else {
            task.name = std::string(*name);
            task.schedule = std::string(*schedule);
            task.command = std::string(*command);
        }
        if (auto it = seen.find(number); it != seen.end() && task.problem.empty()) {
            task.problem = platform::Format(
                "Scheduler.dat line %d: task number %d is used twice; this line is kept but never run",
                lineNo, number);
        }
        seen.emplace(number, list.tasks.size());
        if (auto it = statuses.find(number); it != statuses.end()) {
            task.statusText = it->second;
            task.status = std::string(StripQuotes(it->second));
        }
        if (!task.problem.empty()) list.problems.push_back(task.problem);
        list.tasks.push_back(std::move(task));
    }
    return list;
}

std::string HeaderLines(const LocalTime& now) {
    std::string s;
    s += kHeader1;
    s += kEol;
    s += kHeader2Prefix;
    s += ' ';
    s += FormatHeaderTime(now);
    s += kEol;
    s += kHeader3;
    s += kEol;
    return s;
}

std::string TaskLine(int number, std::string_view name, std::string_view schedule, std::string_view command) {
    std::string s = std::to_string(number);
    for (std::string_view field : {name, schedule, command}) {
        s += " \"";
        s += field;
        s += '"';
    }
    return s;
}

std::string BuildTaskFileText(const TaskList& list, const LocalTime& now) {
    std::string out = HeaderLines(now);
    size_t nextComment = 0;
    auto commentsBefore = [&](size_t index) {
        while (nextComment < list.comments.size() && list.comments[nextComment].first <= index) {
            out += list.comments[nextComment++].second;
            out += kEol;
        }
    };
    for (size_t i = 0; i < list.tasks.size(); ++i) {
        commentsBefore(i);
        const Task& t = list.tasks[i];
        if (t.lineText.empty() && t.problem.empty())
            out += TaskLine(t.number, t.name, t.schedule, t.command);
        else
            out += std::to_string(t.number) + " " + t.lineText;
        out += kEol;
    }
    commentsBefore(list.tasks.size());
    return out;
}

std::string BuildStatusFileText(const TaskList& list, const LocalTime& now) {
    std::string out = HeaderLines(now);
    for (const Task& t : list.tasks) {
        out += std::to_string(t.number);
        out += ' ';
        out += t.statusText.empty() ? "\"" + t.status + "\"" : t.statusText;
        out += kEol;
    }
    return out;
}

std::optional<std::string> StatusValue(std::string_view status) {
    return ItemValue(status, "Status");
}

std::optional<std::string> LastRunValue(std::string_view status) {
    return ItemValue(status, "Last Run");
}

std::string MakeStatus(std::string_view statusText, std::optional<std::string_view> lastRun) {
    std::string s = "Status=";
    s += statusText;
    if (lastRun) {
        s += "?Last Run=";
        s += *lastRun;
    }
    return s;
}

} // namespace scheduler
