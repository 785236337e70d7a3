#include "app/WindowListView.h"

#include "clientframe/core/ClientKinds.h"
#include "framework/Controls.h"
#include "framework/Utf.h"
#include "platform/Trace.h"
#include "resource.h"

#include <algorithm>

namespace {
constexpr int kListId = clientframe::kReportList1Id; // 1000
constexpr DWORD kListExStyle = LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE;

void EnableItem(HMENU popup, UINT id, bool on) {
    EnableMenuItem(popup, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}
void CheckItem(HMENU popup, UINT id, bool on) {
    CheckMenuItem(popup, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}
} // namespace

CWindowListView::CWindowListView() : CSDIView(clientframe::kWindowList) {}

bool CWindowListView::CreateOutputPanes() {
    m_settings.Load(Settings());
    fw::InitCommonControlsOnce();
    m_list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                 LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER,
                             0, 0, 0, 0, Hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                             GetModuleHandleW(nullptr), nullptr);
    if (!m_list) return false;
    SendMessageW(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(fw::DefaultGuiFont()), FALSE);
    SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, kListExStyle, kListExStyle);
    ApplyGridLines();
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 0; // the layout gives it the list's width
    SendMessageW(m_list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    return true;
}

void CWindowListView::OnInitialUpdate() {
    CSDIView::OnInitialUpdate();
    ApplyTopmost();
    // Filled at once rather than only when the main window next asks: the list is never shown empty
    // while clients run.
    Refresh();
    if (m_list) SetFocus(m_list);
}

void CWindowListView::ProcessCommandLine(const std::string& commandLine) {
    CSDIView::ProcessCommandLine(commandLine);
    m_settings.ApplyCommandLine(commandLine);
    // The command line arrives after the initial update, or later for a running Window List.
    ApplyTopmost();
}

void CWindowListView::LayoutPanes(int width, int height) {
    if (!m_list) return;
    MoveWindow(m_list, 0, 0, width, height, TRUE);
    RECT rc{};
    GetClientRect(m_list, &rc);
    const int columnWidth = std::max(0, static_cast<int>(rc.right) - GetSystemMetrics(SM_CXVSCROLL));
    SendMessageW(m_list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(columnWidth, 0));
}

int CWindowListView::GetFocusedControl() const {
    return m_list && GetFocus() == m_list ? kListId : 0;
}

void CWindowListView::ApplyTopmost() const {
    HWND frame = Host() ? Host()->FrameWindow() : nullptr;
    if (!frame) return;
    SetWindowPos(frame, m_settings.Current().alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CWindowListView::ApplyGridLines() const {
    if (m_list)
        SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES,
                     m_settings.Current().gridLines ? LVS_EX_GRIDLINES : 0);
}

int CWindowListView::RowCount() const {
    return m_list ? static_cast<int>(SendMessageW(m_list, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

int CWindowListView::SelectedRow() const {
    return m_list ? static_cast<int>(SendMessageW(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                  MAKELPARAM(LVNI_SELECTED, 0)))
                  : -1;
}

void CWindowListView::SelectRow(int row) const {
    if (!m_list || row < 0) return;
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    SendMessageW(m_list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

int CWindowListView::ClientIndexOf(int row) const {
    if (!m_list || row < 0) return 0;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendMessageW(m_list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return 0;
    return static_cast<int>(item.lParam);
}

void CWindowListView::Refresh() {
    if (!m_list || !Host()) return;
    // The main window empties and refills the list; the selection changes that brings are not the
    // user's and must not move the remembered row.
    m_refilling = true;
    Host()->FillWindowList(m_list);
    m_refilling = false;
    const int row = app::ClampedRow(m_selectedRow, RowCount());
    if (row >= 0) {
        m_selectedRow = row;
        SelectRow(row);
    }
}

void CWindowListView::Switch(int row) {
    if (row < 0 || row >= RowCount()) return;
    SelectRow(row);
    m_selectedRow = row;
    if (int index = ClientIndexOf(row)) Host()->ActivateClient(index);
    if (m_settings.Current().closeOnSwitch) Host()->CloseClient();
}

void CWindowListView::CloseSelected() {
    // The main window ends the client and then asks this list to refresh.
    if (int index = ClientIndexOf(SelectedRow())) Host()->EndClient(index);
}

void CWindowListView::Toggle(app::WindowListOption option) {
    m_settings.Toggle(option);
    if (option == app::WindowListOption::AlwaysOnTop) ApplyTopmost();
    if (option == app::WindowListOption::GridLines) ApplyGridLines();
}

bool CWindowListView::OnViewCommand(int id) {
    switch (id) {
    case ID_REFRESH:
        Refresh();
        return true;
    case ID_WINDOWLIST_SWITCH:
        Switch(SelectedRow());
        return true;
    case ID_WINDOWLIST_CLOSE:
        CloseSelected();
        return true;
    case ID_WINDOWLIST_ALWAYS_ON_TOP:
        Toggle(app::WindowListOption::AlwaysOnTop);
        return true;
    case ID_WINDOWLIST_CLOSE_ON_START:
        Toggle(app::WindowListOption::CloseOnLaunch);
        return true;
    case ID_WINDOWLIST_CLOSE_ON_SWITCH:
        Toggle(app::WindowListOption::CloseOnSwitch);
        return true;
    case ID_VIEW_GRID_LINES:
        Toggle(app::WindowListOption::GridLines);
        return true;
    default:
        break;
    }
    if (id >= ID_WINDOW_CLIENT_FIRST && id <= ID_WINDOW_MORE) {
        Host()->SwitchToWindow(id);
        // "More ..." brings up the Window List, which is this one: it stays.
        if (id != ID_WINDOW_MORE && m_settings.Current().closeOnSwitch) Host()->CloseClient();
        return true;
    }
    // New client: the frame's own way, then this list goes if so set. A new Window List is this
    // one (the main window brings it up), so the frame handles that alone.
    if (auto kind = clientframe::KindOfNewCommand(id); kind && *kind != clientframe::kWindowList) {
        Host()->StartClient(clientframe::NewClientCommandLine(*kind));
        if (m_settings.Current().closeOnLaunch) Host()->CloseClient();
        return true;
    }
    return CSDIView::OnViewCommand(id);
}

bool CWindowListView::HandlesCommand(int id) const {
    if (id >= ID_WINDOW_CLIENT_FIRST && id <= ID_WINDOW_MORE) return true;
    switch (id) {
    case ID_REFRESH:
    case ID_WINDOWLIST_SWITCH:
    case ID_WINDOWLIST_CLOSE:
    case ID_WINDOWLIST_ALWAYS_ON_TOP:
    case ID_WINDOWLIST_CLOSE_ON_START:
    case ID_WINDOWLIST_CLOSE_ON_SWITCH:
    case ID_VIEW_GRID_LINES:
        return true;
    default:
        return clientframe::CSDIView::HandlesCommand(id);
    }
}

void CWindowListView::UpdateMenuPopup(HMENU popup) {
    const bool selected = SelectedRow() >= 0;
    EnableItem(popup, ID_WINDOWLIST_SWITCH, selected);
    EnableItem(popup, ID_WINDOWLIST_CLOSE, selected);
    const app::WindowListOptions& o = m_settings.Current();
    CheckItem(popup, ID_WINDOWLIST_ALWAYS_ON_TOP, o.alwaysOnTop);
    CheckItem(popup, ID_WINDOWLIST_CLOSE_ON_START, o.closeOnLaunch);
    CheckItem(popup, ID_WINDOWLIST_CLOSE_ON_SWITCH, o.closeOnSwitch);
    CheckItem(popup, ID_VIEW_GRID_LINES, o.gridLines);
}

clientframe::CSDIView::CommandState CWindowListView::GetCommandState(int id) const {
    CommandState state = CSDIView::GetCommandState(id);
    if (id == ID_WINDOWLIST_SWITCH || id == ID_WINDOWLIST_CLOSE) state.enabled = SelectedRow() >= 0;
    return state;
}

void CWindowListView::OnListNotify(const NMHDR& header) {
    switch (header.code) {
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (!m_refilling && change.iItem >= 0 && (change.uChanged & LVIF_STATE) &&
            (change.uNewState & LVIS_SELECTED))
            m_selectedRow = change.iItem;
        break;
    }
    case NM_CLICK:
        // The row under the pointer, not whatever was selected before the click.
        Switch(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
        break;
    default:
        break;
    }
}

LRESULT CWindowListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->hwndFrom == m_list) OnListNotify(*header);
        return 0;
    }
    case WM_SETFOCUS:
        if (m_list) SetFocus(m_list);
        return 0;
    case WM_DESTROY:
        // Only the stored values and the user's toggles: a command line's overrides were this
        // window's alone.
        m_settings.Save(Settings());
        m_list = nullptr;
        break;
    default:
        break;
    }
    return CSDIView::WindowProc(message, wParam, lParam);
}

void FillWindowListControl(HWND list, std::span<const app::WindowListRow> rows) {
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    int row = 0;
    for (const auto& r : rows) {
        std::wstring text = fw::ToWide(r.text);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row++;
        item.pszText = text.data();
        item.lParam = r.index;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}
