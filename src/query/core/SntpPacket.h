// The 48-byte SNTP packet (RFC 4330): the request the client sends and the fields of a reply.
// All fields are big-endian; timestamps are NTP timestamps (seconds since 1900, binary fraction).
#pragma once

#include "query/core/TimeConvert.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace query {

inline constexpr size_t kSntpPacketBytes = 48;
// Leap indicator 0, version 1, mode 3 (client).
inline constexpr uint8_t kSntpRequestFirstByte = 0x0B;
inline constexpr int kSntpModeClient = 3;
inline constexpr int kSntpModeServer = 4;
inline constexpr int kSntpLeapAlarm = 3; // the server's clock is not synchronised

using SntpPacketBytes = std::array<uint8_t, kSntpPacketBytes>;

struct SntpPacket {
    int leapIndicator = 0;       // bits 7-6 of byte 0
    int version = 0;             // bits 5-3
    int mode = 0;                // bits 2-0
    int stratum = 0;             // 0 kiss-o'-death, 1 primary, 2-15 secondary, 16+ unsynchronised
    int poll = 0;                // signed power of two, seconds
    int precision = 0;           // signed power of two, seconds
    int32_t rootDelay = 0;       // signed 16.16 seconds
    uint32_t rootDispersion = 0; // unsigned 16.16 seconds
    std::array<uint8_t, 4> referenceId{};
    NtpTimestamp reference; // when the server's clock was last set
    NtpTimestamp originate; // T1: our request's transmit time, echoed
    NtpTimestamp receive;   // T2: when the server received the request
    NtpTimestamp transmit;  // T3: when the server sent the reply

    bool operator==(const SntpPacket&) const = default;
};

// The client request: first byte 0x0B, every other field zero but the transmit time, which the
// reply must echo as its originate time.
[[nodiscard]] SntpPacketBytes BuildSntpRequest(NtpTimestamp transmit);

// Fields of a packet; nothing unless it is exactly 48 bytes.
[[nodiscard]] std::optional<SntpPacket> ParseSntpPacket(std::span<const uint8_t> bytes);
// The wire form of a packet (fields out of range are masked to their bit width).
[[nodiscard]] SntpPacketBytes EncodeSntpPacket(const SntpPacket& packet);

} // namespace query
