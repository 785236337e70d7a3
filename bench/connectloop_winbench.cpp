// The floor of a TCP connect scan under this system: the plainest loop that keeps N non-blocking
// connects in flight with WSAAsyncSelect (no configuration, no list, no lookups), over a port range
// of one address. The port scanner's time is compared with this one. Reports; never fails on a
// figure.
//   connectloop_winbench ADDRESS FIRST LAST [INFLIGHT [all]]   INFLIGHT defaults to 100; "all"
//   registers read, write, connect and close notifications instead of connect alone
// Prints: ports, open ports, seconds, ports per second, most sockets open at once.
#include "framework/Win32.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <unordered_set>

namespace {

constexpr UINT kSocketMessage = WM_APP + 1;

struct Loop {
    sockaddr_in to{};
    long events = FD_CONNECT;
    int next = 0, last = 0, inFlight = 0, maxInFlight = 0, open = 0, done = 0, peak = 0;
    std::unordered_set<SOCKET> sockets;
    HWND window = nullptr;

    void Fill() {
        while (inFlight < maxInFlight && next <= last) {
            SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            if (s == INVALID_SOCKET) break;
            WSAAsyncSelect(s, window, kSocketMessage, events);
            to.sin_port = htons(static_cast<u_short>(next++));
            if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == SOCKET_ERROR &&
                WSAGetLastError() != WSAEWOULDBLOCK) {
                closesocket(s);
                ++done;
                continue;
            }
            sockets.insert(s);
            ++inFlight;
            if (inFlight > peak) peak = inFlight;
        }
    }
    void OnEvent(SOCKET s, int error) {
        if (!sockets.erase(s)) return;
        if (!error) ++open;
        closesocket(s);
        --inFlight;
        ++done;
        Fill();
    }
};

Loop g_loop;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kSocketMessage) {
        g_loop.OnEvent(static_cast<SOCKET>(wParam), WSAGETSELECTERROR(lParam));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

double NowSeconds() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: connectloop_winbench ADDRESS FIRST LAST [INFLIGHT]\n");
        return 2;
    }
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    char address[64] = {};
    std::wcstombs(address, argv[1], sizeof address - 1);
    g_loop.to.sin_family = AF_INET;
    g_loop.to.sin_addr.s_addr = inet_addr(address);
    g_loop.next = std::wcstol(argv[2], nullptr, 10);
    g_loop.last = std::wcstol(argv[3], nullptr, 10);
    g_loop.maxInFlight = argc > 4 ? std::wcstol(argv[4], nullptr, 10) : 100;
    // "all": register every notification a scanner needs, as the port scanner does.
    if (argc > 5 && std::wcscmp(argv[5], L"all") == 0) g_loop.events = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
    const int ports = g_loop.last - g_loop.next + 1;

    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VantorixConnectLoop";
    RegisterClassW(&wc);
    g_loop.window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    wc.hInstance, nullptr);

    const double start = NowSeconds();
    g_loop.Fill();
    MSG m;
    while (g_loop.done < ports && GetMessageW(&m, nullptr, 0, 0) > 0)
        DispatchMessageW(&m);
    const double secs = NowSeconds() - start;
    std::printf("connect loop: %d ports, %d open, %.2f s, %.0f ports/s, peak %d sockets\n", ports,
                g_loop.open, secs, ports / secs, g_loop.peak);
    return 0;
}
