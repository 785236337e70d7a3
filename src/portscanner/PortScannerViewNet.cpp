// The PortScanner view's probes: creating them (hosts x ports, at most Tasks running), their
// sockets and notifications, the 50 ms timer of delayed starts and timeouts, and the serialised
// name, address and service lookups of the ports that answered.
#include "portscanner/PortScannerView.h"

#include "clientframe/ViewMessages.h"
#include "platform/Trace.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

using namespace portscanner;

namespace {

uint64_t NowMs() {
    return GetTickCount64();
}

std::string FormatHostent(const hostent* host) {
    if (!host || host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list ||
        !host->h_addr_list[0])
        return {};
    const auto* b = reinterpret_cast<const unsigned char*>(host->h_addr_list[0]);
    return platform::Format("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
}

FieldForm FormOf(clientframe::InputForm form) {
    switch (form) {
    case clientframe::InputForm::Range:
        return FieldForm::Range;
    case clientframe::InputForm::File:
        return FieldForm::File;
    default:
        return FieldForm::Single;
    }
}

constexpr int kColHostname = 1;
constexpr int kColProtocol = 3;
constexpr int kColService = 4;
constexpr int kColData = 5;

} // namespace

// ---------------------------------------------------------------------------------------------
// Creating probes

bool CPortScannerView::BeginScan() {
    // Here rather than in Go: the base's Go takes a number still being typed into a spin field first.
    m_run = m_settings;
    m_hosts.emplace(AddressFieldText(), std::string_view{}, 0);
    m_report = ReportParameters{};
    m_report.hostForm = FormOf(m_hosts->AddressInput().form);
    m_report.host = std::string(platform::Trim(AddressFieldText()));
    m_report.tasks = m_run.tasks;
    m_report.timeoutSeconds = m_run.timeoutSeconds;
    m_report.delayMs = m_run.delayMs;
    m_report.resolveHostnames = m_run.resolveHostnames;
    m_report.resolveServices = m_run.resolveServices;

    const std::string portText(platform::Trim(QueryFieldText()));
    PortFieldResult ports;
    if (!portText.empty() && clientframe::DiskFiles().Exists(portText)) {
        m_report.portForm = FieldForm::File;
        std::optional<std::string> text = clientframe::DiskFiles().Read(portText);
        if (text)
            ports = ParsePortFile(*text, portText);
        else
            ports.error = "No valid input data found in " + portText;
    } else {
        ports = ParsePortField(portText);
        if (ports.ports)
            m_report.portForm =
                ports.ports->Kind() == PortFieldKind::Range ? FieldForm::Range : FieldForm::Single;
    }
    m_report.port = portText;
    if (!ports.ports) {
        ShowError(ports.error.empty() ? "No valid input data found in " + portText : ports.error);
        return false;
    }
    // Hosts come one by one: an address range may be far too long to hold as a list. The first
    // host's problem (an empty file, a reversed range) is shown; the walk then simply ends.
    m_planner.emplace(
        [this]() -> std::optional<std::string> {
            if (!m_hosts) return std::nullopt;
            clientframe::NextTarget next = m_hosts->Next();
            if (next.status == clientframe::NextStatus::Error) ShowError(next.error);
            if (next.status != clientframe::NextStatus::Target) return std::nullopt;
            return next.target.host;
        },
        *ports.ports);
    return true;
}

bool CPortScannerView::OnPrepareNextQuery(bool first) {
    if (first && !BeginScan()) {
        m_iterationEnded = true;
        return false;
    }
    if (!m_planner) return false;
    if (!m_resolutionPending) CreateProbes();
    return !m_iterationEnded || m_probes.Running() > 0;
}

void CPortScannerView::CreateProbes() {
    m_creating = true;
    m_creationSuspended = false;
    const uint64_t start = NowMs();
    unsigned made = 0;
    while (!m_iterationEnded && !m_resolutionPending &&
           m_probes.Running() < static_cast<size_t>(std::max(1, m_run.tasks))) {
        // Probes that end as soon as they start (skipped ports, refused at once) would let this
        // loop run through the whole field inside one message: hand the thread back now and then.
        if (++made % 64 == 0 && NowMs() - start >= kCreationBudgetMs) {
            m_creationSuspended = true;
            break;
        }
        std::optional<PlannedProbe> next = m_planner->Next();
        if (!next) {
            m_iterationEnded = true;
            break;
        }
        ScanTask& t = m_probes.Create(next->item.port, next->item.tcp, next->item.udp);
        const ProbeHost host = PlanProbeHost(next->host, m_cache);
        t.hostName = host.hostName;
        if (host.needsResolution) {
            // This probe carries the name lookup; the host's other probes wait for the cache.
            m_probes.QueueLookup(t);
            m_resolutionPending = true;
            Resolve();
            break;
        }
        t.address = host.address;
        if (m_firstProbe || m_run.delayMs == 0) {
            m_firstProbe = false;
            StartTask(t.id);
        } else {
            t.startDueAt = NowMs();
        }
    }
    m_creating = false;
    // Go on at once unless the user is waiting to be served (input or painting is queued); then
    // the next timer tick goes on.
    if (m_creationSuspended && HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT)) == 0)
        msg::PostQueryFinished(Hwnd());
}

// ---------------------------------------------------------------------------------------------
// One probe

ProbeAction CPortScannerView::ActionFor(const ScanTask& task) {
    return m_config.Current(NowMs()).GetPortAction(task.port, task.tcp ? Protocol::Tcp : Protocol::Udp);
}

void CPortScannerView::StartTask(uint64_t id) {
    ScanTask* t = m_probes.Find(id);
    if (!t) return;
    const std::optional<uint32_t> address = ParseDottedIPv4(t->address);
    if (!address || ActionFor(*t).action == PortAction::SkipPort) {
        EndTask(id);
        return;
    }
    const bool tcp = t->tcp;
    // A connecting socket is registered for its connect alone, and for reading, writing and closing
    // once connected: nearly every probe of a wide scan meets a closed port, and every
    // notification registered costs the system work on every socket (measured under Wine: about
    // a fifth of a connect loop's time). A datagram socket sends at once and only reads.
    fw::CWindowSocket probe(m_socketEvents);
    const platform::SocketFailure failed =
        probe.Open(tcp ? platform::SocketKind::Stream : platform::SocketKind::Datagram,
                   platform::SocketAddress{*address, t->port}, tcp ? FD_CONNECT : FD_READ);
    if (failed) {
        EndTask(id);
        return;
    }
    const auto handle = static_cast<SocketHandle>(probe.Handle());
    fw::CWindowSocket& s = m_sockets.insert_or_assign(handle, std::move(probe)).first->second;
    m_probes.AttachSocket(*t, handle);
    m_peakSockets = std::max(m_peakSockets, m_probes.OpenSockets());
    ShowStatusLater(ScanningStatusText(t->port, tcp, t->address));
    t->startedAt = NowMs();
    if (tcp) {
        if (s.Connect() != 0) EndTask(id);
        return;
    }
    // A datagram socket can send at once. Its writable notification is not waited for: whether
    // one comes for a socket that was never bound differs between systems, and the payload must
    // go out either way.
    t->connected = true;
    OnWritable(*t);
}

void CPortScannerView::OnWritable(ScanTask& task) {
    task.startedAt = NowMs();
    const ProbeAction action = ActionFor(task);
    const uint64_t id = task.id;
    switch (action.action) {
    case PortAction::WaitForData:
        task.sent = true;
        return;
    case PortAction::SendData:
    case PortAction::EmptyDatagram: {
        task.sent = true;
        fw::CWindowSocket* s = SocketOf(task);
        if (!s) {
            EndTask(id);
            return;
        }
        const std::span<const char> bytes(action.payload.data(), action.payload.size());
        // A stream with nothing to send sends nothing; a datagram goes out even when empty.
        if ((!task.tcp || !bytes.empty()) && s->Send(bytes).status == platform::SocketIo::Status::Failed) {
            EndTask(id);
            return;
        }
        Trace("out to", task, bytes.data(), bytes.size());
        return;
    }
    default: // CONNECT: the open port is known; nothing to send
        EndTask(id);
        return;
    }
}

void CPortScannerView::OnReadable(ScanTask& task) {
    fw::CWindowSocket* s = SocketOf(task);
    const uint64_t id = task.id;
    ReplyBuffer reply;
    bool datagram = false;      // a datagram of the probed port arrived, possibly an empty one
    bool receiveFailed = false; // the last receive failed (not merely "nothing more now")
    // Only the probed address and port answer for the port: the socket is not connected, so a
    // datagram from anywhere else (another host, another port of the same host) reaches it too.
    const std::optional<uint32_t> probed = ParseDottedIPv4(task.address);
    const platform::SocketAddress expected{probed.value_or(0), static_cast<uint16_t>(task.port)};
    while (s && !reply.Full()) {
        char chunk[kMaxReplyBytes];
        platform::SocketAddress from;
        // A datagram larger than the room left gives its first bytes (and fills the reply).
        const platform::SocketIo read =
            s->Receive(std::span<char>(chunk, reply.Room()), task.tcp ? nullptr : &from);
        if (!read.Done()) {
            receiveFailed = read.status == platform::SocketIo::Status::Failed;
            break;
        }
        if (!task.tcp) {
            if (!(from == expected)) continue;
            datagram = true;
        }
        if (read.bytes == 0) break; // the peer closed (TCP) or an empty datagram (UDP)
        reply.Append(std::string_view(chunk, static_cast<size_t>(read.bytes)));
        Trace("in on", task, chunk, static_cast<size_t>(read.bytes));
    }
    if (!task.tcp) {
        if (!datagram) {
            // A failed receive (a port-unreachable report) means nobody listens there; a
            // stranger's datagram alone leaves the probe waiting for its own reply or Timeout.
            if (receiveFailed) EndTask(id);
            return;
        }
        AddRow(task, "udp");
        m_probes.QueueLookup(task);
    }
    if (!reply.Bytes().empty()) {
        task.data = FormatReplyData(reply.Bytes());
        SetCell(task, kColData, task.data);
    }
    if (!task.tcp) Resolve();
    EndTask(id);
}

fw::CWindowSocket* CPortScannerView::SocketOf(const ScanTask& task) {
    if (!task.socket) return nullptr;
    auto it = m_sockets.find(*task.socket);
    return it == m_sockets.end() ? nullptr : &it->second;
}

void CPortScannerView::OnSelect(SOCKET socket, LPARAM lParam) {
    ScanTask* t = m_probes.FindBySocket(static_cast<SocketHandle>(socket));
    if (!t) return;
    fw::CWindowSocket* s = SocketOf(*t);
    if (!s) return;
    const uint64_t id = t->id;
    const int event = WSAGETSELECTEVENT(lParam);
    const int error = WSAGETSELECTERROR(lParam);
    if (error) {
        // A refused connect reports this one event and no other, so its handle needs no marker:
        // the marker would double the messages of a scan of closed ports.
        m_lastEventOfSocket = event == FD_CONNECT;
        EndTask(id);
        m_lastEventOfSocket = false;
        return;
    }
    switch (event) {
    case FD_CONNECT:
        if (!t->tcp || t->connected) return;
        if (s->IsConnectedToItself()) {
            EndTask(id);
            return;
        }
        // Writable and readable from now on; what already happened is reported at once.
        if (!s->Select(FD_READ | FD_WRITE | FD_CLOSE)) {
            EndTask(id);
            return;
        }
        t->connected = true;
        AddRow(*t, "tcp");
        m_probes.QueueLookup(*t);
        Resolve();
        return;
    case FD_WRITE:
        if (t->connected && !t->sent) OnWritable(*t);
        return;
    case FD_READ:
        if (t->connected) OnReadable(*t);
        return;
    case FD_CLOSE:
        EndTask(id);
        return;
    default:
        return;
    }
}

void CPortScannerView::CloseProbeSocket(SocketHandle socket) {
    auto it = m_sockets.find(socket);
    if (it == m_sockets.end()) return;
    if (m_lastEventOfSocket)
        it->second.CloseAfterLastEvent();
    else
        it->second.Close();
    m_lastEventOfSocket = false; // for this socket only, not for one the probe opens next
    m_sockets.erase(it);
}

void CPortScannerView::EndTask(uint64_t id) {
    const EndResult r = m_probes.End(id, NowMs(), m_run.delayMs == 0);
    if (r.socketToClose) CloseProbeSocket(*r.socketToClose);
    switch (r.outcome) {
    case EndOutcome::ContinuesAsUdp:
        if (m_run.delayMs == 0) StartTask(r.id);
        return;
    case EndOutcome::Finished:
        PostQueryFinished();
        return;
    default:
        return;
    }
}

void CPortScannerView::PostQueryFinished() {
    // Inside CreateProbes the loop itself makes up for the ended probe.
    if (m_creating || !IsRunning()) return;
    m_refill = true;
}

void CPortScannerView::Refill() {
    // At the end of every message: places freed while handling it are taken at once, without a
    // message per probe through the queue (which under Wine costs as much as the probe itself).
    if (!m_refill) return;
    m_refill = false;
    if (!IsRunning() || StopRequested()) return;
    // Only the end of the run goes through the query-finished message, and so through Stop.
    if (!OnPrepareNextQuery(false)) msg::PostQueryFinished(Hwnd());
}

// ---------------------------------------------------------------------------------------------
// Timer, status, rows

void CPortScannerView::OnTimer() {
    if (m_creationSuspended) m_refill = true;
    if (m_statusPending) {
        m_statusPending = false;
        SetStatusText(m_pendingStatus);
    }
    const TimerWork work = m_probes.CollectTimerWork(NowMs(), static_cast<uint64_t>(m_run.delayMs),
                                                     static_cast<uint64_t>(m_run.timeoutSeconds) * 1000);
    for (uint64_t id : work.start)
        StartTask(id);
    for (uint64_t id : work.expire)
        EndTask(id);
}

void CPortScannerView::ShowStatusLater(std::string text) {
    // The status bar shows the latest probe at the next timer tick: one text per probe would cost
    // more than the probe itself.
    m_pendingStatus = std::move(text);
    m_statusPending = true;
}

void CPortScannerView::AddRow(ScanTask& task, const char* protocol) {
    clientframe::CReportList* list = ReportList(1);
    if (!list || task.row) return;
    const std::string cells[] = {task.address, task.hostName, PortCell(task.port),
                                 protocol,     task.service,  task.data};
    task.row = list->AppendRow(cells);
}

void CPortScannerView::SetCell(const ScanTask& task, int column, const std::string& text) {
    clientframe::CReportList* list = ReportList(1);
    if (list && task.row) list->SetCell(*task.row, column, text);
}

void CPortScannerView::Trace(const char* direction, const ScanTask& task, const char* bytes, size_t length) {
    if (!platform::NetworkTraceOn()) return;
    const std::string label =
        platform::Format("%s Message %s port %d", task.tcp ? "TCP" : "UDP", direction, task.port);
    platform::NetworkTrace(label.c_str(), length, bytes);
}

// ---------------------------------------------------------------------------------------------
// Lookups

void CPortScannerView::Resolve() {
    while (!Lookup().Pending()) {
        ScanTask* t = m_probes.LookupHead();
        if (!t) return;
        const uint64_t id = t->id;
        if (t->address.empty()) {
            if (t->hostName == m_cache.name && !m_cache.address.empty()) {
                t->address = m_cache.address;
                m_probes.FinishLookup(*t);
                m_resolutionPending = false;
                StartTask(id);
                PostQueryFinished();
                continue;
            }
            SetStatusText(ResolvingStatusText(t->hostName));
            if (GetHostByName(t->hostName) == 0) return;
            OnHostByName(nullptr, LastLookupError() ? LastLookupError() : WSANO_DATA);
            continue;
        }
        const bool forced = m_forcedLookup;
        if ((m_run.resolveHostnames || forced) && t->hostName.empty()) {
            if (t->address == m_cache.address && !m_cache.name.empty()) {
                t->hostName = m_cache.name;
                SetCell(*t, kColHostname, t->hostName);
                continue;
            }
            const std::optional<uint32_t> address = ParseDottedIPv4(t->address);
            if (address && GetHostByAddr(htonl(*address)) == 0) return;
            t->hostName = kUnavailable;
            SetCell(*t, kColHostname, t->hostName);
            continue;
        }
        if ((m_run.resolveServices || forced) && t->service.empty()) {
            const char* protocol = t->tcp ? "tcp" : "udp";
            if (GetServByPort(t->port, protocol) == 0) return;
            t->service = kUnavailable;
            t->protocolText = protocol;
            SetCell(*t, kColProtocol, t->protocolText);
            SetCell(*t, kColService, t->service);
            continue;
        }
        const bool done = t->done;
        m_probes.FinishLookup(*t);
        if (done) EndTask(id);
    }
}

void CPortScannerView::OnHostByName(const hostent* host, int error) {
    ScanTask* t = m_probes.LookupHead();
    if (!t || !t->address.empty()) return;
    const uint64_t id = t->id;
    const std::string address = error ? std::string() : FormatHostent(host);
    t->address = address.empty() ? std::string(kUnavailable) : address;
    // A failure is cached too: each later port of the host then ends at once instead of asking
    // the resolver again, one lookup at a time (a mistyped name with a range of 65,535 ports was
    // 65,535 serial lookups, each as long as the resolver's time-out).
    m_cache = NameCache{t->hostName, t->address};
    m_resolutionPending = false;
    m_probes.FinishLookup(*t);
    StartTask(id); // an unavailable address ends the probe at once
    Resolve();
    // The host's other probes can be created now.
    m_refill = IsRunning();
}

void CPortScannerView::OnHostByAddr(const hostent* host, int error) {
    ScanTask* t = m_probes.LookupHead();
    if (!t) return;
    if (!error && host && host->h_name && host->h_name[0]) {
        t->hostName = host->h_name;
        m_cache = NameCache{t->hostName, t->address};
    } else {
        t->hostName = kUnavailable;
    }
    SetCell(*t, kColHostname, t->hostName);
    Resolve();
}

void CPortScannerView::OnServByPort(const servent* service, int error) {
    ScanTask* t = m_probes.LookupHead();
    if (!t) return;
    const char* protocol = t->tcp ? "tcp" : "udp";
    if (!error && service && service->s_name) {
        t->service = service->s_name;
        t->protocolText = service->s_proto ? service->s_proto : protocol;
    } else {
        t->service = kUnavailable;
        t->protocolText = protocol;
    }
    SetCell(*t, kColProtocol, t->protocolText);
    SetCell(*t, kColService, t->service);
    Resolve();
}
