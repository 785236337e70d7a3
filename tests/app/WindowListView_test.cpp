// The Window List's view in a real window with the real bars of its kind: the list control it
// makes, the selection it keeps across refills, and what Switch, Close, a click, New and the window
// commands ask of the program with and without their Close On ... options, the toggles with their
// menu checks, and which values reach the settings store when the window goes.
#include "../clientframe/ViewTestHost.h"

#include "app/WindowListView.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using viewtest::TestFrame;

class WindowListViewTest : public ::testing::Test {
protected:
    // Opens the view as the client frame does: created, initial update, then its command line.
    void Open(const std::string& commandLine = "Client=WindowList", int rows = 5) {
        view = std::make_unique<CWindowListView>();
        frame = std::make_unique<TestFrame>(clientframe::kWindowList);
        for (int i = 0; i < rows; ++i)
            frame->windowListRows.push_back({"Client " + std::to_string(i), 11 + i});
        for (const auto& [key, value] : stored)
            frame->settings.WriteInt("WindowList", key, value);
        ASSERT_TRUE(frame->Create(*view));
        view->OnInitialUpdate();
        view->ApplyCommandLine(commandLine);
    }
    HWND List() const { return view->ListWindow(); }
    int Rows() const { return static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
    int Selected() const {
        return static_cast<int>(
            SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    bool Focused(int row) const {
        return SendMessageW(List(), LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_FOCUSED) != 0;
    }
    // What a user's selection does: the list changes the item's state and notifies the view.
    void UserSelects(int row) const {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    // A left click in the middle of a row, as the mouse gives it to the list.
    void Click(int row) const {
        RECT rc{};
        rc.left = LVIR_BOUNDS;
        ASSERT_TRUE(
            SendMessageW(List(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc)));
        const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(List(), WM_LBUTTONUP, 0, at);
    }
    bool Topmost() const { return (GetWindowLongPtrW(frame->Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
    DWORD ListExStyle() const {
        return static_cast<DWORD>(SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    }
    std::optional<int> StoredInt(const char* key) const {
        auto v = frame->settings.Get("WindowList", key);
        if (!v) return std::nullopt;
        return std::get<int>(*v);
    }

    std::map<std::string, int> stored; // what section "WindowList" holds before the view opens
    std::unique_ptr<CWindowListView> view;
    std::unique_ptr<TestFrame> frame; // destroyed first: the view's window goes with it
};

TEST_F(WindowListViewTest, OneHeaderlessColumnAsWideAsTheListLessAScrollBar) {
    Open();
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(GetDlgCtrlID(List()), 1000);
    const LONG_PTR style = GetWindowLongPtrW(List(), GWL_STYLE);
    EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
    for (LONG_PTR bit : {LVS_SINGLESEL, LVS_SHOWSELALWAYS, LVS_NOCOLUMNHEADER})
        EXPECT_TRUE(style & bit) << std::hex << bit;
    const DWORD wanted = LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE;
    EXPECT_EQ(ListExStyle() & wanted, wanted);
    EXPECT_FALSE(ListExStyle() & LVS_EX_GRIDLINES);

    for (int width : {700, 420}) {
        SCOPED_TRACE(width);
        SetWindowPos(frame->Hwnd(), nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT viewRect{}, listRect{};
        GetClientRect(view->Hwnd(), &viewRect);
        GetWindowRect(List(), &listRect);
        EXPECT_EQ(listRect.right - listRect.left, viewRect.right); // the list fills the view
        RECT client{};
        GetClientRect(List(), &client);
        EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 0, 0),
                  client.right - GetSystemMetrics(SM_CXVSCROLL));
    }
}

TEST_F(WindowListViewTest, OpensFilledWithTheFirstRowSelected) {
    Open();
    EXPECT_GE(frame->windowListFills, 1);
    ASSERT_EQ(Rows(), 5);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(GetFocus(), List());
}

TEST_F(WindowListViewTest, RefreshKeepsTheRowClampedToTheLast) {
    Open();
    UserSelects(4);
    frame->windowListRows.pop_back(); // the last row's client has ended
    frame->Command(ID_REFRESH);
    ASSERT_EQ(Rows(), 4);
    EXPECT_EQ(Selected(), 3);
    EXPECT_TRUE(Focused(3));

    // A refill that keeps the row count keeps the row: the emptied list does not move it.
    UserSelects(1);
    frame->Command(ID_REFRESH);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(Focused(1));

    frame->windowListRows.clear();
    frame->Command(ID_REFRESH);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Selected(), -1);
}

// Enter (Switch) takes the selected row; a click the row under the pointer, whatever was selected.
TEST_F(WindowListViewTest, SwitchAndClickActivateTheRowsClient) {
    const struct {
        const char* how;
        bool click;
        const char* line;
        int closes;
    } cases[] = {
        {"Switch", false, "Client=WindowList", 1},
        {"Switch", false, "Client=WindowList?Close On Switch=0", 0},
        {"click", true, "Client=WindowList", 1},
        {"click", true, "Client=WindowList?Close On Switch=0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.how << ", " << c.line);
        Open(c.line);
        if (c.click) {
            UserSelects(0);
            Click(3);
        } else {
            UserSelects(3);
            frame->Command(ID_WINDOWLIST_SWITCH);
        }
        EXPECT_EQ(frame->activatedClients, std::vector<int>{14});
        EXPECT_EQ(frame->closeRequests, c.closes);
        EXPECT_EQ(Selected(), 3);
    }
}

TEST_F(WindowListViewTest, CloseEndsTheSelectedClient) {
    Open();
    UserSelects(1);
    EXPECT_TRUE(view->GetCommandState(ID_WINDOWLIST_CLOSE).enabled);
    frame->Command(ID_WINDOWLIST_CLOSE);
    EXPECT_EQ(frame->endedClients, std::vector<int>{12});
    EXPECT_EQ(frame->closeRequests, 0); // the list itself stays
}

TEST_F(WindowListViewTest, SwitchAndCloseNeedASelectedRow) {
    Open("Client=WindowList", 0);
    ASSERT_EQ(Selected(), -1);
    for (int command : {ID_WINDOWLIST_SWITCH, ID_WINDOWLIST_CLOSE}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(view->GetCommandState(command).enabled);
        frame->Command(command);
    }
    EXPECT_TRUE(frame->activatedClients.empty());
    EXPECT_TRUE(frame->endedClients.empty());
    EXPECT_EQ(frame->closeRequests, 0);

    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_WINDOWLIST));
    ASSERT_NE(menu, nullptr);
    view->UpdateMenuPopup(menu);
    EXPECT_TRUE(GetMenuState(menu, ID_WINDOWLIST_SWITCH, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, ID_WINDOWLIST_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    frame->windowListRows.push_back({"Ping", 3});
    frame->Command(ID_REFRESH);
    view->UpdateMenuPopup(menu);
    EXPECT_FALSE(GetMenuState(menu, ID_WINDOWLIST_SWITCH, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, ID_WINDOWLIST_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(view->GetCommandState(ID_WINDOWLIST_SWITCH).enabled);
    DestroyMenu(menu);
}

TEST_F(WindowListViewTest, NewStartsTheClientAndClosesOnLaunch) {
    const struct {
        const char* line;
        int storedCloseOnLaunch; // -1: nothing stored
        int closes;
    } cases[] = {
        {"Client=WindowList", -1, 1},
        {"Client=WindowList?Close On Start=0", -1, 0},
        {"Client=WindowList", 0, 0},
        {"Client=WindowList?Close On Start=1", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << ", stored " << c.storedCloseOnLaunch);
        stored.clear();
        if (c.storedCloseOnLaunch >= 0) stored["Close On Launch"] = c.storedCloseOnLaunch;
        Open(c.line);
        frame->Command(ID_NEW_FINGER);
        EXPECT_EQ(frame->startedClients, std::vector<std::string>{"Client=Finger"});
        EXPECT_EQ(frame->closeRequests, c.closes);
    }
}

TEST_F(WindowListViewTest, NewWindowListIsLeftToTheFrame) {
    Open();
    frame->Command(ID_NEW_WINDOWLIST);
    EXPECT_TRUE(frame->startedClients.empty());
    EXPECT_EQ(frame->closeRequests, 0);
    EXPECT_EQ(frame->commands, std::vector<int>{ID_NEW_WINDOWLIST});
}

TEST_F(WindowListViewTest, WindowCommandsGoToTheMainWindow) {
    const struct {
        int command;
        const char* line;
        int closes;
    } cases[] = {
        {ID_WINDOW_CLIENT_FIRST, "Client=WindowList", 1},
        {ID_WINDOW_CLIENT_LAST, "Client=WindowList", 1},
        {ID_WINDOW_CLIENT_FIRST + 2, "Client=WindowList?Close On Switch=0", 0},
        {ID_WINDOW_MORE, "Client=WindowList", 0}, // "More ..." is this list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Open(c.line);
        frame->Command(c.command);
        EXPECT_EQ(frame->windowCommands, std::vector<int>{c.command});
        EXPECT_EQ(frame->closeRequests, c.closes);
        EXPECT_TRUE(frame->commands.empty());
    }
}

TEST_F(WindowListViewTest, TopmostFromTheSettingAndTheCommandLine) {
    const struct {
        int stored; // -1: nothing stored
        const char* line;
        bool topmost;
    } cases[] = {
        {-1, "Client=WindowList", true},
        {0, "Client=WindowList", false},
        {-1, "Client=WindowList?Always On Top=0", false},
        {0, "Client=WindowList?Always On Top=1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << ", stored " << c.stored);
        stored.clear();
        if (c.stored >= 0) stored["Always On Top"] = c.stored;
        Open(c.line);
        EXPECT_EQ(Topmost(), c.topmost);
    }
}

TEST_F(WindowListViewTest, TogglesTakeEffectAtOnceWithTheirChecks) {
    Open();
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_WINDOWLIST));
    ASSERT_NE(menu, nullptr);
    auto checked = [&](int id) {
        view->UpdateMenuPopup(menu);
        return (GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    const struct {
        int command;
        bool initially;
        std::function<bool()> inEffect; // what the window shows of the option, if anything
    } cases[] = {
        {ID_WINDOWLIST_ALWAYS_ON_TOP, true, [&] { return Topmost(); }},
        {ID_WINDOWLIST_CLOSE_ON_START, true, [&] { return view->Options().closeOnLaunch; }},
        {ID_WINDOWLIST_CLOSE_ON_SWITCH, true, [&] { return view->Options().closeOnSwitch; }},
        {ID_VIEW_GRID_LINES, false, [&] { return (ListExStyle() & LVS_EX_GRIDLINES) != 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(checked(c.command), c.initially);
        EXPECT_EQ(c.inEffect(), c.initially);
        frame->Command(c.command);
        EXPECT_EQ(checked(c.command), !c.initially);
        EXPECT_EQ(c.inEffect(), !c.initially);
    }
    DestroyMenu(menu);
}

TEST_F(WindowListViewTest, StoresTogglesButNeverTheCommandLinesValues) {
    Open("Client=WindowList?Always On Top=0?Close On Start=0?Close On Switch=0");
    frame->Command(ID_VIEW_GRID_LINES);
    view->Destroy();
    EXPECT_EQ(StoredInt("Always On Top"), 1);
    EXPECT_EQ(StoredInt("Close On Launch"), 1);
    EXPECT_EQ(StoredInt("Close On Switch"), 1);
    EXPECT_EQ(StoredInt("Grid Lines"), 1);
}

} // namespace
