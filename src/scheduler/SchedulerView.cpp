#include "scheduler/SchedulerView.h"

#include "resource.h"

#include "clientframe/core/ColumnWidths.h"
#include "platform/EventLog.h"
#include "platform/FileSystem.h"
#include "platform/GeneralSettings.h"
#include "platform/Trace.h"
#include "scheduler/core/SchedulerEngine.h"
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

void CSchedulerView::LoadColumns() {
    const bool maximized = FrameMaximized();
    if (auto* list = ReportList(1))
        list->SetColumnLayout(scheduler::kTaskManagerColumns,
                              Settings().GetString(kSection, clientframe::ColumnsKey(1, maximized),
                                                   scheduler::kTaskManagerDefaultWidths),
                              true);
    if (auto* list = ReportList(2))
        list->SetColumnLayout(scheduler::kTaskLogColumns,
                              Settings().GetString(kSection, clientframe::ColumnsKey(2, maximized),
                                                   scheduler::kTaskLogDefaultWidths),
                              true);
    m_columnsLoaded = true;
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
    case ID_SCHEDULER_PROPERTIES:
        // The task editor is still to come: until it exists these open nothing.
        state.enabled = false;
        break;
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
    if (message == WM_DESTROY) {
        SaveColumns(FrameMaximized());
        Settings().WriteInt(kSection, "Grid Lines", m_gridLines ? 1 : 0);
    }
    return CSDIView::WindowProc(message, wParam, lParam);
}
