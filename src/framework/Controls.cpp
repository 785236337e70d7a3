// The control wrappers: creation styles in one place, and the few messages whose parameters are
// easy to get wrong (structure sizes, double-terminated strings, packed sizes).
#include "framework/Controls.h"

#include "framework/Utf.h"

#include <vector>

namespace fw {

namespace {

// Tooltip structures grew with each common-controls version; the version 5 size is accepted by
// every version, the larger one only by version 6.
UINT ToolInfoSize() noexcept {
    return TTTOOLINFOW_V2_SIZE;
}

} // namespace

bool InitCommonControlsOnce() noexcept {
    static const bool ok = [] {
        INITCOMMONCONTROLSEX icc{};
        icc.dwSize = sizeof(icc);
        icc.dwICC = ICC_WIN95_CLASSES | ICC_DATE_CLASSES;
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    return ok;
}

HFONT DefaultGuiFont() noexcept {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

SIZE MeasureText(HFONT font, std::string_view utf8) noexcept {
    SIZE size{};
    HDC dc = GetDC(nullptr);
    if (!dc) return size;
    HGDIOBJ old = SelectObject(dc, font);
    try {
        std::wstring text = ToWide(utf8);
        if (text.empty()) {
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            size.cy = tm.tmHeight;
        } else {
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        }
    } catch (...) {
        size = {};
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

// ---------------------------------------------------------------------------------------------
// CControl

void CControl::SetText(std::string_view utf8) const {
    SetWindowTextW(m_hwnd, ToWide(utf8).c_str());
}

std::string CControl::Text() const {
    int n = GetWindowTextLengthW(m_hwnd);
    if (n <= 0) return {};
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(m_hwnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return ToUtf8(text);
}

void CControl::MoveTo(int x, int y) const noexcept {
    SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CControl::Place(int x, int y, int width, int height) const noexcept {
    SetWindowPos(m_hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT CControl::RectIn(HWND other) const noexcept {
    RECT rc{};
    if (!GetWindowRect(m_hwnd, &rc)) return rc;
    MapWindowPoints(HWND_DESKTOP, other ? other : GetParent(m_hwnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

HWND CControl::CreateChild(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
                           HWND parent, int id, int x, int y, int width, int height) noexcept {
    InitCommonControlsOnce();
    return CreateWindowExW(exStyle, className, text, style | WS_CHILD, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                           nullptr);
}

// ---------------------------------------------------------------------------------------------
// CToolBar

CToolBar CToolBar::Create(HWND parent, int id) noexcept {
    // The owner sizes and places the bar (CCS_NORESIZE, CCS_NOPARENTALIGN); its embedded controls
    // are its children, so it clips them rather than painting over them.
    const DWORD style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                        TBSTYLE_LIST | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    CToolBar bar(CreateChild(TOOLBARCLASSNAMEW, L"", style, 0, parent, id, 0, 0, 0, 0));
    if (!bar) return bar;
    bar.Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    // Mixed buttons: every button has a text; it is drawn only for BTNS_SHOWTEXT buttons and is
    // the tooltip of the others.
    bar.Send(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_MIXEDBUTTONS);
    bar.SetFont(DefaultGuiFont());
    return bar;
}

int CToolBar::AddSystemImages(SystemImages set) const noexcept {
    auto count = [this] {
        auto list = reinterpret_cast<HIMAGELIST>(Send(TB_GETIMAGELIST));
        return list ? ImageList_GetImageCount(list) : 0;
    };
    const int first = count();
    const WPARAM bitmap = set == SystemImages::Standard ? IDB_STD_SMALL_COLOR : IDB_VIEW_SMALL_COLOR;
    Send(TB_LOADIMAGES, bitmap, reinterpret_cast<LPARAM>(HINST_COMMCTRL));
    return count() > first ? first : -1;
}

bool CToolBar::AddButton(const Button& button) const {
    INT_PTR text = -1;
    if (!button.text.empty()) {
        // The bar keeps its own copy of the string; the list must end with two zeros.
        std::wstring wide = ToWide(button.text);
        wide.push_back(L'\0');
        text = Send(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    TBBUTTON b{};
    b.iBitmap = button.image;
    b.idCommand = button.command;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = static_cast<BYTE>(BTNS_BUTTON | BTNS_AUTOSIZE | (button.dropDown ? BTNS_DROPDOWN : 0) |
                                  (button.showText ? BTNS_SHOWTEXT : 0));
    b.iString = text;
    return Send(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b)) != FALSE;
}

bool CToolBar::AddSeparator() const noexcept {
    return AddPlaceholder(0, 0);
}

bool CToolBar::AddPlaceholder(int id, int width) const noexcept {
    TBBUTTON b{};
    b.iBitmap = width; // a separator's width in pixels; 0 = the bar's default gap
    b.idCommand = id;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = BTNS_SEP;
    b.iString = -1;
    return Send(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b)) != FALSE;
}

int CToolBar::CommandToIndex(int command) const noexcept {
    return static_cast<int>(Send(TB_COMMANDTOINDEX, static_cast<WPARAM>(command)));
}

bool CToolBar::GetItem(int index, TBBUTTON& item) const noexcept {
    item = {};
    return Send(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != FALSE;
}

RECT CToolBar::ItemRect(int index) const noexcept {
    RECT rc{};
    if (!Send(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc))) rc = {};
    return rc;
}

void CToolBar::EnableButton(int command, bool enable) const noexcept {
    Send(TB_ENABLEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(enable ? TRUE : FALSE, 0));
}

bool CToolBar::IsButtonEnabled(int command) const noexcept {
    return Send(TB_ISBUTTONENABLED, static_cast<WPARAM>(command)) != FALSE;
}

void CToolBar::CheckButton(int command, bool check) const noexcept {
    Send(TB_CHECKBUTTON, static_cast<WPARAM>(command), MAKELPARAM(check ? TRUE : FALSE, 0));
}

bool CToolBar::IsButtonChecked(int command) const noexcept {
    return Send(TB_ISBUTTONCHECKED, static_cast<WPARAM>(command)) != FALSE;
}

void CToolBar::SetRowHeight(int height) const noexcept {
    const LRESULT size = Send(TB_GETBUTTONSIZE);
    Send(TB_SETBUTTONSIZE, 0, MAKELPARAM(LOWORD(size), height));
}

int CToolBar::NeededHeight() const noexcept {
    int bottom = RowHeight();
    for (int i = 0, n = ButtonCount(); i < n; ++i) {
        RECT rc = ItemRect(i);
        if (rc.bottom > bottom) bottom = rc.bottom;
    }
    return bottom + 2;
}

bool CToolBar::AddControlTip(HWND control, std::string_view text) const {
    HWND tips = ToolTips();
    if (!tips || !control) return false;
    std::wstring wide = ToWide(text);
    TOOLINFOW ti{};
    ti.cbSize = ToolInfoSize();
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = m_hwnd;
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    ti.lpszText = wide.data(); // copied by the tooltip control
    return SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) != FALSE;
}

std::string CToolBar::ControlTip(HWND control) const {
    HWND tips = ToolTips();
    if (!tips || !control) return {};
    // The common controls cap a stored tip at 80 characters for callers of version 5; ours are shorter.
    std::vector<wchar_t> buffer(512, L'\0');
    TOOLINFOW ti{};
    ti.cbSize = ToolInfoSize();
    ti.hwnd = m_hwnd;
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    ti.lpszText = buffer.data();
    SendMessageW(tips, TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&ti));
    buffer.back() = L'\0';
    return ToUtf8(buffer.data());
}

// ---------------------------------------------------------------------------------------------
// CLabel, CComboBox, CEdit, CUpDown

CLabel CLabel::Create(HWND parent, int id, std::string_view text) noexcept {
    HFONT font = DefaultGuiFont();
    const SIZE size = MeasureText(font, text);
    std::wstring wide;
    try {
        wide = ToWide(text);
    } catch (...) {
        return {};
    }
    CLabel label(CreateChild(WC_STATICW, wide.c_str(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, parent, id, 0,
                             0, size.cx, size.cy));
    if (label) label.SetFont(font);
    return label;
}

CComboBox CComboBox::Create(HWND parent, int id, Kind kind, int width, int dropHeight) noexcept {
    const DWORD style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL |
                        (kind == Kind::Editable ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST);
    CComboBox combo(CreateChild(WC_COMBOBOXW, L"", style, 0, parent, id, 0, 0, width, dropHeight));
    if (combo) combo.SetFont(DefaultGuiFont());
    return combo;
}

int CComboBox::AddString(std::string_view utf8) const {
    return static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(utf8).c_str())));
}

HWND CComboBox::EditWindow() const noexcept {
    if ((GetWindowLongPtrW(m_hwnd, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST) return nullptr;
    return FindWindowExW(m_hwnd, nullptr, WC_EDITW, nullptr);
}

CEdit CEdit::Create(HWND parent, int id, int width, int height) noexcept {
    const DWORD style = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
    CEdit edit(CreateChild(WC_EDITW, L"", style, 0, parent, id, 0, 0, width, height));
    if (edit) edit.SetFont(DefaultGuiFont());
    return edit;
}

CUpDown CUpDown::Create(HWND parent, int id) noexcept {
    const DWORD style =
        WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
    return CUpDown(CreateChild(UPDOWN_CLASSW, L"", style, 0, parent, id, 0, 0, 0, 0));
}

void CUpDown::GetRange(int& low, int& high) const noexcept {
    low = high = 0;
    Send(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
}

// ---------------------------------------------------------------------------------------------
// CStatusBar

CStatusBar CStatusBar::Create(HWND parent, int id) noexcept {
    CStatusBar bar(
        CreateChild(STATUSCLASSNAMEW, L"", WS_VISIBLE | SBARS_SIZEGRIP, 0, parent, id, 0, 0, 0, 0));
    if (bar) bar.SetFont(DefaultGuiFont());
    return bar;
}

bool CStatusBar::SetParts(std::span<const int> rightEdges) const noexcept {
    if (rightEdges.empty() || rightEdges.size() > 255) return false;
    return Send(SB_SETPARTS, rightEdges.size(), reinterpret_cast<LPARAM>(rightEdges.data())) != FALSE;
}

bool CStatusBar::SetPartText(int part, std::string_view utf8) const {
    return Send(SB_SETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(ToWide(utf8).c_str())) !=
           FALSE;
}

std::string CStatusBar::PartText(int part) const {
    const int n = LOWORD(Send(SB_GETTEXTLENGTHW, static_cast<WPARAM>(part)));
    if (n <= 0) return {};
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    Send(SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return ToUtf8(text);
}

int CStatusBar::Reposition() const noexcept {
    if (!m_hwnd || !(GetWindowLongPtrW(m_hwnd, GWL_STYLE) & WS_VISIBLE)) return 0;
    Send(WM_SIZE); // a status bar docks itself at its parent's bottom edge on any WM_SIZE
    RECT rc{};
    GetWindowRect(m_hwnd, &rc);
    return rc.bottom - rc.top;
}

int CComboBox::FindPrefix(std::string_view prefix) const {
    const std::wstring text = ToWide(prefix);
    LRESULT r = Send(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    return r == CB_ERR ? -1 : static_cast<int>(r);
}

std::string CComboBox::ItemText(int index) const {
    LRESULT len = Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (len == CB_ERR) return {};
    std::wstring text(static_cast<size_t>(len) + 1, L'\0');
    Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(len));
    return ToUtf8(text);
}

bool CDateTimePicker::Get(SYSTEMTIME& time) const noexcept {
    return Send(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) == GDT_VALID;
}

bool CDateTimePicker::Set(const SYSTEMTIME& time) const noexcept {
    return Send(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time)) != 0;
}

bool CDateTimePicker::SetFormat(std::wstring_view format) const {
    const std::wstring text(format);
    return Send(DTM_SETFORMATW, 0, format.empty() ? 0 : reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

bool CTab::InsertItem(int index, std::string_view text, LPARAM param) const {
    std::wstring wide = ToWide(text);
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = wide.data();
    item.lParam = param;
    return Send(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != -1;
}

LPARAM CTab::ItemParam(int index) const noexcept {
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    if (!Send(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return 0;
    return item.lParam;
}

std::string CTab::ItemText(int index) const {
    wchar_t text[128] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 128;
    if (!Send(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return {};
    return ToUtf8(text);
}

RECT CTab::PageArea() const noexcept {
    RECT rc = RectIn();
    Send(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
    return rc;
}

} // namespace fw
