#include "framework/Dialog.h"

#include "framework/Trace.h"
#include "framework/Utf.h"

#include <algorithm>
#include <vector>

namespace fw {
namespace {

// The modeless dialogs of this thread: a window belongs to exactly one thread, so the list needs
// no lock.
thread_local std::vector<CDialog*> t_modeless;

void Unregister(CDialog* dialog) {
    t_modeless.erase(std::remove(t_modeless.begin(), t_modeless.end(), dialog), t_modeless.end());
}

} // namespace

CDialog::~CDialog() {
    Destroy();
    Unregister(this);
}

void CDialog::Destroy() noexcept {
    if (m_hwnd && IsWindow(m_hwnd) && !m_modal) DestroyWindow(m_hwnd);
}

INT_PTR CDialog::DoModal(HWND owner) {
    m_modal = true;
    INT_PTR r = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_templateId), owner,
                                &CDialog::Thunk, reinterpret_cast<LPARAM>(this));
    m_modal = false;
    return r;
}

bool CDialog::CreateModeless(HWND owner) {
    m_modal = false;
    HWND h = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_templateId), owner,
                                &CDialog::Thunk, reinterpret_cast<LPARAM>(this));
    if (!h) return false;
    // A child page is reached through its top-level dialog; only top-level dialogs are asked.
    if (!(GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD)) t_modeless.push_back(this);
    return true;
}

void CDialog::EndDialog(INT_PTR result) noexcept {
    if (!m_hwnd) return;
    if (m_modal)
        ::EndDialog(m_hwnd, result);
    else
        DestroyWindow(m_hwnd);
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::PreTranslateMessage(MSG& msg) {
    return m_hwnd && IsDialogMessageW(m_hwnd, &msg) != FALSE;
}

std::string CDialog::ItemText(int id) const {
    HWND item = Item(id);
    int n = item ? GetWindowTextLengthW(item) : 0;
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    if (n > 0) n = GetWindowTextW(item, text.data(), n + 1);
    text.resize(static_cast<size_t>(std::max(n, 0)));
    return ToUtf8(text);
}

void CDialog::SetItemText(int id, std::string_view utf8) const {
    SetDlgItemTextW(m_hwnd, id, ToWide(utf8).c_str());
}

INT_PTR CDialog::DialogProc(UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        return OnInitDialog() ? TRUE : FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (OnCommand(id, code, nullptr)) return TRUE;
        if (id == IDOK && code == BN_CLICKED) {
            OnOK();
            return TRUE;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK CDialog::Thunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    CDialog* self = nullptr;
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<CDialog*>(lParam);
        if (self) {
            self->m_hwnd = hwnd;
            SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<CDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    if (!self) return FALSE;
    try {
        INT_PTR r = self->DialogProc(msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            SetWindowLongPtrW(hwnd, DWLP_USER, 0);
            self->m_hwnd = nullptr;
            Unregister(self);
            self->OnFinalDestroy();
        }
        return r;
    } catch (...) {
        // An exception must never unwind through the system's dialog manager.
        TraceCaught("CDialog::Thunk()");
        return FALSE;
    }
}

bool PreTranslateDialogMessage(MSG& msg) {
    if (t_modeless.empty() || !msg.hwnd) return false;
    // Copy: a dialog's filter may destroy it (Escape, Enter on OK) and so change the list.
    const std::vector<CDialog*> dialogs = t_modeless;
    for (CDialog* d : dialogs) {
        HWND h = d->Hwnd();
        if (h && (msg.hwnd == h || IsChild(h, msg.hwnd))) return d->PreTranslateMessage(msg);
    }
    return false;
}

} // namespace fw
