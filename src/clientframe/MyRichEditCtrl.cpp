#include "clientframe/MyRichEditCtrl.h"

#include "framework/Controls.h"
#include "framework/Trace.h"
#include "framework/Utf.h"

#include <richedit.h>

namespace clientframe {

namespace {

constexpr UINT_PTR kSubclassId = 0x5644; // any number unique among this control's subclasses
constexpr UINT_PTR kFlushTimer = 0x5645;
// Far beyond any output a client writes, yet a limit: the default of 32,767 characters would
// silently drop the end of a long run.
constexpr LPARAM kTextLimit = 0x3FFFFFFF;

HWND CreateRichEdit(HWND parent, int id, DWORD style) {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    auto menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
    // The application loads Msftedit.dll (or riched20.dll) once at start; tests and tools that
    // have no application object get it loaded here.
    for (const wchar_t* cls : {MSFTEDIT_CLASS, RICHEDIT_CLASSW}) {
        if (HWND h = CreateWindowExW(0, cls, L"", style, 0, 0, 0, 0, parent, menu, inst, nullptr)) return h;
    }
    static const bool loaded =
        LoadLibraryW(L"Msftedit.dll") != nullptr || LoadLibraryW(L"riched20.dll") != nullptr;
    if (!loaded) return nullptr;
    for (const wchar_t* cls : {MSFTEDIT_CLASS, RICHEDIT_CLASSW}) {
        if (HWND h = CreateWindowExW(0, cls, L"", style, 0, 0, 0, 0, parent, menu, inst, nullptr)) return h;
    }
    return nullptr;
}

} // namespace

CMyRichEditCtrl::~CMyRichEditCtrl() {
    Destroy();
}

bool CMyRichEditCtrl::Create(HWND parent, int id, bool horizontalScroll) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                  ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN;
    m_hwnd = CreateRichEdit(parent, id, style);
    if (!m_hwnd) return false;
    // Plain text with one undo level: an output pane has no use for formatting runs or a deep undo
    // history, and both cost memory per line.
    SendMessageW(m_hwnd, EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO | TM_MULTICODEPAGE, 0);
    SendMessageW(m_hwnd, EM_SETUNDOLIMIT, 0, 0);
    SendMessageW(m_hwnd, EM_EXLIMITTEXT, 0, kTextLimit);
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fw::DefaultGuiFont()), FALSE);
    SetWindowSubclass(m_hwnd, &CMyRichEditCtrl::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    SetHorizontalScroll(horizontalScroll);
    return true;
}

void CMyRichEditCtrl::Destroy() {
    if (m_hwnd && IsWindow(m_hwnd)) {
        RemoveWindowSubclass(m_hwnd, &CMyRichEditCtrl::SubclassProc, kSubclassId);
        DestroyWindow(m_hwnd);
    }
    m_hwnd = nullptr;
    m_pending.clear();
    m_timerSet = false;
}

void CMyRichEditCtrl::AppendText(std::string_view utf8) {
    if (!m_hwnd || utf8.empty()) return;
    m_pending += fw::ToWide(utf8);
    if (!m_batching || m_pending.size() >= kMaxBatchChars) {
        Flush();
        return;
    }
    if (!m_timerSet) {
        m_timerSet = SetTimer(m_hwnd, kFlushTimer, kFlushMs, nullptr) != 0;
        if (!m_timerSet) Flush();
    }
}

void CMyRichEditCtrl::Flush() {
    if (!m_hwnd) return;
    if (m_timerSet) KillTimer(m_hwnd, kFlushTimer);
    m_timerSet = false;
    if (m_pending.empty() || m_flushing) return;
    m_flushing = true; // the messages below must not flush again from the subclass procedure
    std::wstring text = std::move(m_pending);
    m_pending.clear();
    // Rich edit 4.1 and later treat a -1 start as "no selection"; the length is the end on every version.
    GETTEXTLENGTHEX gl{GTL_NUMCHARS | GTL_PRECISE, 1200};
    LRESULT end = SendMessageW(m_hwnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gl), 0);
    CHARRANGE caret{static_cast<LONG>(end), static_cast<LONG>(end)};
    SendMessageW(m_hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    SendMessageW(m_hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    end = SendMessageW(m_hwnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gl), 0);
    caret = {static_cast<LONG>(end), static_cast<LONG>(end)};
    SendMessageW(m_hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    SendMessageW(m_hwnd, EM_SCROLLCARET, 0, 0);
    m_flushing = false;
}

void CMyRichEditCtrl::SetBatching(bool on) {
    m_batching = on;
    if (!on) Flush();
}

std::string CMyRichEditCtrl::Text() {
    if (!m_hwnd) return {};
    Flush();
    GETTEXTLENGTHEX gl{GTL_NUMCHARS | GTL_PRECISE | GTL_USECRLF, 1200};
    LRESULT n = SendMessageW(m_hwnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gl), 0);
    if (n <= 0) return {};
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GETTEXTEX gt{};
    gt.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    gt.flags = GT_USECRLF;
    gt.codepage = 1200;
    LRESULT got = SendMessageW(m_hwnd, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gt),
                               reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return fw::ToUtf8(text);
}

int CMyRichEditCtrl::TextLength() {
    if (!m_hwnd) return 0;
    Flush();
    GETTEXTLENGTHEX gl{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<int>(SendMessageW(m_hwnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gl), 0));
}

bool CMyRichEditCtrl::EndsWithLineEnd() {
    int n = TextLength();
    if (n <= 0) return true;
    wchar_t last[2] = {};
    TEXTRANGEW range{};
    range.chrg = {n - 1, n};
    range.lpstrText = last;
    SendMessageW(m_hwnd, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    return last[0] == L'\r' || last[0] == L'\n';
}

void CMyRichEditCtrl::Clear() {
    if (!m_hwnd) return;
    m_pending.clear();
    if (m_timerSet) KillTimer(m_hwnd, kFlushTimer);
    m_timerSet = false;
    SetWindowTextW(m_hwnd, L"");
}

void CMyRichEditCtrl::SetHorizontalScroll(bool on) {
    if (!m_hwnd) return;
    // A line width of 1 means "no wrapping"; 0 wraps at the window's edge.
    SendMessageW(m_hwnd, EM_SETTARGETDEVICE, 0, on ? 1 : 0);
    if (!on) ShowScrollBar(m_hwnd, SB_HORZ, FALSE);
}

void CMyRichEditCtrl::SetTextMargins(int left, int top) {
    if (!m_hwnd) return;
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    rc.left += left;
    rc.top += top;
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    SendMessageW(m_hwnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rc));
}

void CMyRichEditCtrl::Enable(bool enable) const noexcept {
    if (m_hwnd) EnableWindow(m_hwnd, enable ? TRUE : FALSE);
}

void CMyRichEditCtrl::ShowContextMenu(POINT screen) {
    SetFocus(m_hwnd);
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kContextMenu));
    if (!menu) return;
    if (HMENU popup = GetSubMenu(menu, 0)) {
        HWND owner = GetAncestor(m_hwnd, GA_ROOT);
        TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x - 10, screen.y - 5, 0, owner, nullptr);
    }
    DestroyMenu(menu);
}

LRESULT CMyRichEditCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_TIMER:
        if (wParam == kFlushTimer) {
            Flush();
            return 0;
        }
        break;
    case WM_RBUTTONUP: {
        POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(m_hwnd, &pt);
        ShowContextMenu(pt);
        return 0;
    }
    // Whoever reads the text (another window, a test driver, the save command) sees all of it.
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case EM_GETTEXTEX:
    case EM_GETTEXTLENGTHEX:
    case EM_STREAMOUT:
    case EM_GETLINECOUNT:
        Flush();
        break;
    case WM_DESTROY:
        if (m_timerSet) KillTimer(m_hwnd, kFlushTimer);
        m_timerSet = false;
        break;
    case WM_NCDESTROY: {
        HWND h = m_hwnd;
        RemoveWindowSubclass(h, &CMyRichEditCtrl::SubclassProc, kSubclassId);
        m_hwnd = nullptr;
        m_pending.clear();
        return DefSubclassProc(h, msg, wParam, lParam);
    }
    default:
        break;
    }
    return DefSubclassProc(m_hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK CMyRichEditCtrl::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR self) noexcept {
    try {
        auto* ctrl = reinterpret_cast<CMyRichEditCtrl*>(self);
        if (ctrl && ctrl->m_hwnd == hwnd) return ctrl->OnMessage(msg, wParam, lParam);
    } catch (...) {
        // An exception must never unwind through the system's dispatcher.
        fw::TraceCaught("CMyRichEditCtrl::SubclassProc()");
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

} // namespace clientframe
