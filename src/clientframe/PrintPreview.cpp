#include "clientframe/PrintPreview.h"

#include "framework/Utf.h"
#include "platform/Text.h"
#include "platform/Trace.h"

#include <windowsx.h>

#include <algorithm>

namespace clientframe {

namespace {

constexpr int kBarHeight = 36;
constexpr int kGap = 12;

// Draws on a window's DC whose logical units are the printer's device units.
class CScreenTarget final : public IPrintTarget {
public:
    explicit CScreenTarget(HDC dc) : m_dc(dc) {}
    bool OpenDocument(std::string_view) override { return true; }
    bool OpenPage() override { return true; }
    bool Text(int x, int y, std::string_view text, TextAlign align) override {
        CGdiPrintTarget gdi(m_dc);
        return gdi.Text(x, y, text, align);
    }
    bool ClosePage() override { return true; }
    bool CloseDocument() override { return true; }
    void Abort() override {}

private:
    HDC m_dc;
};

} // namespace

CPrintPreview::CPrintPreview(PreparedPrint prepared, PrinterPage page, std::function<void()> print)
    : m_prepared(std::move(prepared)), m_page(page), m_print(std::move(print)) {}

CPrintPreview::~CPrintPreview() {
    Destroy();
}

bool CPrintPreview::Create(HWND owner, std::string_view title) {
    const wchar_t* cls = L"VantorixPrintPreview";
    if (!RegisterWindowClass(cls, CS_HREDRAW | CS_VREDRAW, nullptr,
                             reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1)))
        return false;
    m_title = std::string(title) + " - Print Preview";
    if (!CreateEx(0, cls, fw::ToWide(m_title).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VSCROLL,
                  120, 80, 700, 820, owner, nullptr))
        return false;
    const struct {
        int id;
        const wchar_t* text;
    } buttons[] = {{kPrint, L"&Print..."},
                   {kPrevious, L"P&revious Page"},
                   {kNext, L"&Next Page"},
                   {kZoom, L"&Zoom"},
                   {kClose, L"&Close"}};
    for (size_t i = 0; i < std::size(buttons); ++i)
        m_buttons[i] = CreateWindowExW(
            0, L"BUTTON", buttons[i].text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 0, Hwnd(),
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(buttons[i].id)), GetModuleHandleW(nullptr), nullptr);
    HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (HWND b : m_buttons)
        SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(gui), FALSE);
    Show(0);
    ShowWindow(Hwnd(), SW_SHOW);
    return true;
}

void CPrintPreview::Show(int index) {
    const int pages = static_cast<int>(m_prepared.pages.size());
    m_current = std::clamp(index, 0, std::max(0, pages - 1));
    m_scrollY = 0;
    EnableWindow(m_buttons[1], m_current > 0);
    EnableWindow(m_buttons[2], m_current + 1 < pages);
    SetWindowTextW(m_buttons[3], m_zoomed ? L"&Zoom Out" : L"&Zoom In");
    // The title says which page is shown: "Ping - Print Preview - Page 1 of 5".
    const std::string status = platform::Format("Page %d of %d", m_current + 1, pages);
    SetWindowTextW(Hwnd(), fw::ToWide(m_title + " - " + status).c_str());
    InvalidateRect(Hwnd(), nullptr, TRUE);
    VX_TRACE("CPrintPreview::Show() (%s)", status.c_str());
}

void CPrintPreview::LayOutButtons(int width) {
    const int w = 96, h = 24;
    int x = kGap;
    for (HWND b : m_buttons) {
        MoveWindow(b, x, (kBarHeight - h) / 2, w, h, TRUE);
        x += w + 6;
    }
    (void)width;
}

RECT CPrintPreview::PageRect() const {
    RECT rc;
    GetClientRect(Hwnd(), &rc);
    const int availW = std::max(1, static_cast<int>(rc.right) - 2 * kGap);
    const int availH = std::max(1, static_cast<int>(rc.bottom) - kBarHeight - 2 * kGap);
    const int pw = std::max(1, m_page.physicalWidth), ph = std::max(1, m_page.physicalHeight);
    int w, h;
    if (m_zoomed) {
        // Full size: the sheet at the screen's resolution.
        HDC screen = GetDC(Hwnd());
        w = MulDiv(pw, GetDeviceCaps(screen, LOGPIXELSX), std::max(1, m_page.dpiX));
        h = MulDiv(ph, GetDeviceCaps(screen, LOGPIXELSY), std::max(1, m_page.dpiY));
        ReleaseDC(Hwnd(), screen);
    } else if (static_cast<long long>(availW) * ph <= static_cast<long long>(availH) * pw) {
        w = availW;
        h = MulDiv(availW, ph, pw);
    } else {
        h = availH;
        w = MulDiv(availH, pw, ph);
    }
    const int left = std::max(kGap, (static_cast<int>(rc.right) - w) / 2);
    const int top = kBarHeight + kGap - m_scrollY;
    return {left, top, left + w, top + h};
}

void CPrintPreview::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Hwnd(), &ps);
    const RECT page = PageRect();
    FillRect(dc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(dc, &page, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (!m_prepared.pages.empty()) {
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, page.left, page.top, page.right, page.bottom);
        // Logical units are the printer's device units, counted from its printable origin.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, m_page.physicalWidth, m_page.physicalHeight, nullptr);
        SetViewportExtEx(dc, page.right - page.left, page.bottom - page.top, nullptr);
        SetWindowOrgEx(dc, -m_page.offsetX, -m_page.offsetY, nullptr);
        SetViewportOrgEx(dc, page.left, page.top, nullptr);
        SelectObject(dc, m_prepared.font.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        CScreenTarget target(dc);
        (void)DrawPage(target, m_prepared.layout, m_prepared.texts,
                       m_prepared.pages[static_cast<size_t>(m_current)]);
        RestoreDC(dc, saved);
    }
    EndPaint(Hwnd(), &ps);
}

LRESULT CPrintPreview::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SIZE:
        LayOutButtons(GET_X_LPARAM(lParam));
        InvalidateRect(Hwnd(), nullptr, TRUE);
        return 0;
    case WM_MOUSEWHEEL:
        if (m_zoomed) {
            m_scrollY = std::max(0, m_scrollY - GET_WHEEL_DELTA_WPARAM(wParam));
            InvalidateRect(Hwnd(), nullptr, TRUE);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_NEXT) Show(m_current + 1);
        if (wParam == VK_PRIOR) Show(m_current - 1);
        if (wParam == VK_ESCAPE) DestroyWindow(Hwnd());
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kPrint: {
            auto print = m_print;
            DestroyWindow(Hwnd());
            if (print) print();
            return 0;
        }
        case kPrevious:
            Show(m_current - 1);
            return 0;
        case kNext:
            Show(m_current + 1);
            return 0;
        case kZoom:
            m_zoomed = !m_zoomed;
            Show(m_current);
            return 0;
        case kClose:
            DestroyWindow(Hwnd());
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return Default(message, wParam, lParam);
}

} // namespace clientframe
