// What a frame tells its view about the user's bars (posted, wParam the item's command or control
// id): an item was put on a bar, or taken off the bars. A field taken off keeps its window, hidden,
// so the view's reads and writes of it go on working; a view that keeps a field's state elsewhere
// can attach or let go here. The numbers stay clear of the view messages of ViewMessages.h.
#pragma once

#include "framework/Win32.h"

namespace msg {

inline constexpr UINT BarItemPlaced = WM_APP + 0x34;
inline constexpr UINT BarItemRemoved = WM_APP + 0x35;

} // namespace msg
