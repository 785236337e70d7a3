#include "scheduler/core/TaskEditor.h"

#include "clientframe/core/ParameterLimits.h"
#include "mailchecker/core/MailAccounts.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "query/core/DnsTypes.h"

#include <algorithm>

namespace scheduler {

namespace {

// The keys every kind is offered, in the order of the list.
constexpr std::array<std::string_view, 8> kCommonKeys = {"Activate",          "Quit Client", "Quit Vantorix",
                                                         "Run In Background", "TopLeftX",    "TopLeftY",
                                                         "BottomRightX",      "BottomRightY"};

struct KindKeys {
    std::string_view client;
    std::vector<std::string_view> keys;
};

const std::vector<KindKeys>& KindKeyTable() {
    static const std::vector<KindKeys> table = {
        {"Ping",
         {"Address", "Tasks", "Timeout", "Delay", "Packets", "Packet Size", "Don't Fragment",
          "Resolve Hostnames", "ICMP Implementation", "Mode", "Output File", "Output Type"}},
        {"TraceRoute", {"Address", "Tasks", "Timeout", "Delay", "Start Hop", "End Hop"}},
        {"Finger",
         {"Server", "Query", "Verbose", "Clear Output", "Output File", "Output Type", "Session Header"}},
        {"WhoIs",
         {"Server", "Query", "Verbose", "Clear Output", "Domain Sweep", "Smart WhoIs", "Output File",
          "Output Type"}},
        {"QoD", {"Server", "Protocol", "Clear Output", "Output File", "Output Type", "Session Header"}},
        {"NSLookUp", {"Server", "Query", "Type Of Search", "Protocol", "Verbose"}},
        {"Time", {"Server", "Protocol", "Service", "Synchronize Clock", "Clear Output"}},
        {"PortScanner",
         {"Address", "Port", "Tasks", "Timeout", "Delay", "Resolve Hostnames", "Resolve Services",
          "Output File", "Output Type"}},
        {"NetInfo", {"Info"}},
        {"MailChecker", {"Account", "Output File", "Session Header"}},
        {"WindowList", {"Always On Top", "Close On Start", "Close On Switch"}},
    };
    return table;
}

constexpr std::array<std::string_view, 16> kBooleanKeys = {
    "Activate",         "Quit Client",       "Quit Vantorix",  "Run In Background",
    "Don't Fragment",   "Resolve Hostnames", "Verbose",        "Clear Output",
    "Session Header",   "Domain Sweep",      "Smart WhoIs",    "Synchronize Clock",
    "Resolve Services", "Always On Top",     "Close On Start", "Close On Switch"};

struct ChoiceList {
    std::string_view key;
    std::vector<std::string_view> values;
};

const std::vector<ChoiceList>& ChoiceTable() {
    static const std::vector<ChoiceList> table = {
        {"Protocol", {"TCP", "UDP"}},
        {"Service", {"Time", "Daytime", "SNTP"}},
        {"ICMP Implementation", {"Raw Sockets", "ICMP.DLL"}},
        {"Mode", {"Normal", "Advanced"}},
        {"Output Type", {"Hosts File", "Text File", "Semicolon Delimited File"}},
    };
    return table;
}

bool IsBoolean(std::string_view key) {
    return std::find(kBooleanKeys.begin(), kBooleanKeys.end(), key) != kBooleanKeys.end();
}

bool IsTrue(std::string_view value) {
    return platform::EqualsNoCase(platform::Trim(value), "TRUE");
}

} // namespace

int ClampRepeat(int value, int high) {
    return std::clamp(value, 1, high);
}

EditedTask NewEditedTask(const LocalTime& now) {
    EditedTask t;
    t.schedule.kind = ScheduleKind::Daily;
    t.schedule.time = LocalTime{1970, 1, 1, now.hour, now.minute, now.second};
    t.schedule.date = LocalTime{now.year, now.month, now.day};
    return t;
}

EditorFill FillEditedTask(std::string_view name, std::string_view schedule, std::string_view command,
                          const LocalTime& now) {
    EditedTask t = NewEditedTask(now);
    t.name = std::string(StripQuotes(name));
    const ScheduleParse parsed = ParseSchedule(schedule);
    if (!parsed.schedule)
        return EditorFill{std::nullopt, "Its schedule cannot be read: " + parsed.error + "."};
    Schedule s = *parsed.schedule;
    // A schedule without a date (written by hand) starts today, as a new one would.
    if (s.kind == ScheduleKind::Daily && s.date == LocalTime{}) s.date = t.schedule.date;
    s.minutes = ClampRepeat(s.minutes, kMaxMinutes);
    s.days = ClampRepeat(s.days, kMaxDays);
    s.weeks = ClampRepeat(s.weeks, kMaxWeeks);
    if (!s.byOrdinal) s.dayNumber = ClampRepeat(s.dayNumber, kMaxDayOfMonth);
    t.schedule = s;
    const ClientCommand c = ParseClientCommand(command);
    t.client = c.client;
    t.parameters = ParseParameters(c.parameters);
    return EditorFill{std::move(t), {}};
}

std::optional<std::string> CheckTaskText(std::string_view text, std::string_view field) {
    const std::string what(field);
    if (text.find('?') != std::string_view::npos)
        return platform::Format("%s cannot contain \"?\": it separates the items of a task's command line.",
                                what.c_str());
    if (text.find('"') != std::string_view::npos)
        return platform::Format("%s cannot contain a double quote: it ends the fields of a task line.",
                                what.c_str());
    for (unsigned char ch : text)
        if (ch < 0x20 || ch == 0x7f)
            return platform::Format("%s cannot contain a line break or another control character.",
                                    what.c_str());
    return std::nullopt;
}

EditorBuild BuildTaskFields(const EditedTask& task) {
    auto refuse = [](EditorField field, std::string message) {
        return EditorBuild{std::nullopt, EditorProblem{field, std::move(message)}};
    };
    if (auto bad = CheckTaskText(task.name, "The task name")) return refuse(EditorField::Name, *bad);
    if (std::find(kEditorClients.begin(), kEditorClients.end(), task.client) == kEditorClients.end())
        return refuse(EditorField::Name, "Choose the client the task runs.");
    for (const Parameter& p : task.parameters) {
        if (auto bad = CheckTaskText(p.key, "A parameter's name"))
            return refuse(EditorField::Parameter, *bad);
        if (auto bad = CheckTaskText(p.value, platform::Format("The value of \"%s\"", p.key.c_str())))
            return refuse(EditorField::Parameter, *bad);
        if (p.key.find('=') != std::string::npos || platform::Trim(p.key).empty())
            return refuse(EditorField::Parameter, "A parameter has no name.");
    }
    Schedule s = task.schedule;
    s.minutes = ClampRepeat(s.minutes, kMaxMinutes);
    s.days = ClampRepeat(s.days, kMaxDays);
    s.weeks = ClampRepeat(s.weeks, kMaxWeeks);
    if (!s.byOrdinal) s.dayNumber = ClampRepeat(s.dayNumber, kMaxDayOfMonth);
    if (s.kind == ScheduleKind::Weekly &&
        std::none_of(s.weekdays.begin(), s.weekdays.end(), [](bool b) { return b; }))
        return refuse(EditorField::Weekdays, "Select at least one day of the week on which the task runs.");
    if (s.kind == ScheduleKind::Monthly &&
        std::none_of(s.months.begin(), s.months.end(), [](bool b) { return b; }))
        return refuse(EditorField::Months, "Select at least one month in which the task runs.");
    if (s.kind == ScheduleKind::Monthly && s.byOrdinal &&
        (s.ordinal < 1 || s.ordinal > 5 || s.ordinalWeekday < 0 || s.ordinalWeekday > 6))
        return refuse(EditorField::DayOfMonth, "Choose the day of the month on which the task runs.");

    TaskFields fields;
    const std::string_view trimmed = platform::Trim(task.name);
    fields.name = trimmed.empty() ? task.client : task.name;
    fields.schedule = BuildSchedule(s);
    fields.command = BuildClientCommand(ClientCommand{task.client, JoinParameters(task.parameters)});
    return EditorBuild{std::move(fields), std::nullopt};
}

std::string RebuiltStatus(std::string_view oldStatus) {
    const std::string text = StatusValue(StripQuotes(oldStatus)).value_or("OK");
    const std::optional<std::string> lastRun = LastRunValue(StripQuotes(oldStatus));
    return MakeStatus(text, lastRun ? std::optional<std::string_view>(*lastRun) : std::nullopt);
}

bool SameTaskLine(const Task& filledFrom, const Task& now) {
    return filledFrom.name == now.name && filledFrom.schedule == now.schedule &&
           filledFrom.command == now.command && filledFrom.problem == now.problem;
}

RewriteResult RewriteEditedTask(ISchedulerFiles& files, const SchedulerPaths& paths,
                                const ISchedulerClock& clock, const Task& filledFrom,
                                const TaskFields& fields) {
    const std::optional<Task> now = GetTaskInfo(files, paths, filledFrom.number);
    if (!now || !SameTaskLine(filledFrom, *now)) return RewriteResult{false, true, {}};
    TaskFields write = fields;
    write.status = RebuiltStatus(now->status);
    const StoreResult r = SetTaskInfo(files, paths, clock, filledFrom.number, write);
    return RewriteResult{r.ok, false, r.error};
}

std::vector<Parameter> ParseParameters(std::string_view text) {
    std::vector<Parameter> list;
    while (!text.empty()) {
        const size_t q = text.find('?');
        const std::string_view item = text.substr(0, q);
        text = q == std::string_view::npos ? std::string_view() : text.substr(q + 1);
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            list.push_back(Parameter{std::string(item), {}, false});
        else
            list.push_back(
                Parameter{std::string(item.substr(0, eq)), std::string(item.substr(eq + 1)), true});
    }
    return list;
}

std::string JoinParameters(std::span<const Parameter> list) {
    std::string out;
    for (const Parameter& p : list) {
        if (!out.empty()) out += "?";
        out += p.Item();
    }
    return out;
}

std::string ParameterListText(std::span<const Parameter> list) {
    std::string out;
    for (const Parameter& p : list) {
        if (!out.empty()) out += "\r\n";
        out += p.Item();
    }
    return out;
}

std::vector<std::string_view> OfferedKeys(std::string_view client) {
    std::vector<std::string_view> keys(kCommonKeys.begin(), kCommonKeys.end());
    for (const KindKeys& k : KindKeyTable())
        if (k.client == client) keys.insert(keys.end(), k.keys.begin(), k.keys.end());
    return keys;
}

KeyForm FormOfKey(std::string_view key, clientframe::ScreenSize screen) {
    if (IsBoolean(key) || key == "Type Of Search" || key == "Account") return KeyForm{ValueForm::Choice};
    for (const ChoiceList& c : ChoiceTable())
        if (c.key == key) return KeyForm{ValueForm::Choice};
    // The spin limits are the address bar's, shared with the clients that read the keys.
    if (auto limits = clientframe::LimitsOf(key, screen))
        return KeyForm{ValueForm::Number, limits->min, limits->max};
    if (key == "Output File") return KeyForm{ValueForm::File};
    if (key == "Address") return KeyForm{ValueForm::HostFile};
    return KeyForm{ValueForm::Text};
}

std::vector<std::string> ValueChoices(std::string_view key, const platform::ISettings& settings) {
    std::vector<std::string> out;
    if (IsBoolean(key)) return {"TRUE", "FALSE"};
    if (key == "Type Of Search") {
        for (const dns::SearchType& t : dns::kSearchTypes)
            out.emplace_back(t.displayName);
        return out;
    }
    if (key == "Account") {
        out.emplace_back(mailchecker::kAllAccounts);
        for (const mailchecker::MailAccount& a : mailchecker::LoadMailAccounts(settings).accounts)
            out.push_back(a.name);
        return out;
    }
    for (const ChoiceList& c : ChoiceTable())
        if (c.key == key) out.assign(c.values.begin(), c.values.end());
    return out;
}

std::string AddAccountChoice(std::string_view current, std::string_view chosen) {
    if (chosen == mailchecker::kAllAccounts) return std::string(chosen);
    current = platform::Trim(current);
    if (current.empty() || current == mailchecker::kAllAccounts) return std::string(chosen);
    std::string_view rest = current;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        if (platform::Trim(rest.substr(0, comma)) == chosen) return std::string(current);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return std::string(current) + "," + std::string(chosen);
}

bool HasParameter(std::span<const Parameter> list, std::string_view key) {
    return std::any_of(list.begin(), list.end(), [&](const Parameter& p) { return p.key == key; });
}

ParameterChange AddParameter(std::span<const Parameter> list, std::string_view client, std::string_view key,
                             std::string_view value) {
    ParameterChange change{{list.begin(), list.end()}, {}};
    const std::vector<std::string_view> offered = OfferedKeys(client);
    if (std::find(offered.begin(), offered.end(), key) == offered.end()) {
        change.error = platform::Format("\"%s\" is not a parameter of the %s client.",
                                        std::string(key).c_str(), std::string(client).c_str());
        return change;
    }
    const std::string field = platform::Format("The value of \"%s\"", std::string(key).c_str());
    if (auto bad = CheckTaskText(value, field)) {
        change.error = *bad;
        return change;
    }
    if (platform::Trim(value).empty()) {
        change.error = field + " is empty.";
        return change;
    }
    auto set = [&](std::string_view k, std::string_view v) {
        for (Parameter& p : change.list)
            if (p.key == k) {
                p.value = std::string(v);
                p.hasValue = true;
                return;
            }
        change.list.push_back(Parameter{std::string(k), std::string(v), true});
    };
    set(key, value);
    // A run in the background or one that ends the program needs what makes it do its work unseen.
    if (key == "Run In Background" && IsTrue(value) && !HasParameter(change.list, "Activate"))
        set("Activate", "TRUE");
    if (key == "Quit Vantorix" && IsTrue(value) && !HasParameter(change.list, "Quit Client"))
        set("Quit Client", "TRUE");
    return change;
}

std::vector<Parameter> RemoveParameter(std::span<const Parameter> list, std::string_view key) {
    std::vector<Parameter> out;
    for (const Parameter& p : list)
        if (p.key != key) out.push_back(p);
    return out;
}

} // namespace scheduler
