// An in-memory settings store with the registry store's rules (typed values, defaults for missing
// or wrongly typed values, case-insensitive names), for tests of portable code.
#pragma once

#include "platform/Settings.h"

#include <map>
#include <mutex>
#include <optional>
#include <variant>

namespace platform {

class MemorySettings final : public ISettings {
public:
    using Value = std::variant<int, std::string>;

    int GetInt(std::string_view section, std::string_view key, int def) const override;
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view def) const override;
    bool WriteInt(std::string_view section, std::string_view key, int value) override;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;
    bool DeleteValue(std::string_view section, std::string_view key) override;
    bool DeleteSection(std::string_view section) override;

    // For tests: the raw stored value, if any.
    [[nodiscard]] std::optional<Value> Get(std::string_view section, std::string_view key) const;
    // For tests: make every write fail (a full or read-only store).
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
    static std::string Name(std::string_view section, std::string_view key);

    mutable std::mutex m_lock;
    std::map<std::string, Value> m_values;
    bool m_readOnly = false;
};

} // namespace platform
