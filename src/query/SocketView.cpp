// The socket query base: one asynchronous socket per query, the results file and the shared menu
// items of the text query clients.
#include "query/SocketView.h"

#include "resource.h"

#include "clientframe/Messages.h"
#include "platform/Trace.h"
#include "platform/SocketErrors.h"
#include "clientframe/core/ClientKinds.h"
#include "framework/Utf.h"
#include "platform/Text.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>

namespace query {

namespace {

constexpr UINT_PTR kIdleTimer = 0x5156;
constexpr UINT kIdleTickMs = 500;
// One FD_READ reads at most this many chunks; Windows Sockets posts another FD_READ while data
// waits, so a flooding server cannot hold the client's thread in one handler.
constexpr int kChunksPerReadEvent = 64;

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

CSocketView::CSocketView(int kind) : CSDIView(kind), m_work(new char[kWorkBufferBytes]) {
    m_work[0] = '\0';
}

CSocketView::~CSocketView() {
    // The window (and with it the run) ends while this class's members still exist.
    Destroy();
    CloseSocket();
    CloseResultsFile();
}

bool CSocketView::WriteBytes(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool CSocketView::IsUnattended() const {
    return SchedulerTask() != 0 || QuitClientFlag() || QuitVantorixFlag();
}

// ---------------------------------------------------------------------------------------------
// Run

void CSocketView::Go() {
    if (IsRunning()) return;
    OpenResultsFile();
    CSDIView::Go();
}

void CSocketView::Stop() {
    m_active = false;
    CSDIView::Stop();
    if (!IsRunning()) CloseResultsFile();
}

void CSocketView::BeginQuery() {
    CSDIView::OnStartQuery();
    m_finishPosted = false;
    m_requestSent = false;
    m_active = false;
    m_bytesReceived = 0;
    m_replyCapped = false;
    m_splitter.Reset();
    m_paneBreaker.Reset();
    m_work[0] = '\0';

    if (TextPane() && WantsSessionSeparator(IsMultiAddress(), IsMultiQuery(), SilentErrors())) {
        std::string separator = SessionSeparator(m_sessionHeader, TextPane()->TextLength() > 0, CurrentHost(),
                                                 CurrentPort(), CurrentQuery());
        if (!separator.empty()) AppendOutput(separator);
        // The results file of several targets says which answer came from where, too; like the
        // pane, it starts each query on a line of its own.
        if (m_resultsLineOpen) WriteResults("\r\n");
        WriteResults(SessionSeparator(m_sessionHeader, m_resultsHasText, CurrentHost(), CurrentPort(),
                                      CurrentQuery()));
    }

    if (IsUnattended()) {
        m_idle = IdleWatch(m_idleLimitSeconds * 1000u);
        m_idle.Start(GetTickCount());
        m_idleTimer = SetTimer(Hwnd(), kIdleTimer, kIdleTickMs, nullptr) != 0;
    }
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
    if (m_idleTimer) KillTimer(Hwnd(), kIdleTimer);
    m_idleTimer = false;
    m_idle.Stop();
    CloseSocket();
}

void CSocketView::CloseSocket() {
    if (m_socket == INVALID_SOCKET) return;
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    // Events of the closed socket may still wait in the queue; the next query's socket can get the
    // same handle value, so they must not be read as its events.
    MSG pending;
    if (Hwnd())
        while (PeekMessageW(&pending, Hwnd(), msg::SocketEvent, msg::SocketEvent, PM_REMOVE)) {
        }
}

void CSocketView::FinishQuery() {
    // One end per query: a second posted end would be taken for the end of the next query.
    if (m_finishPosted) return;
    m_finishPosted = true;
    PostMessageW(Hwnd(), msg::QueryFinished, 0, 0);
}

void CSocketView::ShowError(std::string_view text) {
    if (TextPane() && (IsUnattended() || RunsInBackground() || SilentErrors() || IsMultiTarget())) {
        std::string line = std::string(text) + "\r\n";
        AppendOutput(line);
        WriteResults(line);
        return;
    }
    CSDIView::ShowError(text);
}

void CSocketView::ReportSocketError(const char* function, int error) {
    ShowError(platform::SocketErrorReport(function, error));
    FinishQuery();
}

// ---------------------------------------------------------------------------------------------
// Socket

bool CSocketView::UsesUdp() const {
    return IsUdpProtocol(m_protocol);
}

void CSocketView::ReopenSocket() {
    // The new socket is made while the old one is still open, so the two never share a handle
    // value: Wine may post an event of the old socket after it was closed, and it must not be
    // taken for an event of the new one (it ended the new query before it had connected).
    SOCKET old = m_socket;
    m_socket = INVALID_SOCKET;
    m_requestSent = false;
    m_active = false;
    OpenSocket();
    if (old != INVALID_SOCKET) closesocket(old);
}

void CSocketView::OpenSocket() {
    m_pending = 0;
    m_bytesReceived = 0;
    m_receiveCount = 0;
    m_udp = UsesUdp();
    m_socket = socket(AF_INET, m_udp ? SOCK_DGRAM : SOCK_STREAM, 0);
    if (m_socket == INVALID_SOCKET) {
        ReportSocketError("socket", WSAGetLastError());
        return;
    }
    m_server.sin_family = AF_INET;
    m_server.sin_port = htons(static_cast<u_short>(CurrentPort()));
    if (WSAAsyncSelect(m_socket, Hwnd(), msg::SocketEvent, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) != 0) {
        ReportSocketError("WSAAsyncSelect", WSAGetLastError());
        return;
    }
    if (!m_udp) {
        SetStatusText(ConnectingText(CurrentHost(), CurrentPort()));
        if (connect(m_socket, reinterpret_cast<const sockaddr*>(&m_server), sizeof(m_server)) != 0) {
            int error = WSAGetLastError();
            if (error != WSAEWOULDBLOCK) ReportSocketError("connect", error);
        }
        return;
    }
    SetStatusText(QueryingText(CurrentHost(), CurrentPort(), QueryFieldText()));
    m_active = true;
    m_work[0] = '\0';
}

void CSocketView::OnSelect(WPARAM wParam, LPARAM lParam) {
    if (!IsRunning() || m_socket == INVALID_SOCKET || static_cast<SOCKET>(wParam) != m_socket) return;
    OnSocketEvent(lParam);
    if (m_receivedUnshown) {
        m_receivedUnshown = false;
        SetStatusText(ReceivingText(m_bytesReceived));
    }
}

void CSocketView::OnSocketEvent(LPARAM lParam) {
    const int event = WSAGETSELECTEVENT(lParam);
    const int error = WSAGETSELECTERROR(lParam);
    if (error) {
        if (!m_active)
            ReportSocketError("connect", error);
        else if (event == FD_CLOSE)
            ReadStream(true); // what arrived before the reset stays shown
        else
            FinishQuery();
        return;
    }
    switch (event) {
    case FD_CONNECT:
        OnConnect();
        break;
    case FD_WRITE:
        SendPending();
        break;
    case FD_READ:
        if (m_udp)
            ReadDatagrams();
        else
            ReadStream(false);
        break;
    case FD_CLOSE:
        ReadStream(true);
        break;
    default:
        break;
    }
}

void CSocketView::ReadStream(bool closing) {
    char buffer[kReceiveChunkBytes];
    const SOCKET socket = m_socket;
    for (int i = 0;; ++i) {
        // The client may have ended the query or replaced its socket while handling a chunk.
        if (m_socket == INVALID_SOCKET || m_socket != socket || m_finishPosted) return;
        // The chunk limit of one event: more data waits, and its FD_READ follows.
        if (!closing && i == kChunksPerReadEvent) return;
        int n = recv(m_socket, buffer, static_cast<int>(sizeof(buffer)), 0);
        if (n > 0) {
            if (m_idleTimer) m_idle.Touch(GetTickCount());
            if (platform::NetworkTraceOn())
                platform::NetworkTrace("TCP Message in", static_cast<size_t>(n), buffer);
            OnReceive(n, buffer);
            continue;
        }
        if (closing) break; // nothing left to read
        if (n == 0) return; // the close itself arrives as FD_CLOSE
        if (WSAGetLastError() == WSAEWOULDBLOCK) return;
        break; // any other failure after the connection ends the query silently; the text stays
    }
    FinishQuery();
}

bool CSocketView::AcceptDatagram(const sockaddr_in&) {
    return true;
}

void CSocketView::ReadDatagrams() {
    char buffer[kReceiveChunkBytes];
    const SOCKET socket = m_socket;
    int taken = 0, kept = 0;
    for (int i = 0; i < kChunksPerReadEvent; ++i) {
        if (m_socket == INVALID_SOCKET || m_socket != socket || m_finishPosted) return;
        sockaddr_in from{};
        int fromLength = sizeof(from);
        int n = recvfrom(m_socket, buffer, static_cast<int>(sizeof(buffer)), 0,
                         reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0) {
            int error = WSAGetLastError();
            if (error == WSAEMSGSIZE) {
                n = static_cast<int>(sizeof(buffer)); // a longer datagram: its first bytes are shown
            } else if (error == WSAEWOULDBLOCK) {
                break;
            } else {
                ReportSocketError("recvfrom", error);
                return;
            }
        }
        if (n > 0 && platform::NetworkTraceOn())
            platform::NetworkTrace("UDP Message in", static_cast<size_t>(n), buffer);
        if (!AcceptDatagram(from)) continue;
        ++taken;
        if (n == 0) break;
        m_keepWaiting = false;
        OnReceive(n, buffer);
        if (m_keepWaiting) ++kept;
    }
    if (m_socket != socket) return; // the client went on over a new socket
    // One datagram from the server ends a UDP query. A read event that brought only datagrams from
    // elsewhere, nothing at all (its datagram was read with an earlier event's), or only datagrams
    // the client set aside (not the answer: another query's ID, say) does not.
    if (taken > kept) FinishQuery();
}

void CSocketView::SendPending() {
    if (m_socket == INVALID_SOCKET || m_finishPosted) return;
    if (m_pending == 0) {
        // The request goes out once; a later FD_WRITE has nothing more to send.
        if (m_requestSent) return;
        int n = OnSend(m_out.data());
        if (n < 0) return;
        m_pending = std::min(n, static_cast<int>(m_out.size()));
        m_requestSent = true;
        if (m_pending == 0 && !m_udp) return;
    }
    int sent = m_udp ? sendto(m_socket, m_out.data(), m_pending, 0,
                              reinterpret_cast<const sockaddr*>(&m_server), sizeof(m_server))
                     : send(m_socket, m_out.data(), m_pending, 0);
    if (sent == SOCKET_ERROR) {
        int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) ReportSocketError(m_udp ? "sendto" : "send", error);
        return;
    }
    if (platform::NetworkTraceOn())
        platform::NetworkTrace(m_udp ? "UDP Message out" : "TCP Message out", static_cast<size_t>(sent),
                               m_out.data());
    if (m_idleTimer) m_idle.Touch(GetTickCount());
    if (sent < m_pending)
        std::memmove(m_out.data(), m_out.data() + sent, static_cast<size_t>(m_pending - sent));
    m_pending -= std::min(sent, m_pending);
}

void CSocketView::OnIdleTimer() {
    if (!m_idleTimer || !m_idle.Expired(GetTickCount())) return;
    KillTimer(Hwnd(), kIdleTimer);
    m_idleTimer = false;
    m_idle.Stop();
    if (m_finishPosted) return;
    AppendOutput(TextPane() && !TextPane()->EndsWithLineEnd() ? "\r\n" : "");
    ShowReceivedText(IdleTimeoutText(CurrentHost(), CurrentPort(), m_idleLimitSeconds));
    m_receivedUnshown = false;
    FinishQuery();
}

// ---------------------------------------------------------------------------------------------
// The default slots

void CSocketView::OnConnect() {
    m_connectTime = GetTickCount();
    m_active = true;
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
    AppendOutput(m_paneBreaker.Feed(shown));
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

// ---------------------------------------------------------------------------------------------
// Results file

void CSocketView::OpenResultsFile() {
    CloseResultsFile();
    std::string path = ExpandedOutputFile();
    if (path.empty()) return;
    if (!IsAbsolutePath(path)) path = ProgramDirectory() + path;
    m_resultsPath = fw::ToWide(path);
    m_resultsTemp = m_resultsPath + L".tmp";
    m_results = CreateFileW(m_resultsTemp.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_results == INVALID_HANDLE_VALUE) {
        ShowError(clientframe::CannotCreateFileText(path));
        return;
    }
    m_resultsHasText = false;
    m_resultsLineOpen = false;
    ReadAddressBar();
    WriteFileHeader(m_results, OutputType().empty() ? "Text File" : OutputType());
}

void CSocketView::WriteResults(std::string_view text) {
    if (m_results == INVALID_HANDLE_VALUE || text.empty()) return;
    m_resultsHasText = true;
    m_resultsLineOpen = text.back() != '\n';
    if (!WriteBytes(m_results, text)) VX_TRACE("CSocketView::WriteResults() (#%d: Internal Error)", __LINE__);
}

void CSocketView::CloseResultsFile() {
    if (m_results == INVALID_HANDLE_VALUE) return;
    FlushFileBuffers(m_results);
    CloseHandle(m_results);
    m_results = INVALID_HANDLE_VALUE;
    if (!MoveFileExW(m_resultsTemp.c_str(), m_resultsPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        std::string path = fw::ToUtf8(m_resultsPath);
        ShowError(clientframe::CannotCreateFileText(path));
    }
}

void CSocketView::WriteSavedFile(const std::wstring& path, std::string_view title, std::string_view body) {
    std::wstring temp = path + L".tmp";
    HANDLE out =
        CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = out != INVALID_HANDLE_VALUE;
    if (ok) {
        ok = WriteFileHeader(out, title) && WriteBytes(out, body);
        ok = FlushFileBuffers(out) && ok;
        CloseHandle(out);
        ok = ok && MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
        if (!ok) DeleteFileW(temp.c_str());
    }
    if (!ok) ShowError(clientframe::CannotCreateFileText(fw::ToUtf8(path)));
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
        PostToMain(msg::ShowOptions, static_cast<WPARAM>(OptionsPage()), 0);
        return true;
    default:
        return false;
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
