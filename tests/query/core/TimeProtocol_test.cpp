#include "query/core/TimeProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using query::TimeService;
using query::WallTime;

constexpr int64_t kIn2026 = 1772694489;    // Thursday, March 05, 2026, 07:08:09 UTC
constexpr int64_t kRollover = 2085978496;  // 2036-02-07 06:28:16 UTC
constexpr uint32_t kNtp2026 = 3981683289u; // kIn2026 in seconds since 1900

std::span<const uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(TimeProtocol, Services) {
    struct Case {
        const char* name;
        TimeService service;
        uint16_t port;
        bool canSetClock;
    };
    const Case cases[] = {
        {"Time", TimeService::Time, 37, true},
        {"Daytime", TimeService::Daytime, 13, false},
        {"SNTP", TimeService::Sntp, 123, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(query::ParseTimeService(c.name), c.service) << c.name;
        EXPECT_STREQ(query::TimeServiceName(c.service), c.name);
        EXPECT_EQ(query::TimeServicePort(c.service), c.port) << c.name;
        EXPECT_EQ(query::TimeServiceCanSetClock(c.service), c.canSetClock) << c.name;
    }
    for (const char* bad : {"", "time", "NTP", "Sntp", "Time "})
        EXPECT_FALSE(query::ParseTimeService(bad)) << bad;
}

TEST(TimeProtocol, TransportAndRequest) {
    struct Case {
        TimeService service;
        const char* protocol;
        bool udp;
        std::optional<std::string> request;
    };
    const Case cases[] = {
        {TimeService::Time, "TCP", false, std::nullopt}, // the server speaks first
        {TimeService::Time, "UDP", true, std::string()}, // an empty datagram
        {TimeService::Time, "udp", true, std::string()},
        {TimeService::Daytime, "TCP", false, std::nullopt},
        {TimeService::Daytime, "UDP", true, std::string("\r\n")},
        {TimeService::Sntp, "TCP", true, std::nullopt}, // always UDP; its request is the SNTP packet
        {TimeService::Sntp, "UDP", true, std::nullopt},
    };
    for (const auto& c : cases) {
        const bool udp = query::TimeServiceUsesUdp(c.service, c.protocol);
        EXPECT_EQ(udp, c.udp) << query::TimeServiceName(c.service) << " " << c.protocol;
        EXPECT_EQ(query::SimpleTimeRequest(c.service, udp), c.request)
            << query::TimeServiceName(c.service) << " " << c.protocol;
    }
}

TEST(TimeProtocol, DatagramSource) {
    const query::TimeEndpoint server{{127, 0, 0, 1}, 37};
    struct Case {
        query::TimeEndpoint from;
        bool accepted;
    };
    const Case cases[] = {
        {{{127, 0, 0, 1}, 37}, true},  {{{127, 0, 0, 1}, 38}, false}, // another port of the same host
        {{{127, 0, 0, 2}, 37}, false},                                // another host, same port
        {{{1, 0, 0, 127}, 37}, false},                                // byte order matters
        {{{0, 0, 0, 0}, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::IsFromTimeServer(c.from, server), c.accepted) << int(c.from.address[3]);
    EXPECT_EQ(query::IgnoredDatagramText({{192, 168, 1, 254}, 40000}),
              "Ignored a datagram from 192.168.1.254:40000, not from the time server\r\n");
}

TEST(TimeProtocol, TimeReplyIsGatheredUntilFourBytes) {
    struct Case {
        std::vector<std::string> chunks;
        std::optional<uint32_t> seconds;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{std::string("\xED\x53\xAA", 3)}, std::nullopt}, // short: never read past what arrived
        {{std::string("\xED\x53\xAA\x59", 4)}, kNtp2026},
        {{std::string("\xED", 1), std::string("\x53\xAA", 2), std::string("\x59", 1)}, kNtp2026},
        {{std::string("\xED\x53\xAA\x59\x01\x02", 6)}, kNtp2026}, // extra bytes ignored
        {{std::string("\xED\x53", 2), "", std::string("\xAA\x59\xFF", 3)}, kNtp2026},
        {{std::string("\x00\x00\x00\x00", 4)}, 0u},
    };
    for (const auto& c : cases) {
        query::TimeReplyBuffer buffer;
        for (const auto& chunk : c.chunks)
            buffer.Append(Bytes(chunk));
        EXPECT_EQ(buffer.Seconds(), c.seconds) << c.chunks.size();
        EXPECT_EQ(buffer.IsComplete(), c.seconds.has_value());
    }
    query::TimeReplyBuffer buffer;
    buffer.Append(Bytes("abcd"));
    buffer.Clear();
    EXPECT_FALSE(buffer.IsComplete());
}

TEST(TimeProtocol, DeltaText) {
    struct Case {
        int64_t delta;
        const char* text;
    };
    const Case cases[] = {
        {-90, "Delta (Running slow): 0 days, 00:01:30\r\n"},
        {0, "Delta (Running fast): 0 days, 00:00:00\r\n"},
        {1, "Delta (Running fast): 0 days, 00:00:01\r\n"},
        {2 * 86400 + 3 * 3600 + 4 * 60 + 5, "Delta (Running fast): 2 days, 03:04:05\r\n"},
        {-(int64_t{1} << 31), "Delta (Running slow): 24855 days, 03:14:08\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::TimeDeltaText(c.delta), c.text) << c.delta;
}

TEST(TimeProtocol, TimeReply) {
    struct Case {
        const char* name;
        uint32_t serverSeconds;
        WallTime now;
        int roundTripMs;
        bool synchronize;
        std::string text;
        query::ReplyProblem problem;
        std::optional<WallTime> target;
    };
    const std::string serverAhead = "Server Date & Time: Thursday, March 05, 2026, 07:09:39 UTC\r\n"
                                    "Delta (Running slow): 0 days, 00:01:30\r\n"
                                    "Round Trip Time 12 ms\r\n";
    const std::string rejected = "The time server's reply was rejected: the server sent a time of zero\r\n";
    const Case cases[] = {
        {"server 90 s ahead",
         kNtp2026 + 90,
         {kIn2026, 250},
         12,
         false,
         serverAhead,
         query::ReplyProblem::None,
         std::nullopt},
        // The clock moves forward by 90 s and keeps its milliseconds.
        {"server 90 s ahead, synchronizing",
         kNtp2026 + 90,
         {kIn2026, 250},
         12,
         true,
         serverAhead,
         query::ReplyProblem::None,
         WallTime{kIn2026 + 90, 250}},
        {"server behind",
         kNtp2026 - 3725,
         {kIn2026, 0},
         3,
         true,
         "Server Date & Time: Thursday, March 05, 2026, 06:06:04 UTC\r\n"
         "Delta (Running fast): 0 days, 01:02:05\r\n"
         "Round Trip Time 3 ms\r\n",
         query::ReplyProblem::None,
         WallTime{kIn2026 - 3725, 0}},
        {"across the rollover",
         90,
         {kRollover + 100, 0},
         1,
         true,
         "Server Date & Time: Thursday, February 07, 2036, 06:29:46 UTC\r\n"
         "Delta (Running fast): 0 days, 00:00:10\r\n"
         "Round Trip Time 1 ms\r\n",
         query::ReplyProblem::None,
         WallTime{kRollover + 90, 0}},
        {"zero time", 0, {kIn2026, 0}, 1, false, rejected, query::ReplyProblem::ZeroTime, std::nullopt},
        {"zero time, synchronizing",
         0,
         {kIn2026, 0},
         1,
         true,
         rejected + "\r\nLocal clock not set: the time server's reply was rejected\r\n",
         query::ReplyProblem::ZeroTime,
         std::nullopt},
        {"slow answer",
         kNtp2026,
         {kIn2026, 0},
         5001,
         true,
         "Server Date & Time: Thursday, March 05, 2026, 07:08:09 UTC\r\n"
         "Delta (Running fast): 0 days, 00:00:00\r\n"
         "Round Trip Time 5001 ms\r\n"
         "\r\nLocal clock not set: the answer took 5001 ms, too long for its time to be trusted\r\n",
         query::ReplyProblem::TooSlow,
         std::nullopt},
        {"slow answer, not synchronizing",
         kNtp2026,
         {kIn2026, 0},
         5001,
         false,
         "Server Date & Time: Thursday, March 05, 2026, 07:08:09 UTC\r\n"
         "Delta (Running fast): 0 days, 00:00:00\r\n"
         "Round Trip Time 5001 ms\r\n",
         query::ReplyProblem::None,
         std::nullopt},
    };
    for (const auto& c : cases) {
        const query::TimeReplyResult r =
            query::EvaluateTimeReply(c.serverSeconds, c.now, c.roundTripMs, c.synchronize, nullptr);
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.problem, c.problem) << c.name;
        EXPECT_EQ(r.clockTarget, c.target) << c.name;
        EXPECT_EQ(r.successText.empty(), !c.target) << c.name;
    }
    EXPECT_EQ(query::EvaluateTimeReply(kNtp2026 + 90, {kIn2026, 0}, 1, true, nullptr).successText,
              "\r\nLocal clock synchronized with time server\r\n");
}

TEST(TimeProtocol, DaytimeTextInTheFormsServersSend) {
    struct Case {
        const char* name;
        std::string reply;
        std::string text;
    };
    const Case cases[] = {
        {"inetd (ctime)", "Thu Mar  5 07:08:09 2026\r\n", "Thu Mar  5 07:08:09 2026\r\n"},
        {"xinetd", "05 MAR 2026 07:08:09 UTC\r\n", "05 MAR 2026 07:08:09 UTC\r\n"},
        {"NIST", "\n61104 26-03-05 07:08:09 00 0 0 345.6 UTC(NIST) * \n",
         "\r\n61104 26-03-05 07:08:09 00 0 0 345.6 UTC(NIST) * \r\n"},
        {"Windows simple services", "Thursday, March 5, 2026 7:08:09 AM-UTC\n",
         "Thursday, March 5, 2026 7:08:09 AM-UTC\r\n"},
        {"no line end", "Thu Mar  5 07:08:09 2026", "Thu Mar  5 07:08:09 2026"},
        {"LF CR is one break", "a\n\rb", "a\r\nb"},
        {"a CR b LF CR c", "a\rb\n\rc", "a\r\nb\r\nc"},
        {"CR CR is two", "a\r\rb", "a\r\n\r\nb"},
        {"LF LF is two", "a\n\nb", "a\r\n\r\nb"},
        {"empty", "", ""},
        {"NUL and controls", std::string("Thu\0Mar\x1B\x7F\t5", 11), "Thu.Mar..\t5"},
        {"Latin-1", "mi\xE9 5", "mi\xC3\xA9 5"},
        {"UTF-8 kept", "mi\xC3\xA9 5", "mi\xC3\xA9 5"},
        {"cut UTF-8 is Latin-1", "a\xC3", "a\xC3\x83"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::DaytimeText(Bytes(c.reply)), c.text) << c.name;
}

TEST(TimeProtocol, HeaderLines) {
    EXPECT_EQ(
        query::TimeFileHeaderLines("time.example", "SNTP", "UDP", true),
        "Server: time.example\r\nService: SNTP\r\nProtocol: UDP\r\nSynchronize Local Clock: Yes\r\n\r\n");
    EXPECT_EQ(query::TimePrintHeaderLines("127.0.0.1", "Time", "TCP", false),
              (std::vector<std::string>{"Server: 127.0.0.1", "Service: Time", "Protocol: TCP",
                                        "Synchronize Local Clock: No"}));
}

} // namespace
