// What the options dialog's General and File Locations pages decide without a window: the lists
// they offer, the history count's bounds, which list entry a stored text selects, the ICMP data
// filler that is stored for a typed text, and whether a typed time offset can be stored (the Time
// client's own parser decides, so the page never stores an offset the client would not apply).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace options {

inline constexpr int kHistoryItemsMin = 1;
inline constexpr int kHistoryItemsMax = 30;

// The history count as stored: at most 30, and 1 for 0 (or anything below 1).
[[nodiscard]] int ClampHistoryItems(int value);
// The history edit's text as a count: its leading digits (an empty or wrong text is 0), clamped.
[[nodiscard]] int HistoryItemsFromText(std::string_view text);

// The offset drop-down's items, in their order.
inline constexpr std::array<std::string_view, 9> kOffsetChoices = {"+2:00", "+1:30", "+1:00", "+0:30", "0:00",
                                                                   "-0:30", "-1:00", "-1:30", "-2:00"};
// The left-click drop-down's items, in their order.
inline constexpr std::array<std::string_view, 13> kLeftClickChoices = {
    "Last Active Client", "WindowList", "Scheduler",   "Ping",    "TraceRoute", "Finger", "WhoIs", "QoD",
    "NSLookUp",           "Time",       "PortScanner", "NetInfo", "MailChecker"};

// The first item that begins with `text`, letter case aside; nothing when none does.
[[nodiscard]] std::optional<size_t> FindPrefix(std::span<const std::string_view> items,
                                               std::string_view text);
[[nodiscard]] std::optional<size_t> FindPrefix(std::span<const std::string> items, std::string_view text);

// Whether the Time client would apply the typed offset; the message naming the field when not.
[[nodiscard]] std::optional<std::string> OffsetProblem(std::string_view typed);

// The filler list: the 256 byte values as "0x%02X".
[[nodiscard]] const std::array<std::string, 256>& FillerChoices();
inline constexpr std::string_view kDefaultFiller = "0xAA";
// The filler as stored: the typed text when it names an existing file or begins one of the
// listed byte entries (letter case aside), else "0xAA". An empty text names nothing and becomes
// "0xAA" too.
[[nodiscard]] std::string StoredFiller(std::string_view typed, bool namesExistingFile);

} // namespace options
