// The POP3 dialogue of the mail checker as a state machine: the view connects, feeds every received
// chunk in, sends exactly the bytes it is told to send, shows the texts and rows it is handed and
// ends the query when told. One MailDialogue is one session with one account; a MailRun holds what
// one Go shares across its accounts (the identifier map, the notified lists it was given, the run's
// totals). Both live on the view's thread.
#pragma once

#include "mailchecker/core/Pop3Reply.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace mailchecker {

enum class MailOperation {
    CheckMail = 0,
    GetMessage = 1,
    GetMessageTop = 2,
    GetHeaders = 3,
    DeleteMessage = 4,
};

// The dialogue's states; the numbers are those the program has always used.
enum class MailState {
    Idle = 0,     // nothing awaited: the session is over (or not begun)
    Negative = 1, // a negative reply came in; passed through at once on the way to QUIT
    Greeting = 2,
    User = 3,
    Pass = 4,
    Uidl = 5,
    Top = 6,
    List = 7,
    Retr = 8,
    Dele = 9,
    Quit = 10,
};

// A message as the message list shows it.
struct MailMessageRow {
    size_t account = 0;     // index of the account in the run's account list
    uint32_t number = 0;    // its number in the session that listed it (never packed into 16 bits)
    std::string identifier; // its unique identifier; empty when the server gave none
    bool isNew = false;     // shown with the new-mail image
    std::string from, subject, received;
};

struct MessageSize {
    size_t account = 0;
    uint32_t number = 0;
    std::optional<uint64_t> bytes; // nothing when the LIST reply held no size
};

// A deleted message whose row goes: the server committed the delete with QUIT's "+OK".
struct RowRemoval {
    size_t account = 0;
    std::string identifier;
};

// What the view does after one event, in this order: append `log` to the session log (and the
// output file), insert `row`, set `size`, replace the details pane with `details`, remove the row of
// `removal`, send `send`, and when `end` is set end the query (close the connection).
struct MailStep {
    std::string log;
    std::optional<MailMessageRow> row;
    std::optional<MessageSize> size;
    std::optional<std::string> details;
    std::optional<RowRemoval> removal;
    std::string send;
    bool end = false;
};

// The account's line of the status file and row of the account list, after a check.
struct AccountSummary {
    std::string name;
    bool loggedIn = false;
    uint64_t newMessages = 0;
    uint64_t messages = 0;
    uint64_t mailboxBytes = 0;
};

// The messages of one account that were recorded in a check and so have been shown to the user.
// `complete` when every listed message was recorded: the account's notified entries can then be
// replaced by these; otherwise they may only be added to (the rest were never looked at).
struct NotifiedReport {
    std::string account;
    std::vector<std::string> identifiers; // non-empty identifiers, in listing order
    bool complete = false;
};

// One per Go. The single-message commands that follow a check run on the check's MailRun: its
// identifier map is what their rows were listed with, and they never write it.
class MailRun {
public:
    // known: the notified-mail list when the run began ("account|identifier" entries); a message in
    // it is not new. second: the list as it stands now; a message not in it is unread (not yet
    // notified). The view renews the second list after each account's report (SetSecondList).
    MailRun(std::unordered_set<std::string> known, std::unordered_set<std::string> second);

    void SetSecondList(std::unordered_set<std::string> second) { m_second = std::move(second); }

    // The identifier the last check listed under "account-number", or nothing. Written only by a
    // check (CheckMail), so the rows of a check keep meaning what they showed after a later Delete.
    [[nodiscard]] std::optional<std::string> Identifier(std::string_view account, uint32_t number) const;
    [[nodiscard]] const std::map<std::string, std::string>& IdentifierMap() const { return m_map; }

    [[nodiscard]] uint64_t NewTotal() const { return m_newTotal; }
    [[nodiscard]] uint64_t UnreadTotal() const { return m_unreadTotal; }

private:
    friend class MailDialogue;
    std::unordered_set<std::string> m_known, m_second;
    std::map<std::string, std::string> m_map;
    uint64_t m_newTotal = 0, m_unreadTotal = 0;
};

// "account-number", the identifier map's key.
[[nodiscard]] std::string MessageKey(std::string_view account, uint32_t number);
// The account name of a key: everything before its last "-" (names may hold "-", numbers not).
[[nodiscard]] std::string_view AccountOfKey(std::string_view key);
// "account|identifier", an entry of the notified-mail list.
[[nodiscard]] std::string NotifiedEntry(std::string_view account, std::string_view identifier);

// A message is new when the server gave it no identifier or the notified list holds no entry for it.
[[nodiscard]] bool IsNewMessage(const std::unordered_set<std::string>& notified, std::string_view account,
                                std::string_view identifier);

struct MailSessionParams {
    size_t accountIndex = 0;
    std::string accountName;
    std::string user;
    std::string password;
    MailOperation operation = MailOperation::CheckMail;
    int topLines = 10;            // body lines of Get Message Top
    std::string targetIdentifier; // the message of operations 1 to 4
    size_t maxReplyBytes = kMaxReplyBytes;
};

class MailDialogue {
public:
    // The run must outlive the dialogue. The session starts awaiting the greeting.
    MailDialogue(MailRun& run, MailSessionParams params);

    // The connection is up: "Connected to <address>" in the session log.
    MailStep Connected(std::string_view address);
    // Bytes received from the server. Once the session is over they are dropped.
    MailStep Feed(std::string_view bytes);
    // The server closed the connection (or it broke). Says so when the session was not over.
    MailStep Closed();
    // The view ends the session itself (Stop, the silence limit). Says only what the user could
    // not know: that a delete may not have been committed.
    MailStep Abort();

    [[nodiscard]] MailState State() const { return m_state; }
    [[nodiscard]] bool LoggedIn() const { return m_loggedIn; }
    [[nodiscard]] bool Finished() const { return m_finished; }
    [[nodiscard]] MailOperation Operation() const { return m_p.operation; }
    [[nodiscard]] const MailSessionParams& Params() const { return m_p; }

    // The account's counts after a check; nothing for operations 1 to 4, which never touch them
    // (they once ended through the summary and set the account to 0 new and size 0).
    [[nodiscard]] std::optional<AccountSummary> Summary() const;
    // The recorded messages of a check, for the main window's notified list; nothing otherwise.
    [[nodiscard]] std::optional<NotifiedReport> Report() const;

private:
    void Log(MailStep& step, std::string_view text);
    void Note(MailStep& step, std::string_view line);
    void Send(MailStep& step, std::string_view command, bool multiLine, MailState next);
    void Finish(MailStep& step, std::string_view line);
    void OnReply(MailStep& step);
    void OnListing(MailStep& step);
    void SendTop(MailStep& step);
    void Record(MailStep& step);

    MailRun& m_run;
    MailSessionParams m_p;
    Pop3ReplyAssembler m_reply;
    MailState m_state = MailState::Greeting;
    bool m_loggedIn = false;
    bool m_finished = false;
    bool m_deletePending = false; // DELE was accepted; the delete stands once QUIT is
    bool m_listingRead = false;   // the UIDL listing came in whole
    bool m_logAtLineStart = true; // the session log so far ends with a line end (or is empty)
    uint32_t m_target = 0;        // the target's number in this session (operations 1 to 4)
    std::vector<UidlEntry> m_listed;
    size_t m_next = 0; // index into m_listed of the message being recorded
    uint64_t m_newCount = 0, m_mailboxBytes = 0;
    std::vector<std::string> m_recorded; // identifiers of the recorded messages
    size_t m_recordedCount = 0;          // recorded messages, with and without identifier
};

// What a command looks like in the session log and the network trace: the PASS argument masked.
[[nodiscard]] std::string LoggedCommand(std::string_view command);

// The bytes sent as the network trace shows them: the argument of a PASS command masked as the
// session log masks it, however the commands are cut into sends (a command can leave in two pieces).
class OutgoingTraceMask {
public:
    [[nodiscard]] std::string Mask(std::string_view sent);

private:
    std::string m_lineStart; // the current line's first characters, up to "PASS "
    bool m_masking = false;  // inside a PASS command's argument
};

// The status bar after an account: "%d new messages" with the run's total, empty when it is 0.
[[nodiscard]] std::string NewMessagesText(uint64_t newTotal);
// The scheduler event of an account: "%s: %d new messages".
[[nodiscard]] std::string NewMessagesEvent(std::string_view account, uint64_t newMessages);

} // namespace mailchecker
