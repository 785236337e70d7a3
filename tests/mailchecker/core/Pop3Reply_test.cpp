#include "mailchecker/core/Pop3Reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mailchecker::Pop3ReplyAssembler;
using Result = Pop3ReplyAssembler::Result;

// Feeds text in pieces of `chunk` bytes (0: whole) and gives the result after each.
std::vector<Result> FeedIn(Pop3ReplyAssembler& a, const std::string& text, size_t chunk) {
    std::vector<Result> results;
    if (chunk == 0) chunk = text.size() ? text.size() : 1;
    for (size_t pos = 0; pos < text.size(); pos += chunk)
        results.push_back(a.Feed(text.substr(pos, chunk)));
    return results;
}

TEST(Pop3Reply, AssemblesRepliesSplitAnywhere) {
    struct Case {
        const char* what;
        bool multiLine;
        std::string bytes;
        bool positive;
        std::string status;
        std::string body;
    };
    const Case cases[] = {
        {"greeting", false, "+OK POP3 ready\r\n", true, "+OK POP3 ready", ""},
        {"negative", false, "-ERR [AUTH] Authentication failed.\r\n", false,
         "-ERR [AUTH] Authentication failed.", ""},
        {"negative to a listing ends with its line", true, "-ERR unknown command\r\n", false,
         "-ERR unknown command", ""},
        {"empty listing", true, "+OK\r\n.\r\n", true, "+OK", ""},
        {"listing", true, "+OK 2 messages\r\n1 a\r\n2 b\r\n.\r\n", true, "+OK 2 messages", "1 a\r\n2 b\r\n"},
        {"dot-stuffing", true, "+OK\r\n..leading\r\n..\r\nmid.dle\r\n...\r\n.\r\n", true, "+OK",
         ".leading\r\n.\r\nmid.dle\r\n..\r\n"},
        {"a lone CR or LF is no line end", true, "+OK\r\nx\n.\ry\r\n.\r\n", true, "+OK", "x\n.\ry\r\n"},
        {"not +OK in upper case", false, "+ok\r\n", false, "+ok", ""},
        {"short", false, "+\r\n", false, "+", ""},
    };
    for (const auto& c : cases) {
        for (const size_t chunk : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{7}}) {
            Pop3ReplyAssembler a;
            a.Expect(c.multiLine);
            const auto results = FeedIn(a, c.bytes, chunk);
            ASSERT_FALSE(results.empty());
            for (size_t i = 0; i + 1 < results.size(); ++i)
                EXPECT_EQ(results[i], Result::NeedMore) << c.what << " chunk " << chunk << " piece " << i;
            ASSERT_EQ(results.back(), Result::Complete) << c.what << " chunk " << chunk;
            EXPECT_EQ(a.Positive(), c.positive) << c.what;
            EXPECT_EQ(a.StatusLine(), c.status) << c.what;
            EXPECT_EQ(a.Body(), c.body) << c.what << " chunk " << chunk;
        }
    }
}

TEST(Pop3Reply, IncompleteRepliesWait) {
    struct Case {
        bool multiLine;
        const char* bytes;
    };
    const Case cases[] = {
        {false, "+OK no line end"}, {false, "+OK\r"},           {false, "-ERR no line end"},
        {true, "+OK\r\n"},          {true, "+OK\r\nline\r\n."}, {true, "+OK\r\nline\r\n.\r"},
        {true, "+OK\r\n..\r\n"},    {true, "+OK .\r\n"},        {true, ""},
    };
    for (const auto& c : cases) {
        Pop3ReplyAssembler a;
        a.Expect(c.multiLine);
        EXPECT_EQ(a.Feed(c.bytes), Result::NeedMore) << c.bytes;
        EXPECT_EQ(a.Body(), "");
    }
}

TEST(Pop3Reply, BytesAfterTheReplyAreDropped) {
    Pop3ReplyAssembler a;
    a.Expect(false);
    EXPECT_EQ(a.Feed("+OK\r\n-ERR stray"), Result::Complete);
    EXPECT_EQ(a.StatusLine(), "+OK");
    EXPECT_EQ(a.Buffered(), 5u);
    EXPECT_EQ(a.Feed("more"), Result::Complete) << "nothing is taken until the next Expect";
    a.Expect(true);
    EXPECT_EQ(a.Feed("+OK\r\n1 a\r\n.\r\n+OK"), Result::Complete);
    EXPECT_EQ(a.Body(), "1 a\r\n");
}

TEST(Pop3Reply, TheBufferIsCapped) {
    struct Case {
        const char* what;
        bool multiLine;
        std::string bytes;
        Result result;
    };
    const size_t max = 64;
    const Case cases[] = {
        {"endless line", false, std::string(200, 'x'), Result::TooLong},
        {"endless listing", true, "+OK\r\n" + std::string(200, 'y'), Result::TooLong},
        {"listing without its end", true,
         "+OK\r\n" + std::string(30, 'z') + "\r\n" + std::string(40, 'z') + "\r\n", Result::TooLong},
        {"status line just past the limit", false, std::string(63, 'x') + "\r\n", Result::TooLong},
        {"exactly at the limit", false, std::string(62, 'x') + "\r\n", Result::Complete},
        {"listing exactly at the limit", true, "+OK\r\n" + std::string(54, 'w') + "\r\n.\r\n",
         Result::Complete},
    };
    for (const auto& c : cases) {
        for (const size_t chunk : {size_t{0}, size_t{1}, size_t{10}}) {
            Pop3ReplyAssembler a(max);
            a.Expect(c.multiLine);
            const auto results = FeedIn(a, c.bytes, chunk);
            EXPECT_EQ(results.back(), c.result) << c.what << " chunk " << chunk;
            EXPECT_LE(a.Buffered(), max + 5) << c.what;
        }
    }
}

TEST(Pop3Reply, ATenMegabyteReplyStopsAtTheDefaultLimit) {
    Pop3ReplyAssembler a;
    a.Expect(true);
    ASSERT_EQ(a.Feed("+OK\r\n"), Result::NeedMore);
    const std::string block(64 * 1024, 'm');
    Result r = Result::NeedMore;
    size_t fed = 5;
    while (r == Result::NeedMore && fed < 10'000'000) {
        r = a.Feed(block);
        fed += block.size();
    }
    EXPECT_EQ(r, Result::TooLong);
    EXPECT_GT(fed, mailchecker::kMaxReplyBytes);
    EXPECT_LE(a.Buffered(), mailchecker::kMaxReplyBytes + 5);
}

TEST(Pop3Reply, UidlListings) {
    using mailchecker::UidlEntry;
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::pair<uint32_t, std::string>> entries;
        bool malformed;
    };
    const Case cases[] = {
        {"plain", "1 abc\r\n2 def\r\n", {{1, "abc"}, {2, "def"}}, false},
        {"empty", "", {}, false},
        {"blanks around", "  1   abc  \r\n2\tdef\r\n", {{1, "abc"}, {2, "def"}}, false},
        {"no identifier", "1\r\n2 x\r\n", {{1, ""}, {2, "x"}}, false},
        {"full numbers", "65537 big\r\n4294967295 max\r\n", {{65537, "big"}, {4294967295u, "max"}}, false},
        {"number too big", "1 a\r\n4294967296 over\r\n3 c\r\n", {{1, "a"}}, true},
        {"zero", "0 a\r\n", {}, true},
        {"no number", "1 a\r\nabc\r\n2 b\r\n", {{1, "a"}}, true},
        {"digits run into text", "12ab x\r\n", {}, true},
        {"number twice", "1 a\r\n1 b\r\n2 c\r\n", {{1, "a"}, {2, "c"}}, false},
        {"LF only and empty lines", "1 a\n\n2 b\n", {{1, "a"}, {2, "b"}}, false},
        {"last line without end", "1 a\r\n2 b", {{1, "a"}, {2, "b"}}, false},
    };
    for (const auto& c : cases) {
        const auto l = mailchecker::ParseUidlListing(c.body);
        std::vector<std::pair<uint32_t, std::string>> got;
        for (const auto& e : l.entries)
            got.emplace_back(e.number, e.identifier);
        EXPECT_EQ(got, c.entries) << c.what;
        EXPECT_EQ(l.malformed, c.malformed) << c.what;
    }
}

TEST(Pop3Reply, ListSizes) {
    struct Case {
        const char* status;
        std::optional<uint64_t> size;
    };
    const Case cases[] = {
        {"+OK 1 1200", 1200},
        {"+OK   3  45 octets", 45},
        {"+OK 1 5000000000", 5000000000ull},
        {"+OK 1", std::nullopt},
        {"+OK", std::nullopt},
        {"+OK 1 12x", std::nullopt},
        {"-ERR no such message", std::nullopt},
        {"+OK 1 99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mailchecker::ParseListSize(c.status), c.size) << c.status;
}

TEST(Pop3Reply, HeaderValues) {
    const std::string headers = "Return-Path: <x@test>\r\n"
                                "From: Alice <alice@test>\r\n"
                                "subject:   Hello there  \r\n"
                                "X-From: not this\r\n"
                                "Date:Mon, 7 Dec 2026 10:00:00 +0000\r\n"
                                "Received: from a\r\n"
                                " by b\r\n"
                                "\r\n"
                                "To: in the body\r\n";
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"From", "Alice <alice@test>"},
        {"Subject", "Hello there"},
        {"Date", "Mon, 7 Dec 2026 10:00:00 +0000"},
        {"Received", "from a"},
        {"To", ""},
        {"Cc", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mailchecker::HeaderValue(headers, c.name), c.value) << c.name;
    EXPECT_EQ(mailchecker::HeaderValue("", "From"), "");
    EXPECT_EQ(mailchecker::HeaderValue("From:\r\n", "From"), "");
    EXPECT_EQ(mailchecker::HeaderValue("From: a\nSubject: b\n", "Subject"), "b");
}

TEST(Pop3Reply, DisplayText) {
    struct Case {
        const char* body;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},
        {"\r\n", ""},
        {"   \r\n \r\n", ""},
        {"\r\n  Subject: x\r\n\r\nbody\r\n\r\n", "Subject: x\r\n\r\nbody"},
        {"one", "one"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mailchecker::DisplayText(c.body), c.shown) << c.body;
}

} // namespace
