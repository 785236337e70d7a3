#include "icmp/core/EchoStatistics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Sends one echo of task and, when elapsed is given, answers it.
void Echo(icmp::ICMPTask& task, icmp::RunTotals& totals, std::optional<uint32_t> elapsed) {
    icmp::CountEchoSent(task, totals);
    task.awaitingReply = true;
    if (elapsed) {
        EXPECT_TRUE(icmp::CountReply(task, totals, *elapsed));
    } else {
        task.awaitingReply = false; // timed out
    }
}

TEST(EchoStatistics, LossIsWholePercentRoundedDownAndNeverNegative) {
    struct Case {
        uint64_t sent, received;
        uint32_t loss;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, 0, 100},
        {1, 1, 0},
        {3, 1, 66},
        {3, 2, 33},
        {5, 0, 100},
        {7, 6, 14},
        {2, 5, 0}, // more answers than echoes (duplicates): 0%, not a wrapped huge number
        {4000000000u, 1, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(icmp::LossPercent(c.sent, c.received), c.loss) << c.sent << "/" << c.received;
}

TEST(EchoStatistics, AnswerCountsOnlyWhileOneIsAwaited) {
    icmp::ICMPTask task;
    icmp::RunTotals totals;
    // No echo out: an unsolicited reply (our own request on loopback, a stray) counts nothing.
    EXPECT_FALSE(icmp::CountReply(task, totals, 5));
    // Three echoes, each answered twice (a broadcast answered by two hosts).
    for (int i = 0; i < 3; ++i) {
        icmp::CountEchoSent(task, totals);
        task.awaitingReply = true;
        EXPECT_TRUE(icmp::CountReply(task, totals, 10 + i));
        EXPECT_FALSE(icmp::CountReply(task, totals, 99));
    }
    EXPECT_EQ(task.sent, 3u);
    EXPECT_EQ(task.received, 3u);
    EXPECT_EQ(totals.received, 3u);
    EXPECT_EQ(task.times, (std::vector<uint32_t>{10, 11, 12}));
    EXPECT_EQ(icmp::LossCell(task), "0%");
    EXPECT_EQ(icmp::SummaryLine(totals), "Out 3, in 3, loss 0%, times (min/avg/max) 1.0/1.1/1.2");
}

TEST(EchoStatistics, SendCounterMovesWithEachEcho) {
    icmp::ICMPTask task;
    icmp::RunTotals totals;
    task.sendCounter = 254;
    icmp::CountEchoSent(task, totals);
    EXPECT_EQ(task.sendCounter, 255);
    icmp::CountEchoSent(task, totals);
    EXPECT_EQ(task.sendCounter, 1);
    EXPECT_EQ(totals.sent, 2u);
}

struct CellsCase {
    const char* name;
    std::vector<std::optional<uint32_t>> echoes; // elapsed per echo, nullopt for a timeout
    const char* packets;
    const char* loss;
    const char* minAvgMax;
    const char* summary;
};

TEST(EchoStatistics, CellsAndSummaryLine) {
    const CellsCase cases[] = {
        {"nothing sent", {}, "0/0", "0%", "0.0/0.0/0.0", "Out 0, in 0, loss 0%"},
        {"five echoes, no answer",
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         "5/0",
         "100%",
         "0.0/0.0/0.0",
         "Out 5, in 0, loss 100%"},
        {"one answer out of three",
         {std::nullopt, 7, std::nullopt},
         "3/1",
         "66%",
         "0.7/0.7/0.7",
         "Out 3, in 1, loss 66%, times (min/avg/max) 0.7/0.7/0.7"},
        {"times sorted, average of all",
         {30, 5, 12},
         "3/3",
         "0%",
         "0.5/1.6/3.0",
         "Out 3, in 3, loss 0%, times (min/avg/max) 0.5/1.6/3.0"},
        {"sub-millisecond and long times",
         {1, 123455},
         "2/2",
         "0%",
         "0.1/6172.8/12345.5",
         "Out 2, in 2, loss 0%, times (min/avg/max) 0.1/6172.8/12345.5"},
    };
    for (const auto& c : cases) {
        icmp::ICMPTask task;
        icmp::RunTotals totals;
        for (const auto& e : c.echoes)
            Echo(task, totals, e);
        EXPECT_EQ(icmp::PacketsCell(task), c.packets) << c.name;
        EXPECT_EQ(icmp::LossCell(task), c.loss) << c.name;
        EXPECT_EQ(icmp::MinAvgMaxCell(task), c.minAvgMax) << c.name;
        EXPECT_EQ(icmp::SummaryLine(totals), c.summary) << c.name;
    }
}

TEST(EchoStatistics, SummaryAddsUpTasks) {
    icmp::RunTotals totals;
    icmp::ICMPTask a, b;
    Echo(a, totals, 20);
    Echo(a, totals, 40);
    Echo(b, totals, std::nullopt);
    Echo(b, totals, 10);
    EXPECT_EQ(icmp::SummaryLine(totals), "Out 4, in 3, loss 25%, times (min/avg/max) 1.0/2.3/4.0");
}

TEST(EchoStatistics, RemovingAHopTakesOnlyItsCounts) {
    icmp::RunTotals totals;
    icmp::ICMPTask kept, removed;
    Echo(kept, totals, 20);
    Echo(removed, totals, 20); // equal time: exactly one copy leaves the run's times
    Echo(removed, totals, 50);
    Echo(removed, totals, std::nullopt);
    icmp::RemoveStatistics(removed, totals);
    EXPECT_EQ(totals.sent, 1u);
    EXPECT_EQ(totals.received, 1u);
    EXPECT_EQ(totals.time, 20u);
    EXPECT_EQ(totals.allTimes, (std::vector<uint32_t>{20}));
    EXPECT_EQ(removed.sent, 0u);
    EXPECT_EQ(removed.received, 0u);
    EXPECT_EQ(removed.timeSum, 0u);
    EXPECT_TRUE(removed.times.empty());
    EXPECT_EQ(icmp::SummaryLine(totals), "Out 1, in 1, loss 0%, times (min/avg/max) 2.0/2.0/2.0");
}

TEST(EchoStatistics, TimeIsMillisecondsWithOneDecimal) {
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0.0"}, {1, "0.1"}, {5, "0.5"}, {10, "1.0"}, {12345, "1234.5"}, {0xffffffffu, "429496729.5"}};
    for (const auto& [units, text] : cases)
        EXPECT_EQ(icmp::FormatTime(units), text) << units;
}

} // namespace
