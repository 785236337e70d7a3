// The hidden main window "VantorixWnd": the hub every client talks to. It owns the client
// registry and the client threads, the tray icon and its menu, the shared address history and the
// tray-icon flashing, and it is what a second start hands its command line to. It lives on the
// main thread; client threads reach it only through the messages of clientframe/Messages.h, posted,
// or sent without a time-out when data travels (it serves sent messages while it waits for a
// thread), so its state needs no lock. Destroying it ends every client and then the program.
#pragma once

#include "app/core/AddressHistory.h"
#include "app/core/ClientRegistry.h"
#include "clientframe/ClientEnvironment.h"
#include "clientframe/Messages.h"
#include "framework/Window.h"
#include "options/AboutDlg.h"
#include "options/DiagnosticDlg.h"
#include "options/OptionDlg.h"
#include "platform/GeneralSettings.h"
#include "scheduler/core/SchedulerEngine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace clientframe {
class CSDIThread;
}

namespace app {

class CVantorixWnd final : public fw::CWindow, private scheduler::ISchedulerHost {
public:
    // What every client started from here is given; its settings store is the main window's too.
    explicit CVantorixWnd(clientframe::ClientEnvironment environment);
    ~CVantorixWnd() override;

    // Creates the hidden window; the command line is acted on once initialisation has run
    // (posted to itself). False when the window cannot be created (for example with no display).
    bool Create(const std::string& commandLine);

    // Starts what a command line asks for ("Client=Ping?..."); anything else does nothing. True
    // when a client was started.
    bool OnStartClient(const std::string& commandLine);

    // Where the scheduler's events go (the application's event log). Unset: they are only traced.
    using EventLog = std::function<void(const scheduler::TaskEvent&)>;
    void SetEventLog(EventLog log) { m_eventLog = std::move(log); }
    // What the diagnostics dialog's OK does besides storing the switches (the application sets its
    // process-wide flags), and what the socket library said at start-up (for the about report).
    using DiagnosticsApplier = std::function<void(const options::DiagnosticSwitches&)>;
    void SetDiagnosticsApplier(DiagnosticsApplier apply) { m_applyDiagnostics = std::move(apply); }
    void SetSocketData(const WSADATA& data) { m_socketData = data; }

    // The scheduler's run queue, for tests. Main thread.
    [[nodiscard]] const scheduler::RunQueue& RunQueue() const noexcept { return m_scheduler.Queue(); }

    // The number of client threads this window owns (started and not yet ended). Main thread.
    [[nodiscard]] size_t ClientCount() const { return m_threads.size(); }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnInitialize();
    void OnDestroy();
    LRESULT OnCopyData(const COPYDATASTRUCT* cds);
    void OnCommand(int id);
    // Starts a client of `kind` whose view gets `commandLine` as its task parameters.
    bool NewClient(int kind, const std::string& commandLine);
    // The schedule update: rebuilds the run queue (at start-up also runs the OnStart tasks).
    void OnUpdateSchedule(bool atStartUp);
    void RefreshScheduler();
    // scheduler::ISchedulerHost
    bool StartClient(const std::string& commandLine) override { return OnStartClient(commandLine); }
    void LogEvent(const scheduler::TaskEvent& event) override;
    void TaskDue() override;
    // The tracked Window List or Scheduler (`kind`) brought to the front, given the request's command
    // line; false when there is none to bring up.
    bool BringUpSingleClient(int kind, const std::string& commandLine);
    void TerminateClient(int index);
    void OnTerminateClient(WPARAM index, LPARAM serial);
    void OnCloseWindows(int filter);
    void OnRefreshWindowList();
    void OnActivateClient(int index);
    void OnSetMouseCursor(HWND window, bool force);
    void OnGetHistoryData(msg::HistoryRequest* request);
    LRESULT OnGetHistoryMenu(HMENU menu);
    LRESULT OnGetWindowListMenu(int askingIndex, HMENU menu);
    LRESULT OnGetWindowListCtrl(HWND list);
    void OnForwardMessage(WPARAM code, LPARAM value);
    void OnTrayNotify(UINT id, UINT mouse);
    void ShowTrayMenu();
    void UpdateTrayIcon();
    // Removes tray icon `id` when `shown` says it is there, and clears `shown`.
    void DeleteTrayIcon(UINT id, bool& shown);
    void SetTrayIcon(int iconId);
    // ---- New mail (VantorixWndMail.cpp) ---------------------------------------------------------
    static constexpr UINT kMailTrayId = 2; // the new-mail tray icon (the program's own is 1)
    void LoadNotifiedList();
    void OnUpdateUIDLList(const clientframe::NewMailReport& report);
    void OnGetUIDLList(msg::NotifiedMailRequest& request);
    // Saves the notified list, clears the new-mail state and the mail icon, tells every client.
    void OnMarkMailRead();
    void OnEndMailChecker();
    void OnMailTrayNotify(UINT mouse);
    void ShowMailTrayMenu();
    void ShowMailTrayIcon(int newMessages);
    void PlayMailSound();
    // Carries out a mail choice ("MailChecker", "Custom Program 1", "Custom Program 2"); true when
    // something was started. A program that cannot start is reported in a message box.
    bool StartMailChoice(const std::string& choice);
    [[nodiscard]] std::string NotifiedListPath() const;

    void StartFlash(int which);
    void EndFlash(int which);
    void OnTimer();
    void RestartTimer();
    void ShowAbout();
    void ShowDiagnostic();
    [[nodiscard]] options::DialogHooks DialogHooks();
    void OpenHelp(HWND owner);
    void ExitProgram();

    [[nodiscard]] platform::ISettings& Settings() const { return *m_environment.settings; }
    [[nodiscard]] int ReadInt(const platform::settings::IntKey& key) const;
    [[nodiscard]] std::string ReadString(const platform::settings::StringKey& key) const;

    const clientframe::ClientEnvironment
        m_environment; // outlives every client thread (they end in OnDestroy)
    ClientRegistry m_registry;
    AddressHistory m_history;
    std::map<int, std::unique_ptr<clientframe::CSDIThread>> m_threads; // by client index
    std::string m_initialCommandLine;
    bool m_trayShown = false;
    bool m_terminateWithLastClient = false;
    bool m_schedulerEnabled = true;
    bool m_shuttingDown = false; // set when the window starts ending its clients; no client starts after
    bool m_timerRunning = false;
    // The notified-mail list ("account|identifier"), and the current new-mail notification.
    std::vector<std::string> m_notified;
    int m_newMail = 0;
    bool m_soundPlayed = false, m_programStarted = false, m_mailTrayShown = false;
    // Tray flashes: scheduler, mail, time; each with its tick counter.
    bool m_flashing[3] = {false, false, false};
    int m_flashTicks[3] = {0, 0, 0};
    // The About and Diagnostics windows: at most one of each, made on the first request.
    std::unique_ptr<options::CAboutDlg> m_about;
    std::unique_ptr<options::CDiagnosticDlg> m_diagnostics;
    DiagnosticsApplier m_applyDiagnostics;
    WSADATA m_socketData{};
    options::COptionDlgKeeper m_options{OptionsHooks()};
    scheduler::SystemSchedulerClock m_clock;
    scheduler::PlatformSchedulerFiles m_schedulerFiles;
    scheduler::SchedulerEngine m_scheduler{m_schedulerFiles, m_clock, scheduler::SchedulerDataLock()};
    EventLog m_eventLog;
    [[nodiscard]] options::COptionDlgKeeper::Hooks OptionsHooks();
    void ShowOptions(int page);
};

} // namespace app
