// The MailChecker view's four panes, its accounts and account status file, its settings and menus.
#include "mailchecker/MailCheckerView.h"

#include "resource.h"

#include "clientframe/core/ColumnWidths.h"
#include "framework/Utf.h"
#include "platform/Trace.h"

#include <algorithm>
#include <array>

using mailchecker::MailAccount;

namespace {

constexpr std::array<const char*, 5> kMessageColumns = {"Account", "From", "Subject", "Size", "Received"};
constexpr std::array<const char*, 4> kAccountColumns = {"Account", "New Messages", "Total Messages",
                                                        "Mailbox Size"};
// Images of the two lists: the new-mail mark, and the account's state after its session.
constexpr int kNewMailImage = 0;
constexpr int kLoggedInImage = 1;
constexpr int kNotLoggedInImage = 2;

void Check(HMENU menu, int id, bool on) {
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void Enable(HMENU menu, int id, bool on) {
    EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation and settings

bool CMailCheckerView::CreateOutputPanes() {
    return CSocketView::CreateOutputPanes() && CreateSecondText() && CreateReportList(1) &&
           CreateReportList(2);
}

void CMailCheckerView::OnInitialUpdate() {
    CSocketView::OnInitialUpdate();
    // Go clears what it must itself: a single-message command keeps the message list.
    SetClearOutputOnGo(false);
    m_settings = mailchecker::LoadMailCheckerSettings(Settings(), ProgramDirectory());
    SetSessionHeader(m_settings.sessionHeader);
    ReadCommonSettings(std::string(mailchecker::kSection));
    CreateLists();
    LoadAccounts();
    ReadStatusFile();
    FillAccountList();
    ApplyGridLines();
    m_loaded = true;
    ShowPane(Pane::AccountList);
}

void CMailCheckerView::CreateLists() {
    if (!m_images) {
        m_images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0);
        HINSTANCE module = GetModuleHandleW(nullptr);
        // The new-mail mark is the MailChecker's own icon; an account that answered shows it too,
        // one that did not shows the program's idle icon.
        for (int id : {IDI_MAILCHECKER, IDI_MAILCHECKER, IDI_VANTORIX}) {
            HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
            if (m_images) ImageList_AddIcon(m_images, icon);
            if (icon) DestroyIcon(icon);
        }
    }
    const bool maximized = FrameMaximized();
    auto layout = [&](int which, std::span<const char* const> titles, const std::string& defaults) {
        clientframe::CReportList* list = ReportList(which);
        if (!list) return;
        const std::string widths =
            Settings().GetString(mailchecker::kSection, clientframe::ColumnsKey(which, maximized), defaults);
        list->SetColumnLayout(titles, widths, list->ColumnCount() == 0);
        list->SetImageList(m_images);
    };
    layout(1, kMessageColumns, m_settings.columns1);
    // One message at a time: the message commands act on the selected row.
    if (clientframe::CReportList* list = ReportList(1); list && list->ListHwnd()) {
        const LONG_PTR style = GetWindowLongPtrW(list->ListHwnd(), GWL_STYLE);
        SetWindowLongPtrW(list->ListHwnd(), GWL_STYLE, style | LVS_SINGLESEL);
    }
    layout(2, kAccountColumns, m_settings.columns2);
}

void CMailCheckerView::SaveSettings() {
    if (!m_loaded) return;
    m_settings.sessionHeader = SessionHeader();
    if (const clientframe::CReportList* list = ReportList(1); list && list->ColumnCount() > 0)
        m_settings.columns1 = list->ColumnLayout();
    if (const clientframe::CReportList* list = ReportList(2); list && list->ColumnCount() > 0)
        m_settings.columns2 = list->ColumnLayout();
    // Widths are kept apart for the maximized frame; the stored defaults stay the normal ones.
    const bool maximized = FrameMaximized();
    mailchecker::MailCheckerSettings s = m_settings;
    if (maximized) {
        const mailchecker::MailCheckerSettings stored =
            mailchecker::LoadMailCheckerSettings(Settings(), ProgramDirectory());
        s.columns1 = stored.columns1;
        s.columns2 = stored.columns2;
        Settings().WriteString(mailchecker::kSection, clientframe::ColumnsKey(1, true), m_settings.columns1);
        Settings().WriteString(mailchecker::kSection, clientframe::ColumnsKey(2, true), m_settings.columns2);
    }
    mailchecker::SaveMailCheckerSettings(Settings(), s);
}

void CMailCheckerView::OnUpdateSettings() {
    CSocketView::OnUpdateSettings();
    m_settings.topLines = mailchecker::LoadMailCheckerSettings(Settings(), ProgramDirectory()).topLines;
    ReadCommonSettings(std::string(mailchecker::kSection));
    if (!IsRunning()) {
        LoadAccounts();
        FillAccountList();
    }
}

int CMailCheckerView::OptionsPage() const {
    return 4; // the accounts
}

void CMailCheckerView::ApplyGridLines() {
    for (int which : {1, 2})
        if (clientframe::CReportList* list = ReportList(which)) list->SetGridLines(m_settings.gridLines);
}

// ---------------------------------------------------------------------------------------------
// Panes

void CMailCheckerView::ShowPane(Pane pane) {
    m_pane = pane;
    auto show = [](HWND w, bool on) {
        if (w) ShowWindow(w, on ? SW_SHOW : SW_HIDE);
    };
    if (TextPane()) show(TextPane()->Hwnd(), pane == Pane::SessionLog);
    if (SecondText()) show(SecondText()->Hwnd(), pane == Pane::Details);
    if (clientframe::CReportList* list = ReportList(1)) {
        if (pane == Pane::MessageList) list->Flush();
        show(list->Hwnd(), pane == Pane::MessageList);
    }
    if (clientframe::CReportList* list = ReportList(2)) {
        if (pane == Pane::AccountList) list->Flush();
        show(list->Hwnd(), pane == Pane::AccountList);
    }
    RECT rc;
    GetClientRect(Hwnd(), &rc);
    LayoutPanes(rc.right, rc.bottom);
}

// The View button's drop-down: the four panes, then the accounts to check as in the Options menu's
// "Se&lect Accounts", so the choice of accounts is one click from the toolbar too.
bool CMailCheckerView::OnToolbarDropDown(int, const RECT& anchor) {
    HMENU menu = CreatePopupMenu();
    HMENU accounts = CreatePopupMenu();
    if (!menu || !accounts) {
        if (menu) DestroyMenu(menu);
        if (accounts) DestroyMenu(accounts);
        return true;
    }
    const struct {
        int command;
        const wchar_t* text;
        Pane pane;
    } panes[] = {{ID_MAIL_ACCOUNT_LIST, L"&Account List", Pane::AccountList},
                 {ID_MAIL_MESSAGE_LIST, L"&Message List", Pane::MessageList},
                 {ID_MAIL_MESSAGE_DETAILS, L"Message &Details", Pane::Details},
                 {ID_MAIL_SESSION_LOG, L"Session &Log", Pane::SessionLog}};
    for (const auto& p : panes)
        AppendMenuW(menu, MF_STRING | (m_pane == p.pane ? MF_CHECKED : 0), static_cast<UINT_PTR>(p.command),
                    p.text);
    const UINT state = IsRunning() ? MF_GRAYED : MF_ENABLED;
    for (size_t i = 0; i < m_accounts.size() && i <= ID_MAIL_ACCOUNT_LAST - ID_MAIL_ACCOUNT_FIRST; ++i)
        AppendMenuW(accounts, MF_STRING | state | (m_accounts[i].enabled ? MF_CHECKED : MF_UNCHECKED),
                    static_cast<UINT_PTR>(ID_MAIL_ACCOUNT_FIRST + i), fw::ToWide(m_accounts[i].name).c_str());
    if (!m_accounts.empty()) AppendMenuW(accounts, MF_SEPARATOR, 0, nullptr);
    const UINT all = m_accounts.empty() ? MF_GRAYED : state;
    AppendMenuW(accounts, MF_STRING | all, ID_MAIL_INVERT_SELECTION, L"&Invert Selection");
    AppendMenuW(accounts, MF_STRING | all, ID_MAIL_SELECT_ALL, L"Select &All");
    AppendMenuW(accounts, MF_STRING | all, ID_MAIL_UNSELECT_ALL, L"&Unselect All");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(accounts), L"Se&lect Accounts");
    TrackMenuUnder(menu, anchor); // destroys the submenu with it
    return true;
}

void CMailCheckerView::FillAccountList() {
    clientframe::CReportList* list = ReportList(2);
    if (!list) return;
    list->DeleteAllRows();
    const std::vector<mailchecker::AccountStatus> shown = mailchecker::ConfiguredStatus(m_status, m_accounts);
    for (const MailAccount& a : m_accounts) {
        const auto it = std::find_if(shown.begin(), shown.end(),
                                     [&](const mailchecker::AccountStatus& s) { return s.name == a.name; });
        SetAccountRow(it != shown.end() ? *it : mailchecker::AccountStatus{a.name, 0, 0, 0}, std::nullopt);
    }
    list->Flush();
}

void CMailCheckerView::SetAccountRow(const mailchecker::AccountStatus& status, std::optional<bool> loggedIn) {
    clientframe::CReportList* list = ReportList(2);
    if (!list) return;
    size_t row = list->RowCount();
    for (size_t i = 0; i < list->RowCount(); ++i)
        if (list->Cell(i, 0) == status.name) {
            row = i;
            break;
        }
    if (row == list->RowCount()) list->AppendRow({status.name});
    list->SetCell(row, 1, std::to_string(status.newMessages));
    list->SetCell(row, 2, std::to_string(status.messages));
    list->SetCell(row, 3, std::to_string(status.mailboxBytes));
    if (loggedIn) list->SetRowImage(row, *loggedIn ? kLoggedInImage : kNotLoggedInImage);
}

void CMailCheckerView::AddMessageRow(const mailchecker::MailMessageRow& row) {
    clientframe::CReportList* list = ReportList(1);
    if (!list) return;
    const std::string account =
        row.account < m_accounts.size() ? m_accounts[row.account].name : std::string();
    const size_t index = list->AppendRow({account, row.from, row.subject, "", row.received});
    list->SetRowImage(index, row.isNew ? kNewMailImage : -1);
    m_messages.push_back(row);
    m_rowAccounts.push_back(account);
}

void CMailCheckerView::RemoveMessageRow(const mailchecker::RowRemoval& removal) {
    if (removal.identifier.empty()) return;
    const std::string account = removal.account < m_accounts.size() ? m_accounts[removal.account].name : "";
    for (size_t i = 0; i < m_messages.size(); ++i) {
        if (m_rowAccounts[i] != account || m_messages[i].identifier != removal.identifier) continue;
        if (clientframe::CReportList* list = ReportList(1)) {
            // The list's selection is by position: left as it was, it would now mark the row that
            // moved up into the deleted one's place, and a second Delete would hit that message.
            LVITEMW none{};
            none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageW(list->ListHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(&none));
            list->DeleteRow(i);
        }
        m_messages.erase(m_messages.begin() + static_cast<std::ptrdiff_t>(i));
        m_rowAccounts.erase(m_rowAccounts.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void CMailCheckerView::ShowMessageMenu(POINT screen) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    const UINT flags = MF_STRING | (MessageCommandsEnabled() ? MF_ENABLED : MF_GRAYED);
    AppendMenuW(menu, flags, ID_MAIL_GET_MESSAGE, L"Get &Message");
    AppendMenuW(menu, flags, ID_MAIL_GET_TOP, L"Get Message &Top");
    AppendMenuW(menu, flags, ID_MAIL_GET_HEADERS, L"Get &Headers");
    AppendMenuW(menu, flags, ID_MAIL_DELETE_MESSAGE, L"&Delete Message");
    HWND owner = Host() ? Host()->FrameWindow() : Hwnd();
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
    DestroyMenu(menu);
}

void CMailCheckerView::UpdateMenuPopup(HMENU popup) {
    CSocketView::UpdateMenuPopup(popup);
    for (int id : {ID_MAIL_GET_MESSAGE, ID_MAIL_GET_TOP, ID_MAIL_GET_HEADERS, ID_MAIL_DELETE_MESSAGE})
        Enable(popup, id, MessageCommandsEnabled());
    Check(popup, ID_MAIL_ACCOUNT_LIST, m_pane == Pane::AccountList);
    Check(popup, ID_MAIL_MESSAGE_LIST, m_pane == Pane::MessageList);
    Check(popup, ID_MAIL_MESSAGE_DETAILS, m_pane == Pane::Details);
    Check(popup, ID_MAIL_SESSION_LOG, m_pane == Pane::SessionLog);
    Check(popup, ID_VIEW_GRID_LINES, m_settings.gridLines);
    // "Se&lect Accounts": one check item per account in front of its three fixed items.
    // (Looked for among this popup's own items: a search by command would find it from the parent too.)
    bool accountsPopup = false;
    for (int i = 0, n = GetMenuItemCount(popup); i < n; ++i)
        if (GetMenuItemID(popup, i) == ID_MAIL_INVERT_SELECTION) accountsPopup = true;
    if (!accountsPopup) return;
    for (int id = ID_MAIL_ACCOUNT_FIRST; id <= ID_MAIL_ACCOUNT_LAST; ++id)
        if (!DeleteMenu(popup, static_cast<UINT>(id), MF_BYCOMMAND)) break;
    UINT position = 0;
    for (size_t i = 0; i < m_accounts.size() && i <= ID_MAIL_ACCOUNT_LAST - ID_MAIL_ACCOUNT_FIRST; ++i) {
        const std::wstring text = fw::ToWide(m_accounts[i].name);
        InsertMenuW(popup, position++,
                    MF_BYPOSITION | MF_STRING | (m_accounts[i].enabled ? MF_CHECKED : MF_UNCHECKED) |
                        (IsRunning() ? MF_GRAYED : MF_ENABLED),
                    static_cast<UINT_PTR>(ID_MAIL_ACCOUNT_FIRST + i), text.c_str());
    }
}

// ---------------------------------------------------------------------------------------------
// Accounts and the account status file

void CMailCheckerView::LoadAccounts() {
    mailchecker::LoadedAccounts loaded = mailchecker::LoadMailAccounts(Settings());
    for (const std::string& problem : loaded.problems)
        VX_TRACE("CMailCheckerView::LoadAccounts() (#%d: %s)", __LINE__, problem.c_str());
    m_accounts = std::move(loaded.accounts);
}

void CMailCheckerView::SaveAccounts() {
    if (!mailchecker::SaveMailAccounts(Settings(), m_accounts))
        ShowError("The mail accounts could not be saved");
}

std::string CMailCheckerView::AccountFilePath() const {
    return m_settings.accountFile;
}

void CMailCheckerView::ReadStatusFile() {
    mailchecker::AccountStatusFile file = mailchecker::ReadAccountStatusFile(AccountFilePath());
    for (const std::string& problem : file.problems)
        VX_TRACE("CMailCheckerView::ReadStatusFile() (#%d: %s)", __LINE__, problem.c_str());
    m_status = std::move(file.entries);
}

void CMailCheckerView::WriteStatusFile() {
    if (!mailchecker::WriteAccountStatusFile(AccountFilePath(), m_status))
        VX_TRACE("CMailCheckerView::WriteStatusFile() (#%d: Internal Error)", __LINE__);
}

// ---------------------------------------------------------------------------------------------
// Messages

LRESULT CMailCheckerView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && lParam) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        clientframe::CReportList* list = ReportList(1);
        if (list && header->hwndFrom == list->ListHwnd() && header->code == static_cast<UINT>(NM_RCLICK)) {
            POINT pt;
            GetCursorPos(&pt);
            ShowMessageMenu(pt);
            return 0;
        }
    }
    return CSocketView::WindowProc(message, wParam, lParam);
}
