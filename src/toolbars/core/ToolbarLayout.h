// A client kind's bar layout as it is stored and edited: the bars (ids 400 to 409) with their
// names, visibility and items, read from and written to the settings store, checked on the way in,
// and the edits the customising makes (drop an item at a place, take it off, new bar, reset).
// Portable: the Win32 bars are rebuilt from a layout and report every change as one of these edits.
//
// Stored per kind (sections named after the kind: "Ping-Custom", "Ping-Summary", "Ping-Bar0"):
//   "<kind>-Custom"   "Bar#n ID", "Bar#n Name", "Bar#n Controls" with n = bar id - 400 + 1;
//                     Controls is "id;width;label" per item joined by "|", "0;0;0" for a gap.
//   "<kind>-Summary"  "Bars": the number of bars, in their top-to-bottom order below.
//   "<kind>-Bar%d"    (0, 1, ... in order) "BarID" and "Visible".
#pragma once

#include "platform/Settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolbars {

inline constexpr int kFirstBarId = 400;
inline constexpr int kLastBarId = 409;
inline constexpr int kMaxBars = kLastBarId - kFirstBarId + 1;
// Stored field widths are brought into this range (a hand-edited 0 or 100000 would hide the field
// or push every item behind it off the frame).
inline constexpr int kMinFieldWidth = 20;
inline constexpr int kMaxFieldWidth = 600;
inline constexpr size_t kMaxBarName = 64;

// One item of a bar: id 0 is a gap.
struct BarEntry {
    int id = 0;
    int width = 0;      // pixels for fields, 0 for buttons and gaps
    bool label = false; // a field shows its label
    bool operator==(const BarEntry&) const = default;
};

struct BarLayout {
    int id = kFirstBarId;
    std::string name;
    bool visible = true;
    std::vector<BarEntry> items;
    bool operator==(const BarLayout&) const = default;
};

// "2001;150;1|0;0;0|33200;0;0". Empty for a bar without items.
[[nodiscard]] std::string FormatControls(const std::vector<BarEntry>& items);
// The entries of a Controls value, or nothing when any entry is not three whole decimal numbers
// separated by ";". An empty value is a bar without items.
[[nodiscard]] std::optional<std::vector<BarEntry>> ParseControls(std::string_view text);

// The kind's default bars: fields with their catalogue width and their label shown.
[[nodiscard]] std::vector<BarLayout> DefaultLayout(int kind);

// Reads the kind's stored layout. No stored bar, or a Controls value that cannot be read, gives
// the default bars. Bars whose id lies outside 400-409 or repeats one already read are skipped;
// items unknown to the kind or already placed are skipped; field widths are clamped, a button's
// width and label are cleared; gaps at a bar's start or end and doubled gaps are dropped; a name is
// cut to 64 bytes and freed of control characters (an empty one becomes "Toolbar").
[[nodiscard]] std::vector<BarLayout> LoadLayout(const platform::ISettings& settings, int kind);
// Writes the layout and removes what a deleted bar left behind ("Bar#n" values of ids no bar has,
// "-Bar%d" sections past the last bar), so a deleted bar stays deleted. False when a write failed.
bool SaveLayout(platform::ISettings& settings, int kind, const std::vector<BarLayout>& bars);
// Removes every stored trace of the kind's layout (Reset All): the next load gives the defaults.
bool DeleteLayout(platform::ISettings& settings, int kind);

// The first id from 400 to 409 no bar uses; nothing when all ten are taken.
[[nodiscard]] std::optional<int> FirstFreeBarId(const std::vector<BarLayout>& bars);

// Where an item stands: bar index and item index.
struct ItemPlace {
    size_t bar = 0;
    size_t index = 0;
};
[[nodiscard]] std::optional<ItemPlace> FindItem(const std::vector<BarLayout>& bars, int id);

// Drops `entry` on bar `barIndex` before item `index` (clamped to the bar's length). An item that
// stands on that bar already moves there; dropped beside itself, only the gap in front of it
// changes (just after its own place: a gap is removed or, without one, inserted). An item of
// another bar leaves that bar. Gaps at the start or end of the touched bars are dropped. False
// for a bad bar index or an item id 0.
bool DropItem(std::vector<BarLayout>& bars, size_t barIndex, size_t index, const BarEntry& entry);
// Takes the item off whatever bar has it; false when no bar has it.
bool RemoveItem(std::vector<BarLayout>& bars, int id);

// A bar name as it is kept: control characters out, at most 64 bytes (never half a character),
// blanks around it trimmed; empty becomes "Toolbar".
[[nodiscard]] std::string CleanBarName(std::string_view name);

// Drops gaps at the start and end and doubled gaps.
void TidyGaps(std::vector<BarEntry>& items);

} // namespace toolbars
