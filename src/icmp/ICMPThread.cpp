#include "icmp/ICMPThread.h"

#include "platform/Trace.h"
#include "framework/SystemTime.h"
#include "icmp/ICMPWnd.h"
#include "framework/Trace.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <ipexport.h>
#include <process.h>

#include <algorithm>

namespace icmp {

namespace {

constexpr DWORD kDllReplyBytes = 65592;
// IcmpSendEcho takes the data length as a 16-bit number and its reply must fit the buffer.
constexpr int kMaxDllData = 65500;
constexpr int32_t kIpPacketTooBig = 11009;
// Echoes taken together from the queue at most.
constexpr size_t kOrdersPerBatch = 256;

constexpr const char* kDllCause =
    "\r\nPossible cause:\r\nThe file ICMP.DLL is missing or not supported by this computers socket stack\r\n"
    "Vantorix also supports RAW sockets as an alternative to ICMP.DLL, refer to the help file for more "
    "information.";

std::string DottedAddress(const sockaddr_in& a) {
    const auto* b = reinterpret_cast<const uint8_t*>(&a.sin_addr);
    return platform::Format("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
}

// The filler decided once for the run: a file's bytes are read now, not at every echo.
DataFiller FillerFor(const std::string& setting, int dataLength) {
    if (!setting.empty() && platform::FileExists(setting)) {
        auto bytes = platform::ReadWholeFile(setting);
        std::string head = bytes.value_or(std::string());
        if (head.size() > static_cast<size_t>(std::max(dataLength, 0)))
            head.resize(static_cast<size_t>(dataLength));
        return DataFiller::FromFile(head);
    }
    return DataFiller::FromSetting(setting, std::nullopt);
}

} // namespace

CICMPThread::CICMPThread(EngineParameters parameters)
    : m_parameters(std::move(parameters)),
      m_filler(FillerFor(m_parameters.dataFiller, m_parameters.dataLength)),
      m_implementation(m_parameters.implementation), m_view(m_parameters.view),
      m_clientIndex(m_parameters.clientIndex) {}

CICMPThread::~CICMPThread() {
    if (m_thread) {
        PostQuit();
        while (!WaitEnded(INFINITE)) {
        }
    }
}

bool CICMPThread::Start(int priority) {
    m_ready.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!m_ready) return false;
    unsigned id = 0;
    auto handle = _beginthreadex(nullptr, 0, &CICMPThread::ThreadEntry, this, CREATE_SUSPENDED, &id);
    if (!handle) return false;
    m_thread.reset(reinterpret_cast<HANDLE>(handle));
    m_threadId = id;
    SetThreadPriority(m_thread.get(), priority);
    ResumeThread(m_thread.get());
    // The thread's queue exists once it signals; a message posted before would be lost.
    HANDLE wait[] = {m_ready.get(), m_thread.get()};
    WaitForMultipleObjects(2, wait, FALSE, INFINITE);
    return true;
}

uint32_t CICMPThread::BeginRun(const EngineParameters& parameters) {
    if (!m_threadId) return 0;
    auto run = std::make_unique<EngineParameters>(parameters);
    run->view = m_view;
    run->clientIndex = m_clientIndex;
    run->implementation = m_implementation;
    run->run = ++m_lastRun == 0 ? ++m_lastRun : m_lastRun;
    const uint32_t serial = run->run;
    // The engine takes the settings over; they come back to us only when the post fails.
    if (!PostThreadMessageW(m_threadId, engine_msg::NewRun, 0, reinterpret_cast<LPARAM>(run.get()))) return 0;
    run.release();
    return serial;
}

void CICMPThread::EndRun() {
    if (m_threadId) PostThreadMessageW(m_threadId, engine_msg::EndRun, 0, 0);
}

void CICMPThread::SetPriority(int priority) const {
    if (m_thread) SetThreadPriority(m_thread.get(), priority);
}

bool CICMPThread::PostStart(uint32_t taskKey) const {
    return engine_msg::PostStart(m_threadId, taskKey, m_lastRun);
}

void CICMPThread::PostQuit() const {
    if (m_threadId) PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
}

bool CICMPThread::WaitEnded(DWORD ms) const {
    if (!m_thread) return true;
    // The engine may be sending to this (the view's) thread while we wait: serve those sends.
    const DWORD start = GetTickCount();
    for (;;) {
        HANDLE h = m_thread.get();
        DWORD left = ms == INFINITE ? INFINITE : ms - std::min(ms, GetTickCount() - start);
        DWORD r = MsgWaitForMultipleObjects(1, &h, FALSE, left, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0) return true;
        if (r != WAIT_OBJECT_0 + 1) return false;
        MSG m;
        PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

unsigned __stdcall CICMPThread::ThreadEntry(void* self) noexcept {
    try {
        static_cast<CICMPThread*>(self)->Loop();
    } catch (...) {
        fw::TraceCaught("CICMPThread::Run()");
    }
    return 0;
}

void CICMPThread::Loop() {
    MSG m;
    PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // makes the queue
    SetEvent(m_ready.get());
    // No run until the view begins one: the settings the engine was made with are no run's.
    m_parameters.run = 0;
    InitInstance();
    for (;;) {
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            // Nothing else to do: the answers read meanwhile go to the view now, together.
            if (m_wnd) m_wnd->FlushReceived();
            if (GetMessageW(&m, nullptr, 0, 0) <= 0) break;
        } else if (m.message == WM_QUIT) {
            break;
        }
        if (m.hwnd == nullptr) {
            if (m.message == engine_msg::Start) {
                // An order of a run that has ended (or of none) is dropped.
                if (m_parameters.run != 0 && static_cast<uint32_t>(m.lParam) == m_parameters.run)
                    OnICMPThreadStart(static_cast<uint32_t>(m.wParam));
                continue;
            }
            if (m.message == engine_msg::NewRun) {
                OnNewRun(std::unique_ptr<EngineParameters>(reinterpret_cast<EngineParameters*>(m.lParam)));
                continue;
            }
            if (m.message == engine_msg::EndRun) {
                m_parameters.run = 0;
                if (m_wnd) m_wnd->NewRun();
                continue;
            }
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    ExitInstance();
    // Settings of runs posted but never begun belong to us.
    while (PeekMessageW(&m, nullptr, engine_msg::NewRun, engine_msg::NewRun, PM_REMOVE))
        if (m.hwnd == nullptr) delete reinterpret_cast<EngineParameters*>(m.lParam);
}

void CICMPThread::OnNewRun(std::unique_ptr<EngineParameters> parameters) {
    if (!parameters) return;
    m_parameters = std::move(*parameters);
    m_filler = FillerFor(m_parameters.dataFiller, m_parameters.dataLength);
    if (IsRawSockets()) {
        // The echoes of the run before are no longer anybody's; a socket that could not be had
        // is tried again (and its failure said again, to this run).
        if (m_wnd && m_wnd->Hwnd()) {
            m_wnd->NewRun();
            m_wnd->OpenSocket();
        }
        return;
    }
    if (!m_icmpHandle && !InitIcmpDll()) return;
    m_dllData.assign(static_cast<size_t>(std::clamp(m_parameters.dataLength, 0, kMaxDllData)) + 1, 0);
}

void CICMPThread::InitInstance() {
    VX_TRACE("CICMPThread::InitInstance() (#%d, %s)", __LINE__, VX_FILE);
    // The window is made now; the socket or the library at the first run, so that what cannot be
    // had is said to a run, once, and tried again at the next.
    if (IsRawSockets()) {
        m_wnd = std::make_unique<CICMPWnd>(*this);
        if (!m_wnd->Create())
            ReportError(platform::Format("Unable to start ICMP thread (Error %lu)", GetLastError()));
    }
}

bool CICMPThread::IsRawSockets() const {
    return m_implementation == "Raw Sockets";
}

bool CICMPThread::InitIcmpDll() {
    m_icmpDll.reset(LoadLibraryW(L"ICMP.DLL"));
    if (!m_icmpDll) {
        ReportError(platform::Format("Unable to load ICMP.DLL (Error %lu)", GetLastError()) + kDllCause);
        return false;
    }
    struct Entry {
        const char* name;
        FARPROC* slot;
    };
    const Entry entries[] = {{"IcmpCreateFile", reinterpret_cast<FARPROC*>(&m_icmpCreateFile)},
                             {"IcmpCloseHandle", reinterpret_cast<FARPROC*>(&m_icmpCloseHandle)},
                             {"IcmpSendEcho", reinterpret_cast<FARPROC*>(&m_icmpSendEcho)}};
    for (const Entry& e : entries) {
        *e.slot = GetProcAddress(m_icmpDll.get(), e.name);
        if (!*e.slot) {
            ReportError(platform::Format("Unable to locate %s (Error %lu)", e.name, GetLastError()) +
                        kDllCause);
            return false;
        }
    }
    m_icmpHandle.reset(m_icmpCreateFile(), m_icmpCloseHandle);
    if (!m_icmpHandle) {
        ReportError(platform::Format("The function 'IcmpCreateFile' returned error %lu", GetLastError()) +
                    kDllCause);
        return false;
    }
    m_dllData.assign(static_cast<size_t>(std::clamp(m_parameters.dataLength, 0, kMaxDllData)) + 1, 0);
    m_dllReply.assign(kDllReplyBytes, 0);
    return true;
}

void CICMPThread::ExitInstance() {
    VX_TRACE("CICMPThread::ExitInstance() (#%d, %s)", __LINE__, VX_FILE);
    m_wnd.reset();
    m_icmpHandle.reset();
    m_icmpDll.reset();
}

void CICMPThread::ReportError(const std::string& text) {
    engine_msg::ErrorMessage::Send(m_parameters.view, *this, &text);
}

void CICMPThread::OnICMPThreadStart(uint32_t taskKey) {
    const uint32_t run = m_parameters.run;
    if (IsRawSockets()) {
        // No Verify: the batch's GetData asks the view the same of each echo, in the same exchange.
        // Every order of this run already queued leaves with this one, back to back.
        std::vector<uint32_t> keys{taskKey};
        MSG m;
        while (keys.size() < kOrdersPerBatch &&
               PeekMessageW(&m, nullptr, engine_msg::Start, engine_msg::Start, PM_REMOVE))
            if (m.hwnd == nullptr && static_cast<uint32_t>(m.lParam) == run)
                keys.push_back(static_cast<uint32_t>(m.wParam));
        if (m_wnd && m_wnd->Hwnd()) m_wnd->StartBatch(keys);
        return;
    }
    if (!engine_msg::VerifyMessage::Send(m_parameters.view, *this, &run)) return;
    if (!m_icmpHandle || !m_icmpSendEcho) return;
    DllEcho(taskKey);
}

void CICMPThread::DllEcho(uint32_t taskKey) {
    ICMPEchoRecord& r = m_record;
    r = ICMPEchoRecord{};
    r.slot = taskKey;
    r.run = m_parameters.run;
    if (!SendToView<engine_msg::GetDataMessage>(r)) return;

    IP_OPTION_INFORMATION options{};
    options.Ttl = static_cast<UCHAR>(std::clamp(r.ttl, 1, 255));
    options.Flags = m_parameters.dontFragment ? IP_FLAG_DF : 0;

    const int length = std::max(m_parameters.dataLength, 0);
    const bool fits = length <= kMaxDllData;
    const size_t used = static_cast<size_t>(std::min(length, kMaxDllData));
    m_filler.Fill(std::span<uint8_t>(m_dllData.data(), used));
    if (used % 2) m_dllData[used] = 0;
    r.slot = taskKey;
    r.size = length;
    r.elapsed = 0;
    r.data = m_dllData.data();
    if (!SendToView<engine_msg::EchoLeavingMessage>(r)) return;
    platform::NetworkTrace(
        platform::Format("ICMP Message out (%s, ICMP.DLL)", DottedAddress(r.address).c_str()), used,
        m_dllData.data());

    DWORD replies = 0, error = 0;
    const uint32_t before = fw::ProgramClock(m_parameters.clock);
    if (fits) {
        replies = m_icmpSendEcho(m_icmpHandle.get(), r.address.sin_addr.s_addr, m_dllData.data(),
                                 static_cast<WORD>(used), &options, m_dllReply.data(), kDllReplyBytes,
                                 static_cast<DWORD>(m_parameters.timeoutSeconds) * 1000);
        error = replies ? 0 : GetLastError();
    } else {
        error = kIpPacketTooBig; // more than one echo request can carry; the row says so
    }
    r.elapsed = fw::ProgramClock(m_parameters.clock) - before;

    int received = 0;
    if (replies) {
        const auto* reply = reinterpret_cast<const ICMP_ECHO_REPLY*>(m_dllReply.data());
        received = std::min<int>(reply->DataSize + 28, static_cast<int>(kDllReplyBytes));
    }
    platform::NetworkTrace("ICMP Message in (ICMP.DLL)", static_cast<size_t>(received), m_dllReply.data());
    r.result = replies ? static_cast<int32_t>(replies) : static_cast<int32_t>(error);
    r.slot = taskKey;
    r.sequence = taskKey;
    r.size = received;
    r.data = m_dllReply.data();
    SendToView<engine_msg::ReceiveMessage>(r);
}

} // namespace icmp
