#include "framework/Help.h"

#include "framework/Utf.h"

#include <shellapi.h>

#include <cstdint>

namespace fw {

bool OpenProgramHelp(HWND owner, const std::string& programDirectory) {
    const std::wstring path = ToWide(programDirectory + kHelpFileName);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const std::wstring text = L"Cannot find the help file:\r\n" + path;
        MessageBoxW(owner, text.c_str(), L"Vantorix Help", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const auto result = reinterpret_cast<intptr_t>(
        ShellExecuteW(owner, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return true;
    const std::wstring text =
        L"Cannot open the help file:\r\n" + path + L"\r\n(error " + std::to_wstring(result) + L")";
    MessageBoxW(owner, text.c_str(), L"Vantorix Help", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace fw
