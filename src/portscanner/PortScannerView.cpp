// The PortScanner view: settings, the result list, commands, task parameters, the run's start and
// end, and the results files. The probes themselves are in PortScannerViewNet.cpp.
#include "portscanner/PortScannerView.h"

#include "resource.h"

#include "clientframe/ViewMessages.h"
#include "framework/FileWrite.h"
#include "framework/SystemTime.h"
#include "platform/Trace.h"
#include "platform/CommandLine.h"
#include "platform/TraceFormat.h"
#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/ColumnWidths.h"
#include "framework/Utf.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

using namespace portscanner;

namespace {

using clientframe::kDelayField;
using clientframe::kHostField;
using clientframe::kPortField;
using clientframe::kTasksField;
using clientframe::kTimeoutField;

constexpr int kColumnCount = 6;
constexpr int kDefaultWidths[kColumnCount] = {100, 150, 40, 60, 120, 129};

// "100;150;40;..." -> widths; a missing or unreadable entry keeps its default.
std::array<int, kColumnCount> ParseWidths(std::string_view text) {
    const std::vector<int> parsed = clientframe::ParseColumnWidths(text, kColumnCount);
    std::array<int, kColumnCount> widths{};
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] = parsed[i] >= 0 ? parsed[i] : kDefaultWidths[i];
    return widths;
}

// The field's drop-down list gets the text at its top, once.
void RememberInList(clientframe::IViewHost* host, int field, const std::string& text) {
    HWND combo = host ? host->FieldWindow(field) : nullptr;
    if (!combo || platform::Trim(text).empty()) return;
    std::wstring wide = fw::ToWide(text);
    LRESULT at = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(wide.c_str()));
    if (at == 0) return;
    if (at != CB_ERR) SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(at), 0);
    SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    while (SendMessageW(combo, CB_GETCOUNT, 0, 0) > 30)
        SendMessageW(combo, CB_DELETESTRING, 30, 0);
    SetWindowTextW(combo, wide.c_str());
}

} // namespace

CPortScannerView::CPortScannerView() : CSDIView(clientframe::kPortScanner) {
    SetClearOutputOnGo(true);
}

CPortScannerView::~CPortScannerView() {
    // The window goes while this class's members (sockets, probes) still exist, so that its
    // destruction runs this class's Stop.
    Destroy();
}

// ---------------------------------------------------------------------------------------------
// Panes, settings, menus

bool CPortScannerView::CreateOutputPanes() {
    // The first moment the view has its host, and so the settings; the columns need them.
    m_settings = LoadScannerSettings(CSDIView::Settings());
    m_config.SetPath(ConfigFilePath(CSDIView::Settings(), ProgramDirectory()));
    m_run = m_settings;
    SetHostList(m_settings.hostList);
    SetQueryList(m_settings.queryList);
    clientframe::CReportList* list = CreateReportList(1);
    if (!list) return false;
    const std::array<int, kColumnCount> widths =
        ParseWidths(TakeFrameState() ? m_settings.columnsMaximized : m_settings.columns);
    for (int i = 0; i < kColumnCount; ++i)
        list->AddColumn(kColumnNames[i], widths[i], i == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT);
    ApplyGridLines();
    return true;
}

void CPortScannerView::OnInitialUpdate() {
    CSDIView::OnInitialUpdate();
    ShowSpinFields();
    UpdateMenuChecks();
    UpdateAddressLists(false);
}

void CPortScannerView::ShowSpinFields() {
    SetSpinValue(kTasksField, m_settings.tasks);
    SetSpinValue(kTimeoutField, m_settings.timeoutSeconds);
    SetSpinValue(kDelayField, m_settings.delayMs);
}

void CPortScannerView::ReadSpinFields() {
    if (!Host() || !Host()->FieldWindow(kTasksField)) return; // no bars (a bare test host)
    m_settings.tasks = SpinValue(kTasksField);
    m_settings.timeoutSeconds = SpinValue(kTimeoutField);
    m_settings.delayMs = SpinValue(kDelayField);
}

void CPortScannerView::OnSpinFieldChange(int editId, bool rewrite) {
    CSDIView::OnSpinFieldChange(editId, rewrite);
    ReadSpinFields();
}

void CPortScannerView::UpdateMenuChecks() {
    HWND frame = Host() ? Host()->FrameWindow() : nullptr;
    HMENU menu = frame ? GetMenu(frame) : nullptr;
    if (!menu) return;
    auto check = [&](int id, bool on) {
        CheckMenuItem(menu, static_cast<UINT>(id), on ? MF_CHECKED : MF_UNCHECKED);
    };
    check(ID_OPTIONS_RESOLVE_HOSTNAMES, m_settings.resolveHostnames);
    check(ID_PORTSCANNER_RESOLVE_SERVICES, m_settings.resolveServices);
    check(ID_VIEW_GRID_LINES, m_settings.gridLines);
}

void CPortScannerView::ApplyGridLines() {
    if (clientframe::CReportList* list = ReportList(1)) list->SetGridLines(m_settings.gridLines);
}

void CPortScannerView::OnMaximizedChanged(bool wasMaximized) {
    clientframe::CReportList* list = ReportList(1);
    if (!list || !list->ListHwnd()) return;
    (wasMaximized ? m_settings.columnsMaximized : m_settings.columns) = ColumnWidths();
    const std::array<int, kColumnCount> widths =
        ParseWidths(wasMaximized ? m_settings.columns : m_settings.columnsMaximized);
    for (int i = 0; i < kColumnCount; ++i)
        ListView_SetColumnWidth(list->ListHwnd(), i, widths[i]);
}

std::string CPortScannerView::ColumnWidths() const {
    auto* self = const_cast<CPortScannerView*>(this);
    clientframe::CReportList* list = self->ReportList(1);
    if (!list || !list->ListHwnd())
        return ColumnsMaximized() ? m_settings.columnsMaximized : m_settings.columns;
    std::string text;
    for (int i = 0; i < kColumnCount; ++i)
        text += std::to_string(ListView_GetColumnWidth(list->ListHwnd(), i)) + ";";
    return text;
}

void CPortScannerView::OnUpdateSettings() {
    CSDIView::OnUpdateSettings();
    m_config.SetPath(ConfigFilePath(CSDIView::Settings(), ProgramDirectory()));
}

void CPortScannerView::SaveSettings() {
    platform::ISettings* s = &CSDIView::Settings();
    ScannerSettings values = m_settings;
    if (m_taskParametersGiven) {
        // A scheduled run's parameters are for that run; the user's own values stay.
        ScannerSettings stored = LoadScannerSettings(*s);
        values.tasks = stored.tasks;
        values.timeoutSeconds = stored.timeoutSeconds;
        values.delayMs = stored.delayMs;
        values.resolveHostnames = stored.resolveHostnames;
        values.resolveServices = stored.resolveServices;
    }
    values.hostList = HostList();
    values.queryList = QueryList();
    (ColumnsMaximized() ? values.columnsMaximized : values.columns) = ColumnWidths();
    if (!SaveScannerSettings(*s, values))
        VX_TRACE("CPortScannerView::OnDestroy() (#%d: Internal Error)", __LINE__);
}

// ---------------------------------------------------------------------------------------------
// Task parameters

void CPortScannerView::ProcessCommandLine(const std::string& commandLine) {
    TaskParameters task = ReadTaskParameters(
        [&](std::string_view key) { return platform::FilterCommandLine(commandLine, key); });
    const bool numbers =
        task.tasks || task.timeoutSeconds || task.delayMs || task.resolveHostnames || task.resolveServices;
    if (numbers) {
        m_taskParametersGiven = true;
        ApplyTaskParameters(task, m_settings);
        ShowSpinFields();
        UpdateMenuChecks();
    }
    // The base fills the host and port fields ("Address", "Port") and reads the common keys.
    CSDIView::ProcessCommandLine(commandLine);
    if (ActivateFlag() && Hwnd())
        PostMessageW(Hwnd(), WM_COMMAND, ID_CLIENT_GO, 0); // Go once the fields are read
}

// ---------------------------------------------------------------------------------------------
// Commands

bool CPortScannerView::OnViewCommand(int id) {
    switch (id) {
    case ID_OPTIONS_RESOLVE_HOSTNAMES:
        m_settings.resolveHostnames = !m_settings.resolveHostnames;
        UpdateMenuChecks();
        return true;
    case ID_PORTSCANNER_RESOLVE_SERVICES:
        m_settings.resolveServices = !m_settings.resolveServices;
        UpdateMenuChecks();
        return true;
    case ID_VIEW_GRID_LINES:
        m_settings.gridLines = !m_settings.gridLines;
        ApplyGridLines();
        UpdateMenuChecks();
        return true;
    case ID_FILE_SAVE:
        SaveAs();
        return true;
    case ID_OPTIONS:
        if (Host()) Host()->ShowOptions(2); // the PortScanner page
        return true;
    default:
        return CSDIView::OnViewCommand(id);
    }
}

bool CPortScannerView::HandlesCommand(int id) const {
    switch (id) {
    case ID_OPTIONS_RESOLVE_HOSTNAMES:
    case ID_PORTSCANNER_RESOLVE_SERVICES:
    case ID_VIEW_GRID_LINES:
    case ID_FILE_SAVE:
    case ID_OPTIONS:
        return true;
    default:
        return clientframe::CSDIView::HandlesCommand(id);
    }
}

void CPortScannerView::EditCopy() {
    clientframe::CReportList* list = ReportList(1);
    if (GetFocusedControl() != clientframe::kReportList1Id || !list) {
        CSDIView::EditCopy();
        return;
    }
    std::string text;
    int item = -1;
    while ((item = ListView_GetNextItem(list->ListHwnd(), item, LVNI_SELECTED)) >= 0)
        text += FormatResultLine(RowAt(static_cast<size_t>(item)), portscanner::OutputType::Text);
    if (text.empty()) return;
    CopyToClipboard(text);
}

// ---------------------------------------------------------------------------------------------
// Results

ResultRow CPortScannerView::RowAt(size_t row) const {
    auto* list = const_cast<CPortScannerView*>(this)->ReportList(1);
    ResultRow r;
    if (!list) return r;
    r.address = list->Cell(row, 0);
    r.hostName = list->Cell(row, 1);
    r.port = list->Cell(row, 2);
    r.protocol = list->Cell(row, 3);
    r.service = list->Cell(row, 4);
    r.data = list->Cell(row, 5);
    return r;
}

std::string CPortScannerView::ResultText(portscanner::OutputType type) const {
    auto* list = const_cast<CPortScannerView*>(this)->ReportList(1);
    std::string text;
    const size_t rows = list ? list->RowCount() : 0;
    for (size_t i = 0; i < rows; ++i)
        text += FormatResultLine(RowAt(i), type);
    return text;
}

std::string CPortScannerView::ReportText(portscanner::OutputType type, std::string_view title) const {
    return platform::FileHeader(fw::LocalTimeNow(), title) + FormatReportParameters(m_report, type) +
           ResultText(type);
}

bool CPortScannerView::WriteFileHeader(HANDLE file, std::string_view title) {
    return fw::WriteAll(file, platform::FileHeader(fw::LocalTimeNow(), title) +
                                  FormatReportParameters(m_report, portscanner::OutputType::Text));
}

void CPortScannerView::WriteOutputFile() {
    if (OutputFile().empty()) return;
    const portscanner::OutputType type = OutputTypeFromName(CSDIView::OutputType());
    const std::string path = ExpandedOutputFile();
    const std::string text = ReportText(type, "PortScanner");
    if (!platform::WriteFileAtomic(path, path + ".tmp", text))
        ShowError(clientframe::CannotCreateFileText(path));
}

void CPortScannerView::SaveAs() {
    const auto chosen =
        AskSavePath(L"Text Files (*.txt, *.dat)\0*.txt;*.dat\0All Files (*.*)\0*.*\0", L"txt");
    if (!chosen) return;
    const std::string path = fw::ToUtf8(chosen->file);
    if (!platform::WriteFileAtomic(path, path + ".tmp",
                                   ReportText(portscanner::OutputType::Text, "Text File"))) {
        std::wstring text = fw::ToWide(clientframe::CannotCreateFileText(path));
        MessageBoxW(Host() ? Host()->FrameWindow() : Hwnd(), text.c_str(), L"Vantorix",
                    MB_OK | MB_ICONEXCLAMATION);
    }
}

// ---------------------------------------------------------------------------------------------
// Run start and end

void CPortScannerView::Go() {
    if (IsRunning()) return;
    const std::string host = FieldText(kHostField);
    const std::string normalized = NormalizeHostField(platform::Trim(host));
    if (normalized != platform::Trim(host)) SetFieldText(kHostField, normalized);
    ReadSpinFields();
    m_timer = SetTimer(Hwnd(), 1, 50, nullptr);
    if (!m_timer) {
        ShowError(kTimerFailedText);
        return;
    }
    for (int field : {kHostField, kPortField}) {
        const std::string text = FieldText(field);
        AddHistoryData(text);
        RememberInList(Host(), field, text);
    }
    ReadListsFromFields();
    m_resolutionPending = false;
    m_forcedLookup = false;
    m_iterationEnded = false;
    m_firstProbe = true;
    m_cache = NameCache{};
    m_peakSockets = 0;
    CancelLookup();
    for (SocketHandle s : m_probes.Clear())
        CloseProbeSocket(s);
    m_probes.ResetIds();
    m_config.Recheck();
    CSDIView::Go();
}

void CPortScannerView::Stop() {
    // While probes run or more are to come, a finished probe only makes room for the next ones.
    if (IsRunning() && !StopRequested() && OnPrepareNextQuery(false)) return;
    const bool wasRunning = IsRunning();
    CSDIView::Stop();
    if (wasRunning && !IsRunning()) EndRun();
}

void CPortScannerView::OnStartQuery() {
    // The probes started in OnPrepareNextQuery; there is no single request to send.
}

void CPortScannerView::EndRun() {
    VX_TRACE("CPortScannerView::EndRun() (#%d, %s: at most %u sockets were open)", __LINE__, VX_FILE,
             static_cast<unsigned>(m_peakSockets));
    if (m_timer) KillTimer(Hwnd(), m_timer);
    m_timer = 0;
    m_resolutionPending = false;
    m_forcedLookup = false;
    m_iterationEnded = true;
    CancelLookup();
    for (SocketHandle s : m_probes.Clear())
        CloseProbeSocket(s);
    m_planner.reset();
    m_hosts.reset();
    m_statusPending = false;
    if (clientframe::CReportList* list = ReportList(1)) list->Flush();
    WriteOutputFile();
}

// ---------------------------------------------------------------------------------------------
// On-demand lookups of a row (double click while no scan runs)

void CPortScannerView::LookUpRow(size_t row) {
    if (IsRunning()) return;
    const ResultRow r = RowAt(row);
    if (r.address.empty() || r.port.empty() || r.protocol.empty()) return;
    std::optional<PortItem> item = ParsePortListItem(r.port);
    if (!item || !ParseDottedIPv4(r.address)) return;
    // Ids far above any scan's, so that a record never meets a probe of the next run.
    const uint64_t id = (uint64_t{1} << 62) + 2 * m_nextLookupRecord++;
    ScanTask& t = m_probes.CreateLookupRecord(id, item->port, r.protocol == "tcp", r.address);
    t.row = row;
    m_forcedLookup = true;
    Resolve();
}

// ---------------------------------------------------------------------------------------------
// Messages

LRESULT CPortScannerView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case msg::SocketEvent:
        if (m_socketEvents.IsCurrent(message, wParam)) OnSelect(static_cast<SOCKET>(wParam), lParam);
        Refill();
        return 0;
    case msg::SocketClosed:
        (void)m_socketEvents.IsCurrent(message, wParam); // the closed handle's marker came back
        return 0;
    case WM_TIMER:
        if (wParam == 1 && m_timer) {
            OnTimer();
            Refill();
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->code == NM_DBLCLK && wParam == clientframe::kReportList1Id) {
            auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            if (activate->iItem >= 0) LookUpRow(static_cast<size_t>(activate->iItem));
            return 0;
        }
        if (header && header->code == NM_RCLICK && wParam == clientframe::kReportList1Id) {
            POINT pt{};
            GetCursorPos(&pt);
            ScreenToClient(Hwnd(), &pt);
            return CSDIView::WindowProc(WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        }
        break;
    }
    case WM_DESTROY:
        // The frame's bars are gone by now; the spin values and lists were kept as they changed.
        SaveSettings();
        break;
    default:
        break;
    }
    const LRESULT result = CSDIView::WindowProc(message, wParam, lParam);
    Refill();
    return result;
}
