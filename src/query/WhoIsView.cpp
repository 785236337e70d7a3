// The WhoIs client: Smart WhoIs server choice, Domain Sweep, its menu commands, settings, task keys
// and results-file lines.
#include "query/WhoIsView.h"

#include "resource.h"

#include "framework/FileWrite.h"
#include "framework/SystemTime.h"
#include "clientframe/core/ClientKinds.h"
#include "platform/FileSystem.h"
#include "query/core/TextClients.h"

namespace {

constexpr const char* kSection = "WhoIs";

using clientframe::kQueryField;
using clientframe::kServerField;

} // namespace

CWhoIsView::CWhoIsView() : CSocketView(clientframe::kWhoIs) {}

CWhoIsView::~CWhoIsView() {
    Destroy();
}

void CWhoIsView::LoadSettings() {
    // What the run keeps of the fields' histories and the two text-output flags stays the view's;
    // the rest comes from the store.
    query::WhoIsSettings s = query::LoadWhoIsSettings(Settings());
    if (!m_loaded) {
        ApplyListSettings(s.hostList, s.queryList, s.clearOutput, s.sessionHeader);
        ReadCommonSettings(kSection);
    }
    m_settings = std::move(s);
    m_loaded = true;
}

void CWhoIsView::OnInitialUpdate() {
    CSocketView::OnInitialUpdate();
    LoadSettings();
    UpdateServerDisplay();
    EnableHostBox();
}

void CWhoIsView::OnUpdateSettings() {
    CSocketView::OnUpdateSettings();
    LoadSettings();
    UpdateServerDisplay();
    EnableHostBox();
}

void CWhoIsView::SaveSettings() {
    if (!m_loaded) return;
    // "Smart WhoIs" and "Domain Sweep" are stored when their menu commands toggle them, and the two
    // lists when they are edited: a task that switched them off for one run (Get Server List does)
    // must not change what the user chose.
    ReadListsFromFields();
    auto& store = Settings();
    store.WriteString(kSection, "Host List", HostList());
    store.WriteString(kSection, "Query List", QueryList());
    store.WriteInt(kSection, "Clear Output", ClearOutputOnGo() ? 1 : 0);
    store.WriteInt(kSection, "Session Header", SessionHeader() ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Run

void CWhoIsView::Go() {
    if (IsRunning()) return;
    std::string query = FieldText(kQueryField);
    if (query.empty()) return; // nothing to ask
    if (!m_settings.smart) {
        ReadHostBox();
    } else {
        SetFieldText(kServerField, ""); // the servers come from the list
    }
    RememberFieldText(kQueryField, query);
    // Several servers or swept names per query: every query gets its header, errors go to the pane.
    if (m_settings.sweep || FieldText(kServerField).empty()) SetSilentErrors(true);
    SetDefaultPort(query::kWhoIsPort);
    CSocketView::Go();
}

void CWhoIsView::Stop() {
    CSocketView::Stop();
    if (!IsRunning()) {
        m_planner.reset();
        UpdateServerDisplay();
        EnableHostBox();
    }
}

bool CWhoIsView::OnPrepareNextQuery(bool first) {
    if (first) m_planner.reset();
    if (!m_settings.smart && !m_settings.sweep && !m_planner) return CSocketView::OnPrepareNextQuery(first);
    if (first) {
        m_planner.emplace(m_settings.smartList, m_settings.sweepList, m_settings.smart, m_settings.sweep);
        m_firstQueryItem = true;
    }
    if (!m_planner) return false;
    auto nextQuery = [this]() {
        auto item = NextQueryItem(m_firstQueryItem);
        m_firstQueryItem = false;
        return item;
    };
    // With Smart WhoIs off every query goes to each of the host field's hosts.
    auto nextHost = [this](bool restart) { return NextAddressItem(restart); };
    auto step = m_planner->Next(nextQuery, nextHost);
    if (!step) return false;
    clientframe::Target target;
    target.host = step->target.host;
    target.port = step->target.port;
    target.text = query::TargetText(step->target);
    target.address = target.text;
    target.query = step->query;
    SetCurrentTarget(std::move(target));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Task parameters and files

void CWhoIsView::ProcessCommandLine(const std::string& commandLine) {
    CSocketView::ProcessCommandLine(commandLine); // the base fills "Server" and "Query"
    query::WhoIsTask task = query::ParseWhoIsTask(commandLine);
    if (task.smart) m_settings.smart = *task.smart;
    if (task.sweep) m_settings.sweep = *task.sweep;
    if (task.clearOutput) SetClearOutputOnGo(*task.clearOutput);
    if (task.sessionHeader) SetSessionHeader(*task.sessionHeader);
    UpdateServerDisplay();
    EnableHostBox();
    if (ActivateFlag()) Go();
}

std::vector<std::string> CWhoIsView::PrintHeaderLines() {
    auto lines = query::WhoIsPrintHeader(FieldText(kServerField), FieldText(kQueryField), m_settings.smart,
                                         m_settings.sweep);
    lines.emplace_back();
    return lines;
}

bool CWhoIsView::WriteFileHeader(HANDLE file, std::string_view title) {
    return fw::WriteAll(file,
                        query::WhoIsFileHeader(fw::LocalTimeNow(), title, FieldText(kServerField),
                                               FieldText(kQueryField), m_settings.smart, m_settings.sweep));
}

// ---------------------------------------------------------------------------------------------
// Host box

std::string CWhoIsView::AddressText() const {
    std::string text = CSocketView::AddressText();
    return query::IsServerDisplayPlaceholder(text) ? std::string() : text;
}

void CWhoIsView::UpdateServerDisplay() {
    if (IsRunning()) return;
    if (m_settings.smart) {
        std::string queryField = FieldText(kQueryField);
        bool isFile = !queryField.empty() && platform::FileExists(queryField);
        SetFieldText(kServerField, query::ServerDisplayText(queryField, isFile, m_settings.smartList,
                                                            m_settings.sweep, m_settings.sweepList));
    } else if (query::IsServerDisplayPlaceholder(FieldText(kServerField))) {
        SetFieldText(kServerField, "");
    }
}

void CWhoIsView::EnableHostBox() {
    if (HWND field = Host() ? Host()->FieldWindow(kServerField) : nullptr)
        EnableWindow(field, !m_settings.smart && !IsRunning());
}

void CWhoIsView::OnAddressBarNotify(int controlId, int code) {
    CSocketView::OnAddressBarNotify(controlId, code);
    if (controlId == kQueryField && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) UpdateServerDisplay();
}

// ---------------------------------------------------------------------------------------------
// Commands

bool CWhoIsView::CanAddToSmartList() const {
    return !IsRunning() && !FieldText(kServerField).empty() && !FieldText(kQueryField).empty();
}

void CWhoIsView::AddToSmartList() {
    if (!CanAddToSmartList()) return;
    std::string host = FieldText(kServerField);
    // The host box of Smart WhoIs shows our own texts, which are no server.
    if (query::IsServerDisplayPlaceholder(host)) return;
    // Several matching servers joined for display are no single server either.
    std::string query = FieldText(kQueryField);
    if (host.find(',') != std::string::npos ||
        !query::IsStorableSmartEntry(host, query::SmartPatternForQuery(query)))
        return;
    if (query::AddToSmartList(m_settings.smartList, host, query)) {
        query::SaveWhoIsLists(Settings(), m_settings.smartList, m_settings.sweepList);
    }
    UpdateServerDisplay();
}

void CWhoIsView::GetServerList() {
    if (IsRunning()) return;
    ProcessCommandLine(m_settings.serverListTask);
}

bool CWhoIsView::OnViewCommand(int id) {
    switch (id) {
    case ID_WHOIS_SMART:
        m_settings.smart = !m_settings.smart;
        Settings().WriteInt(kSection, "Smart WhoIs", m_settings.smart ? 1 : 0);
        if (m_planner) m_planner->SetFlags(m_settings.smart, m_settings.sweep);
        UpdateServerDisplay();
        EnableHostBox();
        return true;
    case ID_WHOIS_DOMAIN_SWEEP:
        m_settings.sweep = !m_settings.sweep;
        Settings().WriteInt(kSection, "Domain Sweep", m_settings.sweep ? 1 : 0);
        if (m_planner) m_planner->SetFlags(m_settings.smart, m_settings.sweep);
        UpdateServerDisplay();
        return true;
    case ID_WHOIS_ADD_TO_SMART_LIST:
        AddToSmartList();
        return true;
    case ID_WHOIS_GET_SERVER_LIST:
        GetServerList();
        return true;
    default:
        return CSocketView::OnViewCommand(id);
    }
}

bool CWhoIsView::HandlesCommand(int id) const {
    switch (id) {
    case ID_WHOIS_SMART:
    case ID_WHOIS_DOMAIN_SWEEP:
    case ID_WHOIS_ADD_TO_SMART_LIST:
    case ID_WHOIS_GET_SERVER_LIST:
        return true;
    default:
        return CSocketView::HandlesCommand(id);
    }
}

CWhoIsView::CommandState CWhoIsView::GetCommandState(int id) const {
    CommandState state = CSocketView::GetCommandState(id);
    if (id == ID_CLIENT_GO) {
        const std::string server = FieldText(kServerField);
        state.enabled =
            state.enabled && !server.empty() && server != "Don't know" && !FieldText(kQueryField).empty();
    } else if (id == ID_WHOIS_SMART) {
        state.checked = m_settings.smart;
    } else if (id == ID_WHOIS_DOMAIN_SWEEP) {
        state.checked = m_settings.sweep;
    }
    return state;
}

void CWhoIsView::UpdateMenuPopup(HMENU popup) {
    CSocketView::UpdateMenuPopup(popup);
    CheckMenuItem(popup, ID_WHOIS_SMART, MF_BYCOMMAND | (m_settings.smart ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(popup, ID_WHOIS_DOMAIN_SWEEP,
                  MF_BYCOMMAND | (m_settings.sweep ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(popup, ID_WHOIS_ADD_TO_SMART_LIST,
                   MF_BYCOMMAND | (CanAddToSmartList() ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(popup, ID_WHOIS_GET_SERVER_LIST, MF_BYCOMMAND | (IsRunning() ? MF_GRAYED : MF_ENABLED));
}
