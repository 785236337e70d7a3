// The WhoIs options page on its own: it loads both lists, puts a "." in front of typed domains,
// enables Add only for a new complete row, copies a clicked row into the edits, selects the row that
// takes a removed row's place, and saves both lists in row order.
#include "framework/Utf.h"
#include "framework/Window.h"
#include "platform/MemorySettings.h"
#include "query/OptionPage02.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

using query::COptionPage02;

class Parent final : public fw::CWindow {
public:
    bool Create() {
        const wchar_t* cls = L"VantorixOptionPageTestParent";
        if (!RegisterWindowClass(cls)) return false;
        return CreateEx(0, cls, L"Options", WS_OVERLAPPEDWINDOW, 100, 100, 600, 500, nullptr, nullptr);
    }
};

class OptionPage02Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.Create());
        settings.WriteString("WhoIs", "Smart WhoIs Server List", "a.test|.com;b.test|<A B>;c.test|.de;");
        settings.WriteString("WhoIs", "Domain Sweep List", ".com;");
        RECT area{0, 0, 560, 440};
        ASSERT_TRUE(page.Create(parent.Hwnd(), area, settings));
    }
    HWND Item(int id) const { return GetDlgItem(page.Hwnd(), id); }
    std::string Text(int id) const {
        wchar_t text[256] = {};
        GetWindowTextW(Item(id), text, 256);
        return fw::ToUtf8(text);
    }
    // Typing: the new text, then the notification the control sends for typed text.
    void Type(int id, const char* text) {
        SetWindowTextW(Item(id), fw::ToWide(text).c_str());
        if (id == COptionPage02::kCriteriaComboId)
            SendMessageW(page.Hwnd(), WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE),
                         reinterpret_cast<LPARAM>(Item(id)));
    }
    void Click(int id) {
        SendMessageW(page.Hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
    }
    void Select(int listId, int row) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(Item(listId), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
    }
    int Rows(int listId) const {
        return static_cast<int>(SendMessageW(Item(listId), LVM_GETITEMCOUNT, 0, 0));
    }
    int Selected(int listId) const {
        return static_cast<int>(
            SendMessageW(Item(listId), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }

    Parent parent;
    platform::MemorySettings settings;
    COptionPage02 page;
};

TEST_F(OptionPage02Test, LoadsBothLists) {
    EXPECT_EQ(Rows(COptionPage02::kSmartListId), 3);
    EXPECT_EQ(Rows(COptionPage02::kSweepListId), 1);
    EXPECT_FALSE(Enabled(COptionPage02::kSmartAddId)) << "both edits are empty";
}

TEST_F(OptionPage02Test, DefaultListWhenNoneIsStored) {
    platform::MemorySettings empty;
    COptionPage02 fresh;
    ASSERT_TRUE(fresh.Create(parent.Hwnd(), RECT{0, 0, 560, 440}, empty));
    EXPECT_EQ(SendMessageW(GetDlgItem(fresh.Hwnd(), COptionPage02::kSmartListId), LVM_GETITEMCOUNT, 0, 0),
              15);
}

TEST_F(OptionPage02Test, TypedDomainsGetTheirDot) {
    const struct {
        int id;
        const char* typed;
        const char* shown;
    } cases[] = {
        {COptionPage02::kCriteriaComboId, "net", ".net"},
        {COptionPage02::kCriteriaComboId, ".org", ".org"},
        {COptionPage02::kCriteriaComboId, "*-MNT", "*-MNT"},
        {COptionPage02::kCriteriaComboId, "<IP Address>", "<IP Address>"},
        {COptionPage02::kCriteriaComboId, "10.1", "10.1"},
        {COptionPage02::kDomainEditId, "de", ".de"},
        {COptionPage02::kDomainEditId, ".at", ".at"},
    };
    for (const auto& c : cases) {
        Type(c.id, c.typed);
        EXPECT_EQ(Text(c.id), c.shown) << c.typed;
    }
}

TEST_F(OptionPage02Test, AddOnlyNewCompleteRowsAndSave) {
    Type(COptionPage02::kCriteriaComboId, "net");
    EXPECT_FALSE(Enabled(COptionPage02::kSmartAddId)) << "no server yet";
    Type(COptionPage02::kServerEditId, "d.test:4343");
    EXPECT_TRUE(Enabled(COptionPage02::kSmartAddId));
    Click(COptionPage02::kSmartAddId);
    EXPECT_EQ(Rows(COptionPage02::kSmartListId), 4);
    EXPECT_EQ(Selected(COptionPage02::kSmartListId), 3);
    EXPECT_FALSE(Enabled(COptionPage02::kSmartAddId)) << "the row exists now";

    // An existing row typed again is selected, and Add stays off.
    Type(COptionPage02::kServerEditId, "b.test");
    Type(COptionPage02::kCriteriaComboId, "<A B>");
    EXPECT_FALSE(Enabled(COptionPage02::kSmartAddId));
    EXPECT_EQ(Selected(COptionPage02::kSmartListId), 1);

    Type(COptionPage02::kDomainEditId, "ch");
    Click(COptionPage02::kSweepAddId);
    page.Save(settings);
    EXPECT_EQ(settings.GetString("WhoIs", "Smart WhoIs Server List", ""),
              "a.test|.com;b.test|<A B>;c.test|.de;d.test:4343|.net;");
    EXPECT_EQ(settings.GetString("WhoIs", "Domain Sweep List", ""), ".com;.ch;");
}

TEST_F(OptionPage02Test, ClickCopiesRemoveSelectsTheNextRow) {
    Select(COptionPage02::kSmartListId, 1);
    EXPECT_EQ(Text(COptionPage02::kServerEditId), "b.test");
    EXPECT_EQ(Text(COptionPage02::kCriteriaComboId), "<A B>");
    Click(COptionPage02::kSmartRemoveId);
    EXPECT_EQ(Rows(COptionPage02::kSmartListId), 2);
    EXPECT_EQ(Selected(COptionPage02::kSmartListId), 1) << "the row that took its place";
    EXPECT_EQ(Text(COptionPage02::kServerEditId), "c.test");
    Click(COptionPage02::kSmartRemoveId);
    EXPECT_EQ(Selected(COptionPage02::kSmartListId), 0) << "the new last row";
    page.Save(settings);
    EXPECT_EQ(settings.GetString("WhoIs", "Smart WhoIs Server List", ""), "a.test|.com;");
}

} // namespace
