// NSLookUp's lists in a real view: a right-click over a cell offers "&Copy" (greyed where no cell
// is under the pointer), and Copy puts that one cell's text on the clipboard.
#include "../clientframe/ViewTestHost.h"
#include "clientframe/core/ClientKinds.h"
#include "query/NSLookUpView.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

namespace {

class TestNSLookUpView final : public CNSLookUpView {
public:
    using CNSLookUpView::CopyCell;
    using CNSLookUpView::OnListRightClick;
    using CNSLookUpView::ReportList;
};

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return "(no clipboard)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = fw::ToUtf8(wide);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Puts the pointer over a point of the list, in the list's client coordinates.
void PointAt(HWND list, POINT at) {
    ClientToScreen(list, &at);
    SetCursorPos(at.x, at.y);
}

TEST(NSLookUpView, ACellOffersCopyOfItsText) {
    TestNSLookUpView view;
    viewtest::TestFrame frame(clientframe::kNSLookUp);
    ASSERT_TRUE(frame.Create(view));
    view.OnInitialUpdate();
    frame.Command(ID_VIEW_LIST);
    clientframe::CReportList* list = view.ReportList(1);
    ASSERT_TRUE(list && list->ListHwnd());
    list->AppendRow({"127.0.0.53", "www.vantorix.test", "A", "127.0.0.80"});
    list->AppendRow({"127.0.0.53", "www.vantorix.test", "A", "127.0.0.81"});
    // The list control learns its new row count on the report list's next tick.
    ASSERT_TRUE(viewtest::PumpUntil([&] { return ListView_GetItemCount(list->ListHwnd()) == 2; }, 5000));

    RECT cell{};
    cell.top = 3; // the "Data" column
    cell.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list->ListHwnd(), LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell)));
    PointAt(list->ListHwnd(), {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    auto items = viewtest::ReadMenuOpenedBy([&] { view.OnListRightClick(1); });
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "&Copy");

    RECT client{};
    GetClientRect(list->ListHwnd(), &client);
    PointAt(list->ListHwnd(), {client.right / 2, client.bottom - 5}); // below the rows
    items = viewtest::ReadMenuOpenedBy([&] { view.OnListRightClick(1); });
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "&Copy (grayed)");

    ASSERT_TRUE(view.CopyCell(1, 1, 3));
    EXPECT_EQ(ClipboardText(), "127.0.0.81");
    EXPECT_FALSE(view.CopyCell(1, 2, 0)) << "no third row";
}

} // namespace
