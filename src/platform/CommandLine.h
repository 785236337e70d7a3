// Command lines of the program and of every client: one string of items separated by "?", each
// item a key, "=" and a value, or a bare key ("Client=Ping?Address=host?Activate"). The whole
// line, an item or a value may stand in double quotes. Keys compare case-sensitively and nothing
// is trimmed; the first item with a matching key wins.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CommandLineItem {
    std::string_view key;
    std::string_view value; // empty for a bare key
    bool hasValue = false;  // the item had an "="
};

// The items of a line in order, as views into `line` (valid while it is). Empty items (from "??"
// or a trailing "?") and items without a key ("=value") are left out. Quotes are taken off as follows:
//  - the whole line: when it begins and ends with a double quote and its items are not each
//    quoted on their own ("\"Client=Ping?Address=host\"");
//  - an item: when it begins and ends with one ("\"Activate\"", "\"Address=host\"");
//  - a value: when it begins and ends with one ("Output File=\"C:\\My Results\\r.txt\"").
// A "?" always separates items, even inside quotes: values cannot hold one.
[[nodiscard]] std::vector<CommandLineItem> SplitCommandLine(std::string_view line);

// The value of the first item whose key equals `key` exactly; a bare key yields an empty value.
// Nothing when no item has that key (an empty key is never found).
[[nodiscard]] std::optional<std::string> FilterCommandLine(std::string_view line, std::string_view key);

// The Boolean/integer reading of a value: 1 for an empty value or "TRUE", the number for a value
// made only of decimal digits (saturated at INT_MAX), else 0 ("FALSE", "-3", " 5", "5x").
[[nodiscard]] int BooleanIntValue(std::string_view value);

// FilterCommandLine read through BooleanIntValue; nothing when the key is absent.
[[nodiscard]] std::optional<int> FilterCommandLineInt(std::string_view line, std::string_view key);

} // namespace platform
