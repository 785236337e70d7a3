// The decisions of the configuration page that edits "PortScanner.dat" entry by entry: which keys
// and actions it offers, whether the typed entry is valid, which buttons are enabled, and the new
// file text that Add, Update and Delete produce. The page only moves text between its controls
// and these functions; it writes the returned text through "PortScanner.tmp" and a rename.
#pragma once

#include "portscanner/core/PortConfig.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace portscanner {

// The three lines that open every saved file:
// "# PortScanner Configuration File", "# Last Update: <local time>", "#", each ending in CR LF.
[[nodiscard]] std::string ConfigHeader(const std::tm& localTime);

// One saved entry: the key in a 12-character field, "[" action "]" in a 20-character field, the
// data, CR LF. A key of 12 characters or more still gets one blank after it, or it would run
// into the action and the line would no longer read back.
[[nodiscard]] std::string FormatEntryLine(std::string_view key, std::string_view actionName,
                                          std::string_view data);

// A valid key: leading digits reading 1 to 65535, then "/tcp" or "/udp" in any case.
[[nodiscard]] bool IsValidKey(std::string_view key);

enum class KeyProtocol { None, Tcp, Udp };
// The text after the first "/", in any case (a save writes the key in lower case anyway).
[[nodiscard]] KeyProtocol KeyProtocolOf(std::string_view key);
// The actions offered for a protocol, in list order; none for KeyProtocol::None.
[[nodiscard]] std::vector<PortAction> ActionsFor(KeyProtocol protocol);

// The key combo's items: for every non-comment line, the right-trimmed text up to its first
// blank, in file order (a blank line gives an empty item).
[[nodiscard]] std::vector<std::string> ListKeys(std::string_view fileText);

// An entry as the page shows it.
struct EntryFields {
    std::string key;
    std::string action; // action name without brackets
    std::string data;   // empty unless the action is SEND DATA

    friend bool operator==(const EntryFields&, const EntryFields&) = default;
};

// The first line whose key equals the typed key exactly (case-sensitive); nothing for an empty key.
[[nodiscard]] std::optional<EntryFields> FindEntry(std::string_view fileText, std::string_view key);

struct DataCheck {
    bool valid = false;
    std::string normalized; // the form a save writes (hex upper case); empty unless SEND DATA
    std::string error;      // why it is not valid
};

// The data field checked against the action: SEND DATA needs data that parses (hex in either
// case) and decodes to at most 256 bytes; other actions carry no data and always pass.
[[nodiscard]] DataCheck CheckData(std::string_view actionName, std::string_view data);

struct ButtonStates {
    bool fields = false; // key combo and action combo
    bool data = false;   // data edit
    bool add = false;
    bool update = false;
    bool remove = false;

    friend bool operator==(const ButtonStates&, const ButtonStates&) = default;
};

// The page's controls after every change. `loaded` is the entry last loaded into the page.
// Add and Update also need an action that the key's protocol offers.
[[nodiscard]] ButtonStates EvaluateButtons(bool fileExists, const EntryFields& typed,
                                           const std::optional<EntryFields>& loaded);

struct RewriteResult {
    std::string text;                  // the new file, CR LF line ends
    std::vector<std::string> keys;     // the key combo's new items, in order
    std::optional<size_t> selectIndex; // the item to select afterwards (none when the list is empty)
    std::string error;                 // not empty: nothing was produced, the file must stay as it is
};

// Add or Update (remove = false) or Delete (remove = true) the typed entry in the file text.
// The typed key is lower-cased. Saving replaces every line with the same key, or inserts the
// entry before the first entry with a greater port number, or appends it. Every entry line is
// rewritten as its lower-cased key padded to 12 characters and the rest of the line. The old
// header is replaced by a new one; the user's other comment lines are kept and stay with the
// entry that follows them.
// Afterwards the saved key is selected; after a delete the entry that followed the deleted one,
// or the last entry when there is none.
// A save of an entry that does not check out (bad key, unknown action, bad data) produces
// nothing and says why in `error`.
[[nodiscard]] RewriteResult RewriteConfig(std::string_view fileText, const EntryFields& typed, bool remove,
                                          const std::tm& localTime);

} // namespace portscanner
