// The output panes on their own: the report list keeps its rows and shows them in batches (or at
// once with batching off), answers the control's requests for cell text, and grows columns under
// existing rows; the text pane keeps long output, shows batched text to every reader and knows
// whether its last line is finished.
#include "ViewTestHost.h"

#include "clientframe/MyRichEditCtrl.h"
#include "clientframe/ReportList.h"

#include <gtest/gtest.h>

namespace {

using namespace viewtest;

class Parent final : public fw::CWindow {
public:
    bool Create() {
        const wchar_t* cls = L"VantorixPanesTestParent";
        if (!RegisterWindowClass(cls)) return false;
        return CreateEx(0, cls, L"Panes", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 100, 100, 600, 400, nullptr,
                        nullptr);
    }
    int notifications = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_NOTIFY) ++notifications;
        return Default(msg, wParam, lParam);
    }
};

// What the list-view control itself answers for a cell (it asks the list's container).
std::string ControlCell(HWND list, int row, int column) {
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return fw::ToUtf8(text);
}

int ControlRows(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

TEST(ReportList, RowsCellsAndBatches) {
    Parent parent;
    ASSERT_TRUE(parent.Create());
    ShowWindow(parent.Hwnd(), SW_SHOWNOACTIVATE);
    clientframe::CReportList list;
    ASSERT_TRUE(list.Create(parent.Hwnd(), 1000));
    MoveWindow(list.Hwnd(), 0, 0, 580, 360, TRUE);
    EXPECT_EQ(list.AddColumn("Host", 150), 0);
    EXPECT_EQ(list.AddColumn("Time", 80, LVCFMT_RIGHT), 1);

    EXPECT_EQ(list.AppendRow({"10.0.0.1", "12 ms", "dropped"}), 0u);
    EXPECT_EQ(list.AppendRow({"10.0.0.2"}), 1u);
    EXPECT_EQ(list.RowCount(), 2u);
    EXPECT_EQ(list.ShownRowCount(), 0u) << "batched rows wait for the next flush";
    EXPECT_EQ(ControlRows(list.ListHwnd()), 0);
    ASSERT_TRUE(PumpUntil([&] { return list.ShownRowCount() == 2; }, 2000));
    EXPECT_EQ(ControlRows(list.ListHwnd()), 2);
    EXPECT_EQ(ControlCell(list.ListHwnd(), 0, 0), "10.0.0.1");
    EXPECT_EQ(ControlCell(list.ListHwnd(), 0, 1), "12 ms");
    EXPECT_EQ(ControlCell(list.ListHwnd(), 1, 1), "") << "a missing cell is empty";

    list.SetCell(1, 1, "3 ms");
    list.SetCell(5, 0, "no such row");
    list.SetCell(0, 7, "no such column");
    EXPECT_EQ(list.Cell(1, 1), "3 ms");
    EXPECT_EQ(ControlCell(list.ListHwnd(), 1, 1), "3 ms");
    EXPECT_EQ(list.Cell(9, 0), "");

    // A column added under existing rows gives them an empty cell.
    EXPECT_EQ(list.AddColumn("Note", 100), 2);
    EXPECT_EQ(list.Cell(0, 0), "10.0.0.1");
    EXPECT_EQ(list.Cell(0, 2), "");
    EXPECT_EQ(list.Cell(1, 1), "3 ms");
    list.SetCell(0, 2, "ok");
    EXPECT_EQ(ControlCell(list.ListHwnd(), 0, 2), "ok");

    // Many rows at once are shown with one update.
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back({"h" + std::to_string(i), std::to_string(i)});
    list.AppendRows(rows);
    EXPECT_EQ(list.RowCount(), 1002u);
    EXPECT_EQ(list.ShownRowCount(), 1002u);
    EXPECT_EQ(ControlCell(list.ListHwnd(), 1001, 0), "h999");

    list.SetBatching(false);
    list.AppendRow({"now"});
    EXPECT_EQ(list.ShownRowCount(), 1003u);
    EXPECT_EQ(ControlRows(list.ListHwnd()), 1003);

    list.DeleteAllRows();
    EXPECT_EQ(list.RowCount(), 0u);
    EXPECT_EQ(ControlRows(list.ListHwnd()), 0);
    PumpFor(200);
    EXPECT_EQ(ControlRows(list.ListHwnd()), 0)
        << "a flush pending from before the delete must not revive rows";
}

TEST(ReportList, RowsBeforeAnyColumnAreNotKept) {
    Parent parent;
    ASSERT_TRUE(parent.Create());
    clientframe::CReportList list;
    ASSERT_TRUE(list.Create(parent.Hwnd(), 1000));
    list.AppendRow({"x"});
    EXPECT_EQ(list.RowCount(), 0u);
}

TEST(TextPane, BatchedTextReachesEveryReader) {
    Parent parent;
    ASSERT_TRUE(parent.Create());
    ShowWindow(parent.Hwnd(), SW_SHOWNOACTIVATE);
    clientframe::CMyRichEditCtrl pane;
    ASSERT_TRUE(pane.Create(parent.Hwnd(), 1003, false));
    MoveWindow(pane.Hwnd(), 0, 0, 580, 360, TRUE);
    EXPECT_TRUE(pane.EndsWithLineEnd()) << "an empty pane";
    pane.AppendText("Reply from host");
    EXPECT_FALSE(pane.EndsWithLineEnd());
    pane.AppendText("\r\n");
    EXPECT_TRUE(pane.EndsWithLineEnd());
    pane.AppendText("second");
    // A reader from outside (another program reading the window) sees all of it.
    wchar_t text[128] = {};
    GetWindowTextW(pane.Hwnd(), text, 128);
    EXPECT_EQ(fw::ToUtf8(text).find("Reply from host"), 0u);
    EXPECT_NE(fw::ToUtf8(text).find("second"), std::string::npos);
    EXPECT_EQ(pane.Text(), "Reply from host\r\nsecond");

    // The timer shows batched text without anyone reading it.
    pane.Clear();
    pane.AppendText("late");
    ASSERT_TRUE(PumpUntil([&] { return SendMessageW(pane.Hwnd(), EM_GETLINECOUNT, 0, 0) >= 1; }, 1000));
    EXPECT_EQ(pane.Text(), "late");
    pane.Clear();
    EXPECT_EQ(pane.Text(), "");
    EXPECT_EQ(pane.TextLength(), 0);
}

TEST(TextPane, KeepsOutputBeyondTheControlsDefaultLimit) {
    Parent parent;
    ASSERT_TRUE(parent.Create());
    clientframe::CMyRichEditCtrl pane;
    ASSERT_TRUE(pane.Create(parent.Hwnd(), 1003, true));
    std::string line(99, 'x');
    line += "\r\n";
    for (int i = 0; i < 1000; ++i)
        pane.AppendText(line); // about 100,000 characters
    EXPECT_GE(pane.TextLength(), 100000 - 1000);
    std::string text = pane.Text();
    EXPECT_EQ(text.size(), 101000u);
    EXPECT_EQ(text.substr(text.size() - 3), "x\r\n");
}

} // namespace
