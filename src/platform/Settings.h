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
};

} // namespace platform
