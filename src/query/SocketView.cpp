// The socket query base: one asynchronous socket per query, the results file and the shared menu
// items of the text query clients.
#include "query/SocketView.h"

#include "resource.h"

#include "clientframe/ViewMessages.h"
#include "platform/Trace.h"
#include "platform/SocketErrors.h"
#include "clientframe/core/ClientKinds.h"
#include "framework/Utf.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace query {

namespace {

constexpr UINT_PTR kIdleTimer = 0x5156;
constexpr UINT kIdleTickMs = 500;

void Check(HMENU menu, int id, bool on) {
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

bool IsAbsolutePath(std::string_view path) {
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

// The pane's text as a file wants it: every line end CR LF (the rich edit reports CR alone).
std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

CSocketView::CSocketView(int kind)
    : CSDIView(kind), m_socketEvents(*this, msg::SocketEvent, msg::SocketClosed), m_socket(m_socketEvents),
      m_session(m_socket, *this), m_work(new char[kWorkBufferBytes]) {
    m_work[0] = '\0';
}

CSocketView::~CSocketView() {
    // The window (and with it the run) ends while this class's members still exist.
    Destroy();
    m_session.End();
    CloseResultsFile();
}

bool CSocketView::IsUnattended() const {
    return SchedulerTask() != 0 || QuitClientFlag() || QuitVantorixFlag();
}

// ---------------------------------------------------------------------------------------------
// Run

void CSocketView::Go() {
    if (IsRunning()) return;
    CSDIView::Go();
}

void CSocketView::OnRunStarting() {
    // After the pane was cleared: a file that cannot be created or written is said where it shows.
    OpenResultsFile();
}

void CSocketView::Stop() {
    CSDIView::Stop();
    if (!IsRunning()) CloseResultsFile();
}

void CSocketView::BeginQuery() {
    CSDIView::OnStartQuery();
    m_session.Begin(IsUnattended() ? m_idleLimitSeconds * 1000u : 0, GetTickCount());
    m_bytesReceived = 0;
    m_replyCapped = false;
    m_parsedShown = 0;
    m_parsedCapped = false;
    m_queryConnected = false;
    m_queryEndExplained = false;
    m_splitter.Reset();
    m_paneDecoder.Reset();
    m_paneBreaker.Reset();
    m_work[0] = '\0';

    if (TextPane() && WantsSessionSeparator(IsMultiAddress(), IsMultiQuery(), SilentErrors())) {
        std::string separator = SessionSeparator(m_sessionHeader, TextPane()->TextLength() > 0, CurrentHost(),
                                                 CurrentPort(), CurrentQuery());
        if (!separator.empty()) AppendOutput(separator);
        // The results file of several targets says which answer came from where, too; like the
        // pane, it starts each query on a line of its own.
        if (ResultsTakeSessionText()) {
            if (m_resultsLineOpen) WriteResults("\r\n");
            WriteResults(SessionSeparator(m_sessionHeader, m_resultsHasText, CurrentHost(), CurrentPort(),
                                          CurrentQuery()));
        }
    }

    if (m_session.Idle()) m_idleTimer = SetTimer(Hwnd(), kIdleTimer, kIdleTickMs, nullptr) != 0;
}

void CSocketView::OnStartQuery() {
    BeginQuery();
    SetStatusText(ResolvingText(CurrentHost()));
    m_literal = inet_addr(CurrentHost().c_str());
    if (m_literal != INADDR_NONE) {
        // A dotted address is never looked up by name.
        m_server = {};
        m_server.sin_addr.s_addr = m_literal;
        OpenSocket();
        return;
    }
    if (GetHostByName(CurrentHost()) != 0)
        ReportSocketError("WSAAsyncGetHostByName", LastLookupError() ? LastLookupError() : WSAGetLastError());
}

void CSocketView::OnHostByName(const hostent* host, int error) {
    if (error) {
        CSDIView::OnHostByName(host, error); // the base reports the failed lookup
        FinishQuery();
        return;
    }
    if (!host || host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list ||
        !host->h_addr_list[0]) {
        ReportSocketError("WSAAsyncGetHostByName", WSANO_DATA);
        return;
    }
    m_server = {};
    std::memcpy(&m_server.sin_addr, host->h_addr_list[0], 4);
    OpenSocket();
}

void CSocketView::OnEndQuery() {
    if (std::string rest = m_paneDecoder.Finish(); !rest.empty()) AppendOutput(m_paneBreaker.Feed(rest));
    StopIdleTimer();
    m_session.End();
}

void CSocketView::StopIdleTimer() {
    if (m_idleTimer) KillTimer(Hwnd(), kIdleTimer);
    m_idleTimer = false;
}

void CSocketView::FinishQuery() {
    m_session.Finish();
}

void CSocketView::SessionFinished() {
    // The session posts one end per query: a second would be taken for the end of the next query.
    msg::PostQueryFinished(Hwnd());
}

void CSocketView::ShowError(std::string_view text) {
    if (TextPane() && (IsUnattended() || RunsInBackground() || SilentErrors() || IsMultiTarget())) {
        std::string line = std::string(text) + "\r\n";
        AppendOutput(line);
        WriteSessionText(line);
        return;
    }
    CSDIView::ShowError(text);
}

void CSocketView::ReportSocketError(const char* function, int error) {
    m_queryEndExplained = true;
    ShowError(platform::SocketErrorReport(function, error));
    FinishQuery();
}

// ---------------------------------------------------------------------------------------------
// Socket

bool CSocketView::UsesUdp() const {
    return IsUdpProtocol(m_protocol);
}

void CSocketView::ReopenSocket() {
    m_bytesReceived = 0;
    m_receiveCount = 0;
    m_session.Reopen(UsesUdp() ? platform::SocketKind::Datagram : platform::SocketKind::Stream);
}

void CSocketView::OpenSocket() {
    m_bytesReceived = 0;
    m_receiveCount = 0;
    m_server.sin_family = AF_INET;
    m_server.sin_port = htons(static_cast<u_short>(CurrentPort()));
    m_session.Open(UsesUdp() ? platform::SocketKind::Datagram : platform::SocketKind::Stream,
                   fw::FromSockaddr(m_server));
}

void CSocketView::OnSelect(WPARAM wParam, LPARAM lParam) {
    if (!m_socketEvents.IsCurrent(msg::SocketEvent, wParam)) return; // the closed socket's
    if (!IsRunning() || !m_socket.IsOpen() || static_cast<SOCKET>(wParam) != m_socket.Handle()) return;
    if (std::optional<fw::SocketNotification> n = fw::DecodeSocketNotification(lParam))
        m_session.OnEvent(n->event, n->error, GetTickCount());
    if (m_receivedUnshown) {
        m_receivedUnshown = false;
        SetStatusText(ReceivingText(m_bytesReceived));
    }
}

void CSocketView::OnIdleTimer() {
    if (m_session.OnTick(GetTickCount())) StopIdleTimer();
}

// ---------------------------------------------------------------------------------------------
// The query session's calls

void CSocketView::SessionConnecting() {
    SetStatusText(ConnectingText(CurrentHost(), CurrentPort()));
}

void CSocketView::SessionConnected(bool datagram) {
    m_queryConnected = true;
    if (!datagram) {
        OnConnect();
        return;
    }
    SetStatusText(QueryingText(CurrentHost(), CurrentPort(), QueryFieldText()));
    m_work[0] = '\0';
}

bool CSocketView::AcceptDatagram(const sockaddr_in&) {
    return true;
}

int CSocketView::SessionCompose(char* out) {
    return OnSend(out);
}

bool CSocketView::SessionAccepts(const platform::SocketAddress& from) {
    return AcceptDatagram(fw::ToSockaddr(from));
}

void CSocketView::SessionReceived(const char* data, int length) {
    OnReceive(length, data);
}

void CSocketView::SessionTraffic(const char* label, const char* data, int length) {
    if (std::string_view(label).ends_with(" out")) {
        const std::string traced = TracedOutgoing(std::string_view(data, static_cast<size_t>(length)));
        if (platform::NetworkTraceOn()) platform::NetworkTrace(label, traced.size(), traced.data());
        return;
    }
    if (platform::NetworkTraceOn()) platform::NetworkTrace(label, static_cast<size_t>(length), data);
}

void CSocketView::SendMore(std::string_view bytes) {
    m_session.SendMore(bytes, GetTickCount());
}

void CSocketView::SessionFailed(const char* function, int error) {
    m_queryEndExplained = true;
    ShowError(platform::SocketErrorReport(function, error));
}

void CSocketView::SessionSilent() {
    m_queryEndExplained = true;
    AppendOutput(TextPane() && !TextPane()->EndsWithLineEnd() ? "\r\n" : "");
    const std::string line = IdleTimeoutText(CurrentHost(), CurrentPort(), m_idleLimitSeconds);
    if (ResultsTakeSessionText())
        ShowReceivedText(line);
    else
        AppendOutput(m_paneBreaker.Feed(line));
    m_receivedUnshown = false;
}

// ---------------------------------------------------------------------------------------------
// The default slots

void CSocketView::OnConnect() {
    m_connectTime = GetTickCount();
    SetStatusText(ConnectedText(CurrentHost(), CurrentPort()));
    m_work[0] = '\0';
}

void CSocketView::OnReceive(int length, const char* data) {
    if (length <= 0 || !data) return;
    std::string text = m_splitter.Feed(std::string_view(data, static_cast<size_t>(length)));
    if (!text.empty()) ShowReceivedText(text);
}

int CSocketView::OnSend(char* out) {
    ComposedQuery request = ComposeLineQuery(CurrentQuery());
    if (!request.Ok()) {
        ShowReceivedText(request.error);
        FinishQuery();
        return -1;
    }
    std::memcpy(out, request.bytes.data(), request.bytes.size());
    return static_cast<int>(request.bytes.size());
}

void CSocketView::ShowReceivedText(std::string_view text) {
    if (m_replyCapped || text.empty()) return;
    size_t room = ReplyTextRoom(m_bytesReceived, text.size());
    std::string_view shown = text.substr(0, room);
    AppendOutput(m_paneBreaker.Feed(m_paneDecoder.Feed(shown)));
    WriteResults(shown);
    m_bytesReceived = AddReceived(m_bytesReceived, shown.size());
    m_receivedUnshown = true; // the status bar follows once per socket event, not per chunk
    if (room < text.size()) {
        m_replyCapped = true;
        std::string notice = ReplyTooLongText();
        AppendOutput(m_paneBreaker.Feed(notice));
        WriteResults(notice);
        FinishQuery();
    }
}

void CSocketView::ShowParsedText(std::string_view text, bool toResults) {
    if (text.empty()) return;
    if (toResults) WriteResults(text);
    m_bytesReceived = AddReceived(m_bytesReceived, text.size());
    m_receivedUnshown = true;
    if (m_parsedCapped) return;
    const size_t room = ReplyTextRoom(m_parsedShown, text.size());
    if (room == text.size()) {
        AppendOutput(m_paneBreaker.Feed(text));
        m_parsedShown += text.size();
        return;
    }
    // The pane stops at a line end, then says once where the rest is.
    const size_t lineEnd = text.substr(0, room).rfind('\n');
    const size_t shown = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
    AppendOutput(m_paneBreaker.Feed(text.substr(0, shown)));
    m_parsedShown += shown;
    m_parsedCapped = true;
    AppendOutput(ParsedTextCappedText(toResults && m_results.IsOpen()));
}

// ---------------------------------------------------------------------------------------------
// Results file

void CSocketView::OpenResultsFile() {
    CloseResultsFile();
    std::string path = ExpandedOutputFile();
    if (path.empty()) return;
    if (!IsAbsolutePath(path)) path = ProgramDirectory() + path;
    if (!m_results.Open(path, path + ".tmp")) {
        ShowError(clientframe::CannotCreateFileText(path));
        return;
    }
    m_resultsHasText = false;
    m_resultsLineOpen = false;
    m_resultsWriteFailed = false;
    ReadAddressBar();
    if (!WriteFileHeader(reinterpret_cast<HANDLE>(m_results.NativeHandle()),
                         OutputType().empty() ? "Text File" : OutputType())) {
        // A file without its header would be taken for a results file of another kind.
        ResultsWriteFailed();
        m_results.Abandon();
    }
}

void CSocketView::WriteResults(std::string_view text) {
    if (!m_results.IsOpen() || text.empty()) return;
    m_resultsHasText = true;
    m_resultsLineOpen = text.back() != '\n';
    if (!m_results.Write(text)) ResultsWriteFailed();
}

void CSocketView::ResultsWriteFailed() {
    if (m_resultsWriteFailed) return;
    // Said at once, where the user is looking: the run goes on, and its end keeps the earlier
    // file rather than putting a cut one in its place.
    m_resultsWriteFailed = true;
    VX_TRACE("CSocketView::ResultsWriteFailed() (#%d: cannot write %s)", __LINE__, m_results.Path().c_str());
    AppendOutput("\r\nCannot write to the file " + m_results.Path() + "; the earlier file is kept\r\n");
}

void CSocketView::CloseResultsFile() {
    if (!m_results.IsOpen()) return;
    // A write that failed keeps the earlier results file rather than putting a cut one in its place.
    if (!m_results.Commit() && !m_resultsWriteFailed)
        ShowError(clientframe::CannotCreateFileText(m_results.Path()));
}

void CSocketView::SaveOutput() {
    static const wchar_t kFilter[] = L"Text Files (*.txt, *.dat)\0*.txt;*.dat\0All Files (*.*)\0*.*\0\0";
    auto path = AskSavePath(kFilter);
    if (path)
        WriteSavedFile(path->file, "Text File", TextPane() ? WithCrLf(TextPane()->Text()) : std::string());
}

// ---------------------------------------------------------------------------------------------
// Commands and messages

bool CSocketView::OnViewCommand(int id) {
    switch (id) {
    case ID_FILE_SAVE:
        SaveOutput();
        return true;
    case ID_OPTIONS_CLEAR_OUTPUT:
        SetClearOutputOnGo(!ClearOutputOnGo());
        SaveSettings();
        return true;
    case ID_OPTIONS_SESSION_HEADER:
        m_sessionHeader = !m_sessionHeader;
        SaveSettings();
        return true;
    case ID_PROTOCOL_UDP:
    case ID_PROTOCOL_TCP:
        if (!m_protocolChoice) return false;
        m_protocol = id == ID_PROTOCOL_UDP ? "UDP" : "TCP";
        SaveSettings();
        return true;
    case ID_OPTIONS:
        if (Host()) Host()->ShowOptions(OptionsPage());
        return true;
    default:
        return CSDIView::OnViewCommand(id);
    }
}

bool CSocketView::HandlesCommand(int id) const {
    if ((id == ID_PROTOCOL_UDP || id == ID_PROTOCOL_TCP) && m_protocolChoice) return true;
    switch (id) {
    case ID_FILE_SAVE:
    case ID_OPTIONS_CLEAR_OUTPUT:
    case ID_OPTIONS_SESSION_HEADER:
    case ID_OPTIONS:
        return true;
    default:
        return clientframe::CSDIView::HandlesCommand(id);
    }
}

void CSocketView::UpdateMenuPopup(HMENU popup) {
    Check(popup, ID_OPTIONS_CLEAR_OUTPUT, ClearOutputOnGo());
    Check(popup, ID_OPTIONS_SESSION_HEADER, m_sessionHeader);
    if (m_protocolChoice) {
        Check(popup, ID_PROTOCOL_UDP, ProtocolMenuChecked(m_protocol, "UDP"));
        Check(popup, ID_PROTOCOL_TCP, ProtocolMenuChecked(m_protocol, "TCP"));
    }
}

void CSocketView::ReadCommonSettings(const std::string& section) {
    m_idleLimitSeconds = query::IdleLimitSeconds(
        Settings().GetInt(section, "Unattended Time-out", static_cast<int>(kUnattendedIdleSeconds)));
}

void CSocketView::RememberFieldText(int controlId, const std::string& text) {
    if (text.empty()) return;
    AddHistoryData(text);
    HWND field = Host() ? Host()->FieldWindow(controlId) : nullptr;
    if (!field) return;
    std::wstring wide = fw::ToWide(text);
    LRESULT found = SendMessageW(field, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(wide.c_str()));
    if (found == 0) return;
    if (found != CB_ERR) SendMessageW(field, CB_DELETESTRING, static_cast<WPARAM>(found), 0);
    SendMessageW(field, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    // The drop-down list keeps the most recent entries only.
    constexpr LRESULT kMaxEntries = 30;
    while (SendMessageW(field, CB_GETCOUNT, 0, 0) > kMaxEntries)
        SendMessageW(field, CB_DELETESTRING, static_cast<WPARAM>(kMaxEntries), 0);
    // Deleting and inserting entries can leave the edit showing something else.
    SetFieldText(controlId, text);
}

void CSocketView::ReadHostBox() {
    std::string host = FieldText(clientframe::kServerField);
    std::string alias = LocalHostAlias(host);
    if (alias != host) SetFieldText(clientframe::kServerField, alias);
    RememberFieldText(clientframe::kServerField, alias);
}

void CSocketView::ApplyListSettings(const std::string& hostList, const std::string& queryList,
                                    bool clearOutput, bool sessionHeader) {
    SetHostList(hostList);
    SetQueryList(queryList);
    SetClearOutputOnGo(clearOutput);
    m_sessionHeader = sessionHeader;
    UpdateAddressLists(false);
}

LRESULT CSocketView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case msg::SocketEvent:
        OnSelect(wParam, lParam);
        return 0;
    case msg::SocketClosed:
        (void)m_socketEvents.IsCurrent(message, wParam); // the closed handle's marker came back
        return 0;
    case WM_TIMER:
        if (wParam == kIdleTimer) {
            OnIdleTimer();
            return 0;
        }
        break;
    case WM_DESTROY: {
        LRESULT result = CSDIView::WindowProc(message, wParam, lParam);
        SaveSettings();
        return result;
    }
    default:
        break;
    }
    return CSDIView::WindowProc(message, wParam, lParam);
}

} // namespace query
