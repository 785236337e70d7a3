// The Ping view in a real window with the real Ping bars, pinging loopback (the kernel answers):
// rows per echo and per host, the summary line, Continuous, the ICMP DLL switch, "myself", and
// answers that must not count (a second copy of a reply, a message from an engine of an earlier run).
#include "ICMPViewFixture.h"

#include "icmp/EngineMessages.h"
#include "icmp/PingView.h"
#include "icmp/core/EchoPacket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace viewtest;

constexpr int kGo = 33200;
constexpr int kStop = 33201;
constexpr int kContinuous = 33375;
constexpr int kIcmpDll = 33328;
constexpr int kRawSockets = 33327;
constexpr int kAdvanced = 33232;

using PingViewTest = ICMPViewFixture<CPingView, clientframe::kPing>;

TEST_F(PingViewTest, OneHostNormalViewShowsOneRowPerEcho) {
    Open("Address=127.0.0.1?Packets=3?Delay=0?Timeout=2");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(view->Column(0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(view->Column(1), (std::vector<std::string>(3, "127.0.0.1")));
    EXPECT_EQ(view->Column(3), (std::vector<std::string>(3, "Echo Reply")));
    EXPECT_EQ(view->Column(4), (std::vector<std::string>(3, "64")));
    EXPECT_EQ(view->SummaryText().rfind("Out 3, in 3, loss 0%, times (min/avg/max) ", 0), 0u)
        << view->SummaryText();
    EXPECT_EQ(frame->busy, (std::vector<int>{1, 0}));
}

TEST_F(PingViewTest, RangeNormalViewShowsOneRowPerHost) {
    Open("Address=127.0.0.1-127.0.0.6?Packets=3?Delay=0?Timeout=2?Tasks=3?Resolve Hostnames=FALSE");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(view->Column(1), (std::vector<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4",
                                                         "127.0.0.5", "127.0.0.6"}));
    EXPECT_EQ(view->SummaryText().rfind("Out 6, in 6, loss 0%", 0), 0u) << view->SummaryText();
}

// The engine is the view's for its life: a second run uses the same one, and each run gets every
// answer of its own; a run stopped halfway leaves nothing behind that the next run would count.
TEST_F(PingViewTest, RunsOneAfterAnotherShareTheEngineAndLoseNoAnswer) {
    struct Case {
        const char* name;
        const char* parameters;
        size_t rows;
    };
    const Case cases[] = {
        {"40 hosts, Tasks 10", "Address=127.0.0.1-127.0.0.40?Tasks=10", 40},
        {"100 hosts, Tasks 100", "Address=127.0.1.1-127.0.1.100?Tasks=100", 100},
        {"one host, 5 echoes", "Address=127.0.0.9?Packets=5", 5},
    };
    Open("Packets=1?Delay=0?Timeout=3?Resolve Hostnames=FALSE");
    const icmp::CICMPThread* engine = nullptr;
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            view->ApplyCommandLine(c.parameters);
            frame->Command(kGo);
            ASSERT_TRUE(RunToEnd(20000)) << c.name;
            if (!engine) engine = view->CurrentEngine();
            EXPECT_EQ(view->CurrentEngine(), engine) << c.name << ", round " << round;
            EXPECT_EQ(view->Column(3), std::vector<std::string>(c.rows, "Echo Reply")) << c.name;
            EXPECT_EQ(view->Totals().sent, c.rows) << c.name;
            EXPECT_EQ(view->Totals().received, c.rows) << c.name;
        }
    }
}

TEST_F(PingViewTest, AStopHalfwayThroughASweepEndsItAndTheNextRunIsWhole) {
    Open("Address=127.0.2.1-127.0.2.254?Packets=1?Delay=0?Timeout=3?Tasks=2?Resolve Hostnames=FALSE");
    frame->Command(kGo);
    ASSERT_TRUE(PumpUntil([&] { return view->Totals().received >= 10; }, 15000));
    frame->Command(kStop);
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(IsWindowEnabled(frame->FieldWindow(2001)));
    const size_t rows = view->ReportList(1)->RowCount();
    EXPECT_LT(rows, 254u);
    EXPECT_LE(view->Totals().received, view->Totals().sent);

    view->ApplyCommandLine("Address=127.0.2.1-127.0.2.30?Tasks=10");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(view->Column(3), std::vector<std::string>(30, "Echo Reply"));
    EXPECT_EQ(view->Totals().sent, 30u);
    EXPECT_EQ(view->Totals().received, 30u);
}

TEST_F(PingViewTest, MyselfPingsThisMachine) {
    Open("Address=myself?Packets=1?Timeout=2");
    frame->Command(kGo);
    EXPECT_EQ(frame->Text(2001), "127.0.0.1");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(view->Column(3), (std::vector<std::string>{"Echo Reply"}));
}

TEST_F(PingViewTest, ContinuousRunsUntilStopped) {
    Open("Address=127.0.0.1?Packets=2?Delay=10?Timeout=2");
    frame->Command(kContinuous);
    EXPECT_FALSE(IsWindowEnabled(frame->FieldWindow(2059))); // Packets means nothing now
    frame->Command(kGo);
    PumpUntil([&] { return view->ReportList(1)->RowCount() >= 6; }, 15000);
    frame->Command(kStop);
    ASSERT_TRUE(RunToEnd());
    EXPECT_GE(view->ReportList(1)->RowCount(), 6u);
    EXPECT_TRUE(IsWindowEnabled(frame->FieldWindow(2001)));
}

TEST_F(PingViewTest, IcmpDllForcesOneTaskAndGivesTheChoiceBack) {
    Open("Tasks=12");
    frame->Command(kIcmpDll);
    EXPECT_EQ(view->SpinValue(2050), 1);
    EXPECT_EQ(frame->Text(2050), "1");
    EXPECT_FALSE(IsWindowEnabled(frame->FieldWindow(2050)));
    frame->Command(kRawSockets);
    EXPECT_EQ(view->SpinValue(2050), 12);
    EXPECT_TRUE(IsWindowEnabled(frame->FieldWindow(2050)));
}

// A second copy of a reply (a broadcast answered twice, a duplicate on the wire) arrives after the
// echo was answered: it must not count, or received exceeds sent and the loss wraps.
TEST_F(PingViewTest, ACopyOfAnAnswerDoesNotCount) {
    Open("Address=127.0.0.1?Packets=5?Delay=5000?Timeout=5");
    frame->Command(kAdvanced);
    frame->Command(kGo);
    ASSERT_TRUE(PumpUntil([&] { return view->Totals().received == 1; }, 10000));
    // Forge the copy: the same echo reply, handed over by the current engine.
    std::vector<uint8_t> datagram(28 + 32, 0);
    datagram[0] = 0x45;
    datagram[8] = 64;
    datagram[9] = 1;
    datagram[12] = 127;
    datagram[15] = 1;
    datagram[25] = 7; // the test frame's client index
    const uint16_t sum = icmp::ICMPCheckSum(std::span<const uint8_t>(datagram).subspan(20));
    datagram[22] = static_cast<uint8_t>(sum >> 8);
    datagram[23] = static_cast<uint8_t>(sum);
    icmp::ICMPEchoRecord record;
    record.result = record.size = static_cast<int32_t>(datagram.size());
    record.data = datagram.data();
    record.slot = 0;
    record.sequence = 0;
    record.elapsed = 3;
    record.run = view->CurrentRun();
    EXPECT_TRUE(icmp::engine_msg::ReceiveMessage::Send(view->Hwnd(), *view->CurrentEngine(), &record));
    EXPECT_EQ(view->Totals().sent, 1u);
    EXPECT_EQ(view->Totals().received, 1u);
    EXPECT_EQ(view->Column(8), (std::vector<std::string>{"0%"}));
    EXPECT_EQ(view->Column(7), (std::vector<std::string>{"1/1"}));

    // The same from a run that has ended (the engine outlives its runs) is refused outright.
    record.slot = 0;
    record.run = view->CurrentRun() - 1;
    EXPECT_FALSE(icmp::engine_msg::ReceiveMessage::Send(view->Hwnd(), *view->CurrentEngine(), &record));
    // And so is one from an engine that is not the view's.
    record.run = view->CurrentRun();
    const icmp::CICMPThread stranger(icmp::EngineParameters{});
    EXPECT_FALSE(icmp::engine_msg::ReceiveMessage::Send(view->Hwnd(), stranger, &record));
    EXPECT_EQ(view->Totals().received, 1u);
    frame->Command(kStop);
    ASSERT_TRUE(RunToEnd());
}

// A lookup reply that is not the outstanding request's (a cancelled lookup of an earlier run, which
// Wine still completes) must not name the host of the run in progress.
TEST_F(PingViewTest, AStaleNameReplyDoesNotSetTheTarget) {
    Open("Address=localhost?Packets=1?Timeout=2?Resolve Hostnames=FALSE");
    frame->Command(kGo);
    // As a stale reply arrives: another request's handle, no error, while this run's lookup is
    // outstanding (the system wrote that request's result into a buffer of its own).
    SendMessageW(view->Hwnd(), msg::HostByName, 0x5151, 0);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(view->Column(1), (std::vector<std::string>{"127.0.0.1"}));
    EXPECT_EQ(view->Column(3), (std::vector<std::string>{"Echo Reply"}));
    // After the run: a late reply changes nothing either.
    SendMessageW(view->Hwnd(), msg::HostByName, 0x5152, 0);
    EXPECT_EQ(view->Column(1), (std::vector<std::string>{"127.0.0.1"}));
}

// Double-click on a row after a run looks up the name of its address, with the fields disabled
// until the answer is in.
TEST_F(PingViewTest, DoubleClickLooksUpTheRowsName) {
    Open("Address=127.0.0.1?Packets=1?Timeout=2?Resolve Hostnames=FALSE");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(view->Column(2), (std::vector<std::string>{""}));
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = view->ReportList(1)->ListHwnd();
    click.hdr.idFrom = clientframe::kReportList1Id;
    click.hdr.code = NM_DBLCLK;
    click.iItem = 0;
    SendMessageW(view->Hwnd(), WM_NOTIFY, clientframe::kReportList1Id, reinterpret_cast<LPARAM>(&click));
    EXPECT_FALSE(IsWindowEnabled(frame->FieldWindow(2001)));
    ASSERT_TRUE(PumpUntil([&] { return view->Column(2) == std::vector<std::string>{"localhost"}; }, 10000));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowEnabled(frame->FieldWindow(2001)) != FALSE; }, 5000));
    EXPECT_FALSE(view->IsRunning());
}

// The View button's arrow offers the two modes, the current one checked; during a run it opens
// nothing, as the menu bar's mode items are grey then.
TEST_F(PingViewTest, ViewButtonArrowOffersTheModes) {
    Open("Address=127.0.0.1?Packets=1?Timeout=2?Resolve Hostnames=FALSE");
    auto arrow = [&] {
        return viewtest::ReadMenuOpenedBy([&] {
            NMTOOLBARW tb{};
            tb.hdr.hwndFrom = view->Hwnd();
            tb.hdr.code = static_cast<UINT>(TBN_DROPDOWN);
            tb.iItem = 33230;
            tb.rcButton = {10, 10, 30, 30};
            view->OnFrameNotify(tb.hdr);
        });
    };
    auto texts = [](const std::vector<viewtest::MenuItem>& items) {
        std::vector<std::string> out;
        for (const auto& i : items)
            out.push_back(i.text + "=" + std::to_string(i.id));
        return out;
    };
    EXPECT_EQ(texts(arrow()),
              (std::vector<std::string>{"&Normal Mode (checked)=33231", "&Advanced Mode=33232"}));
    frame->Command(kAdvanced);
    EXPECT_EQ(texts(arrow()),
              (std::vector<std::string>{"&Normal Mode=33231", "&Advanced Mode (checked)=33232"}));
    frame->Command(kContinuous);
    frame->Command(kGo);
    ASSERT_TRUE(view->IsRunning());
    EXPECT_TRUE(arrow().empty()) << "a menu during the run";
    frame->Command(kStop);
    ASSERT_TRUE(RunToEnd());
}

// The lookup of a double-clicked row enables the fields while it runs and gives them back when it
// ends: Tasks stays disabled under ICMP.DLL and Packets under Continuous, as before the lookup.
TEST_F(PingViewTest, AfterARowsLookupTheFieldsFollowTheirOptions) {
    Open("Address=127.0.0.1?Packets=1?Timeout=2?Resolve Hostnames=FALSE?ICMP Implementation=ICMP.DLL");
    frame->Command(kContinuous);
    ASSERT_FALSE(IsWindowEnabled(frame->FieldWindow(2050)));
    ASSERT_FALSE(IsWindowEnabled(frame->FieldWindow(2059)));
    frame->Command(kGo);
    ASSERT_TRUE(PumpUntil([&] { return view->ReportList(1)->RowCount() >= 1; }, 15000));
    frame->Command(kStop);
    ASSERT_TRUE(RunToEnd());
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = view->ReportList(1)->ListHwnd();
    click.hdr.idFrom = clientframe::kReportList1Id;
    click.hdr.code = NM_DBLCLK;
    click.iItem = 0;
    SendMessageW(view->Hwnd(), WM_NOTIFY, clientframe::kReportList1Id, reinterpret_cast<LPARAM>(&click));
    // The continuous run left several rows; the first one's name is looked up.
    ASSERT_TRUE(PumpUntil(
        [&] {
            const auto names = view->Column(2);
            return !names.empty() && names[0] == "localhost";
        },
        10000));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowEnabled(frame->FieldWindow(2001)) != FALSE; }, 5000));
    EXPECT_FALSE(IsWindowEnabled(frame->FieldWindow(2050))) << "Tasks under ICMP.DLL";
    EXPECT_FALSE(IsWindowEnabled(frame->FieldWindow(2059))) << "Packets under Continuous";
    EXPECT_TRUE(IsWindowEnabled(frame->FieldWindow(2053))) << "Timeout";
}

} // namespace
