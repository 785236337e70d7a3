#include "scheduler/SchedulerView.h"

#include "resource.h"

#include "clientframe/core/ColumnWidths.h"
#include "platform/EventLog.h"
#include "platform/FileSystem.h"
#include "platform/GeneralSettings.h"
#include "platform/Trace.h"
#include "framework/Utf.h"
#include "scheduler/TaskWizard.h"
#include "scheduler/core/SchedulerEngine.h"
#include "scheduler/core/TaskEditor.h"
#include "scheduler/core/TaskLog.h"
#include "scheduler/core/TaskManagerRows.h"

#include <mutex>

namespace {
constexpr const char* kSection = "Scheduler";
} // namespace

CSchedulerView::CSchedulerView() : CSDIView(clientframe::kScheduler) {}

CSchedulerView::~CSchedulerView() = default;

scheduler::SchedulerPaths CSchedulerView::Paths() const {
    return scheduler::ConfiguredPaths(Settings(), ProgramDirectory());
}

bool CSchedulerView::CreateOutputPanes() {
    // The first moment the view has its host, and so the settings.
    m_gridLines = Settings().GetInt(kSection, "Grid Lines", 0) != 0;
    if (!CreateReportList(1) || !CreateReportList(2)) return false;
    // Every task row is always shown: batching would only delay a reload's rows.
    ReportList(1)->SetBatching(false);
    ReportList(2)->SetBatching(false);
    SetGridLines(m_gridLines);
    ShowList(1);
    return true;
}

void CSchedulerView::OnInitialUpdate() {
    CSDIView::OnInitialUpdate();
    LoadColumns();
    Reload();
}

void CSchedulerView::LoadColumns(bool reset) {
    const bool maximized = TakeFrameState();
    if (auto* list = ReportList(1))
        list->SetColumnLayout(scheduler::kTaskManagerColumns,
                              Settings().GetString(kSection, clientframe::ColumnsKey(1, maximized),
                                                   scheduler::kTaskManagerDefaultWidths),
                              reset);
    if (auto* list = ReportList(2))
        list->SetColumnLayout(scheduler::kTaskLogColumns,
                              Settings().GetString(kSection, clientframe::ColumnsKey(2, maximized),
                                                   scheduler::kTaskLogDefaultWidths),
                              reset);
    m_columnsLoaded = true;
}

void CSchedulerView::OnMaximizedChanged(bool wasMaximized) {
    if (!m_columnsLoaded) return;
    SaveColumns(wasMaximized);
    LoadColumns(false); // the same columns with other widths: the rows stay
}

void CSchedulerView::SaveColumns(bool maximized) {
    if (!m_columnsLoaded) return;
    for (int which : {1, 2})
        if (auto* list = ReportList(which); list && list->ColumnCount() > 0)
            Settings().WriteString(kSection, clientframe::ColumnsKey(which, maximized), list->ColumnLayout());
}

void CSchedulerView::ShowList(int which) {
    m_shown = which == 2 ? 2 : 1;
    for (int w : {1, 2})
        if (auto* list = ReportList(w)) ShowWindow(list->Hwnd(), w == m_shown ? SW_SHOW : SW_HIDE);
}

void CSchedulerView::SetGridLines(bool on) {
    m_gridLines = on;
    for (int w : {1, 2})
        if (auto* list = ReportList(w)) list->SetGridLines(on);
}

void CSchedulerView::Reload() {
    LoadTaskList();
    LoadEventLog();
}

void CSchedulerView::LoadTaskList() {
    auto* list = ReportList(1);
    if (!list) return;
    const int selected = SelectedTask();
    scheduler::TaskList tasks;
    {
        std::lock_guard lock(scheduler::SchedulerDataLock());
        tasks = scheduler::LoadTasks(m_files, Paths());
    }
    for (const std::string& problem : tasks.problems)
        VX_TRACE("CSchedulerView::LoadTaskList() (#%d: %s)", __LINE__, problem.c_str());
    list->DeleteAllRows();
    m_rowTasks.clear();
    for (const auto& row : scheduler::TaskManagerRows(tasks, m_clock, m_clock.Now())) {
        list->AppendRow(row.cells);
        m_rowTasks.push_back(row.task);
    }
    list->Flush();
    if (selected) SelectTask(selected);
}

void CSchedulerView::LoadEventLog() {
    auto* list = ReportList(2);
    if (!list) return;
    std::optional<std::string> content;
    {
        std::lock_guard lock(platform::TaskLogLock());
        content = platform::ReadWholeFile(ProgramDirectory() + "Scheduler.log");
    }
    list->DeleteAllRows();
    if (!content) {
        list->Flush();
        return; // no event logged yet
    }
    std::vector<std::vector<std::string>> rows;
    for (auto& r : scheduler::ReadTaskLog(
             std::span(reinterpret_cast<const uint8_t*>(content->data()), content->size()), m_clock))
        rows.push_back({std::move(r.date), std::move(r.key), std::move(r.task), std::move(r.event),
                        std::move(r.scheduleData), std::move(r.clientData)});
    list->AppendRows(rows);
    list->Flush();
}

int CSchedulerView::SelectedTask() const {
    auto* self = const_cast<CSchedulerView*>(this);
    auto* list = self->ReportList(1);
    if (!list || !list->ListHwnd()) return 0;
    const LRESULT row =
        SendMessageW(list->ListHwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (row < 0 || static_cast<size_t>(row) >= m_rowTasks.size()) return 0;
    return m_rowTasks[static_cast<size_t>(row)];
}

void CSchedulerView::SelectTask(int number) {
    auto* list = ReportList(1);
    if (!list || !list->ListHwnd()) return;
    // The list allows several selected rows: the task commands act on the first, so only this one
    // stays selected.
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(list->ListHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&none));
    for (size_t row = 0; row < m_rowTasks.size(); ++row) {
        if (m_rowTasks[row] != number || number == 0) continue;
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list->ListHwnd(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
        SendMessageW(list->ListHwnd(), LVM_ENSUREVISIBLE, row, FALSE);
        return;
    }
}

void CSchedulerView::DeleteSelectedTask() {
    const int number = SelectedTask();
    if (!number) return;
    scheduler::StoreResult r;
    {
        std::lock_guard lock(scheduler::SchedulerDataLock());
        r = scheduler::DeleteTask(m_files, Paths(), m_clock, number);
    }
    if (!r.ok) VX_TRACE("SetTaskInfo() (#%d: Internal Error (%s))", __LINE__, r.error.c_str());
    LoadTaskList();
    if (Host()) Host()->ScheduleChanged();
}

void CSchedulerView::ToggleSelectedTask() {
    const int number = SelectedTask();
    if (!number) return;
    std::string column;
    for (size_t row = 0; row < m_rowTasks.size(); ++row)
        if (m_rowTasks[row] == number) column = ReportList(1)->Cell(row, 4);
    scheduler::StoreResult r;
    {
        std::lock_guard lock(scheduler::SchedulerDataLock());
        r = scheduler::SetTaskEnabled(m_files, Paths(), m_clock, number,
                                      scheduler::EnableTaskTurnsOn(column));
    }
    if (!r.ok) VX_TRACE("SetTaskStatus() (#%d: Internal Error (%s))", __LINE__, r.error.c_str());
    LoadTaskList();
    if (Host()) Host()->ScheduleChanged();
}

void CSchedulerView::Tell(const std::string& text) const {
    MessageBoxW(Hwnd(), fw::ToWide(text).c_str(), L"Task Wizard", MB_OK | MB_ICONEXCLAMATION);
}

void CSchedulerView::AddTask() {
    scheduler_ui::CTaskWizard wizard(Settings(),
                                     scheduler::NewEditedTask(m_clock.ToLocal(m_clock.Now()).local));
    if (wizard.RunAdd(Hwnd()) != IDOK || !wizard.Fields()) return;
    scheduler::TaskFields fields = *wizard.Fields();
    fields.status = std::string(scheduler::kDefaultStatus);
    scheduler::StoreResult r;
    {
        std::lock_guard lock(scheduler::SchedulerDataLock());
        r = scheduler::SetTaskInfo(m_files, Paths(), m_clock, 0, fields);
    }
    if (!r.ok) {
        VX_TRACE("SetTaskInfo() (#%d: Internal Error (%s))", __LINE__, r.error.c_str());
        Tell("The task could not be written to the task file.");
    }
    LoadTaskList();
    if (r.ok) SelectTask(r.number);
    if (Host()) Host()->ScheduleChanged();
}

void CSchedulerView::EditTask(int number) {
    std::optional<scheduler::Task> task;
    {
        std::lock_guard lock(scheduler::SchedulerDataLock());
        task = scheduler::GetTaskInfo(m_files, Paths(), number);
    }
    if (!task) {
        VX_TRACE("GetTaskInfo() (#%d: task %d not found)", __LINE__, number);
        LoadTaskList();
        return;
    }
    if (!task->Runnable()) {
        Tell("This task's line in the task file cannot be read (" + task->problem +
             "); correct it in the file, or delete the task.");
        return;
    }
    const scheduler::EditorFill fill = scheduler::FillEditedTask(task->name, task->schedule, task->command,
                                                                 m_clock.ToLocal(m_clock.Now()).local);
    if (!fill.task) {
        Tell("This task cannot be edited. " + fill.error);
        return;
    }
    scheduler_ui::CTaskWizard wizard(Settings(), *fill.task);
    if (wizard.RunProperties(Hwnd()) != IDOK || !wizard.Fields()) return;
    scheduler::RewriteResult r;
    {
        std::lock_guard lock(scheduler::SchedulerDataLock());
        r = scheduler::RewriteEditedTask(m_files, Paths(), m_clock, *task, *wizard.Fields());
    }
    if (r.taskChanged)
        Tell("The task was changed or deleted elsewhere while its properties were open, so nothing was "
             "written. Open its properties again to edit it as it now stands.");
    else if (!r.written) {
        VX_TRACE("SetTaskInfo() (#%d: Internal Error (%s))", __LINE__, r.error.c_str());
        Tell("The task could not be written to the task file.");
    }
    LoadTaskList();
    if (Host()) Host()->ScheduleChanged();
}

void CSchedulerView::ToggleScheduler() {
    const bool enabled = platform::settings::Read(Settings(), platform::settings::kSchedulerEnable) != 0;
    platform::settings::Write(Settings(), platform::settings::kSchedulerEnable, enabled ? 0 : 1);
    LoadTaskList();
    if (Host()) Host()->ScheduleChanged();
}

bool CSchedulerView::OnViewCommand(int id) {
    switch (id) {
    case ID_REFRESH:
        Reload();
        return true;
    case ID_SCHEDULER_ADD_TASK:
        AddTask();
        return true;
    case ID_SCHEDULER_PROPERTIES:
        if (const int number = SelectedTask()) EditTask(number);
        return true;
    case ID_SCHEDULER_DELETE_TASK:
        DeleteSelectedTask();
        return true;
    case ID_SCHEDULER_ENABLE_TASK:
        ToggleSelectedTask();
        return true;
    case ID_SCHEDULER_ENABLE:
        ToggleScheduler();
        return true;
    case ID_VIEW_TASK_MANAGER:
        ShowList(1);
        return true;
    case ID_VIEW_TASK_LOG:
        ShowList(2);
        return true;
    case ID_VIEW_GRID_LINES:
        SetGridLines(!m_gridLines);
        return true;
    default:
        return CSDIView::OnViewCommand(id);
    }
}

bool CSchedulerView::HandlesCommand(int id) const {
    switch (id) {
    case ID_REFRESH:
    case ID_SCHEDULER_ADD_TASK:
    case ID_SCHEDULER_PROPERTIES:
    case ID_SCHEDULER_DELETE_TASK:
    case ID_SCHEDULER_ENABLE_TASK:
    case ID_SCHEDULER_ENABLE:
    case ID_VIEW_TASK_MANAGER:
    case ID_VIEW_TASK_LOG:
    case ID_VIEW_GRID_LINES:
        return true;
    default:
        return clientframe::CSDIView::HandlesCommand(id);
    }
}

clientframe::CSDIView::CommandState CSchedulerView::GetCommandState(int id) const {
    CommandState state = CSDIView::GetCommandState(id);
    switch (id) {
    case ID_SCHEDULER_ADD_TASK:
        state.enabled = m_shown == 1;
        break;
    case ID_SCHEDULER_PROPERTIES:
    case ID_SCHEDULER_DELETE_TASK:
    case ID_SCHEDULER_ENABLE_TASK:
        state.enabled = m_shown == 1 && SelectedTask() != 0;
        break;
    case ID_SCHEDULER_ENABLE:
        state.checked = platform::settings::Read(Settings(), platform::settings::kSchedulerEnable) != 0;
        break;
    case ID_VIEW_TASK_MANAGER:
        state.checked = m_shown == 1;
        break;
    case ID_VIEW_TASK_LOG:
        state.checked = m_shown == 2;
        break;
    case ID_VIEW_GRID_LINES:
        state.checked = m_gridLines;
        break;
    default:
        break;
    }
    return state;
}

void CSchedulerView::UpdateMenuPopup(HMENU popup) {
    CSDIView::UpdateMenuPopup(popup);
    for (int id :
         {ID_SCHEDULER_ADD_TASK, ID_SCHEDULER_PROPERTIES, ID_SCHEDULER_DELETE_TASK, ID_SCHEDULER_ENABLE_TASK,
          ID_SCHEDULER_ENABLE, ID_VIEW_TASK_MANAGER, ID_VIEW_TASK_LOG, ID_VIEW_GRID_LINES}) {
        const CommandState state = GetCommandState(id);
        EnableMenuItem(popup, static_cast<UINT>(id), MF_BYCOMMAND | (state.enabled ? MF_ENABLED : MF_GRAYED));
        CheckMenuItem(popup, static_cast<UINT>(id),
                      MF_BYCOMMAND | (state.checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

LRESULT CSchedulerView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && wParam == clientframe::kReportList1Id) {
        // A double click or Enter on a row: the "Add Task" row adds a task, a task's row opens it.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header &&
            (header->code == static_cast<UINT>(NM_DBLCLK) || header->code == static_cast<UINT>(NM_RETURN))) {
            int row = -1;
            if (header->code == static_cast<UINT>(NM_DBLCLK))
                row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
            else
                row = static_cast<int>(
                    SendMessageW(header->hwndFrom, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
            if (row >= 0 && static_cast<size_t>(row) < m_rowTasks.size()) {
                if (m_rowTasks[static_cast<size_t>(row)] == 0)
                    AddTask();
                else
                    EditTask(m_rowTasks[static_cast<size_t>(row)]);
            }
            return 0;
        }
    }
    if (message == WM_DESTROY) {
        SaveColumns(ColumnsMaximized());
        Settings().WriteInt(kSection, "Grid Lines", m_gridLines ? 1 : 0);
    }
    return CSDIView::WindowProc(message, wParam, lParam);
}
