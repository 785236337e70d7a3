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

    // Creates the window and opens the socket; a socket failure is reported to the view (the
    // window stays, and every echo is then abandoned). False only when no window could be made.
    bool Create();

    // One echo for the task: 0 when it left, 1 when it stopped early.
    int Start(uint32_t taskKey);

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
    std::vector<uint8_t> m_packet;
    std::vector<uint8_t> m_receive;
    ICMPEchoRecord m_record;
};

} // namespace icmp
