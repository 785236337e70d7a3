// The view base's run cycle in a real window with the real bars of a kind: the targets a run visits
// and their order, Stop in the middle of a run, the busy flag, Quit Client and Quit Vantorix, the
// task parameters, the fields the command line fills, the address filter, the spin fields' limits,
// the title and the history, clearing the output and where errors go.
#include "ViewTestHost.h"

#include "platform/SocketErrors.h"
#include "clientframe/MessageWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>

namespace {

using namespace viewtest;
using clientframe::kFinger;
using clientframe::kPing;
using clientframe::kPortScanner;

constexpr int kGo = 33200;
constexpr int kStop = 33201;

class ViewTest : public ::testing::Test {
protected:
    void Open(int kind, int defaultPort = 0, bool autoFinish = true, const std::string& commandLine = "") {
        view = std::make_unique<TestView>(kind, defaultPort, autoFinish);
        frame = std::make_unique<TestFrame>(kind);
        ASSERT_TRUE(frame->Create(*view));
        view->ApplyCommandLine(commandLine);
    }
    bool RunToEnd(DWORD ms = 5000) {
        return PumpUntil([&] { return !view->IsRunning(); }, ms);
    }
    std::vector<std::string> Visited() const {
        std::vector<std::string> out;
        for (const auto& v : view->visits)
            out.push_back(v.query.empty() ? v.text : v.text + "|" + v.query);
        return out;
    }
    bool FrameGot(int command) const {
        return std::count(frame->commands.begin(), frame->commands.end(), command) > 0;
    }

    std::unique_ptr<TestView> view;
    std::unique_ptr<TestFrame> frame; // destroyed first: the view's window goes with it
};

TEST_F(ViewTest, RangeOfThreeAddressesVisitsThreeTargetsInOrder) {
    Open(kPing);
    frame->Type(2001, "10.0.0.1-10.0.0.3");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Visited(), (std::vector<std::string>{"10.0.0.1:0", "10.0.0.2:0", "10.0.0.3:0"}));
    EXPECT_EQ(view->endQueries, 3);
    for (const auto& v : view->visits)
        EXPECT_FALSE(v.fieldsEnabled) << "address bar enabled during " << v.text;
    EXPECT_TRUE(IsWindowEnabled(frame->FieldWindow(2001)));
    EXPECT_EQ(frame->busy, (std::vector<int>{1, 0}));
}

// A host file for the table below.
std::string WriteHostFile(const std::string& name, const std::string& text) {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    std::string path = fw::ToUtf8(dir) + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST_F(ViewTest, TargetsOfTheAddressAndQueryFields) {
    const std::string hosts = WriteHostFile("vx_view_hosts.txt", "# comment\r\n\r\nalpha\r\n  beta # note\n"
                                                                 "10.0.0.9\tgamma\n#!END SCAN  \ndelta\n");
    const std::string empty = WriteHostFile("vx_view_empty.txt", "# nothing here\r\n\r\n");
    const struct {
        int kind;
        int defaultPort;
        std::string address, query;
        std::vector<std::string> visits;
        std::string error; // text the output pane must hold afterwards
    } cases[] = {
        {kPing, 0, "10.0.0.255-10.0.1.0", "", {"10.0.0.255:0", "10.0.1.0:0"}, ""},
        {kPing, 0, "10.0.0.7-10.0.0.7", "", {"10.0.0.7:0"}, ""},
        {kPing, 0, "a, b,,c", "", {"a:0", "b:0", "c:0"}, ""},
        {kPing, 0, hosts, "", {"alpha:0", "beta:0", "10.0.0.9:0"}, ""},
        {kFinger, 79, "host:8080", "", {"host:8080"}, ""},
        {kFinger, 79, "host:abc", "", {"host:79"}, ""},
        {kFinger, 79, "s1,s2", "q1, q2", {"s1:79|q1", "s1:79|q2", "s2:79|q1", "s2:79|q2"}, ""},
        {kPortScanner,
         0,
         "10.0.0.1-10.0.0.2",
         "80,443",
         {"10.0.0.1:0|80", "10.0.0.1:0|443", "10.0.0.2:0|80", "10.0.0.2:0|443"},
         ""},
        {kPing, 0, "10.0.0.3-10.0.0.1", "", {}, "10.0.0.3-10.0.0.1 is not a valid address range"},
        {kPing, 0, empty, "", {}, "No valid input data found in " + empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address + " / " + c.query);
        view.reset();
        frame.reset();
        Open(c.kind, c.defaultPort);
        const clientframe::ClientKind* kind = clientframe::FindClientKind(c.kind);
        frame->Type(kind->addressFields[0].controlId, c.address);
        if (!c.query.empty()) frame->Type(kind->addressFields[1].controlId, c.query);
        frame->Command(kGo);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Visited(), c.visits);
        EXPECT_EQ(frame->busy, (std::vector<int>{1, 0}));
        if (!c.error.empty()) {
            EXPECT_NE(view->PaneText().find(c.error), std::string::npos) << view->PaneText();
        }
    }
    DeleteFileW(fw::ToWide(hosts).c_str());
    DeleteFileW(fw::ToWide(empty).c_str());
}

TEST_F(ViewTest, StopDuringMultiTargetRunEndsAfterCurrentTarget) {
    Open(kPing, 0, /*autoFinish=*/false);
    frame->Type(2001, "10.0.0.1-10.0.0.5");
    frame->Command(kGo);
    ASSERT_EQ(view->visits.size(), 1u);
    EXPECT_TRUE(view->IsRunning());
    frame->Command(kGo); // Enter again while running: no second walk
    EXPECT_EQ(view->visits.size(), 1u);
    frame->Command(kStop);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Visited(), (std::vector<std::string>{"10.0.0.1:0"}));
    EXPECT_EQ(view->endQueries, 1);
    EXPECT_EQ(frame->busy, (std::vector<int>{1, 0}));
    EXPECT_TRUE(IsWindowEnabled(frame->FieldWindow(2001)));

    // The next Go starts from the first target again.
    frame->Command(kGo);
    ASSERT_EQ(view->visits.size(), 2u);
    EXPECT_EQ(view->visits[1].text, "10.0.0.1:0");
    frame->Command(kStop);
    ASSERT_TRUE(RunToEnd());
}

// Quit Client closes the client and Quit Vantorix ends the program once a run ends, however it
// ends; neither acts while the run goes on, and a client without them stays.
TEST_F(ViewTest, QuitKeysActWhenTheRunEnds) {
    const struct {
        const char* name;
        const char* keys;
        const char* targets;
        bool stopped; // the targets never finish: the run ends by Stop
        bool closes;
        bool quits;
    } cases[] = {
        {"Quit Client, run ended by Stop", "Quit Client", "10.0.0.1-10.0.0.3", true, true, false},
        {"Quit Client, a range without targets ends at once", "Quit Client=TRUE", "10.0.0.9-10.0.0.1", false,
         true, false},
        // Quit Vantorix ends everything; the client need not close itself.
        {"Quit Vantorix", "Quit Vantorix?Quit Client", "10.0.0.1", false, false, true},
        {"no quit key", "Quit Client=FALSE", "h1,h2", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame.reset();
        Open(kPing, 0, !c.stopped, c.keys);
        // Stop while idle is no end of a run: the client stays.
        frame->Command(kStop);
        frame->Type(2001, c.targets);
        frame->Command(kGo);
        if (c.stopped) {
            PumpFor(100);
            EXPECT_EQ(frame->closeRequests, 0) << "closed while the run goes on";
            frame->Command(kStop);
        }
        ASSERT_TRUE(RunToEnd());
        if (c.closes || c.quits)
            EXPECT_TRUE(PumpUntil([&] { return frame->closeRequests > 0 || frame->quitRequests > 0; }, 2000));
        else
            PumpFor(50);
        EXPECT_EQ(frame->closeRequests > 0, c.closes);
        EXPECT_EQ(frame->quitRequests > 0, c.quits);
    }
    // The run without targets visited none and still reported its start and end.
    frame.reset();
    Open(kPing, 0, true, "Quit Client=TRUE");
    frame->Type(2001, "10.0.0.9-10.0.0.1");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(view->visits.empty());
    EXPECT_EQ(frame->busy, (std::vector<int>{1, 0}));
}

TEST_F(ViewTest, TaskParametersOfTheCommandLine) {
    Open(kPing, 0, true,
         "Client=Ping?Activate?Quit Client=TRUE?Quit Vantorix=FALSE?Output File=C:\\out\\r_%yyyy%.txt?"
         "Output Type=Text File?Scheduler Task=12?Run In Background=0");
    EXPECT_TRUE(view->ActivateFlag());
    EXPECT_TRUE(view->QuitClientFlag());
    EXPECT_FALSE(view->QuitVantorixFlag());
    EXPECT_FALSE(view->RunsInBackground());
    EXPECT_EQ(view->OutputFile(), "C:\\out\\r_%yyyy%.txt");
    EXPECT_EQ(view->OutputType(), "Text File");
    EXPECT_EQ(view->SchedulerTask(), 12);
    std::time_t t = std::time(nullptr);
    std::tm now = *std::localtime(&t);
    EXPECT_EQ(view->ExpandedOutputFile(), "C:\\out\\r_" + std::to_string(now.tm_year + 1900) + ".txt");

    // A later command line (a transform to the same kind) changes only the keys it has.
    view->ApplyCommandLine("Quit Client=FALSE?Run In Background");
    EXPECT_FALSE(view->QuitClientFlag());
    EXPECT_TRUE(view->RunsInBackground());
    EXPECT_TRUE(view->ActivateFlag());
    EXPECT_EQ(view->OutputType(), "Text File");
}

TEST_F(ViewTest, ClientOfASchedulerTaskReportsItsEndToTheHost) {
    const struct {
        std::string line;
        std::vector<int> reported;
    } cases[] = {
        {"Scheduler Task=5", {5}}, {"", {}}, // a client of no task reports nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        view.reset();
        frame.reset();
        Open(kPing, 0, true, c.line);
        EXPECT_TRUE(frame->tasksFinished.empty()) << "reported before the client ended";
        view->Destroy(); // as the frame ends its view
        EXPECT_EQ(frame->tasksFinished, c.reported);
    }
}

TEST_F(ViewTest, CommandLineFillsTheKindsFields) {
    const struct {
        int kind;
        std::string line;
        std::vector<std::pair<int, std::string>> fields;
        std::string title;
    } cases[] = {
        {kPing, "Client=Ping?Address=host1", {{2001, "host1"}}, "Ping - host1"},
        {kFinger,
         "Client=Finger?Address=local host?Query=user",
         {{2011, "local host"}, {2003, "user"}},
         "Finger - local host"},
        {kFinger, "Client=Finger?Server=srv", {{2011, "srv"}, {2003, ""}}, "Finger - srv"},
        {kPortScanner, "Address=a ,b?Port=1-1024", {{2001, "a ,b"}, {2005, "1-1024"}}, "PortScanner - a, b"},
        {kPing, "Client=Ping", {{2001, ""}}, "Ping"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        view.reset();
        frame.reset();
        Open(c.kind, 0, true, c.line);
        for (const auto& [id, text] : c.fields)
            EXPECT_EQ(frame->Text(id), text) << id;
        ASSERT_FALSE(frame->titles.empty());
        EXPECT_EQ(frame->titles.back(), c.title);
        wchar_t title[256] = {};
        GetWindowTextW(frame->Hwnd(), title, 256);
        EXPECT_EQ(fw::ToUtf8(title), c.title);
    }
}

TEST_F(ViewTest, AddressFilterKeepsTheHostOfWebAndMailAddresses) {
    Open(kFinger);
    const struct {
        int field;
        const char* typed;
        const char* kept;
    } cases[] = {
        {2011, "http://www.example.com:8080/index.html?x=1", "www.example.com:8080"},
        {2011, "mailto:user@mail.example.com", "mail.example.com"},
        {2011, "plain.host", "plain.host"},
        // A query is sent as typed: "user@host" is what Finger asks.
        {2003, "user@host", "user@host"},
        {2003, "http://example.com/", "http://example.com/"},
    };
    for (const auto& c : cases) {
        frame->Type(c.field, c.typed);
        EXPECT_EQ(frame->Text(c.field), c.kept) << c.typed;
    }
    EXPECT_EQ(view->AddressFieldText(), "plain.host");
    EXPECT_EQ(view->QueryFieldText(), "http://example.com/");
}

TEST_F(ViewTest, SpinFieldsKeepToTheParameterLimits) {
    Open(kPing);
    const struct {
        int field;
        const char* typed;
        const char* shown;
        int value;
    } cases[] = {
        {2053, "99", "30", 30}, // Timeout 1 to 30
        {2053, "007", "7", 7},
        {2053, "0", "1", 1},
        {2050, "150", "100", 100}, // Tasks 1 to 100
        {2056, "0", "0", 0},       // Delay 0 to 99999
        {2062, "70000", "65536", 65536},
        {2059, "-5", "1", 1}, // Packets 1 to 9999
        {2059, "", "", 1},    // an emptied field waits until it loses the focus
    };
    for (const auto& c : cases) {
        frame->Type(c.field, c.typed);
        EXPECT_EQ(frame->Text(c.field), c.shown) << c.field << " " << c.typed;
        EXPECT_EQ(view->SpinValue(c.field), c.value) << c.field << " " << c.typed;
    }
    frame->Notify(2059, EN_KILLFOCUS);
    EXPECT_EQ(frame->Text(2059), "1");

    // Go takes a number typed into the focused field and not yet confirmed.
    SetForegroundWindow(frame->Hwnd());
    SetFocus(frame->FieldWindow(2053));
    ASSERT_EQ(view->GetFocusedControl(), 2053);
    SetWindowTextW(frame->FieldWindow(2053), L"45"); // as if no notification had come through
    frame->Type(2001, "10.0.0.1");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(frame->Text(2053), "30");
    EXPECT_EQ(view->SpinValue(2053), 30);
    EXPECT_EQ(view->GetFocusedControl(), 2053) << "the focus returns where it was at Go";
}

TEST_F(ViewTest, FocusReturnsAfterTheRunToWhereItWasAtGo) {
    Open(kPing);
    SetForegroundWindow(frame->Hwnd());
    frame->Type(2001, "10.0.0.1");
    const struct {
        HWND focus;
        int expected;
    } cases[] = {
        {view->TextPane()->Hwnd(), clientframe::kTextPaneId},
        {frame->FieldWindow(2056), 2056},
        {frame->Hwnd(), 2001}, // nothing of ours had it: the first field
    };
    for (const auto& c : cases) {
        SetFocus(c.focus);
        frame->Command(kGo);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(view->GetFocusedControl(), c.expected);
    }
}

TEST_F(ViewTest, TitleAndHistory) {
    Open(kPing);
    frame->Type(2001, "a ,b; c");
    ASSERT_FALSE(frame->titles.empty());
    EXPECT_EQ(frame->titles.back(), "Ping - a, b");
    view->AddHistoryData("x ,y;z");
    ASSERT_EQ(frame->history.size(), 1u);
    EXPECT_EQ(frame->history[0], "x, y");
    frame->historyData = {"first", "second"};
    EXPECT_EQ(view->GetHistoryData(1), "second");
    EXPECT_EQ(view->GetHistoryData(2), "");
}

TEST_F(ViewTest, OutputIsClearedOnGoUnlessTurnedOff) {
    Open(kPing);
    view->AppendOutput("old");
    frame->Type(2001, "10.0.0.1");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(view->PaneText(), "");

    view->SetClearOutputOnGo(false);
    view->AppendOutput("old");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    // The query's output starts on a line of its own.
    EXPECT_EQ(view->PaneText(), "old\r\n");
}

TEST_F(ViewTest, ClearOnGoEmptiesTheReportLists) {
    Open(kPing);
    auto* list = view->CreateReportList(1);
    ASSERT_NE(list, nullptr);
    list->AddColumn("Host", 100);
    list->AppendRow({"x"});
    frame->Type(2001, "10.0.0.1");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(list->RowCount(), 0u);
    EXPECT_TRUE(IsWindowEnabled(list->ListHwnd()));
}

// The text of the message window owned by `owner`, or "" when there is none.
std::string MessageWindowText(HWND owner, HWND* window) {
    HWND found = nullptr;
    HWND h = nullptr;
    while ((h = FindWindowExW(nullptr, h, L"VantorixMessageWindow", nullptr)) != nullptr)
        if (GetWindow(h, GW_OWNER) == owner) found = h;
    if (window) *window = found;
    if (!found) return {};
    std::string text;
    for (HWND child = GetWindow(found, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t buf[2048] = {};
        GetWindowTextW(child, buf, 2048);
        if (wcslen(buf) > text.size()) text = fw::ToUtf8(buf);
    }
    return text;
}

TEST_F(ViewTest, ErrorsGoToThePaneOrToAMessageWindow) {
    Open(kPing);
    std::string report = platform::SocketErrorReport("connect", 10061);

    view->ShowError(report);
    HWND box = nullptr;
    std::string shown = MessageWindowText(frame->Hwnd(), &box);
    ASSERT_NE(box, nullptr) << "a single target's error is shown in a message window";
    EXPECT_EQ(shown, report);
    EXPECT_EQ(view->PaneText(), "");
    SendMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(IsWindow(box));

    view->SetSilentErrors(true);
    view->ShowError(report);
    EXPECT_EQ(view->PaneText(), report + "\r\n");
    EXPECT_EQ(MessageWindowText(frame->Hwnd(), nullptr), "");

    // A run over several targets reports in the pane, whatever the flag says.
    view->SetSilentErrors(false);
    view->SetClearOutputOnGo(true);
    frame->Type(2001, "10.0.0.5-10.0.0.1");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(view->PaneText(), "10.0.0.5-10.0.0.1 is not a valid address range\r\n");
    EXPECT_EQ(MessageWindowText(frame->Hwnd(), nullptr), "");
}

} // namespace
