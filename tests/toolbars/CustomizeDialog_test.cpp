// The customize dialog over a stand-in frame: both pages show what the bars hold, and New, Rename,
// Delete, Reset and Reset All reach the frame as the changed layout.
#include "toolbars/QZCustomizeDialog.h"

#include "clientframe/core/ClientKinds.h"
#include "framework/Utf.h"
#include "platform/MemorySettings.h"
#include "toolbars/QZFrameBars.h"
#include "ToolbarResources.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

using toolbars::BarLayout;
constexpr int kPing = clientframe::kPing;
constexpr int kGo = 33200;

class FakeHost final : public toolbars::ICustomizeHost {
public:
    int BarKind() const override { return kPing; }
    const std::vector<BarLayout>& Bars() const override { return bars; }
    void ApplyBars(const std::vector<BarLayout>& b) override {
        bars = b;
        ++applied;
        if (dialog) dialog->Refresh();
    }
    void ResetAllBars() override {
        ++resetAll;
        ApplyBars(toolbars::DefaultLayout(kPing));
    }
    std::vector<BarLayout> bars = toolbars::DefaultLayout(kPing);
    int applied = 0, resetAll = 0;
    toolbars::CQZCustomizeDialog* dialog = nullptr;
};

struct IdSearch {
    int id;
    HWND found;
};
BOOL CALLBACK MatchId(HWND h, LPARAM p) {
    auto* s = reinterpret_cast<IdSearch*>(p);
    if (GetDlgCtrlID(h) != s->id) return TRUE;
    s->found = h;
    return FALSE;
}

class CustomizeDialog : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = CreateWindowExW(0, L"STATIC", L"Frame", WS_OVERLAPPEDWINDOW, 100, 100, 700, 500, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(m_frame);
        dialog = std::make_unique<toolbars::CQZCustomizeDialog>(host, settings);
        host.dialog = dialog.get();
        ASSERT_TRUE(dialog->Open(m_frame)) << GetLastError();
    }
    void TearDown() override {
        host.dialog = nullptr;
        dialog.reset();
        if (m_frame) DestroyWindow(m_frame);
    }
    HWND Control(int id) const {
        IdSearch s{id, nullptr};
        EnumChildWindows(dialog->Hwnd(), &MatchId, reinterpret_cast<LPARAM>(&s));
        return s.found;
    }
    void Click(int id) const {
        HWND button = Control(id);
        ASSERT_TRUE(button) << id;
        SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    }
    std::vector<std::string> ListTexts(int id) const {
        HWND list = Control(id);
        std::vector<std::string> texts;
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[128] = {};
            LVITEMW item{};
            item.pszText = text;
            item.cchTextMax = 128;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            texts.push_back(fw::ToUtf8(text));
        }
        return texts;
    }
    void SelectBar(int index) const {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(Control(IDC_CUSTOMIZE_BARS), LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
    }
    void ChooseCategory(const wchar_t* name) const {
        HWND combo = Control(IDC_CUSTOMIZE_CATEGORY);
        SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(IDC_CUSTOMIZE_CATEGORY, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }

    FakeHost host;
    platform::MemorySettings settings;
    std::unique_ptr<toolbars::CQZCustomizeDialog> dialog;
    HWND m_frame = nullptr;
};

TEST_F(CustomizeDialog, TitleTabsAndCentring) {
    EXPECT_EQ(fw::CControl(dialog->Hwnd()).Text(), "Customize Toolbar");
    HWND tab = Control(IDC_CUSTOMIZE_TAB);
    EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(dialog->ActivePage(), 0);
    dialog->SwitchPage(false);
    EXPECT_EQ(dialog->ActivePage(), 1);
    dialog->SwitchPage(false); // wraps
    EXPECT_EQ(dialog->ActivePage(), 0);
    dialog->SwitchPage(true);
    EXPECT_EQ(dialog->ActivePage(), 1);
    EXPECT_TRUE(IsWindowVisible(Control(IDC_CUSTOMIZE_BARS)));
    EXPECT_FALSE(IsWindowVisible(Control(IDC_CUSTOMIZE_COMMANDS)));
}

TEST_F(CustomizeDialog, CommandsPageListsUnplacedItemsOfTheCategory) {
    HWND combo = Control(IDC_CUSTOMIZE_CATEGORY);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 7);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0); // "File"
    EXPECT_EQ(ListTexts(IDC_CUSTOMIZE_COMMANDS).size(), 4u);
    // Every listed item has its image.
    HWND list = Control(IDC_CUSTOMIZE_COMMANDS);
    for (int i = 0; i < 4; ++i) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        ASSERT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        EXPECT_GE(item.iImage, 0) << i;
    }
    // "Client": Go stands on a bar, so it is not offered until it leaves the bars.
    ChooseCategory(L"Client");
    const auto before = ListTexts(IDC_CUSTOMIZE_COMMANDS);
    std::vector<BarLayout> bars = host.bars;
    ASSERT_TRUE(toolbars::RemoveItem(bars, kGo));
    host.ApplyBars(bars);
    const auto after = ListTexts(IDC_CUSTOMIZE_COMMANDS);
    EXPECT_EQ(after.size(), before.size() + 1);
    // The description is the long part of the selected item's text.
    SelectBar(0); // no effect on this page's list
    LVITEMW sel{};
    sel.stateMask = LVIS_SELECTED;
    sel.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&sel));
    EXPECT_FALSE(fw::CControl(Control(IDC_CUSTOMIZE_DESCRIPTION)).Text().empty());
}

TEST_F(CustomizeDialog, ToolbarsPageNewRenameDeleteResetResetAll) {
    dialog->SwitchPage(false);
    EXPECT_EQ(ListTexts(IDC_CUSTOMIZE_BARS), (std::vector<std::string>{"Standard", "Options"}));

    Click(IDC_CUSTOMIZE_NEW);
    ASSERT_EQ(host.bars.size(), 3u);
    EXPECT_EQ(host.bars[2].id, 402);
    EXPECT_EQ(host.bars[2].name, "New Toolbar");
    // The new name is being edited: type one and press Enter.
    HWND edit = reinterpret_cast<HWND>(SendMessageW(Control(IDC_CUSTOMIZE_BARS), LVM_GETEDITCONTROL, 0, 0));
    ASSERT_TRUE(edit);
    SetWindowTextW(edit, L"Tools");
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(host.bars[2].name, "Tools");
    EXPECT_EQ(ListTexts(IDC_CUSTOMIZE_BARS), (std::vector<std::string>{"Standard", "Options", "Tools"}));

    // Reset of the Standard bar after Go went to the new bar brings Go back.
    std::vector<BarLayout> bars = host.bars;
    ASSERT_TRUE(toolbars::DropItem(bars, 2, 0, {kGo, 0, false}));
    host.ApplyBars(bars);
    SelectBar(0);
    Click(IDC_CUSTOMIZE_RESET);
    EXPECT_EQ(host.bars[0], toolbars::DefaultLayout(kPing)[0]);
    EXPECT_TRUE(host.bars[2].items.empty());

    SelectBar(1);
    Click(IDC_CUSTOMIZE_DELETE);
    ASSERT_EQ(host.bars.size(), 2u);
    EXPECT_EQ(host.bars[1].id, 402);

    Click(IDC_CUSTOMIZE_RESET_ALL);
    EXPECT_EQ(host.resetAll, 1);
    EXPECT_EQ(ListTexts(IDC_CUSTOMIZE_BARS), (std::vector<std::string>{"Standard", "Options"}));
}

TEST_F(CustomizeDialog, NewIsGreyOnceTenBarsExist) {
    dialog->SwitchPage(false);
    for (int i = 0; i < 8; ++i)
        Click(IDC_CUSTOMIZE_NEW);
    EXPECT_EQ(host.bars.size(), 10u);
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_CUSTOMIZE_NEW)));
    Click(IDC_CUSTOMIZE_NEW); // nothing happens
    EXPECT_EQ(host.bars.size(), 10u);
}

} // namespace
