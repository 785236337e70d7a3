// Dragging items between the bars with OLE: the private clipboard format that carries a dragged
// item (its archive form with the frame it was taken from), the data object and drop source of a
// drag, and the drop target of one bar, which shows the insertion mark under the pointer and hands
// an accepted drop to its frame. Only the frame an item was taken from takes it (AcceptsDrop).
//
// All of it needs OLE started on the thread (OleInitialize); with "No OLE" nothing here is used.
#pragma once

#include "toolbars/core/ToolBarItem.h"

#include "framework/Win32.h"

#include <ole2.h>

#include <optional>

namespace toolbars {

// "QZToolBarClipboardFormat%lx" with the program module's handle, registered once per process.
[[nodiscard]] UINT BarClipboardFormat() noexcept;

// What a bar's drop target needs of its frame.
class IBarDropHost {
public:
    virtual ~IBarDropHost() = default;
    // The frame a drag must come from to be taken, and its kind.
    [[nodiscard]] virtual uint64_t DropFrame() const = 0;
    [[nodiscard]] virtual int DropKind() const = 0;
    // An accepted item was dropped on bar `barId` before item `index` of that bar (the bar's
    // length: at its end). The bars may be rebuilt by the call.
    virtual void DropOnBar(int barId, int index, const ToolBarButton& item) = 0;
};

// A data object holding `payload` in the private format only; the caller owns its one reference.
[[nodiscard]] IDataObject* CreateBarDataObject(const DragPayload& payload);
// The payload a data object carries, or nothing when it has none or not a whole one.
[[nodiscard]] std::optional<DragPayload> PayloadOf(IDataObject* data);

// The drop target of bar window `bar` (id `barId`); the caller owns its one reference.
[[nodiscard]] IDropTarget* CreateBarDropTarget(HWND bar, int barId, IBarDropHost& host);

// Where a drop at screen point `screen` lands on `bar`: the index the item is inserted before,
// and the toolbar's insertion mark that shows it.
struct DropPlace {
    int index = 0;
    TBINSERTMARK mark{-1, 0};
};
[[nodiscard]] DropPlace DropPlaceAt(HWND bar, POINT screen) noexcept;

// Runs a drag of `payload` until the mouse button is released or Escape is pressed. `effect` is
// what the target reported (DROPEFFECT_MOVE when a bar took the item); `cancelled` is true when
// the user ended the drag with Escape or the drag could not run.
struct DragOutcome {
    DWORD effect = DROPEFFECT_NONE;
    bool cancelled = true;
};
DragOutcome RunDrag(const DragPayload& payload);

} // namespace toolbars
