// The Scheduler view in a real window with the Scheduler's bars, over task, status and event-log
// files in a folder of its own: the two lists, Delete Task, Enable Task, Enable Scheduler, Refresh,
// and which commands are offered when.
#include "../clientframe/ViewTestHost.h"

#include "resource.h"

#include "platform/EventLog.h"
#include "platform/FileSystem.h"
#include "scheduler/SchedulerView.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace viewtest;

std::string TempDir() {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    std::wstring sub = std::wstring(dir) + L"vxsched" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(sub.c_str(), nullptr);
    return fw::ToUtf8(sub);
}

const std::string kHeader = "# Scheduler Configuration File\r\n# Last Update: x\r\n#\r\n";
const std::string kTasks = kHeader +
                           "1 \"First\" \"Daily?Time=08:00:00?Every Day?Date=01/05/2002\" \"Client=Ping\"\r\n"
                           "2 \"Second\" \"OnStart\" \"Client=QoD\"\r\n"
                           "3 \"Third\" \"Weekly?Time=09:00:00?Weeks=1?Monday\" \"Client=Time\"\r\n";
const std::string kStatus = kHeader + "1 \"Status=OK\"\r\n2 \"Status=Disabled\"\r\n3 \"Status=OK\"\r\n";

class TestSchedulerView final : public CSchedulerView {
public:
    using CSchedulerView::ReportList;
};

class SchedulerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TempDir();
        Clean();
        ASSERT_TRUE(platform::WriteWholeFile(dir + "Scheduler.dat", kTasks));
        ASSERT_TRUE(platform::WriteWholeFile(dir + "Scheduler.da2", kStatus));
    }
    void TearDown() override {
        frame.reset();
        view.reset();
        Clean();
        RemoveDirectoryW(fw::ToWide(dir).c_str());
    }
    void Clean() {
        for (const char* f :
             {"Scheduler.dat", "Scheduler.da2", "Scheduler.log", "Scheduler.tmp", "Scheduler.tm2"})
            platform::RemoveFile(dir + f);
    }
    void Open() {
        view = std::make_unique<TestSchedulerView>();
        frame = std::make_unique<TestFrame>(clientframe::kScheduler);
        frame->programDirectory = dir;
        ASSERT_TRUE(frame->Create(*view));
        view->OnInitialUpdate();
    }
    std::vector<std::string> Column(int list, int column) {
        return ListColumn(view->ReportList(list), column);
    }
    std::string Status(size_t row) { return view->ReportList(1)->Cell(row, 4); }
    std::string File(const char* name) { return platform::ReadWholeFile(dir + name).value_or("(missing)"); }

    std::string dir;
    std::unique_ptr<TestSchedulerView> view;
    std::unique_ptr<TestFrame> frame;
};

TEST_F(SchedulerViewTest, TaskManagerListsTheTasksAfterAnAddTaskRow) {
    Open();
    auto* list = view->ReportList(1);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ColumnCount(), 5);
    EXPECT_EQ(Column(1, 0), (std::vector<std::string>{"Add Task", "First", "Second", "Third"}));
    EXPECT_EQ(Column(1, 1), (std::vector<std::string>{"", "Client=Ping", "Client=QoD", "Client=Time"}));
    EXPECT_EQ(Column(1, 4), (std::vector<std::string>{"", "OK", "Disabled", "OK"}));
    // The disabled OnStart task shows no next run; the enabled ones a time.
    EXPECT_EQ(list->Cell(2, 2), "");
    EXPECT_EQ(list->Cell(1, 2).size(), 19u) << list->Cell(1, 2);
    EXPECT_EQ(list->Cell(1, 2).substr(11), "08:00:00");
    EXPECT_EQ(view->ShownList(), 1);
    EXPECT_TRUE(IsWindowVisible(list->Hwnd()));
    EXPECT_FALSE(IsWindowVisible(view->ReportList(2)->Hwnd()));
}

TEST_F(SchedulerViewTest, TaskLogShowsTheEventLogOldestFirst) {
    // A wrapped ring: the second record is older than the first, so it is where the log begins.
    const auto now = static_cast<uint32_t>(std::time(nullptr));
    std::string log;
    for (const auto& r : {platform::EventRecord{now, 2, "Second", "Task requeued for x", "", ""},
                          platform::EventRecord{now - 60, 1, "First", "Task started", "\"S\"", "\"C\""}}) {
        auto bytes = platform::EncodeEventRecord(r);
        log.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    ASSERT_TRUE(platform::WriteWholeFile(dir + "Scheduler.log", log));
    Open();
    ASSERT_EQ(view->ReportList(2)->ColumnCount(), 6);
    EXPECT_EQ(Column(2, 1), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Column(2, 2), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Column(2, 3), (std::vector<std::string>{"Task started", "Task requeued for x"}));
    EXPECT_EQ(Column(2, 4), (std::vector<std::string>{"\"S\"", ""}));
    EXPECT_EQ(Column(2, 5), (std::vector<std::string>{"\"C\"", ""}));
    frame->Command(ID_VIEW_TASK_LOG);
    EXPECT_EQ(view->ShownList(), 2);
    EXPECT_TRUE(IsWindowVisible(view->ReportList(2)->Hwnd()));
    EXPECT_FALSE(IsWindowVisible(view->ReportList(1)->Hwnd()));
}

TEST_F(SchedulerViewTest, TaskCommandsNeedATaskRowAndAddTaskNeedsNone) {
    Open();
    struct Case {
        const char* name;
        int select; // task number, 0 the "Add Task" row, -1 nothing
        bool taskCommands;
    };
    for (const Case c :
         {Case{"nothing selected", -1, false}, Case{"Add Task row", 0, false}, Case{"a task", 2, true}}) {
        LVITEMW none{};
        none.stateMask = LVIS_SELECTED;
        SendMessageW(view->ReportList(1)->ListHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(&none));
        if (c.select == 0) {
            LVITEMW item{};
            item.stateMask = item.state = LVIS_SELECTED;
            SendMessageW(view->ReportList(1)->ListHwnd(), LVM_SETITEMSTATE, 0,
                         reinterpret_cast<LPARAM>(&item));
        } else if (c.select > 0) {
            view->SelectTask(c.select);
        }
        EXPECT_EQ(view->GetCommandState(ID_SCHEDULER_DELETE_TASK).enabled, c.taskCommands) << c.name;
        EXPECT_EQ(view->GetCommandState(ID_SCHEDULER_ENABLE_TASK).enabled, c.taskCommands) << c.name;
        EXPECT_EQ(view->GetCommandState(ID_SCHEDULER_PROPERTIES).enabled, c.taskCommands) << c.name;
        EXPECT_TRUE(view->GetCommandState(ID_SCHEDULER_ADD_TASK).enabled) << c.name;
    }
}

TEST_F(SchedulerViewTest, DeleteTaskRenumbersTheRestAndAsksForAScheduleUpdate) {
    Open();
    view->SelectTask(1);
    frame->Command(ID_SCHEDULER_DELETE_TASK);
    EXPECT_EQ(frame->scheduleChanges, 1);
    EXPECT_EQ(Column(1, 0), (std::vector<std::string>{"Add Task", "Second", "Third"}));
    EXPECT_EQ(Column(1, 4), (std::vector<std::string>{"", "Disabled", "OK"}));
    const std::string tasks = File("Scheduler.dat");
    EXPECT_NE(tasks.find("1 \"Second\" \"OnStart\" \"Client=QoD\"\r\n"), std::string::npos) << tasks;
    EXPECT_NE(tasks.find("2 \"Third\""), std::string::npos) << tasks;
    EXPECT_EQ(tasks.find("First"), std::string::npos) << tasks;
    const std::string status = File("Scheduler.da2");
    EXPECT_NE(status.find("1 \"Status=Disabled\"\r\n2 \"Status=OK\"\r\n"), std::string::npos) << status;
}

TEST_F(SchedulerViewTest, EnableTaskTogglesBetweenOkAndDisabled) {
    Open();
    struct Case {
        int task;
        const char* after;
    };
    for (const Case c : {Case{2, "OK"}, Case{2, "Disabled"}, Case{3, "Disabled"}}) {
        view->SelectTask(c.task);
        frame->Command(ID_SCHEDULER_ENABLE_TASK);
        EXPECT_EQ(Status(static_cast<size_t>(c.task)), c.after) << c.task;
        EXPECT_EQ(view->SelectedTask(), c.task) << "the selection stays on the task";
    }
    EXPECT_EQ(frame->scheduleChanges, 3);
    EXPECT_NE(File("Scheduler.da2").find("2 \"Status=Disabled\"\r\n3 \"Status=Disabled\""), std::string::npos)
        << File("Scheduler.da2");
}

TEST_F(SchedulerViewTest, EnableSchedulerInvertsTheSettingAndAsksForAScheduleUpdate) {
    Open();
    for (int expected : {0, 1}) {
        frame->Command(ID_SCHEDULER_ENABLE);
        EXPECT_EQ(frame->settings.GetInt("Scheduler", "Enable", -1), expected);
        EXPECT_EQ(view->GetCommandState(ID_SCHEDULER_ENABLE).checked, expected == 1);
    }
    EXPECT_EQ(frame->scheduleChanges, 2);
}

TEST_F(SchedulerViewTest, RefreshReadsChangedFilesAndKeepsTheSelection) {
    Open();
    view->SelectTask(3);
    ASSERT_TRUE(platform::WriteWholeFile(
        dir + "Scheduler.da2", kHeader + "1 \"Status=Disabled\"\r\n2 \"Status=OK\"\r\n3 \"Status=OK\"\r\n"));
    frame->Command(ID_REFRESH);
    EXPECT_EQ(Column(1, 4), (std::vector<std::string>{"", "Disabled", "OK", "OK"}));
    EXPECT_EQ(view->ReportList(1)->Cell(2, 2), "When Vantorix starts");
    EXPECT_EQ(view->SelectedTask(), 3);
}

TEST_F(SchedulerViewTest, ColumnWidthsAndGridLinesAreKept) {
    Open();
    EXPECT_EQ(view->ReportList(1)->ColumnLayout(), "125;159;130;130;55;");
    auto gridLines = [&](int which) {
        return (SendMessageW(view->ReportList(which)->ListHwnd(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) &
                LVS_EX_GRIDLINES) != 0;
    };
    EXPECT_FALSE(gridLines(1));
    frame->Command(ID_VIEW_GRID_LINES);
    EXPECT_TRUE(gridLines(1));
    EXPECT_TRUE(gridLines(2));
    DestroyWindow(view->Hwnd());
    EXPECT_EQ(frame->settings.GetInt("Scheduler", "Grid Lines", -1), 1);
    EXPECT_EQ(frame->settings.GetString("Scheduler", "Columns 1", ""), "125;159;130;130;55;");
    EXPECT_EQ(frame->settings.GetString("Scheduler", "Columns 2", ""), "130;49;120;100;100;100;");
}

} // namespace
