// The control wrappers against the real common controls: texts cross the UTF-8/UTF-16 boundary
// intact, the messages with packed or pointer parameters do what they say, and lookups of things
// that are not there answer "none" instead of touching memory.
#include "framework/CommonDialogs.h"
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

// The dialog wrappers: the combo box's prefix search is the list's own (case-insensitive, first
// match, none is -1), a tab item keeps its text and parameter, a date picker gives back the date
// it was given, and product filters become the zero-separated lists the system wants.
TEST_F(ControlsTest, ComboPrefixSearchTabItemsAndDatePicker) {
    const fw::CComboBox combo =
        fw::CComboBox::Create(parent.Hwnd(), 110, fw::CComboBox::Kind::Editable, 150, 200);
    ASSERT_TRUE(combo);
    for (const char* item : {"0x10", "0x1A", "0xAA", "Ping", "TraceRoute", "Time"})
        combo.AddString(item);
    struct Case {
        const char* prefix;
        int index;
    };
    static constexpr Case cases[] = {{"0x1", 0}, {"0X1a", 1},  {"0xa", 2},   {"t", 4},
                                     {"Ti", 5},  {"0x1G", -1}, {"Pingx", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(combo.FindPrefix(c.prefix), c.index) << c.prefix;
    EXPECT_EQ(combo.ItemText(4), "TraceRoute");
    EXPECT_EQ(combo.ItemText(99), "");

    HWND tabWindow = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE, 0, 40, 400, 200,
                                     parent.Hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    const fw::CTab tab(tabWindow);
    ASSERT_TRUE(tab.InsertItem(0, "General", 11));
    ASSERT_TRUE(tab.InsertItem(1, "Fichiers \xC3\xA9", 22));
    EXPECT_EQ(tab.Count(), 2);
    EXPECT_EQ(tab.ItemText(1), "Fichiers \xC3\xA9");
    EXPECT_EQ(tab.ItemParam(0), 11);
    EXPECT_EQ(tab.ItemParam(1), 22);
    EXPECT_EQ(tab.ItemParam(7), 0) << "no such item";
    tab.SetCurSel(1);
    EXPECT_EQ(tab.CurSel(), 1);
    const RECT area = tab.PageArea();
    EXPECT_GT(area.top, 40) << "the pages start below the tab row";

    HWND pickerWindow = CreateWindowExW(0, DATETIMEPICK_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 250, 150, 20,
                                        parent.Hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    const fw::CDateTimePicker picker(pickerWindow);
    SYSTEMTIME set{};
    set.wYear = 2027;
    set.wMonth = 2;
    set.wDay = 28;
    set.wHour = 23;
    set.wMinute = 59;
    ASSERT_TRUE(picker.Set(set));
    SYSTEMTIME got{};
    ASSERT_TRUE(picker.Get(got));
    EXPECT_EQ(got.wYear, 2027);
    EXPECT_EQ(got.wMonth, 2);
    EXPECT_EQ(got.wDay, 28);
    EXPECT_EQ(got.wHour, 23);
    EXPECT_EQ(got.wMinute, 59);
}

TEST(CommonDialogs, FiltersBecomeZeroSeparatedLists) {
    struct Case {
        const char* filter;
        std::wstring wanted;
    };
    const Case cases[] = {
        {"Text Files (*.txt, *.dat)|*.txt;*.dat|All Files (*.*)|*.*||",
         std::wstring(L"Text Files (*.txt, *.dat)\0*.txt;*.dat\0All Files (*.*)\0*.*\0\0", 59)},
        {"A|*.a", std::wstring(L"A\0*.a\0\0", 7)},
        {"", std::wstring()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::FilterForSystem(c.filter), c.wanted) << c.filter;
}

} // namespace
