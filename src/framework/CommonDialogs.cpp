#include "framework/CommonDialogs.h"

#include "framework/UniqueHandle.h"
#include "framework/Utf.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

namespace fw {
namespace {

std::optional<std::string> AskFile(HWND owner, const FileDialogRequest& request, bool save) {
    const std::wstring filter = FilterForSystem(request.filter);
    const std::wstring title = ToWide(request.title);
    const std::wstring ext = ToWide(request.defaultExtension);
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring initial = ToWide(request.initialPath);
    if (initial.size() < name.size()) std::copy(initial.begin(), initial.end(), name.begin());
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = filter.empty() ? 0 : static_cast<DWORD>(request.filterIndex);
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    const BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    if (!ok) return std::nullopt;
    return ToUtf8(name.data());
}

} // namespace

std::wstring FilterForSystem(std::string_view filter) {
    std::wstring wide = ToWide(filter);
    for (wchar_t& c : wide)
        if (c == L'|') c = L'\0';
    // The list ends with two zeros whatever the text ended with.
    while (!wide.empty() && wide.back() == L'\0')
        wide.pop_back();
    if (!wide.empty()) wide.append(2, L'\0');
    return wide;
}

std::optional<std::string> AskOpenFile(HWND owner, const FileDialogRequest& request) {
    return AskFile(owner, request, false);
}

std::optional<std::string> AskSaveFile(HWND owner, const FileDialogRequest& request) {
    return AskFile(owner, request, true);
}

std::optional<std::string> AskFolder(HWND owner, std::string_view title) {
    const std::wstring text = ToWide(title);
    wchar_t path[MAX_PATH] = {};
    BROWSEINFOW bi{};
    bi.hwndOwner = owner;
    bi.lpszTitle = text.c_str();
    bi.pszDisplayName = path;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&bi);
    if (!list) return std::nullopt;
    const bool ok = SHGetPathFromIDListW(list, path) != FALSE;
    CoTaskMemFree(list);
    if (!ok) return std::nullopt;
    return ToUtf8(path);
}

} // namespace fw
