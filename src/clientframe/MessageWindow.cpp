#include "clientframe/MessageWindow.h"

#include "framework/Controls.h"
#include "framework/Utf.h"
#include "framework/Window.h"

#include <algorithm>

namespace clientframe {

namespace {

constexpr wchar_t kClass[] = L"VantorixMessageWindow";
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kMaxTextWidth = 480;

class CMessageWindow final : public fw::CWindow {
public:
    explicit CMessageWindow(std::wstring text) : m_text(std::move(text)) {}

    bool Create(HWND owner) {
        if (!RegisterWindowClass(kClass, 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
            return false;
        // Size the window to its text in the GUI font, wrapped at kMaxTextWidth.
        RECT textRect{0, 0, kMaxTextWidth, 0};
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, fw::DefaultGuiFont());
        DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &textRect,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        m_textWidth = std::max<int>(textRect.right, 160);
        m_textHeight = std::max<int>(textRect.bottom, kIconSize);
        int clientW = kMargin * 3 + kIconSize + m_textWidth;
        int clientH = kMargin * 3 + m_textHeight + kButtonHeight;
        DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        RECT frame{0, 0, clientW, clientH};
        AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
        int w = frame.right - frame.left, h = frame.bottom - frame.top;
        RECT area{};
        if (owner)
            GetWindowRect(owner, &area);
        else
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        int x = area.left + std::max<int>(0, (area.right - area.left - w) / 2);
        int y = area.top + std::max<int>(0, (area.bottom - area.top - h) / 2);
        return CreateEx(WS_EX_DLGMODALFRAME, kClass, kMessageWindowTitle, style, x, y, w, h, owner, nullptr);
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
        case WM_CREATE: {
            HINSTANCE inst = GetModuleHandleW(nullptr);
            HWND icon = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ICON, kMargin, kMargin,
                                        kIconSize, kIconSize, Hwnd(), nullptr, inst, nullptr);
            SendMessageW(
                icon, STM_SETICON,
                reinterpret_cast<WPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_EXCLAMATION))), 0);
            HWND text = CreateWindowExW(0, L"STATIC", m_text.c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX,
                                        kMargin * 2 + kIconSize, kMargin, m_textWidth, m_textHeight, Hwnd(),
                                        nullptr, inst, nullptr);
            SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(fw::DefaultGuiFont()), FALSE);
            RECT rc;
            GetClientRect(Hwnd(), &rc);
            m_ok = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                   (rc.right - kButtonWidth) / 2, rc.bottom - kMargin - kButtonHeight,
                                   kButtonWidth, kButtonHeight, Hwnd(),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), inst, nullptr);
            SendMessageW(m_ok, WM_SETFONT, reinterpret_cast<WPARAM>(fw::DefaultGuiFont()), FALSE);
            // The button hands Enter and Esc to us (no dialog manager runs on a client's loop).
            SetWindowSubclass(m_ok, &ButtonProc, 1, 0);
            MessageBeep(MB_ICONEXCLAMATION);
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && m_ok) SetFocus(m_ok);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) DestroyWindow(Hwnd());
            return 0;
        case WM_CLOSE:
            DestroyWindow(Hwnd());
            return 0;
        default:
            return Default(msg, wParam, lParam);
        }
    }
    void OnFinalDestroy() override {
        if (m_ownsSelf) delete this;
    }

public:
    // Set once the window exists; from then on it frees itself when destroyed.
    bool m_ownsSelf = false;

private:
    static LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR) noexcept {
        if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS | DefSubclassProc(hwnd, msg, wParam, lParam);
        if (msg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            PostMessageW(GetParent(hwnd), WM_COMMAND, IDOK, 0);
            return 0;
        }
        if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &ButtonProc, id);
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }

    std::wstring m_text;
    int m_textWidth = 0;
    int m_textHeight = 0;
    HWND m_ok = nullptr;
};

} // namespace

HWND ShowMessageWindow(HWND owner, std::string_view text) {
    auto* window = new CMessageWindow(fw::ToWide(text));
    if (!window->Create(owner)) {
        delete window;
        return nullptr;
    }
    window->m_ownsSelf = true;
    HWND hwnd = window->Hwnd();
    ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

} // namespace clientframe
