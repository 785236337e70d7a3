// One query over one asynchronous socket: the order of open, connect, request and reply, and the
// one end per query.
#include "query/core/QuerySession.h"

#include <algorithm>
#include <cstring>

namespace query {

using platform::SocketEvent;
using platform::SocketKind;

void QuerySession::Begin(uint32_t idleLimitMs, uint32_t nowMs) {
    m_finished = false;
    m_requestSent = false;
    m_active = false;
    m_keepWaiting = false;
    m_pending = 0;
    m_queue.clear();
    m_idleLimited = idleLimitMs != 0;
    m_idle = IdleWatch(idleLimitMs);
    if (m_idleLimited) m_idle.Start(nowMs);
}

void QuerySession::Open(SocketKind kind, const platform::SocketAddress& to) {
    m_pending = 0;
    m_queue.clear();
    m_kind = kind;
    m_server = to;
    ++m_generation;
    if (platform::SocketFailure failure = m_socket.Open(kind, to)) {
        m_client.SessionFailed(failure.function, failure.error);
        Finish();
        return;
    }
    if (kind == SocketKind::Datagram) {
        m_active = true;
        m_client.SessionConnected(true);
        return;
    }
    m_client.SessionConnecting();
    if (int error = m_socket.Connect()) {
        m_client.SessionFailed("connect", error);
        Finish();
    }
}

void QuerySession::Reopen(SocketKind kind) {
    m_requestSent = false;
    m_active = false;
    Open(kind, m_server);
}

void QuerySession::Finish() {
    // One end per query: the owner would take a second one for the end of the next query.
    if (m_finished) return;
    m_finished = true;
    m_client.SessionFinished();
}

void QuerySession::End() {
    m_idleLimited = false;
    m_idle.Stop();
    m_active = false;
    m_socket.Close();
}

bool QuerySession::OnTick(uint32_t nowMs) {
    if (!m_idleLimited || !m_idle.Expired(nowMs)) return false;
    m_idleLimited = false;
    m_idle.Stop();
    if (!m_finished) {
        m_client.SessionSilent();
        Finish();
    }
    return true;
}

void QuerySession::OnEvent(SocketEvent event, int error, uint32_t nowMs) {
    if (!m_socket.IsOpen() || m_finished) return;
    if (error) {
        if (!m_active) {
            m_client.SessionFailed("connect", error);
            Finish();
        } else if (event == SocketEvent::Close) {
            ReadStream(true, nowMs); // what arrived before the reset stays shown
        } else {
            Finish();
        }
        return;
    }
    switch (event) {
    case SocketEvent::Connect:
        m_active = true;
        m_client.SessionConnected(false);
        break;
    case SocketEvent::Write:
        SendPending(nowMs);
        break;
    case SocketEvent::Read:
        if (IsDatagram())
            ReadDatagrams();
        else
            ReadStream(false, nowMs);
        break;
    case SocketEvent::Close:
        ReadStream(true, nowMs);
        break;
    }
}

void QuerySession::SendMore(std::string_view bytes, uint32_t nowMs) {
    if (m_finished || !m_active || !m_socket.IsOpen() || bytes.empty()) return;
    m_queue.append(bytes);
    SendPending(nowMs);
}

void QuerySession::SendPending(uint32_t nowMs) {
    for (;;) {
        if (m_pending == 0 && !m_queue.empty()) {
            const size_t take = std::min(m_queue.size(), m_out.size());
            std::memcpy(m_out.data(), m_queue.data(), take);
            m_queue.erase(0, take);
            m_pending = static_cast<int>(take);
        }
        if (m_pending == 0) {
            // The request goes out once; a later writable notification has nothing more to send.
            if (m_requestSent) return;
            const int n = m_client.SessionCompose(m_out.data());
            if (n < 0 || m_finished) return;
            m_pending = std::min(n, static_cast<int>(m_out.size()));
            m_requestSent = true;
            if (m_pending == 0 && !IsDatagram()) return;
        }
        const platform::SocketIo sent =
            m_socket.Send(std::span<const char>(m_out.data(), static_cast<size_t>(m_pending)));
        if (sent.WouldBlock()) return;
        if (!sent.Done()) {
            m_client.SessionFailed(IsDatagram() ? "sendto" : "send", sent.error);
            Finish();
            return;
        }
        m_client.SessionTraffic(IsDatagram() ? "UDP Message out" : "TCP Message out", m_out.data(),
                                sent.bytes);
        m_idle.Touch(nowMs);
        const int taken = std::clamp(sent.bytes, 0, m_pending);
        if (taken < m_pending)
            std::memmove(m_out.data(), m_out.data() + taken, static_cast<size_t>(m_pending - taken));
        m_pending -= taken;
        // A partial send waits for the next writable notification; queued bytes go on at once.
        if (m_pending > 0 || m_queue.empty() || taken == 0) return;
    }
}

void QuerySession::ReadStream(bool closing, uint32_t nowMs) {
    char buffer[kReceiveChunkBytes];
    const uint32_t generation = m_generation;
    for (int i = 0;; ++i) {
        // The client may have ended the query or replaced its socket while handling a chunk.
        if (m_generation != generation || m_finished || !m_socket.IsOpen()) return;
        // The chunk limit of one notification: more data waits, and its notification follows.
        if (!closing && i == kChunksPerReadEvent) return;
        const platform::SocketIo read = m_socket.Receive(buffer, nullptr);
        if (read.Done() && read.bytes > 0) {
            m_idle.Touch(nowMs);
            m_client.SessionTraffic("TCP Message in", buffer, read.bytes);
            m_client.SessionReceived(buffer, read.bytes);
            continue;
        }
        if (closing) break;      // nothing left to read
        if (read.Done()) return; // the close itself arrives as its own notification
        if (read.WouldBlock()) return;
        break; // any other failure after the connection ends the query silently; the text stays
    }
    Finish();
}

void QuerySession::ReadDatagrams() {
    char buffer[kReceiveChunkBytes];
    const uint32_t generation = m_generation;
    int taken = 0, kept = 0;
    for (int i = 0; i < kChunksPerReadEvent; ++i) {
        if (m_generation != generation || m_finished || !m_socket.IsOpen()) return;
        platform::SocketAddress from;
        const platform::SocketIo read = m_socket.Receive(buffer, &from);
        if (read.WouldBlock()) break;
        if (!read.Done()) {
            m_client.SessionFailed("recvfrom", read.error);
            Finish();
            return;
        }
        if (read.bytes > 0) m_client.SessionTraffic("UDP Message in", buffer, read.bytes);
        if (!m_client.SessionAccepts(from)) continue;
        ++taken;
        if (read.bytes == 0) break;
        m_keepWaiting = false;
        m_client.SessionReceived(buffer, read.bytes);
        if (m_keepWaiting) ++kept;
    }
    if (m_generation != generation) return; // the client went on over a new socket
    // One datagram from the server ends a datagram query. A read notification that brought only
    // datagrams from elsewhere, nothing at all (its datagram was read with an earlier
    // notification's), or only datagrams the client set aside (not the answer: another query's
    // ID, say) does not. Receiving does not count against the silence limit: a stranger's
    // datagrams must not keep an unanswered query alive.
    if (taken > kept) Finish();
}

} // namespace query
