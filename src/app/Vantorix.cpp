#include "app/Vantorix.h"

#include "clientframe/Messages.h"
#include "clientframe/TaskFinished.h"
#include "app/ViewFactory.h"
#include "app/VantorixWnd.h"
#include "platform/GeneralSettings.h"
#include "app/core/SettingsUpgrade.h"
#include "platform/Version.h"
#include "framework/SystemVersion.h"
#include "framework/FileWrite.h"
#include "framework/SystemTime.h"
#include "framework/Utf.h"
#include "platform/Text.h"

#include <objbase.h>
#include <ole2.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

namespace app {

namespace {
CVantorixApp* g_app = nullptr;

std::string ExpandEnvironment(const wchar_t* text) {
    wchar_t buf[MAX_PATH * 2] = {};
    DWORD n = ExpandEnvironmentStringsW(text, buf, static_cast<DWORD>(std::size(buf)));
    if (n == 0 || n > std::size(buf)) return {};
    return fw::ToUtf8(buf);
}

std::string ExecutablePath() {
    // Long paths exist; a cut path would give a wrong program directory.
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) return fw::ToUtf8(std::wstring_view(buf.data(), n));
        if (buf.size() >= 32768) return {};
        buf.resize(buf.size() * 2);
    }
}
} // namespace

CVantorixApp& theApp() {
    return *g_app;
}

namespace {

// A client started by a scheduler task logs its end and other events of its run with the task's
// name, schedule and client command, read from the task file under the scheduler data lock (then
// released: the event log has a lock of its own and the two are never held together). Any thread.
std::optional<scheduler::Task> ScheduledTask(int number) {
    CVantorixApp* app = g_app;
    if (!app) return std::nullopt;
    scheduler::PlatformSchedulerFiles files;
    const auto paths = scheduler::ConfiguredPaths(app->Settings(), app->ProgramDirectory());
    std::lock_guard lock(app->SchedulerDataLock());
    return scheduler::GetTaskInfo(files, paths, number);
}

void LogTaskFinished(int number) {
    auto task = ScheduledTask(number);
    if (!task) {
        VX_TRACE("LogTaskFinished() (#%d: task %d is no longer in the task file)", __LINE__, number);
        task.emplace();
        task->number = number;
    }
    if (g_app) g_app->LogTaskEvent(scheduler::TaskFinishedEvent(*task));
}

void LogTaskEventText(int number, const char* text) {
    auto task = ScheduledTask(number);
    scheduler::TaskEvent event{number, task ? task->name : std::string(), text, {}, {}};
    if (task) {
        event.text2 = std::string(scheduler::StripQuotes(task->schedule));
        event.text3 = std::string(scheduler::StripQuotes(task->command));
    }
    if (g_app) g_app->LogTaskEvent(event);
}

} // namespace

CVantorixApp::CVantorixApp() {
    g_app = this;
    // Trace points anywhere in the program write through this object from now on; whether they
    // write at all follows the diagnostic flags read at start-up.
    platform::InstallTraceSink(this);
    clientframe::SetTaskFinishedLogger(&LogTaskFinished);
    clientframe::SetTaskEventLogger(&LogTaskEventText);
}

CVantorixApp::~CVantorixApp() {
    clientframe::SetTaskFinishedLogger(nullptr);
    clientframe::SetTaskEventLogger(nullptr);
    platform::InstallTraceSink(nullptr);
    if (g_app == this) g_app = nullptr;
}

void CVantorixApp::ReadDiagnosticFlags() {
    ApplyDiagnosticSwitches(options::ReadDiagnosticSwitches(m_settings));
}

void CVantorixApp::ApplyDiagnosticSwitches(const options::DiagnosticSwitches& switches) {
    m_programTrace = switches.programTrace;
    m_networkTrace = switches.networkTrace;
    m_multipleInstances = switches.multipleInstances;
    m_noHighResolutionTimers = switches.noHighResolutionTimers;
    m_noOle = switches.noOle;
    fw::UseHighResolutionClock(!switches.noHighResolutionTimers);
}

bool CVantorixApp::InitInstance() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // Rich edit controls of every client window need their library loaded once.
    m_richEdit.reset(LoadLibraryW(L"Msftedit.dll"));
    if (!m_richEdit) m_richEdit.reset(LoadLibraryW(L"riched20.dll"));

    if (const fw::SystemVersion os = fw::QuerySystemVersion(); os.known) {
        m_isNT = os.info.dwPlatformId == VER_PLATFORM_WIN32_NT;
        m_osMajor = os.info.dwMajorVersion;
        m_osMinor = os.info.dwMinorVersion;
    }

    // The program directory is known before the upgrade runs: the port-scanner data file it may
    // convert defaults to a file in that directory.
    m_programDirectory = ProgramDirectoryOf(ExecutablePath());

    UpgradeEnvironment env;
    env.programDirectory = m_programDirectory;
    env.windowsDirectory = ExpandEnvironment(L"%windir%");
    env.isNT = m_isNT;
    RunSettingsUpgrade(m_settings, env);

    ReadDiagnosticFlags();

    if (!m_multipleInstances && !FirstInstance()) {
        VX_TRACE("CVantorixApp::InitInstance() (#%d: Another instance is running)", __LINE__);
        return false;
    }

    if (WSAStartup(MAKEWORD(1, 1), &m_wsaData) != 0) {
        VX_TRACE("CVantorixApp::InitInstance() (#%d: Internal Error (AfxSocketInit))", __LINE__);
        SetExitCode(1);
        return false;
    }
    m_socketsStarted = true;

    if (!m_noOle) {
        if (FAILED(OleInitialize(nullptr))) {
            VX_TRACE("CVantorixApp::InitInstance() (#%d: Internal Error (AfxOleInit))", __LINE__);
            SetExitCode(1);
            return false;
        }
        m_oleStarted = true;
    }

    m_email = m_settings.GetString("Version", platform::settings::kEmailKey, VANTORIX_EMAIL_TEXT);
    m_homepage = m_settings.GetString("Version", platform::settings::kHomepageKey, VANTORIX_HOMEPAGE_TEXT);
    if (auto margins = clientframe::ParsePrintMargins(
            platform::settings::Read(m_settings, platform::settings::kPrinterMargins)))
        m_printer.SetMargins(*margins);
    int kb = platform::settings::Read(m_settings, platform::settings::kMaxEventFileSize);
    // At least one record, so that a zero or negative setting still keeps the newest event.
    m_maxEventFileSize = kb > 0 ? static_cast<uint64_t>(kb) * 1024 : platform::kEventRecordSize;

    VX_TRACE("CVantorixApp::InitInstance() (#%d, %s)", __LINE__, VX_FILE);

    clientframe::ClientEnvironment clients;
    clients.settings = &m_settings;
    clients.programDirectory = m_programDirectory;
    clients.noOle = &m_noOle;
    clients.createView = &CreateClientView;
    clients.printer = &m_printer;
    m_mainWnd = std::make_unique<CVantorixWnd>(std::move(clients));
    m_mainWnd->SetEventLog([this](const scheduler::TaskEvent& event) { LogTaskEvent(event); });
    m_mainWnd->SetDiagnosticsApplier(
        [this](const options::DiagnosticSwitches& switches) { ApplyDiagnosticSwitches(switches); });
    m_mainWnd->SetSocketData(m_wsaData);
    if (!m_mainWnd->Create(fw::ToUtf8(CommandLine()))) {
        DWORD err = GetLastError();
        VX_TRACE("CVantorixApp::InitInstance() (#%d: Internal Error (main window: %lu))", __LINE__, err);
        // Without a window the program can do nothing; say why instead of living on invisibly.
        std::fprintf(stderr, "Vantorix: cannot create its main window (error %lu)%s\n", err,
                     err == ERROR_INVALID_WINDOW_HANDLE || err == 1400 ? ": no display?" : "");
        m_mainWnd.reset();
        SetExitCode(1);
        return false;
    }
    return true;
}

int CVantorixApp::ExitInstance() {
    VX_TRACE("CVantorixApp::ExitInstance() (#%d, %s)", __LINE__, VX_FILE);
    if (m_mainWnd) {
        m_mainWnd->Destroy();
        m_mainWnd.reset();
        platform::settings::Write(m_settings, platform::settings::kPrinterMargins,
                                  clientframe::FormatPrintMargins(m_printer.Margins()));
    }
    if (m_oleStarted) OleUninitialize();
    if (m_socketsStarted) WSACleanup();
    {
        std::lock_guard lock(m_traceLock);
        m_programTraceFile.reset();
        m_networkTraceFile.reset();
    }
    {
        std::lock_guard lock(TaskLogLock());
        m_eventLog.reset();
    }
    return CApp::ExitInstance();
}

bool CVantorixApp::FirstInstance() {
    HWND other = FindWindowW(nullptr, L"VantorixWnd");
    if (!other) return true;
    std::string cmd = fw::ToUtf8(CommandLine());
    if (cmd.empty()) return false;
    COPYDATASTRUCT cds{};
    cds.dwData = msg::kCopyDataCommandLine;
    cds.cbData = static_cast<DWORD>(cmd.size() + 1);
    cds.lpData = cmd.data();
    DWORD_PTR result = 0;
    SendMessageTimeoutW(other, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL, 5000, &result);
    return false;
}

void CVantorixApp::WriteProgramTrace(std::string_view message) {
    std::lock_guard lock(m_traceLock);
    if (!m_programTraceFile)
        m_programTraceFile =
            std::make_unique<CTraceFile>(m_programDirectory + "Vantorix.trace", "Program Trace");
    m_programTraceFile->Write(platform::ProgramTraceLine(fw::LocalTimeNow(), message));
}

void CVantorixApp::WriteNetworkTrace(std::string_view label, std::span<const uint8_t> data) {
    std::string entry = platform::NetworkTraceEntry(fw::LocalTimeNow(), label, data);
    bool ok;
    {
        std::lock_guard lock(m_traceLock);
        if (!m_networkTraceFile)
            m_networkTraceFile =
                std::make_unique<CTraceFile>(m_programDirectory + "Network.trace", "Network Trace");
        ok = m_networkTraceFile->Write(entry);
    }
    // Outside the trace lock: the program trace takes it again, and locks are never nested.
    if (!ok) VX_TRACE("CVantorixApp::WriteNetworkTrace() (#%d: Internal Error)", __LINE__);
}

void CVantorixApp::LogTaskEvent(uint32_t code, const std::string& name, const std::string& text1,
                                const std::string& text2, const std::string& text3) {
    platform::EventRecord r{static_cast<uint32_t>(std::time(nullptr)), code, name, text1, text2, text3};
    bool ok;
    {
        std::lock_guard lock(TaskLogLock());
        if (!m_eventLog) m_eventLog = std::make_unique<CEventLogFile>(m_programDirectory + "Scheduler.log");
        ok = m_eventLog->Append(r, m_maxEventFileSize);
    }
    if (!ok) VX_TRACE("CVantorixApp::LogTaskEvent() (#%d: Internal Error)", __LINE__);
}

bool CVantorixApp::WriteFileHeader(HANDLE file, std::string_view title) {
    return fw::WriteAll(file, platform::FileHeader(fw::LocalTimeNow(), title));
}

} // namespace app
