// Every WM_APP + n message of the program, named once. Who posts or sends each message and what
// its parameters carry is said beside it; handlers live with the receiving window.
#pragma once

#include "framework/Win32.h"

namespace msg {

// WM_COPYDATA tag of the second-start hand-over: the data is the second process's command line in
// UTF-8, terminated by a zero that is counted in cbData.
inline constexpr ULONG_PTR kCopyDataCommandLine = 100;

} // namespace msg
