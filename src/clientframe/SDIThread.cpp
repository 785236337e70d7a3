#include "clientframe/SDIThread.h"

#include "clientframe/Messages.h"
#include "clientframe/SDIFrame.h"
#include "framework/Dialog.h"
#include "framework/Trace.h"
#include "platform/Trace.h"

#include <ole2.h>
#include <process.h>

namespace clientframe {

namespace {
std::atomic<uintptr_t> g_nextSerial{1};
}

CSDIThread::CSDIThread(ClientIdentity identity, std::string commandLine, HWND mainWindow,
                       const ClientEnvironment& environment)
    : m_identity(identity), m_commandLine(std::move(commandLine)), m_mainWindow(mainWindow),
      m_environment(environment), m_serial(g_nextSerial++) {}

CSDIThread::~CSDIThread() = default;

bool CSDIThread::Start() {
    // A thread has no message queue until it first asks for one: a quit posted before that fails
    // and is lost, and whoever then waits for the thread to end waits for ever (Close All or Exit
    // right after New). So Start returns only once the new thread's queue exists, or it has ended.
    m_queueReady.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!m_queueReady) return false;
    unsigned id = 0;
    uintptr_t h = _beginthreadex(nullptr, 0, &CSDIThread::Entry, this, 0, &id);
    if (h == 0) {
        m_queueReady.reset();
        return false;
    }
    m_thread.reset(reinterpret_cast<HANDLE>(h));
    m_threadId = id;
    HANDLE waits[2] = {m_queueReady.get(), m_thread.get()};
    WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    // The thread has set it (and never looks at it again) or has ended.
    m_queueReady.reset();
    return true;
}

bool CSDIThread::PostQuit() const {
    return PostThreadMsg(WM_QUIT, 0, 0);
}

bool CSDIThread::PostThreadMsg(UINT msg, WPARAM wParam, LPARAM lParam) const {
    return m_threadId && PostThreadMessageW(m_threadId, msg, wParam, lParam);
}

unsigned __stdcall CSDIThread::Entry(void* self) noexcept {
    try {
        return static_cast<unsigned>(static_cast<CSDIThread*>(self)->Run());
    } catch (...) {
        fw::TraceCaught("CSDIThread::Run()");
        return 1;
    }
}

int CSDIThread::Run() {
    // Make sure this thread has a message queue before anyone posts to it.
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    SetEvent(m_queueReady.get());
    const int code = InitInstance() ? Pump() : 0;
    ExitInstance();
    return code;
}

int CSDIThread::Pump() {
    // Messages are taken with PeekMessage until it finds the queue empty, and only then waited
    // for: the failed take is how an empty queue is seen, so the buttons follow what the messages
    // changed without a second look at the queue after every message. Each look is a round trip
    // to the system (under Wine, a wineserver request), and during a port scan every socket
    // notification is a message: a look per message cost about as much as one of the probe's own
    // socket calls.
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            Dispatch(msg);
        }
        if (m_frame) m_frame->OnIdle();
        // Returns at once for anything that came after the failed take (OnIdle's own posts too).
        if (!WaitMessage()) return 1;
    }
}

void CSDIThread::Dispatch(MSG& msg) {
    if (msg.hwnd == nullptr && msg.message == msg::RefreshThread) {
        if (m_frame && m_frame->Hwnd()) PostMessageW(m_frame->Hwnd(), WM_COMMAND, 33208, 0);
        return;
    }
    if (fw::PreTranslateDialogMessage(msg)) return;
    if (m_frame && m_frame->PreTranslateMessage(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

bool CSDIThread::InitInstance() {
    VX_TRACE("CSDIThread::InitInstance() (#%d, %s)", __LINE__, VX_FILE);
    if (!(m_environment.noOle && m_environment.noOle->load())) {
        if (FAILED(OleInitialize(nullptr))) {
            VX_TRACE("CSDIThread::InitInstance() (#%d: Internal Error (AfxOleInit))", __LINE__);
            return false;
        }
        m_oleStarted = true;
    }
    m_frame = std::make_unique<CSDIFrame>(m_identity, m_mainWindow, m_environment);
    if (!m_frame->Create(m_commandLine)) {
        VX_TRACE("CSDIThread::InitInstance() (#%d: Internal Error)", __LINE__);
        m_frame.reset();
        return false;
    }
    return true;
}

void CSDIThread::ExitInstance() {
    if (m_frame) {
        if (m_frame->Hwnd()) SendMessageW(m_frame->Hwnd(), WM_CLOSE, 0, 0);
        m_frame.reset();
    }
    if (m_oleStarted) OleUninitialize();
    // The main window waits for this thread and deletes the object; index 0 says "find me by thread".
    PostMessageW(m_mainWindow, msg::TerminateClient, 0, static_cast<LPARAM>(m_serial));
}

} // namespace clientframe
