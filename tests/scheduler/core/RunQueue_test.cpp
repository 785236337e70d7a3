#include "scheduler/core/RuleZoneClock.h"
#include "scheduler/core/RunQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scheduler;

LocalTime L(int y, int mo, int d, int h, int mi, int s = 0) {
    return LocalTime{y, mo, d, h, mi, s};
}

TaskList Parse(const std::string& tasks, const std::string& status) {
    return ParseTaskFiles(tasks, std::string_view(status));
}

// 03/10/2026 07:00 UTC; task 1 daily 08:00, 2 OnStart, 3 disabled, 4 OnStart disabled, 5 every 15
// minutes, 6 Minutes=0, 7 OnStart without a Status item, 8 unreadable.
const std::string kTasks =
    "1 \"Daily\" \"Daily?Time=08:00:00?Every Day?Date=01/05/2002\" \"Client=Ping?Address=127.0.0.1\"\n"
    "2 \"At start\" \"OnStart\" \"Client=QoD\"\n"
    "3 \"Off\" \"Daily?Time=07:30:00?Every Day?Date=01/05/2002\" \"Client=Time\"\n"
    "4 \"Start off\" \"OnStart\" \"Client=Finger\"\n"
    "5 \"Quarter\" \"Daily?Minutes=15?Every Day?Date=01/05/2002\" \"Client=NetInfo\"\n"
    "6 \"Zero\" \"Daily?Minutes=0?Every Day?Date=01/05/2002\" \"Client=NetInfo\"\n"
    "7 \"Start bare\" \"OnStart\" \"Client=WhoIs\"\n"
    "8 broken\n";
const std::string kStatus =
    "1 \"Status=OK\"\n2 \"Status=OK\"\n3 \"Status=Disabled\"\n4 \"Status=Disabled\"\n"
    "5 \"Status=OK\"\n6 \"Status=OK\"\n7 \"Last Run=03/01/2026 10:00:00\"\n8 \"Status=OK\"\n";

class RunQueueTest : public testing::Test {
protected:
    RuleZoneClock clock{RuleZoneClock::Fixed(0)};
    int64_t At(const LocalTime& t) { return clock.ToUtc(t).earlier; }
};

TEST_F(RunQueueTest, RebuildAtStartUpQueuesTimedTasksAndReturnsOnStartTasks) {
    RunQueue q;
    const int64_t now = At(L(2026, 3, 10, 7, 0));
    auto r = q.Rebuild(Parse(kTasks, kStatus), clock, now, true, true);
    // OnStart with status OK, or with no Status item at all; never the disabled one.
    EXPECT_EQ(r.startNow, (std::vector<int>{2, 7}));
    const auto runs = q.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].task, 5);
    EXPECT_EQ(runs[0].time, At(L(2026, 3, 10, 7, 15)));
    EXPECT_EQ(runs[1].task, 1);
    EXPECT_EQ(runs[1].time, At(L(2026, 3, 10, 8, 0)));
    std::vector<int> notQueued;
    for (const auto& n : r.notQueued)
        notQueued.push_back(n.task);
    EXPECT_EQ(notQueued, (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(r.notQueued[2].next.reason, NoRunReason::BadInterval);
    EXPECT_EQ(r.notQueued[2].next.why, "Never: Minutes=0 is below 1");
    ASSERT_EQ(r.problems.size(), 1u);
}

TEST_F(RunQueueTest, OnStartTasksStartOnlyAtStartUpWithTheSchedulerEnabled) {
    const int64_t now = At(L(2026, 3, 10, 7, 0));
    const struct {
        bool atStartUp, enabled;
        size_t started;
    } cases[] = {{true, true, 2}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
    for (const auto& c : cases) {
        RunQueue q;
        auto r = q.Rebuild(Parse(kTasks, kStatus), clock, now, c.atStartUp, c.enabled);
        EXPECT_EQ(r.startNow.size(), c.started) << c.atStartUp << c.enabled;
        // The timed tasks are queued either way: disabling the scheduler starts nothing but keeps
        // the queue.
        EXPECT_EQ(q.Size(), 2u);
    }
}

TEST_F(RunQueueTest, DueCheckStartsDueTasksAndRequeuesThemAfterNow) {
    RunQueue q;
    q.Rebuild(Parse(kTasks, kStatus), clock, At(L(2026, 3, 10, 7, 0)), false, true);
    EXPECT_FALSE(q.HasDue(At(L(2026, 3, 10, 7, 15))));
    const int64_t now = At(L(2026, 3, 10, 8, 0, 12));
    ASSERT_TRUE(q.HasDue(now));
    auto due = q.TakeDue(Parse(kTasks, kStatus), clock, now);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].task, 5);
    EXPECT_EQ(due[0].commandLine, "Scheduler Task=5?Client=NetInfo");
    EXPECT_EQ(due[0].lastRun, "03/10/2026 08:00:12");
    ASSERT_TRUE(due[0].next.time);
    EXPECT_EQ(*due[0].next.time, At(L(2026, 3, 10, 8, 15)));
    EXPECT_EQ(due[1].task, 1);
    EXPECT_EQ(due[1].commandLine, "Scheduler Task=1?Client=Ping?Address=127.0.0.1");
    EXPECT_EQ(due[1].name, "Daily");
    ASSERT_TRUE(due[1].next.time);
    EXPECT_EQ(*due[1].next.time, At(L(2026, 3, 11, 8, 0)));
    EXPECT_FALSE(q.HasDue(now));
    const auto runs = q.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].task, 5);
    EXPECT_EQ(runs[1].task, 1);
}

TEST_F(RunQueueTest, DueCheckSkipsTasksDisabledOrGoneSinceTheQueueWasBuilt) {
    RunQueue q;
    q.Rebuild(Parse(kTasks, kStatus), clock, At(L(2026, 3, 10, 7, 0)), false, true);
    // Task 1 disabled and task 5 deleted by hand since the rebuild.
    const std::string tasksNow =
        "1 \"Daily\" \"Daily?Time=08:00:00?Every Day?Date=01/05/2002\" \"Client=Ping\"\n";
    auto due = q.TakeDue(Parse(tasksNow, "1 \"Status=Disabled\"\n"), clock, At(L(2026, 3, 10, 9, 0)));
    EXPECT_TRUE(due.empty());
    EXPECT_TRUE(q.Empty());
}

TEST_F(RunQueueTest, ATaskWithNoNextRunIsNotRequeued) {
    RunQueue q;
    const int64_t now = At(L(2026, 3, 10, 7, 0));
    ASSERT_TRUE(q.Insert(1, now + 60, now));
    // By the time it is due its schedule names no day any more.
    auto due =
        q.TakeDue(Parse("1 \"W\" \"Weekly?Time=08:00:00?Weeks=1\" \"Client=Ping\"\n", "1 \"Status=OK\"\n"),
                  clock, now + 120);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_FALSE(due[0].next.time);
    EXPECT_EQ(due[0].next.reason, NoRunReason::NoDayChosen);
    EXPECT_TRUE(q.Empty());
}

TEST_F(RunQueueTest, InsertKeepsTimeOrderAndRefusesTimesNotAfterNow) {
    RunQueue q;
    const int64_t now = 1000;
    EXPECT_FALSE(q.Insert(9, now, now));
    EXPECT_FALSE(q.Insert(9, now - 1, now));
    EXPECT_TRUE(q.Insert(1, 2000, now));
    EXPECT_TRUE(q.Insert(2, 1500, now));
    EXPECT_TRUE(q.Insert(3, 2000, now)); // behind the run of the same time
    EXPECT_TRUE(q.Insert(4, 1500, now));
    std::vector<int> order;
    for (const auto& r : q.Runs())
        order.push_back(r.task);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
    q.Remove(1);
    q.Remove(4);
    order.clear();
    for (const auto& r : q.Runs())
        order.push_back(r.task);
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    // Due means earlier than now.
    EXPECT_FALSE(q.HasDue(1500));
    EXPECT_TRUE(q.HasDue(1501));
}

TEST_F(RunQueueTest, TasksDueAtTheSameTimeStartInQueueOrder) {
    const std::string tasks = "1 \"A\" \"Daily?Time=08:00:00?Every Day?Date=01/05/2002\" \"Client=Ping\"\n"
                              "2 \"B\" \"Daily?Time=08:00:00?Every Day?Date=01/05/2002\" \"Client=Time\"\n"
                              "3 \"C\" \"Daily?Time=08:00:00?Every Day?Date=01/05/2002\" \"Client=QoD\"\n";
    RunQueue q;
    q.Rebuild(Parse(tasks, ""), clock, At(L(2026, 3, 10, 7, 0)), false, true);
    auto due = q.TakeDue(Parse(tasks, ""), clock, At(L(2026, 3, 10, 8, 0, 5)));
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0].task, 1);
    EXPECT_EQ(due[1].task, 2);
    EXPECT_EQ(due[2].task, 3);
}

TEST(ScheduledCommandLine, NumberThenCommand) {
    EXPECT_EQ(ScheduledCommandLine(3, "Client=Ping?Address=x"), "Scheduler Task=3?Client=Ping?Address=x");
    EXPECT_EQ(ScheduledCommandLine(3, "\"Client=Ping\""), "Scheduler Task=3?Client=Ping");
    EXPECT_EQ(ScheduledCommandLine(12, ""), "Scheduler Task=12");
}

} // namespace
