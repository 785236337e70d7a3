// Base of every window whose procedure is a member function. One static thunk per class: at
// WM_NCCREATE the object pointer from CreateWindowEx's lpParam goes into GWLP_USERDATA; later
// messages reach the virtual WindowProc, which calls named OnXxx handlers. No global window map,
// so windows on different threads need no locks. The object owns its HWND: destroying the object
// destroys the window (call it on the window's own thread).
#pragma once

#include "framework/Win32.h"

namespace fw {

class CWindow {
public:
    CWindow() = default;
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    [[nodiscard]] HWND Hwnd() const noexcept { return m_hwnd; }

    // Registers a window class whose procedure is the thunk; true when registered or already there.
    static bool RegisterWindowClass(const wchar_t* className, UINT style = 0, HICON icon = nullptr,
                                    HBRUSH background = nullptr, const wchar_t* menu = nullptr);

    // Creates the window; false (with GetLastError set by the system) on failure.
    bool CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int w,
                  int h, HWND parent, HMENU menu);
    void Destroy();

protected:
    // Handlers return the message's result; the default passes everything to DefWindowProcW.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProcW(m_hwnd, msg, wParam, lParam); }
    // Called after the window is gone (WM_NCDESTROY); the object may delete itself here.
    virtual void OnFinalDestroy() {}

private:
    static LRESULT CALLBACK Thunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
    HWND m_hwnd = nullptr;
};

} // namespace fw
