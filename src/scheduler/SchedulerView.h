// The Scheduler client's view: the Task Manager list (an "Add Task" row, then one row per task
// with its next and last run and status) and the Task Log list (the scheduler's event log in time
// order), one shown at a time. Delete Task, Enable Task and Enable Scheduler change the files or
// the setting and ask the main window to rebuild its run queue; the main window's refresh
// (WM_APP+0x2A, which the client thread turns into Refresh) reads both lists again. Settings live
// in section "Scheduler" ("Columns 1", "Columns 2", "Grid Lines").
//
// Threads: the client's thread only. The task files are read and written under the scheduler data
// lock, the event log read under the task-log lock, each held for one operation.
#pragma once

#include "clientframe/SDIView.h"
#include "clientframe/core/ClientKinds.h"
#include "scheduler/core/SchedulerClock.h"
#include "scheduler/core/TaskStore.h"

#include <string>
#include <vector>

class CSchedulerView : public clientframe::CSDIView {
public:
    CSchedulerView();
    ~CSchedulerView() override;

    void OnInitialUpdate() override;
    [[nodiscard]] std::string AddressText() const override { return {}; }
    void UpdateMenuPopup(HMENU popup) override;
    [[nodiscard]] CommandState GetCommandState(int id) const override;

    // Which list is shown: 1 the Task Manager, 2 the Task Log.
    [[nodiscard]] int ShownList() const noexcept { return m_shown; }
    // The task number of the selected Task Manager row; 0 when none (or the "Add Task" row).
    [[nodiscard]] int SelectedTask() const;
    // Selects the Task Manager row of a task (for tests and after a reload).
    void SelectTask(int number);
    // Reads both lists again.
    void Reload();

protected:
    bool CreateOutputPanes() override;
    bool OnViewCommand(int id) override;
    [[nodiscard]] bool HandlesCommand(int id) const override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadTaskList();
    void LoadEventLog();
    void ShowList(int which);
    // "&Add Task" and the "Add Task" row: the wizard, then the task appended with status OK.
    void AddTask();
    // "P&roperties": the wizard filled from the task; the task is rewritten only when its line
    // still reads as it did when the wizard was filled.
    void EditTask(int number);
    void Tell(const std::string& text) const;
    void DeleteSelectedTask();
    void ToggleSelectedTask();
    void ToggleScheduler();
    void SetGridLines(bool on);
    void LoadColumns(bool reset = true);
    void OnMaximizedChanged(bool wasMaximized) override;
    void SaveColumns(bool maximized);
    [[nodiscard]] scheduler::SchedulerPaths Paths() const;

    scheduler::SystemSchedulerClock m_clock;
    scheduler::PlatformSchedulerFiles m_files;
    std::vector<int> m_rowTasks; // the task number of each Task Manager row (0: "Add Task")
    int m_shown = 1;
    bool m_gridLines = false;
    bool m_columnsLoaded = false;
};
