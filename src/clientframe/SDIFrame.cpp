#include "clientframe/SDIFrame.h"

#include "clientframe/Messages.h"
#include "clientframe/TaskFinished.h"
#include "clientframe/ViewMessages.h"
#include "platform/CommandLine.h"
#include "platform/Trace.h"
#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/WindowPlacement.h"
#include "framework/Help.h"
#include "framework/Trace.h"
#include "framework/Utf.h"
#include "resource.h"

#include <commctrl.h>
#include <shellapi.h>

#include <vector>

#include <windowsx.h>

namespace clientframe {

namespace {

constexpr wchar_t kFrameClass[] = L"VantorixFrame";
constexpr int kViewId = 0xE900; // the frame's first pane
constexpr int kIconId = 150;

// A named CALLBACK: a lambda has the wrong calling convention for the 32-bit build.
BOOL CALLBACK AddScreen(HMONITOR, HDC, LPRECT r, LPARAM p) {
    reinterpret_cast<std::vector<PlacementRect>*>(p)->push_back({r->left, r->top, r->right, r->bottom});
    return TRUE;
}

std::vector<PlacementRect> Screens() {
    std::vector<PlacementRect> screens;
    EnumDisplayMonitors(nullptr, nullptr, &AddScreen, reinterpret_cast<LPARAM>(&screens));
    return screens;
}

std::wstring MenuString(HMENU menu, UINT pos) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, pos, text, static_cast<int>(std::size(text)), MF_BYPOSITION);
    return text;
}

} // namespace

CSDIFrame::CSDIFrame(ClientIdentity identity, HWND mainWindow, const ClientEnvironment& environment)
    : m_record(identity), m_mainWindow(mainWindow), m_environment(environment) {}

CSDIFrame::~CSDIFrame() {
    Destroy();
    if (m_menu) DestroyMenu(m_menu);
}

void CSDIFrame::LoadKindResources() {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    HMENU menu = LoadMenuW(inst, MAKEINTRESOURCEW(m_record.kind));
    if (Hwnd()) SetMenu(Hwnd(), menu);
    if (m_menu) DestroyMenu(m_menu);
    m_menu = menu;
    m_accel = LoadAcceleratorsW(inst, MAKEINTRESOURCEW(m_record.kind)); // shared resource, never destroyed
}

bool CSDIFrame::Create(const std::string& commandLine) {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    HICON icon = LoadIconW(inst, MAKEINTRESOURCEW(kIconId));
    if (!RegisterWindowClass(kFrameClass, CS_DBLCLKS, icon, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1))) {
        VX_TRACE("CSDIFrame::Create() (#%d: class not registered (%lu))", __LINE__, GetLastError());
        return false;
    }
    LoadKindResources();
    m_pendingCommandLine = commandLine;
    std::string title =
        FrameTitle(m_record.kind, platform::FilterCommandLine(commandLine, "Address").value_or(""));
    if (!CreateEx(0, kFrameClass, fw::ToWide(title).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                  CW_USEDEFAULT, CW_USEDEFAULT, 630, 410, nullptr, m_menu)) {
        VX_TRACE("CSDIFrame::Create() (#%d: no frame window (%lu))", __LINE__, GetLastError());
        return false;
    }

    // Placement: the kind's stored one (or its default), then the command line's corners.
    std::vector<PlacementRect> screens = Screens();
    ScreenSize screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const WindowPlacement p = LoadWindowPlacement(Settings(), m_record.kind, commandLine, screens, screen);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    wp.flags = static_cast<UINT>(p.flags);
    wp.showCmd = m_record.background ? SW_HIDE : static_cast<UINT>(p.showCommand);
    wp.ptMinPosition = {p.minX, p.minY};
    wp.ptMaxPosition = {p.maxX, p.maxY};
    wp.rcNormalPosition = {p.normal.left, p.normal.top, p.normal.right, p.normal.bottom};
    SetWindowPlacement(Hwnd(), &wp);
    if (!m_record.background) {
        SetForegroundWindow(Hwnd());
        UpdateWindow(Hwnd());
    }
    // Only now is the frame where it will stay: the initial update may move the mouse pointer
    // onto it ("Mouse Follows Focus"), which inside WM_CREATE went to the default rectangle.
    if (m_view) m_view->OnInitialUpdate();
    // The view receives its task parameters, then the main window learns the title.
    ApplyCommandLine(commandLine);
    return true;
}

bool CSDIFrame::CreateView() {
    m_view = m_environment.createView ? m_environment.createView(m_record.kind)
                                      : std::make_unique<CSDIView>(m_record.kind);
    if (!m_view->Create(*this, Hwnd(), kViewId)) {
        VX_TRACE("CSDIFrame::CreateView() (#%d: no view window (%lu))", __LINE__, GetLastError());
        m_view.reset();
        return false;
    }
    return true;
}

void CSDIFrame::SetStatusText(std::string_view text) {
    if (m_status) SendMessageW(m_status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(fw::ToWide(text).c_str()));
}

void CSDIFrame::CreateBars() {
    // The kind's bars as the user left them (else its default bars): address fields, spin fields
    // and buttons. Creating them again (after a transform) replaces the old kind's bars.
    if (!m_bars.Create(Hwnd(), m_record.kind, toolbars::LoadLayout(Settings(), m_record.kind)))
        VX_TRACE("CSDIFrame::CreateBars() (#%d: Internal Error)", __LINE__);
    m_buttonCommands = m_bars.ButtonCommands();
    m_shownButtonStates.clear();
    HookFieldContextMenus();
}

bool CSDIFrame::HandlesFrameCommand(int id) {
    if (KindOfTransformCommand(id) || KindOfNewCommand(id)) return true;
    if (id >= ID_WINDOW_CLIENT_FIRST && id <= ID_WINDOW_MORE) return true;
    switch (id) {
    case ID_FILE_CLOSE:
    case ID_APP_EXIT:
    case ID_WINDOW_CLOSE_ALL:
    case ID_WINDOW_CLOSE_CLIENTS:
    case ID_WINDOW_CLOSE_LIKE_THIS:
    case ID_OPEN_FIRST_FIELD:
    case ID_OPEN_SECOND_FIELD:
    case ID_OPTIONS:
    case ID_HELP_ABOUT:
    case ID_HELP_DIAGNOSTICS:
    case ID_HELP_FINDER:
    case ID_CONTEXT_HELP:
    case ID_MAIL_MARK_READ:
    case ID_TOOLBAR_CUSTOMIZE:
    case ID_TOOLBAR_PLACEHOLDER:
        return true;
    default:
        return false;
    }
}

CSDIView::CommandState CSDIFrame::CommandState(int id) const {
    // The view decides for what it carries out (it sees the command first); the frame's own are
    // always there; anything else does nothing and so is disabled.
    if (m_view && m_view->HandlesCommand(id)) return m_view->GetCommandState(id);
    CSDIView::CommandState state;
    if (BarCommandState(id, state)) return state;
    state.enabled = HandlesFrameCommand(id);
    return state;
}

void CSDIFrame::OnIdle() {
    if (!m_view || !Hwnd()) return;
    // Idle comes after nearly every message of a busy client (a scan's socket notifications): the
    // bars are asked and told only about buttons whose state changed since they were last set,
    // since each question to a toolbar is a window message (about 90 of them for all buttons).
    m_shownButtonStates.resize(m_buttonCommands.size());
    for (size_t i = 0; i < m_buttonCommands.size(); ++i) {
        const CSDIView::CommandState state = CommandState(m_buttonCommands[i]);
        std::optional<CSDIView::CommandState>& shown = m_shownButtonStates[i];
        if (shown && shown->enabled == state.enabled && shown->checked == state.checked) continue;
        m_bars.SetButtonState(m_buttonCommands[i], state.enabled, state.checked);
        shown = state;
    }
}

void CSDIFrame::UpdateCommandItems(HMENU popup) const {
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &mii)) continue;
        if (mii.hSubMenu || (mii.fType & MFT_SEPARATOR) || mii.wID == 0) continue;
        const CSDIView::CommandState state = CommandState(static_cast<int>(mii.wID));
        EnableMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | (state.enabled ? MF_ENABLED : MF_GRAYED));
        CSDIView::CommandState barState;
        if (BarCommandState(static_cast<int>(mii.wID), barState))
            CheckMenuItem(popup, static_cast<UINT>(i),
                          MF_BYPOSITION | (barState.checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

void CSDIFrame::HookFieldContextMenus() {
    // The address fields' own edit controls would show the system's edit menu; ours replaces it.
    for (int id : {kHostField, kQueryField, kPortField, kServerField}) {
        HWND combo = m_bars.FieldWindow(id);
        if (!combo) continue;
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        HWND edit = GetComboBoxInfo(combo, &info) ? info.hwndItem : nullptr;
        if (edit)
            SetWindowSubclass(edit, &CSDIFrame::FieldEditProc, static_cast<UINT_PTR>(id),
                              reinterpret_cast<DWORD_PTR>(this));
    }
}

LRESULT CALLBACK CSDIFrame::FieldEditProc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR id,
                                          DWORD_PTR frame) noexcept {
    if (m == WM_CONTEXTMENU) {
        auto* self = reinterpret_cast<CSDIFrame*>(frame);
        POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (at.x == -1 && at.y == -1) { // from the keyboard: below the field
            RECT rc;
            GetWindowRect(h, &rc);
            at = {rc.left, rc.bottom};
        }
        try {
            self->ShowAddressMenu(GetParent(h), at);
        } catch (...) {
            fw::TraceCaught("CSDIFrame::FieldEditProc()");
        }
        return 0;
    }
    if (m == WM_NCDESTROY) RemoveWindowSubclass(h, &CSDIFrame::FieldEditProc, id);
    return DefSubclassProc(h, m, w, l);
}

void CSDIFrame::ShowAddressMenu(HWND field, POINT at) {
    HMENU resource = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ADDRESS_CONTEXT));
    if (!resource) return;
    HMENU popup = GetSubMenu(resource, 0);
    if (popup) {
        // In front: the history (from the main window), clearing it, and editing a named file.
        HMENU history = CreatePopupMenu();
        const LRESULT added =
            msg::SendWithData(m_mainWindow, msg::GetHistoryMenu, 0, reinterpret_cast<LPARAM>(history));
        UINT pos = 0;
        InsertMenuW(popup, pos++, MF_BYPOSITION | MF_POPUP | (added ? 0u : MF_GRAYED),
                    reinterpret_cast<UINT_PTR>(history), L"&History");
        InsertMenuW(popup, pos++, MF_BYPOSITION | MF_STRING, ID_CLEAR_RECENT_LIST, L"Clear &Recent List");
        wchar_t text[MAX_PATH] = {};
        GetWindowTextW(field, text, MAX_PATH);
        DWORD attrs = text[0] ? GetFileAttributesW(text) : INVALID_FILE_ATTRIBUTES;
        if (attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DIRECTORY))
            InsertMenuW(popup, pos++, MF_BYPOSITION | MF_STRING, ID_EDIT_FILE, L"&Edit File");
        InsertMenuW(popup, pos, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        // The view carries the commands out; the field they concern is the focused one.
        SetFocus(field);
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, Hwnd(), nullptr);
    }
    DestroyMenu(resource);
}

void CSDIFrame::RecalcLayout() {
    RECT rc;
    GetClientRect(Hwnd(), &rc);
    int top = m_bars.Layout(rc.right), bottom = rc.bottom;
    if (m_status) {
        SendMessageW(m_status, WM_SIZE, 0, 0);
        RECT sr;
        GetWindowRect(m_status, &sr);
        bottom -= sr.bottom - sr.top;
    }
    if (m_view && m_view->Hwnd())
        MoveWindow(m_view->Hwnd(), 0, top, rc.right, std::max(0, bottom - top), TRUE);
}

void CSDIFrame::ApplyCommandLine(const std::string& commandLine) {
    if (m_view) {
        m_view->ApplyCommandLine(commandLine);
        std::string title = FrameTitle(m_record.kind, m_view->AddressText());
        SetWindowTextW(Hwnd(), fw::ToWide(title).c_str());
    } else {
        VX_TRACE("CSDIFrame::OnCommandLine() (#%d: Internal Error)", __LINE__);
    }
    m_pendingCommandLine.clear();
    ReportTitle();
}

void CSDIFrame::ReportTitle() {
    if (m_destroyed) return; // a frame on its way out sends nothing that carries pointers
    wchar_t text[512] = {};
    GetWindowTextW(Hwnd(), text, static_cast<int>(std::size(text)));
    const std::string title = fw::ToUtf8(text);
    msg::TitleMessage::Send(m_mainWindow, title, static_cast<WPARAM>(m_record.index));
}

void CSDIFrame::PostToMain(UINT message, WPARAM wParam, LPARAM lParam, const char* what) const {
    if (!m_mainWindow) return;
    if (!PostMessageW(m_mainWindow, message, wParam, lParam))
        VX_TRACE("CSDIFrame::PostToMain() (#%d: %s not posted, error %lu)", __LINE__, what,
                 static_cast<unsigned long>(GetLastError()));
}

// ---------------------------------------------------------------------------------------------
// The view's host

void CSDIFrame::SetTitle(std::string_view title) {
    if (!Hwnd()) return;
    SetWindowTextW(Hwnd(), fw::ToWide(title).c_str());
    ReportTitle();
}

void CSDIFrame::TransformTo(int kind, std::string_view commandLine) {
    const ClientKind* k = FindClientKind(kind);
    if (!k || !k->transformCommand || !Hwnd()) return;
    m_pendingCommandLine = std::string(commandLine);
    // After the current message: the transform destroys the view that asked for it.
    PostMessageW(Hwnd(), WM_COMMAND, static_cast<WPARAM>(k->transformCommand), 0);
}

void CSDIFrame::CloseClient() {
    if (Hwnd()) PostMessageW(Hwnd(), WM_COMMAND, ID_FILE_CLOSE, 0);
}

void CSDIFrame::ReportBusy(bool busy) {
    PostToMain(msg::SetClientActiveFlag, static_cast<WPARAM>(m_record.index), busy ? 1 : 0, "busy flag");
}

void CSDIFrame::FollowFocus() {
    PostToMain(msg::SetMouseCursor, reinterpret_cast<WPARAM>(Hwnd()), 1, "mouse follows focus");
}

void CSDIFrame::AddHistory(std::string_view entry) {
    if (m_destroyed || !m_mainWindow) return;
    const std::string text(entry);
    msg::AddHistoryMessage::Send(m_mainWindow, text);
}

std::optional<std::string> CSDIFrame::HistoryEntry(int position) {
    if (m_destroyed || !m_mainWindow || position < 0) return std::nullopt;
    msg::HistoryRequest request;
    request.position = position;
    msg::HistoryEntryMessage::Send(m_mainWindow, request);
    if (!request.found) return std::nullopt;
    return std::move(request.entry);
}

void CSDIFrame::PrinterChanged() {
    PostToMain(msg::ForwardMessage, msg::PrinterChanged, 0, "printer changed");
}

void CSDIFrame::ShowOptions(int page) {
    PostToMain(msg::ShowOptions, static_cast<WPARAM>(page), 0, "options");
}

void CSDIFrame::StartClient(std::string_view commandLine) {
    if (m_destroyed || !m_mainWindow) return;
    const std::string line(commandLine);
    msg::StartClientMessage::Send(m_mainWindow, line);
}

void CSDIFrame::QuitProgram() {
    PostToMain(msg::QuitProgram, 0, 0, "quit");
}

void CSDIFrame::ReportTimeRun(bool started) {
    PostToMain(started ? msg::StartTime : msg::EndTime, 0, 0, "time run");
}

void CSDIFrame::ScheduleChanged() {
    PostToMain(msg::UpdateSchedule, 0, 0, "schedule update");
}

void CSDIFrame::ReportMailCheck(bool started) {
    PostToMain(started ? msg::StartMailChecker : msg::EndMailChecker, 0, 0, "mail check");
}

void CSDIFrame::ReportNewMail(const NewMailReport& report) {
    if (m_destroyed || !m_mainWindow) return;
    msg::NewMailMessage::Send(m_mainWindow, report);
}

std::vector<std::string> CSDIFrame::NotifiedMail(bool fromMemory) {
    if (m_destroyed || !m_mainWindow) return {};
    msg::NotifiedMailRequest request;
    request.fromMemory = fromMemory;
    msg::NotifiedMailMessage::Send(m_mainWindow, request);
    return std::move(request.entries);
}

int CSDIFrame::FillWindowList(HWND listView) {
    if (m_destroyed || !m_mainWindow) return 0;
    // Sent: the main window fills the list view before this returns (it sends the list view its
    // items, which this thread serves while it waits).
    return static_cast<int>(
        msg::SendWithData(m_mainWindow, msg::GetWindowListCtrl, 0, reinterpret_cast<LPARAM>(listView)));
}

void CSDIFrame::ActivateClient(int index) {
    // Sent: the Window List may close right after, and a window that ends while it is still the
    // active one hands the activation to some other window, which then raced the main window's
    // and sometimes won. Once this returns the client is in front and the list no longer active.
    if (m_destroyed || !m_mainWindow) return;
    msg::SendWithData(m_mainWindow, msg::ActivateClient, static_cast<WPARAM>(index), 0);
}

void CSDIFrame::EndClient(int index) {
    PostToMain(msg::TerminateClient, static_cast<WPARAM>(index), 0, "end client");
}

void CSDIFrame::ClearHistory() {
    PostToMain(msg::ClearHistoryData, 0, 0, "clear history");
}

void CSDIFrame::ShellOpen(std::string_view file, std::string_view parameters) {
    const std::wstring f = fw::ToWide(file), p = fw::ToWide(parameters);
    ShellExecuteW(Hwnd(), L"open", f.c_str(), p.empty() ? nullptr : p.c_str(), nullptr, SW_SHOWNORMAL);
}

void CSDIFrame::SwitchToWindow(int command) {
    // Sent for the reason ActivateClient is.
    if (m_destroyed || !m_mainWindow) return;
    msg::SendWithData(m_mainWindow, msg::ActivateWindow, static_cast<WPARAM>(command), 0);
}

void CSDIFrame::ReportTaskFinished(int taskNumber) {
    LogTaskFinished(taskNumber);
}

void CSDIFrame::ReportTaskEvent(int taskNumber, std::string_view text) {
    const std::string line(text);
    LogTaskEvent(taskNumber, line.c_str());
}

void CSDIFrame::SavePlacement() const {
    if (!Hwnd()) return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    if (!GetWindowPlacement(Hwnd(), &wp)) return;
    WindowPlacement p;
    p.flags = static_cast<int>(wp.flags);
    p.showCommand = static_cast<int>(wp.showCmd);
    // A frame hidden because it runs in the background is stored as shown: the next one must appear.
    if (p.showCommand == SW_HIDE) p.showCommand = SW_SHOWNORMAL;
    p.minX = wp.ptMinPosition.x;
    p.minY = wp.ptMinPosition.y;
    p.maxX = wp.ptMaxPosition.x;
    p.maxY = wp.ptMaxPosition.y;
    p.normal = {wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right,
                wp.rcNormalPosition.bottom};
    SaveWindowPlacement(Settings(), m_record.kind, p);
}

bool CSDIFrame::PreTranslateMessage(MSG& msg) {
    if (m_accel && Hwnd() && (msg.hwnd == Hwnd() || IsChild(Hwnd(), msg.hwnd)))
        return TranslateAcceleratorW(Hwnd(), m_accel, &msg) != 0;
    return false;
}

void CSDIFrame::Transform(int kind) {
    if (kind == m_record.kind) {
        if (m_view) m_view->ApplyCommandLine(m_pendingCommandLine);
        m_pendingCommandLine.clear();
        return;
    }
    SavePlacement();
    SaveBars();
    m_customize.reset(); // it showed the old kind's bars
    m_record.kind = kind;
    // The address the user had stays in the address bar across a transform; without a pending
    // command line the new view starts from it.
    if (m_pendingCommandLine.empty() && m_view && !m_view->AddressText().empty())
        m_pendingCommandLine = "Address=" + m_view->AddressText();
    if (m_view) {
        m_view->Destroy();
        m_view.reset();
    }
    LoadKindResources();
    DrawMenuBar(Hwnd());
    CreateBars();
    if (CreateView()) m_view->OnInitialUpdate();
    RecalcLayout();
    PostMessageW(m_mainWindow, msg::SetActiveClient, static_cast<WPARAM>(m_record.index), kind);
    ApplyCommandLine(m_pendingCommandLine);
}

void CSDIFrame::ToggleDropDown(bool first) {
    const ClientKind* k = FindClientKind(m_record.kind);
    if (!k) return;
    HWND field = m_bars.FieldWindow(DropDownFieldFor(*k, first));
    if (!field || !IsWindowVisible(field) || !IsWindowEnabled(field)) return;
    SetFocus(field);
    BOOL dropped = static_cast<BOOL>(SendMessageW(field, CB_GETDROPPEDSTATE, 0, 0));
    SendMessageW(field, CB_SHOWDROPDOWN, !dropped, 0);
}

void CSDIFrame::OnCommand(int id) {
    auto post = [this](UINT m, WPARAM w, LPARAM l) { PostMessageW(m_mainWindow, m, w, l); };
    if (auto kind = KindOfTransformCommand(id)) {
        Transform(*kind);
        return;
    }
    if (auto kind = KindOfNewCommand(id)) {
        StartClient(NewClientCommandLine(*kind));
        return;
    }
    if (id >= ID_WINDOW_CLIENT_FIRST && id <= ID_WINDOW_MORE) {
        SwitchToWindow(id);
        return;
    }
    if (OnBarCommand(id)) return;
    switch (id) {
    case ID_FILE_CLOSE:
        PostMessageW(Hwnd(), WM_CLOSE, 0, 0);
        break;
    case ID_APP_EXIT:
        QuitProgram();
        break;
    case ID_WINDOW_CLOSE_ALL:
        post(msg::CloseWindows, kCloseAll, 0);
        break;
    case ID_WINDOW_CLOSE_CLIENTS:
        post(msg::CloseWindows, kCloseAllButWindowList, 0);
        break;
    case ID_WINDOW_CLOSE_LIKE_THIS:
        post(msg::CloseWindows, static_cast<WPARAM>(m_record.kind), 0);
        break;
    case ID_OPEN_FIRST_FIELD:
    case ID_OPEN_SECOND_FIELD:
        ToggleDropDown(id == ID_OPEN_FIRST_FIELD);
        break;
    case ID_OPTIONS:
        post(msg::ShowOptions, 0, 0);
        break;
    case ID_HELP_ABOUT:
        post(msg::ShowAbout, 0, 0);
        break;
    case ID_MAIL_MARK_READ:
        // The notified-mail list is the main window's: it marks the mail read for every client.
        post(WM_COMMAND, ID_MAIL_MARK_READ, 0);
        break;
    case ID_HELP_DIAGNOSTICS:
        post(msg::ShowDiagnostic, 0, 0);
        break;
    case ID_HELP_FINDER:
    case ID_CONTEXT_HELP:
        // The page opens in its own viewer; a missing page is said over this frame.
        fw::OpenProgramHelp(Hwnd(), m_environment.programDirectory);
        break;
    default:
        break;
    }
}

void CSDIFrame::OnInitMenuPopup(HMENU popup) {
    if (m_menu)
        for (int i = 0; i < GetMenuItemCount(m_menu); ++i)
            if (GetSubMenu(m_menu, i) == popup && MenuString(m_menu, static_cast<UINT>(i)) == L"&View")
                RebuildToolbarsMenu(popup);
    // The general rule first (nothing enabled that nothing handles), then the view's own states.
    UpdateCommandItems(popup);
    if (m_view) m_view->UpdateMenuPopup(popup);
    // Rebuild "&Switch to" in the Window popup from the main window's list of clients.
    if (!m_menu) return;
    int count = GetMenuItemCount(m_menu);
    bool isWindowPopup = false;
    for (int i = 0; i < count; ++i)
        if (GetSubMenu(m_menu, i) == popup && MenuString(m_menu, static_cast<UINT>(i)) == L"&Window")
            isWindowPopup = true;
    if (!isWindowPopup) return;
    int items = GetMenuItemCount(popup);
    for (int i = items - 1; i >= 0; --i)
        if (MenuString(popup, static_cast<UINT>(i)) == L"&Switch to")
            DeleteMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
    items = GetMenuItemCount(popup);
    int after = -1;
    for (int i = 0; i < items; ++i) {
        std::wstring text = MenuString(popup, static_cast<UINT>(i));
        if (text == L"&New" || text == L"&Transform to") after = i;
    }
    HMENU sub = CreatePopupMenu();
    const LRESULT added =
        msg::SendWithData(m_mainWindow, msg::GetWindowListMenu, static_cast<WPARAM>(m_record.index),
                          reinterpret_cast<LPARAM>(sub));
    if (added > 0 && after >= 0)
        InsertMenuW(popup, static_cast<UINT>(after + 1), MF_BYPOSITION | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(sub), L"&Switch to");
    else
        DestroyMenu(sub);
}

LRESULT CSDIFrame::WindowProc(UINT m, WPARAM wParam, LPARAM lParam) {
    switch (m) {
    case WM_CREATE: {
        HINSTANCE inst = GetModuleHandleW(nullptr);
        m_status = toolbars::CreateFrameStatusBar(Hwnd()).Hwnd();
        if (m_status) SetWindowTextW(m_status, L"Ready");
        CreateBars();
        if (!CreateView()) return -1;
        PostMessageW(m_mainWindow, msg::SetClientWindowHandle, static_cast<WPARAM>(m_record.index),
                     reinterpret_cast<LPARAM>(Hwnd()));
        HICON icon = LoadIconW(inst, MAKEINTRESOURCEW(kIconId));
        if (icon) {
            SendMessageW(Hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
            SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        }
        return 0;
    }
    case WM_SIZE:
        RecalcLayout();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE)
            PostMessageW(m_mainWindow, msg::SetActiveClient, static_cast<WPARAM>(m_record.index),
                         m_record.kind);
        return Default(m, wParam, lParam);
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_CONTEXTMENU:
        if (OnBarContextMenu(reinterpret_cast<HWND>(wParam),
                             POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            return 0;
        return Default(m, wParam, lParam);
    case WM_SETFOCUS:
        // Activation gives the frame the focus; the keys are meant for the view's output (the
        // Window List's arrows, Home and End), so the view passes it on to its pane.
        if (m_view && m_view->Hwnd()) SetFocus(m_view->Hwnd());
        return 0;
    case WM_COMMAND:
        // A click on a check button flips the button itself: set every button again at idle.
        m_shownButtonStates.clear();
        // The view first (Go, Stop, edit commands, its address-bar fields), then the frame.
        if (m_view && m_view->OnFrameCommand(wParam, lParam)) return 0;
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_NOTIFY:
        if (m_view && lParam)
            if (auto handled = m_view->OnFrameNotify(*reinterpret_cast<const NMHDR*>(lParam)))
                return *handled;
        return Default(m, wParam, lParam);
    case WM_CLOSE:
        SavePlacement();
        SaveBars();
        DestroyWindow(Hwnd());
        return 0;
    case WM_DESTROY:
        if (!m_destroyed) {
            m_destroyed = true;
            // The view goes first: it reads the address bar's drop-down lists into its settings
            // as it is destroyed, and the bars must still be there for that.
            if (m_view) m_view->Destroy();
            m_customize.reset();
            m_bars.Destroy();
            SetMenu(Hwnd(), nullptr); // the menu object is ours; the window must not destroy it too
        }
        return 0;
    case WM_NCDESTROY:
        // The thread's loop ends with its frame.
        PostQuitMessage(0);
        return Default(m, wParam, lParam);
    case msg::CommandLine:
        ApplyCommandLine(lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 0;
    case msg::ForwardMessage:
        if (m_view && m_view->Hwnd())
            PostMessageW(m_view->Hwnd(), static_cast<UINT>(wParam), 0, lParam);
        else
            VX_TRACE("CSDIFrame::OnForwardMessage() (#%d: Internal Error)", __LINE__);
        return 0;
    default:
        return Default(m, wParam, lParam);
    }
}

} // namespace clientframe
