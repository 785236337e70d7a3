// Sockets that report to a window: a closed socket's notifications still queued are never taken
// for those of the next socket with the same handle value, and the socket moves bytes over
// loopback as the portable seam says (stream and datagram, a datagram cut to the buffer).
#include "framework/WindowSocket.h"
#include "framework/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kEvent = WM_APP + 1;
constexpr UINT kClosed = WM_APP + 2;

// A message-only window that keeps every notification its CSocketEvents lets through.
class Receiver final : public fw::CWindow {
public:
    fw::CSocketEvents events{*this, kEvent, kClosed};
    std::vector<std::pair<SOCKET, int>> taken; // handle, FD_* event

    bool Create() {
        const wchar_t* cls = L"VantorixWindowSocketTest";
        return RegisterWindowClass(cls) && CreateEx(0, cls, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == kEvent || msg == kClosed) {
            if (events.IsCurrent(msg, wParam) && msg == kEvent)
                taken.emplace_back(static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam));
            return 0;
        }
        return CWindow::WindowProc(msg, wParam, lParam);
    }
};

bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    return true;
}

class WindowSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        ASSERT_TRUE(window.Create());
    }
    void TearDown() override { WSACleanup(); }

    // A listening (or bound datagram) socket on 127.0.0.1 and an ephemeral port.
    static fw::UniqueSocket Listener(int type, platform::SocketAddress& where) {
        fw::UniqueSocket s(socket(AF_INET, type, 0));
        sockaddr_in sa = fw::ToSockaddr({0x7F000001, 0});
        if (!s || bind(s.get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return {};
        if (type == SOCK_STREAM && listen(s.get(), 4) != 0) return {};
        int length = sizeof sa;
        getsockname(s.get(), reinterpret_cast<sockaddr*>(&sa), &length);
        where = fw::FromSockaddr(sa);
        return s;
    }

    Receiver window;
};

TEST_F(WindowSocketTest, QueuedNotificationsOfAClosedHandleAreDropped) {
    fw::UniqueSocket first(socket(AF_INET, SOCK_STREAM, 0));
    ASSERT_TRUE(first);
    const SOCKET handle = first.get();
    // Queued before the close: they belong to the closed socket. Queued after its marker: they
    // belong to whatever socket has the handle value now.
    ASSERT_TRUE(PostMessageW(window.Hwnd(), kEvent, handle, WSAMAKESELECTREPLY(FD_READ, 0)));
    ASSERT_TRUE(PostMessageW(window.Hwnd(), kEvent, handle, WSAMAKESELECTREPLY(FD_CLOSE, 0)));
    window.events.Close(first);
    EXPECT_FALSE(first);
    EXPECT_EQ(window.events.PendingMarkers(), 1u);
    ASSERT_TRUE(PostMessageW(window.Hwnd(), kEvent, handle, WSAMAKESELECTREPLY(FD_CONNECT, 0)));
    ASSERT_TRUE(PumpUntil([&] { return !window.taken.empty(); }));
    EXPECT_EQ(window.events.PendingMarkers(), 0u);
    ASSERT_EQ(window.taken.size(), 1u);
    EXPECT_EQ(window.taken[0].second, FD_CONNECT);

    // A socket closed while handling its last notification posts no marker.
    fw::UniqueSocket second(socket(AF_INET, SOCK_STREAM, 0));
    window.events.Close(second, true);
    EXPECT_FALSE(second);
    EXPECT_EQ(window.events.PendingMarkers(), 0u);
}

TEST_F(WindowSocketTest, StreamExchangeOverLoopback) {
    platform::SocketAddress where;
    fw::UniqueSocket listener = Listener(SOCK_STREAM, where);
    ASSERT_TRUE(listener);

    fw::CWindowSocket client(window.events);
    ASSERT_FALSE(client.Open(platform::SocketKind::Stream, where));
    ASSERT_EQ(client.Connect(), 0);
    fw::UniqueSocket server(accept(listener.get(), nullptr, nullptr));
    ASSERT_TRUE(server);
    ASSERT_TRUE(PumpUntil([&] {
        for (auto [s, e] : window.taken)
            if (s == client.Handle() && e == FD_CONNECT) return true;
        return false;
    }));
    EXPECT_FALSE(client.IsConnectedToItself());

    const platform::SocketIo sent = client.Send(std::span<const char>("ping", 4));
    ASSERT_TRUE(sent.Done());
    EXPECT_EQ(sent.bytes, 4);
    char buffer[16] = {};
    EXPECT_EQ(recv(server.get(), buffer, sizeof buffer, 0), 4);
    EXPECT_EQ(std::string(buffer, 4), "ping");

    EXPECT_TRUE(client.Receive(buffer, nullptr).WouldBlock());
    ASSERT_EQ(send(server.get(), "pong", 4, 0), 4);
    server.reset(); // the peer closes after its reply
    std::string got;
    ASSERT_TRUE(PumpUntil([&] {
        const platform::SocketIo r = client.Receive(buffer, nullptr);
        if (r.Done() && r.bytes > 0) got.append(buffer, static_cast<size_t>(r.bytes));
        return r.Done() && r.bytes == 0;
    }));
    EXPECT_EQ(got, "pong");

    const SOCKET handle = client.Handle();
    client.Close();
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(window.events.PendingMarkers(), 1u);
    window.taken.clear();
    ASSERT_TRUE(PumpUntil([&] { return window.events.PendingMarkers() == 0; }));
    for (auto [s, e] : window.taken)
        EXPECT_NE(s, handle) << "event " << e << " of the closed socket";
}

TEST_F(WindowSocketTest, DatagramLongerThanTheBufferGivesItsFirstBytes) {
    platform::SocketAddress where;
    fw::UniqueSocket peer = Listener(SOCK_DGRAM, where);
    ASSERT_TRUE(peer);

    fw::CWindowSocket client(window.events);
    ASSERT_FALSE(client.Open(platform::SocketKind::Datagram, where));
    ASSERT_TRUE(client.Send(std::span<const char>("q", 1)).Done());
    char buffer[64];
    sockaddr_in from{};
    int fromLength = sizeof from;
    ASSERT_EQ(recvfrom(peer.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength),
              1);
    ASSERT_EQ(sendto(peer.get(), "0123456789", 10, 0, reinterpret_cast<sockaddr*>(&from), fromLength), 10);

    char small[4];
    platform::SocketAddress source;
    platform::SocketIo r;
    ASSERT_TRUE(PumpUntil([&] {
        r = client.Receive(small, &source);
        return !r.WouldBlock();
    }));
    ASSERT_TRUE(r.Done());
    EXPECT_EQ(r.bytes, 4);
    EXPECT_EQ(std::string(small, 4), "0123");
    EXPECT_EQ(source, where);
}

} // namespace
