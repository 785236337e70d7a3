#include "scheduler/core/RuleZoneClock.h"
#include "scheduler/core/SchedulerEngine.h"

#include "MemoryFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace scheduler;
using namespace scheduler::testing_files;

const SchedulerPaths kPaths = SchedulerPaths::For("prog/Scheduler.dat", "prog/");
const std::string kHeader = "# Scheduler Configuration File\r\n# Last Update: x\r\n#\r\n";

// Records what the engine asked for; refuses to start the command lines in `refuse`.
class RecordingHost final : public ISchedulerHost {
public:
    std::vector<std::string> started;
    std::vector<TaskEvent> events;
    int due = 0;
    std::set<std::string> refuse;

    bool StartClient(const std::string& commandLine) override {
        if (refuse.count(commandLine)) return false;
        started.push_back(commandLine);
        return true;
    }
    void LogEvent(const TaskEvent& event) override { events.push_back(event); }
    void TaskDue() override { ++due; }

    [[nodiscard]] std::vector<std::string> EventTexts() const {
        std::vector<std::string> texts;
        for (const auto& e : events)
            texts.push_back(std::to_string(e.task) + " " + e.text1);
        return texts;
    }
};

class SchedulerEngineTest : public testing::Test {
protected:
    MemoryFiles files;
    RuleZoneClock clock{RuleZoneClock::Fixed(0)};
    std::mutex lock;
    SchedulerEngine engine{files, clock, lock};
    RecordingHost host;

    void SetUp() override { clock.SetLocalNow(LocalTime{2026, 3, 10, 7, 0, 30}); }

    void Write(const std::string& tasks, const std::string& status) {
        files.files[kPaths.taskFile] = kHeader + tasks;
        files.files[kPaths.statusFile] = kHeader + status;
    }
    Task Read(int number) {
        auto task = GetTaskInfo(files, kPaths, number);
        EXPECT_TRUE(task.has_value()) << number;
        return task.value_or(Task{});
    }
    void At(int h, int mi, int s) { clock.SetLocalNow(LocalTime{2026, 3, 10, h, mi, s}); }
};

const std::string kStartTasks =
    "1 \"Boot ping\" \"OnStart\" \"Client=Ping?Address=127.0.0.1\"\r\n"
    "2 \"Boot off\" \"OnStart\" \"Client=QoD\"\r\n"
    "3 \"Minute\" \"Daily?Minutes=1?Every Day?Date=01/05/2002\" \"Client=NetInfo\"\r\n"
    "4 \"Boot bare\" \"OnStart\" \"\"\r\n";
const std::string kStartStatus = "1 \"Status=OK\"\r\n2 \"Status=Disabled\"\r\n3 \"Status=OK\"\r\n"
                                 "4 \"Last Run=03/01/2026 10:00:00\"\r\n";

TEST_F(SchedulerEngineTest, StartUpRunsEachOnStartTaskOnceAndRecordsItsStart) {
    Write(kStartTasks, kStartStatus);
    engine.Update(kPaths, true, true, host);
    EXPECT_EQ(host.started, (std::vector<std::string>{"Scheduler Task=1?Client=Ping?Address=127.0.0.1",
                                                      "Scheduler Task=4"}));
    EXPECT_EQ(host.EventTexts(), (std::vector<std::string>{"1 Task started", "4 Task started"}));
    EXPECT_EQ(host.events[0], (TaskEvent{1, "Boot ping", "Task started", "\"OnStart\"",
                                         "\"Client=Ping?Address=127.0.0.1\""}));
    EXPECT_EQ(Read(1).status, "Status=OK?Last Run=03/10/2026 07:00:30");
    EXPECT_EQ(Read(2).status, "Status=Disabled");
    EXPECT_EQ(Read(4).status, "Status=OK?Last Run=03/10/2026 07:00:30");
    // The timed task is queued, the OnStart tasks are not.
    ASSERT_EQ(engine.Queue().Size(), 1u);
    EXPECT_EQ(engine.Queue().Runs()[0].task, 3);
    EXPECT_EQ(host.due, 0);
}

TEST_F(SchedulerEngineTest, OnStartTasksRunOnlyAtStartUpWithTheSchedulerEnabled) {
    struct Case {
        const char* name;
        bool atStartUp, enabled;
    };
    for (const Case c : {Case{"later update", false, true}, Case{"scheduler disabled", true, false}}) {
        RecordingHost h;
        Write(kStartTasks, kStartStatus);
        engine.Update(kPaths, c.atStartUp, c.enabled, h);
        EXPECT_TRUE(h.started.empty()) << c.name;
        EXPECT_TRUE(h.events.empty()) << c.name;
        EXPECT_EQ(Read(1).status, "Status=OK") << c.name;
    }
}

TEST_F(SchedulerEngineTest, NoClientStartedMeansNoStartLoggedAndNoLastRun) {
    Write(kStartTasks, kStartStatus);
    host.refuse = {"Scheduler Task=1?Client=Ping?Address=127.0.0.1"};
    engine.Update(kPaths, true, true, host);
    EXPECT_EQ(host.EventTexts(), (std::vector<std::string>{"4 Task started"}));
    EXPECT_EQ(Read(1).status, "Status=OK");
}

TEST_F(SchedulerEngineTest, DueTaskStartsOnceAndIsRequeuedAfterNow) {
    Write(kStartTasks, kStartStatus);
    engine.Update(kPaths, false, true, host);
    // Due at 07:01:00; the tick at exactly that second is not past it yet.
    At(7, 1, 0);
    EXPECT_FALSE(engine.Tick(kPaths, true, host));
    At(7, 1, 10);
    EXPECT_TRUE(engine.Tick(kPaths, true, host));
    EXPECT_EQ(host.started, (std::vector<std::string>{"Scheduler Task=3?Client=NetInfo"}));
    EXPECT_EQ(host.due, 1);
    EXPECT_EQ(host.EventTexts(),
              (std::vector<std::string>{"3 Task started", "3 Task requeued for 03/10/2026 07:02:00"}));
    EXPECT_EQ(host.events[0].text2, "\"Daily?Minutes=1?Every Day?Date=01/05/2002\"");
    EXPECT_EQ(Read(3).status, "Status=OK?Last Run=03/10/2026 07:01:10");
    // The same tick again starts nothing: the task waits for its next slot.
    EXPECT_FALSE(engine.Tick(kPaths, true, host));
    EXPECT_EQ(host.started.size(), 1u);
    ASSERT_EQ(engine.Queue().Size(), 1u);
    EXPECT_GT(engine.Queue().Runs()[0].time, clock.Now());
}

TEST_F(SchedulerEngineTest, RefusedStartIsRequeuedWithoutStartOrLastRun) {
    Write(kStartTasks, kStartStatus);
    engine.Update(kPaths, false, true, host);
    host.refuse = {"Scheduler Task=3?Client=NetInfo"};
    At(7, 1, 10);
    EXPECT_TRUE(engine.Tick(kPaths, true, host));
    EXPECT_EQ(host.EventTexts(), (std::vector<std::string>{"3 Task requeued for 03/10/2026 07:02:00"}));
    EXPECT_EQ(Read(3).status, "Status=OK");
    EXPECT_EQ(engine.Queue().Size(), 1u);
}

TEST_F(SchedulerEngineTest, DisabledSchedulerStartsNothingAndKeepsTheQueue) {
    Write(kStartTasks, kStartStatus);
    engine.Update(kPaths, false, true, host);
    At(7, 5, 0);
    EXPECT_FALSE(engine.Tick(kPaths, false, host));
    EXPECT_TRUE(host.started.empty());
    EXPECT_EQ(engine.Queue().Size(), 1u);
}

TEST_F(SchedulerEngineTest, TaskDisabledOrDeletedAfterQueueingDoesNotStart) {
    struct Case {
        const char* name;
        std::string tasks, status;
    };
    const Case cases[] = {
        {"disabled", kStartTasks,
         "1 \"Status=OK\"\r\n2 \"Status=Disabled\"\r\n3 \"Status=Disabled\"\r\n4 \"Status=OK\"\r\n"},
        {"deleted", "1 \"Boot ping\" \"OnStart\" \"Client=Ping\"\r\n", "1 \"Status=OK\"\r\n"},
    };
    for (const Case& c : cases) {
        RecordingHost h;
        At(7, 0, 30);
        Write(kStartTasks, kStartStatus);
        engine.Update(kPaths, false, true, h);
        Write(c.tasks, c.status);
        At(7, 1, 10);
        engine.Tick(kPaths, true, h);
        EXPECT_TRUE(h.started.empty()) << c.name;
        EXPECT_TRUE(h.events.empty()) << c.name;
    }
}

TEST_F(SchedulerEngineTest, BadIntervalIsNeverQueued) {
    Write("1 \"Zero\" \"Daily?Minutes=0?Every Day?Date=01/05/2002\" \"Client=NetInfo\"\r\n"
          "2 \"Zero days\" \"Daily?Time=08:00:00?Days=0?Date=01/05/2002\" \"Client=NetInfo\"\r\n",
          "1 \"Status=OK\"\r\n2 \"Status=OK\"\r\n");
    engine.Update(kPaths, true, true, host);
    EXPECT_TRUE(engine.Queue().Empty());
    At(9, 0, 0);
    EXPECT_FALSE(engine.Tick(kPaths, true, host));
    EXPECT_TRUE(host.started.empty());
}

TEST_F(SchedulerEngineTest, FinishedEventCarriesScheduleAndCommandWithoutQuotes) {
    Task t;
    t.number = 7;
    t.name = "Nightly";
    t.schedule = "\"Daily?Time=01:00:00?Every Day?Date=01/05/2002\"";
    t.command = "Client=Ping?Address=127.0.0.1";
    EXPECT_EQ(TaskFinishedEvent(t),
              (TaskEvent{7, "Nightly", "Task finished", "Daily?Time=01:00:00?Every Day?Date=01/05/2002",
                         "Client=Ping?Address=127.0.0.1"}));
}

} // namespace
