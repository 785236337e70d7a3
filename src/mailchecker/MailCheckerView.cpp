// The MailChecker view's runs: a check over the chosen accounts, the single-message commands, and
// moving the POP3 dialogue's bytes between the socket and mailchecker::MailDialogue.
#include "mailchecker/MailCheckerView.h"

#include "resource.h"

#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/MailNotice.h"
#include "framework/FileWrite.h"
#include "framework/SystemTime.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "platform/TraceFormat.h"
#include "query/core/SocketQuery.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

using mailchecker::MailOperation;

namespace {

std::unordered_set<std::string> AsSet(const std::vector<std::string>& entries) {
    return {entries.begin(), entries.end()};
}

int ClampToInt(uint64_t n) {
    return static_cast<int>(std::min<uint64_t>(n, INT_MAX));
}

} // namespace

CMailCheckerView::CMailCheckerView() : CSocketView(clientframe::kMailChecker) {}

CMailCheckerView::~CMailCheckerView() {
    Destroy();
    if (m_images) ImageList_Destroy(m_images);
}

// ---------------------------------------------------------------------------------------------
// Task parameters

void CMailCheckerView::ProcessCommandLine(const std::string& commandLine) {
    CSocketView::ProcessCommandLine(commandLine);
    mailchecker::MailTask task = mailchecker::ParseMailTask(commandLine);
    // The account choice holds for this client's runs only; the stored flags stay the user's.
    if (task.account) m_accountKey = task.account;
    if (task.sessionHeader) SetSessionHeader(*task.sessionHeader);
    if (ActivateFlag()) Go();
}

// ---------------------------------------------------------------------------------------------
// Runs

void CMailCheckerView::Go() {
    if (IsRunning()) return;
    m_operation = MailOperation::CheckMail;
    LoadAccounts(); // the accounts page may have changed them since the last run
    mailchecker::RunSelection selection = mailchecker::SelectAccountsForRun(m_accounts, m_accountKey);
    m_check = std::move(selection.check);

    if (Host()) Host()->ReportMailCheck(true);
    if (TextPane()) TextPane()->Clear();
    if (clientframe::CReportList* list = ReportList(1)) list->DeleteAllRows();
    m_messages.clear();
    m_rowAccounts.clear();
    const std::vector<std::string> notified =
        Host() ? Host()->NotifiedMail(true) : std::vector<std::string>{};
    m_run = std::make_unique<mailchecker::MailRun>(AsSet(notified), AsSet(notified));
    FillAccountList();
    for (const std::string& name : selection.unknownNames)
        AppendSessionLog(platform::Format("No account is named \"%s\"\r\n", name.c_str()));
    CSocketView::Go();
}

void CMailCheckerView::StartOperation(MailOperation operation) {
    if (IsRunning() || !m_run) return;
    const std::optional<size_t> row = SelectedMessage();
    if (!row) return;
    m_operation = operation;
    m_targetRow = row;
    if (operation != MailOperation::DeleteMessage) {
        if (SecondText()) SecondText()->Clear();
        ShowPane(Pane::Details);
    }
    CSocketView::Go();
}

void CMailCheckerView::Stop() {
    const bool wasRunning = IsRunning();
    const MailOperation operation = m_operation;
    CSocketView::Stop();
    if (!wasRunning || IsRunning()) return;
    m_targetRow.reset();
    if (operation == MailOperation::CheckMail) {
        WriteStatusFile();
        if (Host()) Host()->ReportMailCheck(false);
    }
    // The end of the run clears the status bar; the count of new messages is what stays.
    if (m_run) SetStatusText(mailchecker::NewMessagesText(m_run->NewTotal()));
}

bool CMailCheckerView::OnPrepareNextQuery(bool first) {
    if (!m_run) return false;
    if (m_operation == MailOperation::CheckMail) {
        std::optional<size_t> after = first ? std::nullopt : m_account;
        while (std::optional<size_t> next = mailchecker::NextAccountToCheck(m_check, after)) {
            after = next;
            const mailchecker::MailAccount& a = m_accounts[*next];
            const std::optional<uint16_t> port = mailchecker::AccountPort(a);
            if (!port || a.host.empty()) {
                AppendSessionLog(
                    platform::Format("The account \"%s\" has no valid server and port; it was not "
                                     "checked\r\n",
                                     a.name.c_str()));
                continue;
            }
            TargetAccount(*next, *port);
            return true;
        }
        return false;
    }
    // A single-message command: one session with the account that listed the message.
    if (!first || !m_targetRow || *m_targetRow >= m_messages.size()) return false;
    const std::optional<size_t> account = mailchecker::FindAccount(m_accounts, m_rowAccounts[*m_targetRow]);
    const std::optional<uint16_t> port =
        account ? mailchecker::AccountPort(m_accounts[*account]) : std::nullopt;
    if (!account || !port) {
        AppendSessionLog("The account of this message no longer exists; nothing was done\r\n");
        return false;
    }
    TargetAccount(*account, *port);
    return true;
}

void CMailCheckerView::TargetAccount(size_t index, uint16_t port) {
    m_account = index;
    const mailchecker::MailAccount& a = m_accounts[index];
    clientframe::Target target;
    target.host = a.host;
    target.port = port;
    target.text = mailchecker::AccountAddress(a);
    target.address = target.text;
    SetCurrentTarget(std::move(target));
}

void CMailCheckerView::OnStartQuery() {
    const mailchecker::MailAccount& a = m_accounts[*m_account];
    mailchecker::MailSessionParams p;
    p.accountIndex = *m_account;
    p.accountName = a.name;
    p.user = a.user;
    p.password = a.password;
    p.operation = m_operation;
    p.topLines = m_settings.topLines;
    if (m_operation != MailOperation::CheckMail && m_targetRow)
        p.targetIdentifier = m_messages[*m_targetRow].identifier;
    m_dialogue = std::make_unique<mailchecker::MailDialogue>(*m_run, std::move(p));
    m_traceMask = {};
    m_logShown = 0;
    m_logCapped = false;
    m_logBreaker.Reset();
    if (SessionHeader()) WriteResults(mailchecker::MailSessionHeader(a.host, CurrentPort()));
    if (m_operation == MailOperation::CheckMail) SetAccountRow({a.name, 0, 0, 0}, std::nullopt);
    CSocketView::OnStartQuery();
}

void CMailCheckerView::OnConnect() {
    CSocketView::OnConnect();
    if (m_dialogue) Apply(m_dialogue->Connected(CurrentTarget().text));
}

int CMailCheckerView::OnSend(char*) {
    return 0; // the server speaks first; every command follows a reply (Apply)
}

void CMailCheckerView::OnReceive(int length, const char* data) {
    if (length <= 0 || !data || !m_dialogue) return;
    Apply(m_dialogue->Feed(std::string_view(data, static_cast<size_t>(length))));
}

std::string CMailCheckerView::TracedOutgoing(std::string_view bytes) {
    return m_traceMask.Mask(bytes);
}

void CMailCheckerView::Apply(const mailchecker::MailStep& step) {
    if (!step.log.empty()) {
        AppendSessionLog(step.log);
        WriteResults(step.log);
    }
    if (step.row) AddMessageRow(*step.row);
    if (step.size) {
        for (size_t i = m_messages.size(); i-- > 0;) {
            if (m_messages[i].account != step.size->account || m_messages[i].number != step.size->number)
                continue;
            if (clientframe::CReportList* list = ReportList(1))
                list->SetCell(i, 3, step.size->bytes ? std::to_string(*step.size->bytes) : std::string());
            break;
        }
    }
    if (step.details) {
        if (clientframe::CMyRichEditCtrl* details = SecondText()) {
            details->Clear();
            AppendText(*details, *step.details);
        }
        ShowPane(Pane::Details);
    }
    if (step.removal) RemoveMessageRow(*step.removal);
    if (!step.send.empty()) SendMore(step.send);
    if (step.end) FinishQuery();
}

void CMailCheckerView::AppendSessionLog(std::string_view text) {
    // The pane shows at most a mebibyte of a session (a rich edit under Wine slows to a crawl past
    // that); the results file keeps every byte.
    if (m_logCapped || text.empty()) return;
    const size_t room = query::ReplyTextRoom(m_logShown, text.size());
    AppendOutput(m_logBreaker.Feed(text.substr(0, room)));
    m_logShown += room;
    if (room < text.size()) {
        m_logCapped = true;
        AppendOutput("\r\n(The rest of this session is not shown here)\r\n");
    }
}

void CMailCheckerView::OnEndQuery() {
    CSocketView::OnEndQuery();
    EndSession();
}

void CMailCheckerView::EndSession() {
    if (!m_dialogue) return;
    if (!m_dialogue->Finished()) {
        // Stop, the silence limit and a socket error have said why already; a close by the
        // server has not.
        mailchecker::MailStep step =
            (StopRequested() || QueryEndExplained()) ? m_dialogue->Abort() : m_dialogue->Closed();
        step.send.clear();
        step.end = false;
        Apply(step);
    }
    if (std::optional<mailchecker::AccountSummary> s = m_dialogue->Summary()) {
        mailchecker::UpdateAccountStatus(m_status, *s);
        SetAccountRow({s->name, s->newMessages, s->messages, s->mailboxBytes}, s->loggedIn);
        SetStatusText(mailchecker::NewMessagesText(m_run->NewTotal()));
        if (std::optional<mailchecker::NotifiedReport> r = m_dialogue->Report(); r && Host()) {
            clientframe::NewMailReport report;
            report.newMessages = ClampToInt(m_run->NewTotal());
            report.unreadMessages = ClampToInt(m_run->UnreadTotal());
            report.account = r->account;
            report.identifiers = std::move(r->identifiers);
            report.complete = r->complete;
            Host()->ReportNewMail(report);
            m_run->SetSecondList(AsSet(Host()->NotifiedMail(true)));
        }
        if (SchedulerTask() && Host())
            Host()->ReportTaskEvent(SchedulerTask(), mailchecker::NewMessagesEvent(s->name, s->newMessages));
    }
    m_dialogue.reset();
}

// ---------------------------------------------------------------------------------------------
// Commands

std::optional<size_t> CMailCheckerView::SelectedMessage() const {
    clientframe::CReportList* list = const_cast<CMailCheckerView*>(this)->ReportList(1);
    if (!list || !list->ListHwnd()) return std::nullopt;
    const LRESULT row =
        SendMessageW(list->ListHwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (row < 0 || static_cast<size_t>(row) >= m_messages.size()) return std::nullopt;
    return static_cast<size_t>(row);
}

bool CMailCheckerView::MessageCommandsEnabled() const {
    return !IsRunning() && m_run && SelectedMessage().has_value();
}

clientframe::CSDIView::CommandState CMailCheckerView::GetCommandState(int id) const {
    switch (id) {
    case ID_MAIL_GET_MESSAGE:
    case ID_MAIL_GET_TOP:
    case ID_MAIL_GET_HEADERS:
    case ID_MAIL_DELETE_MESSAGE:
        return {MessageCommandsEnabled(), false};
    case ID_MAIL_ACCOUNT_LIST:
        return {true, m_pane == Pane::AccountList};
    case ID_MAIL_MESSAGE_LIST:
        return {true, m_pane == Pane::MessageList};
    case ID_MAIL_MESSAGE_DETAILS:
        return {true, m_pane == Pane::Details};
    case ID_MAIL_SESSION_LOG:
        return {true, m_pane == Pane::SessionLog};
    default:
        return CSocketView::GetCommandState(id);
    }
}

bool CMailCheckerView::HandlesCommand(int id) const {
    if (id >= ID_MAIL_ACCOUNT_FIRST && id <= ID_MAIL_ACCOUNT_LAST) return true;
    switch (id) {
    case ID_MAIL_ACCOUNT_LIST:
    case ID_MAIL_MESSAGE_LIST:
    case ID_MAIL_MESSAGE_DETAILS:
    case ID_MAIL_SESSION_LOG:
    case ID_MAIL_GET_MESSAGE:
    case ID_MAIL_GET_TOP:
    case ID_MAIL_GET_HEADERS:
    case ID_MAIL_DELETE_MESSAGE:
    case ID_MAIL_SELECT_ALL:
    case ID_MAIL_UNSELECT_ALL:
    case ID_MAIL_INVERT_SELECTION:
    case ID_MAIL_ACCOUNTS:
    case ID_VIEW_GRID_LINES:
    case ID_VIEW_SELECT:
        return true;
    default:
        return CSocketView::HandlesCommand(id);
    }
}

bool CMailCheckerView::OnViewCommand(int id) {
    if (id >= ID_MAIL_ACCOUNT_FIRST && id <= ID_MAIL_ACCOUNT_LAST) {
        if (mailchecker::ToggleAccount(m_accounts, static_cast<size_t>(id - ID_MAIL_ACCOUNT_FIRST)))
            SaveAccounts();
        return true;
    }
    switch (id) {
    case ID_MAIL_ACCOUNT_LIST:
        ShowPane(Pane::AccountList);
        return true;
    case ID_MAIL_MESSAGE_LIST:
        ShowPane(Pane::MessageList);
        return true;
    case ID_MAIL_MESSAGE_DETAILS:
        ShowPane(Pane::Details);
        return true;
    case ID_MAIL_SESSION_LOG:
        ShowPane(Pane::SessionLog);
        return true;
    case ID_VIEW_SELECT:
        // The View button itself shows the next pane, as its arrow's menu lists them.
        ShowPane(m_pane == Pane::AccountList   ? Pane::MessageList
                 : m_pane == Pane::MessageList ? Pane::Details
                 : m_pane == Pane::Details     ? Pane::SessionLog
                                               : Pane::AccountList);
        return true;
    case ID_MAIL_GET_MESSAGE:
// windows.h makes GetMessage a macro; the operation's name is ours.
#pragma push_macro("GetMessage")
#undef GetMessage
        StartOperation(MailOperation::GetMessage);
#pragma pop_macro("GetMessage")
        return true;
    case ID_MAIL_GET_TOP:
        StartOperation(MailOperation::GetMessageTop);
        return true;
    case ID_MAIL_GET_HEADERS:
        StartOperation(MailOperation::GetHeaders);
        return true;
    case ID_MAIL_DELETE_MESSAGE:
        StartOperation(MailOperation::DeleteMessage);
        return true;
    case ID_MAIL_SELECT_ALL:
        if (mailchecker::SelectAllAccounts(m_accounts)) SaveAccounts();
        return true;
    case ID_MAIL_UNSELECT_ALL:
        if (mailchecker::UnselectAllAccounts(m_accounts)) SaveAccounts();
        return true;
    case ID_MAIL_INVERT_SELECTION:
        if (mailchecker::InvertAccountSelection(m_accounts)) SaveAccounts();
        return true;
    case ID_MAIL_ACCOUNTS:
        if (Host()) Host()->ShowOptions(OptionsPage());
        return true;
    case ID_VIEW_GRID_LINES:
        m_settings.gridLines = !m_settings.gridLines;
        ApplyGridLines();
        SaveSettings();
        return true;
    default:
        return CSocketView::OnViewCommand(id);
    }
}

bool CMailCheckerView::WriteFileHeader(HANDLE file, std::string_view title) {
    // The accounts of the run by name; their servers, users and passwords stay out of the file.
    std::string names;
    for (size_t i = 0; i < m_accounts.size(); ++i)
        if (i < m_check.size() && m_check[i]) names += (names.empty() ? "" : ",") + m_accounts[i].name;
    return fw::WriteAll(file,
                        platform::FileHeader(fw::LocalTimeNow(), title) + "Accounts: " + names + "\r\n\r\n");
}
