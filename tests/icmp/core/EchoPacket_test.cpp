#include "icmp/core/EchoPacket.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct ChecksumCase {
    const char* name;
    Bytes data;
    uint16_t expected;
};

TEST(EchoPacket, ChecksumKnownValues) {
    const ChecksumCase cases[] = {
        // RFC 1071 section 3: the sum of these words is ddf2, so the checksum is its complement.
        {"rfc1071 example", {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7}, 0x220d},
        {"empty", {}, 0xffff},
        {"single byte is its high half", {0x01}, 0xfeff},
        // The same words without the last byte: f6 pairs with an implied zero.
        {"odd length pads with zero", {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6}, 0x2304},
        {"end-around carry", {0xff, 0xff, 0x00, 0x01}, 0xfffe},
        {"all ones", {0xff, 0xff, 0xff, 0xff}, 0x0000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(icmp::ICMPCheckSum(c.data), c.expected) << c.name;
}

TEST(EchoPacket, ChecksumOfLargestPacketKeepsEveryCarry) {
    // 65,536 data bytes plus the header: 32,772 words of ffff would overflow a naive 16-bit fold.
    const Bytes big(8 + 65536, 0xff);
    EXPECT_EQ(icmp::ICMPCheckSum(big), 0x0000);
    Bytes almost(8 + 65536, 0xff);
    almost.back() = 0xfe;
    EXPECT_EQ(icmp::ICMPCheckSum(almost), 0x0001);
}

TEST(EchoPacket, OddLengthsCountTrailingZeroButDoNotSendIt) {
    for (size_t size : {1u, 3u, 7u, 31u, 33u, 1001u}) {
        const Bytes data(size, 0x5a);
        const Bytes packet = icmp::BuildEchoRequest({1, 2, 3}, data);
        EXPECT_EQ(packet.size(), 8 + size) << size; // no padding byte on the wire
        Bytes padded = packet;
        padded.push_back(0);
        EXPECT_EQ(icmp::ICMPCheckSum(padded), icmp::ICMPCheckSum(packet)) << size;
        EXPECT_EQ(icmp::ICMPCheckSum(packet), 0) << size; // a receiver's verification passes
    }
}

TEST(EchoPacket, RequestLayout) {
    // Key 0x10203 travels as sequence 0x0203, low byte first; the checksum was worked by hand:
    // 0800 + 0703 + 0302 + 4141 + 4141 = 9487, complement 6b78.
    const Bytes data(4, 0x41);
    const Bytes packet = icmp::BuildEchoRequest({7, 3, 0x10203}, data);
    const Bytes expected = {0x08, 0x00, 0x6b, 0x78, 0x07, 0x03, 0x03, 0x02, 0x41, 0x41, 0x41, 0x41};
    EXPECT_EQ(packet, expected);
}

TEST(EchoPacket, SequenceUsesLowSixteenBitsOfAnyKey) {
    struct Case {
        uint32_t key;
        uint16_t sequence;
    };
    const Case cases[] = {{0, 0},     {65535, 65535},     {65536, 0},
                          {65537, 1}, {3 * 65536 + 9, 9}, {0xffffffff, 0xffff}};
    for (const auto& c : cases) {
        EXPECT_EQ(icmp::SequenceOf(c.key), c.sequence) << c.key;
        EXPECT_TRUE(icmp::IsSequenceOf(c.key, c.sequence)) << c.key;
        EXPECT_FALSE(icmp::IsSequenceOf(c.key, static_cast<uint16_t>(c.sequence + 1))) << c.key;
        const Bytes packet = icmp::BuildEchoRequest({1, 1, c.key}, {});
        EXPECT_EQ(packet[6] | packet[7] << 8, c.sequence) << c.key;
    }
}

TEST(EchoPacket, SendCounterRunsFromOneTo255) {
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 1}, {1, 2}, {254, 255}, {255, 1}};
    for (const auto& [before, after] : cases)
        EXPECT_EQ(icmp::NextSendCounter(before), after) << int(before);
}

struct FillerCase {
    const char* name;
    const char* setting;
    std::optional<std::string> file; // bytes read from the file the setting names
    size_t length;
    Bytes expected;
};

TEST(EchoPacket, DataFiller) {
    const FillerCase cases[] = {
        {"letter A", "0x41", std::nullopt, 5, Bytes(5, 'A')},
        {"default setting", "0xAA", std::nullopt, 3, Bytes(3, 0xaa)},
        {"single digit", "0x7", std::nullopt, 2, Bytes(2, 0x07)},
        {"low 8 bits of a wider number", "0x1FF", std::nullopt, 2, Bytes(2, 0xff)},
        {"negative wraps", "0x-1", std::nullopt, 2, Bytes(2, 0xff)},
        {"blank before digits", "0x 41", std::nullopt, 2, Bytes(2, 0x41)},
        {"second prefix", "0x0x41", std::nullopt, 2, Bytes(2, 0x41)},
        {"trailing text ignored", "0x41zz", std::nullopt, 2, Bytes(2, 0x41)},
        {"no prefix falls back to default", "41", std::nullopt, 2, Bytes(2, 0xaa)},
        {"upper-case prefix is not the format", "0X41", std::nullopt, 2, Bytes(2, 0xaa)},
        {"no digits falls back to default", "0xZZ", std::nullopt, 2, Bytes(2, 0xaa)},
        {"empty setting falls back to default", "", std::nullopt, 2, Bytes(2, 0xaa)},
        {"zero length", "0x41", std::nullopt, 0, {}},
        {"3-byte file, Packet Size 8", "data.bin", std::string("abc"), 8, {'a', 'b', 'c', 0, 0, 0, 0, 0}},
        {"file longer than the data", "data.bin", std::string("abcdef"), 4, {'a', 'b', 'c', 'd'}},
        {"empty file", "data.bin", std::string(), 3, Bytes(3, 0)},
        {"a file wins over a byte-looking name", "0x41", std::string("z"), 2, {'z', 0}},
        {"binary file", "f", std::string("\0\xff", 2), 3, {0x00, 0xff, 0x00}},
    };
    for (const auto& c : cases) {
        const auto filler = icmp::DataFiller::FromSetting(c.setting, c.file);
        EXPECT_EQ(filler.Data(c.length), c.expected) << c.name;
    }
}

TEST(EchoPacket, FilledRequestCarriesFillerAfterHeader) {
    // The filler file of three bytes with Packet Size 8, as the engine builds it for each echo.
    const auto filler = icmp::DataFiller::FromFile("xyz");
    const Bytes packet = icmp::BuildEchoRequest({9, 4, 2}, filler.Data(8));
    ASSERT_EQ(packet.size(), 16u);
    EXPECT_EQ(Bytes(packet.begin() + 8, packet.end()), (Bytes{'x', 'y', 'z', 0, 0, 0, 0, 0}));
    EXPECT_EQ(icmp::ICMPCheckSum(packet), 0);
}

} // namespace
