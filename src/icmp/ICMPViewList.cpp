// The ICMP view base: report-list rows and columns, the summary line, the tasks' host-name lookups,
// the Options and View commands, and the results files (File Save and the run-end file).
#include "icmp/ICMPView.h"

#include "resource.h"
#include "icmp/core/ReplyTexts.h"

#include "framework/SystemTime.h"
#include "framework/FileWrite.h"
#include "platform/Trace.h"
#include "platform/SocketErrors.h"
#include "platform/TraceFormat.h"
#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/TargetInput.h"
#include "framework/Controls.h"
#include "framework/Utf.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>

namespace icmp {

using clientframe::kDelayField;
using clientframe::kEndHopField;
using clientframe::kPacketsField;
using clientframe::kPacketSizeField;
using clientframe::kStartHopField;
using clientframe::kTasksField;
using clientframe::kTimeoutField;

namespace {

constexpr int kSummaryId = 1001;
constexpr int kContextMenu = 204;
constexpr int kSummaryHeight = 16;

} // namespace

// ---------------------------------------------------------------------------------------------
// Panes, rows and columns

bool CICMPView::CreateOutputPanes() {
    clientframe::CReportList* list = CreateReportList(1);
    if (!list) return false;
    m_summary = CreateWindowExW(0, L"STATIC", L"",
                                WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 0,
                                0, Hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSummaryId)),
                                GetModuleHandleW(nullptr), nullptr);
    if (m_summary) SendMessageW(m_summary, WM_SETFONT, reinterpret_cast<WPARAM>(fw::DefaultGuiFont()), FALSE);
    RECT rc;
    GetClientRect(Hwnd(), &rc);
    LayoutPanes(rc.right, rc.bottom);
    return true;
}

void CICMPView::LayoutPanes(int width, int height) {
    const int listHeight = std::max(0, height - kSummaryHeight);
    if (auto* list = ReportList(1); list && list->Hwnd())
        MoveWindow(list->Hwnd(), 0, 0, width, listHeight, TRUE);
    if (m_summary) MoveWindow(m_summary, 0, listHeight, width, kSummaryHeight, TRUE);
}

void CICMPView::LoadColumns(bool reset) {
    clientframe::CReportList* list = ReportList(1);
    if (!list) return;
    const std::string key = ColumnsKey(m_options.mode, TakeFrameState());
    const std::string value = Settings().GetString(SectionOf(m_mode), key, DefaultColumns(m_options.mode));
    std::vector<const char*> titles;
    for (int c = 0; c < ColumnCountOf(m_options.mode); ++c)
        titles.push_back(ColumnTitle(c));
    // New columns come without rows: the row keys go with them.
    if (reset || static_cast<size_t>(list->ColumnCount()) != titles.size()) m_rowKeys.clear();
    list->SetColumnLayout(titles, value, reset);
}

void CICMPView::SaveColumns(bool maximized) {
    clientframe::CReportList* list = ReportList(1);
    if (!list || list->ColumnCount() == 0) return;
    Settings().WriteString(SectionOf(m_mode), ColumnsKey(m_options.mode, maximized), list->ColumnLayout());
}

std::optional<size_t> CICMPView::RowOf(uint32_t key) const {
    auto it = std::lower_bound(m_rowKeys.begin(), m_rowKeys.end(), key);
    if (it == m_rowKeys.end() || *it != key) return std::nullopt;
    return static_cast<size_t>(it - m_rowKeys.begin());
}

size_t CICMPView::EnsureRow(uint32_t key) {
    auto it = std::lower_bound(m_rowKeys.begin(), m_rowKeys.end(), key);
    const size_t row = static_cast<size_t>(it - m_rowKeys.begin());
    if (it != m_rowKeys.end() && *it == key) return row;
    m_rowKeys.insert(it, key);
    if (auto* list = ReportList(1)) {
        const std::vector<std::string> empty;
        list->InsertRow(row, empty);
    }
    return row;
}

void CICMPView::DeleteRowOf(uint32_t key) {
    auto row = RowOf(key);
    if (!row) return;
    m_rowKeys.erase(m_rowKeys.begin() + static_cast<std::ptrdiff_t>(*row));
    if (auto* list = ReportList(1)) list->DeleteRow(*row);
}

void CICMPView::SetCell(uint32_t key, int column, const std::string& text) {
    auto row = RowOf(key);
    auto* list = ReportList(1);
    if (row && list) list->SetCell(*row, column, text);
}

std::string CICMPView::SummaryText() const {
    return SummaryLine(m_totals);
}

void CICMPView::ShowSummary() {
    // Shown at the next tick or at the run's end (FlushDisplay), not at every echo.
    m_summaryDirty = true;
}

std::vector<std::string> CICMPView::PrintBodyLines() {
    std::vector<std::string> lines = HeaderParameterLines();
    lines.emplace_back();
    for (const RowCells& row : RowsOfList())
        lines.push_back(SavedRowLine(row, ResultsFormat::Text, m_options.mode));
    return lines;
}

std::vector<RowCells> CICMPView::RowsOfList() {
    std::vector<RowCells> rows;
    clientframe::CReportList* list = ReportList(1);
    if (!list) return rows;
    for (size_t r = 0; r < list->RowCount(); ++r) {
        RowCells cells;
        std::string* fields[] = {&cells.number,      &cells.address, &cells.hostName,
                                 &cells.messageType, &cells.ttl,     &cells.time,
                                 &cells.minAvgMax,   &cells.packets, &cells.loss};
        for (int c = 0; c < list->ColumnCount() && c < kColumnCount; ++c)
            *fields[c] = list->Cell(r, c);
        rows.push_back(std::move(cells));
    }
    return rows;
}

void CICMPView::OnListRightClick() {
    clientframe::CReportList* list = ReportList(1);
    if (!list) return;
    POINT screen{};
    GetCursorPos(&screen);
    LVHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(list->ListHwnd(), &hit.pt);
    const int row = static_cast<int>(
        SendMessageW(list->ListHwnd(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    m_clickRow = row;
    m_clickColumn = row >= 0 ? hit.iSubItem : -1;
    const std::string cell = row >= 0 ? list->Cell(static_cast<size_t>(row), m_clickColumn) : std::string();
    // "Use in" and "Use as Query in" take a host: an address, or a name that was found.
    const bool usable = !cell.empty() && (m_clickColumn == kColAddress ||
                                          (m_clickColumn == kColHostname && cell != kUnavailable));
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kContextMenu));
    if (!menu) return;
    if (HMENU popup = GetSubMenu(menu, 0)) {
        for (UINT position : {0u, 1u})
            EnableMenuItem(popup, position, MF_BYPOSITION | (usable ? MF_ENABLED : MF_GRAYED));
        HWND owner = Host() && Host()->FrameWindow() ? Host()->FrameWindow() : Hwnd();
        TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
    }
    DestroyMenu(menu);
}

void CICMPView::OnListDoubleClick(int row) {
    clientframe::CReportList* list = ReportList(1);
    if (!list || IsRunning() || m_lookupOutsideRun || row < 0 ||
        static_cast<size_t>(row) >= list->RowCount() || static_cast<size_t>(row) >= m_rowKeys.size())
        return;
    const std::string address = list->Cell(static_cast<size_t>(row), kColAddress);
    if (!clientframe::ParseDottedAddress(address)) return;
    // The row's name is looked up afresh, whatever the cache says.
    m_cacheName.clear();
    m_cacheAddress.clear();
    const uint32_t key = m_rowKeys[static_cast<size_t>(row)];
    Task& task = m_tasks[key];
    task = Task{};
    task.key = task.row = key;
    task.address = address;
    task.endPending = true;
    ++m_activeTasks;
    if (Host()) Host()->SetFieldsEnabled(false);
    m_lookupOutsideRun = true;
    PrepareLookup(task);
}

void CICMPView::EditCopy() {
    clientframe::CReportList* list = ReportList(1);
    if (!list || GetFocusedControl() != clientframe::kReportList1Id) {
        CSDIView::EditCopy();
        return;
    }
    if (m_clickRow < 0 || static_cast<size_t>(m_clickRow) >= list->RowCount() || m_clickColumn < 0) return;
    const std::string cell = list->Cell(static_cast<size_t>(m_clickRow), m_clickColumn);
    if (m_clickColumn == kColAddress || m_clickColumn == kColHostname) AddHistoryData(cell);
    CopyToClipboard(cell);
}

std::string CICMPView::SelectionText() const {
    auto* list = const_cast<CICMPView*>(this)->ReportList(1);
    if (!list || GetFocusedControl() != clientframe::kReportList1Id) return CSDIView::SelectionText();
    if (m_clickRow >= 0 && static_cast<size_t>(m_clickRow) < list->RowCount() && m_clickColumn >= 0)
        return list->Cell(static_cast<size_t>(m_clickRow), m_clickColumn);
    const int row = ListView_GetNextItem(list->ListHwnd(), -1, LVNI_SELECTED);
    return row >= 0 ? list->Cell(static_cast<size_t>(row), kColAddress) : std::string();
}

// ---------------------------------------------------------------------------------------------
// Lookups of the tasks' names and addresses

void CICMPView::PrepareLookup(Task& task) {
    if (task.resolving) return;
    if (task.address.empty() && !task.hostName.empty() && task.hostName == m_cacheName)
        task.address = m_cacheAddress;
    if (task.hostName.empty() && !task.address.empty() && task.address == m_cacheAddress)
        task.hostName = m_cacheName;
    const bool bothKnown = !task.address.empty() && !task.hostName.empty();
    if (bothKnown || (!m_options.resolve && !m_lookupOutsideRun && !task.address.empty())) {
        if (task.endPending) EndTask(task);
        return;
    }
    task.resolving = true;
    m_resolveQueue.push_back(task.key);
    Resolve();
}

void CICMPView::Resolve() {
    while (!m_resolveQueue.empty() && !Lookup().Pending()) {
        Task* task = FindTask(m_resolveQueue.front());
        if (!task) {
            m_resolveQueue.pop_front();
            continue;
        }
        if (!task->address.empty() && !task->hostName.empty()) {
            if (m_options.resolve || m_lookupOutsideRun) SetCell(task->key, kColHostname, task->hostName);
            Dequeue(*task);
            continue;
        }
        if (!task->address.empty()) {
            SetStatusText("Resolving " + task->address);
            auto address = clientframe::ParseDottedAddress(task->address);
            if (address && GetHostByAddr(htonl(*address)) == 0) return;
            task->hostName = kUnavailable;
            if (m_options.resolve || m_lookupOutsideRun) SetCell(task->key, kColHostname, task->hostName);
        } else {
            SetStatusText("Resolving " + task->hostName);
            if (GetHostByName(task->hostName) == 0) return;
            task->address = kUnavailable;
        }
        Dequeue(*task);
    }
}

void CICMPView::Dequeue(Task& task) {
    if (!m_resolveQueue.empty() && m_resolveQueue.front() == task.key) m_resolveQueue.pop_front();
    task.resolving = false;
    if (task.endPending) {
        EndTask(task);
        return;
    }
    if (m_deferredStart.erase(task.key)) StartTask(task);
}

CICMPView::Task* CICMPView::LookupTask() {
    // Like every lookup reply, this one reaches us only when it answers the outstanding request (the
    // base checks the handle), and only a running view takes it: a late answer cannot set the target
    // or the name of a task of a newer run. The answer belongs to the queue's first task.
    if ((!m_runActive && !m_lookupOutsideRun) || m_resolveQueue.empty()) return nullptr;
    Task* task = FindTask(m_resolveQueue.front());
    if (!task) {
        m_resolveQueue.pop_front();
        Resolve();
    }
    return task;
}

void CICMPView::OnHostByAddr(const hostent* host, int error) {
    Task* task = LookupTask();
    if (!task) return;
    task->hostName = (!error && host && host->h_name) ? host->h_name : kUnavailable;
    m_cacheAddress = task->address;
    m_cacheName = task->hostName;
    if (m_options.resolve || m_lookupOutsideRun) SetCell(task->key, kColHostname, task->hostName);
    Dequeue(*task);
    Resolve();
}

void CICMPView::OnHostByName(const hostent* host, int error) {
    Task* task = LookupTask();
    if (!task) return;
    if (!error && host && host->h_addrtype == AF_INET && host->h_addr_list && host->h_addr_list[0]) {
        const auto* b = reinterpret_cast<const uint8_t*>(host->h_addr_list[0]);
        task->address = platform::Format("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
        m_cacheName = task->hostName;
        m_cacheAddress = task->address;
        if (m_mode == IcmpMode::TraceRoute) {
            // The further hops probe the address. The name is the destination's, not that of the
            // router that will answer this hop: the hop looks its own name up.
            clientframe::Target target = CurrentTarget();
            target.host = task->address;
            SetCurrentTarget(std::move(target));
            task->hostName.clear();
        }
    } else {
        task->address = kUnavailable;
        if (!SeveralHosts()) {
            ShowError(platform::SocketErrorReport("WSAAsyncGetHostByName", error ? error : WSANO_DATA));
            m_stop = true;
        }
    }
    const bool traceResolved = m_mode == IcmpMode::TraceRoute && task->address != kUnavailable;
    Dequeue(*task);
    Resolve();
    // Only the first hop waited for the name; the others start now, as they do for a dotted
    // address, instead of each waiting for an earlier hop to end (a silent first router would
    // otherwise hold the whole trace for Packets x Timeout).
    if (traceResolved && m_runActive && !m_stop) OnPrepareNextQuery(false);
}

// ---------------------------------------------------------------------------------------------
// Settings

void CICMPView::OnInitialUpdate() {
    CSDIView::OnInitialUpdate();
    IcmpSettings s;
    s = LoadIcmpSettings(Settings(), m_mode);
    SetHostList(s.hostList);
    UpdateAddressLists(false);
    ApplySettings(s);
    m_settingsLoaded = true;
}

void CICMPView::ProcessCommandLine(const std::string& commandLine) {
    IcmpSettings s = CurrentSettings();
    ApplyIcmpCommandLine(commandLine, m_mode, s);
    ApplySettings(s);
    CSDIView::ProcessCommandLine(commandLine);
    // Started by a command line with Activate: the run begins once the window is up.
    if (ActivateFlag()) PostMessageW(Hwnd(), WM_COMMAND, ID_CLIENT_GO, 0);
}

void CICMPView::ApplySettings(const IcmpSettings& s) {
    m_options.resolve = s.resolve;
    m_options.dontFragment = s.dontFragment;
    m_options.gridLines = s.gridLines;
    m_options.continuous = m_mode == IcmpMode::Ping && s.continuous;
    m_options.backgroundPriority = s.backgroundPriority;
    m_options.savedTasks = s.tasks;
    SetSpinValue(kTasksField, s.EffectiveTasks());
    SetSpinValue(kTimeoutField, s.timeout);
    SetSpinValue(kDelayField, s.delay);
    SetSpinValue(kPacketsField, s.packets);
    SetSpinValue(kPacketSizeField, s.packetSize);
    if (m_mode == IcmpMode::TraceRoute) {
        SetSpinValue(kStartHopField, s.startHop);
        SetSpinValue(kEndHopField, s.endHop);
    }
    m_options.implementation = s.implementation;
    if (s.mode != m_options.mode || (ReportList(1) && ReportList(1)->ColumnCount() == 0)) {
        m_options.mode = s.mode;
        LoadColumns(true);
    }
    if (auto* list = ReportList(1)) list->SetGridLines(s.gridLines);
    UpdateFieldStates();
}

IcmpSettings CICMPView::SettingsNow() const {
    IcmpSettings s;
    s.implementation = m_options.implementation;
    // With ICMP.DLL the field shows the forced 1; the user's choice is the saved value.
    s.tasks = IsRawSockets(m_options.implementation) ? Tasks() : m_options.savedTasks;
    s.timeout = Timeout();
    s.delay = Delay();
    s.packets = Packets();
    s.packetSize = PacketSize();
    s.startHop = StartHop();
    s.endHop = EndHop();
    s.resolve = m_options.resolve;
    s.dontFragment = m_options.dontFragment;
    s.gridLines = m_options.gridLines;
    s.continuous = m_options.continuous;
    s.backgroundPriority = m_options.backgroundPriority;
    s.mode = m_options.mode;
    return s;
}

IcmpSettings CICMPView::CurrentSettings() {
    IcmpSettings s = SettingsNow();
    ReadListsFromFields();
    s.hostList = HostList();
    return s;
}

// ---------------------------------------------------------------------------------------------
// Options and commands

void CICMPView::UpdateFieldStates() {
    if (!Host() || IsRunning()) return;
    if (HWND tasks = Host()->FieldWindow(kTasksField))
        EnableWindow(tasks, IsRawSockets(m_options.implementation));
    if (HWND spin = Host()->FieldWindow(kTasksField + 2))
        EnableWindow(spin, IsRawSockets(m_options.implementation));
}

void CICMPView::SetImplementation(const std::string& implementation) {
    const bool wasRaw = IsRawSockets(m_options.implementation);
    m_options.implementation = IsRawSockets(implementation) ? "Raw Sockets" : "ICMP.DLL";
    const bool raw = IsRawSockets(m_options.implementation);
    if (wasRaw && !raw) {
        m_options.savedTasks = Tasks();
        SetSpinValue(kTasksField, 1);
    } else if (!wasRaw && raw) {
        SetSpinValue(kTasksField, m_options.savedTasks);
    }
    UpdateFieldStates();
}

void CICMPView::OnMaximizedChanged(bool wasMaximized) {
    if (!ReportList(1)) return;
    SaveColumns(wasMaximized);
    LoadColumns(false); // the same columns with other widths: the rows stay
}

void CICMPView::SetViewMode(ViewMode mode) {
    SaveColumns(ColumnsMaximized());
    m_options.mode = mode;
    LoadColumns(true);
}

bool CICMPView::OnViewCommand(int id) {
    const bool idle = !IsRunning();
    switch (id) {
    case ID_ICMP_DONT_FRAGMENT:
        if (idle) m_options.dontFragment = !m_options.dontFragment;
        return true;
    case ID_OPTIONS_RESOLVE_HOSTNAMES:
        if (idle) m_options.resolve = !m_options.resolve;
        return true;
    case ID_ICMP_RAW_SOCKETS:
        if (idle) SetImplementation("Raw Sockets");
        return true;
    case ID_ICMP_DLL:
        if (idle) SetImplementation("ICMP.DLL");
        return true;
    case ID_ICMP_BACKGROUND_PRIORITY:
        if (idle) m_options.backgroundPriority = !m_options.backgroundPriority;
        return true;
    case ID_ICMP_STATISTICS:
        if (idle && Host()) {
            // The NetInfo view that takes this client's place shows the ICMP counters at once.
            Host()->TransformTo(clientframe::kNetInfo, "Activate=TRUE?Info=ICMP Statistics");
        }
        return true;
    case ID_VIEW_NORMAL:
    case ID_VIEW_ADVANCED:
    case ID_VIEW_SELECT:
        if (idle) {
            ViewMode next = id == ID_VIEW_NORMAL                 ? ViewMode::Normal
                            : id == ID_VIEW_ADVANCED             ? ViewMode::Advanced
                            : m_options.mode == ViewMode::Normal ? ViewMode::Advanced
                                                                 : ViewMode::Normal;
            if (next != m_options.mode) SetViewMode(next);
        }
        return true;
    case ID_VIEW_GRID_LINES:
        m_options.gridLines = !m_options.gridLines;
        if (auto* list = ReportList(1)) list->SetGridLines(m_options.gridLines);
        return true;
    case ID_FILE_SAVE:
        if (idle) SaveResultsAs();
        return true;
    default:
        return CSDIView::OnViewCommand(id);
    }
}

bool CICMPView::HandlesCommand(int id) const {
    switch (id) {
    case ID_ICMP_DONT_FRAGMENT:
    case ID_OPTIONS_RESOLVE_HOSTNAMES:
    case ID_ICMP_RAW_SOCKETS:
    case ID_ICMP_DLL:
    case ID_ICMP_BACKGROUND_PRIORITY:
    case ID_ICMP_STATISTICS:
    case ID_VIEW_NORMAL:
    case ID_VIEW_ADVANCED:
    case ID_VIEW_SELECT:
    case ID_VIEW_GRID_LINES:
    case ID_FILE_SAVE:
        return true;
    default:
        return clientframe::CSDIView::HandlesCommand(id);
    }
}

bool CICMPView::OnToolbarDropDown(int id, const RECT& anchor) {
    if (id != ID_VIEW_SELECT) return false;
    // A run keeps its mode: the menu is offered only while idle, as the menu bar's items are.
    if (IsRunning()) return true;
    ShowChoiceMenu({{ID_VIEW_NORMAL, L"&Normal Mode", m_options.mode == ViewMode::Normal},
                    {ID_VIEW_ADVANCED, L"&Advanced Mode", m_options.mode == ViewMode::Advanced}},
                   anchor);
    return true;
}

CICMPView::CommandState CICMPView::GetCommandState(int id) const {
    CommandState state = CSDIView::GetCommandState(id);
    if (id == ID_CLIENT_GO)
        state.enabled = !IsRunning() && !m_lookupOutsideRun && !FieldText(clientframe::kHostField).empty();
    if (id == ID_CLIENT_STOP) state.enabled = IsRunning() || m_lookupOutsideRun;
    return state;
}

void CICMPView::UpdateMenuPopup(HMENU popup) {
    const bool idle = !IsRunning();
    const struct {
        int id;
        bool checked;
    } items[] = {{ID_ICMP_DONT_FRAGMENT, m_options.dontFragment},
                 {ID_OPTIONS_RESOLVE_HOSTNAMES, m_options.resolve},
                 {ID_ICMP_RAW_SOCKETS, IsRawSockets(m_options.implementation)},
                 {ID_ICMP_DLL, !IsRawSockets(m_options.implementation)},
                 {ID_ICMP_BACKGROUND_PRIORITY, m_options.backgroundPriority},
                 {ID_VIEW_NORMAL, m_options.mode == ViewMode::Normal},
                 {ID_VIEW_ADVANCED, m_options.mode == ViewMode::Advanced},
                 {ID_VIEW_GRID_LINES, m_options.gridLines}};
    for (const auto& item : items) {
        CheckMenuItem(popup, static_cast<UINT>(item.id),
                      MF_BYCOMMAND | (item.checked ? MF_CHECKED : MF_UNCHECKED));
        if (item.id != ID_VIEW_GRID_LINES)
            EnableMenuItem(popup, static_cast<UINT>(item.id), MF_BYCOMMAND | (idle ? MF_ENABLED : MF_GRAYED));
    }
    EnableMenuItem(popup, ID_ICMP_STATISTICS, MF_BYCOMMAND | (idle ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(popup, ID_FILE_SAVE, MF_BYCOMMAND | (idle ? MF_ENABLED : MF_GRAYED));
}

// ---------------------------------------------------------------------------------------------
// Results files

std::string CICMPView::ResultsHeader(ResultsFormat format) const {
    const std::vector<std::string> lines = HeaderParameterLines();
    return ResultsFileHeader(platform::FileHeader(fw::LocalTimeNow(), SectionOf(m_mode)), lines, format,
                             m_options.mode);
}

bool CICMPView::WriteFileHeader(HANDLE file, std::string_view) {
    return fw::WriteAll(file, ResultsHeader(ResultsFormat::Text));
}

bool CICMPView::SaveResults(const std::string& path, ResultsFormat format) {
    const std::vector<RowCells> rows = RowsOfList();
    const std::string bytes = SavedResults(ResultsHeader(format), rows, format, m_options.mode);
    return platform::WriteFileAtomic(path, path + ".tmp", bytes);
}

void CICMPView::SaveResultsAs() {
    static const wchar_t kFilter[] = L"Text Files (*.txt, *.dat)\0*.txt;*.dat\0"
                                     L"Semicolon Delimited Files (*.txt, *.dat)\0*.txt;*.dat\0"
                                     L"Hosts/LMHosts Files (HOSTS*, LMHOSTS*)\0hosts*;lmhosts*\0"
                                     L"All Files (*.*)\0*.*\0";
    const auto chosen = AskSavePath(kFilter);
    if (!chosen) return;
    const std::string path = fw::ToUtf8(chosen->file);
    if (!SaveResults(path, ResultsFormatFromFilter(static_cast<int>(chosen->filterIndex))))
        ShowError(clientframe::CannotCreateFileText(path));
}

void CICMPView::WriteRunEndResults() {
    if (OutputFile().empty()) return;
    const std::string path = ExpandedOutputFile();
    const ResultsFormat format = ResultsFormatFromName(OutputType());
    std::vector<ICMPTask> hops; // TraceRoute's lines, as the report list shows the hops
    std::vector<const ICMPTask*> tasks;
    hops.reserve(m_tasksCreated);
    for (uint32_t key = 0; key < m_tasksCreated; ++key) {
        const Task* task = FindTask(key);
        if (!task || m_mode != IcmpMode::TraceRoute) {
            tasks.push_back(task);
            continue;
        }
        // Hops beyond the destination lost their rows when it answered; they have no line either.
        // A hop that no router answered knows no address: the destination it probed is not it.
        if (NumberOf(*task) > m_endHop) {
            tasks.push_back(nullptr);
            continue;
        }
        hops.push_back(*task);
        if (task->received == 0 && task->address != kUnavailable) hops.back().address.clear();
        tasks.push_back(&hops.back());
    }
    const std::string bytes = RunEndResults(ResultsHeader(format), tasks, m_totals, format, m_options.mode);
    // A file that cannot be written is skipped without a word, as an unattended run has no one to tell;
    // the trace says so.
    if (!platform::WriteFileAtomic(path, path + ".tmp", bytes))
        VX_TRACE("CICMPView::WriteRunEndResults() (#%d: cannot write %s)", __LINE__, path.c_str());
}

} // namespace icmp
