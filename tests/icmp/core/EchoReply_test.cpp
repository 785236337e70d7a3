#include "icmp/core/EchoReply.h"

#include "icmp/core/EchoPacket.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using icmp::ReplyStatus;

constexpr uint8_t kOurIndex = 7;
constexpr std::array<uint8_t, 4> kHost = {127, 0, 0, 1};
constexpr std::array<uint8_t, 4> kRouter = {10, 9, 8, 1};

// An IPv4 datagram without options around payload.
Bytes Ipv4(std::array<uint8_t, 4> source, uint8_t ttl, const Bytes& payload, uint8_t protocol = 1) {
    Bytes d(20);
    const size_t total = 20 + payload.size();
    d[0] = 0x45;
    d[2] = static_cast<uint8_t>(total >> 8);
    d[3] = static_cast<uint8_t>(total & 0xff);
    d[8] = ttl;
    d[9] = protocol;
    for (size_t i = 0; i < 4; ++i) {
        d[12 + i] = source[i];
        d[16 + i] = 192;
    }
    d.insert(d.end(), payload.begin(), payload.end());
    return d;
}

// An ICMP message of type and code with the bytes after the checksum, checksum filled in.
Bytes Icmp(uint8_t type, uint8_t code, const Bytes& rest) {
    Bytes m = {type, code, 0, 0};
    m.insert(m.end(), rest.begin(), rest.end());
    const uint16_t sum = icmp::ICMPCheckSum(m);
    m[2] = static_cast<uint8_t>(sum >> 8);
    m[3] = static_cast<uint8_t>(sum & 0xff);
    return m;
}

Bytes EchoRequest(uint32_t key, uint8_t index = kOurIndex, uint8_t counter = 1) {
    return icmp::BuildEchoRequest({counter, index, key}, Bytes(32, 0x41));
}

// What the host sends back for one of our requests: the same message with type 0.
Bytes EchoReply(uint32_t key, uint8_t index = kOurIndex, uint8_t counter = 1) {
    const Bytes request = EchoRequest(key, index, counter);
    return Ipv4(kHost, 64, Icmp(0, 0, Bytes(request.begin() + 4, request.end())));
}

// An ICMP error from the router quoting the datagram that carried quotedIcmp (all of it, as
// Linux does; at least the first 8 bytes are quoted by any router).
Bytes IcmpError(uint8_t type, uint8_t code, const Bytes& quotedIcmp, uint8_t quotedProtocol = 1) {
    Bytes rest = {0, 0, 0, 0};
    const Bytes quoted = Ipv4({192, 168, 1, 2}, 1, quotedIcmp, quotedProtocol);
    rest.insert(rest.end(), quoted.begin(), quoted.end());
    return Ipv4(kRouter, 254, Icmp(type, code, rest));
}

Bytes WithByte(Bytes d, size_t at, uint8_t value) {
    d[at] = value;
    return d;
}

Bytes Prefix(Bytes d, size_t n) {
    d.resize(n);
    return d;
}

Bytes Cut(Bytes d, size_t n) {
    d.resize(d.size() - n);
    return d;
}

// Recomputes the outer ICMP checksum after a test changed the message on purpose.
Bytes Rechecksummed(Bytes d) {
    d[22] = d[23] = 0;
    const uint16_t sum = icmp::ICMPCheckSum(std::span<const uint8_t>(d).subspan(20));
    d[22] = static_cast<uint8_t>(sum >> 8);
    d[23] = static_cast<uint8_t>(sum & 0xff);
    return d;
}

struct MatchCase {
    const char* name;
    uint32_t sentKey;   // the one echo this engine has out
    uint32_t sendClock; // when it left
    uint32_t now;       // when the datagram arrived
    Bytes datagram;
    ReplyStatus status;
    uint16_t slot = 0;
    uint32_t elapsed = 0;
    bool quoted = false;
};

TEST(EchoReply, Matching) {
    const Bytes timeExceeded = IcmpError(11, 0, EchoRequest(5));
    const MatchCase cases[] = {
        {"own reply", 5, 1000, 1012, EchoReply(5), ReplyStatus::Matched, 5, 12},
        {"own reply after the clock wrapped", 5, 0xfffffff0, 0x0c, EchoReply(5), ReplyStatus::Matched, 5,
         0x1c},
        {"own reply, send time above 2^31", 5, 0x90000000, 0x90000021, EchoReply(5), ReplyStatus::Matched, 5,
         0x21},
        {"own reply, sent at clock 0", 5, 0, 3, EchoReply(5), ReplyStatus::Matched, 5, 3},
        {"late reply of the task's previous echo", 5, 100, 150, EchoReply(5, kOurIndex, 200),
         ReplyStatus::Matched, 5, 50},
        {"key past 65,535 (continuous run)", 65536 + 5, 100, 110, EchoReply(65536 + 5), ReplyStatus::Matched,
         5, 10},
        {"key far past 65,535", 7 * 65536 + 300, 1, 2, EchoReply(300), ReplyStatus::Matched, 300, 1},
        {"reply of another program", 5, 100, 110, EchoReply(5, kOurIndex + 1), ReplyStatus::OtherProgram},
        {"reply of an earlier run (key not sent in this run)", 0, 100, 110, EchoReply(3),
         ReplyStatus::NotOutstanding},
        {"reply for a key beyond every slot", 0, 100, 110, EchoReply(60000), ReplyStatus::NotOutstanding},
        {"time exceeded quoting own echo", 5, 0x90000000, 0x90000020, timeExceeded, ReplyStatus::Matched, 5,
         0x20, true},
        {"time exceeded after the clock wrapped", 5, 0xffffff00, 0x10, timeExceeded, ReplyStatus::Matched, 5,
         0x110, true},
        {"host unreachable quoting own echo", 5, 40, 90, IcmpError(3, 1, EchoRequest(5)),
         ReplyStatus::Matched, 5, 50, true},
        {"unreachable quoting only 8 bytes of the echo", 5, 40, 90,
         IcmpError(3, 3, Prefix(EchoRequest(5), 8)), ReplyStatus::Matched, 5, 50, true},
        {"time exceeded quoting another program's echo", 5, 1, 2, IcmpError(11, 0, EchoRequest(5, 99)),
         ReplyStatus::OtherProgram},
        {"time exceeded quoting a UDP datagram", 5, 1, 2,
         IcmpError(11, 0, Bytes{0x13, 0x88, 0x00, 0x35, 0x00, 0x10, 0x07, 0x05}, 17),
         ReplyStatus::NoQuotedEcho},
        {"error quoting an echo reply, not a request", 5, 1, 2,
         IcmpError(3, 1, WithByte(EchoRequest(5), 0, 0)), ReplyStatus::NoQuotedEcho},
        {"error quoting a datagram with IP options", 5, 1, 2, Rechecksummed(WithByte(timeExceeded, 28, 0x46)),
         ReplyStatus::NoQuotedEcho},
        {"error cut before the quoted sequence", 5, 1, 2, IcmpError(11, 0, Prefix(EchoRequest(5), 7)),
         ReplyStatus::NoQuotedEcho},
        {"own echo request seen on loopback", 5, 1, 2, Ipv4(kHost, 64, EchoRequest(5)),
         ReplyStatus::NotAReply},
        {"timestamp reply", 5, 1, 2, Ipv4(kHost, 64, Icmp(14, 0, Bytes(16, 0))), ReplyStatus::NotAReply},
        {"empty", 5, 1, 2, {}, ReplyStatus::TooShort},
        {"IP header only", 5, 1, 2, Prefix(EchoReply(5), 20), ReplyStatus::TooShort},
        {"one byte short of the sequence", 5, 1, 2, Prefix(EchoReply(5), 27), ReplyStatus::TooShort},
        {"IP options", 5, 1, 2, WithByte(EchoReply(5), 0, 0x46), ReplyStatus::NotPlainIpv4},
        {"IPv6 version nibble", 5, 1, 2, WithByte(EchoReply(5), 0, 0x60), ReplyStatus::NotPlainIpv4},
        {"not ICMP", 5, 1, 2, WithByte(EchoReply(5), 9, 17), ReplyStatus::NotIcmp},
        {"wrong checksum", 5, 1, 2, WithByte(EchoReply(5), 22, 0), ReplyStatus::BadChecksum},
        {"data corrupted in transit", 5, 1, 2, WithByte(EchoReply(5), 40, 0x42), ReplyStatus::BadChecksum},
        {"reply truncated in transit", 5, 1, 2, Cut(EchoReply(5), 2), ReplyStatus::BadChecksum},
        {"identifier corrupted to ours", 5, 1, 2, WithByte(EchoReply(5, 8), 25, kOurIndex),
         ReplyStatus::BadChecksum},
        {"error with a corrupt quote", 5, 1, 2, WithByte(timeExceeded, 54, 6), ReplyStatus::BadChecksum},
    };
    for (const auto& c : cases) {
        icmp::EchoTable table(kOurIndex);
        table.MarkSent(c.sentKey, c.sendClock);
        const icmp::EchoMatch m = table.GetMessageIndex(c.datagram, c.now);
        EXPECT_EQ(m.status, c.status) << c.name << ": " << icmp::ReplyStatusName(m.status);
        if (c.status != ReplyStatus::Matched) continue;
        EXPECT_EQ(m.slot, c.slot) << c.name;
        EXPECT_EQ(m.elapsed, c.elapsed) << c.name;
        EXPECT_EQ(m.datagram.quoted, c.quoted) << c.name;
        EXPECT_EQ(m.datagram.identifierHigh, kOurIndex) << c.name;
        EXPECT_TRUE(icmp::IsSequenceOf(c.sentKey, m.datagram.sequence)) << c.name;
    }
}

TEST(EchoReply, ReadsWhatTheRowShows) {
    icmp::EchoTable table(kOurIndex);
    table.MarkSent(5, 0);
    const auto reply = table.GetMessageIndex(EchoReply(5, kOurIndex, 42), 1);
    ASSERT_TRUE(reply.Matched());
    EXPECT_EQ(reply.datagram.source, kHost);
    EXPECT_EQ(reply.datagram.ttl, 64);
    EXPECT_EQ(reply.datagram.type, 0);
    EXPECT_EQ(reply.datagram.identifierLow, 42);

    // An error names the router that sent it, with its own type and code.
    const auto error = table.GetMessageIndex(IcmpError(3, 13, EchoRequest(5)), 1);
    ASSERT_TRUE(error.Matched());
    EXPECT_EQ(error.datagram.source, kRouter);
    EXPECT_EQ(error.datagram.ttl, 254);
    EXPECT_EQ(error.datagram.type, 3);
    EXPECT_EQ(error.datagram.code, 13);
}

TEST(EchoReply, SlotAnswersOnlyBetweenSendAndNextBuild) {
    icmp::EchoTable table(kOurIndex);
    const Bytes reply = EchoReply(2);
    table.Prepare(2); // being built: a reply to the previous echo must not be timed against it
    EXPECT_EQ(table.GetMessageIndex(reply, 10).status, ReplyStatus::NotOutstanding);
    table.MarkSent(2, 10);
    EXPECT_TRUE(table.GetMessageIndex(reply, 15).Matched());
    EXPECT_TRUE(table.GetMessageIndex(reply, 16).Matched()); // a duplicate: the view counts one
    table.Cancel(2);                                         // the send failed
    EXPECT_EQ(table.GetMessageIndex(reply, 20).status, ReplyStatus::NotOutstanding);
    EXPECT_FALSE(table.IsOutstanding(2));
}

TEST(EchoReply, LongRunKeepsMatchingEveryKey) {
    // A continuous run reuses slots as keys pass 65,535; every echo's own reply must match.
    icmp::EchoTable table(kOurIndex);
    for (uint32_t key : {0u, 1u, 65535u, 65536u, 65537u, 131072u + 9u, 0xfffffffeu, 0xffffffffu}) {
        table.MarkSent(key, key * 3);
        const auto m = table.GetMessageIndex(EchoReply(key), key * 3 + 4);
        ASSERT_TRUE(m.Matched()) << key << ": " << icmp::ReplyStatusName(m.status);
        EXPECT_EQ(m.slot, icmp::SequenceOf(key)) << key;
        EXPECT_EQ(m.elapsed, 4u) << key;
        EXPECT_TRUE(icmp::IsSequenceOf(key, m.slot)) << key;
    }
}

TEST(EchoReply, ParseAloneDoesNotNeedATable) {
    const auto parsed = icmp::ParseIcmpDatagram(IcmpError(11, 1, EchoRequest(0x1234, 200, 9)));
    ASSERT_EQ(parsed.status, ReplyStatus::Matched);
    EXPECT_TRUE(parsed.datagram.quoted);
    EXPECT_EQ(parsed.datagram.identifierHigh, 200);
    EXPECT_EQ(parsed.datagram.identifierLow, 9);
    EXPECT_EQ(parsed.datagram.sequence, 0x1234);
}

} // namespace
