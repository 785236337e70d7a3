#include "clientframe/core/OutputFileName.h"

#include "platform/Text.h"

#include <optional>

namespace clientframe {
namespace {

// Replaces the only occurrence of pattern; false when it occurs more than once.
bool ReplaceOnce(std::string& section, std::string_view pattern, const std::string& value, bool* found) {
    size_t at = section.find(pattern);
    *found = at != std::string::npos;
    if (!*found) return true;
    if (section.find(pattern, at + pattern.size()) != std::string::npos) return false;
    section.replace(at, pattern.size(), value);
    return true;
}

std::optional<std::string> ExpandSection(std::string_view text, const std::tm& now) {
    // Field values are widened before the arithmetic so that no tm content can overflow.
    const long long year = static_cast<long long>(now.tm_year) + 1900;
    const long long yearMod = ((year % 100) + 100) % 100;
    const struct {
        std::string_view pattern;
        std::string value;
    } steps[] = {
        {"dd", platform::Format("%02d", now.tm_mday)},
        {"mm", platform::Format("%02lld", static_cast<long long>(now.tm_mon) + 1)},
        {"yyyy", platform::Format("%04lld", year)},
        {"yy", platform::Format("%02lld", yearMod)},
        {"HH", platform::Format("%02d", now.tm_hour)},
        {"MM", platform::Format("%02d", now.tm_min)},
        {"SS", platform::Format("%02d", now.tm_sec)},
    };
    std::string section(text);
    bool longYear = false;
    for (const auto& step : steps) {
        bool found = false;
        if (!ReplaceOnce(section, step.pattern, step.value, &found)) return std::nullopt;
        if (step.pattern == "yyyy") longYear = found;
        if (step.pattern == "yy" && found && longYear) return std::nullopt;
    }
    if (section.find_first_not_of("0123456789_") != std::string::npos) return std::nullopt;
    return section;
}

} // namespace

std::string ExpandOutputFileName(std::string_view name, const std::tm& now) {
    std::string out;
    size_t pos = 0;
    while (pos < name.size()) {
        size_t open = name.find('%', pos);
        if (open == std::string_view::npos) break;
        size_t close = name.find('%', open + 1);
        if (close == std::string_view::npos) break;
        out.append(name.substr(pos, open - pos));
        if (auto expanded = ExpandSection(name.substr(open + 1, close - open - 1), now)) {
            out += *expanded;
            pos = close + 1;
        } else {
            out.append(name.substr(open, close - open));
            pos = close;
        }
    }
    out.append(name.substr(pos));
    return out;
}

} // namespace clientframe
