// The address history shared by every client's address bar: the last 30 addresses, newest first.
// Kept by the main window (on its thread only) and stored in `Settings`/`History` as the entries
// each followed by ";".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct HistoryMenuItem {
    int command = 0; // 32800 + position
    std::string text;
};

class AddressHistory {
public:
    static constexpr size_t kMaxEntries = 30;
    static constexpr int kFirstMenuCommand = 32800;
    static constexpr int kDefaultMenuItems = 15; // `Settings`/`History Items`
    // An entry handed to a view keeps at most this many bytes, as views have always been given
    // (the entry itself now travels whole; the limit is the history's rule, not a buffer's).
    static constexpr size_t kMaxEntryBytes = 999;

    // Replaces the list with the stored value, in stored order: empty pieces and repeats are left
    // out, and only the first 30 entries are kept.
    void Load(std::string_view stored);
    // The value to store: every entry followed by ";".
    [[nodiscard]] std::string Save() const;

    // Puts the text at the head, removing an equal entry (exact compare) and the oldest entry when
    // more than 30 remain. Empty text is ignored. Only the text before a ";" is taken, since ";"
    // ends an entry in the stored value. False when nothing was added.
    bool Add(std::string_view text);
    void Clear() { m_entries.clear(); }

    // The entry at a position (0 newest), cut to kMaxEntryBytes bytes; nothing when there is none.
    [[nodiscard]] std::optional<std::string> Entry(size_t position) const;

    // The items of the history menu: the first `historyItems` entries (a negative count is 0),
    // each cut to 40 characters with "..." after it, with command 32800 + position.
    [[nodiscard]] std::vector<HistoryMenuItem> MenuItems(int historyItems) const;

    [[nodiscard]] const std::vector<std::string>& Entries() const { return m_entries; }

private:
    std::vector<std::string> m_entries;
};

} // namespace app
