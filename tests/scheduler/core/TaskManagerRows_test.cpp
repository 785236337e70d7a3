#include "scheduler/core/RuleZoneClock.h"
#include "scheduler/core/TaskManagerRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace scheduler;

TEST(TaskManagerRows, AddTaskRowThenOneRowPerTaskWithItsColumns) {
    RuleZoneClock clock{RuleZoneClock::Fixed(0)};
    clock.SetLocalNow(LocalTime{2026, 3, 10, 7, 59, 0});
    const std::string tasks =
        "# Scheduler Configuration File\r\n# Last Update: x\r\n#\r\n"
        "1 \"Morning\" \"Daily?Time=08:00:00?Every Day?Date=01/05/2002\" "
        "\"Client=Ping?Address=127.0.0.1\"\r\n"
        "2 \"Boot\" \"OnStart\" \"Client=QoD\"\r\n"
        "3 \"Off\" \"OnStart\" \"Client=Time\"\r\n"
        "4 \"Bare\" \"Daily?Time=08:00:00?Every Day?Date=01/05/2002\" \"Client=Finger\"\r\n"
        "5 \"Zero\" \"Daily?Minutes=0?Every Day?Date=01/05/2002\" \"Client=NetInfo\"\r\n"
        "6 broken\r\n";
    const std::string status = "1 \"Status=OK?Last Run=03/09/2026 08:00:04\"\r\n2 \"Status=OK\"\r\n"
                               "3 \"Status=Disabled\"\r\n4 \"Last Run=03/01/2026 10:00:00\"\r\n"
                               "5 \"Status=OK\"\r\n6 \"Status=OK\"\r\n";
    const auto rows = TaskManagerRows(ParseTaskFiles(tasks, std::string_view(status)), clock, clock.Now());
    ASSERT_EQ(rows.size(), 7u);
    struct Expected {
        int task;
        std::array<std::string, 5> cells;
    };
    const Expected expected[] = {
        {0, {"Add Task", "", "", "", ""}},
        {1, {"Morning", "Client=Ping?Address=127.0.0.1", "03/10/2026 08:00:00", "03/09/2026 08:00:04", "OK"}},
        {2, {"Boot", "Client=QoD", "When Vantorix starts", "", "OK"}},
        {3, {"Off", "Client=Time", "", "", "Disabled"}},
        // No Status item: shown as disabled, never run by time.
        {4, {"Bare", "Client=Finger", "", "03/01/2026 10:00:00", "Disabled"}},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(rows[i].task, expected[i].task) << i;
        EXPECT_EQ(rows[i].cells, expected[i].cells) << i;
    }
    // Minutes=0 has no next run and says why instead of a time.
    EXPECT_EQ(rows[5].task, 5);
    EXPECT_NE(rows[5].cells[2].find("Minutes"), std::string::npos) << rows[5].cells[2];
    // An unreadable line keeps its text and says why it cannot run.
    EXPECT_EQ(rows[6].task, 6);
    EXPECT_EQ(rows[6].cells[0], "broken");
    EXPECT_EQ(rows[6].cells[2], "");
    EXPECT_FALSE(rows[6].cells[4].empty());
}

} // namespace
