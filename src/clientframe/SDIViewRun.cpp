// The view base's run cycle: task parameters, Go, the walk over the targets, Stop, and the end of
// the view.
#include "clientframe/SDIView.h"

#include "clientframe/FindDlg.h"

#include "clientframe/ViewMessages.h"
#include "framework/SystemTime.h"
#include "platform/CommandLine.h"
#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/OutputFileName.h"

#include <ctime>

namespace clientframe {

// ---------------------------------------------------------------------------------------------
// Task parameters

void CSDIView::ApplyCommandLine(const std::string& commandLine) {
    ProcessCommandLine(commandLine);
    ReadAddressBar();
}

void CSDIView::ProcessCommandLine(const std::string& commandLine) {
    m_commandLine = commandLine;
    ApplyFieldKeys(commandLine);
    // A key that is absent leaves the value as it was: a second command line (after a transform to
    // the same kind) adds to the first.
    auto flag = [&](std::string_view key, bool& value) {
        if (auto v = platform::FilterCommandLineInt(commandLine, key)) value = *v != 0;
    };
    flag("Quit Vantorix", m_quitVantorix);
    flag("Quit Client", m_quitClient);
    flag("Activate", m_activate);
    if (auto v = platform::FilterCommandLine(commandLine, "Output File")) m_outputFile = *v;
    if (auto v = platform::FilterCommandLine(commandLine, "Output Type")) m_outputType = *v;
    if (auto v = platform::FilterCommandLineInt(commandLine, "Scheduler Task")) m_schedulerTask = *v;
    if (auto v = platform::FilterCommandLineInt(commandLine, "Run In Background")) {
        m_runInBackground = *v != 0;
        if (m_runInBackground) RunInBackground();
    }
}

void CSDIView::ApplyFieldKeys(const std::string& commandLine) {
    // The host field is 2001 in some kinds and 2011 in others; "Address" and "Server" both reach
    // whichever the kind has, so a command line written for one kind still fills another's field.
    const ClientKind* kind = FindClientKind(m_kind);
    if (!kind || !m_host) return;
    auto has = [&](int id) {
        for (const auto& f : kind->addressFields)
            if (f.controlId == id) return true;
        return false;
    };
    int hostField = has(kHostField) ? kHostField : has(kServerField) ? kServerField : 0;
    int serverField = has(kServerField) ? kServerField : hostField;
    if (auto v = platform::FilterCommandLine(commandLine, "Address"); v && hostField)
        SetFieldText(hostField, *v);
    if (auto v = platform::FilterCommandLine(commandLine, "Server"); v && serverField)
        SetFieldText(serverField, *v);
    if (auto v = platform::FilterCommandLine(commandLine, "Query"); v && has(kQueryField))
        SetFieldText(kQueryField, *v);
    if (auto v = platform::FilterCommandLine(commandLine, "Port"); v && has(kPortField))
        SetFieldText(kPortField, *v);
}

std::string CSDIView::ExpandedOutputFile() const {
    return ExpandOutputFileName(m_outputFile, fw::LocalTimeNow());
}

// ---------------------------------------------------------------------------------------------
// Targets

std::optional<std::string> CSDIView::NextAddressItem(bool first) {
    if (first || !m_addressItems)
        m_addressItems.emplace(ClassifyInput(m_addressText, DiskFiles()), DiskFiles());
    return m_addressItems->Next();
}

std::optional<std::string> CSDIView::NextQueryItem(bool first) {
    if (first || !m_queryItems) m_queryItems.emplace(ClassifyInput(m_queryText, DiskFiles()), DiskFiles());
    return m_queryItems->Next();
}

bool CSDIView::OnPrepareNextQuery(bool first) {
    if (first) m_targets.emplace(m_addressText, m_queryText, m_defaultPort);
    if (!m_targets) return false;
    NextTarget next = m_targets->Next();
    switch (next.status) {
    case NextStatus::Target:
        m_target = std::move(next.target);
        return true;
    case NextStatus::Error:
        ShowError(next.error);
        return false;
    case NextStatus::End:
        break;
    }
    return false;
}

void CSDIView::OnStartQuery() {
    // Each query's output starts on a line of its own.
    if (m_textPane && !m_textPane->EndsWithLineEnd()) AppendText(*m_textPane, "\r\n");
}

void CSDIView::OnEndQuery() {}

// ---------------------------------------------------------------------------------------------
// Go and Stop

void CSDIView::SetBusy(bool busy) {
    if (m_host) m_host->ReportBusy(busy);
}

void CSDIView::Go() {
    // Enter while a run goes on would restart the walk over the targets under the running query.
    if (m_running) return;
    m_running = true;
    SetBusy(true);

    // A number typed into a spin field but not yet confirmed counts; the focus returns here later.
    int focused = GetFocusedControl();
    if (SpinParameter(focused)) OnSpinFieldChange(focused, true);
    m_focusAtGo = focused;
    ReadAddressBar();

    if (m_clearOutputOnGo) {
        if (m_textPane) m_textPane->Clear();
        if (m_list1) m_list1->DeleteAllRows();
        if (m_list2) m_list2->DeleteAllRows();
    }
    if (m_statusPane) SetWindowTextW(m_statusPane, L"");
    if (m_host) m_host->SetFieldsEnabled(false);
    UpdateAddressLists(true);
    EnableOutput(false);
    OnRunStarting();

    m_target = Target{};
    m_stopRequested = false;
    if (OnPrepareNextQuery(true))
        OnStartQuery();
    else
        msg::PostQueryFinished(Hwnd()); // Stop ends the run at once
}

void CSDIView::Stop() {
    const bool wasRunning = m_running;
    if (m_running) {
        OnEndQuery();
        // A lookup of the query that just ended must not answer into the next one.
        if (!m_lookupSpansQueries) m_lookup.Cancel();
        if (!m_destroying && !m_stopRequested && OnPrepareNextQuery(false)) {
            OnStartQuery();
            return;
        }
    }
    // The run's input files are closed with the walks over them.
    m_targets.reset();
    m_addressItems.reset();
    m_queryItems.reset();

    if (!m_destroying) {
        if (m_host) m_host->SetFieldsEnabled(true);
        UpdateAddressLists(false);
        EnableOutput(true);
        if (m_focusAtGo)
            SetFocusToControl(m_focusAtGo);
        else
            SetFocusToFirstControl();
    }
    if (m_running) {
        m_running = false;
        if (m_list1) m_list1->Flush();
        if (m_list2) m_list2->Flush();
        if (m_textPane) m_textPane->Flush();
        SetBusy(false);
    }
    // Only the end of a run closes the client or the program, not a Stop pressed while idle.
    if (!wasRunning) return;
    if (m_quitVantorix) {
        if (m_host) m_host->QuitProgram();
    } else if (m_quitClient) {
        if (m_host) m_host->CloseClient();
    }
}

void CSDIView::OnDestroy() {
    m_destroying = true;
    m_stopRequested = true;
    m_quitVantorix = false;
    m_quitClient = false;
    Stop();
    m_lookup.Cancel();
    m_findDialog.reset();
    if (m_schedulerTask != 0 && m_host) m_host->ReportTaskFinished(m_schedulerTask);
}

} // namespace clientframe
