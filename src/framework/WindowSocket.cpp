// Sockets that report to a window, and the markers that keep a closed socket's late notifications
// from being read as those of the next socket with the same handle value.
#include "framework/WindowSocket.h"

#include "framework/Window.h"

namespace fw {

HWND CSocketEvents::Window() const noexcept {
    return m_window.Hwnd();
}

bool CSocketEvents::IsCurrent(UINT message, WPARAM socket) noexcept {
    const auto handle = static_cast<SOCKET>(socket);
    if (message == m_closedMessage) {
        auto it = m_closed.find(handle);
        if (it != m_closed.end() && --it->second <= 0) m_closed.erase(it);
        return false;
    }
    return !m_closed.contains(handle);
}

void CSocketEvents::Close(UniqueSocket& socket, bool lastEvent) noexcept {
    if (!socket) return;
    const SOCKET handle = socket.get();
    socket.reset();
    if (lastEvent) return;
    // Notifications of this handle already queued are stale from now on; the marker goes behind them.
    HWND window = Window();
    if (window && PostMessageW(window, m_closedMessage, static_cast<WPARAM>(handle), 0)) ++m_closed[handle];
}

std::optional<SocketNotification> DecodeSocketNotification(LPARAM lParam) noexcept {
    const int error = WSAGETSELECTERROR(lParam);
    switch (WSAGETSELECTEVENT(lParam)) {
    case FD_CONNECT:
        return SocketNotification{platform::SocketEvent::Connect, error};
    case FD_WRITE:
        return SocketNotification{platform::SocketEvent::Write, error};
    case FD_READ:
        return SocketNotification{platform::SocketEvent::Read, error};
    case FD_CLOSE:
        return SocketNotification{platform::SocketEvent::Close, error};
    default:
        return std::nullopt;
    }
}

sockaddr_in ToSockaddr(const platform::SocketAddress& address) noexcept {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(address.port);
    sa.sin_addr.s_addr = htonl(address.ipv4);
    return sa;
}

platform::SocketAddress FromSockaddr(const sockaddr_in& address) noexcept {
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

CWindowSocket& CWindowSocket::operator=(CWindowSocket&& other) noexcept {
    if (this != &other) {
        Close();
        m_events = other.m_events;
        m_socket = std::move(other.m_socket);
        m_kind = other.m_kind;
        m_to = other.m_to;
    }
    return *this;
}

platform::SocketFailure CWindowSocket::Open(platform::SocketKind kind, const platform::SocketAddress& to) {
    return Open(kind, to, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
}

platform::SocketFailure CWindowSocket::Open(platform::SocketKind kind, const platform::SocketAddress& to,
                                            long events) {
    Close();
    m_kind = kind;
    m_to = to;
    const bool stream = kind == platform::SocketKind::Stream;
    m_socket.reset(socket(AF_INET, stream ? SOCK_STREAM : SOCK_DGRAM, stream ? IPPROTO_TCP : IPPROTO_UDP));
    if (!m_socket) return {"socket", WSAGetLastError()};
    if (!Select(events)) {
        const int error = WSAGetLastError();
        Close();
        return {"WSAAsyncSelect", error};
    }
    return {};
}

bool CWindowSocket::Select(long events) noexcept {
    return m_socket && WSAAsyncSelect(m_socket.get(), m_events->Window(), m_events->EventMessage(), events) !=
                           SOCKET_ERROR;
}

int CWindowSocket::Connect() {
    const sockaddr_in to = ToSockaddr(m_to);
    if (connect(m_socket.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return 0;
    const int error = WSAGetLastError();
    return error == WSAEWOULDBLOCK ? 0 : error;
}

platform::SocketIo CWindowSocket::Send(std::span<const char> bytes) {
    const int length = static_cast<int>(bytes.size());
    int sent;
    if (m_kind == platform::SocketKind::Stream) {
        sent = send(m_socket.get(), bytes.data(), length, 0);
    } else {
        const sockaddr_in to = ToSockaddr(m_to);
        sent = sendto(m_socket.get(), bytes.data(), length, 0, reinterpret_cast<const sockaddr*>(&to),
                      sizeof to);
    }
    if (sent != SOCKET_ERROR) return {platform::SocketIo::Status::Done, sent, 0};
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) return {platform::SocketIo::Status::WouldBlock, 0, 0};
    return {platform::SocketIo::Status::Failed, 0, error};
}

platform::SocketIo CWindowSocket::Receive(std::span<char> buffer, platform::SocketAddress* from) {
    const int room = static_cast<int>(buffer.size());
    int n;
    sockaddr_in source{};
    if (m_kind == platform::SocketKind::Stream) {
        n = recv(m_socket.get(), buffer.data(), room, 0);
    } else {
        int sourceLength = sizeof source;
        n = recvfrom(m_socket.get(), buffer.data(), room, 0, reinterpret_cast<sockaddr*>(&source),
                     &sourceLength);
    }
    if (from) *from = FromSockaddr(source);
    if (n != SOCKET_ERROR) return {platform::SocketIo::Status::Done, n, 0};
    const int error = WSAGetLastError();
    // A datagram longer than the buffer: its first bytes were delivered, the rest is gone.
    if (error == WSAEMSGSIZE && m_kind == platform::SocketKind::Datagram)
        return {platform::SocketIo::Status::Done, room, 0};
    if (error == WSAEWOULDBLOCK) return {platform::SocketIo::Status::WouldBlock, 0, 0};
    return {platform::SocketIo::Status::Failed, 0, error};
}

void CWindowSocket::Close() {
    m_events->Close(m_socket);
}

void CWindowSocket::CloseAfterLastEvent() noexcept {
    m_events->Close(m_socket, true);
}

bool CWindowSocket::IsConnectedToItself() const noexcept {
    sockaddr_in local{};
    int length = sizeof local;
    if (getsockname(m_socket.get(), reinterpret_cast<sockaddr*>(&local), &length) != 0) return false;
    const sockaddr_in to = ToSockaddr(m_to);
    return local.sin_port == to.sin_port && local.sin_addr.s_addr == to.sin_addr.s_addr;
}

} // namespace fw
