// The application object: start-up (single instance, sockets, OLE, settings upgrade), the settings
// store, and the process-wide services every thread uses: program trace, network trace, scheduler
// event log. One global instance, reached through theApp().
#pragma once

#include "app/EventLogFile.h"
#include "app/TraceFile.h"
#include "clientframe/PrinterSetup.h"
#include "platform/Trace.h"
#include "mailchecker/core/MailAccounts.h"
#include "scheduler/core/SchedulerEngine.h"
#include "framework/App.h"
#include "framework/RegistryStore.h"
#include "options/core/Diagnostics.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace app {

class CVantorixWnd;

class CVantorixApp final : public fw::CApp, private platform::ITraceSink {
public:
    CVantorixApp();
    ~CVantorixApp() override;

    // Settings store: HKEY_CURRENT_USER\Software\Ostrel\Vantorix. Safe from any thread.
    [[nodiscard]] platform::ISettings& Settings() { return m_settings; }

    [[nodiscard]] const std::string& ProgramDirectory() const { return m_programDirectory; }
    [[nodiscard]] const std::string& Email() const { return m_email; }
    [[nodiscard]] const std::string& Homepage() const { return m_homepage; }
    [[nodiscard]] bool ProgramTraceEnabled() const { return m_programTrace; }
    [[nodiscard]] bool NetworkTraceEnabled() const { return m_networkTrace; }
    [[nodiscard]] bool MultipleInstances() const { return m_multipleInstances; }
    [[nodiscard]] bool HighResolutionTimersDisabled() const { return m_noHighResolutionTimers; }
    [[nodiscard]] bool NoOle() const { return m_noOle; }
    [[nodiscard]] bool IsWindowsNT() const { return m_isNT; }
    [[nodiscard]] bool IsWindows9x() const { return !m_isNT; }
    [[nodiscard]] DWORD OsMajorVersion() const { return m_osMajor; }
    [[nodiscard]] DWORD OsMinorVersion() const { return m_osMinor; }
    [[nodiscard]] const WSADATA& SocketData() const { return m_wsaData; }
    // The margins (read from `Printer Margins` at start, written back at exit) and the chosen printer.
    [[nodiscard]] clientframe::CPrinterSetup& Printer() { return m_printer; }
    [[nodiscard]] uint64_t MaxEventFileSize() const { return m_maxEventFileSize; }
    [[nodiscard]] CVantorixWnd* MainWindow() const { return m_mainWnd.get(); }

    // Appends one record to "Scheduler.log". Any thread.
    void LogTaskEvent(uint32_t code, const std::string& name, const std::string& text1,
                      const std::string& text2, const std::string& text3);
    void LogTaskEvent(const scheduler::TaskEvent& event) {
        LogTaskEvent(static_cast<uint32_t>(event.task), event.name, event.text1, event.text2, event.text3);
    }
    // Writes the two header lines and the empty line into an open results file.
    static bool WriteFileHeader(HANDLE file, std::string_view title);

    // The four process-wide locks; each is held for one whole operation and never nested.
    // The scheduler's two are process-wide, since the Scheduler client's view and the scheduler's
    // core take them too.
    std::mutex& SchedulerDataLock() { return scheduler::SchedulerDataLock(); }
    std::mutex& TaskLogLock() { return platform::TaskLogLock(); }
    std::mutex& MailDataLock() { return mailchecker::MailDataLock(); }
    std::mutex& TraceLock() { return m_traceLock; }

    // True when no other instance runs; otherwise hands the command line over and returns false.
    bool FirstInstance();

protected:
    bool InitInstance() override;
    int ExitInstance() override;

private:
    void ReadDiagnosticFlags();

public:
    // The diagnostics dialog's OK: the five process-wide flags take the new values at once. The
    // traces follow from their next line, the clock from each client's next run, OLE from the next
    // client thread, multiple instances from the next start.
    void ApplyDiagnosticSwitches(const options::DiagnosticSwitches& switches);

private:
    // The trace sink every trace point of the program writes through (both trace files, under the
    // trace lock). Any thread.
    [[nodiscard]] bool ProgramTraceOn() const override { return m_programTrace; }
    [[nodiscard]] bool NetworkTraceOn() const override { return m_networkTrace; }
    void WriteProgramTrace(std::string_view message) override;
    void WriteNetworkTrace(std::string_view label, std::span<const uint8_t> data) override;

    fw::RegistryStore m_settings{"Ostrel", "Vantorix"};
    std::string m_programDirectory;
    std::string m_email, m_homepage;
    // Read by trace points on every thread; the diagnostics switches may change them while clients run.
    // All five are read on client threads while the diagnostics dialog may change them on the main
    // thread.
    std::atomic<bool> m_programTrace{false}, m_networkTrace{false};
    std::atomic<bool> m_multipleInstances{false};
    std::atomic<bool> m_noHighResolutionTimers{false}, m_noOle{false};
    bool m_isNT = true;
    DWORD m_osMajor = 0, m_osMinor = 0;
    WSADATA m_wsaData{};
    bool m_socketsStarted = false, m_oleStarted = false;
    clientframe::CPrinterSetup m_printer;
    uint64_t m_maxEventFileSize = 500 * 1024;
    fw::UniqueModule m_richEdit;
    std::unique_ptr<CVantorixWnd> m_mainWnd;

    std::mutex m_traceLock;
    std::unique_ptr<CTraceFile> m_programTraceFile, m_networkTraceFile;
    std::unique_ptr<CEventLogFile> m_eventLog;
};

// The application object of this process.
CVantorixApp& theApp();

} // namespace app
