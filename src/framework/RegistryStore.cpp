#include "framework/RegistryStore.h"

#include "framework/UniqueHandle.h"
#include "framework/Utf.h"

#include <vector>

namespace fw {
namespace {

UniqueRegKey OpenSection(const std::wstring& path, bool create) {
    HKEY key = nullptr;
    LSTATUS rc = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                          KEY_WRITE | KEY_READ, nullptr, &key, nullptr)
                        : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
    return UniqueRegKey(rc == ERROR_SUCCESS ? key : nullptr);
}

} // namespace

RegistryStore::RegistryStore(std::string company, std::string program)
    : m_root("Software\\" + company + "\\" + program) {}

std::wstring RegistryStore::SectionPath(std::string_view section) const {
    return ToWide(m_root + "\\" + std::string(section));
}

int RegistryStore::GetInt(std::string_view section, std::string_view key, int def) const {
    UniqueRegKey k = OpenSection(SectionPath(section), false);
    if (!k) return def;
    DWORD type = 0, value = 0, size = sizeof(value);
    std::wstring name = ToWide(key);
    if (RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return def;
    return static_cast<int>(value);
}

std::string RegistryStore::GetString(std::string_view section, std::string_view key,
                                     std::string_view def) const {
    UniqueRegKey k = OpenSection(SectionPath(section), false);
    if (!k) return std::string(def);
    std::wstring name = ToWide(key);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::string(def);
    // The value may change between the two calls; retry with the size the second call reports.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::vector<wchar_t> buf(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
        LSTATUS rc = RegQueryValueExW(k.get(), name.c_str(), nullptr, &type,
                                      reinterpret_cast<BYTE*>(buf.data()), &got);
        if (rc == ERROR_MORE_DATA) {
            size = got;
            continue;
        }
        if (rc != ERROR_SUCCESS || type != REG_SZ) return std::string(def);
        // Registry strings need not be terminated; stop at the first zero or the data's end.
        size_t chars = got / sizeof(wchar_t);
        std::wstring_view text(buf.data(), chars);
        text = text.substr(0, text.find(L'\0'));
        return ToUtf8(text);
    }
    return std::string(def);
}

bool RegistryStore::WriteInt(std::string_view section, std::string_view key, int value) {
    UniqueRegKey k = OpenSection(SectionPath(section), true);
    if (!k) return false;
    DWORD v = static_cast<DWORD>(value);
    std::wstring name = ToWide(key);
    return RegSetValueExW(k.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v),
                          sizeof(v)) == ERROR_SUCCESS;
}

bool RegistryStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    UniqueRegKey k = OpenSection(SectionPath(section), true);
    if (!k) return false;
    std::wstring name = ToWide(key), text = ToWide(value);
    return RegSetValueExW(k.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool RegistryStore::DeleteValue(std::string_view section, std::string_view key) {
    HKEY raw = nullptr;
    LSTATUS rc = RegOpenKeyExW(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, KEY_SET_VALUE, &raw);
    // No section means no value: already gone.
    if (rc == ERROR_FILE_NOT_FOUND) return true;
    if (rc != ERROR_SUCCESS) return false;
    UniqueRegKey k(raw);
    std::wstring name = ToWide(key);
    rc = RegDeleteValueW(k.get(), name.c_str());
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool RegistryStore::DeleteSection(std::string_view section) {
    // An empty name would remove the program's whole key: never a section.
    if (section.empty()) return false;
    const std::wstring path = SectionPath(section);
    // Subkeys first (RegDeleteKeyW refuses a key that has any), then the key itself.
    LSTATUS rc = RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return false;
    rc = RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

} // namespace fw
