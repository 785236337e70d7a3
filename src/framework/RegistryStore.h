// The settings store in the registry: HKEY_CURRENT_USER\Software\<company>\<program>\<section>,
// integers as REG_DWORD, strings as REG_SZ. A missing value or one of another type reads as the
// default. Every call opens and closes its key, so the store is safe from any thread.
#pragma once

#include "platform/Settings.h"

#include <string>

namespace fw {

class RegistryStore final : public platform::ISettings {
public:
    RegistryStore(std::string company, std::string program);

    int GetInt(std::string_view section, std::string_view key, int def) const override;
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view def) const override;
    bool WriteInt(std::string_view section, std::string_view key, int value) override;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;
    bool DeleteValue(std::string_view section, std::string_view key) override;
    bool DeleteSection(std::string_view section) override;

    // "Software\<company>\<program>\<section>".
    [[nodiscard]] std::wstring SectionPath(std::string_view section) const;

private:
    std::string m_root;
};

} // namespace fw
