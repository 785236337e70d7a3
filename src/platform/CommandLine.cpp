#include "platform/CommandLine.h"

#include <climits>

namespace platform {

namespace {

bool IsQuoted(std::string_view s) {
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

std::string_view Unquote(std::string_view s) {
    return IsQuoted(s) ? s.substr(1, s.size() - 2) : s;
}

std::vector<std::string_view> SplitAtQuestionMarks(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t q = line.find('?', start);
        parts.push_back(line.substr(start, q == std::string_view::npos ? std::string_view::npos : q - start));
        if (q == std::string_view::npos) break;
        start = q + 1;
    }
    return parts;
}

} // namespace

std::vector<CommandLineItem> SplitCommandLine(std::string_view line) {
    std::vector<std::string_view> parts = SplitAtQuestionMarks(line);
    if (IsQuoted(line)) {
        // A line in quotes whose items are each quoted ("\"Client=Ping\"?\"Address=x\"") is left to
        // the item rule; otherwise the outer pair belongs to the whole line.
        bool eachQuoted = true;
        for (std::string_view part : parts)
            if (!part.empty() && !IsQuoted(part)) eachQuoted = false;
        if (!eachQuoted) parts = SplitAtQuestionMarks(line.substr(1, line.size() - 2));
    }

    std::vector<CommandLineItem> items;
    items.reserve(parts.size());
    for (std::string_view part : parts) {
        part = Unquote(part);
        if (part.empty()) continue;
        CommandLineItem item;
        size_t eq = part.find('=');
        if (eq == std::string_view::npos) {
            item.key = part;
        } else {
            item.key = part.substr(0, eq);
            item.value = Unquote(part.substr(eq + 1));
            item.hasValue = true;
        }
        if (!item.key.empty()) items.push_back(item);
    }
    return items;
}

std::optional<std::string> FilterCommandLine(std::string_view line, std::string_view key) {
    if (key.empty()) return std::nullopt;
    for (const CommandLineItem& item : SplitCommandLine(line))
        if (item.key == key) return std::string(item.value);
    return std::nullopt;
}

int BooleanIntValue(std::string_view value) {
    if (value.empty() || value == "TRUE") return 1;
    long long number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return 0;
        if (number <= INT_MAX) number = number * 10 + (c - '0');
    }
    return number > INT_MAX ? INT_MAX : static_cast<int>(number);
}

std::optional<int> FilterCommandLineInt(std::string_view line, std::string_view key) {
    std::optional<std::string> value = FilterCommandLine(line, key);
    if (!value) return std::nullopt;
    return BooleanIntValue(*value);
}

} // namespace platform
