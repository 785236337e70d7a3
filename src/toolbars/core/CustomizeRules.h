// What the customize dialog decides without a window: the categories and the unplaced items its
// "Commands" page lists, the two parts of a command's string, and the bar edits of its "Toolbars"
// page (New, Rename, Delete, Reset). The dialog only shows these and hands the result to the bars.
#pragma once

#include "clientframe/core/ClientKinds.h"
#include "toolbars/core/ToolbarLayout.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolbars {

inline constexpr std::string_view kNewBarName = "New Toolbar";

// The distinct categories of a catalogue in the order they first occur.
[[nodiscard]] std::vector<std::string> Categories(const std::vector<clientframe::ToolItem>& catalogue);
// The items of `category` that no bar holds, in catalogue order.
[[nodiscard]] std::vector<clientframe::ToolItem>
UnplacedItems(const std::vector<clientframe::ToolItem>& catalogue, const std::vector<BarLayout>& bars,
              std::string_view category);

// A command's string "long text\nshort name": the description and the short name. A string without
// a line break is both.
struct CommandText {
    std::string description;
    std::string shortName;
};
[[nodiscard]] CommandText SplitCommandText(std::string_view text);

// Appends an empty bar named "New Toolbar" with the first free id; its id, or nothing when all ten
// ids are taken (then nothing changes).
std::optional<int> NewBar(std::vector<BarLayout>& bars);
// Renames a bar (the name is cleaned as a stored one is); false for an unknown bar.
bool RenameBar(std::vector<BarLayout>& bars, int barId, std::string_view name);
// Deletes a bar; its items become unplaced. False for an unknown bar.
bool DeleteBar(std::vector<BarLayout>& bars, int barId);
// Reset of one bar: a default bar of the kind gets its default items back (taken off any other bar
// that holds them now) and its default name; a bar the user made is emptied. Other bars keep what
// they have. False for an unknown bar.
bool ResetBar(std::vector<BarLayout>& bars, int kind, int barId);

} // namespace toolbars
