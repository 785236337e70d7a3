// Asynchronous sockets that report to a window (WSAAsyncSelect), and the one place that copes with
// a fact of the socket layer: a closed socket's handle value is given to the next socket at once
// (Wine does so every time), while notifications of the closed socket may still wait in the
// window's queue. Read as the new socket's, they would end a query that has not even connected.
//
// CSocketEvents (one per window) therefore posts a marker message behind every handle it closes;
// until that marker comes back through the queue, notifications carrying the handle belong to the
// closed socket and are dropped. The system keeps socket notifications and posted messages in
// order, so nothing of a socket opened after the close can arrive before its marker. A socket
// whose notification being handled is known to be its last (a refused connect reports that one
// notification and nothing else) can be closed without a marker.
//
// CWindowSocket owns one socket (fw::UniqueSocket) and closes it through its window's
// CSocketEvents; it is the platform::IAsyncSocket of the portable query state machine.
//
// Threads: the window's thread only. The CSocketEvents must outlive its sockets.
#pragma once

#include "framework/UniqueHandle.h"
#include "framework/Win32.h"
#include "platform/AsyncSocket.h"

#include <optional>
#include <unordered_map>

namespace fw {

class CWindow;

class CSocketEvents {
public:
    // Notifications come to `window` as `eventMessage` (wParam the handle, lParam event and error);
    // the markers as `closedMessage` (wParam the handle).
    CSocketEvents(const CWindow& window, UINT eventMessage, UINT closedMessage) noexcept
        : m_window(window), m_eventMessage(eventMessage), m_closedMessage(closedMessage) {}
    CSocketEvents(const CSocketEvents&) = delete;
    CSocketEvents& operator=(const CSocketEvents&) = delete;

    [[nodiscard]] UINT EventMessage() const noexcept { return m_eventMessage; }
    [[nodiscard]] UINT ClosedMessage() const noexcept { return m_closedMessage; }
    [[nodiscard]] HWND Window() const noexcept;

    // For the window procedure. The event message: whether it comes from an open socket rather
    // than from one closed since (false: drop it). The marker message: takes it, returns false.
    [[nodiscard]] bool IsCurrent(UINT message, WPARAM socket) noexcept;

    // Closes `socket`; `lastEvent` says that no notification of it can be queued any more.
    void Close(UniqueSocket& socket, bool lastEvent = false) noexcept;

    // Handles whose marker has not come back yet.
    [[nodiscard]] size_t PendingMarkers() const noexcept { return m_closed.size(); }

private:
    const CWindow& m_window;
    UINT m_eventMessage;
    UINT m_closedMessage;
    std::unordered_map<SOCKET, int> m_closed; // handle -> markers still queued
};

// A notification as the portable code names it; nothing for a kind it does not handle.
struct SocketNotification {
    platform::SocketEvent event;
    int error;
};
[[nodiscard]] std::optional<SocketNotification> DecodeSocketNotification(LPARAM lParam) noexcept;

[[nodiscard]] sockaddr_in ToSockaddr(const platform::SocketAddress& address) noexcept;
[[nodiscard]] platform::SocketAddress FromSockaddr(const sockaddr_in& address) noexcept;

class CWindowSocket final : public platform::IAsyncSocket {
public:
    explicit CWindowSocket(CSocketEvents& events) noexcept : m_events(&events) {}
    ~CWindowSocket() override { Close(); }
    CWindowSocket(CWindowSocket&&) noexcept = default;
    CWindowSocket& operator=(CWindowSocket&& other) noexcept;

    // Every notification (read, write, connect, close).
    [[nodiscard]] platform::SocketFailure Open(platform::SocketKind kind,
                                               const platform::SocketAddress& to) override;
    // Only those in `events` (FD_* bits): each registered notification costs the system work on
    // every socket, which a wide scan feels.
    [[nodiscard]] platform::SocketFailure Open(platform::SocketKind kind, const platform::SocketAddress& to,
                                               long events);
    // Changes the notifications; what already happened is reported at once. False on failure.
    [[nodiscard]] bool Select(long events) noexcept;
    [[nodiscard]] int Connect() override;
    [[nodiscard]] platform::SocketIo Send(std::span<const char> bytes) override;
    [[nodiscard]] platform::SocketIo Receive(std::span<char> buffer, platform::SocketAddress* from) override;
    void Close() override;
    // Closes without a marker: the notification being handled was the socket's last.
    void CloseAfterLastEvent() noexcept;
    [[nodiscard]] bool IsOpen() const override { return static_cast<bool>(m_socket); }

    [[nodiscard]] SOCKET Handle() const noexcept { return m_socket.get(); }
    [[nodiscard]] const platform::SocketAddress& Destination() const noexcept { return m_to; }
    // A connect to a port of this machine's own address may pick that very port as its source and
    // meet itself (a simultaneous open): the port looks open although nothing listens there.
    [[nodiscard]] bool IsConnectedToItself() const noexcept;

private:
    CSocketEvents* m_events;
    UniqueSocket m_socket;
    platform::SocketKind m_kind = platform::SocketKind::Stream;
    platform::SocketAddress m_to;
};

} // namespace fw
