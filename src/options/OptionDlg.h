// "Vantorix Options": the program-wide settings window. A modeless dialog on the main thread that
// hosts six pages in a tab control, in this order (the index is the page number callers pass):
// 0 General, 1 WhoIs, 2 PortScanner, 3 MailChecker, 4 Mail Accounts, 5 File Locations. OK checks
// every page, saves them in tab order and tells the host; Cancel saves nothing. The dialog never
// includes the main window: what it needs from it comes through IOptionsHost.
//
// COptionDlgKeeper is what the main window holds: at most one dialog, made on the first request,
// brought to the front (at the asked page) on later ones, forgotten when its window is gone.
//
// Threads: the main thread only.
#pragma once

#include "framework/Dialog.h"
#include "framework/Page.h"
#include "platform/Settings.h"

#include <array>
#include <memory>
#include <string>

namespace options {

inline constexpr int kPageCount = 6;
inline constexpr int kFileLocationsPage = 5;

class IOptionsHost {
public:
    virtual ~IOptionsHost() = default;
    // The dialog's window exists and is shown (a dialog opening moves the mouse onto itself
    // when "Mouse Follows Focus" is on).
    virtual void OptionsOpened(HWND dialog) = 0;
    // OK saved the pages: every client re-reads its settings; `schedulerFileChanged` when the
    // Scheduler's data file is another one now (the run queue is to be rebuilt from it).
    virtual void OptionsSaved(bool schedulerFileChanged) = 0;
    // The window is gone; the host drops the dialog object (from inside this call is allowed).
    virtual void OptionsDestroyed() = 0;
};

class COptionDlg final : public fw::CDialog {
public:
    // `settings` and `host` must outlive the dialog. `programDirectory` ends with a separator.
    COptionDlg(IOptionsHost& host, platform::ISettings& settings, std::string programDirectory,
               int initialPage);

    // Creates the modeless window; false (and a trace) when it cannot be created.
    bool Create(HWND owner);
    // Shows the page with that index (out-of-range indices show the General page).
    void SelectPage(int index);
    [[nodiscard]] int CurrentPage() const;

    bool PreTranslateMessage(MSG& msg) override;

protected:
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnOK() override;
    void OnCancel() override;
    void OnFinalDestroy() override;

private:
    void CreatePages();
    void SetTopmost(bool topmost);
    [[nodiscard]] fw::CPage* Page(int index) const;

    IOptionsHost& m_host;
    platform::ISettings& m_settings;
    std::string m_programDirectory;
    int m_initialPage;
    std::array<std::unique_ptr<fw::CPage>, kPageCount> m_pages;
};

class COptionDlgKeeper final : private IOptionsHost {
public:
    // What the keeper passes on: the main window's reactions.
    struct Hooks {
        void (*opened)(void* context, HWND dialog) = nullptr;
        void (*saved)(void* context, bool schedulerFileChanged) = nullptr;
        void* context = nullptr;
    };

    explicit COptionDlgKeeper(Hooks hooks) : m_hooks(hooks) {}

    // Opens the dialog at `page`, or brings the open one to the front at that page.
    void Show(HWND owner, platform::ISettings& settings, const std::string& programDirectory, int page);
    [[nodiscard]] HWND Hwnd() const noexcept { return m_dialog ? m_dialog->Hwnd() : nullptr; }

private:
    void OptionsOpened(HWND dialog) override;
    void OptionsSaved(bool schedulerFileChanged) override;
    void OptionsDestroyed() override;

    Hooks m_hooks;
    std::unique_ptr<COptionDlg> m_dialog;
};

} // namespace options
