// The NetInfo view in a real window with the real NetInfo bars, reading this machine's counters:
// each group's rows and columns, the group Wine's MIB-II agent does not serve (taken from the IP
// Helper), an agent library that cannot be loaded, the "Info" task key, and the ICMP views' "ICMP
// Statistics" command of Ping and TraceRoute handing the next view its task parameters.
#include "../clientframe/ViewTestHost.h"

#include "icmp/MibCounters.h"
#include "icmp/NetInfoView.h"
#include "icmp/PingView.h"
#include "icmp/TraceRouteView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <thread>
#include <string>
#include <vector>

namespace {

using namespace viewtest;
using icmp::CounterSource;
using icmp::InfoGroup;

constexpr int kGo = 33200;
constexpr int kGridLines = 33217;
constexpr int kIcmpStatistics = 33374;
constexpr int kTransformNetInfo = 33009;
constexpr int kInfoField = 2009;
constexpr wchar_t kNoLibrary[] = L"vx-no-such-agent.dll";

class TestNetInfoView final : public CNetInfoView {
public:
    using CNetInfoView::CNetInfoView;
    using CNetInfoView::ReportList;
    std::vector<std::string> Column(int c) { return ListColumn(ReportList(1), c); }
    std::string StatusPane() const {
        wchar_t text[512] = {};
        GetWindowTextW(GetDlgItem(Hwnd(), clientframe::kStatusPaneId), text, 512);
        return fw::ToUtf8(text);
    }
};

class NetInfoViewTest : public ::testing::Test {
protected:
    void TearDown() override {
        frame.reset();
        view.reset();
    }
    void Open(const std::string& commandLine, const wchar_t* library = L"INETMIB1.DLL") {
        view = std::make_unique<TestNetInfoView>(library);
        frame = std::make_unique<TestFrame>(clientframe::kNetInfo);
        ASSERT_TRUE(frame->Create(*view));
        view->OnInitialUpdate();
        view->ApplyCommandLine(commandLine);
    }
    bool RunToEnd(DWORD ms = 10000) {
        PumpFor(50); // an Activate posts its Go
        return PumpUntil([&] { return !view->IsRunning(); }, ms);
    }
    void Choose(InfoGroup group) {
        HWND field = frame->FieldWindow(kInfoField);
        SendMessageW(field, CB_SETCURSEL, static_cast<WPARAM>(group), 0);
        frame->Notify(kInfoField, CBN_SELCHANGE);
    }

    std::unique_ptr<TestNetInfoView> view;
    std::unique_ptr<TestFrame> frame;
};

std::vector<std::string> Labels(InfoGroup group) {
    std::vector<std::string> out;
    for (const auto& row : icmp::GroupTable(group).rows)
        out.push_back(row.label);
    return out;
}

bool AllNumbers(const std::vector<std::string>& cells) {
    for (const auto& c : cells) {
        if (c.empty()) return false;
        for (size_t i = 0; i < c.size(); ++i)
            if (!(isdigit(static_cast<unsigned char>(c[i])) || (i == 0 && c[i] == '-' && c.size() > 1)))
                return false;
    }
    return !cells.empty();
}

TEST_F(NetInfoViewTest, TheInfoListOffersTheFourGroupsAndStartsWithIcmp) {
    Open("");
    HWND field = frame->FieldWindow(kInfoField);
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(SendMessageW(field, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(frame->Text(kInfoField), "ICMP Statistics");
    EXPECT_EQ(view->ReportList(1)->ColumnCount(), 3);
    // The Info text is no address: the title is the kind's name alone.
    EXPECT_EQ(frame->titles.empty() ? std::string("NetInfo") : frame->titles.back(), "NetInfo");
}

// Each group: its rows and labels in order, its column count, a number in every value cell.
TEST_F(NetInfoViewTest, EachGroupShowsItsRows) {
    Open("");
    const struct {
        InfoGroup group;
        size_t rows;
        int columns;
    } cases[] = {
        {InfoGroup::Icmp, 13, 3}, {InfoGroup::Ip, 17, 2}, {InfoGroup::Tcp, 8, 2}, {InfoGroup::Udp, 4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(icmp::GroupTable(c.group).name);
        Choose(c.group);
        EXPECT_EQ(view->ReportList(1)->ColumnCount(), c.columns);
        frame->Command(kGo);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(view->ReportList(1)->RowCount(), c.rows);
        EXPECT_EQ(view->Column(0), Labels(c.group));
        for (int col = 1; col < c.columns; ++col)
            EXPECT_TRUE(AllNumbers(view->Column(col))) << "column " << col;
        EXPECT_NE(view->LastSource(), CounterSource::None) << view->FailureText();
        EXPECT_EQ(view->StatusPane(), "");
    }
    PumpFor(50);
    EXPECT_EQ(frame->busy, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
}

// Wine's agent does not serve the IP group: the agent's answer is an error status, never values, and
// the rows come from the IP Helper. (On Windows the agent answers and this checks nothing more.)
TEST_F(NetInfoViewTest, AGroupTheAgentDoesNotServeComesFromTheIpHelper) {
    icmp::CMibCounters counters;
    ASSERT_TRUE(counters.AgentLoaded());
    const icmp::CounterReading agent = counters.ReadFromAgent(InfoGroup::Ip);
    Open("Info=IP Statistics?Activate");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(view->Column(0), Labels(InfoGroup::Ip));
    EXPECT_TRUE(AllNumbers(view->Column(1)));
    if (agent.source == CounterSource::None) {
        EXPECT_EQ(agent.agentFailure.rfind("SnmpExtensionQuery() failed (ErrorStatus=", 0), 0u)
            << agent.agentFailure;
        EXPECT_TRUE(agent.values.empty());
        EXPECT_EQ(view->LastSource(), CounterSource::IpHelper);
        // Packets received since boot: never zero on a machine that has run anything.
        EXPECT_NE(view->Column(1)[0], "0");
    }
    // The groups the agent serves come from it.
    EXPECT_EQ(counters.ReadFromAgent(InfoGroup::Tcp).source, CounterSource::Agent);
}

// Without the agent library every group still shows its rows, from the IP Helper.
TEST_F(NetInfoViewTest, WithoutTheAgentLibraryTheIpHelperAnswers) {
    Open("Info=ICMP Statistics?Activate", kNoLibrary);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(view->LastSource(), CounterSource::IpHelper);
    EXPECT_EQ(view->Column(0), Labels(InfoGroup::Icmp));
    EXPECT_TRUE(AllNumbers(view->Column(1)));
    EXPECT_TRUE(AllNumbers(view->Column(2)));

    icmp::CMibCounters counters(kNoLibrary);
    EXPECT_FALSE(counters.AgentLoaded());
    const icmp::CounterReading r = counters.ReadFromAgent(InfoGroup::Udp);
    EXPECT_EQ(r.source, CounterSource::None);
    EXPECT_EQ(r.agentFailure.rfind("Unable to load vx-no-such-agent.dll (Error ", 0), 0u) << r.agentFailure;
}

// NetInfo clients run on threads of their own, each with its own agent object over the one library:
// their reads at the same time all answer.
TEST_F(NetInfoViewTest, ClientsOnTwoThreadsReadAtOnce) {
    std::atomic<int> answered{0}, failed{0};
    auto client = [&] {
        icmp::CMibCounters counters;
        for (int round = 0; round < 25; ++round)
            for (InfoGroup g : {InfoGroup::Icmp, InfoGroup::Ip, InfoGroup::Tcp, InfoGroup::Udp}) {
                const icmp::CounterReading r = counters.Read(g);
                (r.source != CounterSource::None && icmp::HasAllObjects(g, r.values) ? answered : failed)++;
            }
    };
    std::thread a(client), b(client);
    a.join();
    b.join();
    EXPECT_EQ(answered.load(), 200);
    EXPECT_EQ(failed.load(), 0);
}

// "Info" chooses the group before an activated run; a name that is no group runs nothing and says so.
TEST_F(NetInfoViewTest, TheInfoKeyChoosesTheGroup) {
    const struct {
        const char* line;
        const char* shown;
        size_t rows;
        int columns;
    } cases[] = {
        {"Info=UDP Statistics?Activate", "UDP Statistics", 4, 2},
        {"Info=ICMP Statistics?Activate", "ICMP Statistics", 13, 3},
        {"Info= tcp statistics?Activate", "TCP Statistics", 8, 2},
        {"Info=Routing Statistics?Activate", "", 0, 2},
    };
    Open("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        view->ApplyCommandLine(c.line);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(frame->Text(kInfoField), c.shown);
        EXPECT_EQ(view->ReportList(1)->RowCount(), c.rows);
        EXPECT_EQ(view->ReportList(1)->ColumnCount(), c.columns);
        if (c.rows == 0) {
            EXPECT_EQ(
                view->FailureText(),
                "Unknown Info \"Routing Statistics\" (one of ICMP Statistics, IP Statistics, TCP Statistics, "
                "UDP Statistics)");
            EXPECT_EQ(view->StatusPane(), view->FailureText());
        } else {
            EXPECT_EQ(view->Column(0)[0], icmp::GroupTable(*icmp::InfoGroupFromName(c.shown)).rows[0].label);
        }
    }
}

TEST_F(NetInfoViewTest, TheUserPicksAGroupAfterAnUnknownInfo) {
    Open("Info=Nonsense");
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(view->ReportList(1)->RowCount(), 0u);
    Choose(InfoGroup::Udp);
    frame->Command(kGo);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(view->Column(0), Labels(InfoGroup::Udp));
    EXPECT_EQ(view->StatusPane(), ""); // Go cleared the old failure
}

TEST_F(NetInfoViewTest, GridLinesToggle) {
    Open("");
    HWND list = view->ReportList(1)->ListHwnd();
    const bool before = (SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_GRIDLINES) != 0;
    frame->Command(kGridLines);
    EXPECT_NE((SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_GRIDLINES) != 0, before);
}

// The ICMP views' "ICMP Statistics": the host is asked to turn the client into NetInfo with the
// task parameters that start its ICMP counters at once, after the current message.
template <class View> void ExpectIcmpStatisticsHandsOver(int kind) {
    View view;
    TestFrame frame(kind);
    ASSERT_TRUE(frame.Create(view));
    view.OnInitialUpdate();
    frame.Command(kIcmpStatistics);
    EXPECT_EQ(frame.transforms, (std::vector<TestFrame::Transform>{
                                    {clientframe::kNetInfo, "Activate=TRUE?Info=ICMP Statistics"}}));
    PumpUntil([&] { return !frame.commands.empty(); }, 2000);
    EXPECT_EQ(frame.commands, (std::vector<int>{kTransformNetInfo}));
}

TEST_F(NetInfoViewTest, IcmpStatisticsOfPingAndTraceRouteHandsOverActivateAndInfo) {
    ExpectIcmpStatisticsHandsOver<CPingView>(clientframe::kPing);
    ExpectIcmpStatisticsHandsOver<CTraceRouteView>(clientframe::kTraceRoute);
}

} // namespace
