#include "query/core/SntpPacket.h"

namespace query {
namespace {

uint32_t Read32(std::span<const uint8_t> b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

NtpTimestamp ReadTimestamp(std::span<const uint8_t> b, size_t at) {
    return {Read32(b, at), Read32(b, at + 4)};
}

void Write32(SntpPacketBytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v >> 24);
    b[at + 1] = static_cast<uint8_t>(v >> 16);
    b[at + 2] = static_cast<uint8_t>(v >> 8);
    b[at + 3] = static_cast<uint8_t>(v);
}

void WriteTimestamp(SntpPacketBytes& b, size_t at, NtpTimestamp t) {
    Write32(b, at, t.seconds);
    Write32(b, at + 4, t.fraction);
}

} // namespace

SntpPacketBytes BuildSntpRequest(NtpTimestamp transmit) {
    SntpPacketBytes b{};
    b[0] = kSntpRequestFirstByte;
    WriteTimestamp(b, 40, transmit);
    return b;
}

std::optional<SntpPacket> ParseSntpPacket(std::span<const uint8_t> bytes) {
    if (bytes.size() != kSntpPacketBytes) return std::nullopt;
    SntpPacket p;
    p.leapIndicator = bytes[0] >> 6;
    p.version = (bytes[0] >> 3) & 7;
    p.mode = bytes[0] & 7;
    p.stratum = bytes[1];
    p.poll = static_cast<int8_t>(bytes[2]);
    p.precision = static_cast<int8_t>(bytes[3]);
    p.rootDelay = static_cast<int32_t>(Read32(bytes, 4));
    p.rootDispersion = Read32(bytes, 8);
    for (size_t i = 0; i < 4; ++i)
        p.referenceId[i] = bytes[12 + i];
    p.reference = ReadTimestamp(bytes, 16);
    p.originate = ReadTimestamp(bytes, 24);
    p.receive = ReadTimestamp(bytes, 32);
    p.transmit = ReadTimestamp(bytes, 40);
    return p;
}

SntpPacketBytes EncodeSntpPacket(const SntpPacket& p) {
    SntpPacketBytes b{};
    b[0] = static_cast<uint8_t>(((p.leapIndicator & 3) << 6) | ((p.version & 7) << 3) | (p.mode & 7));
    b[1] = static_cast<uint8_t>(p.stratum);
    b[2] = static_cast<uint8_t>(p.poll);
    b[3] = static_cast<uint8_t>(p.precision);
    Write32(b, 4, static_cast<uint32_t>(p.rootDelay));
    Write32(b, 8, p.rootDispersion);
    for (size_t i = 0; i < 4; ++i)
        b[12 + i] = p.referenceId[i];
    WriteTimestamp(b, 16, p.reference);
    WriteTimestamp(b, 24, p.originate);
    WriteTimestamp(b, 32, p.receive);
    WriteTimestamp(b, 40, p.transmit);
    return b;
}

} // namespace query
