#include "framework/Window.h"

#include "framework/Trace.h"

#include <mutex>

namespace fw {

CWindow::~CWindow() { Destroy(); }

void CWindow::Destroy() {
    if (m_hwnd && IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

bool CWindow::RegisterWindowClass(const wchar_t* className, UINT style, HICON icon, HBRUSH background,
                                  const wchar_t* menu) {
    // One registration at a time in the process: when two client threads registered the same
    // class at once, the loser's failed registration under Wine took the winner's class name with
    // it, and the next CreateWindowEx of that class failed with ERROR_CLASS_DOES_NOT_EXIST (a
    // client's frame, now and then, when clients started quickly one after another).
    static std::mutex registering;
    const std::lock_guard<std::mutex> lock(registering);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    HINSTANCE inst = GetModuleHandleW(nullptr);
    if (GetClassInfoExW(inst, className, &wc)) return true;
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = &CWindow::Thunk;
    wc.hInstance = inst;
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = background;
    wc.lpszMenuName = menu;
    wc.lpszClassName = className;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool CWindow::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                       int w, int h, HWND parent, HMENU menu) {
    HWND hwnd = CreateWindowExW(exStyle, className, title, style, x, y, w, h, parent, menu,
                                GetModuleHandleW(nullptr), this);
    return hwnd != nullptr;
}

LRESULT CWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) { return Default(msg, wParam, lParam); }

LRESULT CALLBACK CWindow::Thunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    CWindow* self = nullptr;
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        self = static_cast<CWindow*>(cs->lpCreateParams);
        if (self) {
            self->m_hwnd = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<CWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    try {
        LRESULT r = self->WindowProc(msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            self->m_hwnd = nullptr;
            self->OnFinalDestroy();
        }
        return r;
    } catch (...) {
        // An exception must never unwind through the system's dispatcher; the message is dropped,
        // and the trace says what was thrown.
        TraceCaught("CWindow::Thunk()");
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace fw
