#include "app/VantorixWnd.h"

#include "resource.h"

#include "app/WindowListView.h"
#include "clientframe/Messages.h"
#include "clientframe/ViewMessages.h"
#include "platform/Trace.h"
#include "platform/CommandLine.h"
#include "platform/GeneralSettings.h"
#include "clientframe/SDIThread.h"
#include "clientframe/core/ClientKinds.h"
#include "framework/Help.h"
#include "framework/Utf.h"

#include <cstring>

namespace app {

namespace {
constexpr wchar_t kClassName[] = L"VantorixWndClass";
constexpr wchar_t kTitle[] = L"VantorixWnd";
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kSlowTick = 15000, kFastTick = 500;
constexpr UINT kMainTrayId = 1;
constexpr int kMainIcon = 150;
constexpr int kTrayMenu = 210;
enum Flash { kSchedulerFlash = 0, kMailFlash = 1, kTimeFlash = 2 };
constexpr int kFlashIcon[3] = {161, 160, 157};

HMENU FindPopupByText(HMENU menu, const wchar_t* text) {
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        wchar_t buf[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), buf, static_cast<int>(std::size(buf)), MF_BYPOSITION);
        if (std::wcscmp(buf, text) == 0) return GetSubMenu(menu, i);
    }
    return nullptr;
}
} // namespace

CVantorixWnd::CVantorixWnd(clientframe::ClientEnvironment environment)
    : m_environment(std::move(environment)) {}

int CVantorixWnd::ReadInt(const platform::settings::IntKey& key) const {
    return platform::settings::Read(Settings(), key);
}

std::string CVantorixWnd::ReadString(const platform::settings::StringKey& key) const {
    return platform::settings::Read(Settings(), key);
}

CVantorixWnd::~CVantorixWnd() {
    Destroy();
}

bool CVantorixWnd::Create(const std::string& commandLine) {
    if (!RegisterWindowClass(kClassName)) return false;
    m_initialCommandLine = commandLine;
    // A top-level window (not message-only) so that a second start can find it by its title.
    if (!CreateEx(WS_EX_TOOLWINDOW, kClassName, kTitle, WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr))
        return false;
    PostMessageW(Hwnd(), msg::Initialize, 0, 0);
    return true;
}

void CVantorixWnd::OnInitialize() {
    VX_TRACE("CVantorixWnd::OnInitialize() (#%d, %s)", __LINE__, VX_FILE);
    m_history.Load(ReadString(platform::settings::kHistory));
    m_schedulerEnabled = ReadInt(platform::settings::kSchedulerEnable) != 0;
    int last = ReadInt(platform::settings::kLastActiveClient);
    if (clientframe::FindClientKind(last)) m_registry.SetLastActiveKind(last);
    LoadNotifiedList();
    RestartTimer();
    UpdateTrayIcon();
    if (!Hwnd()) return; // a tray icon that could not be added ends the program
    OnUpdateSchedule(true);
    std::string line = std::move(m_initialCommandLine);
    m_initialCommandLine.clear();
    OnStartClient(line);
}

bool CVantorixWnd::OnStartClient(const std::string& commandLine) {
    if (commandLine.empty()) return false;
    VX_TRACE("CVantorixWnd::OnStartClient() (#%d: %s)", __LINE__, commandLine.c_str());
    auto request = ParseStartRequest(commandLine);
    if (!request) return false;
    return NewClient(request->kind, commandLine);
}

void CVantorixWnd::OnUpdateSchedule(bool atStartUp) {
    VX_TRACE("CVantorixWnd::OnUpdateSchedule() (#%d, %s)", __LINE__, VX_FILE);
    m_schedulerEnabled = ReadInt(platform::settings::kSchedulerEnable) != 0;
    m_scheduler.Update(scheduler::ConfiguredPaths(Settings(), m_environment.programDirectory), atStartUp,
                       m_schedulerEnabled, *this);
    RefreshScheduler();
}

void CVantorixWnd::RefreshScheduler() {
    if (int index = m_registry.SchedulerIndex()) {
        auto it = m_threads.find(index);
        if (it != m_threads.end()) it->second->PostThreadMsg(msg::RefreshThread, 0, 0);
    }
}

void CVantorixWnd::LogEvent(const scheduler::TaskEvent& event) {
    VX_TRACE("CVantorixWnd::LogTaskEvent() (#%d: task %d: %s)", __LINE__, event.task, event.text1.c_str());
    if (m_eventLog) m_eventLog(event);
}

void CVantorixWnd::TaskDue() {
    if (Settings().GetInt("Scheduler", "Flash Tray Icon", 0)) StartFlash(kSchedulerFlash);
}

bool CVantorixWnd::NewClient(int kind, const std::string& commandLine) {
    // Once the window is ending its clients, a client created now (a client's New served while we
    // wait for another to end, a second start) would miss the list being closed and outlive the
    // thread objects that own it.
    if (m_shuttingDown) {
        VX_TRACE("CVantorixWnd::NewClient() (#%d: refused, the program is ending)", __LINE__);
        return false;
    }
    // One Window List: the main window keeps only one up to date, so a second would show stale
    // rows whose Close could end whichever client now holds an index. One Scheduler: its task
    // commands name tasks by number, and a second window deleting a task would renumber the ones
    // the first still shows (its Properties would then rewrite another task).
    if ((kind == clientframe::kWindowList || kind == clientframe::kScheduler) &&
        BringUpSingleClient(kind, commandLine))
        return true;
    const bool background = platform::FilterCommandLineInt(commandLine, "Run In Background").value_or(0) != 0;
    auto index = m_registry.Add(kind, background);
    if (!index) {
        VX_TRACE("CVantorixWnd::NewClient() (#%d: Internal Error)", __LINE__);
        return false;
    }
    const ClientRecord* record = m_registry.Find(*index);
    auto thread = std::make_unique<clientframe::CSDIThread>(
        clientframe::ClientIdentity{record->kind, record->index, record->background}, commandLine, Hwnd(),
        m_environment);
    m_registry.SetThread(*index, thread->Serial());
    if (!thread->Start()) {
        VX_TRACE("CVantorixWnd::NewClient() (#%d: Internal Error (thread))", __LINE__);
        m_registry.Remove(*index);
        return false;
    }
    m_threads[*index] = std::move(thread);
    return true;
}

bool CVantorixWnd::BringUpSingleClient(int kind, const std::string& commandLine) {
    const int index =
        kind == clientframe::kWindowList ? m_registry.WindowListIndex() : m_registry.SchedulerIndex();
    const ClientRecord* record = index ? m_registry.Find(index) : nullptr;
    if (!record) return false;
    // Its frame not reported yet: it is being made and shows itself.
    if (!record->window) return true;
    HWND frame = reinterpret_cast<HWND>(record->window);
    // A frame already gone belongs to a client that is ending: a new one takes its place.
    if (!IsWindow(frame)) return false;
    // Its keys ("Close On Start=0") are for this request's window, which is the running one.
    msg::SendWithData(frame, msg::CommandLine, 0, reinterpret_cast<LPARAM>(commandLine.c_str()));
    OnActivateClient(index);
    return true;
}

void CVantorixWnd::TerminateClient(int index) {
    auto it = m_threads.find(index);
    if (it == m_threads.end()) {
        m_registry.Remove(index);
        return;
    }
    std::unique_ptr<clientframe::CSDIThread> thread = std::move(it->second);
    m_threads.erase(it);
    // Wait for the thread, but keep serving sent messages: a client that sends to us while it
    // ends (its title, its history) sends without a time-out and would wait for us for ever. A quit
    // that could not be posted (a full queue) is posted again until it goes through or the thread
    // has ended; waiting without it would wait for ever.
    bool posted = thread->PostQuit();
    if (!posted)
        VX_TRACE("CVantorixWnd::TerminateClient() (#%d: quit not posted (%lu), retrying)", __LINE__,
                 GetLastError());
    HANDLE h = thread->Handle();
    for (;;) {
        DWORD r = MsgWaitForMultipleObjects(1, &h, FALSE, posted ? INFINITE : 50, QS_SENDMESSAGE);
        if (r == WAIT_TIMEOUT) {
            posted = thread->PostQuit();
            continue;
        }
        if (r != WAIT_OBJECT_0 + 1) break;
        MSG m;
        PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    thread.reset();
    m_registry.Remove(index);
    if (Hwnd()) PostMessageW(Hwnd(), msg::RefreshWindowList, 0, 0);
}

void CVantorixWnd::OnTerminateClient(WPARAM index, LPARAM serial) {
    int i = static_cast<int>(index);
    if (i == 0) {
        const ClientRecord* r = m_registry.FindByThread(static_cast<uintptr_t>(serial));
        if (!r) return; // already ended and removed
        i = r->index;
    } else if (!m_registry.Find(i)) {
        return;
    }
    TerminateClient(i);
}

void CVantorixWnd::OnCloseWindows(int filter) {
    for (int index : m_registry.ClientsToClose(filter))
        TerminateClient(index);
}

void CVantorixWnd::OnRefreshWindowList() {
    if (int wl = m_registry.WindowListIndex()) {
        auto it = m_threads.find(wl);
        if (it != m_threads.end()) it->second->PostThreadMsg(msg::RefreshThread, 0, 0);
    }
    if (m_registry.Empty() && m_terminateWithLastClient) ExitProgram();
}

void CVantorixWnd::ExitProgram() {
    if (Hwnd()) DestroyWindow(Hwnd());
}

void CVantorixWnd::OnActivateClient(int index) {
    auto window = m_registry.ActivatableWindow(index);
    if (!window) return;
    HWND h = reinterpret_cast<HWND>(*window);
    if (!IsWindow(h)) return;
    ShowWindow(h, IsIconic(h) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(h);
    OnSetMouseCursor(h, true);
}

void CVantorixWnd::OnSetMouseCursor(HWND window, bool force) {
    if (!ReadInt(platform::settings::kMouseFollowsFocus) || !IsWindow(window)) return;
    RECT rc;
    POINT pt;
    if (!GetWindowRect(window, &rc) || !GetCursorPos(&pt)) return;
    if (!force && PtInRect(&rc, pt)) return;
    POINT target{rc.left + 100, rc.top + 100};
    if (!PtInRect(&rc, target)) target = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    SetCursorPos(target.x, target.y);
}

void CVantorixWnd::OnGetHistoryData(msg::HistoryRequest* request) {
    if (!request || request->position < 0) return;
    auto entry = m_history.Entry(static_cast<size_t>(request->position));
    request->found = entry.has_value();
    request->entry = entry.value_or(std::string());
}

LRESULT CVantorixWnd::OnGetHistoryMenu(HMENU menu) {
    if (!menu) return 0;
    auto items = m_history.MenuItems(ReadInt(platform::settings::kHistoryItems));
    for (const auto& item : items)
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.command), fw::ToWide(item.text).c_str());
    return static_cast<LRESULT>(items.size());
}

LRESULT CVantorixWnd::OnGetWindowListMenu(int askingIndex, HMENU menu) {
    if (!menu) return 0;
    auto items = m_registry.WindowListMenu(askingIndex);
    for (const auto& item : items)
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.command), fw::ToWide(item.text).c_str());
    return static_cast<LRESULT>(items.size());
}

LRESULT CVantorixWnd::OnGetWindowListCtrl(HWND list) {
    if (list && IsWindow(list)) FillWindowListControl(list, m_registry.WindowListRows());
    return m_registry.ActiveClientIndex();
}

void CVantorixWnd::OnForwardMessage(WPARAM code, LPARAM value) {
    if (code == msg::SettingsChanged) UpdateTrayIcon();
    for (const auto& r : m_registry.Records())
        if (r.window && IsWindow(reinterpret_cast<HWND>(r.window)))
            PostMessageW(reinterpret_cast<HWND>(r.window), msg::ForwardMessage, code, value);
}

void CVantorixWnd::SetTrayIcon(int iconId) {
    if (!m_trayShown) return;
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof(nid);
    nid.hWnd = Hwnd();
    nid.uID = kMainTrayId;
    nid.uFlags = NIF_ICON;
    nid.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(iconId));
    if (nid.hIcon) Shell_NotifyIconW(NIM_MODIFY, &nid);
}

void CVantorixWnd::UpdateTrayIcon() {
    bool wanted = ReadInt(platform::settings::kTrayIcon) != 0;
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof(nid);
    nid.hWnd = Hwnd();
    nid.uID = kMainTrayId;
    if (m_trayShown && !wanted) {
        Shell_NotifyIconW(NIM_DELETE, &nid);
        m_trayShown = false;
    } else if (!m_trayShown && wanted) {
        nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        nid.uCallbackMessage = msg::TrayNotify;
        nid.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMainIcon));
        if (!nid.hIcon) nid.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
        wcscpy_s(nid.szTip, L"Vantorix");
        if (!Shell_NotifyIconW(NIM_ADD, &nid)) {
            VX_TRACE("CVantorixWnd::OnWindowCreated() (#%d: Internal Error)", __LINE__);
            ExitProgram();
            return;
        }
        m_trayShown = true;
    }
    m_terminateWithLastClient = ReadInt(platform::settings::kTerminateWithLastClient) != 0;
}

void CVantorixWnd::OnTrayNotify(UINT id, UINT mouse) {
    if (id == kMailTrayId) {
        OnMailTrayNotify(mouse);
        return;
    }
    if (id != kMainTrayId) return;
    if (mouse == WM_LBUTTONUP) {
        TrayClickAction action =
            m_registry.TrayLeftClick(ReadString(platform::settings::kLeftClickOnTrayIcon));
        if (action.activateActive)
            OnActivateClient(m_registry.ActiveClientIndex());
        else if (action.kind) {
            NewClient(action.kind, clientframe::NewClientCommandLine(action.kind));
        }
    } else if (mouse == WM_RBUTTONUP) {
        ShowTrayMenu();
    }
}

void CVantorixWnd::ShowTrayMenu() {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kTrayMenu));
    if (!menu) return;
    HMENU popup = GetSubMenu(menu, 0);
    if (popup) {
        EnableMenuItem(popup, ID_WINDOW_CLOSE_ALL,
                       MF_BYCOMMAND | (m_registry.Empty() ? MF_GRAYED : MF_ENABLED));
        if (HMENU sched = FindPopupByText(popup, L"&Scheduler"))
            CheckMenuItem(sched, ID_SCHEDULER_ENABLE,
                          MF_BYCOMMAND | (m_schedulerEnabled ? MF_CHECKED : MF_UNCHECKED));
        HMENU windows = CreatePopupMenu();
        if (OnGetWindowListMenu(0, windows) > 0)
            InsertMenuW(popup, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(windows),
                        L"&Switch To ...");
        else
            DestroyMenu(windows);
        POINT pt;
        GetCursorPos(&pt);
        SetForegroundWindow(Hwnd());
        TrackPopupMenu(popup, TPM_RIGHTBUTTON, pt.x, pt.y, 0, Hwnd(), nullptr);
        PostMessageW(Hwnd(), WM_NULL, 0, 0);
    }
    DestroyMenu(menu);
}

void CVantorixWnd::RestartTimer() {
    bool fast = m_flashing[0] || m_flashing[1] || m_flashing[2];
    if (!SetTimer(Hwnd(), kTimerId, fast ? kFastTick : kSlowTick, nullptr)) {
        VX_TRACE("CVantorixWnd::OnInitialize() (#%d: Internal Error)", __LINE__);
        m_timerRunning = false;
        return;
    }
    m_timerRunning = true;
}

void CVantorixWnd::StartFlash(int which) {
    if (m_flashing[which]) return;
    m_flashing[which] = true;
    m_flashTicks[which] = 0;
    RestartTimer();
}

void CVantorixWnd::EndFlash(int which) {
    if (!m_flashing[which]) return;
    m_flashing[which] = false;
    SetTrayIcon(kMainIcon);
    RestartTimer();
}

void CVantorixWnd::OnTimer() {
    // One flash is animated per tick: the scheduler's first, then the mail's, then the time's.
    for (int f = 0; f < 3; ++f) {
        if (!m_flashing[f]) continue;
        int tick = m_flashTicks[f]++;
        SetTrayIcon(tick % 2 == 0 ? kMainIcon : kFlashIcon[f]);
        if (f == kSchedulerFlash && m_flashTicks[f] >= 4) EndFlash(kSchedulerFlash);
        break;
    }
    // While the scheduler's flash runs the ticks come every 500 ms; the due check waits for it.
    if (!m_flashing[kSchedulerFlash] &&
        m_scheduler.Tick(scheduler::ConfiguredPaths(Settings(), m_environment.programDirectory),
                         m_schedulerEnabled, *this))
        RefreshScheduler();
}

options::DialogHooks CVantorixWnd::DialogHooks() {
    options::DialogHooks hooks;
    hooks.opened = [this](HWND dialog) {
        PostMessageW(Hwnd(), msg::SetMouseCursor, reinterpret_cast<WPARAM>(dialog), 1);
    };
    hooks.applied = [this](const options::DiagnosticSwitches& switches) {
        if (m_applyDiagnostics) m_applyDiagnostics(switches);
    };
    return hooks;
}

void CVantorixWnd::ShowAbout() {
    options::DialogHooks hooks = DialogHooks();
    hooks.help = [this] { OpenHelp(m_about ? m_about->Hwnd() : nullptr); };
    options::CAboutDlg::Show(m_about, Hwnd(), m_socketData, std::move(hooks));
}

void CVantorixWnd::ShowDiagnostic() {
    options::DialogHooks hooks = DialogHooks();
    hooks.help = [this] { OpenHelp(m_diagnostics ? m_diagnostics->Hwnd() : nullptr); };
    options::CDiagnosticDlg::Show(m_diagnostics, Hwnd(), Settings(), std::move(hooks));
}

void CVantorixWnd::OpenHelp(HWND owner) {
    fw::OpenProgramHelp(owner, m_environment.programDirectory);
}

options::COptionDlgKeeper::Hooks CVantorixWnd::OptionsHooks() {
    options::COptionDlgKeeper::Hooks hooks;
    hooks.context = this;
    hooks.opened = [](void* self, HWND dialog) {
        PostMessageW(static_cast<CVantorixWnd*>(self)->Hwnd(), msg::SetMouseCursor,
                     reinterpret_cast<WPARAM>(dialog), 1);
    };
    hooks.saved = [](void* self, bool schedulerFileChanged) {
        auto* wnd = static_cast<CVantorixWnd*>(self);
        PostMessageW(wnd->Hwnd(), msg::ForwardMessage, msg::SettingsChanged, 0);
        // Another task file: the run queue is rebuilt from it like after the Scheduler's changes.
        if (schedulerFileChanged) PostMessageW(wnd->Hwnd(), msg::UpdateSchedule, 0, 0);
    };
    return hooks;
}

void CVantorixWnd::ShowOptions(int page) {
    m_options.Show(Hwnd(), Settings(), m_environment.programDirectory, page);
}

void CVantorixWnd::OnCommand(int id) {
    if (auto kind = clientframe::KindOfNewCommand(id)) {
        NewClient(*kind, clientframe::NewClientCommandLine(*kind));
        return;
    }
    if (id >= kFirstWindowCommand && id <= kMoreWindowsCommand) {
        WindowProc(msg::ActivateWindow, static_cast<WPARAM>(id), 0);
        return;
    }
    switch (id) {
    case ID_WINDOW_CLOSE_ALL:
        OnCloseWindows(kCloseAll);
        break;
    case ID_OPTIONS:
        ShowOptions(0);
        break;
    case ID_HELP_ABOUT:
        ShowAbout();
        break;
    case ID_HELP_DIAGNOSTICS:
        ShowDiagnostic();
        break;
    case ID_HELP_FINDER:
    case ID_CONTEXT_HELP:
        OpenHelp(nullptr);
        break;
    case ID_SCHEDULER_ENABLE:
        m_schedulerEnabled = !m_schedulerEnabled;
        platform::settings::Write(Settings(), platform::settings::kSchedulerEnable,
                                  m_schedulerEnabled ? 1 : 0);
        // Rebuilt from now: runs whose time passed while the scheduler was off are not started late.
        OnUpdateSchedule(false);
        break;
    case ID_MAIL_MARK_READ:
        OnMarkMailRead();
        break;
    case ID_FILE_CLOSE:
        ExitProgram();
        break;
    default:
        break;
    }
}

LRESULT CVantorixWnd::OnCopyData(const COPYDATASTRUCT* cds) {
    if (!cds || cds->dwData != msg::kCopyDataCommandLine || !cds->lpData) return FALSE;
    auto line = CommandLineFromCopyData(
        std::string_view(static_cast<const char*>(cds->lpData), static_cast<size_t>(cds->cbData)));
    if (cds->cbData == 0 || static_cast<const char*>(cds->lpData)[cds->cbData - 1] != '\0') {
        VX_TRACE("CVantorixWnd::OnCopyData() (#%d: Internal Error (no terminating zero))", __LINE__);
        return FALSE;
    }
    VX_TRACE("CVantorixWnd::OnCopyData() (#%d, %s)", __LINE__, VX_FILE);
    if (line) OnStartClient(*line);
    return TRUE;
}

void CVantorixWnd::DeleteTrayIcon(UINT id, bool& shown) {
    if (!shown) return;
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof(nid);
    nid.hWnd = Hwnd();
    nid.uID = id;
    Shell_NotifyIconW(NIM_DELETE, &nid);
    shown = false;
}

void CVantorixWnd::OnDestroy() {
    VX_TRACE("CVantorixWnd::OnDestroy() (#%d, %s)", __LINE__, VX_FILE);
    KillTimer(Hwnd(), kTimerId);
    // What the user has been told of stays told: the list is saved as Mark Mail Read saves it.
    OnMarkMailRead();
    DeleteTrayIcon(kMainTrayId, m_trayShown);
    // The dialogs go with the window that keeps them (each forgets itself as its window ends).
    if (m_about) m_about->Destroy();
    if (m_diagnostics) m_diagnostics->Destroy();
    m_terminateWithLastClient = false; // ending every client below must not re-enter the exit
    m_shuttingDown = true;
    OnCloseWindows(kCloseAll);
    platform::settings::Write(Settings(), platform::settings::kHistory, m_history.Save());
    platform::settings::Write(Settings(), platform::settings::kLastActiveClient, m_registry.LastActiveKind());
    PostQuitMessage(0);
}

LRESULT CVantorixWnd::WindowProc(UINT m, WPARAM wParam, LPARAM lParam) {
    switch (m) {
    case msg::Initialize:
        OnInitialize();
        return 0;
    case WM_COPYDATA:
        return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case msg::StartClient:
        if (const std::string* line = msg::StartClientMessage::Data(lParam)) OnStartClient(*line);
        return 0;
    case msg::QuitProgram:
        // The loop ends; the program then ends its clients as on File Exit.
        VX_TRACE("CVantorixWnd::OnQuitProgram() (#%d, %s)", __LINE__, VX_FILE);
        PostQuitMessage(0);
        return 0;
    case msg::TerminateClient:
        OnTerminateClient(wParam, lParam);
        return 0;
    case msg::CloseWindows:
        OnCloseWindows(static_cast<int>(wParam));
        return 0;
    case msg::SetClientActiveFlag:
        m_registry.SetBusy(static_cast<int>(wParam), lParam != 0);
        return 0;
    case msg::SetClientWindowTitle:
        if (const std::string* title = msg::TitleMessage::Data(lParam))
            m_registry.SetTitle(static_cast<int>(wParam), *title);
        PostMessageW(Hwnd(), msg::RefreshWindowList, 0, 0);
        return 0;
    case msg::SetClientWindowHandle:
        m_registry.SetWindow(static_cast<int>(wParam), static_cast<uintptr_t>(lParam));
        return 0;
    case msg::SetActiveClient:
        if (m_registry.SetActive(static_cast<int>(wParam), static_cast<int>(lParam)))
            VX_TRACE("CVantorixWnd::OnSetActiveClient() (#%d: client %d, kind %d)", __LINE__,
                     static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case msg::ActivateClient:
        OnActivateClient(static_cast<int>(wParam));
        return 0;
    case msg::ActivateWindow: {
        int command = static_cast<int>(wParam);
        if (command == kMoreWindowsCommand) {
            NewClient(clientframe::kWindowList, clientframe::NewClientCommandLine(clientframe::kWindowList));
        } else if (auto index = m_registry.IndexForWindowCommand(command)) {
            OnActivateClient(*index);
        }
        return 0;
    }
    case msg::RefreshWindowList:
        OnRefreshWindowList();
        return 0;
    case msg::SetMouseCursor:
        OnSetMouseCursor(reinterpret_cast<HWND>(wParam), lParam != 0);
        return 0;
    case msg::ClearHistoryData:
        m_history.Clear();
        return 0;
    case msg::AddHistoryData:
        if (const std::string* entry = msg::AddHistoryMessage::Data(lParam)) m_history.Add(*entry);
        return 0;
    case msg::GetHistoryData:
        OnGetHistoryData(msg::HistoryEntryMessage::Data(lParam));
        return 0;
    case msg::GetHistoryMenu:
        return OnGetHistoryMenu(reinterpret_cast<HMENU>(lParam));
    case msg::GetWindowListMenu:
        return OnGetWindowListMenu(static_cast<int>(wParam), reinterpret_cast<HMENU>(lParam));
    case msg::GetWindowListCtrl:
        return OnGetWindowListCtrl(reinterpret_cast<HWND>(lParam));
    case msg::ShowOptions:
        ShowOptions(static_cast<int>(wParam));
        return 0;
    case msg::ShowAbout:
        ShowAbout();
        return 0;
    case msg::ShowDiagnostic:
        ShowDiagnostic();
        return 0;
    case msg::ForwardMessage:
        OnForwardMessage(wParam, lParam);
        return 0;
    case msg::TrayNotify:
        OnTrayNotify(static_cast<UINT>(wParam), static_cast<UINT>(lParam));
        return 0;
    case msg::StartTime:
        if (ReadInt(platform::settings::kTimeFlashTrayIcon)) StartFlash(kTimeFlash);
        return 0;
    case msg::EndTime:
        EndFlash(kTimeFlash);
        return 0;
    case msg::StartMailChecker:
        if (Settings().GetInt("MailChecker", "Flash Tray Icon", 1)) StartFlash(kMailFlash);
        return 0;
    case msg::EndMailChecker:
        EndFlash(kMailFlash);
        OnEndMailChecker();
        return 0;
    case msg::UpdateSchedule:
        OnUpdateSchedule(wParam == 1);
        return 0;
    case msg::UpdateUIDLList:
        if (const clientframe::NewMailReport* report = msg::NewMailMessage::Data(lParam))
            OnUpdateUIDLList(*report);
        return 0;
    case msg::GetUIDLList:
        if (msg::NotifiedMailRequest* request = msg::NotifiedMailMessage::Data(lParam))
            OnGetUIDLList(*request);
        return 0;
    case WM_TIMER:
        if (wParam == kTimerId) OnTimer();
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        ExitProgram();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        return Default(m, wParam, lParam);
    }
}

} // namespace app
