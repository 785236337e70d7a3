// The seam between portable protocol code and one asynchronous socket whose notifications arrive
// later, one at a time, on the owner's thread (on Windows: WSAAsyncSelect messages to a window).
// The portable side decides what to send and what a notification means; the implementation only
// moves bytes. fw::CWindowSocket implements it over Windows Sockets; tests use a scripted fake.
//
// Error numbers are the Windows Sockets numbers (10061 is a refused connect), since they are what
// reports show. Addresses are IPv4 in host byte order.
// Threads: one thread, the owner's; nothing here blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

enum class SocketKind { Stream, Datagram };

struct SocketAddress {
    uint32_t ipv4 = 0; // host byte order
    uint16_t port = 0;
    friend bool operator==(const SocketAddress&, const SocketAddress&) = default;
};

// What a notification says happened; `error` (on the notification) is non-zero when it failed.
enum class SocketEvent { Connect, Write, Read, Close };

// A failed call while opening: the function that failed as reports name it, and its error number.
struct SocketFailure {
    const char* function = nullptr;
    int error = 0;
    [[nodiscard]] explicit operator bool() const noexcept { return function != nullptr; }
};

// One send or receive. Done with bytes = 0 from a stream receive means the peer closed.
struct SocketIo {
    enum class Status { Done, WouldBlock, Failed };
    Status status = Status::Done;
    int bytes = 0;
    int error = 0; // Failed only
    [[nodiscard]] bool Done() const noexcept { return status == Status::Done; }
    [[nodiscard]] bool WouldBlock() const noexcept { return status == Status::WouldBlock; }
};

class IAsyncSocket {
public:
    virtual ~IAsyncSocket() = default;

    // Closes the socket held (if any) and opens a new one of `kind` towards `to`, registered for
    // every notification. A stream socket then waits for Connect; a datagram socket can send at
    // once. Notifications of the socket closed here are never delivered as the new one's, even
    // when the system gives the new socket the same handle value.
    [[nodiscard]] virtual SocketFailure Open(SocketKind kind, const SocketAddress& to) = 0;
    // Starts the stream socket's connect; 0 when it is on its way (its outcome comes as the
    // Connect notification), else the error number.
    [[nodiscard]] virtual int Connect() = 0;
    // Sends what fits now: a stream socket to its peer, a datagram socket one datagram to `to`.
    [[nodiscard]] virtual SocketIo Send(std::span<const char> bytes) = 0;
    // Reads what is there. A datagram longer than `buffer` gives its first bytes (the rest is
    // lost); `from` receives the sender of a datagram and may be null.
    [[nodiscard]] virtual SocketIo Receive(std::span<char> buffer, SocketAddress* from) = 0;
    // Closes the socket; notifications it still has queued are dropped. Nothing when none is open.
    virtual void Close() = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
};

} // namespace platform
