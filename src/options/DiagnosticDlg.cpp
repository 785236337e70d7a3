#include "options/DiagnosticDlg.h"

#include "framework/Trace.h"
#include "resource.h"

#include <cstdio>

namespace options {
namespace {

// The check boxes in the order of kDiagnosticSwitches.
constexpr int kBoxes[kDiagnosticSwitches.size()] = {IDC_DIAG_PROGRAM_TRACE, IDC_DIAG_NETWORK_TRACE,
                                                    IDC_DIAG_MULTIPLE_INSTANCES, IDC_DIAG_NO_OLE,
                                                    IDC_DIAG_NO_HIGH_RESOLUTION};

} // namespace

void BringToFront(HWND dialog) {
    ShowWindow(dialog, IsIconic(dialog) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(dialog);
}

CDiagnosticDlg::CDiagnosticDlg(platform::ISettings& settings, DialogHooks hooks,
                               std::function<void()> destroyed)
    : CDialog(IDD_DIAGNOSTIC), m_settings(settings), m_hooks(std::move(hooks)),
      m_destroyed(std::move(destroyed)) {}

bool CDiagnosticDlg::Show(std::unique_ptr<CDiagnosticDlg>& slot, HWND owner, platform::ISettings& settings,
                          DialogHooks hooks) {
    if (slot && slot->Hwnd()) {
        BringToFront(slot->Hwnd());
        return true;
    }
    slot = std::make_unique<CDiagnosticDlg>(settings, std::move(hooks), [&slot] { slot.reset(); });
    if (!slot->CreateModeless(owner)) {
        char line[96];
        std::snprintf(line, sizeof line, "CDiagnosticDlg::CDiagnosticDlg() (#%d: Internal Error)", __LINE__);
        fw::TraceText(line);
        slot.reset();
        return false;
    }
    BringToFront(slot->Hwnd());
    return true;
}

bool CDiagnosticDlg::OnInitDialog() {
    const DiagnosticSwitches stored = ReadDiagnosticSwitches(m_settings);
    for (size_t i = 0; i < kDiagnosticSwitches.size(); ++i)
        SetChecked(kBoxes[i], stored.*kDiagnosticSwitches[i].member);
    ShowWindow(Hwnd(), SW_SHOW);
    if (m_hooks.opened) m_hooks.opened(Hwnd());
    return true;
}

INT_PTR CDiagnosticDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HELP) {
        if (m_hooks.help) m_hooks.help();
        return TRUE;
    }
    return CDialog::DialogProc(msg, wParam, lParam);
}

bool CDiagnosticDlg::OnCommand(int id, int code, HWND) {
    if (id == IDHELP && code == BN_CLICKED) {
        if (m_hooks.help) m_hooks.help();
        return true;
    }
    return false;
}

void CDiagnosticDlg::OnOK() {
    DiagnosticSwitches switches;
    for (size_t i = 0; i < kDiagnosticSwitches.size(); ++i)
        switches.*kDiagnosticSwitches[i].member = IsChecked(kBoxes[i]);
    if (!WriteDiagnosticSwitches(m_settings, switches)) {
        // Nothing is half-applied: the flags stay as they were and the dialog stays open.
        MessageBoxW(Hwnd(), L"The diagnostics settings could not be stored.", L"Vantorix Diagnostics",
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_hooks.applied) m_hooks.applied(switches);
    DestroyWindow(Hwnd());
}

void CDiagnosticDlg::OnCancel() {
    DestroyWindow(Hwnd());
}

void CDiagnosticDlg::OnFinalDestroy() {
    // The call may delete this object: the callback is moved out first so that it outlives it.
    auto destroyed = std::move(m_destroyed);
    if (destroyed) destroyed();
}

} // namespace options
