// The settings store as the portable code sees it: named sections of integer and string values,
// every read naming its default. The program's store is the registry (framework/RegistryStore);
// tests use MemorySettings. Implementations are safe to call from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class ISettings {
public:
    virtual ~ISettings() = default;

    // A missing value, or one stored with another type, yields the default.
    // An empty key names the section's unnamed (default) value.
    [[nodiscard]] virtual int GetInt(std::string_view section, std::string_view key, int def) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view section, std::string_view key,
                                                std::string_view def) const = 0;

    // Return false when the value could not be stored.
    virtual bool WriteInt(std::string_view section, std::string_view key, int value) = 0;
    virtual bool WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;

    // Removes a value. True when the value is gone afterwards, including when it never existed;
    // false when it could not be removed (the store or its section cannot be written).
    virtual bool DeleteValue(std::string_view section, std::string_view key) = 0;
    // Removes a whole section with every value in it (an account's or a toolbar's stored state).
    // True when the section is gone afterwards, including when it never existed.
    virtual bool DeleteSection(std::string_view section) = 0;
};

} // namespace platform
