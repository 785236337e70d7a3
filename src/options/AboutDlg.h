// "About Vantorix": the read-only report of the program version, the operating system, the socket
// stack, the raw-socket and time-to-live probe and the two optional system libraries, with "Close",
// "&Help" and "Copy &Info". A modeless dialog on the main thread; the main window keeps at most one
// (CAboutDlg::Show) and brings the open one to the front on a second request.
//
// Threads: the main thread only (the probes need the socket library started by the program).
#pragma once

#include "framework/Dialog.h"
#include "options/DiagnosticDlg.h"
#include "options/core/AboutReport.h"

#include <winsock2.h>

#include <functional>
#include <memory>
#include <vector>

namespace options {

// The facts of this machine and process: `socketData` is what the program's socket start-up returned.
[[nodiscard]] AboutFacts GatherAboutFacts(const WSADATA& socketData);

class CAboutDlg final : public fw::CDialog {
public:
    CAboutDlg(const WSADATA& socketData, DialogHooks hooks, std::function<void()> destroyed);

    static bool Show(std::unique_ptr<CAboutDlg>& slot, HWND owner, const WSADATA& socketData,
                     DialogHooks hooks);

    // The report's plain text, as "Copy &Info" puts it on the clipboard.
    [[nodiscard]] std::string ReportPlainText() const { return ReportText(m_report); }

protected:
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnOK() override;
    void OnCancel() override;
    void OnFinalDestroy() override;

private:
    void ShowReport();

    WSADATA m_socketData;
    DialogHooks m_hooks;
    std::function<void()> m_destroyed;
    std::vector<ReportRun> m_report;
};

} // namespace options
