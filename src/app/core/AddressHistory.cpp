#include "app/core/AddressHistory.h"

#include "app/core/MenuText.h"

#include <algorithm>

namespace app {

void AddressHistory::Load(std::string_view stored) {
    m_entries.clear();
    size_t start = 0;
    while (start < stored.size() && m_entries.size() < kMaxEntries) {
        size_t end = stored.find(';', start);
        if (end == std::string_view::npos) end = stored.size();
        std::string_view entry = stored.substr(start, end - start);
        if (!entry.empty() && std::find(m_entries.begin(), m_entries.end(), entry) == m_entries.end())
            m_entries.emplace_back(entry);
        start = end + 1;
    }
}

std::string AddressHistory::Save() const {
    std::string out;
    for (const std::string& entry : m_entries) {
        out += entry;
        out += ';';
    }
    return out;
}

bool AddressHistory::Add(std::string_view text) {
    text = text.substr(0, text.find(';'));
    if (text.empty()) return false;
    auto same = std::find(m_entries.begin(), m_entries.end(), text);
    if (same != m_entries.end()) m_entries.erase(same);
    m_entries.insert(m_entries.begin(), std::string(text));
    if (m_entries.size() > kMaxEntries) m_entries.resize(kMaxEntries);
    return true;
}

std::optional<std::string> AddressHistory::Entry(size_t position) const {
    if (position >= m_entries.size()) return std::nullopt;
    return std::string(CutUtf8Bytes(m_entries[position], kMaxEntryBytes));
}

std::vector<HistoryMenuItem> AddressHistory::MenuItems(int historyItems) const {
    std::vector<HistoryMenuItem> items;
    size_t count = historyItems > 0 ? std::min(static_cast<size_t>(historyItems), m_entries.size()) : 0;
    for (size_t i = 0; i < count; ++i)
        items.push_back({kFirstMenuCommand + static_cast<int>(i), MenuItemText(m_entries[i])});
    return items;
}

} // namespace app
