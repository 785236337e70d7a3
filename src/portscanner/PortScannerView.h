// The PortScanner client's view: probes hosts x ports with TCP connects and UDP datagrams, up to
// Tasks probes at once, and lists every port that answered with its host name, service name and the
// first bytes the peer sent. What a probe sends comes from "PortScanner.dat".
//
// The run is one long query of the view base: every probe that finishes posts the query-finished
// message, and Stop then creates the next probes (OnPrepareNextQuery) until the hosts and ports are
// exhausted and no probe is left. Sockets report through WSAAsyncSelect to this window; lookups go
// through the base's one asynchronous lookup, serialised by the probe table's lookup queue.
//
// Each probe's socket is a fw::CWindowSocket, closed through the view's fw::CSocketEvents, which
// drops the late notifications of a closed socket whose handle value the next probe got.
#pragma once

#include "clientframe/ViewMessages.h"
#include "clientframe/SDIView.h"
#include "framework/WindowSocket.h"
#include "portscanner/PortConfigFile.h"
#include "portscanner/core/PortField.h"
#include "portscanner/core/ProbeTable.h"
#include "portscanner/core/ScanReport.h"

#include <optional>
#include <string>
#include <unordered_map>

class CPortScannerView : public clientframe::CSDIView {
public:
    CPortScannerView();
    ~CPortScannerView() override;

    // Figures of the current run, for tests and the benchmark's trace.
    [[nodiscard]] size_t RunningProbes() const noexcept { return m_probes.Running(); }
    [[nodiscard]] size_t OpenSockets() const noexcept { return m_probes.OpenSockets(); }
    [[nodiscard]] size_t PeakOpenSockets() const noexcept { return m_peakSockets; }
    [[nodiscard]] const portscanner::ScannerSettings& Settings() const noexcept { return m_settings; }
    // Every result row, as the results file writes them.
    [[nodiscard]] std::string ResultText(portscanner::OutputType type) const;

protected:
    bool CreateOutputPanes() override;
    void OnMaximizedChanged(bool wasMaximized) override;
    void OnInitialUpdate() override;
    void ProcessCommandLine(const std::string& commandLine) override;
    void OnUpdateSettings() override;
    void OnSpinFieldChange(int editId, bool rewrite) override;
    void Go() override;
    void Stop() override;
    bool OnPrepareNextQuery(bool first) override;
    void OnStartQuery() override;
    void OnHostByName(const hostent* host, int error) override;
    void OnHostByAddr(const hostent* host, int error) override;
    void OnServByPort(const servent* service, int error) override;
    bool WriteFileHeader(HANDLE file, std::string_view title) override;
    void EditCopy() override;
    bool OnViewCommand(int id) override;
    [[nodiscard]] bool HandlesCommand(int id) const override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // PortScannerView.cpp: settings, list, commands, results files.
    void ReadSpinFields();
    void ShowSpinFields();
    void UpdateMenuChecks();
    void ApplyGridLines();
    [[nodiscard]] std::string ColumnWidths() const;
    void SaveSettings();
    void EndRun();
    [[nodiscard]] portscanner::ResultRow RowAt(size_t row) const;
    [[nodiscard]] std::string ReportText(portscanner::OutputType type, std::string_view title) const;
    void WriteOutputFile();
    void SaveAs();
    void LookUpRow(size_t row);

    // PortScannerViewNet.cpp: probes, sockets, timer and lookups.
    [[nodiscard]] bool BeginScan();
    void CreateProbes();
    void StartTask(uint64_t id);
    void EndTask(uint64_t id);
    void OnSelect(SOCKET socket, LPARAM lParam);
    [[nodiscard]] fw::CWindowSocket* SocketOf(const portscanner::ScanTask& task);
    void OnWritable(portscanner::ScanTask& task);
    void OnReadable(portscanner::ScanTask& task);
    void OnTimer();
    void Resolve();
    void CloseProbeSocket(portscanner::SocketHandle socket);
    void AddRow(portscanner::ScanTask& task, const char* protocol);
    void SetCell(const portscanner::ScanTask& task, int column, const std::string& text);
    void ShowStatusLater(std::string text);
    void PostQueryFinished();
    void Refill();
    [[nodiscard]] portscanner::ProbeAction ActionFor(const portscanner::ScanTask& task);
    void Trace(const char* direction, const portscanner::ScanTask& task, const char* bytes, size_t length);

    portscanner::ScannerSettings m_settings; // the section's values, written back at destruction
    portscanner::ScannerSettings m_run;      // this run's values (spin fields and menu at Go)
    bool m_taskParametersGiven = false;      // a command line set them: they are not saved
    CPortConfigFile m_config;

    portscanner::ProbeTable m_probes;
    std::optional<clientframe::TargetSource> m_hosts;
    std::optional<portscanner::ProbePlanner> m_planner;
    portscanner::ReportParameters m_report;
    portscanner::NameCache m_cache;
    bool m_iterationEnded = true;
    bool m_resolutionPending = false;
    bool m_forcedLookup = false;
    bool m_firstProbe = true;
    bool m_creating = false;          // inside CreateProbes: ends are counted there, nothing is posted
    bool m_lastEventOfSocket = false; // the socket being closed can have no notification queued
    bool m_refill = false;
    bool m_creationSuspended = false; // CreateProbes gave the thread back before Tasks were running
    static constexpr uint64_t kCreationBudgetMs =
        30; // probes ended while handling this message: create the next ones
    UINT_PTR m_timer = 0;
    // Declared before the sockets, which close through it.
    fw::CSocketEvents m_socketEvents{*this, msg::SocketEvent, msg::SocketClosed};
    std::unordered_map<portscanner::SocketHandle, fw::CWindowSocket> m_sockets; // the probes' sockets
    size_t m_peakSockets = 0;
    std::string m_pendingStatus;
    bool m_statusPending = false;
    uint64_t m_nextLookupRecord = 0;
};
