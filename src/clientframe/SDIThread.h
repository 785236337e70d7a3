// A client's user-interface thread: it owns the client's frame (and through it the view) and runs
// their message loop. The main window creates the object, starts it, and after the thread has
// ended (it posts TerminateClient as it exits) waits for it and deletes the object.
#pragma once

#include "clientframe/ClientEnvironment.h"
#include "framework/UniqueHandle.h"

#include <atomic>
#include <memory>
#include <string>

namespace clientframe {

class CSDIFrame;

class CSDIThread {
public:
    // `environment` must outlive the thread.
    CSDIThread(ClientIdentity identity, std::string commandLine, HWND mainWindow,
               const ClientEnvironment& environment);
    ~CSDIThread();
    CSDIThread(const CSDIThread&) = delete;
    CSDIThread& operator=(const CSDIThread&) = delete;

    // Starts the thread and returns once its message queue exists (so a quit posted right after
    // cannot be lost); false when it could not be created.
    bool Start();
    // Asks the thread to end (WM_QUIT to its loop). Any thread. False when the post failed: the
    // thread has ended already, or its queue is full (try again after a while).
    [[nodiscard]] bool PostQuit() const;
    // Posts a message to the thread itself (WM_APP+0x2A refresh). Any thread. False on failure.
    bool PostThreadMsg(UINT msg, WPARAM wParam, LPARAM lParam) const;
    [[nodiscard]] HANDLE Handle() const { return m_thread.get(); }
    [[nodiscard]] DWORD ThreadId() const { return m_threadId; }
    [[nodiscard]] int Index() const { return m_identity.index; }
    // A number no other thread object of this run has: the identity the thread reports as it ends.
    // (An address could already belong to a newer thread object when a late report arrives.)
    [[nodiscard]] uintptr_t Serial() const { return m_serial; }

private:
    static unsigned __stdcall Entry(void* self) noexcept;
    int Run();
    // The message loop: until WM_QUIT (its code) or a failed wait (1).
    int Pump();
    void Dispatch(MSG& msg);
    bool InitInstance();
    void ExitInstance();

    ClientIdentity m_identity;
    std::string m_commandLine;
    HWND m_mainWindow;
    const ClientEnvironment& m_environment;
    fw::UniqueKernelHandle m_thread;
    DWORD m_threadId = 0;
    fw::UniqueKernelHandle m_queueReady; // Start's event, set by the thread once its queue exists
    std::unique_ptr<CSDIFrame> m_frame;
    bool m_oleStarted = false;
    uintptr_t m_serial;
};

} // namespace clientframe
