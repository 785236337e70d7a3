// The system's file open, file save and folder dialogs with our UTF-8 strings. Filters are written
// the way the product's texts give them, "Name (*.x)|*.x|All Files (*.*)|*.*||": the "|"
// separators become the zeros the system wants. Modal; call on the owner's thread.
#pragma once

#include "framework/Win32.h"

#include <optional>
#include <string>
#include <string_view>

namespace fw {

struct FileDialogRequest {
    std::string_view title;
    std::string_view filter;      // "|"-separated pairs, as above
    std::string_view initialPath; // a file (its folder is opened and its name proposed) or empty
    std::string_view defaultExtension;
    int filterIndex = 1; // the filter chosen at the start, 1 for the first
};

// The chosen path; nothing when the user cancelled.
[[nodiscard]] std::optional<std::string> AskOpenFile(HWND owner, const FileDialogRequest& request);
[[nodiscard]] std::optional<std::string> AskSaveFile(HWND owner, const FileDialogRequest& request);
// A folder picker; nothing when cancelled.
[[nodiscard]] std::optional<std::string> AskFolder(HWND owner, std::string_view title);

// "A|*.a|B|*.b||" -> "A\0*.a\0B\0*.b\0\0" (UTF-16); exposed for tests.
[[nodiscard]] std::wstring FilterForSystem(std::string_view filter);

} // namespace fw
