#include "icmp/NetInfoView.h"

#include "resource.h"

#include "clientframe/ViewMessages.h"
#include "platform/Trace.h"
#include "platform/CommandLine.h"
#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/ColumnWidths.h"
#include "framework/Controls.h"
#include "framework/Utf.h"
#include "icmp/core/TaskRules.h"
#include "platform/Text.h"

namespace {

constexpr const char* kSection = "NetInfo";
constexpr int kInfoField = clientframe::kInfoField;

const char* SourceName(icmp::CounterSource source) {
    return source == icmp::CounterSource::Agent ? "INETMIB1.DLL" : "IP Helper";
}

} // namespace

CNetInfoView::CNetInfoView(const wchar_t* library) : CSDIView(clientframe::kNetInfo), m_counters(library) {}

CNetInfoView::~CNetInfoView() = default;

bool CNetInfoView::CreateOutputPanes() {
    // The first moment the view has its host, and so the settings.
    m_gridLines = Settings().GetInt(kSection, "Grid Lines", 0) != 0;
    clientframe::CReportList* list = CreateReportList(1);
    if (!list) return false;
    // A line under the list says why a query found no counters.
    CreateStatusPane();
    SetGridLines(m_gridLines);
    RECT rc;
    GetClientRect(Hwnd(), &rc);
    LayoutPanes(rc.right, rc.bottom);
    return true;
}

void CNetInfoView::OnInitialUpdate() {
    CSDIView::OnInitialUpdate();
    FillInfoList();
    if (!SelectedGroup()) SelectGroup(icmp::InfoGroup::Icmp);
    m_group = SelectedGroup().value_or(icmp::InfoGroup::Icmp);
    LoadColumns();
    ReadAddressBar();
}

// ---------------------------------------------------------------------------------------------
// The Info list and the columns of each group

void CNetInfoView::FillInfoList() {
    HWND field = Host() ? Host()->FieldWindow(kInfoField) : nullptr;
    if (!field || SendMessageW(field, CB_GETCOUNT, 0, 0) > 0) return;
    for (const auto& entry : icmp::InfoChoiceNames())
        SendMessageW(field, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fw::ToWide(entry).c_str()));
}

std::optional<icmp::InfoGroup> CNetInfoView::SelectedGroup() const {
    HWND field = Host() ? Host()->FieldWindow(kInfoField) : nullptr;
    if (!field || SendMessageW(field, CB_GETCURSEL, 0, 0) == CB_ERR) return std::nullopt;
    return icmp::InfoGroupFromName(FieldText(kInfoField));
}

void CNetInfoView::SelectGroup(icmp::InfoGroup group) {
    HWND field = Host() ? Host()->FieldWindow(kInfoField) : nullptr;
    if (!field) return;
    // By the exact entry: the list's own search matches prefixes and ignores case.
    const std::wstring name = fw::ToWide(icmp::GroupTable(group).name);
    const LRESULT index = SendMessageW(field, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(field, CB_SETCURSEL, index == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(index),
                 0);
}

void CNetInfoView::LoadColumns(bool reset) {
    clientframe::CReportList* list = ReportList(1);
    if (!list) return;
    const char* defaults = icmp::InfoDefaultColumns(m_group);
    const std::string key = clientframe::ColumnsKey(icmp::InfoColumnsNumber(m_group), TakeFrameState());
    const std::string value = Settings().GetString(kSection, key, defaults);
    list->SetColumnLayout(icmp::InfoColumnTitles(m_group), value, reset);
    m_columnsLoaded = true;
}

void CNetInfoView::SaveColumns(bool maximized) {
    clientframe::CReportList* list = ReportList(1);
    if (!list || !m_columnsLoaded || list->ColumnCount() == 0) return;
    Settings().WriteString(kSection, clientframe::ColumnsKey(icmp::InfoColumnsNumber(m_group), maximized),
                           list->ColumnLayout());
}

void CNetInfoView::OnMaximizedChanged(bool wasMaximized) {
    if (!m_columnsLoaded) return;
    SaveColumns(wasMaximized);
    LoadColumns(false); // the same columns with other widths: the counters stay
}

void CNetInfoView::SwitchColumns(icmp::InfoGroup group) {
    if (group == m_group && m_columnsLoaded) return;
    SaveColumns(ColumnsMaximized());
    m_group = group;
    LoadColumns();
}

void CNetInfoView::OnAddressBarNotify(int controlId, int code) {
    CSDIView::OnAddressBarNotify(controlId, code);
    if (controlId != kInfoField || code != CBN_SELCHANGE) return;
    if (auto group = SelectedGroup()) {
        m_unknownInfo.clear();
        SwitchColumns(*group);
    }
}

// ---------------------------------------------------------------------------------------------
// Task parameters and the query

void CNetInfoView::ProcessCommandLine(const std::string& commandLine) {
    // "Info" chooses the group before anything runs, so a scheduled task shows what it names and
    // not whatever was chosen last. A name that is no group leaves nothing selected: the query then
    // says so instead of showing some other group.
    if (auto info = platform::FilterCommandLine(commandLine, "Info")) {
        if (auto group = icmp::InfoGroupFromName(*info)) {
            m_unknownInfo.clear();
            SelectGroup(*group);
            SwitchColumns(*group);
        } else {
            m_unknownInfo = *info;
            if (HWND field = Host() ? Host()->FieldWindow(kInfoField) : nullptr)
                SendMessageW(field, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        }
    }
    CSDIView::ProcessCommandLine(commandLine);
    // Started by a command line with Activate: the query runs once the window is up.
    if (ActivateFlag()) PostMessageW(Hwnd(), WM_COMMAND, ID_CLIENT_GO, 0);
}

bool CNetInfoView::OnPrepareNextQuery(bool first) {
    // One query per run: Go's call runs it; the call after it ends the run.
    if (!first) return false;
    m_failure.clear();
    m_lastSource = icmp::CounterSource::None;
    const auto group = SelectedGroup();
    if (!group) {
        std::string choices;
        for (const auto& name : icmp::InfoChoiceNames())
            choices += (choices.empty() ? "" : ", ") + name;
        ShowFailure(m_unknownInfo.empty() ? std::string("No Info chosen")
                                          : platform::Format("Unknown Info \"%s\" (one of %s)",
                                                             m_unknownInfo.c_str(), choices.c_str()));
        return false;
    }
    SwitchColumns(*group);
    RunQuery();
    return true;
}

void CNetInfoView::RunQuery() {
    const icmp::CounterReading reading = m_counters.Read(m_group);
    m_lastSource = reading.source;
    if (reading.source == icmp::CounterSource::None) {
        ShowFailure(icmp::NoCountersText(reading));
    } else if (auto* list = ReportList(1)) {
        VX_TRACE("CNetInfoView::RunQuery() (#%d: %s from %s)", __LINE__, icmp::GroupTable(m_group).name,
                 SourceName(reading.source));
        list->DeleteAllRows();
        list->AppendRows(icmp::InfoRowCells(m_group, reading.values));
        list->Flush();
    }
    msg::PostQueryFinished(Hwnd());
}

bool CNetInfoView::Unattended() const {
    return RunsInBackground() || SchedulerTask() != 0 || QuitClientFlag() || QuitVantorixFlag();
}

void CNetInfoView::ShowFailure(const std::string& text) {
    m_failure = text;
    VX_TRACE("CNetInfoView::ShowFailure() (#%d: %s)", __LINE__, text.c_str());
    // The line under the list keeps the reason after the run; a user at the screen is told at once,
    // an unattended run has no one to answer a message window.
    std::string line = text;
    for (auto& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    SetStatusPaneText(line);
    if (!Unattended()) ShowError(text);
}

// ---------------------------------------------------------------------------------------------
// Commands and the end of the view

void CNetInfoView::SetGridLines(bool on) {
    m_gridLines = on;
    if (auto* list = ReportList(1)) list->SetGridLines(on);
}

bool CNetInfoView::OnViewCommand(int id) {
    if (id == ID_VIEW_GRID_LINES) {
        SetGridLines(!m_gridLines);
        return true;
    }
    return CSDIView::OnViewCommand(id);
}

bool CNetInfoView::HandlesCommand(int id) const {
    switch (id) {
    case ID_VIEW_GRID_LINES:
        return true;
    default:
        return clientframe::CSDIView::HandlesCommand(id);
    }
}

void CNetInfoView::UpdateMenuPopup(HMENU popup) {
    CSDIView::UpdateMenuPopup(popup);
    CheckMenuItem(popup, ID_VIEW_GRID_LINES, MF_BYCOMMAND | (m_gridLines ? MF_CHECKED : MF_UNCHECKED));
}

LRESULT CNetInfoView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        SaveColumns(ColumnsMaximized());
        Settings().WriteInt(kSection, "Grid Lines", m_gridLines ? 1 : 0);
    }
    return CSDIView::WindowProc(message, wParam, lParam);
}
