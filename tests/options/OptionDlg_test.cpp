// The options dialog on this thread with a recording host: the page it opens at, the tab order
// and Control+Tab wrapping, OK saving every page and telling the host (and whether the Scheduler's
// file changed), a refused offset saving nothing, Cancel saving nothing, "Always On Top", and the
// keeper's one instance.
#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "framework/Utf.h"
#include "options/OptionDlg.h"
#include "platform/MemorySettings.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const std::string kProgramDirectory = "C:\\Program Files\\Vantorix\\";

class RecordingHost final : public options::IOptionsHost {
public:
    void OptionsOpened(HWND dialog) override { opened = dialog; }
    void OptionsSaved(bool schedulerFileChanged) override {
        ++saved;
        schedulerChanged = schedulerFileChanged;
    }
    void OptionsDestroyed() override { ++destroyed; }

    HWND opened = nullptr;
    int saved = 0;
    bool schedulerChanged = false;
    int destroyed = 0;
};

// Runs this thread's messages through the modeless-dialog hook, as the program's loops do.
void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (fw::PreTranslateDialogMessage(m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

HWND Find(HWND dialog, int id) {
    struct S {
        int id;
        HWND found;
    } s{id, nullptr};
    EnumChildWindows(
        dialog,
        [](HWND h, LPARAM p) -> BOOL {
            auto* search = reinterpret_cast<S*>(p);
            if (GetDlgCtrlID(h) != search->id) return TRUE;
            search->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

std::string Text(HWND h) {
    wchar_t buf[512] = {};
    GetWindowTextW(h, buf, 512);
    return fw::ToUtf8(buf);
}

// Which page is shown: the index, in z-order, of the one visible child dialog (the pages follow
// the tab in z-order, in tab order); -1 for none, -2 for more than one.
int VisiblePage(HWND dialog) {
    int index = 0, shown = -1;
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        GetClassNameW(h, cls, 32);
        if (std::wstring(cls) != L"#32770") continue;
        if (IsWindowVisible(h)) shown = shown == -1 ? index : -2;
        ++index;
    }
    return shown;
}

class OptionDlgTest : public ::testing::Test {
protected:
    void Open(int page) {
        dialog = std::make_unique<options::COptionDlg>(host, settings, kProgramDirectory, page);
        ASSERT_TRUE(dialog->Create(nullptr));
        Pump();
    }
    void TearDown() override {
        dialog.reset();
        Pump();
    }
    void Command(int id) {
        SendMessageW(dialog->Hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Find(dialog->Hwnd(), id)));
    }
    // Control+Tab (or Control+Shift+Tab) as the loop sees it.
    void ControlTab(bool shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG m{dialog->Hwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        EXPECT_TRUE(fw::PreTranslateDialogMessage(m));
        keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }

    RecordingHost host;
    platform::MemorySettings settings;
    std::unique_ptr<options::COptionDlg> dialog;
};

TEST_F(OptionDlgTest, OpensAtTheAskedPageWithTheTabsInOrder) {
    struct Case {
        int asked, shown;
    };
    static constexpr Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 5}, {9, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Open(c.asked);
        EXPECT_EQ(Text(dialog->Hwnd()), "Vantorix Options");
        EXPECT_EQ(host.opened, dialog->Hwnd()) << "the host hears of the window to move the mouse onto it";
        EXPECT_EQ(dialog->CurrentPage(), c.shown);
        EXPECT_EQ(VisiblePage(dialog->Hwnd()), c.shown);
        fw::CTab tab(Find(dialog->Hwnd(), IDC_OPTIONS_TAB));
        const char* texts[] = {"General",     "WhoIs",         "PortScanner",
                               "MailChecker", "Mail Accounts", "File Locations"};
        ASSERT_EQ(tab.Count(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(tab.ItemText(i), texts[i]);
        dialog.reset();
    }
}

TEST_F(OptionDlgTest, ControlTabWrapsBothWays) {
    struct Step {
        bool shift;
        int page;
    };
    static constexpr Step steps[] = {{true, 5}, {false, 0}, {false, 1}, {true, 0}, {true, 5}, {true, 4}};
    Open(0);
    for (const Step& s : steps) {
        ControlTab(s.shift);
        EXPECT_EQ(dialog->CurrentPage(), s.page);
        EXPECT_EQ(VisiblePage(dialog->Hwnd()), s.page);
    }
}

TEST_F(OptionDlgTest, TabMovesTheFocusInsideThePage) {
    Open(0);
    ShowWindow(dialog->Hwnd(), SW_SHOW);
    SetForegroundWindow(dialog->Hwnd());
    HWND first = Find(dialog->Hwnd(), IDC_GENERAL_MOUSE_FOLLOWS_FOCUS);
    SetFocus(first);
    ASSERT_EQ(GetFocus(), first);
    MSG m{first, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(fw::PreTranslateDialogMessage(m)) << "the loop hands Tab to the dialog";
    EXPECT_EQ(GetFocus(), Find(dialog->Hwnd(), IDC_GENERAL_HISTORY_ITEMS));
}

TEST_F(OptionDlgTest, OkSavesEveryPageAndTellsTheHost) {
    struct Case {
        const char* what;
        const char* schedulerFile; // typed on the File Locations page
        bool changed;
    };
    const Case cases[] = {
        {"same scheduler file", "C:\\Program Files\\Vantorix\\Scheduler.dat", false},
        {"another scheduler file", "D:\\tasks.dat", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host = RecordingHost{};
        Open(0);
        SetWindowTextW(Find(dialog->Hwnd(), IDC_GENERAL_HISTORY_ITEMS), L"45");
        SetWindowTextW(Find(dialog->Hwnd(), IDC_FILES_SCHEDULER), fw::ToWide(c.schedulerFile).c_str());
        SetWindowTextW(Find(dialog->Hwnd(), IDC_FILES_FILLER), L"0x1G");
        Command(IDOK);
        Pump();
        EXPECT_EQ(host.saved, 1);
        EXPECT_EQ(host.schedulerChanged, c.changed);
        EXPECT_EQ(host.destroyed, 1) << "OK closes the dialog";
        EXPECT_EQ(settings.GetInt("Settings", "History Items", 0), 30);
        EXPECT_EQ(settings.GetString("Scheduler", "Data File", ""), c.schedulerFile);
        EXPECT_EQ(settings.GetString("Settings", "ICMP Data Filler", ""), "0xAA");
        EXPECT_EQ(settings.GetString("WhoIs", "Domain Sweep List", "unset"), "");
        dialog.reset();
    }
}

// The answer to the refusal's message box, given from inside its loop.
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR id, DWORD) {
    static UINT_PTR s_id;
    s_id = id;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM) -> BOOL {
            wchar_t cls[32] = {};
            GetClassNameW(h, cls, 32);
            if (std::wstring(cls) != L"#32770" || !IsWindowVisible(h) || GetDlgItem(h, IDC_OPTIONS_TAB))
                return TRUE;
            PostMessageW(h, WM_COMMAND, IDOK, 0);
            KillTimer(nullptr, s_id);
            return FALSE;
        },
        0);
}

TEST_F(OptionDlgTest, ARefusedOffsetSavesNoPageAndShowsItsField) {
    Open(5);
    SetWindowTextW(Find(dialog->Hwnd(), IDC_GENERAL_HISTORY_ITEMS), L"7");
    SetWindowTextW(Find(dialog->Hwnd(), IDC_GENERAL_OFFSET), L"9:99");
    UINT_PTR timer = SetTimer(nullptr, 0, 20, &AnswerBox);
    Command(IDOK);
    KillTimer(nullptr, timer);
    Pump();
    EXPECT_EQ(host.saved, 0);
    ASSERT_TRUE(dialog->Hwnd()) << "the dialog stays open";
    EXPECT_EQ(dialog->CurrentPage(), 0) << "the page with the refused field comes to the front";
    HWND offset = Find(dialog->Hwnd(), IDC_GENERAL_OFFSET);
    EXPECT_TRUE(GetFocus() == offset || IsChild(offset, GetFocus()));
    EXPECT_FALSE(settings.Get("Settings", "History Items").has_value());
    EXPECT_FALSE(settings.Get("Time", "Offset").has_value());
}

TEST_F(OptionDlgTest, CancelSavesNoPageButAlwaysOnTopIsKept) {
    struct Case {
        int storedTopmost; // -1: nothing stored (default on)
        bool clickBox;
        bool topmostShown;
        int storedAfter;
    };
    static constexpr Case cases[] = {
        {-1, false, true, 1}, {0, false, false, 0}, {1, true, false, 0}, {0, true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedTopmost << (c.clickBox ? " clicked" : ""));
        settings.DeleteSection("Settings");
        if (c.storedTopmost >= 0) settings.WriteInt("Settings", "Always On Top", c.storedTopmost);
        host = RecordingHost{};
        Open(0);
        if (c.clickBox) SendMessageW(Find(dialog->Hwnd(), IDC_OPTIONS_ALWAYS_ON_TOP), BM_CLICK, 0, 0);
        EXPECT_EQ((GetWindowLongPtrW(dialog->Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, c.topmostShown);
        SetWindowTextW(Find(dialog->Hwnd(), IDC_GENERAL_HISTORY_ITEMS), L"7");
        Command(IDCANCEL);
        Pump();
        EXPECT_EQ(host.saved, 0);
        EXPECT_EQ(host.destroyed, 1);
        EXPECT_FALSE(settings.Get("Settings", "History Items").has_value());
        EXPECT_EQ(settings.GetInt("Settings", "Always On Top", -1), c.storedAfter);
        dialog.reset();
    }
}

TEST(OptionDlgKeeper, ASecondRequestBringsUpTheSameDialogAtTheAskedPage) {
    platform::MemorySettings settings;
    static int saved = 0;
    options::COptionDlgKeeper::Hooks hooks;
    hooks.saved = [](void*, bool) { ++saved; };
    options::COptionDlgKeeper keeper(hooks);
    keeper.Show(nullptr, settings, kProgramDirectory, 1);
    HWND first = keeper.Hwnd();
    ASSERT_TRUE(first);
    keeper.Show(nullptr, settings, kProgramDirectory, 2);
    EXPECT_EQ(keeper.Hwnd(), first);
    EXPECT_EQ(VisiblePage(first), 2);
    SendMessageW(first, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    Pump();
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(keeper.Hwnd(), nullptr) << "the keeper forgets a closed dialog";
    keeper.Show(nullptr, settings, kProgramDirectory, 0);
    EXPECT_NE(keeper.Hwnd(), nullptr);
    DestroyWindow(keeper.Hwnd());
    Pump();
    EXPECT_EQ(keeper.Hwnd(), nullptr);
}

} // namespace
