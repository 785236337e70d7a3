#include "portscanner/core/PortConfig.h"

#include <gtest/gtest.h>

#include <string>

using namespace portscanner;

namespace {

std::string Hex(std::string_view bytes) {
    std::string s;
    for (unsigned char c : bytes) {
        static const char* d = "0123456789ABCDEF";
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

std::string ToCrLf(std::string_view lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST(PortActions, NamesCodesAndProtocols) {
    struct Case {
        PortAction action;
        int code;
        const char* name;
        bool udpAllowed;
    };
    const Case cases[] = {
        {PortAction::Connect, 0, "CONNECT", false},
        {PortAction::EmptyDatagram, 1, "EMPTY DATAGRAM", true},
        {PortAction::SendData, 2, "SEND DATA", true},
        {PortAction::SkipPort, 3, "SKIP PORT", true},
        {PortAction::WaitForData, 4, "WAIT FOR DATA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.action), c.code);
        EXPECT_STREQ(PortActionName(c.action), c.name);
        EXPECT_EQ(PortActionFromName(c.name), c.action);
        EXPECT_TRUE(IsActionAllowed(c.action, Protocol::Tcp));
        EXPECT_EQ(IsActionAllowed(c.action, Protocol::Udp), c.udpAllowed);
    }
    for (const char* bad : {"connect", "SEND  DATA", " CONNECT", "CONNECT ", "", "SKIP"})
        EXPECT_FALSE(PortActionFromName(bad)) << bad;
    EXPECT_EQ(DefaultAction(Protocol::Tcp), PortAction::Connect);
    EXPECT_EQ(DefaultAction(Protocol::Udp), PortAction::EmptyDatagram);
}

TEST(PayloadNotation, DecodeAndFaults) {
    const std::string hex256(512, 'A'), hex257(514, 'A');
    const std::string quoted256 = "\"" + std::string(256, 'x') + "\"";
    const std::string quoted257 = "\"" + std::string(257, 'x') + "\"";
    struct Case {
        std::string data;
        HexDigits digits;
        DataError error;
        size_t column;
        std::string payload;
    };
    const Case cases[] = {
        {"", HexDigits::UpperOnly, DataError::None, 0, ""},
        {"\"QUIT\"0D0A", HexDigits::UpperOnly, DataError::None, 0, "QUIT\r\n"},
        {"0D0A\"QUIT\"", HexDigits::UpperOnly, DataError::None, 0, "\r\nQUIT"},
        {"\"\"", HexDigits::UpperOnly, DataError::None, 0, ""},
        {"\"a\"\"b\"", HexDigits::UpperOnly, DataError::None, 0, "ab"},
        {"\"a]# b\"", HexDigits::UpperOnly, DataError::None, 0, "a]# b"},
        {"00FF7F", HexDigits::UpperOnly, DataError::None, 0, std::string("\x00\xFF\x7F", 3)},
        {"00ff7f", HexDigits::Either, DataError::None, 0, std::string("\x00\xFF\x7F", 3)},
        {"0d0a", HexDigits::UpperOnly, DataError::BadCharacter, 2, ""},
        {"ABC", HexDigits::UpperOnly, DataError::OddHexRun, 1, ""},
        {"\"x\"ABC\"y\"", HexDigits::UpperOnly, DataError::OddHexRun, 4, ""},
        {"A\"x\"", HexDigits::UpperOnly, DataError::OddHexRun, 1, ""},
        {"AB\"x", HexDigits::UpperOnly, DataError::UnclosedQuote, 3, ""},
        {"\"", HexDigits::UpperOnly, DataError::UnclosedQuote, 1, ""},
        {"0D0A \"x\"", HexDigits::UpperOnly, DataError::BadCharacter, 5, ""},
        {"\"x\" 0D", HexDigits::UpperOnly, DataError::BadCharacter, 4, ""},
        {"GG", HexDigits::Either, DataError::BadCharacter, 1, ""},
        {hex256, HexDigits::UpperOnly, DataError::None, 0, std::string(256, '\xAA')},
        {hex257, HexDigits::UpperOnly, DataError::TooLong, 513, ""},
        {quoted256, HexDigits::UpperOnly, DataError::None, 0, std::string(256, 'x')},
        {quoted257, HexDigits::UpperOnly, DataError::TooLong, 1, ""},
        {std::string(510, 'B') + "\"xy\"", HexDigits::UpperOnly, DataError::TooLong, 511, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.substr(0, 40));
        DataParse p = ParseData(c.data, c.digits);
        EXPECT_EQ(p.error, c.error);
        if (c.error == DataError::None) {
            EXPECT_EQ(Hex(p.payload), Hex(c.payload));
            EXPECT_TRUE(DescribeDataError(p).empty());
        } else {
            EXPECT_EQ(p.column, c.column);
            EXPECT_NE(DescribeDataError(p).find(std::to_string(c.column)), std::string::npos)
                << DescribeDataError(p);
            EXPECT_LE(p.payload.size(), kMaxPayloadBytes);
        }
        EXPECT_EQ(DecodePayload(c.data).has_value(),
                  c.digits == HexDigits::UpperOnly && c.error == DataError::None);
    }
}

TEST(PayloadNotation, FaultTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"abc", "the quoted text at column 1 has no closing quote"},
        {"0D0", "the hex run at column 1 has an odd number of digits"},
        {"0d", "lower-case hex digit \"d\" at column 2 (write hex digits in upper case)"},
        {"0D 0A", "\" \" at column 3 is neither a hex digit nor a quote"},
        {"0D\t", "0x09 at column 3 is neither a hex digit nor a quote"},
    };
    for (auto [data, text] : cases)
        EXPECT_EQ(DescribeDataError(ParseData(data, HexDigits::UpperOnly)), text) << data;
}

TEST(PayloadNotation, NormalizeUppercasesHexOnly) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"\"quit\"0d0a", "\"quit\"0D0A"},
        {"0aBc\"ab\"ff", "0ABC\"ab\"FF"},
        {"", ""},
        {"0d0", std::nullopt},
        {"\"x", std::nullopt},
        {"0d \"x\"", std::nullopt},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormalizeData(in), out) << in;
}

TEST(ConfigLines, SplitLikeTextMode) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\rb\n", {"a\rb"}}, // a lone CR is not a line end
        {"", {}},
        {"\n", {""}},
    };
    for (const auto& [text, lines] : cases) {
        auto got = SplitConfigLines(text);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), lines);
    }
}

// One hand-edited file with every kind of line; each probe is looked up in its LF and CR LF form.
const std::string kFile = std::string("# PortScanner Configuration File\n"
                                      "# 7/tcp [SKIP PORT] in a comment is no entry\n"
                                      "\n"
                                      "   \n"
                                      "0/tcp       [SKIP PORT]\n"
                                      "1/tcp       [WAIT FOR DATA]\n"
                                      "7/udp       [SEND DATA]         \"ping\"0D0A   \n"
                                      "0013/tcp    [SEND DATA]\n"
                                      "19/udp\t[EMPTY DATAGRAM]\n"
                                      "21/tcp      [BOGUS]\n"
                                      "21/tcp      [SEND DATA]         \"USER x\"0D0A\n"
                                      "21/tcp      [SKIP PORT]\n"
                                      "22/tcp      [SEND DATA]         0d0a\n"
                                      "23/tcp      [CONNECT\n"
                                      "24/TCP      [SKIP PORT]\n"
                                      "53/udp      [SEND DATA]         \"") +
                          std::string(257, 'q') +
                          "\"\n"
                          "80/tcp      [SKIP PORT]\n"
                          "80/udp      [CONNECT]\n"
                          "110/tcp     [WAIT FOR DATA]\n"
                          "25/tcp      [SKIP PORT]\n"
                          "111/udp     [SEND DATA]         \"" +
                          std::string(256, 'r') +
                          "\"\n"
                          "65535/udp   [SKIP PORT]\n"
                          "65536/tcp   [SKIP PORT]\n"
                          "65535/tcp   [SKIP PORT]\n";

TEST(PortConfigLookup, EveryLineKindAndPrecedence) {
    struct Case {
        int port;
        Protocol protocol;
        PortAction action;
        std::string payload;
        const char* why;
    };
    const Case cases[] = {
        {80, Protocol::Udp, PortAction::Connect, "",
         "returned as written, even where the engine cannot use it"},
        {1, Protocol::Tcp, PortAction::WaitForData, "", "lowest port"},
        {1, Protocol::Udp, PortAction::EmptyDatagram, "", "no udp entry: default"},
        {7, Protocol::Udp, PortAction::SendData, "ping\r\n", "payload, trailing blanks dropped"},
        {7, Protocol::Tcp, PortAction::Connect, "", "comment lines are no entries"},
        {13, Protocol::Tcp, PortAction::SendData, "", "leading zeros; SEND DATA without data sends nothing"},
        {19, Protocol::Udp, PortAction::EmptyDatagram, "", "tab between fields"},
        {21, Protocol::Tcp, PortAction::SendData, "USER x\r\n", "unknown action skipped, first known wins"},
        {22, Protocol::Tcp, PortAction::SkipPort, "", "lower-case hex skips the port"},
        {23, Protocol::Tcp, PortAction::Connect, "", "missing closing bracket tolerated"},
        {24, Protocol::Tcp, PortAction::Connect, "", "upper-case protocol never matches"},
        {53, Protocol::Udp, PortAction::SkipPort, "", "257-byte payload skips the port"},
        {80, Protocol::Tcp, PortAction::SkipPort, "", "plain entry"},
        {110, Protocol::Tcp, PortAction::WaitForData, "", "plain entry"},
        {25, Protocol::Tcp, PortAction::Connect, "", "stands after 110: never reached"},
        {111, Protocol::Udp, PortAction::SendData, std::string(256, 'r'), "256-byte payload is sent"},
        {65535, Protocol::Udp, PortAction::SkipPort, "", "highest port"},
        {65535, Protocol::Tcp, PortAction::Connect, "", "after 65536: never reached"},
        {0, Protocol::Tcp, PortAction::Connect, "", "port 0 is no port"},
        {65536, Protocol::Tcp, PortAction::Connect, "", "beyond the ports"},
        {-1, Protocol::Udp, PortAction::EmptyDatagram, "", "negative"},
    };
    const std::string lf = kFile;
    for (const std::string& text : {lf, ToCrLf(lf)}) {
        const PortConfig cfg = PortConfig::Parse(text);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.port << "/" << ProtocolName(c.protocol) << ": " << c.why);
            ProbeAction a = cfg.GetPortAction(c.port, c.protocol);
            EXPECT_EQ(a.action, c.action);
            EXPECT_EQ(a.payload, c.payload);
        }
    }
}

TEST(PortConfigLookup, IssuesNameLineAndFault) {
    const PortConfig cfg = PortConfig::Parse(ToCrLf(kFile));
    const std::vector<std::pair<int, std::string>> expected = {
        {5, "the key \"0/tcp\" does not start with a port number from 1 to 65535"},
        {10, "unknown action \"BOGUS\" for \"21/tcp\""},
        {12, "duplicate entry for 21/tcp: line 11 is the one used"},
        {13,
         "bad data for 22/tcp, the port is skipped: lower-case hex digit \"d\" at column 2 (write hex digits "
         "in upper case)"},
        {15, "the protocol in the key \"24/TCP\" must be written in lower case"},
        {16,
         "bad data for 53/udp, the port is skipped: the payload is longer than 256 bytes (from column 1)"},
        {18, "CONNECT is not an action for udp"},
        {20, "25/tcp stands after port 110 (line 19): the lookup stops there and never reaches this line"},
        {23, "the key \"65536/tcp\" does not start with a port number from 1 to 65535"},
        {24,
         "65535/tcp stands after port 65536 (line 23): the lookup stops there and never reaches this line"},
    };
    ASSERT_EQ(cfg.Issues().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cfg.Issues()[i].line, expected[i].first) << i;
        EXPECT_EQ(cfg.Issues()[i].message, expected[i].second) << i;
    }
}

TEST(PortConfigLookup, MalformedLinesNeverApply) {
    const std::pair<const char*, const char*> cases[] = {
        {"80/tcp", "has no action"},
        {"80/tcp   []", "has no action"},
        {"80/tcp   [connect]", "unknown action"},
        {"80/tcpx  [SKIP PORT]", "does not end in /tcp or /udp"},
        {"80       [SKIP PORT]", "does not end in /tcp or /udp"},
        {"http/tcp [SKIP PORT]", "does not start with a port number"},
        {"99999999999999999999/tcp [SKIP PORT]", "does not start with a port number"},
        {"80 /tcp  [SKIP PORT]", "does not end in /tcp or /udp"},
    };
    for (auto [line, fault] : cases) {
        SCOPED_TRACE(line);
        const PortConfig cfg = PortConfig::Parse(line);
        EXPECT_EQ(cfg.GetPortAction(80, Protocol::Tcp).action, PortAction::Connect);
        EXPECT_EQ(cfg.EntryCount(), 0u);
        ASSERT_EQ(cfg.Issues().size(), 1u);
        EXPECT_EQ(cfg.Issues()[0].line, 1);
        EXPECT_NE(cfg.Issues()[0].message.find(fault), std::string::npos) << cfg.Issues()[0].message;
    }
}

TEST(PortConfigLookup, EmptyOrMissingFileGivesDefaults) {
    const PortConfig none;
    const PortConfig empty = PortConfig::Parse("");
    for (const PortConfig* cfg : {&none, &empty}) {
        EXPECT_EQ(cfg->GetPortAction(80, Protocol::Tcp), (ProbeAction{PortAction::Connect, ""}));
        EXPECT_EQ(cfg->GetPortAction(53, Protocol::Udp), (ProbeAction{PortAction::EmptyDatagram, ""}));
        EXPECT_TRUE(cfg->Issues().empty());
    }
}

TEST(PortConfigCacheTest, ReparsesOnlyWhenNameTimeOrSizeChange) {
    PortConfigCache cache;
    std::string text = "80/tcp [SKIP PORT]\r\n";
    int reads = 0;
    auto reader = [&] {
        ++reads;
        return std::optional<std::string>(text);
    };
    auto action = [](const PortConfig& c) { return c.GetPortAction(80, Protocol::Tcp).action; };

    EXPECT_EQ(action(cache.Get("a.dat", 100, text.size(), reader)), PortAction::SkipPort);
    EXPECT_EQ(action(cache.Get("a.dat", 100, text.size(), reader)), PortAction::SkipPort);
    EXPECT_EQ(reads, 1);

    text = "80/tcp [WAIT FOR DATA]\r\n";
    // Same stamp: the change is not seen (that is the price of not reading every time).
    EXPECT_EQ(action(cache.Get("a.dat", 100, 20, reader)), PortAction::SkipPort);
    EXPECT_EQ(action(cache.Get("a.dat", 101, text.size(), reader)), PortAction::WaitForData);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(action(cache.Get("b.dat", 101, text.size(), reader)), PortAction::WaitForData);
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(cache.Loads(), 3u);
}

TEST(PortConfigCacheTest, FailedOrInconsistentReadsAreNotKept) {
    PortConfigCache cache;
    bool fail = true;
    std::string text = "80/tcp [SKIP PORT]\r\n";
    int reads = 0;
    auto reader = [&]() -> std::optional<std::string> {
        ++reads;
        if (fail) return std::nullopt;
        return text;
    };
    // The file is being replaced: defaults now, and a new try at the next probe.
    EXPECT_EQ(cache.Get("a.dat", 5, text.size(), reader).GetPortAction(80, Protocol::Tcp).action,
              PortAction::Connect);
    fail = false;
    EXPECT_EQ(cache.Get("a.dat", 5, text.size(), reader).GetPortAction(80, Protocol::Tcp).action,
              PortAction::SkipPort);
    EXPECT_EQ(reads, 2);
    // The stamp describes another version than the text read: used, not kept.
    EXPECT_EQ(cache.Get("a.dat", 6, 999, reader).GetPortAction(80, Protocol::Tcp).action,
              PortAction::SkipPort);
    (void)cache.Get("a.dat", 6, 999, reader);
    EXPECT_EQ(reads, 4);
    cache.Clear();
    (void)cache.Get("a.dat", 5, text.size(), reader);
    EXPECT_EQ(reads, 5);
}

} // namespace
