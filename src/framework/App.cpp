#include "framework/App.h"

#include "framework/Dialog.h"
#include "framework/Trace.h"

namespace fw {

int CApp::WinMain(HINSTANCE instance, const wchar_t* commandLine) {
    m_instance = instance;
    m_commandLine = commandLine ? commandLine : L"";
    bool ok = false;
    try {
        ok = InitInstance();
    } catch (...) {
        TraceCaught("CApp::InitInstance()");
        ok = false;
        m_exitCode = 1;
    }
    if (ok) m_exitCode = Run();
    try {
        return ExitInstance();
    } catch (...) {
        TraceCaught("CApp::ExitInstance()");
        return 1;
    }
}

bool CApp::PreTranslateMessage(MSG&) {
    return false;
}

int CApp::Run() {
    MSG msg;
    for (;;) {
        BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) return static_cast<int>(msg.wParam);
        if (r == -1) return 1;
        if (PreTranslateDialogMessage(msg) || PreTranslateMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace fw
