// The Task Wizard run modally in-process, with a thread timer playing the user: each tick runs the
// next step of a script; a message box that opens is read and answered from inside its own loop.
#include "scheduler/TaskWizard.h"

#include "framework/Controls.h"
#include "platform/MemorySettings.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using scheduler::EditedTask;
using scheduler::LocalTime;

const LocalTime kNow{2026, 3, 10, 8, 0, 0};

// The visible control with the id anywhere inside the wizard (its pages repeat ids).
HWND Find(HWND wizard, int id) {
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        wizard,
        [](HWND h, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (GetDlgCtrlID(h) != s->id || !IsWindowVisible(h)) return TRUE;
            s->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring Text(HWND h) {
    wchar_t buffer[512] = {};
    GetWindowTextW(h, buffer, 512);
    return buffer;
}

// What the timer plays. Steps run one per tick; a step that opens a message box (a refused Next)
// stays inside it until a later tick, run re-entrantly, answers the box.
struct Player {
    std::vector<std::function<void(HWND)>> steps;
    size_t next = 0;
    bool inStep = false;
    std::vector<std::wstring> boxes; // the texts of the message boxes answered
    HWND wizard = nullptr;
};
Player* g_player = nullptr;

BOOL CALLBACK AnswerBox(HWND h, LPARAM) {
    wchar_t cls[32] = {};
    GetClassNameW(h, cls, 32);
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(h) || GetDlgItem(h, IDC_WIZARD_AREA)) return TRUE;
    g_player->boxes.push_back(Text(GetDlgItem(h, 0xFFFF)));
    PostMessageW(h, WM_COMMAND, IDOK, 0);
    return FALSE;
}

BOOL CALLBACK FindWizard(HWND h, LPARAM) {
    if (IsWindowVisible(h) && GetDlgItem(h, IDC_WIZARD_AREA)) {
        g_player->wizard = h;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), &AnswerBox, 0);
    if (g_player->inStep) return;
    g_player->wizard = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindWizard, 0);
    if (!g_player->wizard || g_player->next >= g_player->steps.size()) return;
    g_player->inStep = true;
    g_player->steps[g_player->next++](g_player->wizard);
    g_player->inStep = false;
}

void Click(HWND wizard, int id) {
    HWND h = Find(wizard, id);
    ASSERT_TRUE(h) << "no visible control " << id;
    SendMessageW(h, BM_CLICK, 0, 0);
}

void Choose(HWND wizard, int id, const wchar_t* text) {
    HWND h = Find(wizard, id);
    ASSERT_TRUE(h) << "no visible combo box " << id;
    const LRESULT at =
        SendMessageW(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_NE(at, CB_ERR) << "no item " << text;
    SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(h));
}

class TaskWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::InitCommonControlsOnce();
        g_player = &player;
    }
    void TearDown() override { g_player = nullptr; }

    // Runs the wizard with the script; the result of Run.
    INT_PTR Play(scheduler_ui::CTaskWizard& wizard, bool properties) {
        const UINT_PTR timer = SetTimer(nullptr, 0, 30, &Tick);
        const INT_PTR r = properties ? wizard.RunProperties(nullptr) : wizard.RunAdd(nullptr);
        KillTimer(nullptr, timer);
        EXPECT_EQ(player.next, player.steps.size()) << "the wizard ended before its script did";
        return r;
    }

    platform::MemorySettings settings;
    Player player;
};

// Finish refused for a weekly task without a day keeps the weekly page with its message; with a day
// chosen the task is built.
TEST_F(TaskWizardTest, WeeklyWithoutADayIsRefusedUntilOneIsChosen) {
    scheduler_ui::CTaskWizard wizard(settings, scheduler::NewEditedTask(kNow));
    bool stayed = false;
    player.steps = {
        [](HWND w) { Click(w, IDC_WIZARD_NEXT); },
        [](HWND w) { Click(w, IDC_TASKWIZ_RADIO2); },
        [](HWND w) { Click(w, IDC_WIZARD_NEXT); },
        [](HWND w) { Click(w, IDC_WIZARD_NEXT); }, // refused: a message box
        [&](HWND w) {
            stayed = Find(w, IDC_TASKWIZ_CHECK_FIRST + 6) != nullptr; // Sunday's box: the weekly page
            Click(w, IDC_TASKWIZ_CHECK_FIRST);                        // Monday
        },
        [](HWND w) { Click(w, IDC_WIZARD_NEXT); },
        [](HWND w) { Click(w, IDC_WIZARD_FINISH); },
    };
    EXPECT_EQ(Play(wizard, false), IDOK);
    ASSERT_EQ(player.boxes.size(), 1u);
    EXPECT_NE(player.boxes[0].find(L"day of the week"), std::wstring::npos);
    EXPECT_TRUE(stayed) << "the refusal keeps the weekly page";
    ASSERT_TRUE(wizard.Fields());
    EXPECT_EQ(wizard.Fields()->schedule, "Weekly?Time=08:00:00?Weeks=1?Monday");
    EXPECT_EQ(wizard.Fields()->name, "Ping");
}

// Enter in the value field adds the value instead of finishing; the list shows it.
TEST_F(TaskWizardTest, EnterInTheValueFieldAddsTheParameter) {
    scheduler_ui::CTaskWizard wizard(settings, scheduler::NewEditedTask(kNow));
    std::wstring listed;
    bool open = false;
    player.steps = {
        [](HWND w) { Click(w, IDC_WIZARD_NEXT); },
        [](HWND w) { Click(w, IDC_WIZARD_NEXT); },
        [](HWND w) { Click(w, IDC_WIZARD_NEXT); },
        [](HWND w) {
            Choose(w, IDC_TASKWIZ_LIST1, L"Address");
            HWND edit = Find(w, IDC_TASKWIZ_EDIT1);
            SetWindowTextW(edit, L"127.0.0.1");
            SendMessageW(w, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
            PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
        },
        [&](HWND w) {
            open = IsWindowVisible(w) != FALSE;
            listed = Text(Find(w, IDC_TASKWIZ_LIST_TEXT));
            Click(w, IDC_WIZARD_FINISH);
        },
    };
    EXPECT_EQ(Play(wizard, false), IDOK);
    EXPECT_TRUE(open) << "Enter in the value field did not finish the wizard";
    EXPECT_EQ(listed, L"Address=127.0.0.1");
    ASSERT_TRUE(wizard.Fields());
    EXPECT_EQ(wizard.Fields()->command, "Client=Ping?Address=127.0.0.1");
}

// Properties starts at the client page filled from the task; a name holding "?" is refused there,
// naming the field, and Cancel then builds nothing.
TEST_F(TaskWizardTest, PropertiesRefusesAQuestionMarkInTheName) {
    const scheduler::EditorFill fill =
        scheduler::FillEditedTask("Old", "OnStart", "Client=WhoIs?Query=x.test", kNow);
    ASSERT_TRUE(fill.task);
    scheduler_ui::CTaskWizard wizard(settings, *fill.task);
    std::wstring shownName, shownClient;
    bool backGreyed = false, stayed = false;
    player.steps = {
        [&](HWND w) {
            shownName = Text(Find(w, IDC_TASKWIZ_EDIT1));
            shownClient = Text(Find(w, IDC_TASKWIZ_LIST1));
            backGreyed = !IsWindowEnabled(Find(w, IDC_WIZARD_BACK));
            SetWindowTextW(Find(w, IDC_TASKWIZ_EDIT1), L"x?Output File=C:\\evil.txt");
        },
        [](HWND w) { Click(w, IDC_WIZARD_NEXT); }, // refused: a message box
        [&](HWND w) {
            stayed = Find(w, IDC_TASKWIZ_RADIO4) != nullptr && Find(w, IDC_TASKWIZ_LIST1) != nullptr &&
                     Text(Find(w, IDC_TASKWIZ_EDIT1)).find(L"evil") != std::wstring::npos;
            Click(w, IDCANCEL);
        },
    };
    EXPECT_EQ(Play(wizard, true), IDCANCEL);
    EXPECT_EQ(shownName, L"Old");
    EXPECT_EQ(shownClient, L"WhoIs");
    EXPECT_TRUE(backGreyed) << "Properties begins at the client page";
    ASSERT_EQ(player.boxes.size(), 1u);
    EXPECT_NE(player.boxes[0].find(L"The task name cannot contain \"?\""), std::wstring::npos)
        << player.boxes[0];
    EXPECT_TRUE(stayed) << "the refusal keeps the client page";
    EXPECT_FALSE(wizard.Fields());
}

} // namespace
