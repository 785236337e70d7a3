#include "query/core/SntpReply.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using query::NtpTimestamp;
using query::ReplyProblem;
using query::SntpPacket;
using query::WallTime;

constexpr int64_t kIn2026 = 1772694489;    // Thursday, March 05, 2026, 07:08:09 UTC
constexpr uint32_t kNtp2026 = 3981683289u; // the same in seconds since 1900
constexpr int64_t kRollover = 2085978496;  // 2036-02-07 06:28:16 UTC

// `t` moved by `seconds`, wrapping like the wire format does.
NtpTimestamp Shift(NtpTimestamp t, double seconds) {
    const uint64_t raw = t.Raw() + static_cast<uint64_t>(std::llround(seconds * 4294967296.0));
    return {static_cast<uint32_t>(raw >> 32), static_cast<uint32_t>(raw)};
}

// Our request left at 07:08:09.000; the server, 1.5 s ahead, received it at T1 + 1.5 s and
// answered 2^-10 s later; the reply is read at 07:08:09.040 local time.
const WallTime kSentAt{kIn2026, 0};
const NtpTimestamp kSent{kNtp2026, 0};
const WallTime kReceivedAt{kIn2026, 40};

SntpPacket GoodReply() {
    SntpPacket p;
    p.version = 1;
    p.mode = 4;
    p.stratum = 2;
    p.poll = 6;
    p.precision = -20;
    p.rootDelay = 0x1000;     // 62.5 ms
    p.rootDispersion = 0x800; // 31.25 ms
    p.referenceId = {192, 168, 1, 1};
    p.reference = {kNtp2026 - 64, 0};
    p.originate = kSent;
    p.receive = {kNtp2026 + 1, 0x80000000u};
    p.transmit = {kNtp2026 + 1, 0x80400000u};
    return p;
}

std::vector<uint8_t> Wire(const SntpPacket& p) {
    const auto b = query::EncodeSntpPacket(p);
    return {b.begin(), b.end()};
}

TEST(SntpReply, OffsetAndRoundTrip) {
    const NtpTimestamp base{kNtp2026, 0};
    const NtpTimestamp beforeRollover{0xFFFFFFFFu, 0xF0000000u};
    struct Case {
        const char* name;
        NtpTimestamp t1;
        double t2, t3, t4; // seconds after t1
        double offset, roundTrip;
    };
    const Case cases[] = {
        {"server 10 s ahead, 0.1 s each way", base, 10.1, 10.11, 0.21, 10.0, 0.2},
        {"server 2.5 s behind", base, -2.4, -2.4, 0.2, -2.5, 0.2},
        {"in step", base, 0.05, 0.05, 0.1, 0.0, 0.1},
        // 0.3 s out and 0.1 s back: half the asymmetry shows as offset.
        {"asymmetric path", base, 0.3, 0.3, 0.4, 0.1, 0.4},
        {"server held the request", base, 0.01, 0.51, 0.52, 0.0, 0.02},
        {"across the 2036 rollover", beforeRollover, 0.5, 0.5, 1.0, 0.0, 1.0},
        {"an hour apart across the rollover", beforeRollover, 3600.25, 3600.25, 0.5, 3600.0, 0.5},
    };
    for (const auto& c : cases) {
        const query::SntpMeasurement m =
            query::MeasureSntp(c.t1, Shift(c.t1, c.t2), Shift(c.t1, c.t3), Shift(c.t1, c.t4));
        EXPECT_NEAR(m.offset, c.offset, 1e-6) << c.name;
        EXPECT_NEAR(m.roundTrip, c.roundTrip, 1e-6) << c.name;
    }
}

TEST(SntpReply, AcceptanceChecks) {
    struct Case {
        const char* name;
        void (*change)(SntpPacket&);
        ReplyProblem problem;
    };
    const Case cases[] = {
        {"good", [](SntpPacket&) {}, ReplyProblem::None},
        {"stratum 1", [](SntpPacket& p) { p.stratum = 1; }, ReplyProblem::None},
        {"stratum 15", [](SntpPacket& p) { p.stratum = 15; }, ReplyProblem::None},
        {"leap 3 is for the clock decision", [](SntpPacket& p) { p.leapIndicator = 3; }, ReplyProblem::None},
        {"our own request reflected", [](SntpPacket& p) { p.mode = 3; }, ReplyProblem::NotServerMode},
        {"symmetric passive", [](SntpPacket& p) { p.mode = 2; }, ReplyProblem::NotServerMode},
        {"broadcast", [](SntpPacket& p) { p.mode = 5; }, ReplyProblem::NotServerMode},
        {"kiss-o'-death", [](SntpPacket& p) { p.stratum = 0; }, ReplyProblem::KissOfDeath},
        {"stratum 16", [](SntpPacket& p) { p.stratum = 16; }, ReplyProblem::ServerUnsynchronized},
        {"stratum 255", [](SntpPacket& p) { p.stratum = 255; }, ReplyProblem::ServerUnsynchronized},
        {"zero transmit", [](SntpPacket& p) { p.transmit = {}; }, ReplyProblem::ZeroTime},
        {"zero receive", [](SntpPacket& p) { p.receive = {}; }, ReplyProblem::ZeroReceiveTime},
        {"originate off by one unit", [](SntpPacket& p) { p.originate.fraction = 1; },
         ReplyProblem::OriginateMismatch},
        {"originate zero", [](SntpPacket& p) { p.originate = {}; }, ReplyProblem::OriginateMismatch},
        // The fault that says the datagram is not ours comes first.
        {"zero everything", [](SntpPacket& p) { p = SntpPacket{}; }, ReplyProblem::NotServerMode},
    };
    for (const auto& c : cases) {
        SntpPacket p = GoodReply();
        c.change(p);
        EXPECT_EQ(query::CheckSntpReply(p, kSent), c.problem) << c.name;
    }
}

TEST(SntpReply, ClockDecision) {
    struct Case {
        const char* name;
        void (*change)(SntpPacket&);
        WallTime received;
        const char* offset;
        ReplyProblem problem;
        std::optional<WallTime> target;
        std::string refusal;
    };
    // T4 + offset: 07:08:09.040 + 1.480488 s.
    const WallTime target{kIn2026 + 1, 520};
    const Case cases[] = {
        {"good", [](SntpPacket&) {}, kReceivedAt, "0:00", ReplyProblem::None, target, ""},
        {"offset -1:00", [](SntpPacket&) {}, kReceivedAt, "-1:00", ReplyProblem::None,
         WallTime{kIn2026 + 1 - 3600, 520}, ""},
        {"offset +0:30", [](SntpPacket&) {}, kReceivedAt, "+0:30", ReplyProblem::None,
         WallTime{kIn2026 + 1 + 1800, 520}, ""},
        {"bad offset counts as 0:00", [](SntpPacket&) {}, kReceivedAt, "+10:00", ReplyProblem::None, target,
         ""},
        {"leap indicator 3", [](SntpPacket& p) { p.leapIndicator = 3; }, kReceivedAt, "0:00",
         ReplyProblem::LeapAlarm, std::nullopt, "the server is not properly synchronized (leap indicator 3)"},
        {"kiss-o'-death",
         [](SntpPacket& p) {
             p.leapIndicator = 3;
             p.stratum = 0;
             p.referenceId = {'R', 'A', 'T', 'E'};
         },
         kReceivedAt, "0:00", ReplyProblem::KissOfDeath, std::nullopt,
         "the server refused to serve the time (stratum 0, kiss code \"RATE\")"},
        {"kiss code with junk",
         [](SntpPacket& p) {
             p.stratum = 0;
             p.referenceId = {1, 'A', 'B', 0};
         },
         kReceivedAt, "0:00", ReplyProblem::KissOfDeath, std::nullopt,
         "the server refused to serve the time (stratum 0, kiss code \".AB\")"},
        {"stratum 16", [](SntpPacket& p) { p.stratum = 16; }, kReceivedAt, "0:00",
         ReplyProblem::ServerUnsynchronized, std::nullopt, "the server is not synchronized (stratum 16)"},
        {"zero transmit", [](SntpPacket& p) { p.transmit = {}; }, kReceivedAt, "0:00", ReplyProblem::ZeroTime,
         std::nullopt, "the reply's transmit time is zero"},
        {"zero receive", [](SntpPacket& p) { p.receive = {}; }, kReceivedAt, "0:00",
         ReplyProblem::ZeroReceiveTime, std::nullopt, "the reply's receive time is zero"},
        {"mode 3", [](SntpPacket& p) { p.mode = 3; }, kReceivedAt, "0:00", ReplyProblem::NotServerMode,
         std::nullopt, "the reply is not a server reply (mode 3)"},
        {"originate", [](SntpPacket& p) { p.originate.seconds += 1; }, kReceivedAt, "0:00",
         ReplyProblem::OriginateMismatch, std::nullopt,
         "the reply does not answer the request that was sent (its originate time differs)"},
        {"local clock went back", [](SntpPacket&) {}, WallTime{kIn2026 - 1, 0}, "0:00",
         ReplyProblem::LocalClockWentBack, std::nullopt,
         "the local clock went back while the request was under way"},
        {"server sent before it received", [](SntpPacket& p) { p.transmit = Shift(p.receive, -0.1); },
         kReceivedAt, "0:00", ReplyProblem::Inconsistent, std::nullopt,
         "the server's timestamps do not fit between the request and the reply (round trip 0.140000 "
         "seconds)"},
        // Held 0.2 s while the request was away only 0.04 s.
        {"server held it longer than the round trip",
         [](SntpPacket& p) { p.transmit = Shift(p.receive, 0.2); }, kReceivedAt, "0:00",
         ReplyProblem::Inconsistent, std::nullopt,
         "the server's timestamps do not fit between the request and the reply (round trip -0.160000 "
         "seconds)"},
        // A few milliseconds below zero is the local clock's tick, not a bad answer.
        {"slightly negative round trip", [](SntpPacket& p) { p.transmit = Shift(p.receive, 0.06); },
         kReceivedAt, "0:00", ReplyProblem::None, WallTime{kIn2026 + 1, 550}, ""},
        {"answer after 6 s", [](SntpPacket&) {}, WallTime{kIn2026 + 6, 0}, "0:00", ReplyProblem::TooSlow,
         std::nullopt, "the round trip took 5.999 seconds, too long for the time to be trusted"},
        {"answer after 4.9 s", [](SntpPacket&) {}, WallTime{kIn2026 + 4, 900}, "0:00", ReplyProblem::None,
         WallTime{kIn2026 + 3, 950}, ""},
    };
    for (const auto& c : cases) {
        SntpPacket p = GoodReply();
        c.change(p);
        const query::ClockDecision d =
            query::DecideSntpClockSetting(p, kSent, c.received, query::ParseTimeOffsetSetting(c.offset));
        EXPECT_EQ(d.problem, c.problem) << c.name;
        EXPECT_EQ(d.target, c.target) << c.name;
        EXPECT_EQ(d.refusalText, c.refusal.empty() ? "" : "\r\nLocal clock not set: " + c.refusal + "\r\n")
            << c.name;
    }
}

TEST(SntpReply, ServerText) {
    EXPECT_EQ(query::SntpServerText(GoodReply(), kIn2026, nullptr),
              "Leap Indicator 0, NTP Version 1, Mode 4\r\n"
              "Stratum Level 2 (Secondary reference)\r\n"
              "Poll Interval 6 (64 seconds), Precision -20 (0.00095 ms)\r\n"
              "Root Delay 62.50 ms, Root Dispersion 31.25 ms\r\n"
              "Reference Identifier 192.168.1.1\r\n"
              "Time server clock was last synchronized on Thursday, March 05, 2026, 07:07:05 UTC\r\n\r\n");

    SntpPacket primary = GoodReply();
    primary.stratum = 1;
    primary.referenceId = {'G', 'P', 'S', 0};
    const std::string primaryText = query::SntpServerText(primary, kIn2026, nullptr);
    EXPECT_NE(primaryText.find("Stratum Level 1 (Primary reference, e.g. radio clock)\r\n"),
              std::string::npos);
    EXPECT_NE(primaryText.find("Reference Identifier GPS\r\n"), std::string::npos);

    // Values no real server sends must still give sane text.
    SntpPacket hostile = GoodReply();
    hostile.stratum = 0;
    hostile.referenceId = {'D', 'E', 0x07, 'Y'};
    hostile.poll = 127;
    hostile.precision = -128;
    hostile.rootDelay = -65536;
    hostile.rootDispersion = 0xFFFFFFFFu;
    hostile.reference = {};
    EXPECT_EQ(
        query::SntpServerText(hostile, kIn2026, nullptr),
        "Leap Indicator 0, NTP Version 1, Mode 4\r\n"
        "Stratum Level 0\r\n"
        "Poll Interval 127 (170141183460469231731687303715884105728 seconds), Precision -128 (0.00000 ms)\r\n"
        "Root Delay -1000.00 ms, Root Dispersion 65535999.98 ms\r\n"
        "Reference Identifier DE.Y\r\n"
        "Time server clock was last synchronized on an unknown date\r\n\r\n");
    hostile.poll = -6;
    hostile.stratum = 16;
    const std::string negativePoll = query::SntpServerText(hostile, kIn2026, nullptr);
    EXPECT_NE(negativePoll.find("\r\nPoll Interval -6 (0 seconds),"), std::string::npos);
    EXPECT_NE(negativePoll.find("Stratum Level 16\r\n"), std::string::npos);
    EXPECT_NE(negativePoll.find("Reference Identifier 68.69.7.89\r\n"), std::string::npos);

    // The reference time is read in the era of the local clock.
    SntpPacket late = GoodReply();
    late.reference = {10, 0};
    EXPECT_NE(query::SntpServerText(late, kRollover + 100, nullptr)
                  .find("synchronized on Thursday, February 07, 2036, 06:28:26 UTC"),
              std::string::npos);
}

TEST(SntpReply, DeltaAndRoundTripTexts) {
    struct DeltaCase {
        double offset;
        const char* text;
    };
    const DeltaCase deltas[] = {
        {0.0125, "Delta (Running slow): 12.500 ms\r\n"},
        {-0.0125, "Delta (Running Fast): 12.500 ms\r\n"},
        {0.0, "Delta (Running Fast): 0.000 ms\r\n"},
        {0.9999, "Delta (Running slow): 999.900 ms\r\n"},
        {1.0, "Delta (Running slow): 1.000000 seconds\r\n"},
        {-3600.5, "Delta (Running Fast): 3600.500000 seconds\r\n"},
    };
    for (const auto& c : deltas)
        EXPECT_EQ(query::SntpDeltaText(c.offset), c.text) << c.offset;

    struct TripCase {
        double seconds;
        int ms;
    };
    const TripCase trips[] = {
        {0.2, 200}, {0.0129, 12}, {-0.0009, 0}, {-0.003, -3}, {1e12, INT32_MAX}, {-1e12, INT32_MIN},
    };
    for (const auto& c : trips)
        EXPECT_EQ(query::SntpRoundTripMilliseconds(c.seconds), c.ms) << c.seconds;
    EXPECT_EQ(query::SntpRoundTripMilliseconds(std::numeric_limits<double>::quiet_NaN()), INT32_MIN);
}

TEST(SntpReply, WholeReply) {
    const std::string header = query::SntpServerText(GoodReply(), kIn2026, nullptr);
    const std::string times = "Server Date & Time: Thursday, March 05, 2026, 07:08:10 UTC\r\n"
                              "Delta (Running slow): 1.480488 seconds\r\n"
                              "Round Trip Time 39 ms\r\n";
    const std::string corrupted = "Received a corrupted response from time server\r\n";
    const std::string rejectedClock = "\r\nLocal clock not set: the time server's reply was rejected\r\n";
    const std::string offsetProblem = query::ParseTimeOffsetSetting("1:00").problemText;
    const std::vector<uint8_t> good = Wire(GoodReply());

    SntpPacket kiss = GoodReply();
    kiss.leapIndicator = 3;
    kiss.stratum = 0;
    kiss.referenceId = {'R', 'A', 'T', 'E'};
    SntpPacket leap = GoodReply();
    leap.leapIndicator = 3;
    SntpPacket zero = GoodReply();
    zero.transmit = {};
    SntpPacket stranger = GoodReply();
    stranger.originate = {};

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool synchronize;
        const char* offset;
        std::string text;
        ReplyProblem problem;
        std::optional<WallTime> target;
        std::string success;
    };
    const Case cases[] = {
        {"47 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1), false, "0:00", corrupted,
         ReplyProblem::Corrupted, std::nullopt, ""},
        {"49 bytes",
         [&] {
             auto v = good;
             v.push_back(0);
             return v;
         }(),
         true, "0:00", corrupted + rejectedClock, ReplyProblem::Corrupted, std::nullopt, ""},
        {"empty", {}, false, "0:00", corrupted, ReplyProblem::Corrupted, std::nullopt, ""},
        {"good, not synchronizing", good, false, "0:00", header + times, ReplyProblem::None, std::nullopt,
         ""},
        {"good, synchronizing", good, true, "0:00", header + times, ReplyProblem::None,
         WallTime{kIn2026 + 1, 520}, "\r\nLocal clock synchronized with time server\r\n"},
        {"offset -1:00", good, true, "-1:00", header + times, ReplyProblem::None,
         WallTime{kIn2026 + 1 - 3600, 520},
         "\r\nLocal clock synchronized with time server (Applying offset -1:00)\r\n"},
        {"offset not understood", good, true, "1:00", header + times + offsetProblem, ReplyProblem::None,
         WallTime{kIn2026 + 1, 520}, "\r\nLocal clock synchronized with time server\r\n"},
        {"kiss-o'-death", Wire(kiss), true, "0:00",
         query::SntpServerText(kiss, kIn2026, nullptr) +
             "The time server's reply was rejected: the server refused to serve the time (stratum 0, kiss "
             "code "
             "\"RATE\")\r\n" +
             rejectedClock,
         ReplyProblem::KissOfDeath, std::nullopt, ""},
        {"unsynchronized", Wire(leap), false, "0:00",
         query::SntpServerText(leap, kIn2026, nullptr) +
             "LI=3, This server is not properly synchronized\r\nSynchronize procedure aborted!\r\n",
         ReplyProblem::LeapAlarm, std::nullopt, ""},
        {"unsynchronized, synchronizing", Wire(leap), true, "0:00",
         query::SntpServerText(leap, kIn2026, nullptr) +
             "LI=3, This server is not properly synchronized\r\nSynchronize procedure aborted!\r\n"
             "\r\nLocal clock not set: the server is not properly synchronized (leap indicator 3)\r\n",
         ReplyProblem::LeapAlarm, std::nullopt, ""},
        {"zero transmit", Wire(zero), true, "0:00",
         query::SntpServerText(zero, kIn2026, nullptr) +
             "The time server's reply was rejected: the reply's transmit time is zero\r\n" + rejectedClock,
         ReplyProblem::ZeroTime, std::nullopt, ""},
        {"not our request", Wire(stranger), false, "0:00",
         query::SntpServerText(stranger, kIn2026, nullptr) +
             "The time server's reply was rejected: the reply does not answer the request that was sent (its "
             "originate time differs)\r\n",
         ReplyProblem::OriginateMismatch, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const query::SntpReplyResult r =
            query::EvaluateSntpReply(c.bytes, kSent, kReceivedAt, c.synchronize, c.offset, nullptr);
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.problem, c.problem) << c.name;
        EXPECT_EQ(r.clockTarget, c.target) << c.name;
        EXPECT_EQ(r.successText, c.success) << c.name;
        EXPECT_EQ(r.measured, c.problem == ReplyProblem::None) << c.name;
    }
}

TEST(SntpReply, SlowAnswerIsShownButDoesNotSetTheClock) {
    const query::SntpReplyResult r =
        query::EvaluateSntpReply(Wire(GoodReply()), kSent, {kIn2026 + 8, 0}, true, "0:00", nullptr);
    EXPECT_TRUE(r.measured);
    EXPECT_EQ(r.problem, ReplyProblem::TooSlow);
    EXPECT_FALSE(r.clockTarget);
    EXPECT_NE(
        r.text.find("Round Trip Time 7999 ms\r\n"
                    "\r\nLocal clock not set: the round trip took 7.999 seconds, too long for the time to be "
                    "trusted\r\n"),
        std::string::npos);
}

TEST(SntpReply, RequestAndReplyAcrossThe2036Rollover) {
    // Sent 0.5 s before the wrap and read at it, answered in the next era by a server 2 s ahead.
    const WallTime sentAt{kRollover - 1, 500};
    const NtpTimestamp sent = query::NtpFromWallTime(sentAt);
    EXPECT_EQ(sent.seconds, 0xFFFFFFFFu);
    SntpPacket p = GoodReply();
    p.originate = sent;
    p.receive = Shift(sent, 2.25);
    p.transmit = Shift(sent, 2.25);
    const query::SntpReplyResult r =
        query::EvaluateSntpReply(Wire(p), sent, {kRollover, 0}, true, "0:00", nullptr);
    ASSERT_EQ(r.problem, ReplyProblem::None);
    EXPECT_NEAR(r.measurement.offset, 2.0, 1e-6);
    EXPECT_NEAR(r.measurement.roundTrip, 0.5, 1e-6);
    EXPECT_EQ(r.clockTarget, (WallTime{kRollover + 2, 0}));
    EXPECT_NE(r.text.find("Server Date & Time: Thursday, February 07, 2036, 06:28:17 UTC\r\n"),
              std::string::npos);
}

} // namespace
