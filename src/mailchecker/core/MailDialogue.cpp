#include "mailchecker/core/MailDialogue.h"

#include "platform/Text.h"

#include <algorithm>

namespace mailchecker {
namespace {

constexpr std::string_view kPass = "PASS";

bool HoldsLineBreak(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

} // namespace

std::string MessageKey(std::string_view account, uint32_t number) {
    return std::string(account) + "-" + std::to_string(number);
}

std::string_view AccountOfKey(std::string_view key) {
    const size_t dash = key.rfind('-');
    return dash == std::string_view::npos ? key : key.substr(0, dash);
}

std::string NotifiedEntry(std::string_view account, std::string_view identifier) {
    std::string e;
    e.reserve(account.size() + 1 + identifier.size());
    e.append(account).append("|").append(identifier);
    return e;
}

bool IsNewMessage(const std::unordered_set<std::string>& notified, std::string_view account,
                  std::string_view identifier) {
    return identifier.empty() || !notified.contains(NotifiedEntry(account, identifier));
}

std::string LoggedCommand(std::string_view command) {
    // Anything that starts like a PASS command is masked, whatever follows, so that no form of the
    // password reaches a log.
    if (command.starts_with(kPass)) return "PASS SSSssst\r\n";
    return std::string(command);
}

std::string OutgoingTraceMask::Mask(std::string_view sent) {
    static constexpr std::string_view kPassPrefix = "PASS ";
    std::string out;
    out.reserve(sent.size() + 8);
    for (char c : sent) {
        if (c == '\n') {
            out += c;
            m_lineStart.clear();
            m_masking = false;
            continue;
        }
        if (m_masking) {
            if (c == '\r') out += c;
            continue;
        }
        out += c;
        if (m_lineStart.size() < kPassPrefix.size()) {
            m_lineStart += c;
            if (m_lineStart == kPassPrefix) {
                out += "SSSssst";
                m_masking = true;
            }
        }
    }
    return out;
}

std::string NewMessagesText(uint64_t newTotal) {
    if (newTotal == 0) return {};
    return std::to_string(newTotal) + " new messages";
}

std::string NewMessagesEvent(std::string_view account, uint64_t newMessages) {
    return std::string(account) + ": " + std::to_string(newMessages) + " new messages";
}

MailRun::MailRun(std::unordered_set<std::string> known, std::unordered_set<std::string> second)
    : m_known(std::move(known)), m_second(std::move(second)) {}

std::optional<std::string> MailRun::Identifier(std::string_view account, uint32_t number) const {
    const auto it = m_map.find(MessageKey(account, number));
    if (it == m_map.end()) return std::nullopt;
    return it->second;
}

MailDialogue::MailDialogue(MailRun& run, MailSessionParams params)
    : m_run(run), m_p(std::move(params)), m_reply(m_p.maxReplyBytes) {
    if (m_p.topLines < 0) m_p.topLines = 0;
    m_reply.Expect(false);
}

void MailDialogue::Log(MailStep& step, std::string_view text) {
    if (text.empty()) return;
    step.log.append(text);
    m_logAtLineStart = text.back() == '\n';
}

void MailDialogue::Note(MailStep& step, std::string_view line) {
    // Our own lines start on a line of their own, also after a reply cut off in mid-line.
    if (!m_logAtLineStart) Log(step, "\r\n");
    Log(step, line);
    Log(step, "\r\n");
}

void MailDialogue::Send(MailStep& step, std::string_view command, bool multiLine, MailState next) {
    step.send.assign(command).append("\r\n");
    if (!m_logAtLineStart) Log(step, "\r\n");
    Log(step, LoggedCommand(step.send));
    m_reply.Expect(multiLine);
    m_state = next;
}

void MailDialogue::Finish(MailStep& step, std::string_view line) {
    if (!line.empty()) Note(step, line);
    m_state = MailState::Idle;
    m_finished = true;
    step.end = true;
}

MailStep MailDialogue::Connected(std::string_view address) {
    MailStep step;
    Note(step, "Connected to " + std::string(address));
    return step;
}

MailStep MailDialogue::Feed(std::string_view bytes) {
    MailStep step;
    // After the end nothing is taken, not even into the log: a flood that ended the session would
    // otherwise go on filling the log until the connection is gone.
    if (m_finished) return step;
    // The session log shows what the reply buffer takes, and no more: a flood ends at the limit.
    const size_t before = m_reply.Buffered();
    const auto result = m_reply.Feed(bytes);
    if (result == Pop3ReplyAssembler::Result::TooLong) {
        const size_t room = m_p.maxReplyBytes > before ? m_p.maxReplyBytes - before : 0;
        Log(step, bytes.substr(0, std::min(room, bytes.size())));
        Finish(step, platform::Format("The server's reply exceeds %llu bytes; the session was ended",
                                      static_cast<unsigned long long>(m_p.maxReplyBytes)));
        return step;
    }
    Log(step, bytes);
    if (result == Pop3ReplyAssembler::Result::Complete) OnReply(step);
    return step;
}

MailStep MailDialogue::Closed() {
    MailStep step;
    if (m_finished) return step;
    if (m_state != MailState::Quit)
        Finish(step, "The server closed the connection before the session was complete");
    else if (m_deletePending)
        Finish(step, "The connection closed before the server confirmed QUIT, so the message may not have "
                     "been deleted");
    else
        Finish(step, {});
    return step;
}

MailStep MailDialogue::Abort() {
    MailStep step;
    if (m_finished) return step;
    Finish(step, m_deletePending ? "The session ended before the server confirmed QUIT, so the message may "
                                   "not have been deleted"
                                 : "");
    return step;
}

void MailDialogue::OnReply(MailStep& step) {
    const bool positive = m_reply.Positive();
    if (m_state == MailState::Quit) {
        // A refused QUIT ends the session all the same: asking again could go on for ever.
        if (!positive) {
            Finish(step, m_deletePending ? "The server refused QUIT, so the message may not have been deleted"
                                         : "The server refused QUIT; the session was ended");
            return;
        }
        if (m_deletePending) step.removal = RowRemoval{m_p.accountIndex, m_p.targetIdentifier};
        Finish(step, {});
        return;
    }
    if (!positive) {
        m_loggedIn = false;
        m_state = MailState::Negative;
        Send(step, "QUIT", false, MailState::Quit);
        return;
    }
    switch (m_state) {
    case MailState::Greeting:
        // A line end in the user name or password would let it smuggle a command of its own.
        if (HoldsLineBreak(m_p.user) || HoldsLineBreak(m_p.password)) {
            Note(step, "The user name or password holds a line end and cannot be sent; the account was not "
                       "checked");
            Send(step, "QUIT", false, MailState::Quit);
            return;
        }
        Send(step, "USER " + m_p.user, false, MailState::User);
        return;
    case MailState::User:
        Send(step, "PASS " + m_p.password, false, MailState::Pass);
        return;
    case MailState::Pass:
        m_loggedIn = true;
        Send(step, "UIDL", true, MailState::Uidl);
        return;
    case MailState::Uidl:
        OnListing(step);
        return;
    case MailState::Top:
        if (m_p.operation == MailOperation::CheckMail) {
            Record(step);
            Send(step, "LIST " + std::to_string(m_listed[m_next].number), false, MailState::List);
        } else {
            step.details = DisplayText(m_reply.Body());
            Send(step, "QUIT", false, MailState::Quit);
        }
        return;
    case MailState::List: {
        const auto bytes = ParseListSize(m_reply.StatusLine());
        if (bytes) m_mailboxBytes += *bytes;
        step.size = MessageSize{m_p.accountIndex, m_listed[m_next].number, bytes};
        ++m_next;
        if (m_next >= m_listed.size())
            Send(step, "QUIT", false, MailState::Quit);
        else
            SendTop(step);
        return;
    }
    case MailState::Retr:
        step.details = DisplayText(m_reply.Body());
        Send(step, "QUIT", false, MailState::Quit);
        return;
    case MailState::Dele:
        // The server only marks the message; it goes when QUIT is accepted.
        m_deletePending = true;
        Send(step, "QUIT", false, MailState::Quit);
        return;
    case MailState::Idle:
    case MailState::Negative:
    case MailState::Quit:
        return;
    }
}

void MailDialogue::OnListing(MailStep& step) {
    UidlListing listing = ParseUidlListing(m_reply.Body());
    m_listingRead = !listing.malformed;
    if (listing.malformed)
        Note(step,
             "The UIDL listing holds a line without a message number; the lines after it were not read");

    if (m_p.operation == MailOperation::CheckMail) {
        m_listed = std::move(listing.entries);
        for (const auto& e : m_listed)
            m_run.m_map[MessageKey(m_p.accountName, e.number)] = e.identifier;
        m_next = 0;
        if (m_listed.empty())
            Send(step, "QUIT", false, MailState::Quit);
        else
            SendTop(step);
        return;
    }

    // The single-message commands find their message by identifier, never by the number a row
    // showed: after a delete the server numbers its messages anew.
    if (m_p.targetIdentifier.empty()) {
        Note(step, "The server gave this message no unique identifier, so it cannot be found again; nothing "
                   "was done");
        Send(step, "QUIT", false, MailState::Quit);
        return;
    }
    const auto it = std::find_if(listing.entries.begin(), listing.entries.end(),
                                 [&](const UidlEntry& e) { return e.identifier == m_p.targetIdentifier; });
    if (it == listing.entries.end()) {
        Note(step, "The message is no longer on the server; nothing was done");
        Send(step, "QUIT", false, MailState::Quit);
        return;
    }
    m_target = it->number;
    const std::string n = std::to_string(m_target);
    switch (m_p.operation) {
    case MailOperation::GetMessage:
        Send(step, "RETR " + n, true, MailState::Retr);
        return;
    case MailOperation::GetMessageTop:
        Send(step, "TOP " + n + " " + std::to_string(m_p.topLines), true, MailState::Top);
        return;
    case MailOperation::GetHeaders:
        Send(step, "TOP " + n + " 0", true, MailState::Top);
        return;
    case MailOperation::DeleteMessage:
        Send(step, "DELE " + n, false, MailState::Dele);
        return;
    case MailOperation::CheckMail:
        return;
    }
}

void MailDialogue::SendTop(MailStep& step) {
    Send(step, "TOP " + std::to_string(m_listed[m_next].number) + " 0", true, MailState::Top);
}

void MailDialogue::Record(MailStep& step) {
    const UidlEntry& e = m_listed[m_next];
    MailMessageRow row;
    row.account = m_p.accountIndex;
    row.number = e.number;
    row.identifier = e.identifier;
    row.isNew = IsNewMessage(m_run.m_known, m_p.accountName, e.identifier);
    const bool unread = IsNewMessage(m_run.m_second, m_p.accountName, e.identifier);
    if (row.isNew) {
        ++m_newCount;
        ++m_run.m_newTotal;
    }
    if (unread) ++m_run.m_unreadTotal;
    const std::string headers = m_reply.Body();
    row.from = HeaderValue(headers, "From");
    row.subject = HeaderValue(headers, "Subject");
    row.received = HeaderValue(headers, "Date");
    ++m_recordedCount;
    if (!e.identifier.empty()) m_recorded.push_back(e.identifier);
    step.row = std::move(row);
}

std::optional<AccountSummary> MailDialogue::Summary() const {
    if (m_p.operation != MailOperation::CheckMail) return std::nullopt;
    AccountSummary s;
    s.name = m_p.accountName;
    s.loggedIn = m_loggedIn;
    s.newMessages = m_newCount;
    s.messages = m_listed.size();
    s.mailboxBytes = m_mailboxBytes;
    return s;
}

std::optional<NotifiedReport> MailDialogue::Report() const {
    if (m_p.operation != MailOperation::CheckMail) return std::nullopt;
    NotifiedReport r;
    r.account = m_p.accountName;
    r.identifiers = m_recorded;
    r.complete = m_listingRead && m_recordedCount == m_listed.size();
    return r;
}

} // namespace mailchecker
