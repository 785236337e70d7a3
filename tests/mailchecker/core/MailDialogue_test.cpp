#include "mailchecker/core/MailDialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mailchecker::MailDialogue;
using mailchecker::MailOperation;
using mailchecker::MailRun;
using mailchecker::MailState;

// Everything a session handed the view, gathered over all its steps.
struct Outcome {
    std::vector<std::string> sent;
    std::string log;
    std::vector<mailchecker::MailMessageRow> rows;
    std::vector<mailchecker::MessageSize> sizes;
    std::optional<std::string> details;
    std::vector<mailchecker::RowRemoval> removals;
    int ends = 0;

    void Take(mailchecker::MailStep step) {
        log += step.log;
        if (step.row) rows.push_back(*step.row);
        if (step.size) sizes.push_back(*step.size);
        if (step.details) details = step.details;
        if (step.removal) removals.push_back(*step.removal);
        if (!step.send.empty()) {
            EXPECT_EQ(ends, 0) << "sent " << step.send << " after the end";
            sent.push_back(step.send.substr(0, step.send.size() - 2));
            EXPECT_TRUE(step.send.ends_with("\r\n"));
        }
        if (step.end) ++ends;
    }
};

// Plays the server's side: each reply in pieces of `chunk` bytes (0: whole).
Outcome Play(MailDialogue& d, const std::vector<std::string>& replies, size_t chunk = 0) {
    Outcome o;
    o.Take(d.Connected("pop.test:110"));
    for (const auto& reply : replies) {
        const size_t n = chunk == 0 ? reply.size() : chunk;
        for (size_t pos = 0; pos < reply.size(); pos += n)
            o.Take(d.Feed(reply.substr(pos, n)));
    }
    return o;
}

mailchecker::MailSessionParams Params(MailOperation op = MailOperation::CheckMail, std::string target = {}) {
    mailchecker::MailSessionParams p;
    p.accountIndex = 1;
    p.accountName = "home-pop";
    p.user = "alice";
    p.password = "s3cret!";
    p.operation = op;
    p.topLines = 10;
    p.targetIdentifier = std::move(target);
    return p;
}

const std::string kGreeting = "+OK Dovecot ready.\r\n";
const std::string kOk = "+OK\r\n";
const std::string kLoggedIn = "+OK Logged in.\r\n";
const std::string kQuit = "+OK Logging out.\r\n";

std::string Headers(const std::string& from, const std::string& subject) {
    return "+OK\r\nReturn-Path: <a@test>\r\nFrom: " + from + "\r\nSubject: " + subject +
           "\r\nDate: Sun, 13 Dec 2026 01:00:00 +0000\r\n\r\n.\r\n";
}

// A whole check of three messages, as Dovecot answers it.
const std::vector<std::string> kCheckOfThree = {
    kGreeting,
    kOk,
    kLoggedIn,
    "+OK\r\n1 id-a\r\n2 id-b\r\n3 id-c\r\n.\r\n",
    Headers("Ann <ann@test>", "first"),
    "+OK 1 1200\r\n",
    Headers("Bob <bob@test>", "second"),
    "+OK 2 300\r\n",
    Headers("Cy <cy@test>", "third"),
    "+OK 3 45\r\n",
    kQuit,
};
const std::vector<std::string> kCheckOfThreeSent = {"USER alice", "PASS s3cret!", "UIDL",   "TOP 1 0",
                                                    "LIST 1",     "TOP 2 0",      "LIST 2", "TOP 3 0",
                                                    "LIST 3",     "QUIT"};

TEST(MailDialogue, ACheckRecordsEveryMessageWhateverTheChunks) {
    for (const size_t chunk : {size_t{0}, size_t{1}, size_t{2}, size_t{5}, size_t{13}}) {
        MailRun run({"home-pop|id-b"}, {"home-pop|id-b"});
        MailDialogue d(run, Params());
        const Outcome o = Play(d, kCheckOfThree, chunk);
        EXPECT_EQ(o.sent, kCheckOfThreeSent) << "chunk " << chunk;
        ASSERT_EQ(o.rows.size(), 3u) << "chunk " << chunk;
        EXPECT_EQ(o.rows[0].from, "Ann <ann@test>");
        EXPECT_EQ(o.rows[0].subject, "first");
        EXPECT_EQ(o.rows[0].received, "Sun, 13 Dec 2026 01:00:00 +0000");
        EXPECT_EQ(o.rows[2].number, 3u);
        EXPECT_EQ(o.rows[2].identifier, "id-c");
        EXPECT_EQ(o.rows[2].account, 1u);
        EXPECT_TRUE(o.rows[0].isNew);
        EXPECT_FALSE(o.rows[1].isNew) << "already notified";
        ASSERT_EQ(o.sizes.size(), 3u);
        EXPECT_EQ(o.sizes[1].number, 2u);
        EXPECT_EQ(o.sizes[1].account, 1u);
        EXPECT_EQ(o.sizes[1].bytes, 300u);
        EXPECT_EQ(o.ends, 1);
        EXPECT_TRUE(o.removals.empty());
        EXPECT_EQ(d.State(), MailState::Idle);
        EXPECT_TRUE(d.LoggedIn());

        const auto s = d.Summary();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->name, "home-pop");
        EXPECT_EQ(s->messages, 3u);
        EXPECT_EQ(s->newMessages, 2u);
        EXPECT_EQ(s->mailboxBytes, 1545u);
        EXPECT_EQ(run.NewTotal(), 2u);
        EXPECT_EQ(run.UnreadTotal(), 2u);
        const auto r = d.Report();
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->complete);
        EXPECT_EQ(r->identifiers, (std::vector<std::string>{"id-a", "id-b", "id-c"}));
        EXPECT_EQ(run.Identifier("home-pop", 2), "id-b");
    }
}

TEST(MailDialogue, TheSessionLogShowsBothSidesWithThePasswordMasked) {
    MailRun run({}, {});
    MailDialogue d(run, Params());
    const Outcome o = Play(d, kCheckOfThree, 3);
    EXPECT_TRUE(o.log.starts_with("Connected to pop.test:110\r\n+OK Dovecot ready.\r\nUSER alice\r\n+OK\r\n"
                                  "PASS SSSssst\r\n+OK Logged in.\r\nUIDL\r\n"))
        << o.log;
    EXPECT_EQ(o.log.find("s3cret"), std::string::npos);
    EXPECT_TRUE(o.log.ends_with("QUIT\r\n+OK Logging out.\r\n"));
    EXPECT_EQ(mailchecker::LoggedCommand("PASS s3cret!\r\n"), "PASS SSSssst\r\n");
    EXPECT_EQ(mailchecker::LoggedCommand("PASS\r\n"), "PASS SSSssst\r\n");
    EXPECT_EQ(mailchecker::LoggedCommand("USER alice\r\n"), "USER alice\r\n");
}

// The network trace sees the bytes as the socket takes them, in pieces of any size.
TEST(MailDialogue, TheTraceMasksThePasswordHoweverTheSendsAreCut) {
    struct Case {
        const char* what;
        std::vector<std::string> sends;
        std::string traced;
    };
    const std::vector<Case> cases = {
        {"whole commands",
         {"USER alice\r\n", "PASS s3cret\r\n", "UIDL\r\n"},
         "USER alice\r\nPASS SSSssst\r\nUIDL\r\n"},
        {"cut inside the argument", {"PASS s3c", "ret\r\n", "STAT\r\n"}, "PASS SSSssst\r\nSTAT\r\n"},
        {"cut inside the command word", {"PA", "SS s3cret\r", "\nQUIT\r\n"}, "PASS SSSssst\r\nQUIT\r\n"},
        {"two commands in one send",
         {"USER a\r\nPASS s3cret\r\nUIDL\r\n"},
         "USER a\r\nPASS SSSssst\r\nUIDL\r\n"},
        {"PASS later in a line is no command", {"USER PASS s3cret\r\n"}, "USER PASS s3cret\r\n"},
    };
    for (const Case& c : cases) {
        mailchecker::OutgoingTraceMask mask;
        std::string traced;
        for (const std::string& s : c.sends)
            traced += mask.Mask(s);
        EXPECT_EQ(traced, c.traced) << c.what;
    }
}

// "-ERR" at each step: the session says QUIT at once, and ends with the server's answer to it.
TEST(MailDialogue, ANegativeReplyAtEachStepEndsPolitely) {
    struct Case {
        const char* what;
        MailOperation op;
        std::vector<std::string> replies;
        std::vector<std::string> sent;
        bool loggedIn;
        size_t rows;
    };
    const std::string err = "-ERR [AUTH] Authentication failed.\r\n";
    const Case cases[] = {
        {"greeting", MailOperation::CheckMail, {"-ERR busy\r\n", kQuit}, {"QUIT"}, false, 0},
        {"USER",
         MailOperation::CheckMail,
         {kGreeting, "-ERR no\r\n", kQuit},
         {"USER alice", "QUIT"},
         false,
         0},
        {"wrong password",
         MailOperation::CheckMail,
         {kGreeting, kOk, err, kQuit},
         {"USER alice", "PASS s3cret!", "QUIT"},
         false,
         0},
        {"missing UIDL",
         MailOperation::CheckMail,
         {kGreeting, kOk, kLoggedIn, "-ERR unknown command\r\n", kQuit},
         {"USER alice", "PASS s3cret!", "UIDL", "QUIT"},
         false,
         0},
        {"no TOP",
         MailOperation::CheckMail,
         {kGreeting, kOk, kLoggedIn, "+OK\r\n1 a\r\n2 b\r\n.\r\n", "-ERR unknown command\r\n", kQuit},
         {"USER alice", "PASS s3cret!", "UIDL", "TOP 1 0", "QUIT"},
         false,
         0},
        {"LIST",
         MailOperation::CheckMail,
         {kGreeting, kOk, kLoggedIn, "+OK\r\n1 a\r\n2 b\r\n.\r\n", Headers("x", "y"),
          "-ERR no such message\r\n", kQuit},
         {"USER alice", "PASS s3cret!", "UIDL", "TOP 1 0", "LIST 1", "QUIT"},
         false,
         1},
        {"RETR",
         MailOperation::GetMessage,
         {kGreeting, kOk, kLoggedIn, "+OK\r\n1 a\r\n.\r\n", "-ERR gone\r\n", kQuit},
         {"USER alice", "PASS s3cret!", "UIDL", "RETR 1", "QUIT"},
         false,
         0},
        {"TOP of Get Headers",
         MailOperation::GetHeaders,
         {kGreeting, kOk, kLoggedIn, "+OK\r\n1 a\r\n.\r\n", "-ERR gone\r\n", kQuit},
         {"USER alice", "PASS s3cret!", "UIDL", "TOP 1 0", "QUIT"},
         false,
         0},
        {"DELE",
         MailOperation::DeleteMessage,
         {kGreeting, kOk, kLoggedIn, "+OK\r\n1 a\r\n.\r\n", "-ERR locked\r\n", kQuit},
         {"USER alice", "PASS s3cret!", "UIDL", "DELE 1", "QUIT"},
         false,
         0},
    };
    for (const auto& c : cases) {
        for (const size_t chunk : {size_t{0}, size_t{1}}) {
            MailRun run({}, {});
            MailDialogue d(run, Params(c.op, "a"));
            const Outcome o = Play(d, c.replies, chunk);
            EXPECT_EQ(o.sent, c.sent) << c.what << " chunk " << chunk;
            EXPECT_EQ(d.LoggedIn(), c.loggedIn) << c.what;
            EXPECT_EQ(o.rows.size(), c.rows) << c.what;
            EXPECT_EQ(o.ends, 1) << c.what;
            EXPECT_TRUE(o.removals.empty()) << c.what;
            EXPECT_FALSE(o.details) << c.what;
            EXPECT_EQ(d.State(), MailState::Idle) << c.what;
        }
    }
}

TEST(MailDialogue, AnEmptyMailboxQuitsAfterTheListing) {
    MailRun run({"home-pop|old"}, {});
    MailDialogue d(run, Params());
    const Outcome o = Play(d, {kGreeting, kOk, kLoggedIn, "+OK\r\n.\r\n", kQuit});
    EXPECT_EQ(o.sent, (std::vector<std::string>{"USER alice", "PASS s3cret!", "UIDL", "QUIT"}));
    EXPECT_TRUE(o.rows.empty());
    const auto s = d.Summary();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->messages, 0u);
    EXPECT_EQ(s->newMessages, 0u);
    EXPECT_TRUE(s->loggedIn);
    // The listing was whole: the account's old entries can go.
    EXPECT_TRUE(d.Report()->complete);
    EXPECT_TRUE(d.Report()->identifiers.empty());
}

TEST(MailDialogue, SingleMessageCommands) {
    struct Case {
        const char* what;
        MailOperation op;
        std::string reply;
        std::string command;
        std::optional<std::string> details;
    };
    const std::string message = "+OK 120 octets\r\nFrom: a\r\nSubject: dots\r\n\r\n..leading dot\r\n..\r\n"
                                "last line\r\n\r\n.\r\n";
    const Case cases[] = {
        {"Get Message", MailOperation::GetMessage, message, "RETR 7",
         "From: a\r\nSubject: dots\r\n\r\n.leading dot\r\n.\r\nlast line"},
        {"Get Message Top", MailOperation::GetMessageTop, message, "TOP 7 10",
         "From: a\r\nSubject: dots\r\n\r\n.leading dot\r\n.\r\nlast line"},
        {"Get Headers", MailOperation::GetHeaders, "+OK\r\nFrom: a\r\n\r\n.\r\n", "TOP 7 0", "From: a"},
        {"an empty message", MailOperation::GetMessage, "+OK\r\n.\r\n", "RETR 7", ""},
        {"a message of blank lines", MailOperation::GetMessage, "+OK\r\n\r\n  \r\n.\r\n", "RETR 7", ""},
    };
    for (const auto& c : cases) {
        for (const size_t chunk : {size_t{0}, size_t{1}}) {
            MailRun run({}, {});
            MailDialogue d(run, Params(c.op, "id-7"));
            const Outcome o = Play(
                d, {kGreeting, kOk, kLoggedIn, "+OK\r\n6 id-6\r\n7 id-7\r\n.\r\n", c.reply, kQuit}, chunk);
            EXPECT_EQ(o.sent,
                      (std::vector<std::string>{"USER alice", "PASS s3cret!", "UIDL", c.command, "QUIT"}))
                << c.what;
            EXPECT_EQ(o.details, c.details) << c.what << " chunk " << chunk;
            EXPECT_TRUE(o.rows.empty()) << c.what;
            EXPECT_EQ(o.ends, 1) << c.what;
            // Only a check touches the account's counts and the notified list.
            EXPECT_FALSE(d.Summary()) << c.what;
            EXPECT_FALSE(d.Report()) << c.what;
            EXPECT_EQ(run.NewTotal(), 0u);
        }
    }
}

TEST(MailDialogue, TopLinesGoIntoTheCommand) {
    auto p = Params(MailOperation::GetMessageTop, "x");
    p.topLines = 25;
    MailRun run({}, {});
    MailDialogue d(run, p);
    const Outcome o = Play(d, {kGreeting, kOk, kLoggedIn, "+OK\r\n1 x\r\n.\r\n"});
    EXPECT_EQ(o.sent.back(), "TOP 1 25");
    p.topLines = -4;
    MailDialogue negative(run, p);
    EXPECT_EQ(Play(negative, {kGreeting, kOk, kLoggedIn, "+OK\r\n1 x\r\n.\r\n"}).sent.back(), "TOP 1 0");
}

// The rows of a check keep the numbers they were listed with; after a delete the server numbers its
// messages anew. The single-message commands therefore find their message by identifier.
TEST(MailDialogue, ADeleteAfterADeleteRemovesTheChosenMessage) {
    MailRun run({}, {});
    MailDialogue check(run, Params());
    const Outcome checked = Play(check, kCheckOfThree);
    ASSERT_EQ(checked.rows.size(), 3u);

    // Delete the row of message 1.
    MailDialogue first(run, Params(MailOperation::DeleteMessage, checked.rows[0].identifier));
    const Outcome o1 =
        Play(first, {kGreeting, kOk, kLoggedIn, "+OK\r\n1 id-a\r\n2 id-b\r\n3 id-c\r\n.\r\n", kOk, kQuit});
    EXPECT_EQ(o1.sent[3], "DELE 1");
    ASSERT_EQ(o1.removals.size(), 1u);
    EXPECT_EQ(o1.removals[0].identifier, "id-a");
    EXPECT_EQ(o1.removals[0].account, 1u);
    // The listing of a single-message command leaves the check's map alone.
    EXPECT_EQ(run.Identifier("home-pop", 1), "id-a");
    EXPECT_EQ(run.Identifier("home-pop", 3), "id-c");

    // Now delete the row that showed message 3: the server calls it 2.
    MailDialogue second(run, Params(MailOperation::DeleteMessage, checked.rows[2].identifier));
    const Outcome o2 =
        Play(second, {kGreeting, kOk, kLoggedIn, "+OK\r\n1 id-b\r\n2 id-c\r\n.\r\n", kOk, kQuit});
    EXPECT_EQ(o2.sent[3], "DELE 2");
    ASSERT_EQ(o2.removals.size(), 1u);
    EXPECT_EQ(o2.removals[0].identifier, "id-c");
}

TEST(MailDialogue, AMessageThatIsGoneIsRefused) {
    struct Case {
        const char* what;
        MailOperation op;
        std::string target;
        const char* line;
    };
    const Case cases[] = {
        {"deleted meanwhile", MailOperation::DeleteMessage, "id-z", "The message is no longer on the server"},
        {"gone before Get Message", MailOperation::GetMessage, "id-z",
         "The message is no longer on the server"},
        {"never had an identifier", MailOperation::DeleteMessage, "", "no unique identifier"},
    };
    for (const auto& c : cases) {
        MailRun run({}, {});
        MailDialogue d(run, Params(c.op, c.target));
        // The second line has no identifier: an empty target must not pick it.
        const Outcome o = Play(d, {kGreeting, kOk, kLoggedIn, "+OK\r\n1 id-a\r\n2\r\n.\r\n", kQuit});
        EXPECT_EQ(o.sent, (std::vector<std::string>{"USER alice", "PASS s3cret!", "UIDL", "QUIT"})) << c.what;
        EXPECT_NE(o.log.find(c.line), std::string::npos) << c.what << "\n" << o.log;
        EXPECT_TRUE(o.removals.empty());
        EXPECT_EQ(o.ends, 1);
    }
}

// DELE only marks a message; the server deletes it when it accepts QUIT.
TEST(MailDialogue, ADeletedRowGoesOnlyAfterQuitIsAccepted) {
    const std::vector<std::string> upToDele = {kGreeting, kOk, kLoggedIn, "+OK\r\n1 id-a\r\n.\r\n",
                                               "+OK Marked to be deleted.\r\n"};
    struct Case {
        const char* what;
        std::vector<std::string> after; // replies after DELE's
        int close;                      // 1: the server closes, 2: the user stops
        bool removed;
        const char* line;
    };
    const Case cases[] = {
        {"QUIT accepted", {kQuit}, 0, true, nullptr},
        {"QUIT refused",
         {"-ERR Cannot delete\r\n"},
         0,
         false,
         "The server refused QUIT, so the message may not have"},
        {"closed before QUIT's reply",
         {},
         1,
         false,
         "before the server confirmed QUIT, so the message may not"},
        {"stopped before QUIT's reply",
         {},
         2,
         false,
         "before the server confirmed QUIT, so the message may not"},
        {"QUIT's reply cut off", {"+OK Log"}, 1, false, "may not have been deleted"},
    };
    for (const auto& c : cases) {
        MailRun run({}, {});
        MailDialogue d(run, Params(MailOperation::DeleteMessage, "id-a"));
        Outcome o = Play(d, upToDele);
        EXPECT_TRUE(o.removals.empty()) << c.what << ": not before QUIT";
        EXPECT_EQ(o.sent.back(), "QUIT");
        for (const auto& r : c.after)
            o.Take(d.Feed(r));
        if (c.close == 1) o.Take(d.Closed());
        if (c.close == 2) o.Take(d.Abort());
        EXPECT_EQ(o.removals.size(), c.removed ? 1u : 0u) << c.what;
        if (c.line) {
            EXPECT_NE(o.log.find(c.line), std::string::npos) << c.what << "\n" << o.log;
        }
        EXPECT_EQ(o.ends, 1) << c.what;
        EXPECT_EQ(d.State(), MailState::Idle);
        // Nothing the server says later brings the row back or sends anything.
        const auto late = d.Feed("+OK\r\n");
        EXPECT_TRUE(late.send.empty());
        EXPECT_FALSE(late.removal);
    }
}

// A refused QUIT used to lead back to QUIT without end.
TEST(MailDialogue, ARefusedQuitEndsTheSession) {
    MailRun run({}, {});
    MailDialogue d(run, Params());
    Outcome o = Play(d, {"-ERR go away\r\n", "-ERR no\r\n"});
    EXPECT_EQ(o.sent, std::vector<std::string>{"QUIT"});
    EXPECT_EQ(o.ends, 1);
    EXPECT_NE(o.log.find("The server refused QUIT; the session was ended"), std::string::npos);
    o.Take(d.Feed("-ERR again\r\n"));
    EXPECT_EQ(o.sent.size(), 1u);
}

TEST(MailDialogue, AnOversizeReplyEndsTheSessionWithAClearLine) {
    struct Case {
        const char* what;
        std::vector<std::string> replies;
    };
    const Case cases[] = {
        {"endless greeting", {std::string(5000, 'g')}},
        {"endless line in a listing", {kGreeting, kOk, kLoggedIn, "+OK\r\n1 " + std::string(5000, 'u')}},
        {"listing without its end",
         {kGreeting, kOk, kLoggedIn,
          "+OK\r\n" + std::string(3000, 'u') + "\r\n" + std::string(3000, 'v') + "\r\n"}},
    };
    for (const auto& c : cases) {
        for (const size_t chunk : {size_t{0}, size_t{1}, size_t{512}}) {
            auto p = Params();
            p.maxReplyBytes = 4096;
            MailRun run({}, {});
            MailDialogue d(run, p);
            const Outcome o = Play(d, c.replies, chunk);
            EXPECT_EQ(o.ends, 1) << c.what;
            EXPECT_TRUE(
                o.log.ends_with("\r\nThe server's reply exceeds 4096 bytes; the session was ended\r\n"))
                << c.what << " chunk " << chunk;
            EXPECT_LT(o.log.size(), 4096u + 300u) << c.what << ": the log stops at the limit too";
            EXPECT_NE(o.sent.empty() ? "" : o.sent.back(), "QUIT") << "no QUIT into a flood";
            EXPECT_FALSE(d.Report()->complete);
        }
    }
}

TEST(MailDialogue, AClosedConnectionEndsTheSessionAndSaysSo) {
    struct Case {
        const char* what;
        std::vector<std::string> replies;
        size_t rows;
    };
    const Case cases[] = {
        {"before the greeting", {}, 0},
        {"mid-greeting", {"+OK Dov"}, 0},
        {"mid-listing", {kGreeting, kOk, kLoggedIn, "+OK\r\n1 a\r\n2 "}, 0},
        {"between messages",
         {kGreeting, kOk, kLoggedIn, "+OK\r\n1 a\r\n2 b\r\n.\r\n", Headers("x", "y"), "+OK 1 9\r\n"},
         1},
    };
    for (const auto& c : cases) {
        MailRun run({}, {});
        MailDialogue d(run, Params());
        Outcome o = Play(d, c.replies);
        o.Take(d.Closed());
        EXPECT_EQ(o.ends, 1) << c.what;
        EXPECT_TRUE(
            o.log.ends_with("\r\nThe server closed the connection before the session was complete\r\n"))
            << c.what << "\n"
            << o.log;
        EXPECT_EQ(o.rows.size(), c.rows) << c.what;
        EXPECT_FALSE(d.Report()->complete) << c.what;
        o.Take(d.Closed());
        EXPECT_EQ(o.ends, 1) << c.what << ": a second close says nothing more";
    }
    // The close after QUIT's "+OK", or instead of it at the end of a check, is the normal end.
    MailRun run({}, {});
    MailDialogue d(run, Params());
    Outcome o = Play(d, {kGreeting, kOk, kLoggedIn, "+OK\r\n.\r\n"});
    o.Take(d.Closed());
    EXPECT_TRUE(o.log.ends_with("QUIT\r\n")) << o.log;
    EXPECT_TRUE(d.Report()->complete);
}

// Only the messages a check recorded are reported: the rest were never shown, so they must stay new.
TEST(MailDialogue, OnlyRecordedMessagesAreReported) {
    MailRun run({}, {});
    MailDialogue d(run, Params());
    Outcome o =
        Play(d, {kGreeting, kOk, kLoggedIn, "+OK\r\n1 id-a\r\n2 id-b\r\n3 id-c\r\n.\r\n", Headers("x", "y")});
    o.Take(d.Abort());
    const auto r = d.Report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->identifiers, std::vector<std::string>{"id-a"});
    EXPECT_FALSE(r->complete);
    EXPECT_EQ(d.Summary()->messages, 3u);
    EXPECT_EQ(d.Summary()->newMessages, 1u);
}

TEST(MailDialogue, NewAndUnreadDecisions) {
    struct Case {
        const char* identifier;
        bool isNew;
        bool unread;
    };
    // known: notified when the run began; second: notified now (this run's earlier reports included).
    MailRun run({"home-pop|known", "home-pop|both", "home|other-account", "home-pop|"},
                {"home-pop|both", "home-pop|reported"});
    const Case cases[] = {
        {"known", false, true}, {"both", false, false},        {"reported", true, false},
        {"fresh", true, true},  {"other-account", true, true}, {"", true, true},
    };
    std::string listing = "+OK\r\n";
    std::vector<std::string> replies = {kGreeting, kOk, kLoggedIn};
    for (size_t i = 0; i < std::size(cases); ++i)
        listing += std::to_string(i + 1) + " " + cases[i].identifier + "\r\n";
    replies.push_back(listing + ".\r\n");
    for (size_t i = 0; i < std::size(cases); ++i) {
        replies.push_back(Headers("x", "y"));
        replies.push_back("+OK " + std::to_string(i + 1) + " 10\r\n");
    }
    replies.push_back(kQuit);
    MailDialogue d(run, Params());
    const Outcome o = Play(d, replies);
    ASSERT_EQ(o.rows.size(), std::size(cases));
    uint64_t unread = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(o.rows[i].isNew, cases[i].isNew) << '"' << cases[i].identifier << '"';
        unread += cases[i].unread;
    }
    EXPECT_EQ(run.NewTotal(), 4u);
    EXPECT_EQ(run.UnreadTotal(), unread);
    EXPECT_EQ(d.Summary()->newMessages, 4u);
    // An empty identifier is nothing to remember.
    EXPECT_EQ(d.Report()->identifiers.size(), std::size(cases) - 1);
}

TEST(MailDialogue, FullMessageNumbers) {
    MailRun run({}, {});
    MailDialogue d(run, Params());
    const Outcome o =
        Play(d, {kGreeting, kOk, kLoggedIn, "+OK\r\n65537 big\r\n4294967295 max\r\n.\r\n", Headers("x", "y"),
                 "+OK 65537 10\r\n", Headers("x", "y"), "+OK 4294967295 20\r\n", kQuit});
    EXPECT_EQ(o.sent,
              (std::vector<std::string>{"USER alice", "PASS s3cret!", "UIDL", "TOP 65537 0", "LIST 65537",
                                        "TOP 4294967295 0", "LIST 4294967295", "QUIT"}));
    ASSERT_EQ(o.rows.size(), 2u);
    EXPECT_EQ(o.rows[0].number, 65537u);
    EXPECT_EQ(run.Identifier("home-pop", 65537), "big");
    EXPECT_EQ(run.Identifier("home-pop", 1), std::nullopt);

    MailDialogue del(run, Params(MailOperation::DeleteMessage, "big"));
    EXPECT_EQ(Play(del, {kGreeting, kOk, kLoggedIn, "+OK\r\n65537 big\r\n.\r\n"}).sent.back(), "DELE 65537");
}

TEST(MailDialogue, AMalformedListingIsReadUpToTheBadLine) {
    MailRun run({}, {});
    MailDialogue d(run, Params());
    const Outcome o = Play(d, {kGreeting, kOk, kLoggedIn, "+OK\r\n1 a\r\nbogus\r\n3 c\r\n.\r\n",
                               Headers("x", "y"), "+OK 1 5\r\n", kQuit});
    EXPECT_EQ(o.sent,
              (std::vector<std::string>{"USER alice", "PASS s3cret!", "UIDL", "TOP 1 0", "LIST 1", "QUIT"}));
    EXPECT_NE(o.log.find("line without a message number"), std::string::npos);
    EXPECT_FALSE(d.Report()->complete) << "the messages after the bad line were never looked at";
}

TEST(MailDialogue, ALineEndInTheCredentialsIsNeverSent) {
    for (const char* bad : {"x\r\nDELE 1", "x\nDELE 1", "x\r"}) {
        for (const bool inPassword : {false, true}) {
            auto p = Params();
            (inPassword ? p.password : p.user) = bad;
            MailRun run({}, {});
            MailDialogue d(run, p);
            const Outcome o = Play(d, {kGreeting, kQuit});
            EXPECT_EQ(o.sent, std::vector<std::string>{"QUIT"}) << bad;
            EXPECT_NE(o.log.find("holds a line end"), std::string::npos);
            EXPECT_EQ(o.log.find("DELE"), std::string::npos);
        }
    }
}

TEST(MailDialogue, KeysAndTexts) {
    EXPECT_EQ(mailchecker::MessageKey("home-pop", 65537), "home-pop-65537");
    struct Case {
        const char* key;
        const char* account;
    };
    const Case cases[] = {
        {"home-pop-3", "home-pop"}, {"home-3", "home"}, {"a-b-c-10", "a-b-c"}, {"plain", "plain"}};
    for (const auto& c : cases)
        EXPECT_EQ(mailchecker::AccountOfKey(c.key), c.account) << c.key;
    EXPECT_EQ(mailchecker::NewMessagesText(0), "");
    EXPECT_EQ(mailchecker::NewMessagesText(3), "3 new messages");
    EXPECT_EQ(mailchecker::NewMessagesEvent("home", 2), "home: 2 new messages");
}

} // namespace
