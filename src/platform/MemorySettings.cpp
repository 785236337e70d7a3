#include "platform/MemorySettings.h"

#include "platform/Text.h"

namespace platform {

std::string MemorySettings::Name(std::string_view section, std::string_view key) {
    // Registry names are case-insensitive; so are ours.
    return ToLowerAscii(section) + '\\' + ToLowerAscii(key);
}

std::optional<MemorySettings::Value> MemorySettings::Get(std::string_view section,
                                                         std::string_view key) const {
    std::lock_guard lock(m_lock);
    auto it = m_values.find(Name(section, key));
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

int MemorySettings::GetInt(std::string_view section, std::string_view key, int def) const {
    auto v = Get(section, key);
    if (v && std::holds_alternative<int>(*v)) return std::get<int>(*v);
    return def;
}

std::string MemorySettings::GetString(std::string_view section, std::string_view key,
                                      std::string_view def) const {
    auto v = Get(section, key);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    return std::string(def);
}

bool MemorySettings::WriteInt(std::string_view section, std::string_view key, int value) {
    std::lock_guard lock(m_lock);
    if (m_readOnly) return false;
    m_values[Name(section, key)] = value;
    return true;
}

bool MemorySettings::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::lock_guard lock(m_lock);
    if (m_readOnly) return false;
    m_values[Name(section, key)] = std::string(value);
    return true;
}

bool MemorySettings::DeleteValue(std::string_view section, std::string_view key) {
    std::lock_guard lock(m_lock);
    if (m_readOnly) return false;
    m_values.erase(Name(section, key));
    return true;
}

bool MemorySettings::DeleteSection(std::string_view section) {
    std::lock_guard lock(m_lock);
    if (m_readOnly) return false;
    // Names are "section\\key": everything from "section\\" up to the next section.
    const std::string prefix = ToLowerAscii(section) + '\\';
    auto it = m_values.lower_bound(prefix);
    while (it != m_values.end() && it->first.compare(0, prefix.size(), prefix) == 0)
        it = m_values.erase(it);
    return true;
}

} // namespace platform
