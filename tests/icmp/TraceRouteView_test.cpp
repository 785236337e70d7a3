// The TraceRoute view in a real window with the real TraceRoute bars, tracing loopback: the
// destination answers at the first hop, so every later hop already sent must leave the list and
// the totals; Start Hop numbers the rows; a first hop beyond the last traces nothing.
#include "ICMPViewFixture.h"

#include "icmp/TraceRouteView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace viewtest;

constexpr int kGo = 33200;

using TraceRouteViewTest = ICMPViewFixture<CTraceRouteView, clientframe::kTraceRoute>;

TEST_F(TraceRouteViewTest, HopsBeyondTheDestinationLeaveRowsAndTotals) {
    struct Case {
        const char* implementation;
        int tasks;
    };
    for (const Case& c : {Case{"Raw Sockets", 5}, Case{"Raw Sockets", 1}, Case{"ICMP.DLL", 5}}) {
        SCOPED_TRACE(c.implementation + std::string(" Tasks ") + std::to_string(c.tasks));
        Open(std::string("Address=127.0.0.1?Delay=0?Timeout=2?Resolve Hostnames=FALSE?ICMP Implementation=") +
             c.implementation + "?Tasks=" + std::to_string(c.tasks));
        frame->Command(kGo);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(view->Column(0), (std::vector<std::string>{"1"}));
        EXPECT_EQ(view->Column(1), (std::vector<std::string>{"127.0.0.1"}));
        EXPECT_EQ(view->Column(3), (std::vector<std::string>{"Echo Reply"}));
        EXPECT_EQ(view->SummaryText().rfind("Out 1, in 1, loss 0%, times (min/avg/max) ", 0), 0u)
            << view->SummaryText();
        Close();
    }
}

TEST_F(TraceRouteViewTest, StartHopNumbersTheRows) {
    Open("Address=127.0.0.1?Delay=0?Timeout=2?Start Hop=4?Resolve Hostnames=FALSE");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(view->Column(0), (std::vector<std::string>{"4"}));
    EXPECT_EQ(view->Column(3), (std::vector<std::string>{"Echo Reply"}));
}

TEST_F(TraceRouteViewTest, AFirstHopBeyondTheLastTracesNothing) {
    Open("Address=127.0.0.1?Delay=0?Timeout=2?Start Hop=9?End Hop=3");
    EXPECT_EQ(view->SpinValue(2065), 9);
    EXPECT_EQ(view->SpinValue(2068), 3);
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(view->Column(0).empty());
    EXPECT_EQ(view->SummaryText(), "Out 0, in 0, loss 0%");
    EXPECT_TRUE(IsWindowEnabled(frame->FieldWindow(2001)));
}

} // namespace

namespace {

// The tool bar's Go and Stop follow the view: Go needs a host and no run, Stop a run.
TEST_F(TraceRouteViewTest, GoAndStopFollowTheRun) {
    Open("Delay=0?Timeout=2?Resolve Hostnames=FALSE");
    auto state = [&](int id) {
        const auto s = view->GetCommandState(id);
        return std::string(s.enabled ? "on" : "off");
    };
    EXPECT_EQ(state(33200) + state(33201), "offoff"); // no host yet
    frame->Type(2001, "127.0.0.1");
    EXPECT_EQ(state(33200) + state(33201), "onoff");
    frame->Command(33200);
    EXPECT_EQ(state(33200) + state(33201), "offon");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(state(33200) + state(33201), "onoff");
}

} // namespace
