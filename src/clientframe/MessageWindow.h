// A modeless message window: the text of an error with the exclamation icon and an OK button,
// owned by a client's frame. Unlike a message box it does not stop the client's thread, so the
// client goes on receiving its socket and lookup replies while the message is shown. It closes
// with OK, Esc, Enter or its close box, and goes with its owner.
#pragma once

#include "framework/Win32.h"

#include <string_view>

namespace clientframe {

// Title of every such window.
inline constexpr wchar_t kMessageWindowTitle[] = L"Vantorix";

// Shows the text (UTF-8, lines separated by CR LF) and returns the new window, or null. The window
// frees itself when it is destroyed. Call on the owner's thread.
HWND ShowMessageWindow(HWND owner, std::string_view text);

} // namespace clientframe
