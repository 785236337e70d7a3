// What a real client frame makes of its view's requests: each IViewHost call reaches a stand-in
// main window as the main window's message for it, with the client's index, the flag and the
// payload it carries, and a request's answer comes back to the view whole.
#include "clientframe/Messages.h"
#include "clientframe/SDIFrame.h"
#include "framework/Win32.h"
#include "framework/Window.h"
#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kIndex = 7;

struct Received {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool operator==(const Received&) const = default;
    friend void PrintTo(const Received& r, std::ostream* out) {
        *out << "WM_APP+0x" << std::hex << (r.message - WM_APP) << std::dec << " (" << r.wParam << ", "
             << r.lParam << ")";
    }
};

// Records every main-window message and answers the requests that carry data.
class StandInMain final : public fw::CWindow {
public:
    bool Create() {
        const wchar_t* cls = L"VantorixStandInMain";
        return RegisterWindowClass(cls) && CreateEx(0, cls, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    }
    // Handles what is posted to it so far; returns what it received since the last call.
    std::vector<Received> Take() {
        MSG m;
        while (PeekMessageW(&m, Hwnd(), 0, 0, PM_REMOVE))
            DispatchMessageW(&m);
        return std::exchange(received, {});
    }

    std::vector<Received> received;
    std::vector<clientframe::NewMailReport> mailReports;
    HWND listFilled = nullptr;

protected:
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
        if (m < WM_APP || m >= WM_APP + 0x100) return Default(m, w, l);
        received.push_back({m, w, l});
        switch (m) {
        case msg::UpdateUIDLList:
            mailReports.push_back(*msg::NewMailMessage::Data(l));
            return 0;
        case msg::GetUIDLList: {
            msg::NotifiedMailRequest& request = *msg::NotifiedMailMessage::Data(l);
            request.entries = {request.fromMemory ? "home|memory-1" : "home|file-1", "work|2"};
            return 0;
        }
        case msg::GetWindowListCtrl:
            listFilled = reinterpret_cast<HWND>(l);
            return 4; // the active client
        default:
            return 0;
        }
    }
};

class FrameHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main.Create());
        environment.settings = &settings;
        clientframe::ClientIdentity record;
        record.kind = 153; // Finger
        record.index = kIndex;
        frame = std::make_unique<clientframe::CSDIFrame>(record, main.Hwnd(), environment);
        ASSERT_TRUE(frame->Create("Client=Finger"));
        main.Take(); // what the frame says about itself when it is made
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        main.Destroy();
    }

    StandInMain main;
    platform::MemorySettings settings;
    clientframe::ClientEnvironment environment;
    std::unique_ptr<clientframe::CSDIFrame> frame;
};

TEST_F(FrameHost, EachReportReachesTheMainWindowAsItsMessage) {
    struct Case {
        const char* name;
        std::function<void(clientframe::IViewHost&)> call;
        Received expected;
    };
    const Case cases[] = {
        {"run started", [](auto& h) { h.ReportBusy(true); }, {msg::SetClientActiveFlag, kIndex, 1}},
        {"run ended", [](auto& h) { h.ReportBusy(false); }, {msg::SetClientActiveFlag, kIndex, 0}},
        {"options at a page", [](auto& h) { h.ShowOptions(3); }, {msg::ShowOptions, 3, 0}},
        {"quit the program", [](auto& h) { h.QuitProgram(); }, {msg::QuitProgram, 0, 0}},
        {"time query started", [](auto& h) { h.ReportTimeRun(true); }, {msg::StartTime, 0, 0}},
        {"time query ended", [](auto& h) { h.ReportTimeRun(false); }, {msg::EndTime, 0, 0}},
        {"schedule changed", [](auto& h) { h.ScheduleChanged(); }, {msg::UpdateSchedule, 0, 0}},
        {"mail check started", [](auto& h) { h.ReportMailCheck(true); }, {msg::StartMailChecker, 0, 0}},
        {"mail check ended", [](auto& h) { h.ReportMailCheck(false); }, {msg::EndMailChecker, 0, 0}},
        {"bring a client to the front", [](auto& h) { h.ActivateClient(12); }, {msg::ActivateClient, 12, 0}},
        {"end a client", [](auto& h) { h.EndClient(12); }, {msg::TerminateClient, 12, 0}},
        {"window menu position", [](auto& h) { h.SwitchToWindow(32712); }, {msg::ActivateWindow, 32712, 0}},
        {"window menu More", [](auto& h) { h.SwitchToWindow(32719); }, {msg::ActivateWindow, 32719, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(*frame);
        EXPECT_EQ(main.Take(), std::vector<Received>{c.expected});
    }
}

TEST_F(FrameHost, RequestsCarryTheirDataBothWays) {
    clientframe::NewMailReport report;
    report.newMessages = 2;
    report.unreadMessages = 3;
    report.account = "home-pop";
    report.identifiers = {"id-a", "id-b"};
    report.complete = true;
    frame->ReportNewMail(report);
    ASSERT_EQ(main.mailReports.size(), 1u);
    const clientframe::NewMailReport& got = main.mailReports[0];
    EXPECT_EQ(got.newMessages, 2);
    EXPECT_EQ(got.unreadMessages, 3);
    EXPECT_EQ(got.account, "home-pop");
    EXPECT_EQ(got.identifiers, report.identifiers);
    EXPECT_TRUE(got.complete);

    struct ListCase {
        bool fromMemory;
        std::vector<std::string> expected;
    };
    for (const ListCase& c :
         {ListCase{true, {"home|memory-1", "work|2"}}, ListCase{false, {"home|file-1", "work|2"}}}) {
        SCOPED_TRACE(c.fromMemory ? "from memory" : "from the file");
        EXPECT_EQ(frame->NotifiedMail(c.fromMemory), c.expected);
    }

    HWND list = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    EXPECT_EQ(frame->FillWindowList(list), 4);
    EXPECT_EQ(main.listFilled, list);
    DestroyWindow(list);
}

} // namespace

// The toolbar window holding the button of `command`, or null.
HWND BarWithButton(HWND frame, int command) {
    struct Search {
        int command;
        HWND found;
    } search{command, nullptr};
    EnumChildWindows(
        frame,
        [](HWND child, LPARAM l) -> BOOL {
            auto* s = reinterpret_cast<Search*>(l);
            wchar_t cls[64] = {};
            GetClassNameW(child, cls, 64);
            if (std::wstring(cls) != TOOLBARCLASSNAMEW) return TRUE;
            if (SendMessageW(child, TB_COMMANDTOINDEX, static_cast<WPARAM>(s->command), 0) < 0) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(FrameHost, IdleSetsAgainAButtonTheControlChangedAfterACommand) {
    // A click on a button changes the control itself (a check button flips) before its command
    // reaches the frame; idle must set the view's state again even though that state did not
    // change. Go (33200) is enabled while no query runs.
    constexpr int kGo = 33200;
    HWND bar = BarWithButton(frame->Hwnd(), kGo);
    ASSERT_NE(bar, nullptr);
    auto enabled = [&] { return SendMessageW(bar, TB_ISBUTTONENABLED, kGo, 0) != 0; };
    frame->OnIdle();
    ASSERT_TRUE(enabled());
    SendMessageW(bar, TB_ENABLEBUTTON, kGo, MAKELPARAM(FALSE, 0));
    ASSERT_FALSE(enabled());
    // A command nothing carries out: it reaches the frame as a click's would.
    SendMessageW(frame->Hwnd(), WM_COMMAND, MAKEWPARAM(0xFFF0, 0), 0);
    frame->OnIdle();
    EXPECT_TRUE(enabled());
}
