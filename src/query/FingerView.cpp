// The Finger client: its settings, task keys, verbose request and results-file lines.
#include "query/FingerView.h"

#include "resource.h"

#include "framework/FileWrite.h"
#include "framework/SystemTime.h"
#include "clientframe/core/ClientKinds.h"

CFingerView::CFingerView() : CSocketView(clientframe::kFinger) {}

CFingerView::~CFingerView() {
    Destroy();
}

void CFingerView::OnInitialUpdate() {
    CSocketView::OnInitialUpdate();
    query::FingerSettings s = query::LoadFingerSettings(Settings());
    m_verbose = s.verbose;
    ApplyListSettings(s.hostList, s.queryList, s.clearOutput, s.sessionHeader);
    ReadCommonSettings("Finger");
    m_loaded = true;
}

void CFingerView::SaveSettings() {
    if (!m_loaded) return;
    ReadListsFromFields();
    query::FingerSettings s;
    s.hostList = HostList();
    s.queryList = QueryList();
    s.verbose = m_verbose;
    s.clearOutput = ClearOutputOnGo();
    s.sessionHeader = SessionHeader();
    query::SaveFingerSettings(Settings(), s);
}

void CFingerView::Go() {
    if (IsRunning()) return;
    ReadHostBox();
    RememberFieldText(clientframe::kQueryField, FieldText(clientframe::kQueryField));
    SetDefaultPort(query::kFingerPort);
    CSocketView::Go();
}

void CFingerView::OnStartQuery() {
    if (m_verbose) {
        clientframe::Target target = CurrentTarget();
        target.query = query::FingerQuery(target.query, true);
        SetCurrentTarget(std::move(target));
    }
    CSocketView::OnStartQuery();
}

void CFingerView::ProcessCommandLine(const std::string& commandLine) {
    CSocketView::ProcessCommandLine(commandLine); // the base fills "Server" and "Query" too
    query::FingerTask task = query::ParseFingerTask(commandLine);
    if (task.verbose) m_verbose = *task.verbose;
    if (task.clearOutput) SetClearOutputOnGo(*task.clearOutput);
    if (task.sessionHeader) SetSessionHeader(*task.sessionHeader);
    if (ActivateFlag()) Go();
}

std::vector<std::string> CFingerView::PrintHeaderLines() {
    auto lines = query::FingerPrintHeader(FieldText(clientframe::kServerField),
                                          FieldText(clientframe::kQueryField), m_verbose);
    lines.emplace_back();
    return lines;
}

bool CFingerView::WriteFileHeader(HANDLE file, std::string_view title) {
    return fw::WriteAll(file, query::FingerFileHeader(fw::LocalTimeNow(), title,
                                                      FieldText(clientframe::kServerField),
                                                      FieldText(clientframe::kQueryField), m_verbose));
}

bool CFingerView::OnViewCommand(int id) {
    if (id == ID_OPTIONS_VERBOSE) {
        m_verbose = !m_verbose;
        SaveSettings();
        return true;
    }
    return CSocketView::OnViewCommand(id);
}

bool CFingerView::HandlesCommand(int id) const {
    switch (id) {
    case ID_OPTIONS_VERBOSE:
        return true;
    default:
        return CSocketView::HandlesCommand(id);
    }
}

void CFingerView::UpdateMenuPopup(HMENU popup) {
    CSocketView::UpdateMenuPopup(popup);
    CheckMenuItem(popup, ID_OPTIONS_VERBOSE, MF_BYCOMMAND | (m_verbose ? MF_CHECKED : MF_UNCHECKED));
}
