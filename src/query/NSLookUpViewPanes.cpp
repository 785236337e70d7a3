// The NSLookUp client's three views (text pane, record list, address list), its type box and
// server box, its settings, menu items and File Save.
#include "query/NSLookUpView.h"

#include "resource.h"

#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/ColumnWidths.h"
#include "framework/Clipboard.h"
#include "framework/Utf.h"
#include "platform/Text.h"
#include "query/core/DnsTypes.h"

#include <commctrl.h>

namespace {

constexpr const char* kListColumns[] = {"Server", "Name", "Type", "Data"};
constexpr const char* kAddressColumns[] = {"Address", "Hostname"};

void Check(HMENU menu, int id, bool on) {
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void Enable(HMENU menu, int id, bool on) {
    EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation and settings

void CNSLookUpView::OnInitialUpdate() {
    CSocketView::OnInitialUpdate();
    CreateLists();
    FillTypeBox();
    query::NSLookUpSettings s = query::LoadNSLookUpSettings(Settings());
    m_verbose = s.verbose;
    m_recursionDesired = s.recursionDesired;
    m_gridLines = s.gridLines;
    m_view = s.view;
    SetProtocol(s.protocol);
    ApplyListSettings(s.hostList, s.queryList, s.clearOutput, s.sessionHeader);
    SelectType(s.typeOfSearch);
    ReadCommonSettings("NSLookUp");
    m_loaded = true;
    ApplyGridLines();
    ShowView(m_view);
    EnableServerBox(false);
}

void CNSLookUpView::CreateLists() {
    CreateReportList(1);
    CreateReportList(2);
    LoadColumns();
}

// Lays both lists' columns out with the widths stored for the frame's state: made on the first
// call, widened or narrowed in place afterwards, so the rows stay.
void CNSLookUpView::LoadColumns() {
    const bool maximized = TakeFrameState();
    auto layOut = [&](int which, const char* defaults, const auto& titles) {
        clientframe::CReportList* list = ReportList(which);
        if (!list) return;
        const std::vector<int> w = query::ParseColumnWidths(
            Settings().GetString("NSLookUp", clientframe::ColumnsKey(which, maximized), defaults), defaults);
        const bool create = list->ColumnCount() == 0;
        for (size_t i = 0; i < std::size(titles); ++i) {
            if (create)
                list->AddColumn(titles[i], w[i]);
            else if (list->ListHwnd())
                ListView_SetColumnWidth(list->ListHwnd(), static_cast<int>(i), w[i]);
        }
    };
    layOut(1, query::kListColumnsDefault, kListColumns);
    layOut(2, query::kAddressColumnsDefault, kAddressColumns);
}

void CNSLookUpView::SaveColumns(bool maximized) {
    for (int which : {1, 2}) {
        const clientframe::CReportList* list = ReportList(which);
        if (list && list->ColumnCount() > 0)
            Settings().WriteString("NSLookUp", clientframe::ColumnsKey(which, maximized),
                                   list->ColumnLayout());
    }
}

void CNSLookUpView::OnMaximizedChanged(bool wasMaximized) {
    if (!ReportList(1) || ReportList(1)->ColumnCount() == 0) return;
    SaveColumns(wasMaximized);
    LoadColumns();
}

void CNSLookUpView::SaveSettings() {
    if (!m_loaded) return;
    ReadListsFromFields();
    query::NSLookUpSettings s;
    s.hostList = HostList();
    s.queryList = QueryList();
    s.typeOfSearch = m_typeOfSearch;
    s.verbose = m_verbose;
    s.clearOutput = ClearOutputOnGo();
    s.sessionHeader = SessionHeader();
    s.protocol = Protocol();
    s.recursionDesired = m_recursionDesired;
    s.gridLines = m_gridLines;
    s.view = m_view;
    query::SaveNSLookUpSettings(Settings(), s);
    SaveColumns(ColumnsMaximized());
}

// ---------------------------------------------------------------------------------------------
// Views

void CNSLookUpView::ShowView(int view) {
    if (view < query::kNormalView || view > query::kAddressView) view = query::kNormalView;
    m_view = view;
    const bool hadFocus = GetFocusedControl() == clientframe::kTextPaneId ||
                          GetFocusedControl() == clientframe::kReportList1Id ||
                          GetFocusedControl() == clientframe::kReportList2Id;
    if (clientframe::CMyRichEditCtrl* pane = TextPane())
        ShowWindow(pane->Hwnd(), view == query::kNormalView ? SW_SHOW : SW_HIDE);
    for (int which : {1, 2})
        if (clientframe::CReportList* list = ReportList(which)) {
            const bool shown = view == (which == 1 ? query::kListView : query::kAddressView);
            if (shown) list->Flush();
            ShowWindow(list->Hwnd(), shown ? SW_SHOW : SW_HIDE);
        }
    RECT rc;
    GetClientRect(Hwnd(), &rc);
    LayoutPanes(rc.right, rc.bottom);
    if (hadFocus) SetFocus(Hwnd()); // the base hands the focus on to the visible pane
}

void CNSLookUpView::ApplyGridLines() {
    for (int which : {1, 2})
        if (clientframe::CReportList* list = ReportList(which)) list->SetGridLines(m_gridLines);
}

// ---------------------------------------------------------------------------------------------
// Type box and server box

void CNSLookUpView::FillTypeBox() {
    HWND box = Host() ? Host()->FieldWindow(clientframe::kTypeOfSearchField) : nullptr;
    if (!box || SendMessageW(box, CB_GETCOUNT, 0, 0) > 0) return;
    for (const auto& t : dns::kSearchTypes)
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fw::ToWide(t.displayName).c_str()));
}

void CNSLookUpView::SelectType(const std::string& typeOfSearch) {
    if (!dns::FindSearchType(typeOfSearch)) return;
    m_typeOfSearch = typeOfSearch;
    HWND box = Host() ? Host()->FieldWindow(clientframe::kTypeOfSearchField) : nullptr;
    if (!box) return;
    // The exact entry: a prefix search could pick another one.
    std::wstring wide = fw::ToWide(typeOfSearch);
    LRESULT index = SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(wide.c_str()));
    if (index != CB_ERR) SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    OnTypeChanged();
}

void CNSLookUpView::OnTypeChanged() {
    std::string chosen = FieldText(clientframe::kTypeOfSearchField);
    if (dns::FindSearchType(chosen)) m_typeOfSearch = chosen;
    HWND server = Host() ? Host()->FieldWindow(clientframe::kServerField) : nullptr;
    if (!server) return;
    if (SystemResolver()) {
        SetFieldText(clientframe::kServerField, query::kDefaultDnsServer);
        EnableWindow(server, FALSE);
    } else if (!IsWindowEnabled(server)) {
        EnableWindow(server, !IsRunning());
        // Only the placeholder goes: a server given with the type on a command line stays.
        if (FieldText(clientframe::kServerField) == query::kDefaultDnsServer)
            SetFieldText(clientframe::kServerField, "");
    }
    ReadAddressBar();
}

void CNSLookUpView::EnableServerBox(bool running) {
    if (HWND server = Host() ? Host()->FieldWindow(clientframe::kServerField) : nullptr)
        EnableWindow(server, !running && !SystemResolver());
}

void CNSLookUpView::UpdateAddressLists(bool running) {
    CSocketView::UpdateAddressLists(running);
    // The frame enables every field after a run; the server box stays off with the system resolver.
    EnableServerBox(running);
}

void CNSLookUpView::OnAddressBarNotify(int controlId, int code) {
    CSocketView::OnAddressBarNotify(controlId, code);
    if (controlId == clientframe::kTypeOfSearchField && code == CBN_SELCHANGE) {
        m_typeError.clear();
        OnTypeChanged();
    }
}

// ---------------------------------------------------------------------------------------------
// Menu

void CNSLookUpView::UpdateMenuPopup(HMENU popup) {
    CSocketView::UpdateMenuPopup(popup);
    const bool dnsType = !SystemResolver();
    const bool transfer = dns::IsZoneTransferSearch(m_typeOfSearch);
    Check(popup, ID_OPTIONS_VERBOSE, m_verbose);
    Enable(popup, ID_OPTIONS_VERBOSE, dnsType && m_view == query::kNormalView);
    Check(popup, ID_NSLOOKUP_RECURSION, m_recursionDesired);
    Enable(popup, ID_NSLOOKUP_RECURSION, dnsType);
    Enable(popup, ID_PROTOCOL_UDP, dnsType && !transfer);
    Enable(popup, ID_PROTOCOL_TCP, dnsType && !transfer);
    if (transfer) {
        Check(popup, ID_PROTOCOL_TCP, true);
        Check(popup, ID_PROTOCOL_UDP, false);
    }
    Check(popup, ID_VIEW_NORMAL, m_view == query::kNormalView);
    Check(popup, ID_VIEW_LIST, m_view == query::kListView);
    Check(popup, ID_VIEW_ADDRESS, m_view == query::kAddressView);
    Check(popup, ID_VIEW_GRID_LINES, m_gridLines);
}

bool CNSLookUpView::OnViewCommand(int id) {
    switch (id) {
    case ID_OPTIONS_VERBOSE:
        m_verbose = !m_verbose;
        break;
    case ID_NSLOOKUP_RECURSION:
        m_recursionDesired = !m_recursionDesired;
        break;
    case ID_VIEW_NORMAL:
        ShowView(query::kNormalView);
        break;
    case ID_VIEW_LIST:
        ShowView(query::kListView);
        break;
    case ID_VIEW_ADDRESS:
        ShowView(query::kAddressView);
        break;
    case ID_VIEW_SELECT:
        ShowView(query::NextView(m_view));
        break;
    case ID_VIEW_GRID_LINES:
        m_gridLines = !m_gridLines;
        ApplyGridLines();
        break;
    case ID_NSLOOKUP_LOCAL_INFO:
        GetLocalInfo();
        return true;
    case ID_FILE_SAVE:
        if (m_view == query::kNormalView) return CSocketView::OnViewCommand(id);
        SaveLists();
        return true;
    default:
        return CSocketView::OnViewCommand(id);
    }
    SaveSettings();
    return true;
}

bool CNSLookUpView::HandlesCommand(int id) const {
    switch (id) {
    case ID_OPTIONS_VERBOSE:
    case ID_NSLOOKUP_RECURSION:
    case ID_VIEW_NORMAL:
    case ID_VIEW_LIST:
    case ID_VIEW_ADDRESS:
    case ID_VIEW_SELECT:
    case ID_VIEW_GRID_LINES:
    case ID_NSLOOKUP_LOCAL_INFO:
    case ID_FILE_SAVE:
        return true;
    default:
        return CSocketView::HandlesCommand(id);
    }
}

bool CNSLookUpView::OnToolbarDropDown(int id, const RECT& anchor) {
    if (id != ID_VIEW_SELECT) return false;
    ShowChoiceMenu({{ID_VIEW_NORMAL, L"&Normal View", m_view == query::kNormalView},
                    {ID_VIEW_LIST, L"&List View", m_view == query::kListView},
                    {ID_VIEW_ADDRESS, L"A&ddress View", m_view == query::kAddressView}},
                   anchor);
    return true;
}

void CNSLookUpView::GetLocalInfo() {
    if (IsRunning()) return;
    char name[256] = {};
    if (gethostname(name, static_cast<int>(sizeof(name))) != 0 || name[0] == '\0') {
        ShowError("Cannot retrieve local hostname");
        return;
    }
    ApplyCommandLine(platform::Format(
        "Query=%s?Type Of Search=Use Winsock Function GetHostByX?Clear Output=TRUE?Activate=TRUE", name));
}

// ---------------------------------------------------------------------------------------------
// File Save of the List and Address views

void CNSLookUpView::SaveLists() {
    static const wchar_t kListFilter[] = L"Text Files (*.txt, *.dat)\0*.txt;*.dat\0"
                                         L"Semicolon Delimited Files (*.txt, *.dat)\0*.txt;*.dat\0"
                                         L"All Files (*.*)\0*.*\0\0";
    static const wchar_t kAddressFilter[] = L"Text Files (*.txt, *.dat)\0*.txt;*.dat\0"
                                            L"Semicolon Delimited Files (*.txt, *.dat)\0*.txt;*.dat\0"
                                            L"Hosts/LMHosts Files (HOSTS*, LMHOSTS*)\0hosts*;lmhosts*\0"
                                            L"All Files (*.*)\0*.*\0\0";
    const bool address = m_view == query::kAddressView;
    auto path = AskSavePath(address ? kAddressFilter : kListFilter);
    if (!path) return;
    const char* title = path->filterIndex == 2              ? "Semicolon Delimited File"
                        : address && path->filterIndex == 3 ? "Hosts File"
                                                            : "Text File";
    std::string body;
    const std::string_view kind = title;
    if (address) {
        for (const auto& row : m_addresses.Rows())
            body += kind == "Semicolon Delimited File" ? dns::AddressRowDelimitedLine(row)
                    : kind == "Hosts File"             ? dns::AddressRowHostsLine(row)
                                                       : dns::AddressRowTextLine(row);
    } else if (clientframe::CReportList* list = ReportList(1)) {
        for (size_t r = 0; r < list->RowCount(); ++r) {
            dns::RecordRow row{list->Cell(r, 0), list->Cell(r, 1), list->Cell(r, 2), list->Cell(r, 3)};
            body += kind == "Semicolon Delimited File" ? dns::RecordRowDelimitedLine(row)
                                                       : dns::RecordRowTextLine(row);
        }
    }
    WriteSavedFile(path->file, title, body);
}

// ---------------------------------------------------------------------------------------------
// The lists' cell menu

LRESULT CNSLookUpView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        for (int which : {1, 2}) {
            const clientframe::CReportList* list = ReportList(which);
            if (header && list && header->hwndFrom == list->ListHwnd() &&
                header->code == static_cast<UINT>(NM_RCLICK)) {
                OnListRightClick(which);
                return 0;
            }
        }
    }
    return CSocketView::WindowProc(message, wParam, lParam);
}

void CNSLookUpView::OnListRightClick(int which) {
    clientframe::CReportList* list = ReportList(which);
    if (!list || !list->ListHwnd()) return;
    POINT screen{};
    GetCursorPos(&screen);
    LVHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(list->ListHwnd(), &hit.pt);
    const int row = static_cast<int>(
        SendMessageW(list->ListHwnd(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    const bool onCell = row >= 0 && static_cast<size_t>(row) < list->RowCount() && hit.iSubItem >= 0;
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuW(menu, MF_STRING | (onCell ? MF_ENABLED : MF_GRAYED), ID_EDIT_COPY, L"&Copy");
    HWND owner = Host() && Host()->FrameWindow() ? Host()->FrameWindow() : Hwnd();
    const auto chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                         screen.x, screen.y, 0, owner, nullptr));
    DestroyMenu(menu);
    if (chosen == ID_EDIT_COPY && onCell) CopyCell(which, row, hit.iSubItem);
}

bool CNSLookUpView::CopyCell(int which, int row, int column) {
    const clientframe::CReportList* list = ReportList(which);
    if (!list || row < 0 || static_cast<size_t>(row) >= list->RowCount() || column < 0) return false;
    return fw::CopyTextToClipboard(Hwnd(), list->Cell(static_cast<size_t>(row), column));
}
