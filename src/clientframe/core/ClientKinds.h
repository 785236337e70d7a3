// The table of client kinds: for every kind (Ping, WhoIs, Scheduler, ...) its resource id, its
// name (which is also its settings section), its commands, the fields of its address bar, its
// spin fields, its toolbar catalogue and its default bars. The Win32 frame builds itself from
// this table; the main window maps "Client=" names and New commands through it.
#pragma once

#include "clientframe/core/ParameterLimits.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace clientframe {

inline constexpr int kPing = 151;
inline constexpr int kTraceRoute = 152;
inline constexpr int kFinger = 153;
inline constexpr int kWhoIs = 154;
inline constexpr int kQoD = 155;
inline constexpr int kNSLookUp = 156;
inline constexpr int kTime = 157;
inline constexpr int kPortScanner = 158;
inline constexpr int kNetInfo = 159;
inline constexpr int kMailChecker = 160;
inline constexpr int kScheduler = 161;
inline constexpr int kWindowList = 199;

// Address-bar control ids and the commands the table refers to.
inline constexpr int kHostField = 2001;
inline constexpr int kQueryField = 2003;
inline constexpr int kPortField = 2005;
inline constexpr int kTypeOfSearchField = 2007;
inline constexpr int kInfoField = 2009;
inline constexpr int kServerField = 2011;
// Spin fields: the edit's id (its label is id + 1, its up-down id + 2).
inline constexpr int kTasksField = 2050;
inline constexpr int kTimeoutField = 2053;
inline constexpr int kDelayField = 2056;
inline constexpr int kPacketsField = 2059;
inline constexpr int kPacketSizeField = 2062;
inline constexpr int kStartHopField = 2065;
inline constexpr int kEndHopField = 2068;

// Filters of a request to close clients: every client, every client but the Window List, or (any
// other number) the clients of that kind.
inline constexpr int kCloseAll = 0;
inline constexpr int kCloseAllButWindowList = 1;

inline constexpr int kStandardBar = 400;
inline constexpr int kSecondBar = 401;

// An address-bar field: a combo box 150 pixels wide, editable, or a drop-down list.
struct AddressField {
    int controlId = 0;
    std::string_view label; // the string of controlId + 1
    std::string_view tip;   // the string of controlId: "long text\nshort name"
    bool dropList = false;  // "Type of Search" and "Info" offer fixed choices only
};

// A spin field: an edit box 50 pixels wide with an up-down control (id editId + 2) bound to it.
// Its limits are those of the task parameter of the same name.
struct SpinField {
    int editId = 0;
    std::string_view parameter; // "Tasks", "Packet Size", ... (the limits' name)
    std::string_view label;     // the string of editId + 1
    std::string_view tip;       // the string of editId

    [[nodiscard]] int UpDownId() const { return editId + 2; }
    [[nodiscard]] ParameterLimits Limits() const;
};

inline constexpr int kComboWidth = 150;
inline constexpr int kEditWidth = 50;

// One item of a kind's toolbar catalogue (the items the user can put on the bars).
enum class ToolItemType { Button = 2, Combo = 3, SpinEdit = 4 };

struct ToolItem {
    std::string_view category; // "File", "Edit", "View", "Client", "Options", "Window", "Help"
    ToolItemType type = ToolItemType::Button;
    int id = 0;            // command id of a button, control id of a field
    bool dropDown = false; // a button with a drop-down arrow (View, History, Window List, New, Transform)
    int width = 0;         // pixels for fields, 0 for buttons

    [[nodiscard]] int LabelStringId() const { return type == ToolItemType::Button ? 0 : id + 1; }
    [[nodiscard]] int UpDownId() const { return type == ToolItemType::SpinEdit ? id + 2 : 0; }
};

// A default bar: its id, its name and its items in order; 0 stands for a gap (separator).
struct DefaultBar {
    int id = 0;
    std::string_view name;
    std::vector<int> items;
};

struct ClientKind {
    int id = 0;
    std::string_view name;      // string, settings section and "Client=" name, exact case
    std::string_view viewClass; // "CPingView", ...
    int newCommand = 0;         // 32951..32960, 32968, 32969
    int transformCommand = 0;   // 33001..33010; 0 for kinds that cannot be transformed to
    int useInCommand = 0;       // 33050..33057; 0 when the kind takes no "Use in"
    int useAsQueryCommand = 0;  // 33102, 33103, 33105, 33107; else 0
    std::span<const AddressField> addressFields;
    std::span<const SpinField> spinFields;
    std::string_view secondBarName; // "Options", "DNS Server", or empty for one bar only
};

// Every kind in table order (151 ... 161, 199).
[[nodiscard]] std::span<const ClientKind> AllClientKinds();

[[nodiscard]] const ClientKind* FindClientKind(int id);
// By name, exact case ("Ping"; "ping" is no kind).
[[nodiscard]] const ClientKind* FindClientKindByName(std::string_view name);

// The kind a New command (32951..32960, 32968, 32969) or a Transform command (33001..33010) names.
[[nodiscard]] std::optional<int> KindOfNewCommand(int command);
[[nodiscard]] std::optional<int> KindOfTransformCommand(int command);

// The command line that starts a client of a kind: "Client=Ping".
[[nodiscard]] std::string NewClientCommandLine(int kind);

// The items of the New and Transform drop-down menus: "Ping\tCTRL+SHIFT+1" ... and
// "Ping\tCTRL+1" ... for kinds 151 to 160; empty for others.
[[nodiscard]] std::string NewMenuText(int kind);
[[nodiscard]] std::string TransformMenuText(int kind);

// A frame's title: the kind's name, followed by " - " and the address text (already normalised by
// the view) when there is one: "Ping - host".
[[nodiscard]] std::string FrameTitle(int kind, std::string_view address);

// A kind has Find and Find Next (Ctrl+F, F3) when its output is text.
[[nodiscard]] bool HasFindCommands(int kind);

// The address field that F4 (first = true) or F5 opens: 2001 else 2011, and 2003 else 2005;
// 0 when the kind has none.
[[nodiscard]] int DropDownFieldFor(const ClientKind& kind, bool first);

// The toolbar catalogue of a kind in catalogue order (categories in the order they first occur)
// and its default bars. Empty for an unknown kind.
[[nodiscard]] std::vector<ToolItem> ToolbarCatalogue(int kind);
[[nodiscard]] std::vector<DefaultBar> DefaultBars(int kind);

} // namespace clientframe
