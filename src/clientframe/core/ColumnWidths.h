// The column widths of a report list as the settings keep them: "Columns <n>" keys (with
// " (Maximized)" while the frame is maximized) holding decimal widths each followed by ";".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace clientframe {

// "Columns <number>", with " (Maximized)" while the frame is maximized.
[[nodiscard]] std::string ColumnsKey(int number, bool maximized);
// The widths of a "25;90;...;" value for `count` columns; a missing, empty or non-numeric entry
// (or one of more than five digits) is -1: the caller uses the title's width plus 15.
[[nodiscard]] std::vector<int> ParseColumnWidths(std::string_view value, size_t count);
// Widths back into that form; a negative width is written as 0.
[[nodiscard]] std::string FormatColumnWidths(const std::vector<int>& widths);

} // namespace clientframe
