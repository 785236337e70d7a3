#include "scheduler/core/TaskFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scheduler::ParseTaskFiles;

const std::string kHeader = "# Scheduler Configuration File\r\n"
                            "# Last Update: Tuesday, March 10, 2026 08:00:00\r\n"
                            "#\r\n";

TEST(TaskFile, TwoTasksPairWithTheirStatuses) {
    const std::string tasks = kHeader +
                              "1 \"Morning ping\" \"Daily?Time=08:00:00?Every Day?Date=01/05/2002\" "
                              "\"Client=Ping?Address=127.0.0.1\"\r\n"
                              "2 \"Quote\" \"OnStart\" \"Client=QoD\"\r\n";
    const std::string status =
        kHeader + "1 \"Status=OK?Last Run=03/09/2026 08:00:05\"\r\n2 \"Status=Disabled\"\r\n";
    auto list = ParseTaskFiles(tasks, std::string_view(status));
    ASSERT_EQ(list.tasks.size(), 2u);
    EXPECT_TRUE(list.problems.empty());
    EXPECT_EQ(list.tasks[0].number, 1);
    EXPECT_EQ(list.tasks[0].name, "Morning ping");
    EXPECT_EQ(list.tasks[0].schedule, "Daily?Time=08:00:00?Every Day?Date=01/05/2002");
    EXPECT_EQ(list.tasks[0].command, "Client=Ping?Address=127.0.0.1");
    EXPECT_EQ(list.tasks[0].status, "Status=OK?Last Run=03/09/2026 08:00:05");
    EXPECT_EQ(list.tasks[1].name, "Quote");
    EXPECT_EQ(list.tasks[1].status, "Status=Disabled");
}

struct StatusCase {
    const char* what;
    std::string taskText;
    std::optional<std::string> statusText;
    std::vector<std::string> expected; // status of each task in order
};

TEST(TaskFile, StatusPairing) {
    const std::string two =
        kHeader + "1 \"A\" \"OnStart\" \"Client=Ping\"\r\n2 \"B\" \"OnStart\" \"Client=Ping\"\r\n";
    const StatusCase cases[] = {
        {"status file with only the header: every task OK", two, kHeader, {"Status=OK", "Status=OK"}},
        {"no status file: every task OK", two, std::nullopt, {"Status=OK", "Status=OK"}},
        {"status lines pair by number, not by position",
         two,
         kHeader + "2 \"Status=Disabled\"\r\n1 \"Status=OK?Last Run=03/09/2026 08:00:05\"\r\n",
         {"Status=OK?Last Run=03/09/2026 08:00:05", "Status=Disabled"}},
        {"a comment line between tasks shifts no status",
         kHeader + "1 \"A\" \"OnStart\" \"Client=Ping\"\r\n# the second task\r\n2 \"B\" \"OnStart\" "
                   "\"Client=Ping\"\r\n",
         kHeader + "1 \"Status=OK\"\r\n2 \"Status=Disabled\"\r\n",
         {"Status=OK", "Status=Disabled"}},
        {"a comment in the status file shifts no status",
         two,
         kHeader + "1 \"Status=Disabled\"\r\n# note\r\n2 \"Status=OK\"\r\n",
         {"Status=Disabled", "Status=OK"}},
        {"a status file shorter than the task list",
         two,
         kHeader + "1 \"Status=Disabled\"\r\n",
         {"Status=Disabled", "Status=OK"}},
        {"LF line ends read like CR LF",
         "1 \"A\" \"OnStart\" \"Client=Ping\"\n2 \"B\" \"OnStart\" \"Client=Ping\"\n",
         "1 \"Status=Disabled\"\n2 \"Status=OK\"\n",
         {"Status=Disabled", "Status=OK"}},
        {"the first status of a number wins",
         two,
         kHeader + "1 \"Status=Disabled\"\r\n1 \"Status=OK\"\r\n",
         {"Status=Disabled", "Status=OK"}},
        {"blanks around the status are taken off",
         two,
         "1    \"Status=Disabled\"   \r\n",
         {"Status=Disabled", "Status=OK"}},
    };
    for (const auto& c : cases) {
        auto list = c.statusText ? ParseTaskFiles(c.taskText, std::string_view(*c.statusText))
                                 : ParseTaskFiles(c.taskText, std::nullopt);
        ASSERT_EQ(list.tasks.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(list.tasks[i].status, c.expected[i]) << c.what;
    }
}

TEST(TaskFile, MalformedLinesAreReportedAndKeptAndTheOtherTasksRead) {
    const std::string tasks = kHeader + "1 \"Good\" \"OnStart\" \"Client=Ping\"\r\n"
                                        "2 \"No command\" \"OnStart\"\r\n"
                                        "3 Unquoted OnStart Client=Ping\r\n"
                                        "4 \"Open quote\" \"OnStart\" \"Client=Ping\r\n"
                                        "5 \"Extra\" \"OnStart\" \"Client=Ping\" junk\r\n"
                                        "1 \"Twice\" \"OnStart\" \"Client=Ping\"\r\n"
                                        "6 \"Also good\" \"Weekly?Time=08:00:00?Monday\" \"Client=Time\"\r\n";
    auto list = ParseTaskFiles(tasks, std::nullopt);
    ASSERT_EQ(list.tasks.size(), 7u);
    std::vector<bool> runnable;
    for (const auto& t : list.tasks)
        runnable.push_back(t.Runnable());
    EXPECT_EQ(runnable, (std::vector<bool>{true, false, false, false, false, false, true}));
    EXPECT_EQ(list.tasks[6].name, "Also good");
    ASSERT_EQ(list.problems.size(), 5u);
    EXPECT_EQ(list.problems[0], "Scheduler.dat line 5: task 2 has no client command in double quotes; the "
                                "line is kept but never run");
    EXPECT_EQ(list.problems[1],
              "Scheduler.dat line 6: task 3 has no name in double quotes; the line is kept but never run");
    EXPECT_NE(list.problems[3].find("text after its client command"), std::string::npos);
    EXPECT_EQ(list.problems[4],
              "Scheduler.dat line 9: task number 1 is used twice; this line is kept but never run");
    // The text of a line that cannot be read is kept for the rewrite.
    EXPECT_EQ(list.tasks[2].lineText, "Unquoted OnStart Client=Ping");
}

TEST(TaskFile, FieldsKeepTheirText) {
    // A name of blanks only used to swallow the schedule (leading blanks and quotes were skipped
    // until the next field); an empty name is a field like any other.
    const std::string tasks = "1 \"   \" \"Daily?Minutes=15?Every Day?Date=01/05/2002\" \"Client=Ping\"\n"
                              "2 \"\" \"OnStart\" \"Client=Finger?Query= user \"\n"
                              "3 \"  Padded  \" \"OnStart\" \"Client=Time\"\n";
    auto list = ParseTaskFiles(tasks, std::nullopt);
    ASSERT_EQ(list.tasks.size(), 3u);
    EXPECT_EQ(list.tasks[0].name, "   ");
    EXPECT_EQ(list.tasks[0].schedule, "Daily?Minutes=15?Every Day?Date=01/05/2002");
    EXPECT_EQ(list.tasks[0].command, "Client=Ping");
    EXPECT_EQ(list.tasks[1].name, "");
    EXPECT_EQ(list.tasks[1].command, "Client=Finger?Query= user ");
    EXPECT_EQ(list.tasks[2].name, "  Padded  ");
    EXPECT_TRUE(list.problems.empty());
}

TEST(TaskFile, CommentLinesAndNumberZeroAreNotTasks) {
    const std::string tasks = kHeader + "0 \"Zero\" \"OnStart\" \"Client=Ping\"\r\n"
                                        "\r\n"
                                        "   1 \"Indented\" \"OnStart\" \"Client=Ping\"\r\n"
                                        "7 \"Seven\" \"OnStart\" \"Client=Ping\"\r\n";
    auto list = ParseTaskFiles(tasks, std::nullopt);
    ASSERT_EQ(list.tasks.size(), 1u);
    EXPECT_EQ(list.tasks[0].number, 7);
    // Header lines are regenerated, not kept; the rest are kept in place.
    ASSERT_EQ(list.comments.size(), 3u);
    EXPECT_EQ(list.comments[0].second, "0 \"Zero\" \"OnStart\" \"Client=Ping\"");
}

TEST(TaskFile, WritesHeaderAndLinesWithCrLf) {
    scheduler::TaskList list;
    scheduler::Task t;
    t.number = 1;
    t.name = "Morning ping";
    t.schedule = "Monthly?Time=08:00:00?Day=Last Friday?Jan?Jul";
    t.command = "Client=Ping?Address=127.0.0.1";
    t.status = "Status=OK";
    list.tasks.push_back(t);
    list.comments.emplace_back(1, "# kept");
    const scheduler::LocalTime now{2026, 3, 10, 8, 5, 9};
    EXPECT_EQ(scheduler::BuildTaskFileText(list, now),
              "# Scheduler Configuration File\r\n"
              "# Last Update: Tuesday, March 10, 2026 08:05:09\r\n"
              "#\r\n"
              "1 \"Morning ping\" \"Monthly?Time=08:00:00?Day=Last Friday?Jan?Jul\" "
              "\"Client=Ping?Address=127.0.0.1\"\r\n"
              "# kept\r\n");
    EXPECT_EQ(scheduler::BuildStatusFileText(list, now), "# Scheduler Configuration File\r\n"
                                                         "# Last Update: Tuesday, March 10, 2026 08:05:09\r\n"
                                                         "#\r\n"
                                                         "1 \"Status=OK\"\r\n");
}

TEST(TaskFile, ReadWriteReadKeepsEverything) {
    const std::string tasks = kHeader + "1 \"A\" \"Monthly?Time=08:00:00?Day=15?Okt\" \"Client=Ping\"\r\n"
                                        "# between\r\n"
                                        "2 broken line\r\n"
                                        "3 \"C\" \"OnStart\" \"Client=Time?Service=SNTP\"\r\n";
    const std::string status =
        kHeader + "1 \"Status=Disabled\"\r\n3 \"Status=OK?Last Run=03/09/2026 08:00:05\"\r\n";
    auto first = ParseTaskFiles(tasks, std::string_view(status));
    const scheduler::LocalTime now{2026, 3, 10, 8, 0, 0};
    const std::string tasks2 = scheduler::BuildTaskFileText(first, now);
    const std::string status2 = scheduler::BuildStatusFileText(first, now);
    EXPECT_EQ(tasks2, tasks);
    auto second = ParseTaskFiles(tasks2, std::string_view(status2));
    ASSERT_EQ(second.tasks.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(second.tasks[i].name, first.tasks[i].name);
        EXPECT_EQ(second.tasks[i].schedule, first.tasks[i].schedule);
        EXPECT_EQ(second.tasks[i].command, first.tasks[i].command);
        EXPECT_EQ(second.tasks[i].status, first.tasks[i].status);
    }
    EXPECT_EQ(second.tasks[1].status, "Status=OK");
    EXPECT_EQ(second.tasks[1].lineText, "broken line");
}

TEST(TaskFile, StatusItems) {
    EXPECT_EQ(scheduler::StatusValue("Status=Disabled?Last Run=03/09/2026 08:00:05"), "Disabled");
    EXPECT_EQ(scheduler::LastRunValue("\"Status=OK?Last Run=03/09/2026 08:00:05\""), "03/09/2026 08:00:05");
    EXPECT_EQ(scheduler::StatusValue("Last Run=03/09/2026 08:00:05"), std::nullopt);
    EXPECT_EQ(scheduler::LastRunValue("Status=OK"), std::nullopt);
    EXPECT_EQ(scheduler::MakeStatus("OK", std::nullopt), "Status=OK");
    EXPECT_EQ(scheduler::MakeStatus("Disabled", std::string_view("03/09/2026 08:00:05")),
              "Status=Disabled?Last Run=03/09/2026 08:00:05");
}

} // namespace
