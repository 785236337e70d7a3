#include "portscanner/core/ConfigEditor.h"

#include <gtest/gtest.h>

#include <random>

using namespace portscanner;

namespace {

std::tm Noon() {
    std::tm t{};
    t.tm_year = 2001 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 9;
    t.tm_wday = 6;
    t.tm_hour = 12;
    t.tm_min = 30;
    t.tm_sec = 5;
    return t;
}

const std::string kHeader = "# PortScanner Configuration File\r\n"
                            "# Last Update: Saturday, June 09, 2001 12:30:05\r\n"
                            "#\r\n";

TEST(ConfigEditor, HeaderAndEntryLayout) {
    EXPECT_EQ(ConfigHeader(Noon()), kHeader);
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"80/tcp", "SEND DATA", "\"GET\"0D0A", "80/tcp      [SEND DATA]         \"GET\"0D0A\r\n"},
        {"7/udp", "EMPTY DATAGRAM", "", "7/udp       [EMPTY DATAGRAM]    \r\n"},
        {"65535/tcp", "WAIT FOR DATA", "", "65535/tcp   [WAIT FOR DATA]     \r\n"},
        // A key that fills its field keeps one blank, or the line would not read back.
        {"000000080/tcp", "SKIP PORT", "", "000000080/tcp [SKIP PORT]         \r\n"},
    };
    for (auto [key, action, data, line] : cases) {
        EXPECT_EQ(FormatEntryLine(key, action, data), line);
        auto cfg = PortConfig::Parse(line);
        EXPECT_EQ(cfg.EntryCount(), 1u) << line;
    }
}

TEST(ConfigEditor, KeyCheckAndActionLists) {
    const std::tuple<const char*, bool, KeyProtocol> cases[] = {
        {"80/tcp", true, KeyProtocol::Tcp},    {"80/TCP", true, KeyProtocol::Tcp},
        {"53/udp", true, KeyProtocol::Udp},    {"1/udp", true, KeyProtocol::Udp},
        {"65535/tcp", true, KeyProtocol::Tcp}, {"080/tcp", true, KeyProtocol::Tcp},
        {"0/tcp", false, KeyProtocol::Tcp},    {"65536/tcp", false, KeyProtocol::Tcp},
        {"80", false, KeyProtocol::None},      {"/tcp", false, KeyProtocol::Tcp},
        {"80/tcpx", false, KeyProtocol::None}, {"80 /tcp", false, KeyProtocol::Tcp},
        {"", false, KeyProtocol::None},        {"http/tcp", false, KeyProtocol::Tcp},
    };
    for (auto [key, valid, protocol] : cases) {
        EXPECT_EQ(IsValidKey(key), valid) << key;
        EXPECT_EQ(KeyProtocolOf(key), protocol) << key;
    }
    EXPECT_EQ(ActionsFor(KeyProtocol::Tcp),
              (std::vector<PortAction>{PortAction::Connect, PortAction::EmptyDatagram, PortAction::SendData,
                                       PortAction::SkipPort, PortAction::WaitForData}));
    EXPECT_EQ(
        ActionsFor(KeyProtocol::Udp),
        (std::vector<PortAction>{PortAction::EmptyDatagram, PortAction::SendData, PortAction::SkipPort}));
    EXPECT_TRUE(ActionsFor(KeyProtocol::None).empty());
}

const std::string kFile = "# my notes\n"
                          "21/tcp      [SEND DATA]         \"USER x\"0D0A  \n"
                          "\n"
                          "80/tcp\t[CONNECT]\t\"ignored\"\n"
                          "110/tcp     [WAIT FOR DATA]\n";

TEST(ConfigEditor, KeyListAndLoading) {
    EXPECT_EQ(ListKeys(kFile), (std::vector<std::string>{"21/tcp", "", "80/tcp", "110/tcp"}));
    const std::pair<const char*, std::optional<EntryFields>> cases[] = {
        {"21/tcp", EntryFields{"21/tcp", "SEND DATA", "\"USER x\"0D0A"}},
        {"80/tcp", EntryFields{"80/tcp", "CONNECT", ""}},
        {"110/tcp", EntryFields{"110/tcp", "WAIT FOR DATA", ""}},
        {"80/TCP", std::nullopt},
        {"8", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
    };
    for (const auto& [key, entry] : cases)
        EXPECT_EQ(FindEntry(kFile, key), entry) << key;
}

TEST(ConfigEditor, DataCheck) {
    const std::tuple<const char*, const char*, bool, const char*> cases[] = {
        {"SEND DATA", "\"QUIT\"0d0a", true, "\"QUIT\"0D0A"},
        {"SEND DATA", "  0a  ", true, "0A"},
        {"SEND DATA", "", false, ""},
        {"SEND DATA", "ABC", false, ""},
        {"SEND DATA", "0D \"x\"", false, ""},
        {"SEND DATA", "\"QUIT", false, ""},
        {"SEND DATA", "\"x\"", true, "\"x\""},
        {"CONNECT", "garbage", true, ""},
        {"SKIP PORT", "", true, ""},
    };
    for (auto [action, data, valid, normalized] : cases) {
        DataCheck c = CheckData(action, data);
        EXPECT_EQ(c.valid, valid) << action << " " << data;
        EXPECT_EQ(c.normalized, normalized) << data;
        EXPECT_EQ(c.error.empty(), valid) << data;
    }
    // A payload the engine would skip is refused here rather than saved.
    EXPECT_TRUE(CheckData("SEND DATA", std::string(512, 'A')).valid);
    EXPECT_FALSE(CheckData("SEND DATA", std::string(514, 'A')).valid);
}

TEST(ConfigEditor, ButtonStates) {
    const EntryFields loaded{"80/tcp", "SEND DATA", "\"GET\"0D0A"};
    struct Case {
        const char* why;
        bool exists;
        EntryFields typed;
        bool haveLoaded;
        ButtonStates states;
    };
    const Case cases[] = {
        {"no file", false, {"80/tcp", "CONNECT", ""}, true, {}},
        {"bad key", true, {"80/xyz", "SEND DATA", "\"x\""}, true, {true, true, false, false, false}},
        {"bad data", true, {"81/tcp", "SEND DATA", "ABC"}, true, {true, true, false, false, false}},
        {"empty data", true, {"81/tcp", "SEND DATA", ""}, true, {true, true, false, false, false}},
        {"action not for udp", true, {"81/udp", "CONNECT", ""}, false, {true, false, false, false, false}},
        {"no action", true, {"81/tcp", "", ""}, false, {true, false, false, false, false}},
        {"unchanged", true, {"80/tcp", "SEND DATA", "\"GET\"0d0a"}, true, {true, true, false, false, true}},
        {"data changed", true, {"80/tcp", "SEND DATA", "\"GET\""}, true, {true, true, false, true, true}},
        {"action changed", true, {"80/tcp", "CONNECT", ""}, true, {true, false, false, true, true}},
        {"new key", true, {"81/tcp", "CONNECT", ""}, true, {true, false, true, false, false}},
        {"nothing loaded", true, {"80/tcp", "CONNECT", ""}, false, {true, false, true, false, false}},
        {"upper-case key is new", true, {"80/TCP", "CONNECT", ""}, true, {true, false, true, false, false}},
    };
    for (const Case& c : cases) {
        ButtonStates b =
            EvaluateButtons(c.exists, c.typed, c.haveLoaded ? std::optional(loaded) : std::nullopt);
        EXPECT_EQ(b, c.states) << c.why;
    }
}

TEST(ConfigEditor, SaveAndDelete) {
    // Lines other than the saved one are rewritten right-trimmed.
    const std::string base = "80/tcp      [CONNECT]\r\n"
                             "8081/tcp    [SKIP PORT]\r\n";
    struct Case {
        const char* why;
        std::string file;
        EntryFields typed;
        bool remove;
        std::string body; // the expected file after the header
        std::vector<std::string> keys;
        std::optional<size_t> select;
    };
    const Case cases[] = {
        {"insert in order",
         base,
         {"8080/tcp", "WAIT FOR DATA", ""},
         false,
         "80/tcp      [CONNECT]\r\n8080/tcp    [WAIT FOR DATA]     \r\n8081/tcp    [SKIP PORT]\r\n",
         {"80/tcp", "8080/tcp", "8081/tcp"},
         1},
        {"same port, other protocol, goes behind",
         base,
         {"80/udp", "SKIP PORT", ""},
         false,
         "80/tcp      [CONNECT]\r\n80/udp      [SKIP PORT]         \r\n8081/tcp    [SKIP PORT]\r\n",
         {"80/tcp", "80/udp", "8081/tcp"},
         1},
        {"upper-case key replaces, hex upper-cased",
         base,
         {"80/TCP", "SEND DATA", "\"QUIT\"0d0a"},
         false,
         "80/tcp      [SEND DATA]         \"QUIT\"0D0A\r\n8081/tcp    [SKIP PORT]\r\n",
         {"80/tcp", "8081/tcp"},
         0},
        {"append at the end",
         base,
         {"9000/udp", "EMPTY DATAGRAM", ""},
         false,
         base + "9000/udp    [EMPTY DATAGRAM]    \r\n",
         {"80/tcp", "8081/tcp", "9000/udp"},
         2},
        {"delete selects the next entry",
         base + "9000/udp    [SKIP PORT]\r\n",
         {"8081/tcp", "SKIP PORT", ""},
         true,
         "80/tcp      [CONNECT]\r\n9000/udp    [SKIP PORT]\r\n",
         {"80/tcp", "9000/udp"},
         1},
        {"delete of the last selects the new last",
         base,
         {"8081/tcp", "", ""},
         true,
         "80/tcp      [CONNECT]\r\n",
         {"80/tcp"},
         0},
        {"delete of the only entry", "80/tcp [CONNECT]\n", {"80/tcp", "", ""}, true, "", {}, std::nullopt},
        {"hand-written lines re-padded, blank line becomes twelve blanks",
         "80/TCP\t[SKIP PORT]\n\n25/tcp [BOGUS]  \n",
         {"8080/tcp", "CONNECT", ""},
         false,
         "80/tcp      [SKIP PORT]\r\n            \r\n25/tcp      [BOGUS]\r\n8080/tcp    [CONNECT]           "
         "\r\n",
         {"80/tcp", "", "25/tcp", "8080/tcp"},
         3},
        {"old header replaced, other comments kept with their entry",
         "# PortScanner Configuration File\r\n# Last Update: Monday, January 01, 2001 00:00:00\r\n#\r\n"
         "# web\r\n80/tcp [CONNECT]\r\n# mail, checked first\r\n110/tcp [WAIT FOR DATA]\r\n# the end\r\n",
         {"100/tcp", "SKIP PORT", ""},
         false,
         "# web\r\n80/tcp      [CONNECT]\r\n100/tcp     [SKIP PORT]         \r\n# mail, checked first\r\n"
         "110/tcp     [WAIT FOR DATA]\r\n# the end\r\n",
         {"80/tcp", "100/tcp", "110/tcp"},
         1},
        {"comment before a deleted entry stays",
         "# web\r\n80/tcp [CONNECT]\r\n",
         {"80/tcp", "", ""},
         true,
         "# web\r\n",
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RewriteResult r = RewriteConfig(c.file, c.typed, c.remove, Noon());
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(r.text, kHeader + c.body);
        EXPECT_EQ(r.keys, c.keys);
        EXPECT_EQ(r.selectIndex, c.select);
        // Writing the same edit once more changes nothing: the file is stable under saves.
        RewriteResult again = RewriteConfig(r.text, c.typed, c.remove, Noon());
        EXPECT_EQ(again.text, r.text);
    }
}

TEST(ConfigEditor, LineEndsDoNotMatter) {
    const std::string lf = "# note\n21/tcp [SKIP PORT]\n\n80/tcp [CONNECT]\n";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const EntryFields e{"53/udp", "SEND DATA", "00"};
    EXPECT_EQ(RewriteConfig(lf, e, false, Noon()).text, RewriteConfig(crlf, e, false, Noon()).text);
    EXPECT_EQ(ListKeys(lf), ListKeys(crlf));
    EXPECT_EQ(FindEntry(lf, "80/tcp"), FindEntry(crlf, "80/tcp"));
}

TEST(ConfigEditor, RefusesEntriesThatWouldNotWork) {
    const std::pair<EntryFields, const char*> cases[] = {
        {{"0/tcp", "CONNECT", ""}, "is not a port number"},
        {{"80/tcp", "", ""}, "unknown action"},
        {{"80/tcp", "SEND DATA", ""}, "needs data"},
        {{"80/tcp", "SEND DATA", "0D0"}, "odd number"},
    };
    for (const auto& [typed, fault] : cases) {
        RewriteResult r = RewriteConfig("80/tcp [CONNECT]\r\n", typed, false, Noon());
        EXPECT_TRUE(r.text.empty()) << fault;
        EXPECT_NE(r.error.find(fault), std::string::npos) << r.error;
    }
}

// What the editor saves, the engine reads back: every action, and payloads of every byte value
// entered in either hex case.
TEST(ConfigEditor, SavedEntriesReadBack) {
    std::mt19937 rng(42);
    std::string file;
    struct Saved {
        int port;
        Protocol protocol;
        ProbeAction action;
    };
    std::vector<Saved> saved;
    int port = 1;
    for (int round = 0; round < 60; ++round) {
        port += 1 + static_cast<int>(rng() % 1000);
        if (port > 65535) break;
        const Protocol protocol = rng() % 2 ? Protocol::Tcp : Protocol::Udp;
        const auto offered = ActionsFor(protocol == Protocol::Tcp ? KeyProtocol::Tcp : KeyProtocol::Udp);
        const PortAction action = offered[rng() % offered.size()];
        std::string payload, data;
        if (action == PortAction::SendData) {
            const size_t n = 1 + rng() % kMaxPayloadBytes;
            for (size_t i = 0; i < n; ++i)
                payload += static_cast<char>(rng() % 256);
            static const char* digits = "0123456789abcdefABCDEF";
            for (unsigned char b : payload) {
                auto pick = [&](int v) { return v < 10 ? digits[v] : digits[v + (rng() % 2 ? 0 : 6)]; };
                data += pick(b >> 4);
                data += pick(b & 15);
            }
        }
        const std::string key = std::to_string(port) + "/" + ProtocolName(protocol);
        RewriteResult r = RewriteConfig(file, {key, PortActionName(action), data}, false, Noon());
        ASSERT_TRUE(r.error.empty()) << r.error;
        file = r.text;
        saved.push_back({port, protocol, {action, payload}});
    }
    const PortConfig cfg = PortConfig::Parse(file);
    EXPECT_TRUE(cfg.Issues().empty()) << cfg.Issues()[0].message;
    for (const Saved& s : saved) {
        EXPECT_EQ(cfg.GetPortAction(s.port, s.protocol), s.action) << s.port;
        EXPECT_EQ(FindEntry(file, std::to_string(s.port) + "/" + ProtocolName(s.protocol))->action,
                  PortActionName(s.action.action));
    }
}

} // namespace
