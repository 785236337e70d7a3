// Drag and drop on a client frame's bars, driven through a bar's registered drop target with a
// data object as a drag would bring it: an item of this frame moves (within a bar, between bars,
// a field with its label), the insertion mark shows where; an item from another frame, of another
// kind or of the wrong type is refused and changes nothing; with "No OLE" no bar has a target.
#include "clientframe/SDIFrame.h"

#include "clientframe/core/ClientKinds.h"
#include "platform/MemorySettings.h"
#include "toolbars/QZBarDragDrop.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <memory>
#include <vector>

namespace {

using toolbars::BarEntry;
constexpr int kPing = clientframe::kPing;
constexpr int kHost = clientframe::kHostField;
constexpr int kGo = 33200, kStop = 33201, kHistory = 33220;
constexpr int kFirst = 400, kSecond = 401;

// The ids of a bar's toolbar items in order (0 a gap, a field's id for its slot).
std::vector<int> Items(HWND bar) {
    const fw::CToolBar tb(bar);
    std::vector<int> ids;
    for (int i = 0; i < tb.ButtonCount(); ++i) {
        TBBUTTON item{};
        if (tb.GetItem(i, item)) ids.push_back(item.idCommand);
    }
    return ids;
}

// The screen point over the left edge of item `index` (a drop there lands before it), or just
// past the bar's last item for index == count.
POINT PointAt(HWND bar, int index) {
    const fw::CToolBar tb(bar);
    POINT pt{};
    if (index < tb.ButtonCount()) {
        const RECT rc = tb.ItemRect(index);
        pt = {rc.left + 2, (rc.top + rc.bottom) / 2};
    } else {
        const RECT rc = tb.ItemRect(tb.ButtonCount() - 1);
        pt = {rc.right + 30, (rc.top + rc.bottom) / 2};
    }
    ClientToScreen(bar, &pt);
    return pt;
}

toolbars::ToolBarButton CatalogueItem(int id) {
    for (const clientframe::ToolItem& item : clientframe::ToolbarCatalogue(kPing))
        if (item.id == id) return toolbars::ItemFromCatalogue(item);
    ADD_FAILURE() << "no catalogue item " << id;
    return {};
}

// A Ping frame over a stand-in main window, its bars stored as two small custom bars.
class BarDrop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    void TearDown() override {
        Close();
        OleUninitialize();
    }
    void Close() {
        if (frame) frame->Destroy();
        frame.reset();
        if (main) DestroyWindow(main);
        main = nullptr;
        // A frame ends its thread's loop as it goes; this thread has no loop to end.
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    void Open(bool noOle) {
        ASSERT_TRUE(settings.WriteInt("Ping-Custom", "Bar#1 ID", kFirst));
        ASSERT_TRUE(settings.WriteString("Ping-Custom", "Bar#1 Name", "First"));
        ASSERT_TRUE(
            settings.WriteString("Ping-Custom", "Bar#1 Controls", "2001;150;1|0;0;0|33200;0;0|33201;0;0"));
        ASSERT_TRUE(settings.WriteInt("Ping-Custom", "Bar#2 ID", kSecond));
        ASSERT_TRUE(settings.WriteString("Ping-Custom", "Bar#2 Name", "Second"));
        ASSERT_TRUE(settings.WriteString("Ping-Custom", "Bar#2 Controls", "33220;0;0"));
        main = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(main, nullptr);
        noOleFlag = noOle;
        environment.settings = &settings;
        environment.noOle = &noOleFlag;
        clientframe::ClientIdentity record;
        record.kind = kPing;
        record.index = 1;
        frame = std::make_unique<clientframe::CSDIFrame>(record, main, environment);
        ASSERT_TRUE(frame->Create("Client=Ping"));
    }
    [[nodiscard]] HWND Bar(int id) const { return frame->FrameBars().BarWindow(id); }
    [[nodiscard]] std::vector<BarEntry> Entries(int id) const {
        for (const toolbars::BarLayout& bar : frame->Bars())
            if (bar.id == id) return bar.items;
        return {};
    }
    // Drags `payload` over bar `barId` at `at` and drops it there, as OLE calls a target; the
    // effect the drop reported. `markDuring` receives the insertion mark shown while over the bar.
    DWORD DropOn(int barId, const toolbars::DragPayload& payload, POINT at, DWORD* enterEffect = nullptr,
                 TBINSERTMARK* markDuring = nullptr) {
        IDropTarget* target = frame->FrameBars().DropTarget(barId);
        EXPECT_NE(target, nullptr);
        if (!target) return DROPEFFECT_NONE;
        target->AddRef();
        IDataObject* data = toolbars::CreateBarDataObject(payload);
        const POINTL pt{at.x, at.y};
        DWORD effect = DROPEFFECT_MOVE;
        EXPECT_EQ(target->DragEnter(data, MK_LBUTTON, pt, &effect), S_OK);
        if (enterEffect) *enterEffect = effect;
        effect = DROPEFFECT_MOVE;
        EXPECT_EQ(target->DragOver(MK_LBUTTON, pt, &effect), S_OK);
        if (markDuring) SendMessageW(Bar(barId), TB_GETINSERTMARK, 0, reinterpret_cast<LPARAM>(markDuring));
        effect = DROPEFFECT_MOVE;
        EXPECT_EQ(target->Drop(data, 0, pt, &effect), S_OK);
        data->Release();
        target->Release();
        return effect;
    }
    [[nodiscard]] toolbars::DragPayload FromThisFrame(int id) const {
        return {frame->DropFrame(), CatalogueItem(id)};
    }

    HWND main = nullptr;
    platform::MemorySettings settings;
    std::atomic<bool> noOleFlag{false};
    clientframe::ClientEnvironment environment;
    std::unique_ptr<clientframe::CSDIFrame> frame;
};

TEST_F(BarDrop, AnItemOfThisFrameMovesWhereItIsDropped) {
    struct Case {
        const char* name;
        int item;
        int label; // of the dragged record (a field's label flag travels with it)
        int toBar;
        int beforeIndex; // toolbar item index of the drop point; the bar's length: past its end
        std::vector<BarEntry> first, second;
        std::vector<int> firstItems, secondItems; // what the rebuilt toolbars hold
        TBINSERTMARK mark;                        // shown while the item was over the bar
    };
    const Case cases[] = {
        {"within a bar, to its end",
         kGo,
         0,
         kFirst,
         4,
         {{kHost, 150, true}, {0, 0, false}, {kStop, 0, false}, {kGo, 0, false}},
         {{kHistory, 0, false}},
         {kHost, 0, kStop, kGo},
         {kHistory},
         {3, TBIMHT_AFTER}},
        {"to another bar, before its button",
         kStop,
         0,
         kSecond,
         0,
         {{kHost, 150, true}, {0, 0, false}, {kGo, 0, false}},
         {{kStop, 0, false}, {kHistory, 0, false}},
         {kHost, 0, kGo},
         {kStop, kHistory},
         {0, 0}},
        {"a field to another bar keeps its label off",
         kHost,
         0,
         kSecond,
         1,
         {{kGo, 0, false}, {kStop, 0, false}},
         {{kHistory, 0, false}, {kHost, 150, false}},
         {kGo, kStop},
         {kHistory, kHost},
         {0, TBIMHT_AFTER}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(false);
        if (HasFatalFailure()) return;
        toolbars::DragPayload payload = FromThisFrame(c.item);
        payload.item.label = c.label;
        DWORD entered = DROPEFFECT_NONE;
        TBINSERTMARK mark{-1, 0};
        const POINT at = PointAt(Bar(c.toBar), c.beforeIndex);
        EXPECT_EQ(DropOn(c.toBar, payload, at, &entered, &mark), static_cast<DWORD>(DROPEFFECT_MOVE));
        EXPECT_EQ(entered, static_cast<DWORD>(DROPEFFECT_MOVE));
        EXPECT_EQ(mark.iButton, c.mark.iButton);
        EXPECT_EQ(mark.dwFlags & TBIMHT_AFTER, c.mark.dwFlags);
        EXPECT_EQ(Entries(kFirst), c.first);
        EXPECT_EQ(Entries(kSecond), c.second);
        EXPECT_EQ(Items(Bar(kFirst)), c.firstItems);
        EXPECT_EQ(Items(Bar(kSecond)), c.secondItems);
        Close();
    }
}

TEST_F(BarDrop, AnItemFromElsewhereIsRefusedAndChangesNothing) {
    Open(false);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<BarEntry> before = Entries(kFirst);
    const std::vector<int> shown = Items(Bar(kFirst));
    struct Case {
        const char* name;
        toolbars::DragPayload payload;
    };
    toolbars::DragPayload otherFrame = FromThisFrame(kHistory);
    otherFrame.sourceFrame = reinterpret_cast<uintptr_t>(main); // another window's drag
    toolbars::DragPayload unknownItem = FromThisFrame(kGo);
    unknownItem.item.id = 2101; // no field of Ping: no view would own it
    unknownItem.item.type = 3;
    toolbars::DragPayload wrongType = FromThisFrame(kGo);
    wrongType.item.type = 3; // Go as a combo-box field
    const Case cases[] = {
        {"from another frame", otherFrame},
        {"an item the kind does not have", unknownItem},
        {"a button presented as a field", wrongType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD entered = DROPEFFECT_MOVE;
        TBINSERTMARK mark{0, 0};
        EXPECT_EQ(DropOn(kFirst, c.payload, PointAt(Bar(kFirst), 0), &entered, &mark),
                  static_cast<DWORD>(DROPEFFECT_NONE));
        EXPECT_EQ(entered, static_cast<DWORD>(DROPEFFECT_NONE));
        EXPECT_EQ(mark.iButton, -1); // no mark for a drag the bar will not take
        EXPECT_EQ(Entries(kFirst), before);
        EXPECT_EQ(Entries(kSecond), (std::vector<BarEntry>{{kHistory, 0, false}}));
        EXPECT_EQ(Items(Bar(kFirst)), shown);
    }
}

TEST_F(BarDrop, BarsHaveDropTargetsOnlyWithOle) {
    // RegisterDragDrop refuses a window that has a target already, so a registration of our own
    // tells whether the frame registered one.
    class NoTarget final : public IDropTarget {
    public:
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override { return E_FAIL; }
        HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD*) override { return E_FAIL; }
        HRESULT STDMETHODCALLTYPE DragLeave() override { return E_FAIL; }
        HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD*) override { return E_FAIL; }
    } probe;
    for (const bool noOle : {false, true}) {
        SCOPED_TRACE(noOle ? "No OLE" : "with OLE");
        Open(noOle);
        ASSERT_FALSE(HasFatalFailure());
        for (const int id : {kFirst, kSecond}) {
            HWND bar = Bar(id);
            ASSERT_NE(bar, nullptr);
            const HRESULT hr = RegisterDragDrop(bar, &probe);
            if (noOle) {
                EXPECT_EQ(hr, S_OK);
                EXPECT_EQ(frame->FrameBars().DropTarget(id), nullptr);
                RevokeDragDrop(bar);
            } else {
                EXPECT_EQ(hr, DRAGDROP_E_ALREADYREGISTERED);
                EXPECT_NE(frame->FrameBars().DropTarget(id), nullptr);
            }
        }
        Close();
    }
}

} // namespace

namespace {

// Mouse input as the user makes it, at screen point `at` (absolute, on the primary screen).
void Mouse(POINT at, DWORD buttons) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((at.x * 65536L + GetSystemMetrics(SM_CXSCREEN) - 1) /
                                    GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = static_cast<LONG>((at.y * 65536L + GetSystemMetrics(SM_CYSCREEN) - 1) /
                                    GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    SendInput(1, &input, sizeof(input));
}

// Polls `condition` until it holds or `ms` have passed.
template <class F> bool WaitFor(F condition, DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        Sleep(10);
    }
    return true;
}

} // namespace

// Real drags by mouse while the customize dialog is open: Go taken off the first bar and let go
// over the second bar moves there; let go over the view (no bar), it leaves the bars.
TEST_F(BarDrop, AMouseDragInCustomizeModeMovesOrRemovesAButton) {
    struct Case {
        const char* name;
        bool ontoSecondBar; // else let go over the view
        std::vector<BarEntry> second;
    };
    const Case cases[] = {
        {"onto another bar", true, {{kGo, 0, false}, {kHistory, 0, false}}},
        {"off the bars", false, {{kHistory, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(false);
        ASSERT_FALSE(HasFatalFailure());
        SetWindowPos(frame->Hwnd(), HWND_TOP, 0, 0, 900, 300, SWP_SHOWWINDOW);
        SendMessageW(frame->Hwnd(), WM_COMMAND, ID_TOOLBAR_CUSTOMIZE, 0);
        ASSERT_NE(frame->CustomizeDialog(), nullptr);
        HWND dialog = frame->CustomizeDialog()->Hwnd();
        ASSERT_TRUE(IsWindowVisible(dialog));
        SetWindowPos(dialog, nullptr, 0, 400, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); // off the bars
        SetForegroundWindow(frame->Hwnd());

        HWND first = Bar(kFirst), second = Bar(kSecond);
        const fw::CToolBar tb(first);
        const RECT goRect = tb.ItemRect(tb.CommandToIndex(kGo));
        POINT from{(goRect.left + goRect.right) / 2, (goRect.top + goRect.bottom) / 2};
        ClientToScreen(first, &from);
        POINT to = PointAt(second, 0);
        if (!c.ontoSecondBar) {
            ASSERT_NE(frame->View(), nullptr);
            RECT view{};
            GetWindowRect(frame->View()->Hwnd(), &view);
            to = {(view.left + view.right) / 2, (view.top + view.bottom) / 2};
            ASSERT_EQ(frame->FrameBars().BarOf(WindowFromPoint(to)), 0);
        }
        ASSERT_EQ(WindowFromPoint(from), first);
        if (c.ontoSecondBar) {
            ASSERT_EQ(WindowFromPoint(to), second);
        }

        const DWORD uiThread = GetCurrentThreadId();
        std::atomic<bool> released{false}, watching{false}, dragging{false};
        std::thread user([&] {
            // The bar watches for the drag with the mouse captured (where depends on the system);
            // the drag itself captures it on a window other than the bar.
            auto captured = [uiThread](HWND notBy) {
                return [=] {
                    GUITHREADINFO info{};
                    info.cbSize = sizeof(info);
                    return GetGUIThreadInfo(uiThread, &info) && info.hwndCapture && info.hwndCapture != notBy;
                };
            };
            Mouse(from, 0);
            Mouse(from, MOUSEEVENTF_LEFTDOWN);
            watching = WaitFor(captured(nullptr), 10000);
            int nudge = 0;
            for (int step = 1; step <= 10; ++step)
                Mouse(POINT{from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10}, 0);
            // On the spot until the drag runs (and, over a bar, its insertion mark shows).
            dragging = WaitFor(
                [&] {
                    Mouse(POINT{to.x + (++nudge % 2), to.y}, 0);
                    if (!captured(first)()) return false;
                    if (!c.ontoSecondBar) return true;
                    TBINSERTMARK mark{-1, 0};
                    SendMessageW(second, TB_GETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
                    return mark.iButton >= 0;
                },
                10000);
            Mouse(to, MOUSEEVENTF_LEFTUP);
            released = true;
        });
        auto done = [&] { return Entries(kSecond) == c.second && Entries(kFirst).size() == 3; };
        const ULONGLONG end = GetTickCount64() + 30000;
        while (!(released && done()) && GetTickCount64() < end) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (m.message == WM_QUIT) continue;
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        user.join();
        EXPECT_TRUE(watching);
        EXPECT_TRUE(dragging);
        EXPECT_EQ(Entries(kSecond), c.second);
        EXPECT_EQ(Entries(kFirst),
                  (std::vector<BarEntry>{{kHost, 150, true}, {0, 0, false}, {kStop, 0, false}}));
        std::vector<int> shown;
        for (const BarEntry& e : c.second)
            shown.push_back(e.id);
        EXPECT_EQ(Items(Bar(kSecond)), shown);
        Close();
    }
}
