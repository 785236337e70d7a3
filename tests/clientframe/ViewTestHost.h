// Test stand-ins for the windows around a client view: a frame with the real bars of a kind that
// routes its commands and field notifications to the view as the client frame does, and hosts the
// view in its place: it records everything the view asks of the program (busy flag, title,
// history, options, other clients, quitting, transforms, task reports). The view under test is a
// minimal subclass of the view base that records the targets it is asked to query.
#pragma once

#include "app/WindowListView.h"
#include "clientframe/ViewMessages.h"
#include "clientframe/PrinterSetup.h"
#include "clientframe/SDIView.h"
#include "clientframe/core/ClientKinds.h"
#include "framework/Utf.h"
#include "platform/MemorySettings.h"
#include "toolbars/QZFrameBars.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace viewtest {

// Runs the thread's messages until `done` holds or `ms` pass; WM_QUIT is recorded, not obeyed.
inline bool PumpUntil(const std::function<bool()>& done, DWORD ms, bool* quitSeen = nullptr) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                if (quitSeen) *quitSeen = true;
                continue;
            }
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (done()) return true;
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(ms - elapsed, 20), QS_ALLINPUT);
    }
}
// Runs the thread's messages for `ms`.
inline void PumpFor(DWORD ms, bool* quitSeen = nullptr) {
    PumpUntil([] { return false; }, ms, quitSeen);
}

// One item of a popup menu as a test reads it.
struct MenuItem {
    std::string text; // "-" for a separator; " (grayed)" and " (checked)" appended to the text
    UINT id = 0;      // the command (0 for popups and separators)
};

namespace detail {
inline std::vector<MenuItem>& OpenMenuItems() {
    static std::vector<MenuItem> items;
    return items;
}
// Runs inside the menu's modal loop: reads the open popup's items, then closes it.
inline void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menuWnd = FindWindowW(L"#32768", nullptr);
    if (!menuWnd || !IsWindowVisible(menuWnd)) return;
    KillTimer(nullptr, timer);
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWnd, MN_GETHMENU, 0, 0));
    for (int i = 0, n = menu ? GetMenuItemCount(menu) : 0; i < n; ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        // GetMenuState packs a popup's item count into its high byte, which can look like
        // MF_SEPARATOR; the item's type says it plainly.
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &mii);
        MenuItem item;
        item.id = mii.hSubMenu ? 0u : mii.wID;
        if (mii.fType & MFT_SEPARATOR) {
            item.text = "-";
            item.id = 0;
        } else {
            item.text = fw::ToUtf8(text) + ((mii.fState & MFS_GRAYED) ? " (grayed)" : "") +
                        ((mii.fState & MFS_CHECKED) ? " (checked)" : "");
        }
        OpenMenuItems().push_back(std::move(item));
    }
    EndMenu();
}
} // namespace detail

// Calls `open`, which shows a popup menu in a modal loop of this thread, and gives the items that
// menu held; the menu is closed without a choice.
inline std::vector<MenuItem> ReadMenuOpenedBy(const std::function<void()>& open) {
    detail::OpenMenuItems().clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &detail::ReadOpenMenu);
    open();
    KillTimer(nullptr, timer); // when no menu opened, the reader must not wait for a later one
    return detail::OpenMenuItems();
}

// The cells of one column of a report list, top to bottom.
inline std::vector<std::string> ListColumn(clientframe::CReportList* list, int column) {
    std::vector<std::string> out;
    for (size_t r = 0; list && r < list->RowCount(); ++r)
        out.push_back(list->Cell(r, column));
    return out;
}

class TestFrame final : public fw::CWindow, public clientframe::IViewHost {
public:
    explicit TestFrame(int kind) : m_kind(kind) {}
    ~TestFrame() override { Destroy(); }

    bool Create(clientframe::CSDIView& view) {
        const wchar_t* cls = L"VantorixViewTestFrame";
        if (!RegisterWindowClass(cls, 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1))) return false;
        if (!CreateEx(0, cls, L"ViewTestFrame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 80, 80, 900, 500,
                      nullptr, nullptr))
            return false;
        if (!m_bars.Create(Hwnd(), m_kind)) return false;
        m_view = &view;
        if (!view.Create(*this, Hwnd(), 0xE900)) return false;
        LayOut();
        ShowWindow(Hwnd(), SW_SHOWNOACTIVATE);
        return true;
    }
    // The bars across the top, the view below them, as the client frame lays them out.
    void LayOut() {
        if (!m_view || !m_view->Hwnd()) return;
        RECT rc;
        GetClientRect(Hwnd(), &rc);
        int top = m_bars.Layout(rc.right);
        MoveWindow(m_view->Hwnd(), 0, top, rc.right, std::max<LONG>(0, rc.bottom - top), TRUE);
    }

    HWND FrameWindow() const override { return Hwnd(); }
    int ClientIndex() const override { return 7; }
    platform::ISettings& Settings() const override { return settings; }
    const std::string& ProgramDirectory() const override { return programDirectory; }
    clientframe::CPrinterSetup* Printer() const override { return &printer; }
    void PrinterChanged() override { ++printerChanges; }
    HWND FieldWindow(int id) const override { return m_bars.FieldWindow(id); }
    void SetFieldsEnabled(bool enabled) override { m_bars.SetFieldsEnabled(enabled); }
    void SetStatusText(std::string_view text) override { status = std::string(text); }
    void SetTitle(std::string_view title) override {
        titles.emplace_back(title);
        SetWindowTextW(Hwnd(), fw::ToWide(title).c_str());
    }
    // Recorded, then carried out as the client frame does: by the transform command, after the
    // current message.
    void TransformTo(int kind, std::string_view commandLine) override {
        transforms.push_back({kind, std::string(commandLine)});
        if (const clientframe::ClientKind* k = clientframe::FindClientKind(kind))
            PostMessageW(Hwnd(), WM_COMMAND, static_cast<WPARAM>(k->transformCommand), 0);
    }
    void CloseClient() override { ++closeRequests; }
    void ReportBusy(bool isBusy) override { busy.push_back(isBusy ? 1 : 0); }
    void FollowFocus() override { ++followFocus; }
    void AddHistory(std::string_view entry) override { history.emplace_back(entry); }
    std::optional<std::string> HistoryEntry(int position) override {
        if (position < 0 || static_cast<size_t>(position) >= historyData.size()) return std::nullopt;
        return historyData[static_cast<size_t>(position)];
    }
    void ClearHistory() override { ++historyClears; }
    void ShellOpen(std::string_view file, std::string_view parameters) override {
        shellOpens.push_back({std::string(file), std::string(parameters)});
    }
    void ShowOptions(int page) override { optionPages.push_back(page); }
    void StartClient(std::string_view commandLine) override { startedClients.emplace_back(commandLine); }
    void QuitProgram() override { ++quitRequests; }
    void ReportTimeRun(bool started) override { timeRuns.push_back(started ? 1 : 0); }
    void ReportTaskFinished(int taskNumber) override { tasksFinished.push_back(taskNumber); }
    void ReportTaskEvent(int taskNumber, std::string_view text) override {
        taskEvents.push_back({taskNumber, std::string(text)});
    }
    void ScheduleChanged() override { ++scheduleChanges; }
    void ReportMailCheck(bool started) override { mailChecks.push_back(started ? 1 : 0); }
    void ReportNewMail(const clientframe::NewMailReport& report) override { mailReports.push_back(report); }
    std::vector<std::string> NotifiedMail(bool) override { return notifiedMail; }
    // Fills the list view as the main window does, from `windowListRows`.
    int FillWindowList(HWND list) override {
        ++windowListFills;
        FillWindowListControl(list, windowListRows);
        return activeClient;
    }
    void ActivateClient(int index) override { activatedClients.push_back(index); }
    void EndClient(int index) override { endedClients.push_back(index); }
    void SwitchToWindow(int command) override { windowCommands.push_back(command); }

    // Types text into a field the way a user does: the field changes and notifies its parent.
    void Type(int id, std::string_view text) {
        HWND field = FieldWindow(id);
        SetWindowTextW(field, fw::ToWide(text).c_str());
        wchar_t cls[32] = {};
        GetClassNameW(field, cls, 32);
        int code = lstrcmpiW(cls, WC_COMBOBOXW) == 0 ? CBN_EDITCHANGE : EN_CHANGE;
        SendMessageW(Hwnd(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(field));
    }
    void Notify(int id, int code) {
        SendMessageW(Hwnd(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(FieldWindow(id)));
    }
    std::string Text(int id) const {
        wchar_t text[512] = {};
        GetWindowTextW(FieldWindow(id), text, 512);
        return fw::ToUtf8(text);
    }
    void Command(int id) { SendMessageW(Hwnd(), WM_COMMAND, static_cast<WPARAM>(id), 0); }

    mutable platform::MemorySettings settings; // what the view reads and writes
    std::string programDirectory;
    std::vector<int> commands; // commands that reached the frame (the view passed them on)
    std::string status = "Ready";

    // What the view asked of the program, in order.
    struct Transform {
        int kind = 0;
        std::string commandLine;
        bool operator==(const Transform&) const = default;
    };
    struct TaskEvent {
        int task = 0;
        std::string text;
        bool operator==(const TaskEvent&) const = default;
    };
    std::vector<int> busy;                   // 1 run started, 0 run ended
    std::vector<std::string> titles;         // every title
    std::vector<std::string> history;        // every entry added to the shared history
    std::vector<std::string> historyData;    // what the shared history answers, by position
    std::vector<int> optionPages;            // every options dialog asked for, by page
    std::vector<std::string> startedClients; // every command line of a client to start
    std::vector<Transform> transforms;       // every transform asked for
    std::vector<int> timeRuns;               // 1 Time query started, 0 ended
    std::vector<int> tasksFinished;          // every "Task finished" report
    std::vector<TaskEvent> taskEvents;       // every other event of a scheduled run
    int closeRequests = 0;                   // Quit Client
    int historyClears = 0;                   // Clear History
    struct ShellCall {
        std::string file, parameters;
        bool operator==(const ShellCall&) const = default;
    };
    std::vector<ShellCall> shellOpens;                   // every file or link handed to the shell
    int quitRequests = 0;                                // Quit Vantorix
    int followFocus = 0;                                 // the view was shown
    int scheduleChanges = 0;                             // the schedule or its Enable setting changed
    int printerChanges = 0;                              // Page Setup asked the clients to re-read the page
    mutable clientframe::CPrinterSetup printer;          // margins and printer the view prints with
    std::vector<int> mailChecks;                         // 1 mail check started, 0 ended
    std::vector<clientframe::NewMailReport> mailReports; // every mail check's report
    std::vector<std::string> notifiedMail;               // what the notified-mail list answers
    std::vector<app::WindowListRow> windowListRows;      // what the main window lists for the Window List
    int activeClient = 0;                                // the active client's index it answers
    int windowListFills = 0;                             // every FillWindowList
    std::vector<int> activatedClients;                   // every client brought to the front, by index
    std::vector<int> endedClients;                       // every client ended, by index
    std::vector<int> windowCommands;                     // every window-menu command (32710 ... 32719)

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND) {
            if (m_view && m_view->OnFrameCommand(wParam, lParam)) return 0;
            commands.push_back(LOWORD(wParam));
            return 0;
        }
        if (msg == WM_SIZE) LayOut();
        if (msg == WM_DESTROY) m_bars.Destroy();
        return Default(msg, wParam, lParam);
    }

private:
    int m_kind;
    toolbars::CQZFrameBars m_bars;
    clientframe::CSDIView* m_view = nullptr;
};

// A view that records its queries. With autoFinish each query ends as soon as it starts (as a
// query whose answer came at once); otherwise it stays open until Stop.
class TestView final : public clientframe::CSDIView {
public:
    TestView(int kind, int defaultPort = 0, bool autoFinish = true)
        : CSDIView(kind), m_autoFinish(autoFinish) {
        SetDefaultPort(defaultPort);
    }

    struct Visit {
        std::string text;  // "host:port"
        std::string query; // the query item
        bool fieldsEnabled = true;
    };
    std::vector<Visit> visits;
    int endQueries = 0;
    struct Reply {
        int error = 0;
        std::string name;
        uint32_t address = 0; // network order
    };
    std::vector<Reply> hostReplies;

    using CSDIView::ActivateFlag;
    using CSDIView::AddHistoryData;
    using CSDIView::AddressFieldText;
    using CSDIView::AppendOutput;
    using CSDIView::CreateReportList;
    using CSDIView::ExpandedOutputFile;
    using CSDIView::GetFocusedControl;
    using CSDIView::GetHistoryData;
    using CSDIView::GetHostByName;
    using CSDIView::LastLookupError;
    using CSDIView::Lookup;
    using CSDIView::OutputFile;
    using CSDIView::OutputType;
    using CSDIView::QueryFieldText;
    using CSDIView::QuitClientFlag;
    using CSDIView::QuitVantorixFlag;
    using CSDIView::ReportList;
    using CSDIView::RunsInBackground;
    using CSDIView::SchedulerTask;
    using CSDIView::SetClearOutputOnGo;
    using CSDIView::SetSilentErrors;
    using CSDIView::ShowError;
    using CSDIView::SpinValue;
    using CSDIView::TextPane;
    using CSDIView::WriteSavedFile;

    std::string PaneText() { return TextPane() ? TextPane()->Text() : std::string(); }

protected:
    void OnStartQuery() override {
        CSDIView::OnStartQuery();
        HWND first = Host()->FieldWindow(clientframe::FindClientKind(Kind())->addressFields[0].controlId);
        visits.push_back(
            {CurrentTarget().text, CurrentTarget().query, first && IsWindowEnabled(first) != FALSE});
        if (m_autoFinish) msg::PostQueryFinished(Hwnd());
    }
    void OnEndQuery() override { ++endQueries; }
    void OnHostByName(const hostent* host, int error) override {
        Reply r;
        r.error = error;
        if (host) {
            r.name = host->h_name ? host->h_name : "";
            if (host->h_addr_list && host->h_addr_list[0]) std::memcpy(&r.address, host->h_addr_list[0], 4);
        }
        hostReplies.push_back(r);
        CSDIView::OnHostByName(host, error);
    }

private:
    bool m_autoFinish;
};

} // namespace viewtest
