// A real client frame's creation order: the view's initial update (which asks the main window to
// move the mouse pointer onto the frame when "Mouse Follows Focus" is set) must come after the
// frame has its placement and is shown, or the pointer goes to the default rectangle.
#include "clientframe/Messages.h"
#include "clientframe/SDIFrame.h"
#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

namespace {

HWND g_mainWnd = nullptr;
bool g_frameShown = false;
bool g_pointerAskedBeforeShown = false;

// Sees every message sent to a window of this thread. When the frame is first shown, looks
// whether the pointer request already waits in the stand-in main window's queue.
LRESULT CALLBACK WatchShow(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && !g_frameShown) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        wchar_t cls[64] = {};
        GetClassNameW(call->hwnd, cls, 64);
        if (call->message == WM_SHOWWINDOW && call->wParam && std::wstring(cls) == L"VantorixFrame") {
            g_frameShown = true;
            MSG m;
            g_pointerAskedBeforeShown =
                PeekMessageW(&m, g_mainWnd, msg::SetMouseCursor, msg::SetMouseCursor, PM_NOREMOVE) != 0;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(FrameInitialUpdate, PointerIsAskedForOnlyOnceTheFrameIsShown) {
    g_mainWnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(g_mainWnd, nullptr);
    g_frameShown = false;
    g_pointerAskedBeforeShown = false;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchShow, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);

    platform::MemorySettings settings;
    clientframe::ClientEnvironment environment;
    environment.settings = &settings;
    clientframe::ClientIdentity record;
    record.kind = 153; // Finger
    record.index = 1;
    clientframe::CSDIFrame frame(record, g_mainWnd, environment);
    const bool created = frame.Create("Client=Finger");
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(created);

    EXPECT_TRUE(g_frameShown);
    EXPECT_FALSE(g_pointerAskedBeforeShown);
    // The request is made all the same, for this frame.
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, g_mainWnd, msg::SetMouseCursor, msg::SetMouseCursor, PM_REMOVE));
    EXPECT_EQ(reinterpret_cast<HWND>(m.wParam), frame.Hwnd());

    frame.Destroy();
    DestroyWindow(g_mainWnd);
}

} // namespace
