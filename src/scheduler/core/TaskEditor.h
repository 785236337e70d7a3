// What the Task Wizard edits, without a window: the edited task (client kind, name, schedule,
// parameter list), filled from the three fields of a task line and turned back into them on
// Finish; the keys the parameters page offers per client kind and the form of each key's value;
// the parameter list's Add/Update, Remove and Reset with the parameters they imply.
//
// Nothing typed may reach the task line unchecked: a "?" would add command-line items nobody chose
// ("x?Output File=C:\..." makes the client write that file) and a double quote or a line break
// would end the field or the line early, so names and values holding one are refused, naming the
// field. Repeat counts (minutes, days, weeks) below 1 are raised to 1, since the scheduler cannot
// compute a run from 0; a weekly task without a day and a monthly task without a month are refused.
//
// Pure functions; callable from any thread.
#pragma once

#include "clientframe/core/ParameterLimits.h"
#include "platform/Settings.h"
#include "scheduler/core/Schedule.h"
#include "scheduler/core/TaskFile.h"
#include "scheduler/core/TaskStore.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scheduler {

// The client kinds the wizard offers, in the order of its list.
inline constexpr std::array<std::string_view, 12> kEditorClients = {
    "Ping", "TraceRoute",  "Finger",  "WhoIs",       "QoD",        "NSLookUp",
    "Time", "PortScanner", "NetInfo", "MailChecker", "WindowList", "Scheduler"};

// The limits of the repeat counts and of the day of the month.
inline constexpr int kMaxMinutes = 1440;
inline constexpr int kMaxDays = 999;
inline constexpr int kMaxWeeks = 52;
inline constexpr int kMaxDayOfMonth = 31;

// A count typed or read from a file, brought into [1, high].
[[nodiscard]] int ClampRepeat(int value, int high);

// One parameter of the list: the item as written ("Address=host"); key and value split at the
// first "=".
struct Parameter {
    std::string key, value;
    bool hasValue = true; // false for a bare key written by hand ("Activate")

    [[nodiscard]] std::string Item() const { return hasValue ? key + "=" + value : key; }
    bool operator==(const Parameter&) const = default;
};

struct EditedTask {
    std::string client{"Ping"};
    std::string name; // as typed; empty: the client kind's name
    Schedule schedule;
    std::vector<Parameter> parameters;

    bool operator==(const EditedTask&) const = default;
};

// A new task: Ping, Daily once at the current time of day from today, every count 1.
[[nodiscard]] EditedTask NewEditedTask(const LocalTime& now);

struct EditorFill {
    std::optional<EditedTask> task;
    std::string error; // when there is none: why the task cannot be edited
};
// The pages' values from a task's three fields (surrounding double quotes allowed). A task whose
// line could not be read or whose schedule items cannot be read is not opened: rewriting it from
// defaults would lose what it holds. Counts below 1 read as 1.
[[nodiscard]] EditorFill FillEditedTask(std::string_view name, std::string_view schedule,
                                        std::string_view command, const LocalTime& now);

// Which part of the wizard a refusal concerns, so the window can show that page and control.
enum class EditorField { Name, Minutes, Days, Weeks, Weekdays, DayOfMonth, Months, Parameter };

struct EditorProblem {
    EditorField field = EditorField::Name;
    std::string message;
};

// Why a typed name or value cannot be written into a task line (it holds "?", a double quote or a
// line break), naming the field ("the task name", "the value of \"Address\""); nothing when it can.
[[nodiscard]] std::optional<std::string> CheckTaskText(std::string_view text, std::string_view field);

struct EditorBuild {
    std::optional<TaskFields> fields; // name, schedule and command without quotes; status unset
    std::optional<EditorProblem> problem;
};
// The three fields on Finish: the name (the client kind's when empty or blank), the schedule of the
// chosen kind and the client command. Counts are clamped; an unusable name, value or day choice is
// refused.
[[nodiscard]] EditorBuild BuildTaskFields(const EditedTask& task);

// The status Properties writes back: the old `Status` value (or "OK") and the old last run.
[[nodiscard]] std::string RebuiltStatus(std::string_view oldStatus);

// Whether the task line read before rewriting still holds what the pages were filled from. A
// Scheduler window elsewhere may have deleted or changed tasks meanwhile, and the number would then
// name another task.
[[nodiscard]] bool SameTaskLine(const Task& filledFrom, const Task& now);

struct RewriteResult {
    bool written = false;
    bool taskChanged = false; // the line no longer reads as when the pages were filled: nothing written
    std::string error;        // for the program trace when a rewrite failed
};
// Properties' OK: reads the task with the number `filledFrom` had, and only when its line still
// reads the same rewrites it with `fields` and its status rebuilt from the one it has now (so a run
// recorded meanwhile keeps its last run). The caller holds the scheduler data lock.
[[nodiscard]] RewriteResult RewriteEditedTask(ISchedulerFiles& files, const SchedulerPaths& paths,
                                              const ISchedulerClock& clock, const Task& filledFrom,
                                              const TaskFields& fields);

// The parameter list of a client command's parameter text (items split at "?").
[[nodiscard]] std::vector<Parameter> ParseParameters(std::string_view text);
// The parameter text of a list ("Address=host?Packets=4").
[[nodiscard]] std::string JoinParameters(std::span<const Parameter> list);
// The read-only list on the page: one item a line, CR LF between lines.
[[nodiscard]] std::string ParameterListText(std::span<const Parameter> list);

// How a key's value is entered.
enum class ValueForm {
    Choice,   // the Value list (Booleans, protocols, services, ...)
    Number,   // the numeric edit with its spin
    Text,     // the text edit
    File,     // the text edit with the browse button for an output file
    HostFile, // the text edit with the browse button that locates a file of hosts
};

struct KeyForm {
    ValueForm form = ValueForm::Text;
    int low = 0, high = 0; // Number: the spin's range
};

// The keys offered for a client kind: the eight common keys first, then the kind's own. Unknown
// kinds get the common keys.
[[nodiscard]] std::vector<std::string_view> OfferedKeys(std::string_view client);
// Number keys take their limits from clientframe::LimitsOf; window corners need the screen's size.
[[nodiscard]] KeyForm FormOfKey(std::string_view key, clientframe::ScreenSize screen = {});

// The Value list of a Choice key. "Type Of Search" gives NSLookUp's search names, "Account" "All
// Accounts" and the configured account names (read from the settings); empty for other forms.
[[nodiscard]] std::vector<std::string> ValueChoices(std::string_view key,
                                                    const platform::ISettings& settings);

// The "Account" value after one more name was chosen from its list: the names form a comma list;
// "All Accounts" stands alone; a name already in the list is not repeated.
[[nodiscard]] std::string AddAccountChoice(std::string_view current, std::string_view chosen);

// Whether the list holds that key (the button then reads "Upd&ate" rather than "&Add").
[[nodiscard]] bool HasParameter(std::span<const Parameter> list, std::string_view key);

struct ParameterChange {
    std::vector<Parameter> list;
    std::string error; // set when nothing was changed: why
};
// Add or Update: the key's value replaced, or key=value appended; then the implied parameters:
// "Run In Background" TRUE adds "Activate=TRUE", "Quit Vantorix" TRUE adds "Quit Client=TRUE",
// each when absent. Refused (list unchanged) for a key not offered for the kind, an empty value, or
// a value CheckTaskText refuses.
[[nodiscard]] ParameterChange AddParameter(std::span<const Parameter> list, std::string_view client,
                                           std::string_view key, std::string_view value);
[[nodiscard]] std::vector<Parameter> RemoveParameter(std::span<const Parameter> list, std::string_view key);

} // namespace scheduler
