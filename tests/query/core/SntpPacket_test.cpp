#include "query/core/SntpPacket.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SntpPacket, RequestCarriesOnlyTheModeByteAndTheTransmitTime) {
    const query::SntpPacketBytes b = query::BuildSntpRequest({0xED53AA59u, 0x80000001u});
    std::vector<uint8_t> expected(48, 0);
    expected[0] = 0x0B; // leap 0, version 1, mode 3
    const uint8_t transmit[] = {0xED, 0x53, 0xAA, 0x59, 0x80, 0x00, 0x00, 0x01};
    std::copy(std::begin(transmit), std::end(transmit), expected.begin() + 40);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.end()), expected);

    const auto parsed = query::ParseSntpPacket(b);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->mode, query::kSntpModeClient);
    EXPECT_EQ(parsed->version, 1);
    EXPECT_EQ(parsed->transmit, (query::NtpTimestamp{0xED53AA59u, 0x80000001u}));
}

TEST(SntpPacket, OnlyFortyEightBytesParse) {
    const std::vector<uint8_t> bytes(64, 0x24);
    for (size_t n : {0u, 1u, 47u, 49u, 64u})
        EXPECT_FALSE(query::ParseSntpPacket({bytes.data(), n})) << n;
    EXPECT_TRUE(query::ParseSntpPacket({bytes.data(), 48}));
}

TEST(SntpPacket, FieldsAreBigEndianAndSignedWhereTheyShouldBe) {
    const uint8_t wire[48] = {
        0xE4,                                   // leap 3, version 4, mode 4
        0x10,                                   // stratum 16
        0xFA,                                   // poll -6
        0xEC,                                   // precision -20
        0xFF, 0xFF, 0x80, 0x00,                 // root delay -0.5 s
        0x80, 0x00, 0x00, 0x00,                 // root dispersion 32768 s (unsigned)
        'G',  'P',  'S',  0,                    // reference identifier
        1,    2,    3,    4,    5,  6,  7,  8,  // reference
        9,    10,   11,   12,   13, 14, 15, 16, // originate
        17,   18,   19,   20,   21, 22, 23, 24, // receive
        0xFF, 0xFF, 0xFF, 0xFF, 0,  0,  0,  1,  // transmit
    };
    const auto p = query::ParseSntpPacket(wire);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->leapIndicator, 3);
    EXPECT_EQ(p->version, 4);
    EXPECT_EQ(p->mode, 4);
    EXPECT_EQ(p->stratum, 16);
    EXPECT_EQ(p->poll, -6);
    EXPECT_EQ(p->precision, -20);
    EXPECT_EQ(p->rootDelay, -32768);
    EXPECT_EQ(p->rootDispersion, 0x80000000u);
    EXPECT_EQ(p->referenceId, (std::array<uint8_t, 4>{'G', 'P', 'S', 0}));
    EXPECT_EQ(p->reference, (query::NtpTimestamp{0x01020304u, 0x05060708u}));
    EXPECT_EQ(p->originate, (query::NtpTimestamp{0x090A0B0Cu, 0x0D0E0F10u}));
    EXPECT_EQ(p->receive, (query::NtpTimestamp{0x11121314u, 0x15161718u}));
    EXPECT_EQ(p->transmit, (query::NtpTimestamp{0xFFFFFFFFu, 1u}));

    const query::SntpPacketBytes again = query::EncodeSntpPacket(*p);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), std::begin(wire)));
}

} // namespace
