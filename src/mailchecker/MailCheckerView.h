// The MailChecker client's view: one Go checks every chosen POP3 account in turn (one query of the
// socket base per account), lists the messages with a mark on the new ones and reports each
// account's findings to the main window, which keeps the notified-mail list and tells the user.
// On a listed message it can fetch the whole message, its top or its headers, or delete it.
//
// The POP3 dialogue itself is mailchecker::MailDialogue (core); this class only moves its bytes,
// shows what it hands back and keeps the four panes: the account list (report list 2), the message
// list (report list 1), the message details (second text) and the session log (text pane).
//
// Threads: everything on the client's thread.
#pragma once

#include "mailchecker/core/MailAccounts.h"
#include "mailchecker/core/MailDialogue.h"
#include "mailchecker/core/MailFiles.h"
#include "mailchecker/core/MailSettings.h"
#include "query/SocketView.h"

#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMailCheckerView : public query::CSocketView {
public:
    enum class Pane { AccountList, MessageList, Details, SessionLog };

    CMailCheckerView();
    ~CMailCheckerView() override;

    void OnInitialUpdate() override;
    void UpdateMenuPopup(HMENU popup) override;
    [[nodiscard]] CommandState GetCommandState(int id) const override;

protected:
    bool CreateOutputPanes() override;
    void ProcessCommandLine(const std::string& commandLine) override;
    void Go() override;
    void Stop() override;
    bool OnPrepareNextQuery(bool first) override;
    void OnStartQuery() override;
    void OnEndQuery() override;
    void OnConnect() override;
    void OnReceive(int length, const char* data) override;
    int OnSend(char* out) override;
    std::string TracedOutgoing(std::string_view bytes) override;
    [[nodiscard]] bool HandlesCommand(int id) const override;
    bool OnViewCommand(int id) override;
    bool OnToolbarDropDown(int id, const RECT& anchor) override;
    bool WriteFileHeader(HANDLE file, std::string_view title) override;
    void SaveSettings() override;
    void OnUpdateSettings() override;
    [[nodiscard]] int OptionsPage() const override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // ---- Runs (MailCheckerView.cpp) -------------------------------------------------------------
    // Starts a single-message operation on the selected message row.
    void StartOperation(mailchecker::MailOperation operation);
    // The next query goes to account `index` on `port`.
    void TargetAccount(size_t index, uint16_t port);
    void Apply(const mailchecker::MailStep& step);
    void EndSession();
    void AppendSessionLog(std::string_view text);
    [[nodiscard]] std::optional<size_t> SelectedMessage() const;
    [[nodiscard]] bool MessageCommandsEnabled() const;

    // ---- Panes, accounts, settings (MailCheckerViewPanes.cpp) ----------------------------------
    void ShowPane(Pane pane);
    void CreateLists();
    void FillAccountList();
    void SetAccountRow(const mailchecker::AccountStatus& status, std::optional<bool> loggedIn);
    void AddMessageRow(const mailchecker::MailMessageRow& row);
    void RemoveMessageRow(const mailchecker::RowRemoval& removal);
    void ReadStatusFile();
    void WriteStatusFile();
    void LoadAccounts();
    void SaveAccounts();
    void ShowMessageMenu(POINT screen);
    void ApplyGridLines();
    [[nodiscard]] std::string AccountFilePath() const;

    mailchecker::MailCheckerSettings m_settings;
    std::vector<mailchecker::MailAccount> m_accounts;
    std::optional<std::string> m_accountKey; // the "Account" task key of this client's runs
    std::vector<bool> m_check;               // the accounts this run checks
    std::vector<mailchecker::AccountStatus> m_status;
    Pane m_pane = Pane::AccountList;
    bool m_loaded = false;

    // The run. m_run lives from a check's Go to the next check's: the single-message commands
    // work on the rows (and identifiers) that check listed.
    mailchecker::MailOperation m_operation = mailchecker::MailOperation::CheckMail;
    std::unique_ptr<mailchecker::MailRun> m_run;
    std::unique_ptr<mailchecker::MailDialogue> m_dialogue;
    std::optional<size_t> m_account;                     // the account of the current session
    std::optional<size_t> m_targetRow;                   // the message row of operations 1 to 4
    std::vector<mailchecker::MailMessageRow> m_messages; // one per message-list row
    std::vector<std::string> m_rowAccounts;              // each row's account name
    mailchecker::OutgoingTraceMask m_traceMask;
    uint64_t m_logShown = 0; // bytes of the current session shown in the session log pane
    bool m_logCapped = false;
    query::PaneLineBreaker m_logBreaker;

    HIMAGELIST m_images = nullptr;
};
