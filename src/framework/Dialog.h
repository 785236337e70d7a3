// Dialogs from resource templates, modal or modeless, with one dialog-procedure thunk: at
// WM_INITDIALOG the object pointer (the creation parameter) goes into DWLP_USER; later messages
// reach the virtual DialogProc, which calls named OnXxx handlers. Messages before WM_INITDIALOG
// (WM_SETFONT) get the system's default handling.
//
// A modeless dialog registers itself with its thread's list of modeless dialogs while its window
// exists; the thread's message loop hands each message to PreTranslateDialogMessage first, which
// lets the dialog under the message run IsDialogMessage (Tab, Enter, Escape, mnemonics).
//
// Ownership: the object owns its window; destroying the object destroys a modeless window. Every
// call on the thread that created the dialog.
#pragma once

#include "framework/Win32.h"

#include <string>
#include <string_view>

namespace fw {

class CDialog {
public:
    explicit CDialog(int templateId) noexcept : m_templateId(templateId) {}
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    [[nodiscard]] HWND Hwnd() const noexcept { return m_hwnd; }
    [[nodiscard]] int TemplateId() const noexcept { return m_templateId; }

    // Runs the dialog modally; the value given to EndDialog, or -1 when it could not be created.
    INT_PTR DoModal(HWND owner);
    // Creates the dialog modeless (a top-level owned window, or a child for a DS_CONTROL|WS_CHILD
    // template); false with GetLastError set on failure.
    bool CreateModeless(HWND owner);
    void Destroy() noexcept;

    // The dialog's own message filter, called by the thread's loop for messages aimed at the dialog
    // or its controls; true = consumed. The default runs IsDialogMessage.
    virtual bool PreTranslateMessage(MSG& msg);

    // Control helpers by id.
    [[nodiscard]] HWND Item(int id) const noexcept { return GetDlgItem(m_hwnd, id); }
    [[nodiscard]] std::string ItemText(int id) const;
    void SetItemText(int id, std::string_view utf8) const;
    [[nodiscard]] bool IsChecked(int id) const noexcept {
        return IsDlgButtonChecked(m_hwnd, id) == BST_CHECKED;
    }
    void SetChecked(int id, bool checked) const noexcept {
        CheckDlgButton(m_hwnd, id, checked ? BST_CHECKED : BST_UNCHECKED);
    }
    void EnableItem(int id, bool enable) const noexcept { EnableWindow(Item(id), enable ? TRUE : FALSE); }

protected:
    // The default handles WM_INITDIALOG (OnInitDialog), WM_COMMAND (OnCommand, then IDOK/IDCANCEL
    // to OnOK/OnCancel) and returns FALSE for everything else.
    virtual INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // Return true to let the system give the focus to the first control.
    virtual bool OnInitDialog() { return true; }
    // True when the command was handled.
    virtual bool OnCommand(int /*id*/, int /*code*/, HWND /*control*/) { return false; }
    // Modal: EndDialog(IDOK)/EndDialog(IDCANCEL); modeless: the window is destroyed.
    virtual void OnOK();
    virtual void OnCancel();
    // Called after the window is gone (WM_NCDESTROY); the object may delete itself here.
    virtual void OnFinalDestroy() {}

    void EndDialog(INT_PTR result) noexcept;
    [[nodiscard]] bool IsModal() const noexcept { return m_modal; }

private:
    static INT_PTR CALLBACK Thunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;

    int m_templateId;
    HWND m_hwnd = nullptr;
    bool m_modal = false;
};

// Offers a message of this thread to the modeless dialog it is aimed at (the dialog itself or one
// of its descendants); true when the dialog consumed it. Every message loop calls it before
// TranslateMessage.
bool PreTranslateDialogMessage(MSG& msg);

} // namespace fw
