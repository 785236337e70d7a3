// The form in which an address enters the shared history and the window title: one line, its
// comma-separated items trimmed and joined with ", ". Copying "a ,b;" from an output pane thus
// stores "a, b", the same text a user would have typed. The text also ends before the first "?":
// "Use in" puts a history entry into a command line, whose items "?" separates, so a selected
// reply line such as "x?Output File=C:\y" must never add items to it.
#pragma once

#include <string>
#include <string_view>

namespace clientframe {

// Keeps the text before the first ";", "?", CR or LF, trims every comma-separated item and joins them
// with ", ". Empty items stay in place ("a,,b" gives "a, , b"); a text with nothing but blanks
// gives "".
[[nodiscard]] std::string NormaliseHistoryText(std::string_view text);

} // namespace clientframe
