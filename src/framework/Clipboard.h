// The one way the program puts text on the clipboard: as Unicode text, which every receiver can
// read (the system makes the ANSI and OEM forms from it on request). Any thread with a window.
#pragma once

#include "framework/Win32.h"

#include <string_view>

namespace fw {

// Replaces the clipboard's content with `utf8` (line ends as given); `owner` becomes the
// clipboard's owner. False when the clipboard could not be opened or the memory not had; the
// clipboard is then left as it was or empty.
bool CopyTextToClipboard(HWND owner, std::string_view utf8);

} // namespace fw
