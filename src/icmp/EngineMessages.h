// The messages between an ICMP view and its echo engine (CICMPThread, and CICMPWnd, the
// engine thread's window that owns the raw socket), with the record they pass for each echo. Only
// the ICMP views and the engine use them.
//
// Who sends what:
// - view -> engine thread (posted with PostThreadMessage): NewRun (lParam an EngineParameters the
//   engine takes over: the run's serial and settings), Start (wParam the task key, lParam the run's
//   serial): one echo, EndRun: the run is over. The engine lives as long as its view; each run is
//   a NewRun, its Starts and an EndRun, and an order of any other run than the current is dropped.
// - engine -> view: Verify, GetData, EchoLeaving, Receive and Error, each sent with
//   msg::SendWithData (no time-out): the record or text lives on the engine's stack or in the
//   engine and is valid only during the call, and the engine goes on only on a 0 answer. Answers
//   the raw socket has read while the engine was busy come together in one ReceiveBatch (the
//   records of Receive, in the order they arrived), sent once the engine has nothing else to do:
//   the socket is emptied at once, however busy the view, and its buffer never overflows. Sent, not
//   posted, because the view's answer decides the echo (its destination, its TTL, whether the run
//   still wants it). lParam always names the sending engine, and Verify's payload and every record
//   name the engine's run, so the view can refuse an engine or a run that is not its current one
//   (its answer is then 1).
// - view -> itself: SendEcho (posted; wParam the task key), the pacing step between echoes.
// - CICMPWnd: SocketSelect, the raw socket's WSAAsyncSelect notifications.
#pragma once

#include "clientframe/Messages.h"
#include "clientframe/ViewMessages.h"
#include "framework/Win32.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace icmp {

class CICMPThread;

// What the engine and the view exchange for each echo.
struct ICMPEchoRecord {
    sockaddr_in address{};      // destination (filled by the view)
    int32_t ttl = 64;           // time to live of the request (filled by the view)
    int32_t result = 0;         // raw: bytes received or the socket error of a failed send;
                                // ICMP.DLL: replies returned, or the system error when none
    uint32_t elapsed = 0;       // round trip in clock units
    uint32_t sequence = 0;      // task key; its low 16 bits are the ICMP sequence number
    int32_t identifierLow = 1;  // the task's send counter, 1..255 (filled by the view)
    int32_t identifierHigh = 0; // on reception: the client index found in the answer
    uint32_t slot = 0;          // the task key this echo is for (low 16 bits on raw reception)
    int32_t size = 0;           // out: data length; in: bytes received, 0 when nothing came
    uint32_t run = 0;           // the engine's run this echo belongs to (set by the engine)
    const void* data = nullptr; // out: raw: the ICMP message, DLL: the data; in: raw: the IP
                                // datagram, DLL: the reply buffer (ICMP_ECHO_REPLY, then data)
};

namespace engine_msg {

inline constexpr UINT SocketSelect = WM_APP + 0x0F;     // CICMPWnd: wParam the socket; lParam the event
inline constexpr UINT Start = WM_APP + 0x1D;            // to the engine thread; wParam task key
inline constexpr UINT Error = WM_APP + 0x1E;            // the run cannot go on (ErrorMessage)
inline constexpr UINT Verify = WM_APP + 0x1F;           // is this engine's run still the view's?
inline constexpr UINT EchoLeaving = WM_APP + 0x20;      // the echo is about to leave
inline constexpr UINT Receive = WM_APP + 0x21;          // an answer, a time-out or a send that failed
inline constexpr UINT GetData = WM_APP + 0x22;          // the view fills destination, TTL, identifiers
inline constexpr UINT SendEcho = WM_APP + 0x23;         // view -> itself; wParam task key
inline constexpr UINT ReceiveBatch = WM_APP + 0x62;     // answers read together (ReceiveBatchMessage)
inline constexpr UINT GetDataBatch = WM_APP + 0x63;     // GetData for echoes that leave together
inline constexpr UINT EchoLeavingBatch = WM_APP + 0x64; // EchoLeaving for them
// Thread messages of the engine alone (no window gets them).
inline constexpr UINT NewRun = WM_APP + 0x60; // lParam a heap EngineParameters the engine takes over
inline constexpr UINT EndRun = WM_APP + 0x61;

// An engine-to-view message whose wParam points at a `Payload` of the engine's and whose lParam is
// the engine. Send waits until the view has handled it and says whether the view answered 0 (go
// on); the view reads the message with Data and Engine. A closed view answers nothing (false).
template <UINT Id, class Payload> struct FromEngine {
    static constexpr UINT kId = Id;
    static bool Send(HWND view, const CICMPThread& engine, Payload* payload = nullptr) {
        if (!IsWindow(view)) return false;
        return msg::SendWithData(view, Id, reinterpret_cast<WPARAM>(payload),
                                 reinterpret_cast<LPARAM>(&engine)) == 0;
    }
    // Null when the message came without a payload.
    [[nodiscard]] static Payload* Data(WPARAM wParam) noexcept { return reinterpret_cast<Payload*>(wParam); }
    [[nodiscard]] static const CICMPThread* Engine(LPARAM lParam) noexcept {
        return reinterpret_cast<const CICMPThread*>(lParam);
    }
};

using VerifyMessage = FromEngine<Verify, const uint32_t>;  // the engine's run
using ErrorMessage = FromEngine<Error, const std::string>; // UTF-8, shown to the user
using GetDataMessage = FromEngine<GetData, ICMPEchoRecord>;
using EchoLeavingMessage = FromEngine<EchoLeaving, ICMPEchoRecord>;
using ReceiveMessage = FromEngine<Receive, ICMPEchoRecord>;
using ReceiveBatchMessage = FromEngine<ReceiveBatch, const std::vector<ICMPEchoRecord>>;
// The raw socket's echoes ordered together leave together: one GetDataBatch and one
// EchoLeavingBatch for all of them, each record handled as its single message would be; the view
// refuses a record by setting its run to 0 (every exchange between the threads waits for the
// other thread to be scheduled, which on a busy machine cost more than the echo itself).
using GetDataBatchMessage = FromEngine<GetDataBatch, std::vector<ICMPEchoRecord>>;
using EchoLeavingBatchMessage = FromEngine<EchoLeavingBatch, std::vector<ICMPEchoRecord>>;

// One echo for the task in the run (the view's thread; the engine thread's queue exists once
// CICMPThread::Start has returned).
inline bool PostStart(DWORD engineThread, uint32_t taskKey, uint32_t run) {
    return engineThread && PostThreadMessageW(engineThread, Start, taskKey, static_cast<LPARAM>(run));
}
// The view's next echo of a task, after the messages already queued.
inline bool PostSendEcho(HWND view, uint32_t taskKey) {
    return PostMessageW(view, SendEcho, taskKey, 0) != FALSE;
}

// The engine's messages reach the view's window beside the view base's own: no number may be
// taken twice.
inline constexpr std::array kIds = {SocketSelect, Start,        Error,           Verify, GetData,
                                    EchoLeaving,  Receive,      SendEcho,        NewRun, EndRun,
                                    ReceiveBatch, GetDataBatch, EchoLeavingBatch};
static_assert(std::none_of(kIds.begin(), kIds.end(),
                           [](UINT id) {
                               return std::find(msg::kViewMessageIds.begin(), msg::kViewMessageIds.end(),
                                                id) != msg::kViewMessageIds.end();
                           }),
              "an ICMP engine message has the number of a view message");

} // namespace engine_msg

} // namespace icmp
