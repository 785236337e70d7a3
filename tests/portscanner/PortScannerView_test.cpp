// The PortScanner view in a real window with the real bars, scanning ports of 127.0.0.201 that the
// test opens itself: exactly the open ports are listed, Tasks probes are in flight while enough
// remain, and no socket is left open when a run ends or is stopped.
#include "../clientframe/ViewTestHost.h"

#include "portscanner/PortScannerView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace viewtest;

constexpr int kGo = 33200;
constexpr int kStop = 33201;
constexpr int kResolveHostnames = 33205;
constexpr int kResolveServices = 33303;
constexpr const char* kAddress = "127.0.0.201";

// A loopback port of our own: listening (TCP, answers connects from its backlog) or closed (a
// port that was free a moment ago).
class LocalPorts {
public:
    LocalPorts() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~LocalPorts() {
        for (SOCKET s : m_open)
            closesocket(s);
        WSACleanup();
    }
    uint16_t Listening() { return Bind(SOCK_STREAM, true); }
    uint16_t Closed(int type) {
        uint16_t port = Bind(type, false);
        return port;
    }

private:
    uint16_t Bind(int type, bool keep) {
        SOCKET s = socket(AF_INET, type, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = inet_addr(kAddress);
        if (bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return 0;
        int len = sizeof sa;
        getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len);
        if (keep && type == SOCK_STREAM) listen(s, 16);
        if (keep)
            m_open.push_back(s);
        else
            closesocket(s);
        return ntohs(sa.sin_port);
    }
    std::vector<SOCKET> m_open;
};

// A UDP service on 127.0.0.1 that answers each datagram with `reply`, sent either from its own
// port (as a service does) or from a second socket of its own, another port of the same address.
// Not 127.0.0.201: Wine binds a datagram socket given an interface's address to any address of
// that interface (so that it hears broadcasts), and its replies then leave from 127.0.0.1.
class UdpResponder {
public:
    UdpResponder(const char* reply, bool fromOtherPort) : m_reply(reply) {
        m_in = Bound();
        m_out = fromOtherPort ? Bound() : m_in;
        sockaddr_in sa{};
        int len = sizeof sa;
        getsockname(m_in, reinterpret_cast<sockaddr*>(&sa), &len);
        m_port = ntohs(sa.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~UdpResponder() {
        m_stop = true;
        m_thread.join();
        if (m_out != m_in) closesocket(m_out);
        closesocket(m_in);
    }
    uint16_t Port() const { return m_port; }

private:
    static SOCKET Bound() {
        SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = inet_addr("127.0.0.1");
        bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        return s;
    }
    void Serve() {
        while (!m_stop) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(m_in, &readable);
            timeval wait{0, 50000};
            if (select(0, &readable, nullptr, nullptr, &wait) != 1) continue;
            char buffer[512];
            sockaddr_in peer{};
            int len = sizeof peer;
            if (recvfrom(m_in, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&peer), &len) < 0)
                continue;
            sendto(m_out, m_reply.data(), static_cast<int>(m_reply.size()), 0,
                   reinterpret_cast<sockaddr*>(&peer), len);
        }
    }
    std::string m_reply;
    SOCKET m_in = INVALID_SOCKET;
    SOCKET m_out = INVALID_SOCKET;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class PortScannerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<CPortScannerView>();
        frame = std::make_unique<TestFrame>(clientframe::kPortScanner);
        ASSERT_TRUE(frame->Create(*view));
        // No lookups: the rows are compared as they are.
        frame->Command(kResolveHostnames);
        frame->Command(kResolveServices);
        ASSERT_FALSE(view->Settings().resolveHostnames);
    }
    void Scan(const std::string& ports, int tasks, int timeout, const char* address = kAddress) {
        frame->Type(2001, address);
        frame->Type(2005, ports);
        frame->Type(2050, std::to_string(tasks));
        frame->Type(2053, std::to_string(timeout));
        frame->Type(2056, "0");
        frame->Command(kGo);
    }
    // Runs until the scan ends, noting the most probes seen running at once.
    bool RunToEnd(DWORD ms) {
        return PumpUntil(
            [&] {
                maxRunning = std::max(maxRunning, view->RunningProbes());
                return !view->IsRunning();
            },
            ms);
    }
    std::set<std::string> Rows() const {
        std::set<std::string> rows;
        std::istringstream in(view->ResultText(portscanner::OutputType::SemicolonDelimited));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            rows.insert(line);
        }
        return rows;
    }

    LocalPorts local;
    std::unique_ptr<CPortScannerView> view;
    std::unique_ptr<TestFrame> frame;
    size_t maxRunning = 0;
};

std::string Row(uint16_t port, const char* protocol) {
    return std::string(kAddress) + ";;" + std::to_string(port) + ";" + protocol + ";;";
}

TEST_F(PortScannerViewTest, ListsExactlyTheOpenPortsAndClosesEverySocket) {
    std::vector<uint16_t> open = {local.Listening(), local.Listening(), local.Listening()};
    std::string field;
    std::set<std::string> expected;
    for (uint16_t p : open) {
        field += std::to_string(p) + "/tcp,";
        expected.insert(Row(p, "tcp"));
    }
    for (int i = 0; i < 9; ++i)
        field += std::to_string(local.Closed(SOCK_STREAM)) + "/tcp,";
    Scan(field, 4, 2);
    ASSERT_TRUE(RunToEnd(20000));
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(view->OpenSockets(), 0u);
    EXPECT_EQ(view->RunningProbes(), 0u);
    EXPECT_LE(view->PeakOpenSockets(), 4u);
    EXPECT_LE(maxRunning, 4u);
}

TEST_F(PortScannerViewTest, KeepsTasksProbesInFlight) {
    // Closed UDP ports answer nothing under every system here before the timeout, so every probe
    // lives for the whole Timeout and the scan must refill each freed place at once.
    std::string field;
    for (int i = 0; i < 12; ++i)
        field += std::to_string(local.Closed(SOCK_DGRAM)) + "/udp,";
    Scan(field, 4, 1);
    ASSERT_TRUE(RunToEnd(30000));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(maxRunning, 4u);
    EXPECT_EQ(view->PeakOpenSockets(), 4u);
    EXPECT_EQ(view->OpenSockets(), 0u);
}

TEST_F(PortScannerViewTest, StopInTheMiddleClosesEverySocket) {
    std::string field;
    for (int i = 0; i < 40; ++i)
        field += std::to_string(local.Closed(SOCK_DGRAM)) + "/udp,";
    Scan(field, 5, 10);
    PumpUntil([&] { return view->OpenSockets() == 5; }, 5000);
    EXPECT_EQ(view->OpenSockets(), 5u);
    frame->Command(kStop);
    ASSERT_TRUE(RunToEnd(5000));
    EXPECT_EQ(view->OpenSockets(), 0u);
    EXPECT_EQ(view->RunningProbes(), 0u);
    // A new run after the stop starts from scratch and ends by itself.
    Scan(std::to_string(local.Listening()) + "/tcp", 5, 2);
    ASSERT_TRUE(RunToEnd(10000));
    EXPECT_EQ(Rows().size(), 1u);
}

} // namespace

TEST_F(PortScannerViewTest, TakesAUdpReplyOnlyFromTheProbedPort) {
    // The stranger's service answers from another port of the same address: that datagram is not
    // the probed port's reply, so its probe ends by Timeout without a row.
    UdpResponder service("service reply", false);
    UdpResponder stranger("stranger reply", true);
    Scan(std::to_string(service.Port()) + "/udp," + std::to_string(stranger.Port()) + "/udp", 2, 1,
         "127.0.0.1");
    ASSERT_TRUE(RunToEnd(20000));
    const std::set<std::string> expected = {"127.0.0.1;;" + std::to_string(service.Port()) +
                                            ";udp;;\"service reply\""};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(view->OpenSockets(), 0u);
}
