#include "icmp/ICMPWnd.h"

#include "framework/SystemTime.h"
#include "platform/Trace.h"
#include "platform/SocketErrors.h"
#include "platform/Text.h"

#include <ws2tcpip.h>

#include <algorithm>

namespace icmp {

namespace {

constexpr wchar_t kWndClass[] = L"CICMPWnd";
// Windows' own option numbers at level IPPROTO_IP (the headers of some SDKs differ).
constexpr int kIpTtl = 4;
constexpr int kIpDontFragment = 14;
// Reads per socket notification (another notification follows when more is left), and the answers
// gathered before they go to the view even though the engine is still busy.
constexpr int kReadsPerNotification = 256;
constexpr size_t kBatchLimit = 256;
// Room for the datagrams of a hundred echoes and their looped-back requests while the engine sends.
constexpr int kReceiveBufferSize = 1 << 20;

} // namespace

CICMPWnd::CICMPWnd(CICMPThread& engine)
    : m_engine(engine), m_table(static_cast<uint8_t>(engine.Parameters().clientIndex & 0xFF)),
      m_receive(kReceiveBufferBytes) {}

CICMPWnd::~CICMPWnd() {
    m_socket.reset(); // closes; no further notification can arrive for a window that is going
    Destroy();
}

bool CICMPWnd::Create() {
    if (!RegisterWindowClass(kWndClass)) return false;
    // Message-only: it only receives the socket's notifications. A hidden top-level window would
    // cost the engine thread a display connection of its own under Wine at every run start.
    return CreateEx(0, kWndClass, kWndClass, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

void CICMPWnd::OpenSocket() {
    if (m_socket) return;
    m_socket.reset(socket(AF_INET, SOCK_RAW, IPPROTO_ICMP));
    if (!m_socket) {
        m_engine.ReportError(platform::SocketErrorReport("socket", WSAGetLastError()));
        return;
    }
    m_currentTtl = -1;
    m_dontFragmentSet = false;
    // A larger buffer where the system allows it; the default is kept when it refuses.
    const int bufferSize = kReceiveBufferSize;
    setsockopt(m_socket.get(), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bufferSize),
               sizeof(bufferSize));
    // One registration for the socket's life: every datagram becomes a notification here.
    if (WSAAsyncSelect(m_socket.get(), Hwnd(), engine_msg::SocketSelect, FD_READ | FD_WRITE) ==
        SOCKET_ERROR) {
        m_engine.ReportError(platform::SocketErrorReport("WSAAsyncSelect", WSAGetLastError()));
        m_socket.reset();
    }
}

void CICMPWnd::NewRun() {
    m_table = EchoTable(m_table.IdentifierHigh());
    m_received.clear();
    m_receivedBytes.clear();
}

void CICMPWnd::FlushReceived() {
    if (m_received.empty()) return;
    for (size_t i = 0; i < m_received.size(); ++i)
        m_received[i].data = m_receivedBytes[i].empty() ? nullptr : m_receivedBytes[i].data();
    engine_msg::ReceiveBatchMessage::Send(m_engine.Parameters().view, m_engine, &m_received);
    m_received.clear();
    m_receivedBytes.clear();
}

bool CICMPWnd::SetOption(int option, int value, const char* name) {
    if (setsockopt(m_socket.get(), IPPROTO_IP, option, reinterpret_cast<const char*>(&value),
                   sizeof(value)) == 0)
        return true;
    m_engine.ReportError(platform::SocketErrorReport(name, WSAGetLastError()));
    return false;
}

int CICMPWnd::StartBatch(const std::vector<uint32_t>& taskKeys) {
    if (!m_socket || taskKeys.empty()) return 1;
    const uint32_t run = m_engine.Run();
    m_orders.assign(taskKeys.size(), ICMPEchoRecord{});
    for (size_t i = 0; i < taskKeys.size(); ++i) {
        m_orders[i].slot = taskKeys[i];
        m_orders[i].run = run;
    }
    // The view fills each record, or refuses it by clearing its run.
    if (!m_engine.SendToView<engine_msg::GetDataBatchMessage>(m_orders)) return 1;
    std::erase_if(m_orders, [run](const ICMPEchoRecord& r) { return r.run != run; });
    if (m_orders.empty()) return 1; // the view wants none of them

    const EngineParameters& p = m_engine.Parameters();
    // The socket outlives runs: a run without the flag clears what an earlier run set.
    if (p.dontFragment != m_dontFragmentSet) {
        if (!SetOption(kIpDontFragment, p.dontFragment ? 1 : 0, "setsockopt(IP_DONTFRAGMENT)")) return 1;
        m_dontFragmentSet = p.dontFragment;
    }
    // Build: while an echo is being built its slot answers nothing, so a late answer to the task's
    // previous echo cannot be timed against a send time that is not yet there.
    const size_t length = static_cast<size_t>(std::max(p.dataLength, 0));
    const std::vector<uint8_t> data = m_engine.Filler().Data(length);
    m_packets.resize(m_orders.size());
    for (size_t i = 0; i < m_orders.size(); ++i) {
        ICMPEchoRecord& r = m_orders[i];
        if (r.run != run) continue;
        m_table.Prepare(r.slot);
        EchoIdentity id;
        id.sendCounter = static_cast<uint8_t>(std::clamp(r.identifierLow, 1, 255));
        id.clientIndex = m_table.IdentifierHigh();
        id.taskKey = r.slot;
        m_packets[i] = BuildEchoRequest(id, data);
        r.elapsed = 0;
        r.size = static_cast<int32_t>(length);
        r.data = m_packets[i].data();
    }
    if (!m_engine.SendToView<engine_msg::EchoLeavingBatchMessage>(m_orders)) return 1;

    for (size_t i = 0; i < m_orders.size(); ++i) {
        ICMPEchoRecord& r = m_orders[i];
        if (r.run != run) continue;
        // The options stay on the socket; they are set again only when they change.
        if (p.mode == EngineMode::TraceRoute && r.ttl != m_currentTtl) {
            if (!SetOption(kIpTtl, r.ttl, "setsockopt(IP_TTL)")) return 1;
            m_currentTtl = r.ttl;
        }
        const std::vector<uint8_t>& packet = m_packets[i];
        char dotted[16] = {};
        const auto* b = reinterpret_cast<const uint8_t*>(&r.address.sin_addr);
        snprintf(dotted, sizeof(dotted), "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
        platform::NetworkTrace(platform::Format("ICMP Message out (%s, Raw Sockets)", dotted), packet.size(),
                               packet.data());
        r.address.sin_family = AF_INET;
        r.address.sin_port = 0;
        m_table.MarkSent(r.slot, fw::ProgramClock(p.clock));
        const int sent = sendto(m_socket.get(), reinterpret_cast<const char*>(packet.data()),
                                static_cast<int>(packet.size()), 0,
                                reinterpret_cast<const sockaddr*>(&r.address), sizeof(r.address));
        if (sent == SOCKET_ERROR || static_cast<size_t>(sent) < packet.size()) {
            // Told with the answers: a receive record of size 0 carrying the error.
            m_table.Cancel(r.slot);
            ICMPEchoRecord failed;
            failed.run = run;
            failed.result = sent == SOCKET_ERROR ? WSAGetLastError() : WSAEMSGSIZE;
            failed.size = 0;
            failed.slot = r.slot;
            failed.sequence = r.slot;
            m_received.push_back(failed);
            m_receivedBytes.emplace_back();
        }
    }
    return 0;
}

LRESULT CICMPWnd::OnUDPSelect(WPARAM socketHandle, LPARAM event) {
    if (!m_socket || static_cast<SOCKET>(socketHandle) != m_socket.get() || WSAGETSELECTERROR(event) != 0)
        return 1;
    if (WSAGETSELECTEVENT(event) != FD_READ) return 0;
    // Everything the socket holds is read now: on loopback each echo brings two datagrams (our
    // own request comes back too), and a hundred echoes at once filled the socket's buffer while
    // the engine waited on the view for each one, so that replies were lost. The answers go to the
    // view together once the engine is idle (FlushReceived), or when many have gathered.
    for (int reads = 0; reads < kReadsPerNotification; ++reads) {
        sockaddr_in from{};
        int fromLength = sizeof(from);
        const int n =
            recvfrom(m_socket.get(), reinterpret_cast<char*>(m_receive.data()),
                     static_cast<int>(m_receive.size()), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        const uint32_t now = fw::ProgramClock(m_engine.Parameters().clock);
        if (n == SOCKET_ERROR || n <= 0) break; // WSAEWOULDBLOCK: nothing more for now
        const std::span<const uint8_t> datagram(m_receive.data(), static_cast<size_t>(n));
        platform::NetworkTrace("ICMP Message in (Raw Sockets)", datagram.size(), datagram.data());

        const EchoMatch match = m_table.GetMessageIndex(datagram, now);
        if (!match.Matched()) continue;
        ICMPEchoRecord r;
        r.run = m_engine.Run();
        r.result = n;
        r.size = n;
        r.elapsed = match.elapsed;
        r.sequence = match.datagram.sequence;
        r.identifierLow = match.datagram.identifierLow;
        r.identifierHigh = match.datagram.identifierHigh;
        r.slot = match.slot;
        m_received.push_back(r);
        m_receivedBytes.emplace_back(datagram.begin(), datagram.end());
    }
    if (m_received.size() >= kBatchLimit) FlushReceived();
    return 0;
}

LRESULT CICMPWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case engine_msg::SocketSelect:
        return OnUDPSelect(wParam, lParam);
    default:
        return Default(message, wParam, lParam);
    }
}

} // namespace icmp
