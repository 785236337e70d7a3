// The base of the ICMP client views (Ping, TraceRoute): one echo engine for the view's life, a set of
// echo tasks (a Ping host or row, a TraceRoute hop) paced by Delay, Timeout, Packets and Tasks, the
// report list with its Normal and Advanced columns, the running statistics and summary line, the
// host-name lookups of the tasks, and the run-end results file. The derived view fixes the mode,
// supplies its settings and the parameter lines of its results-file header.
//
// Threads: all of it runs on the client's thread. The engine thread reaches it only through the
// synchronous messages of icmp/EngineMessages.h, each checked against the current engine, so an engine of
// an earlier run changes nothing.
#pragma once

#include "clientframe/SDIView.h"
#include "icmp/ICMPThread.h"
#include "icmp/core/EchoStatistics.h"
#include "icmp/core/PingSettings.h"
#include "icmp/core/ResultsFile.h"
#include "icmp/core/TaskRules.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace icmp {

// The options every ICMP view has (its Options and View menus).
struct IcmpOptions {
    std::string implementation = "Raw Sockets";
    bool resolve = true;
    bool dontFragment = false;
    bool backgroundPriority = false;
    bool continuous = false; // Ping only
    bool gridLines = false;
    ViewMode mode = ViewMode::Normal;
    int savedTasks = 5; // Tasks while ICMP.DLL forces 1
};

class CICMPView : public clientframe::CSDIView {
public:
    CICMPView(int kind, IcmpMode mode);
    ~CICMPView() override;

    [[nodiscard]] const IcmpOptions& Options() const noexcept { return m_options; }
    [[nodiscard]] const RunTotals& Totals() const noexcept { return m_totals; }
    [[nodiscard]] std::string SummaryText() const;
    // Loads the client's settings into the fields and options once the bars exist.
    void OnInitialUpdate() override;
    // Go needs a host and no run or row lookup in progress; Stop also ends a row's lookup.
    [[nodiscard]] CommandState GetCommandState(int id) const override;
    // The View button's arrow: the Normal and Advanced modes.
    bool OnToolbarDropDown(int id, const RECT& anchor) override;

protected:
    // ---- What the derived view supplies ---------------------------------------------------------
    // The parameter lines of the results-file header ("Host: %s", "Tasks: %d", ...).
    [[nodiscard]] virtual std::vector<std::string> HeaderParameterLines() const = 0;

    // ---- CSDIView --------------------------------------------------------------------------------
    void ProcessCommandLine(const std::string& commandLine) override;
    void Go() override;
    void Stop() override;
    bool OnPrepareNextQuery(bool first) override;
    void OnStartQuery() override {}
    void OnHostByName(const hostent* host, int error) override;
    void OnHostByAddr(const hostent* host, int error) override;
    bool CreateOutputPanes() override;
    void LayoutPanes(int width, int height) override;
    void OnMaximizedChanged(bool wasMaximized) override;
    bool OnViewCommand(int id) override;
    [[nodiscard]] bool HandlesCommand(int id) const override;
    void UpdateMenuPopup(HMENU popup) override;
    bool WriteFileHeader(HANDLE file, std::string_view title) override;
    // Printed: the parameter lines on the first page, then one line per row as File Save words it.
    [[nodiscard]] std::vector<std::string> PrintBodyLines() override;
    void EditCopy() override;
    // In the list: the cell under the last right-click, else the selected row's address.
    [[nodiscard]] std::string SelectionText() const override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // ---- For the derived views -------------------------------------------------------------------
    [[nodiscard]] IcmpMode Mode() const noexcept { return m_mode; }
    // The view's engine (it identifies itself by this pointer), or null before the first run; and
    // the serial of the run in progress, 0 between runs.
    [[nodiscard]] const CICMPThread* CurrentEngine() const noexcept { return m_engine.get(); }
    [[nodiscard]] uint32_t CurrentRun() const noexcept { return m_run; }
    IcmpOptions m_options;
    // Task parameters of the spin fields (their ids are the same in Ping and TraceRoute).
    [[nodiscard]] int Tasks() const;
    [[nodiscard]] int Timeout() const;
    [[nodiscard]] int Delay() const;
    [[nodiscard]] int Packets() const;
    [[nodiscard]] int PacketSize() const;
    // TraceRoute's hop fields; Ping probes with TTL 64 and has neither.
    [[nodiscard]] int StartHop() const;
    [[nodiscard]] int EndHop() const;
    // Several hosts are pinged (a range, list or file): TraceRoute always traces one host.
    [[nodiscard]] bool SeveralHosts() const { return m_mode == IcmpMode::Ping && IsMultiTarget(); }

    // The settings of the client's section as the view holds them now (CurrentSettings adds the
    // host list of the field), and putting a set of them into the fields and options.
    [[nodiscard]] IcmpSettings SettingsNow() const;
    [[nodiscard]] IcmpSettings CurrentSettings();
    void ApplySettings(const IcmpSettings& s);

    // Switches the implementation: ICMP.DLL remembers Tasks and shows 1 in a disabled field.
    void SetImplementation(const std::string& implementation);
    // Normal or Advanced: saves the columns of the old mode, loads the new mode's.
    void SetViewMode(ViewMode mode);
    void LoadColumns(bool reset);
    void SaveColumns(bool maximized);
    // Enables the spin fields as an idle ICMP view has them (Tasks only with raw sockets).
    virtual void UpdateFieldStates();

    // The rows of the report list as cell texts (File Save, printing).
    [[nodiscard]] std::vector<RowCells> RowsOfList();
    // The results-file header of a format: title lines, parameter lines, column titles.
    [[nodiscard]] std::string ResultsHeader(ResultsFormat format) const;
    // File Save: asks for the file and the format, writes header and rows.
    void SaveResultsAs();
    // Writes the header and rows to path in format; false when the file cannot be created.
    bool SaveResults(const std::string& path, ResultsFormat format);
    // The run-end results file of an unattended run ("Output File", "Output Type").
    void WriteRunEndResults();

private:
    using Task = ICMPTask;

    // Run and engine.
    bool ICMPStartup();
    void ICMPShutdown();
    // Asks the engine to end (another transport, or the view is going) and lists it to be collected.
    void RetireEngine();
    void CollectEngines(bool wait);
    [[nodiscard]] bool IsCurrentEngine(const CICMPThread* engine) const;
    LRESULT OnICMPThreadError(const CICMPThread* engine, const std::string* text);
    LRESULT OnICMPThreadGetData(ICMPEchoRecord& r);
    LRESULT OnICMPThreadSend(ICMPEchoRecord& r);
    LRESULT OnICMPThreadReceive(ICMPEchoRecord& r);
    void OnICMPSendEcho(uint32_t key);
    // Echoes due now: queued, and sent together by one posted SendEcho (OnSendEchoes).
    void QueueSendEcho(uint32_t key);
    void OnSendEchoes();
    // The status line and the summary line follow the echoes at each tick, not at each echo.
    void ShowStatus(std::string text);
    void FlushDisplay();
    void OnTimer();

    // Tasks.
    Task* FindTask(uint32_t key);
    Task* FindTaskBySlot(uint32_t slot);
    Task& CreateTask();
    void StartTask(Task& task);
    void EndTask(Task& task);
    void ICMPTimeout(Task& task);
    void ICMPStatistics(Task& task);
    [[nodiscard]] TaskState StateOf(const Task& task) const;
    [[nodiscard]] int NumberOf(const Task& task) const;

    // Lookups.
    void PrepareLookup(Task& task);
    void Resolve();
    void Dequeue(Task& task);
    // The task a lookup reply is for, or null when none is waiting for one.
    Task* LookupTask();

    // Rows.
    [[nodiscard]] std::optional<size_t> RowOf(uint32_t key) const;
    size_t EnsureRow(uint32_t key);
    void DeleteRowOf(uint32_t key);
    void SetCell(uint32_t key, int column, const std::string& text);
    void ShowSummary();
    void OnListRightClick();
    void OnListDoubleClick(int row);

    IcmpMode m_mode;
    HWND m_summary = nullptr;
    bool m_viewDestroying = false;
    bool m_settingsLoaded = false;
    int m_clickRow = -1, m_clickColumn = -1; // the cell under the last right-click
    bool m_lookupOutsideRun = false;         // a double-clicked row's name is being looked up

    std::unique_ptr<CICMPThread> m_engine;
    std::vector<std::unique_ptr<CICMPThread>> m_finishedEngines;
    uint32_t m_run = 0;                // the engine's serial of the run in progress
    std::vector<uint32_t> m_sendQueue; // keys whose echo is due, in order
    bool m_sendEchoPosted = false;     // a SendEcho is on its way to take them
    bool m_finishPosted = false;       // a QueryFinished is on its way
    std::string m_status;              // the status text to show at the next tick
    bool m_statusDirty = false, m_summaryDirty = false;
    bool m_runActive = false;
    bool m_timerRunning = false;
    bool m_stop = false;
    bool m_hostPassStarted = false;
    int m_endHop = 30;
    fw::ClockSource m_clock = fw::ClockSource::PerformanceCounter; // taken at the run's start
    uint32_t m_tasksCreated = 0;
    uint32_t m_activeTasks = 0;
    RunTotals m_totals;
    std::string m_cacheName, m_cacheAddress;
    std::map<uint32_t, Task> m_tasks;                  // by full key, in creation order
    std::unordered_map<uint16_t, uint32_t> m_slotKeys; // low 16 bits -> newest key with them
    std::set<uint32_t> m_activeKeys;
    std::deque<uint32_t> m_resolveQueue;
    std::set<uint32_t> m_deferredStart; // tasks that start once their lookup is done
    std::vector<uint32_t> m_rowKeys;    // the key of each report-list row, ascending
};

} // namespace icmp
