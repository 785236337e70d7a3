// The control wrappers against the real common controls: texts cross the UTF-8/UTF-16 boundary
// intact, the messages with packed or pointer parameters do what they say, and lookups of things
// that are not there answer "none" instead of touching memory.
#include "framework/Controls.h"
#include "framework/Window.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class Parent final : public fw::CWindow {
public:
    bool Create() {
        const wchar_t* cls = L"VantorixControlsTestParent";
        return RegisterWindowClass(cls) &&
               CreateEx(0, cls, L"Controls", WS_OVERLAPPEDWINDOW, 50, 50, 600, 300, nullptr, nullptr);
    }
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fw::InitCommonControlsOnce());
        ASSERT_TRUE(parent.Create()) << GetLastError();
    }
    Parent parent;
};

TEST_F(ControlsTest, TextsRoundTripThroughTheWideApi) {
    const fw::CEdit edit = fw::CEdit::Create(parent.Hwnd(), 100, 200, 20);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit.Id(), 100);
    for (const char* text : {"", "host.example",
                             "Gr\xC3\xB6\xC3\x9F"
                             "e \xCE\xA9 \xD0\x96",
                             "a;b|c"}) {
        edit.SetText(text);
        EXPECT_EQ(edit.Text(), text);
    }

    const fw::CLabel label = fw::CLabel::Create(parent.Hwnd(), 101, "Packet Size:");
    ASSERT_TRUE(label);
    EXPECT_EQ(label.Text(), "Packet Size:");
    // Sized to its text, which is wider than a shorter one and as tall as the font.
    const RECT rc = label.RectIn();
    EXPECT_EQ(rc.right - rc.left, fw::MeasureText(fw::DefaultGuiFont(), "Packet Size:").cx);
    EXPECT_GT(fw::MeasureText(fw::DefaultGuiFont(), "Packet Size:").cx,
              fw::MeasureText(fw::DefaultGuiFont(), "Tasks:").cx);
    const SIZE empty = fw::MeasureText(fw::DefaultGuiFont(), "");
    EXPECT_EQ(empty.cx, 0);
    EXPECT_GT(empty.cy, 0);
}

TEST_F(ControlsTest, ToolBarButtonsStatesAndLookups) {
    const fw::CToolBar bar = fw::CToolBar::Create(parent.Hwnd(), 400);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar.AddSystemImages(fw::CToolBar::SystemImages::Standard), 0);
    const int view = bar.AddSystemImages(fw::CToolBar::SystemImages::View);
    EXPECT_GT(view, STD_PRINT); // after the whole standard set

    ASSERT_TRUE(bar.AddButton({33200, I_IMAGENONE, "Go", false, true}));
    ASSERT_TRUE(bar.AddSeparator());
    ASSERT_TRUE(bar.AddPlaceholder(2001, 152));
    ASSERT_TRUE(bar.AddButton({32969, view + VIEW_LIST, "Window List", true, false}));
    EXPECT_EQ(bar.ButtonCount(), 4);

    EXPECT_EQ(bar.CommandToIndex(33200), 0);
    EXPECT_EQ(bar.CommandToIndex(2001), 2);
    EXPECT_EQ(bar.CommandToIndex(32969), 3);
    EXPECT_EQ(bar.CommandToIndex(12345), -1);

    TBBUTTON item{};
    ASSERT_TRUE(bar.GetItem(3, item));
    EXPECT_EQ(item.idCommand, 32969);
    EXPECT_TRUE(item.fsStyle & BTNS_DROPDOWN);
    ASSERT_TRUE(bar.GetItem(2, item));
    EXPECT_TRUE(item.fsStyle & BTNS_SEP);
    EXPECT_FALSE(bar.GetItem(9, item));

    // A placeholder is as wide as asked; a bad index has no rectangle.
    const RECT slot = bar.ItemRect(2);
    EXPECT_EQ(slot.right - slot.left, 152);
    const RECT none = bar.ItemRect(9);
    EXPECT_TRUE(IsRectEmpty(&none));

    EXPECT_TRUE(bar.IsButtonEnabled(33200));
    bar.EnableButton(33200, false);
    EXPECT_FALSE(bar.IsButtonEnabled(33200));
    bar.EnableButton(33200, true);
    EXPECT_TRUE(bar.IsButtonEnabled(33200));
    bar.CheckButton(32969, true);
    EXPECT_TRUE(bar.Send(TB_ISBUTTONCHECKED, 32969));

    const int before = bar.RowHeight();
    bar.SetRowHeight(before + 10);
    EXPECT_EQ(bar.RowHeight(), before + 10);
    EXPECT_GE(bar.NeededHeight(), before + 10);

    // Tooltips of embedded controls; a control without one has none.
    const fw::CEdit edit = fw::CEdit::Create(bar.Hwnd(), 2001, 150, 20);
    const fw::CEdit other = fw::CEdit::Create(bar.Hwnd(), 2003, 150, 20);
    ASSERT_TRUE(bar.AddControlTip(edit.Hwnd(), "Hostname or TCP/IP Address"));
    EXPECT_EQ(bar.ControlTip(edit.Hwnd()), "Hostname or TCP/IP Address");
    EXPECT_EQ(bar.ControlTip(other.Hwnd()), "");
    EXPECT_FALSE(bar.AddControlTip(nullptr, "x"));
}

TEST_F(ControlsTest, ComboBoxKinds) {
    const fw::CComboBox editable =
        fw::CComboBox::Create(parent.Hwnd(), 2001, fw::CComboBox::Kind::Editable, 150, 200);
    const fw::CComboBox list =
        fw::CComboBox::Create(parent.Hwnd(), 2007, fw::CComboBox::Kind::List, 150, 200);
    ASSERT_TRUE(editable);
    ASSERT_TRUE(list);
    EXPECT_NE(editable.EditWindow(), nullptr);
    EXPECT_EQ(list.EditWindow(), nullptr);

    for (const char* entry : {"A", "MX", "Any"})
        list.AddString(entry);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.CurSel(), CB_ERR);
    EXPECT_TRUE(list.SetCurSel(1));
    EXPECT_EQ(list.CurSel(), 1);
    EXPECT_EQ(list.Text(), "MX");
    EXPECT_FALSE(list.SetCurSel(7));
    list.ResetContent();
    EXPECT_EQ(list.Count(), 0);

    // An editable one takes any text, a drop-down list only its entries.
    editable.SetText("anything.example");
    EXPECT_EQ(editable.Text(), "anything.example");
    const RECT rc = editable.RectIn();
    EXPECT_EQ(rc.right - rc.left, 150);
    EXPECT_LT(rc.bottom - rc.top, 200); // the window is the closed part; the list drops below
}

TEST_F(ControlsTest, UpDownBindsToTheControlBeforeIt) {
    const fw::CEdit edit = fw::CEdit::Create(parent.Hwnd(), 2062, 50, 21);
    const fw::CUpDown spin = fw::CUpDown::Create(parent.Hwnd(), 2064);
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin.Buddy(), edit.Hwnd());
    spin.SetRange(1, 65536);
    int low = 0, high = 0;
    spin.GetRange(low, high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 65536);
    spin.SetPos(65536);
    EXPECT_EQ(spin.Pos(), 65536);
    EXPECT_EQ(edit.Text(), "65536");
    // The position follows what the user types into the buddy.
    edit.SetText("1234");
    EXPECT_EQ(spin.Pos(), 1234);
}

TEST_F(ControlsTest, StatusBarPartsAndTexts) {
    const fw::CStatusBar status = fw::CStatusBar::Create(parent.Hwnd(), 0xE801);
    ASSERT_TRUE(status);
    EXPECT_FALSE(status.SetParts({}));
    const std::array<int, 2> parts{200, -1};
    ASSERT_TRUE(status.SetParts(parts));
    EXPECT_EQ(status.Send(SB_GETPARTS), 2);
    ASSERT_TRUE(status.SetPartText(0, "Ready"));
    ASSERT_TRUE(status.SetPartText(1, "\xCE\xA9 12 ms"));
    EXPECT_EQ(status.PartText(0), "Ready");
    EXPECT_EQ(status.PartText(1), "\xCE\xA9 12 ms");
    EXPECT_EQ(status.PartText(5), "");
    EXPECT_GT(status.Reposition(), 0);
    ShowWindow(status.Hwnd(), SW_HIDE);
    EXPECT_EQ(status.Reposition(), 0);
}

} // namespace
