// Thin wrappers over the common controls the frames and views use: tool bar, combo box, edit,
// up-down and status bar. A wrapper is a non-owning view of a child window: copying it copies the
// handle, and the parent window destroys the control. Call a wrapper only on the thread that owns
// the control's window. Texts are UTF-8 on our side, UTF-16 at the API.
#pragma once

#include "framework/Win32.h"

#include <span>
#include <string>
#include <string_view>

namespace fw {

// Registers the common control classes (bars, up-downs, list views, tabs, date pickers, ...) once
// per process; later calls only return the first result. Safe from any thread.
bool InitCommonControlsOnce() noexcept;

// The font every bar and field uses: the system's default GUI font (a stock object, never deleted).
[[nodiscard]] HFONT DefaultGuiFont() noexcept;

// Pixel width and height of a single line of text in a font.
[[nodiscard]] SIZE MeasureText(HFONT font, std::string_view utf8) noexcept;

class CControl {
public:
    CControl() noexcept = default;
    explicit CControl(HWND hwnd) noexcept : m_hwnd(hwnd) {}

    [[nodiscard]] HWND Hwnd() const noexcept { return m_hwnd; }
    [[nodiscard]] explicit operator bool() const noexcept { return m_hwnd != nullptr; }
    [[nodiscard]] int Id() const noexcept { return GetDlgCtrlID(m_hwnd); }

    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept {
        return SendMessageW(m_hwnd, msg, wParam, lParam);
    }
    void Enable(bool enable) const noexcept { EnableWindow(m_hwnd, enable ? TRUE : FALSE); }
    [[nodiscard]] bool IsEnabled() const noexcept { return IsWindowEnabled(m_hwnd) != FALSE; }
    void SetFont(HFONT font) const noexcept { Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }
    void SetText(std::string_view utf8) const;
    [[nodiscard]] std::string Text() const;
    // Moves the control within its parent's client area; size unchanged.
    void MoveTo(int x, int y) const noexcept;
    // Moves and sizes the control within its parent's client area.
    void Place(int x, int y, int width, int height) const noexcept;
    // The control's window rectangle in the client coordinates of another window (its parent when
    // `other` is null).
    [[nodiscard]] RECT RectIn(HWND other = nullptr) const noexcept;

protected:
    // CreateWindowExW for a child with the given control id; null on failure.
    static HWND CreateChild(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
                            HWND parent, int id, int x, int y, int width, int height) noexcept;

    HWND m_hwnd = nullptr;
};

// A flat tool bar with tooltips whose text is drawn to the right of the image. The parent of the bar
// receives its WM_COMMAND and WM_NOTIFY messages; the bar also passes on the WM_COMMAND
// notifications of the controls embedded in it. It neither sizes nor places itself: its owner does.
class CToolBar : public CControl {
public:
    using CControl::CControl;

    // The system's small image sets (IDB_STD_SMALL_COLOR, IDB_VIEW_SMALL_COLOR).
    enum class SystemImages { Standard, View };

    struct Button {
        int command = 0;
        int image = I_IMAGENONE; // an index returned by AddSystemImages plus the image's offset
        std::string_view text;   // short name: drawn when showText, else the button's tooltip
        bool dropDown = false;   // a split button whose arrow sends TBN_DROPDOWN
        bool showText = false;   // draw the text beside (or instead of) the image
    };

    static CToolBar Create(HWND parent, int id) noexcept;

    // Appends a system image set to the bar's image list; the index of its first image, or -1.
    int AddSystemImages(SystemImages set) const noexcept;
    bool AddButton(const Button& button) const;
    bool AddSeparator() const noexcept;
    // A separator slot `width` pixels wide carrying `id`, over which the owner places a control.
    bool AddPlaceholder(int id, int width) const noexcept;

    [[nodiscard]] int ButtonCount() const noexcept { return static_cast<int>(Send(TB_BUTTONCOUNT)); }
    // -1 when no item carries the command (or placeholder id).
    [[nodiscard]] int CommandToIndex(int command) const noexcept;
    // The item's command (0 for a plain separator), its style (BTNS_*) and whether it is a separator.
    [[nodiscard]] bool GetItem(int index, TBBUTTON& item) const noexcept;
    // The item's rectangle in the bar's client coordinates; empty for a bad index.
    [[nodiscard]] RECT ItemRect(int index) const noexcept;

    void EnableButton(int command, bool enable) const noexcept;
    [[nodiscard]] bool IsButtonEnabled(int command) const noexcept;
    void CheckButton(int command, bool check) const noexcept;
    [[nodiscard]] bool IsButtonChecked(int command) const noexcept;

    // Height of a row of buttons; SetRowHeight keeps the button width the bar chose.
    [[nodiscard]] int RowHeight() const noexcept { return HIWORD(Send(TB_GETBUTTONSIZE)); }
    void SetRowHeight(int height) const noexcept;
    // Height the bar needs to show its items: the lowest item bottom plus the bar's border.
    [[nodiscard]] int NeededHeight() const noexcept;

    [[nodiscard]] HWND ToolTips() const noexcept { return reinterpret_cast<HWND>(Send(TB_GETTOOLTIPS)); }
    // Shows `text` as the tooltip of a control embedded in the bar.
    bool AddControlTip(HWND control, std::string_view text) const;
    // The tooltip text registered for an embedded control; empty when it has none.
    [[nodiscard]] std::string ControlTip(HWND control) const;
};

// A single line of static text (no mnemonic prefix), sized to its text in the default GUI font.
class CLabel : public CControl {
public:
    using CControl::CControl;

    static CLabel Create(HWND parent, int id, std::string_view text) noexcept;
};

class CComboBox : public CControl {
public:
    using CControl::CControl;

    enum class Kind {
        Editable, // CBS_DROPDOWN with automatic horizontal scroll: the user may type
        List,     // CBS_DROPDOWNLIST: fixed choices only
    };

    // A combo box `width` pixels wide whose list drops `dropHeight` pixels; vertical scroll bar.
    static CComboBox Create(HWND parent, int id, Kind kind, int width, int dropHeight) noexcept;

    int AddString(std::string_view utf8) const;
    void ResetContent() const noexcept { Send(CB_RESETCONTENT); }
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(Send(CB_GETCOUNT)); }
    [[nodiscard]] int CurSel() const noexcept { return static_cast<int>(Send(CB_GETCURSEL)); }
    bool SetCurSel(int index) const noexcept {
        return Send(CB_SETCURSEL, static_cast<WPARAM>(index)) != CB_ERR;
    }
    void ShowDropDown(bool show) const noexcept { Send(CB_SHOWDROPDOWN, show ? TRUE : FALSE); }
    [[nodiscard]] bool IsDroppedDown() const noexcept { return Send(CB_GETDROPPEDSTATE) != FALSE; }
    // The edit control inside an editable combo box; null for a drop-down list.
    [[nodiscard]] HWND EditWindow() const noexcept;
    // The first item that begins with `prefix` (without regard to case), searching from the top;
    // -1 when none does. The list box's own search, so it matches what typing in the list finds.
    [[nodiscard]] int FindPrefix(std::string_view prefix) const;
    // The item's text; empty for a bad index.
    [[nodiscard]] std::string ItemText(int index) const;
};

// A check box or radio button.
class CCheckBox : public CControl {
public:
    using CControl::CControl;

    [[nodiscard]] bool Checked() const noexcept { return Send(BM_GETCHECK) == BST_CHECKED; }
    void SetChecked(bool checked) const noexcept { Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }
};

// A date and time picker: the date (or the time, with DTS_TIMEFORMAT) as a SYSTEMTIME.
class CDateTimePicker : public CControl {
public:
    using CControl::CControl;

    // False when the control holds no value (a picker with DTS_SHOWNONE whose box is unticked).
    [[nodiscard]] bool Get(SYSTEMTIME& time) const noexcept;
    bool Set(const SYSTEMTIME& time) const noexcept;
    // A strftime-like display format such as "MM'/'dd'/'yyyy"; empty restores the default.
    bool SetFormat(std::wstring_view format) const;
};

// A tab control whose items carry a parameter (the page object of a tabbed dialog).
class CTab : public CControl {
public:
    using CControl::CControl;

    bool InsertItem(int index, std::string_view text, LPARAM param) const;
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(Send(TCM_GETITEMCOUNT)); }
    [[nodiscard]] int CurSel() const noexcept { return static_cast<int>(Send(TCM_GETCURSEL)); }
    // Selects without sending TCN_SELCHANGING/TCN_SELCHANGE; the previous selection or -1.
    int SetCurSel(int index) const noexcept {
        return static_cast<int>(Send(TCM_SETCURSEL, static_cast<WPARAM>(index)));
    }
    [[nodiscard]] LPARAM ItemParam(int index) const noexcept;
    [[nodiscard]] std::string ItemText(int index) const;
    // The area the pages cover, in the client coordinates of the tab's parent: the display area
    // below the tab row.
    [[nodiscard]] RECT PageArea() const noexcept;
};

class CEdit : public CControl {
public:
    using CControl::CControl;

    // A single-line edit with a border, tab stop and automatic horizontal scroll.
    static CEdit Create(HWND parent, int id, int width, int height) noexcept;

    void SetSel(int start, int end) const noexcept { Send(EM_SETSEL, static_cast<WPARAM>(start), end); }
    void LimitText(int chars) const noexcept { Send(EM_SETLIMITTEXT, static_cast<WPARAM>(chars)); }
};

// An up-down control that writes its position into its buddy as plain digits (no thousands
// separators, so that the number reads back as typed), sits at the buddy's right edge and takes as
// buddy the control created just before it.
class CUpDown : public CControl {
public:
    using CControl::CControl;

    static CUpDown Create(HWND parent, int id) noexcept;

    void SetRange(int low, int high) const noexcept { Send(UDM_SETRANGE32, static_cast<WPARAM>(low), high); }
    void GetRange(int& low, int& high) const noexcept;
    void SetPos(int pos) const noexcept { Send(UDM_SETPOS32, 0, pos); }
    [[nodiscard]] int Pos() const noexcept { return static_cast<int>(Send(UDM_GETPOS32)); }
    [[nodiscard]] HWND Buddy() const noexcept { return reinterpret_cast<HWND>(Send(UDM_GETBUDDY)); }
    // Binds the buddy and aligns the up-down at its right edge (the buddy narrows by the up-down).
    void SetBuddy(HWND buddy) const noexcept { Send(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy)); }
};

// A status bar at the bottom of its parent with a sizing grip.
class CStatusBar : public CControl {
public:
    using CControl::CControl;

    static CStatusBar Create(HWND parent, int id) noexcept;

    // Parts by the x of their right edges; -1 stretches the last part to the bar's end.
    bool SetParts(std::span<const int> rightEdges) const noexcept;
    bool SetPartText(int part, std::string_view utf8) const;
    [[nodiscard]] std::string PartText(int part) const;
    // Lets the bar dock itself at the parent's bottom after the parent changed size; returns the
    // height it takes (0 when hidden).
    int Reposition() const noexcept;
};

} // namespace fw
