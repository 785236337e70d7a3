#include "scheduler/core/RuleZoneClock.h"
#include "scheduler/core/TaskStore.h"

#include "MemoryFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace scheduler;
using namespace scheduler::testing_files;

const SchedulerPaths kPaths = SchedulerPaths::For("data/Scheduler.dat", "prog/");

const std::string kHeader = "# Scheduler Configuration File\r\n"
                            "# Last Update: Monday, March 09, 2026 08:00:00\r\n"
                            "#\r\n";
const std::string kNewHeader = "# Scheduler Configuration File\r\n"
                               "# Last Update: Tuesday, March 10, 2026 12:34:56\r\n"
                               "#\r\n";

// Three tasks, each status telling them apart.
MemoryFiles ThreeTasks() {
    MemoryFiles m;
    m.files[kPaths.taskFile] =
        kHeader + "1 \"One\" \"Daily?Time=08:00:00?Every Day?Date=01/05/2002\" \"Client=Ping\"\r\n"
                  "2 \"Two\" \"OnStart\" \"Client=QoD?Server=127.0.0.17\"\r\n"
                  "3 \"Three\" \"Weekly?Time=09:00:00?Weeks=1?Monday\" \"Client=Time\"\r\n";
    m.files[kPaths.statusFile] = kHeader + "1 \"Status=OK?Last Run=03/01/2026 08:00:01\"\r\n"
                                           "2 \"Status=Disabled\"\r\n"
                                           "3 \"Status=OK?Last Run=03/02/2026 09:00:03\"\r\n";
    return m;
}

RuleZoneClock Clock() {
    RuleZoneClock clock(RuleZoneClock::Fixed(0));
    clock.SetLocalNow(LocalTime{2026, 3, 10, 12, 34, 56});
    return clock;
}

using Row = std::tuple<int, std::string, std::string, std::string, std::string>;

std::vector<Row> Rows(const TaskList& list) {
    std::vector<Row> rows;
    for (const Task& t : list.tasks)
        rows.emplace_back(t.number, t.name, t.schedule, t.command, t.status);
    return rows;
}

TEST(SchedulerPaths, TemporaryTaskFileSitsBesideTheTaskFile) {
    const struct {
        const char* taskFile;
        const char* taskTemp;
    } cases[] = {
        {"C:\\Data\\My.dat", "C:\\Data\\Scheduler.tmp"},
        {"D:My.dat", "D:Scheduler.tmp"},
        {"My.dat", "Scheduler.tmp"},
        {"/tmp/x/My.dat", "/tmp/x/Scheduler.tmp"},
    };
    for (const auto& c : cases) {
        auto p = SchedulerPaths::For(c.taskFile, "C:\\Program\\");
        EXPECT_EQ(p.taskTemp, c.taskTemp) << c.taskFile;
        EXPECT_EQ(p.statusFile, "C:\\Program\\Scheduler.da2");
        EXPECT_EQ(p.statusTemp, "C:\\Program\\Scheduler.tm2");
    }
}

TEST(TaskStore, AppendToNoFilesWritesBothWithHeaderAndCrLf) {
    MemoryFiles m;
    auto clock = Clock();
    auto r = SetTaskInfo(
        m, kPaths, clock, 0,
        {"", "Monthly?Time=08:00:00?Day=Last Friday?Jan?Jul", "Client=Ping?Address=127.0.0.1", "Status=OK"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(m.files[kPaths.taskFile], kNewHeader +
                                            "1 \"Ping\" \"Monthly?Time=08:00:00?Day=Last Friday?Jan?Jul\" "
                                            "\"Client=Ping?Address=127.0.0.1\"\r\n");
    EXPECT_EQ(m.files[kPaths.statusFile], kNewHeader + "1 \"Status=OK\"\r\n");
    EXPECT_FALSE(m.Exists(kPaths.taskTemp));
    EXPECT_FALSE(m.Exists(kPaths.statusTemp));
    // The status file is committed first, each through its temporary file.
    EXPECT_EQ(m.log, (std::vector<std::string>{"write prog/Scheduler.tm2", "write data/Scheduler.tmp",
                                               "replace prog/Scheduler.tm2 -> prog/Scheduler.da2",
                                               "replace data/Scheduler.tmp -> data/Scheduler.dat"}));
}

struct OpCase {
    const char* what;
    std::function<StoreResult(MemoryFiles&, const ISchedulerClock&)> op;
    std::vector<Row> expected;
};

const std::vector<OpCase>& OpCases() {
    static const std::vector<OpCase> cases = {
        {"delete task 1 of 3: the others move down with their statuses",
         [](MemoryFiles& m, const ISchedulerClock& c) { return DeleteTask(m, kPaths, c, 1); },
         {{1, "Two", "OnStart", "Client=QoD?Server=127.0.0.17", "Status=Disabled"},
          {2, "Three", "Weekly?Time=09:00:00?Weeks=1?Monday", "Client=Time",
           "Status=OK?Last Run=03/02/2026 09:00:03"}}},
        {"delete the middle task",
         [](MemoryFiles& m, const ISchedulerClock& c) { return DeleteTask(m, kPaths, c, 2); },
         {{1, "One", "Daily?Time=08:00:00?Every Day?Date=01/05/2002", "Client=Ping",
           "Status=OK?Last Run=03/01/2026 08:00:01"},
          {2, "Three", "Weekly?Time=09:00:00?Weeks=1?Monday", "Client=Time",
           "Status=OK?Last Run=03/02/2026 09:00:03"}}},
        {"replace task 2 in place",
         [](MemoryFiles& m, const ISchedulerClock& c) {
             return SetTaskInfo(m, kPaths, c, 2, {"Two b", "OnStart", "Client=Finger", "Status=OK"});
         },
         {{1, "One", "Daily?Time=08:00:00?Every Day?Date=01/05/2002", "Client=Ping",
           "Status=OK?Last Run=03/01/2026 08:00:01"},
          {2, "Two b", "OnStart", "Client=Finger", "Status=OK"},
          {3, "Three", "Weekly?Time=09:00:00?Weeks=1?Monday", "Client=Time",
           "Status=OK?Last Run=03/02/2026 09:00:03"}}},
        {"append a fourth task with a blank name: the client's name",
         [](MemoryFiles& m, const ISchedulerClock& c) {
             return SetTaskInfo(m, kPaths, c, 0,
                                {"   ", "Daily?Minutes=15?Weekdays?Date=01/05/2002", "Client=NetInfo", ""});
         },
         {{1, "One", "Daily?Time=08:00:00?Every Day?Date=01/05/2002", "Client=Ping",
           "Status=OK?Last Run=03/01/2026 08:00:01"},
          {2, "Two", "OnStart", "Client=QoD?Server=127.0.0.17", "Status=Disabled"},
          {3, "Three", "Weekly?Time=09:00:00?Weeks=1?Monday", "Client=Time",
           "Status=OK?Last Run=03/02/2026 09:00:03"},
          {4, "NetInfo", "Daily?Minutes=15?Weekdays?Date=01/05/2002", "Client=NetInfo", "Status=OK"}}},
        {"disable task 1: its last run stays",
         [](MemoryFiles& m, const ISchedulerClock& c) { return SetTaskEnabled(m, kPaths, c, 1, false); },
         {{1, "One", "Daily?Time=08:00:00?Every Day?Date=01/05/2002", "Client=Ping",
           "Status=Disabled?Last Run=03/01/2026 08:00:01"},
          {2, "Two", "OnStart", "Client=QoD?Server=127.0.0.17", "Status=Disabled"},
          {3, "Three", "Weekly?Time=09:00:00?Weeks=1?Monday", "Client=Time",
           "Status=OK?Last Run=03/02/2026 09:00:03"}}},
        {"record a start of task 2 and of task 3 in one rewrite",
         [](MemoryFiles& m, const ISchedulerClock& c) {
             const StatusChange changes[] = {{2, std::nullopt, "03/10/2026 12:34:56"},
                                             {3, std::nullopt, "03/10/2026 12:34:56"}};
             return SetTaskStatuses(m, kPaths, c, changes);
         },
         {{1, "One", "Daily?Time=08:00:00?Every Day?Date=01/05/2002", "Client=Ping",
           "Status=OK?Last Run=03/01/2026 08:00:01"},
          {2, "Two", "OnStart", "Client=QoD?Server=127.0.0.17",
           "Status=Disabled?Last Run=03/10/2026 12:34:56"},
          {3, "Three", "Weekly?Time=09:00:00?Weeks=1?Monday", "Client=Time",
           "Status=OK?Last Run=03/10/2026 12:34:56"}}},
    };
    return cases;
}

TEST(TaskStore, OperationsOnThreeTasks) {
    for (const OpCase& c : OpCases()) {
        MemoryFiles m = ThreeTasks();
        auto clock = Clock();
        auto r = c.op(m, clock);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(Rows(LoadTasks(m, kPaths)), c.expected) << c.what;
        EXPECT_EQ(m.files.size(), 2u) << c.what << ": temporary files left";
    }
}

// Killing the program at any step of any operation leaves a pair that reads back as the old or the
// new task list, every status on its own task.
TEST(TaskStore, AKillAtAnyStepLeavesTheOldOrTheNewListWithStatusesOnTheirTasks) {
    const std::vector<Row> before = Rows(ParseTaskFiles(
        ThreeTasks().files[kPaths.taskFile], std::string_view(ThreeTasks().files[kPaths.statusFile])));
    for (const OpCase& c : OpCases()) {
        bool finished = false;
        for (int step = 0; !finished && step < 20; ++step) {
            MemoryFiles m = ThreeTasks();
            m.crashAtStep = step;
            auto clock = Clock();
            try {
                (void)c.op(m, clock);
                finished = true;
            } catch (const Crash&) {
            }
            m.crashAtStep = -1;
            const auto after = Rows(LoadTasks(m, kPaths));
            EXPECT_TRUE(after == before || after == c.expected) << c.what << ", killed at step " << step;
            EXPECT_FALSE(m.Exists(kPaths.taskTemp) || m.Exists(kPaths.statusTemp))
                << c.what << " step " << step;
            // And the files work on: a later change goes through.
            auto again = SetTaskEnabled(m, kPaths, clock, 1, true);
            EXPECT_TRUE(again.ok) << c.what << " step " << step << ": " << again.error;
        }
        EXPECT_TRUE(finished) << c.what;
    }
}

TEST(TaskStore, RecoveryOfLeftoverTemporaryFiles) {
    {
        // Both temporary files: the commit never happened; the old pair stands.
        MemoryFiles m = ThreeTasks();
        m.files[kPaths.statusTemp] = kHeader + "1 \"Status=Disabled\"\r\n";
        m.files[kPaths.taskTemp] = kHeader + "1 \"Other\" \"OnStart\" \"Client=Ping\"\r\n";
        auto list = LoadTasks(m, kPaths);
        ASSERT_EQ(list.tasks.size(), 3u);
        EXPECT_EQ(list.tasks[0].name, "One");
        EXPECT_EQ(m.files.size(), 2u);
    }
    {
        // The task file's temporary file alone: the status file was committed; finish the rename.
        MemoryFiles m = ThreeTasks();
        m.files[kPaths.taskTemp] = kHeader + "1 \"Other\" \"OnStart\" \"Client=Ping\"\r\n";
        auto list = LoadTasks(m, kPaths);
        ASSERT_EQ(list.tasks.size(), 1u);
        EXPECT_EQ(list.tasks[0].name, "Other");
        EXPECT_FALSE(m.Exists(kPaths.taskTemp));
    }
}

TEST(TaskStore, RefusedChangesWriteNothing) {
    const struct {
        const char* what;
        std::function<StoreResult(MemoryFiles&, const ISchedulerClock&)> op;
        const char* error;
    } cases[] = {
        {"a double quote in the name",
         [](MemoryFiles& m, const ISchedulerClock& c) {
             return SetTaskInfo(m, kPaths, c, 0, {"say \"hi\"", "OnStart", "Client=Ping", "Status=OK"});
         },
         "a task field holds a double quote and cannot be stored: say \"hi\""},
        {"a line break in the command",
         [](MemoryFiles& m, const ISchedulerClock& c) {
             return SetTaskInfo(m, kPaths, c, 0, {"x", "OnStart", "Client=Ping\r\n2 \"evil\"", "Status=OK"});
         },
         nullptr},
        {"delete of a task that is not there",
         [](MemoryFiles& m, const ISchedulerClock& c) { return DeleteTask(m, kPaths, c, 9); },
         "no task 9 to delete"},
        {"status of a task that is not there",
         [](MemoryFiles& m, const ISchedulerClock& c) { return SetTaskEnabled(m, kPaths, c, 4, false); },
         "no task 4 to set the status of"},
        {"the task file's temporary file cannot be written",
         [](MemoryFiles& m, const ISchedulerClock& c) {
             m.failWriteOf = kPaths.taskTemp;
             return DeleteTask(m, kPaths, c, 1);
         },
         "cannot write data/Scheduler.tmp"},
        {"the status file's temporary file cannot be written",
         [](MemoryFiles& m, const ISchedulerClock& c) {
             m.failWriteOf = kPaths.statusTemp;
             return SetTaskEnabled(m, kPaths, c, 1, false);
         },
         "cannot replace prog/Scheduler.da2"},
    };
    for (const auto& c : cases) {
        MemoryFiles m = ThreeTasks();
        const auto original = m.files;
        auto clock = Clock();
        auto r = c.op(m, clock);
        EXPECT_FALSE(r.ok) << c.what;
        if (c.error) {
            EXPECT_EQ(r.error, c.error) << c.what;
        }
        EXPECT_EQ(m.files, original) << c.what;
    }
}

TEST(TaskStore, UntouchedLinesAndCommentsAreCopiedAsTheyStand) {
    MemoryFiles m;
    m.files[kPaths.taskFile] = kHeader + "# my notes\r\n"
                                         "1   \"A\"  \"OnStart\"   \"Client=Ping\"  \r\n"
                                         "2 a line nobody can read\r\n"
                                         "3 \"C\" \"OnStart\" \"Client=Time\"\r\n";
    m.files[kPaths.statusFile] = kHeader + "3 \"Status=Disabled\"\r\n";
    auto clock = Clock();
    ASSERT_TRUE(DeleteTask(m, kPaths, clock, 1).ok);
    EXPECT_EQ(m.files[kPaths.taskFile], kNewHeader + "# my notes\r\n"
                                                     "1 a line nobody can read\r\n"
                                                     "2 \"C\" \"OnStart\" \"Client=Time\"\r\n");
    EXPECT_EQ(m.files[kPaths.statusFile], kNewHeader + "1 \"Status=OK\"\r\n"
                                                       "2 \"Status=Disabled\"\r\n");
}

TEST(TaskStore, GetTaskInfo) {
    MemoryFiles m = ThreeTasks();
    auto t = GetTaskInfo(m, kPaths, 2);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "Two");
    EXPECT_EQ(t->command, "Client=QoD?Server=127.0.0.17");
    EXPECT_EQ(t->status, "Status=Disabled");
    EXPECT_FALSE(GetTaskInfo(m, kPaths, 4));
    MemoryFiles none;
    EXPECT_TRUE(LoadTasks(none, kPaths).tasks.empty());
}

// The same operations on the real file system, in a folder of the test's own.
TEST(TaskStore, RealFilesRoundTrip) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("vx_sched_store_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string prefix = dir.string() + "/";
    const auto paths = SchedulerPaths::For(prefix + "Scheduler.dat", prefix);
    PlatformSchedulerFiles files;
    auto clock = Clock();
    ASSERT_TRUE(SetTaskInfo(files, paths, clock, 0, {"A", "OnStart", "Client=Ping", "Status=OK"}).ok);
    ASSERT_TRUE(SetTaskInfo(files, paths, clock, 0, {"B", "OnStart", "Client=Time", "Status=OK"}).ok);
    ASSERT_TRUE(SetTaskEnabled(files, paths, clock, 2, false).ok);
    ASSERT_TRUE(DeleteTask(files, paths, clock, 1).ok);
    auto list = LoadTasks(files, paths);
    ASSERT_EQ(list.tasks.size(), 1u);
    EXPECT_EQ(list.tasks[0].number, 1);
    EXPECT_EQ(list.tasks[0].name, "B");
    EXPECT_EQ(list.tasks[0].status, "Status=Disabled");
    EXPECT_FALSE(fs::exists(dir / "Scheduler.tmp"));
    EXPECT_FALSE(fs::exists(dir / "Scheduler.tm2"));
    fs::remove_all(dir);
}

} // namespace
