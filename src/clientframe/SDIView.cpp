#include "clientframe/SDIView.h"

#include "app/Messages.h"
#include "app/core/CommandLine.h"

namespace clientframe {

namespace {
constexpr wchar_t kViewClass[] = L"VantorixView";
}

bool CSDIView::Create(HWND frame, int id) {
    if (!RegisterWindowClass(kViewClass, 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1))) return false;
    return CreateEx(0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, frame,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void CSDIView::ApplyCommandLine(const std::string& commandLine) { m_commandLine = commandLine; }

std::string CSDIView::AddressText() const { return app::FilterCommandLine(m_commandLine, "Address").value_or(""); }

LRESULT CSDIView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        m_output = CreateWindowExW(0, L"EDIT", L"",
                                   WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                   0, 0, 0, 0, Hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(m_output, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return 0;
    case WM_SIZE:
        if (m_output) MoveWindow(m_output, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case msg::SettingsChanged:
    case msg::MailMarkedRead:
        return 0;
    default:
        return Default(msg, wParam, lParam);
    }
}

} // namespace clientframe
