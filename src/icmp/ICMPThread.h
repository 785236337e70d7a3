// The ICMP echo engine of an ICMP view: a worker thread that sends one echo request at a time on the
// view's behalf and hands back what came of it (the answer, the round-trip time or an error code).
// It knows no hosts, tasks or rows; for every echo it asks the view, synchronously, for the
// destination and identifiers, and tells it when the echo leaves and what came back (over raw
// sockets for all the echoes ordered together at once, and for the answers read together).
//
// One engine serves the view's runs one after another (its thread, window and socket are made once:
// starting them took most of a short trace's time). Each run is announced with BeginRun, which
// hands the engine that run's settings and a new serial; the engine forgets the echoes of the run
// before, drops orders of any other run, and stamps every record with the serial, so the view can
// tell this run's answers from a late one of an earlier run.
//
// Two transports, chosen per run: "Raw Sockets" (a raw IPv4 ICMP socket owned by a hidden window of
// the engine thread, CICMPWnd; several echoes may be outstanding) and "ICMP.DLL" (the system ICMP
// library loaded at run time; IcmpSendEcho blocks, so one echo at a time).
//
// Threads: the view's thread creates, starts, posts to, quits and deletes the engine; everything
// else runs on the engine thread. The two meet only through the messages of icmp/EngineMessages.h:
// the view posts Start to the thread (PostStart), the engine sends the view Verify, GetData,
// EchoLeaving, Receive and Error without a time-out and goes on only on a 0 answer. The record it
// sends lives in the engine and is valid only during that send.
#pragma once

#include "framework/SystemTime.h"
#include "framework/UniqueHandle.h"
#include "framework/Win32.h"
#include "icmp/EngineMessages.h"
#include "icmp/core/EchoPacket.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace icmp {

enum class EngineMode { Ping = 1, TraceRoute = 2 };

struct EngineParameters {
    HWND view = nullptr;                        // receives every message
    int clientIndex = 1;                        // the identifier's second byte (low 8 bits)
    std::string implementation = "Raw Sockets"; // fixed for the engine's life
    uint32_t run = 0;                           // the run's serial (BeginRun sets it)
    EngineMode mode = EngineMode::Ping;
    int timeoutSeconds = 5;
    int dataLength = 32;             // Packet Size
    std::string dataFiller = "0xAA"; // "0x%X", or the name of a file whose bytes fill the data
    bool dontFragment = false;
    // The view's clock source for this run: the engine stamps echoes with the same clock.
    fw::ClockSource clock = fw::ClockSource::PerformanceCounter;
};

class CICMPWnd;

class CICMPThread {
public:
    explicit CICMPThread(EngineParameters parameters);
    // Waits for the thread without limit when it still runs; post the quit first.
    ~CICMPThread();
    CICMPThread(const CICMPThread&) = delete;
    CICMPThread& operator=(const CICMPThread&) = delete;

    // Starts the thread at the given priority and returns once it can take messages (its set-up
    // goes on meanwhile; failures reach the view as engine_msg::Error). False when no thread.
    bool Start(int priority);
    // A new run with these settings (view's thread; the view, client index and implementation stay
    // those the engine was made with). Returns the run's serial, never 0; 0 when it cannot be
    // posted. The previous run ends with it.
    uint32_t BeginRun(const EngineParameters& parameters);
    // The current run is over: its outstanding echoes are forgotten and its orders dropped.
    void EndRun();
    void SetPriority(int priority) const;
    [[nodiscard]] const std::string& Implementation() const noexcept { return m_implementation; }
    // One echo for the task in the run begun last (view's thread).
    bool PostStart(uint32_t taskKey) const;
    // Asks the thread to end (view's thread); ExitInstance releases what InitInstance acquired.
    void PostQuit() const;
    // True once the thread has ended; waits at most ms (serving sent messages meanwhile).
    [[nodiscard]] bool WaitEnded(DWORD ms) const;
    // The current run's settings (engine thread).
    [[nodiscard]] const EngineParameters& Parameters() const noexcept { return m_parameters; }
    [[nodiscard]] uint32_t Run() const noexcept { return m_parameters.run; }

    // For the raw-socket window: sends the view one of the record messages (GetDataMessage,
    // EchoLeavingMessage, ReceiveMessage); true when it answered 0.
    template <class Message, class Payload> bool SendToView(Payload& payload) {
        return Message::Send(m_parameters.view, *this, &payload);
    }
    void ReportError(const std::string& text);
    [[nodiscard]] const DataFiller& Filler() const noexcept { return m_filler; }

private:
    static unsigned __stdcall ThreadEntry(void* self) noexcept;
    void Loop();
    void OnNewRun(std::unique_ptr<EngineParameters> parameters);
    [[nodiscard]] bool IsRawSockets() const;
    void InitInstance();
    void ExitInstance();
    void OnICMPThreadStart(uint32_t taskKey);
    bool InitIcmpDll();
    void DllEcho(uint32_t taskKey);

    EngineParameters m_parameters; // engine thread, once it runs
    DataFiller m_filler;
    const std::string m_implementation;
    const HWND m_view;
    const int m_clientIndex;
    uint32_t m_lastRun = 0; // view's thread: the serial of the run begun last
    fw::UniqueKernelHandle m_thread;
    fw::UniqueKernelHandle m_ready;
    DWORD m_threadId = 0;

    // Raw sockets: the window that owns the socket (the thread's main window).
    std::unique_ptr<CICMPWnd> m_wnd;

    // ICMP.DLL.
    using IcmpCreateFileFn = HANDLE(WINAPI*)();
    using IcmpCloseHandleFn = BOOL(WINAPI*)(HANDLE);
    using IcmpSendEchoFn = DWORD(WINAPI*)(HANDLE, ULONG, LPVOID, WORD, void*, LPVOID, DWORD, DWORD);
    fw::UniqueModule m_icmpDll;
    IcmpCreateFileFn m_icmpCreateFile = nullptr;
    IcmpCloseHandleFn m_icmpCloseHandle = nullptr;
    IcmpSendEchoFn m_icmpSendEcho = nullptr;
    // The library's echo handle, closed through the library's own IcmpCloseHandle; declared after
    // the library, so it goes first.
    class CEchoHandle {
    public:
        CEchoHandle() = default;
        ~CEchoHandle() { reset(); }
        CEchoHandle(const CEchoHandle&) = delete;
        CEchoHandle& operator=(const CEchoHandle&) = delete;
        void reset(HANDLE h = INVALID_HANDLE_VALUE, IcmpCloseHandleFn close = nullptr) noexcept {
            if (m_h != INVALID_HANDLE_VALUE && m_close) m_close(m_h);
            m_h = h;
            m_close = close;
        }
        [[nodiscard]] HANDLE get() const noexcept { return m_h; }
        [[nodiscard]] explicit operator bool() const noexcept { return m_h != INVALID_HANDLE_VALUE; }

    private:
        HANDLE m_h = INVALID_HANDLE_VALUE;
        IcmpCloseHandleFn m_close = nullptr;
    };
    CEchoHandle m_icmpHandle;
    std::vector<uint8_t> m_dllData, m_dllReply;
    ICMPEchoRecord m_record;
};

} // namespace icmp
