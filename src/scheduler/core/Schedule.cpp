#include "scheduler/core/Schedule.h"

#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "scheduler/core/TaskFile.h"

#include <vector>

namespace scheduler {
namespace {

std::string TimeText(const LocalTime& t) {
    return platform::Format("%02d:%02d:%02d", t.hour, t.minute, t.second);
}

std::string DateText(const LocalTime& t) {
    return platform::Format("%02d/%02d/%04d", t.month, t.day, t.year);
}

class Items {
public:
    explicit Items(std::string_view line) : m_items(platform::SplitCommandLine(line)) {}
    std::string_view Kind() const { return m_items.empty() ? std::string_view() : m_items.front().key; }
    std::optional<std::string_view> Find(std::string_view key) const {
        for (const auto& item : m_items)
            if (item.key == key) return item.value;
        return std::nullopt;
    }
    bool Flag(std::string_view key) const {
        auto v = Find(key);
        return v && platform::BooleanIntValue(*v) != 0;
    }

private:
    std::vector<platform::CommandLineItem> m_items;
};

ScheduleParse Error(const char* fmt, std::string_view item) {
    return ScheduleParse{std::nullopt, platform::Format(fmt, std::string(item).c_str())};
}

} // namespace

std::string BuildSchedule(const Schedule& s) {
    std::string out;
    switch (s.kind) {
    case ScheduleKind::Daily:
        out = "Daily";
        out += s.everyMinutes ? "?Minutes=" + std::to_string(s.minutes) : "?Time=" + TimeText(s.time);
        switch (s.repeat) {
        case DailyRepeat::EveryDay:
            out += "?Every Day";
            break;
        case DailyRepeat::Weekdays:
            out += "?Weekdays";
            break;
        case DailyRepeat::EveryNDays:
            out += "?Days=" + std::to_string(s.days);
            break;
        }
        out += "?Date=" + DateText(s.date);
        break;
    case ScheduleKind::Weekly:
        out = "Weekly?Time=" + TimeText(s.time) + "?Weeks=" + std::to_string(s.weeks);
        for (size_t i = 0; i < kWeekdayNames.size(); ++i)
            if (s.weekdays[i]) out += "?" + std::string(kWeekdayNames[i]);
        break;
    case ScheduleKind::Monthly:
        out = "Monthly?Time=" + TimeText(s.time) + "?Day=";
        if (s.byOrdinal && s.ordinal >= 1 && s.ordinal <= 5 && s.ordinalWeekday >= 0 && s.ordinalWeekday < 7)
            out += std::string(kOrdinalNames[static_cast<size_t>(s.ordinal - 1)]) + " " +
                   std::string(kWeekdayNames[static_cast<size_t>(s.ordinalWeekday)]);
        else
            out += std::to_string(s.dayNumber);
        for (size_t i = 0; i < kMonthFlags.size(); ++i)
            if (s.months[i]) out += "?" + std::string(kMonthFlags[i]);
        break;
    case ScheduleKind::OnStart:
        out = "OnStart";
        break;
    }
    return out;
}

ScheduleParse ParseSchedule(std::string_view text) {
    const Items items(StripQuotes(text));
    Schedule s;
    const std::string_view kind = items.Kind();
    auto readTime = [&](Schedule& into) -> std::optional<std::string> {
        auto t = items.Find("Time");
        if (!t) return std::string("no Time");
        auto parsed = ParseTimeOfDay(*t);
        if (!parsed) return platform::Format("Time=%s is not a time of day", std::string(*t).c_str());
        into.time = *parsed;
        return std::nullopt;
    };
    if (kind == "Daily") {
        s.kind = ScheduleKind::Daily;
        if (auto m = items.Find("Minutes")) {
            s.everyMinutes = true;
            s.minutes = platform::BooleanIntValue(*m);
        } else if (auto err = readTime(s)) {
            return ScheduleParse{std::nullopt, *err};
        }
        if (items.Flag("Every Day")) {
            s.repeat = DailyRepeat::EveryDay;
        } else if (items.Flag("Weekdays")) {
            s.repeat = DailyRepeat::Weekdays;
        } else if (auto d = items.Find("Days")) {
            s.repeat = DailyRepeat::EveryNDays;
            s.days = platform::BooleanIntValue(*d);
        }
        if (auto d = items.Find("Date")) {
            auto date = ParseScheduleDate(*d);
            if (!date) return Error("Date=%s is not a date", *d);
            s.date = *date;
        }
    } else if (kind == "Weekly") {
        s.kind = ScheduleKind::Weekly;
        if (auto err = readTime(s)) return ScheduleParse{std::nullopt, *err};
        if (auto w = items.Find("Weeks")) s.weeks = platform::BooleanIntValue(*w);
        for (size_t i = 0; i < kWeekdayNames.size(); ++i)
            s.weekdays[i] = items.Flag(kWeekdayNames[i]);
    } else if (kind == "Monthly") {
        s.kind = ScheduleKind::Monthly;
        if (auto err = readTime(s)) return ScheduleParse{std::nullopt, *err};
        const std::string_view day = items.Find("Day").value_or("");
        if (!day.empty() && day.find_first_not_of("0123456789") == std::string_view::npos) {
            s.dayNumber = platform::BooleanIntValue(day);
        } else {
            // The ordinal is the first word, the weekday the name after the blank.
            const size_t blank = day.find(' ');
            const std::string_view word = day.substr(0, blank);
            const std::string_view name =
                blank == std::string_view::npos ? std::string_view() : platform::Trim(day.substr(blank + 1));
            s.byOrdinal = true;
            s.ordinal = 0;
            s.ordinalWeekday = -1;
            for (size_t i = 0; i < kOrdinalNames.size(); ++i)
                if (word == kOrdinalNames[i]) s.ordinal = static_cast<int>(i) + 1;
            for (size_t i = 0; i < kWeekdayNames.size(); ++i)
                if (name == kWeekdayNames[i]) s.ordinalWeekday = static_cast<int>(i);
            if (s.ordinal == 0 || s.ordinalWeekday < 0) return Error("Day=%s is no day of the month", day);
        }
        for (size_t i = 0; i < kMonthFlags.size(); ++i)
            s.months[i] = items.Flag(kMonthFlags[i]);
        if (items.Flag("Oct")) s.months[9] = true;
    } else {
        s.kind = ScheduleKind::OnStart;
    }
    return ScheduleParse{s, {}};
}

std::string BuildClientCommand(const ClientCommand& c) {
    std::string out = "Client=" + c.client;
    if (!c.parameters.empty()) out += "?" + c.parameters;
    return out;
}

ClientCommand ParseClientCommand(std::string_view text) {
    text = StripQuotes(text);
    ClientCommand c;
    c.client = platform::FilterCommandLine(text, "Client").value_or("");
    const size_t q = text.find('?');
    if (q != std::string_view::npos) {
        std::string_view rest = text.substr(q + 1);
        rest = rest.substr(std::min(rest.find_first_not_of(" ?"), rest.size()));
        c.parameters = std::string(rest);
    }
    return c;
}

} // namespace scheduler
