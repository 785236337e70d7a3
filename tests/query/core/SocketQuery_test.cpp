#include "query/core/SocketQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SocketQuery, LineSplitting) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::string text; // all chunks' text joined
    };
    const Case cases[] = {
        {"mixed breaks", {"a\rb\n\rc"}, "a\r\nb\r\nc"},
        {"CR LF", {"a\r\nb\r\n"}, "a\r\nb\r\n"},
        {"LF CR is one break", {"a\n\rb"}, "a\r\nb"},
        {"blank line CR LF CR LF", {"a\r\n\r\nb"}, "a\r\n\r\nb"},
        {"blank line LF LF", {"a\n\nb"}, "a\r\n\r\nb"},
        {"lone CRs", {"a\r\rb"}, "a\r\n\r\nb"},
        {"CR LF split across receives", {"a\r", "\nb"}, "a\r\nb"},
        {"LF CR split across receives", {"a\n", "\rb"}, "a\r\nb"},
        {"CR then CR across receives", {"a\r", "\rb"}, "a\r\n\r\nb"},
        {"pair broken by text", {"a\r", "b\n"}, "a\r\nb\r\n"},
        {"break alone in a chunk", {"a", "\r", "\n", "b"}, "a\r\nb"},
        {"empty chunks keep the pending break", {"a\r", "", "\nb"}, "a\r\nb"},
        {"zero byte is visible",
         {std::string("a\0b", 3)},
         "a\xEF\xBF\xBD"
         "b"},
        {"binary bytes copied", {"\x01\xff\x7f"}, "\x01\xff\x7f"},
    };
    for (const auto& c : cases) {
        query::LineSplitter s;
        std::string text;
        for (const auto& chunk : c.chunks)
            text += s.Feed(chunk);
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(SocketQuery, ResetForgetsPendingBreak) {
    query::LineSplitter s;
    EXPECT_EQ(s.Feed("a\r"), "a\r\n");
    s.Reset();
    EXPECT_EQ(s.Feed("\nb"), "\r\nb");
}

TEST(SocketQuery, LongLineWithoutBreakIsPassedThrough) {
    query::LineSplitter s;
    const std::string chunk(query::kReceiveChunkBytes, 'x');
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(s.Feed(chunk).size(), chunk.size());
}

TEST(SocketQuery, SessionSeparator) {
    struct Case {
        bool header;
        bool paneHasText;
        const char* query;
        const char* expected;
    };
    const Case cases[] = {
        {true, false, "", "#Querying server h:79\r\n"},
        {true, false, "u", "#Querying server h:79 (u)\r\n"},
        {true, true, "/W u", "\r\n#Querying server h:79 (/W u)\r\n"},
        {false, true, "u", "\r\n"},
        {false, false, "u", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::SessionSeparator(c.header, c.paneHasText, "h", 79, c.query), c.expected)
            << c.expected;
    EXPECT_FALSE(query::WantsSessionSeparator(false, false, false));
    EXPECT_TRUE(query::WantsSessionSeparator(true, false, false));
    EXPECT_TRUE(query::WantsSessionSeparator(false, true, false));
    EXPECT_TRUE(query::WantsSessionSeparator(false, false, true));
}

TEST(SocketQuery, StatusTexts) {
    EXPECT_EQ(query::ResolvingText("10.0.0.1"), "Resolving 10.0.0.1");
    EXPECT_EQ(query::ConnectingText("h", 43), "Connecting to h:43");
    EXPECT_EQ(query::ConnectedText("h", 43), "Connected to h:43");
    EXPECT_EQ(query::QueryingText("h", 17, ""), "Querying h:17");
    EXPECT_EQ(query::QueryingText("h", 17, "a,b"), "Querying h:17 for a,b");
    EXPECT_EQ(query::ReceivingText(5000000000ull), "Receiving data: 5000000000 bytes");
    EXPECT_EQ(query::AddReceived(UINT64_MAX - 1, 10), UINT64_MAX);
    EXPECT_EQ(query::AddReceived(3, 4), 7u);
}

TEST(SocketQuery, Protocol) {
    struct Case {
        const char* protocol;
        bool udp;
    };
    const Case cases[] = {{"TCP", false}, {"tcp", false}, {"UDP", true},
                          {"udp", true},  {"", true},     {"TCP ", true}};
    for (const auto& c : cases)
        EXPECT_EQ(query::IsUdpProtocol(c.protocol), c.udp) << c.protocol;
    EXPECT_TRUE(query::ProtocolMenuChecked("udp", "UDP"));
    EXPECT_FALSE(query::ProtocolMenuChecked("UDP", "TCP"));
}

TEST(SocketQuery, LocalHostAlias) {
    for (const char* me : {"me", "ME", "myself", "MySelf"})
        EXPECT_EQ(query::LocalHostAlias(me), "127.0.0.1") << me;
    for (const char* other : {"mine", "me.example", "", " me"})
        EXPECT_EQ(query::LocalHostAlias(other), other);
}

TEST(SocketQuery, CompositionLimits) {
    struct Case {
        size_t length;
        bool ok;
    };
    const Case cases[] = {{0, true}, {1, true}, {514, true}, {515, false}, {516, false}, {10000, false}};
    for (const auto& c : cases) {
        const auto q = query::ComposeLineQuery(std::string(c.length, 'q'));
        EXPECT_EQ(q.Ok(), c.ok) << c.length;
        if (c.ok) {
            EXPECT_EQ(q.bytes, std::string(c.length, 'q') + "\r\n");
            EXPECT_LE(q.bytes.size(), query::kOutBufferBytes);
        } else {
            EXPECT_TRUE(q.bytes.empty()) << "an over-long query must not be cut and sent";
            EXPECT_EQ(q.error, query::QueryTooLongText(c.length + 2));
        }
    }
    EXPECT_EQ(query::QueryTooLongText(600),
              "The query is too long to send: 600 bytes with its line end, at most 516 fit\r\n");
}

TEST(SocketQuery, IdleWatch) {
    struct Case {
        uint32_t start;
        uint32_t touch;
        uint32_t now;
        bool expired;
    };
    const Case cases[] = {
        {1000, 1000, 30999, false},
        {1000, 1000, 31000, true},
        {1000, 20000, 31000, false},
        {0xFFFFF000u, 0xFFFFF000u, 0x00005000u, false}, // tick count wrapped, 24 s later
        {0xFFFFF000u, 0xFFFFF000u, 0x00008000u, true},  // wrapped, 36 s later
    };
    for (const auto& c : cases) {
        query::IdleWatch w;
        EXPECT_FALSE(w.Expired(c.now)) << "not started";
        w.Start(c.start);
        w.Touch(c.touch);
        EXPECT_EQ(w.Expired(c.now), c.expired) << c.start << " " << c.now;
        w.Stop();
        EXPECT_FALSE(w.Expired(c.now));
    }
    EXPECT_EQ(query::IdleTimeoutText("h", 17, 30), "No reply from h:17 within 30 seconds, query ended\r\n");
}

} // namespace

namespace {

TEST(SocketQuery, IdleLimitSetting) {
    const struct {
        int setting;
        uint32_t seconds;
    } cases[] = {{30, 30}, {1, 1}, {3600, 3600}, {0, 30}, {-5, 30}, {3601, 30}, {3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(query::IdleLimitSeconds(c.setting), c.seconds) << c.setting;
}

TEST(SocketQuery, ReplyTextRoom) {
    const uint64_t max = query::kMaxReplyTextBytes;
    const struct {
        uint64_t shown;
        size_t size;
        size_t room;
    } cases[] = {
        {0, 512, 512}, {max - 10, 512, 10}, {max - 512, 512, 512}, {max, 1, 0}, {max + 7, 100, 0}, {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::ReplyTextRoom(c.shown, c.size), c.room) << c.shown << " " << c.size;
    EXPECT_NE(query::ReplyTooLongText().find("1048576 bytes"), std::string::npos);
}

} // namespace

namespace {

TEST(SocketQuery, PaneLineBreaker) {
    const size_t max = query::kMaxPaneWordBytes;
    std::string prose;
    while (prose.size() < 10 * max)
        prose += "words with spaces ";
    const std::string full(max, 'x');
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        std::string text;
    } cases[] = {
        {"short lines untouched", {"a\r\nb"}, "a\r\nb"},
        {"a full line is not broken", {full + "\r\n"}, full + "\r\n"},
        {"one byte more is", {full + "y"}, full + "\r\ny"},
        {"across chunks", {full.substr(0, 10), full.substr(10) + "yz"}, full + "\r\nyz"},
        {"a line end restarts the count", {full + "\r\n" + full}, full + "\r\n" + full},
        {"a space restarts it", {full + " " + full}, full + " " + full},
        {"a long line of words is never broken", {prose}, prose},
        {"never inside a UTF-8 sequence", {full.substr(1) + euro + "y"}, full.substr(1) + euro + "\r\ny"},
        {"a sequence that starts at the limit moves whole", {full + euro}, full + "\r\n" + euro},
        {"stray continuation bytes are broken like others",
         {std::string(max + 2, '\x80')},
         std::string(max, '\x80') + "\r\n" + std::string(2, '\x80')},
    };
    for (const auto& c : cases) {
        query::PaneLineBreaker b;
        std::string text;
        for (const auto& chunk : c.chunks)
            text += b.Feed(chunk);
        EXPECT_EQ(text, c.text) << c.name;
    }
}

} // namespace

namespace {

// The stand-in for the system's single-byte conversion marks what it was given.
std::string Marked(std::string_view bytes) {
    return "<" + std::string(bytes) + ">";
}

TEST(SocketQuery, PaneTextDecoder) {
    const std::string euro = "\xE2\x82\xAC";
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        std::string text; // after Finish
    } cases[] = {
        {"ASCII as it is", {"plain\r\n"}, "plain\r\n"},
        {"UTF-8 as it is", {"M\xC3\xBCller " + euro}, "M\xC3\xBCller " + euro},
        {"a Latin-1 byte goes to the system's conversion", {"M\xFCller\r\n"}, "M<\xFC>ller\r\n"},
        {"a run of them in one piece", {"\xE9\xE8\xE0!"}, "<\xE9\xE8\xE0>!"},
        {"a sequence cut between chunks waits for its end",
         {"a\xE2\x82", "\xAC"
                       "b"},
         "a" + euro + "b"},
        {"a sequence cut in three", {"\xE2", "\x82", "\xAC"}, euro},
        {"a lead byte followed by no continuation", {"\xC3(", "x"}, "<\xC3>(x"},
        {"a cut sequence at the end of the query", {"ab\xE2\x82"}, "ab<\xE2\x82>"},
        {"overlong forms are not UTF-8", {"\xC0\xAF"}, "<\xC0\xAF>"},
        {"surrogates are not UTF-8", {"\xED\xA0\x80"}, "<\xED\xA0\x80>"},
        {"past U+10FFFF is not UTF-8", {"\xF4\x90\x80\x80"}, "<\xF4\x90\x80\x80>"},
        {"a stray continuation byte", {"a\x80z"}, "a<\x80>z"},
    };
    for (const auto& c : cases) {
        query::PaneTextDecoder d(Marked);
        std::string text;
        for (const auto& chunk : c.chunks)
            text += d.Feed(chunk);
        text += d.Finish();
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(SocketQuery, PaneTextDecoderResetForgetsACutSequence) {
    query::PaneTextDecoder d(Marked);
    EXPECT_EQ(d.Feed("a\xE2\x82"), "a");
    d.Reset();
    EXPECT_EQ(d.Feed("\xAC"), "<\xAC>");
    EXPECT_EQ(d.Finish(), "");
}

} // namespace
