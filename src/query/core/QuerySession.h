// One query of the one-server clients over one asynchronous socket, without a window: opening and
// connecting, sending the client's request (in as many pieces as the socket takes), reading the
// reply as it comes (split over any number of reads, at most kChunksPerReadEvent chunks per read
// notification), the end on the server's close, on one datagram from the server, on an error or
// after an unattended silence - and never more than one end per query.
//
// The socket is a platform::IAsyncSocket (fw::CWindowSocket in the program, a fake in tests); what
// the client shows, sends and decides comes through IQuerySessionClient. The client may call
// Finish, KeepWaiting and Reopen from inside its callbacks; the session notices and stops reading.
// Threads: the owner's only.
#pragma once

#include "platform/AsyncSocket.h"
#include "query/core/SocketQuery.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace query {

// One read notification reads at most this many chunks: the system notifies again while data
// waits, so a flooding server cannot hold the client's thread inside one handler.
inline constexpr int kChunksPerReadEvent = 64;

class IQuerySessionClient {
public:
    virtual ~IQuerySessionClient() = default;
    // A stream socket is open and about to connect.
    virtual void SessionConnecting() = 0;
    // The connection is established (stream), or the datagram socket is ready (the query is
    // active from now on either way).
    virtual void SessionConnected(bool datagram) = 0;
    // Writes the request into `out` (kOutBufferBytes) and returns its length; negative sends
    // nothing (the client has ended the query or waits for something else).
    virtual int SessionCompose(char* out) = 0;
    // A datagram from `from` was read: false drops it and the query waits on.
    virtual bool SessionAccepts(const platform::SocketAddress& from) = 0;
    // Received bytes (1 to kReceiveChunkBytes).
    virtual void SessionReceived(const char* data, int length) = 0;
    // Bytes that went out or came in, for the network trace ("TCP Message in" and the like).
    virtual void SessionTraffic(const char* label, const char* data, int length) = 0;
    // A socket function failed: the client reports it; the session then ends the query.
    virtual void SessionFailed(const char* function, int error) = 0;
    // An unattended query heard nothing for the idle limit: the client says so; the session then
    // ends the query.
    virtual void SessionSilent() = 0;
    // The query is over: called at most once per query.
    virtual void SessionFinished() = 0;
};

class QuerySession {
public:
    QuerySession(platform::IAsyncSocket& socket, IQuerySessionClient& client) noexcept
        : m_socket(socket), m_client(client) {}
    QuerySession(const QuerySession&) = delete;
    QuerySession& operator=(const QuerySession&) = delete;

    // A new query: nothing sent, not connected, not finished. `idleLimitMs` 0 means no silence
    // limit (interactive runs wait for Stop); otherwise the silence is counted from `nowMs`.
    void Begin(uint32_t idleLimitMs, uint32_t nowMs);
    // Opens the socket (closing any earlier one) towards `to` and, for a stream, starts the
    // connect. A failure is reported and ends the query.
    void Open(platform::SocketKind kind, const platform::SocketAddress& to);
    // The same server again over a fresh socket of `kind`; the request is composed again. For a
    // datagram answer that must be fetched again over a stream.
    void Reopen(platform::SocketKind kind);
    // A notification of the current socket, handled at `nowMs` (what moves resets the silence).
    void OnEvent(platform::SocketEvent event, int error, uint32_t nowMs);
    // The idle clock: true when the silence limit has just run out (the query then ends, and the
    // owner can stop its timer).
    bool OnTick(uint32_t nowMs);
    // Ends the query (at most one SessionFinished per query).
    void Finish();
    // Queues more bytes after the request (the next command of a dialogue such as POP3's) and sends
    // what the socket takes now; the rest follows on the writable notifications. Nothing before the
    // connection is up or after the end.
    void SendMore(std::string_view bytes, uint32_t nowMs);
    // Called from SessionReceived of a datagram: it was not the answer, the query waits on.
    void KeepWaiting() noexcept { m_keepWaiting = true; }
    // The query is over: the socket closes and the idle watch stops.
    void End();

    [[nodiscard]] bool Finished() const noexcept { return m_finished; }
    [[nodiscard]] bool Active() const noexcept { return m_active; }
    [[nodiscard]] bool IsDatagram() const noexcept { return m_kind == platform::SocketKind::Datagram; }
    [[nodiscard]] bool Idle() const noexcept { return m_idleLimited; }

private:
    void SendPending(uint32_t nowMs);
    void ReadStream(bool closing, uint32_t nowMs);
    void ReadDatagrams();

    platform::IAsyncSocket& m_socket;
    IQuerySessionClient& m_client;
    platform::SocketKind m_kind = platform::SocketKind::Stream;
    platform::SocketAddress m_server;
    std::array<char, kOutBufferBytes> m_out{};
    int m_pending = 0;
    std::string m_queue;       // SendMore's bytes that have not reached m_out yet
    uint32_t m_generation = 0; // counts opens, so a read loop notices that its socket was replaced
    bool m_active = false;     // connected (stream) or open (datagram)
    bool m_requestSent = false;
    bool m_finished = false;
    bool m_keepWaiting = false;
    bool m_idleLimited = false;
    IdleWatch m_idle;
};

} // namespace query
