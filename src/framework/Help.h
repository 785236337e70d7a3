// The program's help: one HTML page, "Vantorix.htm", shipped beside the executable and opened in
// the system's viewer for HTML files. Main thread or a client thread.
#pragma once

#include "framework/Win32.h"

#include <string>

namespace fw {

inline constexpr const char* kHelpFileName = "Vantorix.htm";

// Opens the help page of `programDirectory` (which ends with a separator). When the page is missing
// or no viewer opens it, a message box over `owner` says so; false then.
bool OpenProgramHelp(HWND owner, const std::string& programDirectory);

} // namespace fw
