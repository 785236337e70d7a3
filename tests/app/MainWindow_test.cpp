// The hidden main window with real client threads: starting and ending clients in quick succession
// (New then Close All, New then Exit) never hangs the program, and once the window is ending its
// clients no new client is started (a client's New or a second start served while it waits). And
// what the client frames ask of it: the shared history through its typed payloads, and the named
// quit message.
#include "clientframe/Messages.h"
#include "app/VantorixWnd.h"
#include "platform/GeneralSettings.h"
#include "platform/MemorySettings.h"
#include "platform/Trace.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT kNewFinger = 32953; // "New Finger": a client with a window of its own
// The same client without showing its window (the loops below need the thread, not the pixels).
constexpr char kHiddenFinger[] = "Client=Finger?Run In Background=TRUE";
constexpr DWORD kHangMs = 60000;

// When the test's thread last came back to its own loop: a watchdog that fires while this is
// recent saw a condition that never came, not a main window stuck in a handler.
std::atomic<DWORD> g_lastPumped{0};

// The program trace of the test, printed when the watchdog fires: what the main window and the
// client threads did last.
class TraceRecorder final : public platform::ITraceSink {
public:
    bool ProgramTraceOn() const override { return true; }
    bool NetworkTraceOn() const override { return false; }
    void WriteProgramTrace(std::string_view message) override {
        std::lock_guard lock(m_mutex);
        m_lines.emplace_back(std::to_string(GetCurrentThreadId()) + " " + std::to_string(GetTickCount()) +
                             " " + std::string(message));
        if (m_lines.size() > 60) m_lines.erase(m_lines.begin());
    }
    void WriteNetworkTrace(std::string_view, std::span<const uint8_t>) override {}
    void Print() {
        std::lock_guard lock(m_mutex);
        for (const std::string& line : m_lines)
            std::printf("  trace: %s\n", line.c_str());
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};
TraceRecorder g_trace;

// A wait inside the main window (for a client thread to end) cannot be timed out from the test's
// own thread, so a watchdog ends the test program when a step does not complete within kHangMs
// of the previous one: a hang then fails the test naming its step and iteration instead of
// stalling the whole run, and a slow but moving run never trips it.
class Watchdog {
public:
    Watchdog() : m_thread([this] { Watch(); }) {}
    ~Watchdog() {
        m_done = true;
        m_thread.join();
    }
    // Starts the next step's limit; `what` must outlive the step (a literal).
    void Step(int iteration, const char* what = "") {
        const DWORD now = GetTickCount();
        if (*m_what.load()) // how long the step that ends here took: the figures of a slow run
            std::printf("step %d %s: %lu ms\n", m_iteration.load(), m_what.load(),
                        static_cast<unsigned long>(now - m_last.load()));
        m_what = what;
        m_iteration = iteration;
        m_last = now;
    }

private:
    void Watch() {
        while (!m_done) {
            const DWORD now = GetTickCount();
            if (now - m_last > kHangMs) {
                std::printf("HUNG: no progress at iteration %d %s; the test's loop last ran %lu ms ago\n",
                            m_iteration.load(), m_what.load(),
                            static_cast<unsigned long>(now - g_lastPumped.load()));
                g_trace.Print();
                std::fflush(stdout);
                TerminateProcess(GetCurrentProcess(), 3);
            }
            Sleep(100);
        }
    }
    std::atomic<bool> m_done{false};
    std::atomic<int> m_iteration{0};
    std::atomic<const char*> m_what{""};
    std::atomic<DWORD> m_last{GetTickCount()};
    std::thread m_thread;
};

// Runs this thread's messages until `done` or until WM_QUIT; true when `done` held.
template <class Done> bool Pump(Done done, bool* quit = nullptr) {
    for (;;) {
        g_lastPumped = GetTickCount();
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                if (quit) *quit = true;
                return done();
            }
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (done()) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

HWND MainWindowOf(const app::CVantorixWnd& wnd) {
    return wnd.Hwnd();
}

// The main window with a store of its own, as the application would make it.
struct TestEnvironment {
    platform::MemorySettings settings;
    clientframe::ClientEnvironment Clients() {
        clientframe::ClientEnvironment e;
        e.settings = &settings;
        return e;
    }
};

TEST(MainWindow, NewThenCloseAllRepeatedNeverHangs) {
    Watchdog watchdog;
    TestEnvironment env;
    app::CVantorixWnd wnd(env.Clients());
    ASSERT_TRUE(wnd.Create(""));
    HWND main = MainWindowOf(wnd);
    for (int i = 0; i < 200; ++i) {
        watchdog.Step(i);
        // Close All is handled right after the new client's start returns, before the new thread
        // has necessarily run a single instruction.
        wnd.OnStartClient(kHiddenFinger);
        PostMessageW(main, msg::CloseWindows, 0, 0);
        bool quit = false;
        ASSERT_TRUE(Pump([&] { return wnd.ClientCount() == 0; }, &quit)) << "iteration " << i;
        ASSERT_FALSE(quit) << "iteration " << i;
    }
    wnd.Destroy();
}

TEST(MainWindow, NewThenExitRepeatedNeverHangs) {
    Watchdog watchdog;
    for (int i = 0; i < 20; ++i) {
        watchdog.Step(i);
        TestEnvironment env;
        auto wnd = std::make_unique<app::CVantorixWnd>(env.Clients());
        ASSERT_TRUE(wnd->Create(""));
        Pump([&] { return !GetQueueStatus(QS_POSTMESSAGE); }); // its initialisation
        wnd->OnStartClient(kHiddenFinger);
        PostMessageW(MainWindowOf(*wnd), WM_CLOSE, 0, 0);
        bool quit = false;
        Pump([] { return false; }, &quit);
        ASSERT_TRUE(quit) << "iteration " << i;
        EXPECT_EQ(wnd->ClientCount(), 0u) << "iteration " << i;
    }
}

TEST(MainWindow, NoClientStartsOnceTheWindowIsEndingItsClients) {
    platform::InstallTraceSink(&g_trace);
    Watchdog watchdog;
    TestEnvironment env;
    app::CVantorixWnd wnd(env.Clients());
    ASSERT_TRUE(wnd.Create(""));
    HWND main = MainWindowOf(wnd);
    for (int i = 0; i < 4; ++i) {
        watchdog.Step(i + 1, "(a New Finger client starts)");
        PostMessageW(main, WM_COMMAND, kNewFinger, 0);
        // Until the count moves: up when the client starts, down when one ends on its own.
        ASSERT_TRUE(Pump([&] { return wnd.ClientCount() != static_cast<size_t>(i); }));
        if (wnd.ClientCount() != static_cast<size_t>(i + 1)) g_trace.Print();
        ASSERT_EQ(wnd.ClientCount(), static_cast<size_t>(i + 1)) << "a client ended on its own";
    }

    // Another thread asks for clients the way a client's New does (a send that waits), while the
    // window is being closed: the window serves such sends while it waits for its clients to end.
    std::atomic<bool> closing{false}, stop{false};
    std::atomic<int> served{0};
    std::thread asker([&] {
        while (!closing)
            Sleep(1);
        // The line outlives every send: the thread is joined before it goes.
        const std::string line = "Client=Finger";
        while (!stop && IsWindow(main)) {
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(main, msg::StartClient, 0, reinterpret_cast<LPARAM>(&line), SMTO_NORMAL,
                                    200, &result))
                ++served;
        }
    });
    watchdog.Step(0, "(the window ends its clients while another thread asks for more)");
    PostMessageW(main, WM_CLOSE, 0, 0);
    closing = true;
    bool quit = false;
    Pump([] { return false; }, &quit);
    watchdog.Step(0, "(the asking thread ends)");
    stop = true;
    asker.join();
    watchdog.Step(0); // prints the last step's time
    platform::InstallTraceSink(nullptr);
    ASSERT_TRUE(quit);
    EXPECT_GT(served.load(), 0) << "no request reached the window while it ended its clients";
    EXPECT_EQ(wnd.ClientCount(), 0u);
}

// The history entries a frame reads travel whole in the payload, however long (the history keeps
// at most 999 bytes of one); a position past the end says so instead of reading as empty text.
TEST(MainWindow, HistoryEntriesTravelInTheirPayload) {
    TestEnvironment env;
    app::CVantorixWnd wnd(env.Clients());
    ASSERT_TRUE(wnd.Create(""));
    HWND main = MainWindowOf(wnd);
    Pump([] { return !GetQueueStatus(QS_POSTMESSAGE); }); // its initialisation
    const std::string longEntry(1500, 'x');
    for (const std::string& entry : {std::string("beta"), std::string("alpha"), longEntry})
        msg::AddHistoryMessage::Send(main, entry);
    const struct {
        int position;
        bool found;
        std::string entry;
    } cases[] = {
        {0, true, std::string(999, 'x')},
        {1, true, "alpha"},
        {2, true, "beta"},
        {3, false, ""},
    };
    for (const auto& c : cases) {
        msg::HistoryRequest request;
        request.position = c.position;
        request.entry = "left over";
        msg::HistoryEntryMessage::Send(main, request);
        EXPECT_EQ(request.found, c.found) << "position " << c.position;
        EXPECT_EQ(request.entry, c.entry) << "position " << c.position;
    }
    wnd.Destroy();
    Pump([] { return false; }); // the window's own quit as it goes
}

// A client's Quit Vantorix reaches the main window as its own message and ends the main thread's
// loop; the clients then end with the window, as on Exit.
TEST(MainWindow, QuitProgramEndsTheLoop) {
    Watchdog watchdog;
    TestEnvironment env;
    app::CVantorixWnd wnd(env.Clients());
    ASSERT_TRUE(wnd.Create(""));
    HWND main = MainWindowOf(wnd);
    wnd.OnStartClient(kHiddenFinger);
    ASSERT_TRUE(Pump([&] { return wnd.ClientCount() == 1; }));
    PostMessageW(main, msg::QuitProgram, 0, 0);
    bool quit = false;
    Pump([] { return false; }, &quit);
    EXPECT_TRUE(quit);
    wnd.Destroy();
    EXPECT_EQ(wnd.ClientCount(), 0u);
    Pump([] { return false; }); // the window's own quit as it goes
}

// The tray menu's "Enable Scheduler" check shows the stored `Scheduler` `Enable` setting. The menu
// is opened as the tray opens it (a right click through the tray callback) and read while it is
// open, from inside its modal loop.
std::optional<bool> g_schedulerChecked;

void CALLBACK ReadTrayMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menuWnd = FindWindowW(L"#32768", nullptr);
    if (!menuWnd || !IsWindowVisible(menuWnd)) return;
    KillTimer(nullptr, timer);
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWnd, MN_GETHMENU, 0, 0));
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STATE;
    // By command: the item sits in the "&Scheduler" popup.
    if (menu && GetMenuItemInfoW(menu, ID_SCHEDULER_ENABLE, FALSE, &mii))
        g_schedulerChecked = (mii.fState & MFS_CHECKED) != 0;
    EndMenu();
}

TEST(MainWindow, TrayMenuShowsTheStoredSchedulerSetting) {
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "Enable=1" : "Enable=0");
        TestEnvironment env;
        ASSERT_TRUE(
            platform::settings::Write(env.settings, platform::settings::kSchedulerEnable, enabled ? 1 : 0));
        app::CVantorixWnd wnd(env.Clients());
        ASSERT_TRUE(wnd.Create(""));
        HWND main = MainWindowOf(wnd);
        Pump([] { return !GetQueueStatus(QS_POSTMESSAGE); }); // its initialisation
        g_schedulerChecked.reset();
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, &ReadTrayMenu);
        ASSERT_NE(timer, 0u);
        // The tray icon's callback: icon 1, a right click. It returns once the menu has closed.
        SendMessageW(main, msg::TrayNotify, 1, WM_RBUTTONUP);
        KillTimer(nullptr, timer);
        ASSERT_TRUE(g_schedulerChecked.has_value()) << "the tray menu did not open";
        EXPECT_EQ(*g_schedulerChecked, enabled);
        wnd.Destroy();
        Pump([] { return false; }); // the window's own quit as it goes
    }
}

} // namespace
