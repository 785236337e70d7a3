// "Vantorix Diagnostics": the five switches of section "Diagnostic" (Control+Shift+D in any client).
// A modeless dialog on the main thread. OK writes all five and hands them to the host, which sets
// the process-wide flags at once; Cancel changes nothing. The main window keeps at most one
// (CDiagnosticDlg::Show); a second request brings the open one to the front.
//
// Threads: the main thread only.
#pragma once

#include "framework/Dialog.h"
#include "options/core/Diagnostics.h"
#include "platform/Settings.h"

#include <functional>
#include <memory>
#include <string>

namespace options {

// What a dialog of this folder needs from the main window besides the settings.
struct DialogHooks {
    std::function<void(HWND dialog)> opened;                // shown: the mouse may follow it
    std::function<void()> help;                             // "&Help" or F1
    std::function<void(const DiagnosticSwitches&)> applied; // diagnostics' OK, after the writes
};

class CDiagnosticDlg final : public fw::CDialog {
public:
    // `settings` must outlive the dialog; `destroyed` is called when its window is gone (the owner
    // may drop the object from inside that call).
    CDiagnosticDlg(platform::ISettings& settings, DialogHooks hooks, std::function<void()> destroyed);

    // Opens the dialog in `slot`, or brings the one already there to the front. False (and a trace)
    // when it cannot be created.
    static bool Show(std::unique_ptr<CDiagnosticDlg>& slot, HWND owner, platform::ISettings& settings,
                     DialogHooks hooks);

protected:
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnOK() override;
    void OnCancel() override;
    void OnFinalDestroy() override;

private:
    platform::ISettings& m_settings;
    DialogHooks m_hooks;
    std::function<void()> m_destroyed;
};

// Brings an open modeless dialog to the front (restored when minimised).
void BringToFront(HWND dialog);

} // namespace options
