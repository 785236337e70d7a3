#include "icmp/core/TaskRules.h"

#include "clientframe/core/ColumnWidths.h"
#include "icmp/core/EchoPacket.h"

#include <gtest/gtest.h>

namespace {

using icmp::IcmpMode;
using icmp::ViewMode;

TEST(TaskRules, WhenATaskIsDone) {
    struct Case {
        const char* name;
        icmp::TaskState state;
        bool finished;
        bool newRow;
    };
    // mode, view, multipleHosts, sent, received, tasksCreated, packets
    const Case cases[] = {
        {"one host, first echo not yet sent",
         {IcmpMode::Ping, ViewMode::Normal, false, 0, 0, 1, 4},
         false,
         false},
        {"one host, row 2 of 4 answered", {IcmpMode::Ping, ViewMode::Normal, false, 1, 1, 2, 4}, false, true},
        {"one host, row 4 of 4 answered", {IcmpMode::Ping, ViewMode::Normal, false, 1, 1, 4, 4}, true, true},
        {"several hosts, first answer ends",
         {IcmpMode::Ping, ViewMode::Normal, true, 1, 1, 3, 4},
         true,
         false},
        {"several hosts, silent, 3 of 4 sent",
         {IcmpMode::Ping, ViewMode::Normal, true, 3, 0, 3, 4},
         false,
         false},
        {"several hosts, silent, 4 of 4 sent",
         {IcmpMode::Ping, ViewMode::Normal, true, 4, 0, 3, 4},
         true,
         false},
        {"advanced, answers do not end it",
         {IcmpMode::Ping, ViewMode::Advanced, false, 3, 3, 1, 4},
         false,
         false},
        {"advanced, Packets echoes", {IcmpMode::Ping, ViewMode::Advanced, true, 4, 4, 1, 4}, true, false},
        {"hop answered", {IcmpMode::TraceRoute, ViewMode::Normal, false, 1, 1, 5, 4}, true, false},
        {"hop silent", {IcmpMode::TraceRoute, ViewMode::Normal, false, 2, 0, 5, 4}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(icmp::IsTaskFinished(c.state), c.finished) << c.name;
        EXPECT_EQ(icmp::NextEchoInNewRow(c.state), c.newRow) << c.name;
    }
}

TEST(TaskRules, Pacing) {
    EXPECT_TRUE(icmp::SendsAtOnce(0, 3, false, 7));    // no delay at all
    EXPECT_TRUE(icmp::SendsAtOnce(500, 0, false, 0));  // the run's first echo
    EXPECT_FALSE(icmp::SendsAtOnce(500, 0, false, 1)); // one host: each later row waits
    EXPECT_TRUE(icmp::SendsAtOnce(500, 0, true, 9));   // each host's first echo leaves at once
    EXPECT_FALSE(icmp::SendsAtOnce(500, 1, true, 9));  // its second waits
}

TEST(TaskRules, StatusLine) {
    EXPECT_EQ(icmp::SentStatusText(IcmpMode::Ping, "127.0.0.1", 1, false, 1, 4),
              "Sent ICMP message to 127.0.0.1: Waiting for response");
    EXPECT_EQ(icmp::SentStatusText(IcmpMode::Ping, "127.0.0.2", 2, true, 2, 4),
              "Sent ICMP message to 127.0.0.2, Attempt 2 of 4: Waiting for response");
    EXPECT_EQ(icmp::SentStatusText(IcmpMode::Ping, "127.0.0.2", 2, true, 1, 1),
              "Sent ICMP message to 127.0.0.2: Waiting for response");
    EXPECT_EQ(icmp::SentStatusText(IcmpMode::TraceRoute, "10.99.0.1", 3, false, 1, 5),
              "Sent ICMP message to 10.99.0.1, Hop 3: Waiting for response");
}

TEST(TaskRules, ColumnLayout) {
    auto widths = [](std::string_view value, ViewMode mode) {
        return clientframe::ParseColumnWidths(value, static_cast<size_t>(icmp::ColumnCountOf(mode)));
    };
    EXPECT_EQ(icmp::ColumnsKey(ViewMode::Normal, false), "Columns 1");
    EXPECT_EQ(icmp::ColumnsKey(ViewMode::Advanced, true), "Columns 2 (Maximized)");
    EXPECT_EQ(widths(icmp::DefaultColumns(ViewMode::Normal), ViewMode::Normal),
              (std::vector<int>{25, 90, 100, 100, 37, 37}));
    EXPECT_EQ(widths(icmp::DefaultColumns(ViewMode::Advanced), ViewMode::Advanced),
              (std::vector<int>{25, 90, 100, 100, 37, 37, 75, 90, 45}));
    // Missing, empty and non-numeric entries fall back to the title's width.
    EXPECT_EQ(widths("30;;x1;40", ViewMode::Normal), (std::vector<int>{30, -1, -1, 40, -1, -1}));
    EXPECT_EQ(widths("99999999999;", ViewMode::Normal)[0], -1);
    EXPECT_EQ(clientframe::FormatColumnWidths({25, 90, -1}), "25;90;0;");
    EXPECT_STREQ(icmp::ColumnTitle(icmp::kColLoss), "% Loss");
    EXPECT_EQ(icmp::ColumnCountOf(ViewMode::Normal), 6);
}

TEST(TaskRules, DestinationBytesAreInNetworkOrder) {
    // 127.0.0.1 held as 0x7F000001 goes on the wire as 7F 00 00 01, never reversed.
    EXPECT_EQ(icmp::AddressBytes(0x7F000001u), (std::array<uint8_t, 4>{127, 0, 0, 1}));
    EXPECT_EQ(icmp::AddressBytes(0x0A630001u), (std::array<uint8_t, 4>{10, 99, 0, 1}));
}

} // namespace
