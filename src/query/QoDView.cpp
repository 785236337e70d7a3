// The Quote of the Day client: its settings, task keys and results-file lines.
#include "query/QoDView.h"

#include "framework/FileWrite.h"
#include "framework/SystemTime.h"
#include "clientframe/core/ClientKinds.h"
#include "query/core/TextClients.h"

#include <cstring>

CQoDView::CQoDView() : CSocketView(clientframe::kQoD) {
    SetProtocolChoice(true);
}

CQoDView::~CQoDView() {
    Destroy();
}

void CQoDView::OnInitialUpdate() {
    CSocketView::OnInitialUpdate();
    query::QoDSettings s = query::LoadQoDSettings(Settings());
    SetProtocol(s.protocol);
    ApplyListSettings(s.hostList, "", s.clearOutput, s.sessionHeader);
    ReadCommonSettings("QoD");
    m_loaded = true;
}

void CQoDView::SaveSettings() {
    if (!m_loaded) return;
    ReadListsFromFields();
    query::QoDSettings s;
    s.hostList = HostList();
    s.clearOutput = ClearOutputOnGo();
    s.sessionHeader = SessionHeader();
    s.protocol = Protocol();
    query::SaveQoDSettings(Settings(), s);
}

void CQoDView::Go() {
    if (IsRunning()) return;
    ReadHostBox();
    SetDefaultPort(query::kQoDPort);
    CSocketView::Go();
}

void CQoDView::ProcessCommandLine(const std::string& commandLine) {
    CSocketView::ProcessCommandLine(commandLine); // the base fills "Server"
    query::QoDTask task = query::ParseQoDTask(commandLine);
    if (task.protocol) SetProtocol(*task.protocol);
    if (task.clearOutput) SetClearOutputOnGo(*task.clearOutput);
    if (task.sessionHeader) SetSessionHeader(*task.sessionHeader);
    if (ActivateFlag()) Go();
}

std::vector<std::string> CQoDView::PrintHeaderLines() {
    auto lines = query::QoDPrintHeader(FieldText(clientframe::kServerField), Protocol());
    lines.emplace_back();
    return lines;
}

bool CQoDView::WriteFileHeader(HANDLE file, std::string_view title) {
    return fw::WriteAll(
        file, query::QoDFileHeader(fw::LocalTimeNow(), title, FieldText(clientframe::kServerField)));
}

int CQoDView::OnSend(char* out) {
    query::ComposedQuery request = query::ComposeQoDRequest();
    std::memcpy(out, request.bytes.data(), request.bytes.size());
    return static_cast<int>(request.bytes.size());
}
