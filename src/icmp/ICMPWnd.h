// The raw-socket half of the ICMP echo engine: a hidden window on the engine thread that owns the
// raw ICMP socket, builds and sends echo requests, and receives every ICMP datagram the socket gets
// (through WSAAsyncSelect) and matches it to its own outstanding echoes. Engine thread only.
#pragma once

#include "framework/UniqueHandle.h"
#include "framework/Window.h"
#include "icmp/ICMPThread.h"
#include "icmp/core/EchoReply.h"

#include <cstdint>
#include <vector>

namespace icmp {

class CICMPWnd final : public fw::CWindow {
public:
    // Largest datagram recvfrom may hand us, with room to spare.
    static constexpr size_t kReceiveBufferBytes = 65564;

    explicit CICMPWnd(CICMPThread& engine);
    ~CICMPWnd() override;

    // Creates the window. False when it cannot be made.
    bool Create();
    // Opens the socket unless it is open; a failure is reported to the view (every echo of the run
    // is then abandoned). The engine calls it at every run's start.
    void OpenSocket();
    // Forgets every outstanding echo: a new run's keys start again at 0, and an answer to the run
    // before must not be taken for one of them.
    void NewRun();
    // Hands the view the answers read since the last call, in one message (engine thread, when
    // its queue is empty).
    void FlushReceived();

    // The echoes of the tasks, back to back: 0 when they left, 1 when they stopped early.
    int StartBatch(const std::vector<uint32_t>& taskKeys);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnUDPSelect(WPARAM socket, LPARAM event);
    bool SetOption(int option, int value, const char* name);

    CICMPThread& m_engine;
    fw::UniqueSocket m_socket;
    EchoTable m_table;
    int m_currentTtl = -1;
    bool m_dontFragmentSet = false;
    std::vector<ICMPEchoRecord> m_orders;        // the batch being sent
    std::vector<std::vector<uint8_t>> m_packets; // its packets
    std::vector<uint8_t> m_receive;
    // Answers read but not yet handed over, each record's data in the bytes beside it.
    std::vector<ICMPEchoRecord> m_received;
    std::vector<std::vector<uint8_t>> m_receivedBytes;
};

} // namespace icmp
