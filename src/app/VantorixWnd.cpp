#include "app/VantorixWnd.h"

#include "app/Messages.h"
#include "app/Vantorix.h"

namespace app {

namespace {
constexpr wchar_t kClassName[] = L"VantorixWndClass";
constexpr wchar_t kTitle[] = L"VantorixWnd";
} // namespace

bool CVantorixWnd::Create(const std::string& commandLine) {
    if (!RegisterWindowClass(kClassName)) return false;
    // A top-level window (not message-only) so that a second start can find it by its title.
    if (!CreateEx(WS_EX_TOOLWINDOW, kClassName, kTitle, WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr)) return false;
    OnStartClient(commandLine);
    return true;
}

void CVantorixWnd::OnStartClient(const std::string& commandLine) {
    if (commandLine.empty()) return;
    VX_TRACE("CVantorixWnd::OnStartClient() (#%d: %s)", __LINE__, commandLine.c_str());
    // Client windows are opened from here once the client registry exists; until then the line
    // is only recorded.
    m_commandLines.push_back(commandLine);
}

LRESULT CVantorixWnd::OnCopyData(const COPYDATASTRUCT* cds) {
    // Only our own hand-over is accepted, and only as a zero-terminated text that fits its size.
    if (!cds || cds->dwData != msg::kCopyDataCommandLine || cds->cbData == 0 || !cds->lpData) return FALSE;
    const char* text = static_cast<const char*>(cds->lpData);
    if (text[cds->cbData - 1] != '\0') {
        VX_TRACE("CVantorixWnd::OnCopyData() (#%d: Internal Error (no terminating zero))", __LINE__);
        return FALSE;
    }
    std::string line(text, cds->cbData - 1);
    line.resize(std::char_traits<char>::length(line.c_str()));
    VX_TRACE("CVantorixWnd::OnCopyData() (#%d, %s)", __LINE__, VX_FILE);
    OnStartClient(line);
    return TRUE;
}

LRESULT CVantorixWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COPYDATA:
        return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_CLOSE:
        DestroyWindow(Hwnd());
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return Default(msg, wParam, lParam);
    }
}

} // namespace app
