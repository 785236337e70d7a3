// The Time client: settings, task keys, the three services' requests and replies, results-file
// lines, menu states and the clock setting.
#include "query/TimeView.h"

#include "resource.h"

#include "clientframe/Messages.h"
#include "framework/FileWrite.h"
#include "framework/SystemTime.h"
#include "clientframe/core/ClientKinds.h"
#include "query/LocalClock.h"
#include "query/core/SntpReply.h"
#include "query/core/TextClients.h"
#include "query/core/TimeClient.h"
#include "query/core/TimeClock.h"

#include <cstring>
#include <span>

namespace {

// Datagrams from strangers are named in the output this many times per query, then dropped quietly.
constexpr int kIgnoredDatagramNotes = 5;

void SetItem(HMENU menu, int id, bool enabled, bool checked) {
    EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

query::TimeEndpoint Endpoint(const sockaddr_in& a) {
    query::TimeEndpoint e;
    std::memcpy(e.address.data(), &a.sin_addr, 4);
    e.port = ntohs(a.sin_port);
    return e;
}

} // namespace

CTimeView::CTimeView() : CSocketView(clientframe::kTime) {
    SetProtocolChoice(true);
}

CTimeView::~CTimeView() {
    Destroy();
}

void CTimeView::OnInitialUpdate() {
    CSocketView::OnInitialUpdate();
    query::TimeSettings s = query::LoadTimeSettings(Settings());
    m_service = s.service;
    m_protocolSetting = s.protocol;
    m_synchronize = s.synchronize;
    SetProtocol(m_protocolSetting);
    ApplyListSettings(s.hostList, "", s.clearOutput, s.sessionHeader);
    ReadCommonSettings("Time");
    m_loaded = true;
}

void CTimeView::SaveSettings() {
    if (!m_loaded) return;
    ReadListsFromFields();
    query::TimeSettings s;
    s.hostList = HostList();
    s.clearOutput = ClearOutputOnGo();
    s.sessionHeader = SessionHeader();
    s.protocol = m_protocolSetting;
    s.service = m_service;
    s.synchronize = m_synchronize;
    query::SaveTimeSettings(Settings(), s);
}

// ---------------------------------------------------------------------------------------------
// Run

void CTimeView::Go() {
    if (IsRunning()) return;
    ReadHostBox();
    m_runService = m_service;
    SetDefaultPort(query::TimeServicePort(m_runService));
    // SNTP speaks UDP whatever the protocol setting says; the setting itself stays for the others.
    SetProtocol(query::EffectiveTimeProtocol(m_runService, m_protocolSetting));
    m_timeRunning = true;
    if (Host()) Host()->ReportTimeRun(true);
    CSocketView::Go();
}

void CTimeView::Stop() {
    CSocketView::Stop();
    if (m_timeRunning && !IsRunning()) {
        m_timeRunning = false;
        if (Host()) Host()->ReportTimeRun(false);
    }
}

void CTimeView::OnStartQuery() {
    m_timeReply.Clear();
    m_sntpSent = {};
    m_sentTick = 0;
    m_replyHandled = false;
    m_gotDatagram = false;
    m_connected = false;
    m_ignoredDatagrams = 0;
    if (!m_serviceNote.empty()) {
        AppendOutput(m_serviceNote);
        WriteResults(m_serviceNote);
        m_serviceNote.clear();
    }
    CSocketView::OnStartQuery();
}

void CTimeView::OnEndQuery() {
    // A Time reply that never made four bytes (a server that closed early, or an empty datagram)
    // is said to be corrupted; a query the user stopped or that timed out has said enough.
    const bool partial = m_timeReply.Received() > 0 && !m_timeReply.IsComplete();
    if (m_runService == query::TimeService::Time && !m_replyHandled && !StopRequested() &&
        (partial || m_gotDatagram || (m_connected && BytesReceived() == 0))) {
        m_replyHandled = true;
        std::string text = query::CorruptedReplyText();
        if (m_synchronize) text += query::ClockNotSetText("the time server's reply was rejected");
        ShowReceivedText(text);
    }
    CSocketView::OnEndQuery();
}

// ---------------------------------------------------------------------------------------------
// Requests and replies

void CTimeView::OnConnect() {
    CSocketView::OnConnect();
    m_connected = true;
}

int CTimeView::OnSend(char* out) {
    m_sentTick = GetTickCount();
    if (m_runService == query::TimeService::Sntp) {
        SetStatusText("Requesting local time from time server");
        m_sntpSent = query::NtpFromWallTime(query::WallClockNow());
        const query::SntpPacketBytes request = query::BuildSntpRequest(m_sntpSent);
        std::memcpy(out, request.data(), request.size());
        return static_cast<int>(request.size());
    }
    // Over TCP the server speaks first: nothing to send.
    const std::optional<std::string> request = query::SimpleTimeRequest(m_runService, QueryIsUdp());
    if (!request) return 0;
    std::memcpy(out, request->data(), request->size());
    return static_cast<int>(request->size());
}

bool CTimeView::AcceptDatagram(const sockaddr_in& from) {
    const query::TimeEndpoint source = Endpoint(from);
    if (query::IsFromTimeServer(source, Endpoint(ServerAddress()))) {
        m_gotDatagram = true;
        return true;
    }
    if (m_ignoredDatagrams++ < kIgnoredDatagramNotes) {
        std::string note = query::IgnoredDatagramText(source);
        AppendOutput(note);
        WriteResults(note);
    }
    return false;
}

void CTimeView::OnReceive(int length, const char* data) {
    if (length <= 0 || !data) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    switch (m_runService) {
    case query::TimeService::Daytime:
        ShowReceivedText(query::DaytimeText(std::span(bytes, static_cast<size_t>(length))));
        break;
    case query::TimeService::Time:
        OnTimeBytes(length, bytes);
        break;
    case query::TimeService::Sntp:
        OnSntpReply(length, bytes);
        break;
    }
}

uint32_t CTimeView::ReplyMilliseconds() const {
    // TCP: from the connection's establishment; UDP: from the request's departure.
    return GetTickCount() - (QueryIsUdp() ? m_sentTick : ConnectTime());
}

void CTimeView::OnTimeBytes(int length, const uint8_t* data) {
    if (m_replyHandled) return; // bytes after the fourth, or a second datagram
    const uint32_t elapsed = ReplyMilliseconds();
    if (QueryIsUdp() && length < static_cast<int>(query::kTimeReplyBytes)) {
        m_replyHandled = true;
        std::string text = query::CorruptedReplyText();
        if (m_synchronize) text += query::ClockNotSetText("the time server's reply was rejected");
        ShowReceivedText(text);
        return;
    }
    m_timeReply.Append(std::span(data, static_cast<size_t>(length)));
    const std::optional<uint32_t> seconds = m_timeReply.Seconds();
    if (!seconds) return; // TCP: the rest is on its way
    m_replyHandled = true;
    const query::TimeReplyResult r = query::EvaluateTimeReply(
        *seconds, query::WallClockNow(), static_cast<int>(std::min<uint32_t>(elapsed, INT32_MAX)),
        m_synchronize, query::MachineLocalCalendar());
    ShowReceivedText(r.text);
    if (r.clockTarget) ApplyClock(*r.clockTarget, r.successText);
}

void CTimeView::OnSntpReply(int length, const uint8_t* data) {
    if (m_replyHandled) return;
    m_replyHandled = true;
    const query::WallTime received = query::WallClockNow();
    // The offset is read now, at the moment it may be applied.
    std::string offset = query::kOffsetDefault;
    offset = Settings().GetString(query::kTimeSection, query::kOffsetKey, query::kOffsetDefault);
    const query::SntpReplyResult r =
        query::EvaluateSntpReply(std::span(data, static_cast<size_t>(length)), m_sntpSent, received,
                                 m_synchronize, offset, query::MachineLocalCalendar());
    ShowReceivedText(r.text);
    if (r.clockTarget) ApplyClock(*r.clockTarget, r.successText);
}

void CTimeView::ApplyClock(query::WallTime target, const std::string& successText) {
    const uint32_t error = query::SetLocalClock(target);
    if (error != 0) {
        const query::ClockSetFailure failure = query::DescribeClockSetFailure(error);
        ShowError(failure.errorText);
        ShowReceivedText(failure.outputText);
        return;
    }
    ShowReceivedText(successText);
    // Programs that show the time learn of the change.
    if (HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr))
        SendMessageTimeoutW(tray, WM_TIMECHANGE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, msg::kSendTimeoutMs,
                            nullptr);
    if (SchedulerTask() != 0 && Host())
        Host()->ReportTaskEvent(SchedulerTask(), query::kClockSynchronizedEvent);
}

// ---------------------------------------------------------------------------------------------
// Task keys, header, menu

void CTimeView::ProcessCommandLine(const std::string& commandLine) {
    CSocketView::ProcessCommandLine(commandLine); // the base fills "Server"
    const query::TimeTask task = query::ParseTimeTask(commandLine);
    query::TimeSettings s;
    s.protocol = m_protocolSetting;
    s.service = m_service;
    s.synchronize = m_synchronize;
    s.clearOutput = ClearOutputOnGo();
    s.sessionHeader = SessionHeader();
    query::ApplyTimeTask(task, s);
    m_protocolSetting = s.protocol;
    SetProtocol(m_protocolSetting);
    m_service = s.service;
    m_synchronize = s.synchronize;
    SetClearOutputOnGo(s.clearOutput);
    SetSessionHeader(s.sessionHeader);
    if (task.badService) m_serviceNote = query::UnknownServiceText(*task.badService, m_service);
    if (ActivateFlag()) Go();
}

std::vector<std::string> CTimeView::PrintHeaderLines() {
    auto lines =
        query::TimePrintHeaderLines(FieldText(clientframe::kServerField), query::TimeServiceName(m_service),
                                    m_protocolSetting, m_synchronize);
    lines.emplace_back();
    return lines;
}

bool CTimeView::WriteFileHeader(HANDLE file, std::string_view title) {
    return fw::WriteAll(file,
                        query::TimeFileHeader(fw::LocalTimeNow(), title, FieldText(clientframe::kServerField),
                                              m_service, m_protocolSetting, m_synchronize));
}

bool CTimeView::OnViewCommand(int id) {
    switch (id) {
    case ID_TIME_SERVICE_TIME:
    case ID_TIME_SERVICE_DAYTIME:
    case ID_TIME_SERVICE_SNTP:
        m_service = id == ID_TIME_SERVICE_TIME      ? query::TimeService::Time
                    : id == ID_TIME_SERVICE_DAYTIME ? query::TimeService::Daytime
                                                    : query::TimeService::Sntp;
        SaveSettings();
        return true;
    case ID_TIME_SYNCHRONIZE:
        // Daytime carries no time to set: the item is disabled, and so is its accelerator.
        if (query::TimeServiceCanSetClock(m_service)) {
            m_synchronize = !m_synchronize;
            SaveSettings();
        }
        return true;
    case ID_PROTOCOL_UDP:
    case ID_PROTOCOL_TCP:
        // SNTP always speaks UDP: the items are disabled for it.
        if (m_service != query::TimeService::Sntp) {
            m_protocolSetting = id == ID_PROTOCOL_UDP ? "UDP" : "TCP";
            SetProtocol(m_protocolSetting);
            SaveSettings();
        }
        return true;
    default:
        return CSocketView::OnViewCommand(id);
    }
}

bool CTimeView::HandlesCommand(int id) const {
    if (id == ID_PROTOCOL_UDP || id == ID_PROTOCOL_TCP) return true;
    switch (id) {
    case ID_TIME_SERVICE_TIME:
    case ID_TIME_SERVICE_DAYTIME:
    case ID_TIME_SERVICE_SNTP:
    case ID_TIME_SYNCHRONIZE:
        return true;
    default:
        return CSocketView::HandlesCommand(id);
    }
}

CTimeView::CommandState CTimeView::GetCommandState(int id) const {
    CommandState state = CSocketView::GetCommandState(id);
    if (id == ID_CLIENT_GO) {
        state.enabled = state.enabled && !FieldText(clientframe::kServerField).empty();
    } else if (id == ID_TIME_SYNCHRONIZE) {
        const query::TimeMenuState m = query::GetTimeMenuState(m_service, m_protocolSetting, m_synchronize);
        state.enabled = m.synchronizeEnabled;
        state.checked = m.synchronizeChecked;
    }
    return state;
}

void CTimeView::UpdateMenuPopup(HMENU popup) {
    CSocketView::UpdateMenuPopup(popup);
    const query::TimeMenuState m = query::GetTimeMenuState(m_service, m_protocolSetting, m_synchronize);
    SetItem(popup, ID_TIME_SERVICE_TIME, true, m.timeChecked);
    SetItem(popup, ID_TIME_SERVICE_DAYTIME, true, m.daytimeChecked);
    SetItem(popup, ID_TIME_SERVICE_SNTP, true, m.sntpChecked);
    SetItem(popup, ID_PROTOCOL_TCP, m.tcpEnabled, m.tcpChecked);
    SetItem(popup, ID_PROTOCOL_UDP, m.udpEnabled, m.udpChecked);
    SetItem(popup, ID_TIME_SYNCHRONIZE, m.synchronizeEnabled, m.synchronizeChecked);
}
