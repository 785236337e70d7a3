#include "icmp/core/EchoReply.h"

#include "icmp/core/EchoPacket.h"

namespace icmp {
namespace {

constexpr uint8_t kPlainIpv4 = 0x45;
constexpr uint8_t kProtocolIcmp = 1;
constexpr size_t kProtocolOffset = 9;
constexpr size_t kIcmpOffset = kIpHeaderBytes;                         // 20
constexpr size_t kQuotedIpOffset = kIcmpOffset + kIcmpHeaderBytes;     // 28
constexpr size_t kQuotedIcmpOffset = kQuotedIpOffset + kIpHeaderBytes; // 48
constexpr size_t kReplyBytes = kQuotedIpOffset;                        // 28: up to the sequence
constexpr size_t kErrorBytes = kQuotedIcmpOffset + kIcmpHeaderBytes;   // 56: up to the quoted sequence

// Identifier and sequence of the ICMP echo header that starts at offset.
void ReadIdentity(std::span<const uint8_t> d, size_t offset, IcmpDatagram& out) {
    out.identifierLow = d[offset + 4];
    out.identifierHigh = d[offset + 5];
    out.sequence = static_cast<uint16_t>(d[offset + 6] | d[offset + 7] << 8);
}

} // namespace

const char* ReplyStatusName(ReplyStatus s) {
    switch (s) {
    case ReplyStatus::Matched:
        return "matched";
    case ReplyStatus::TooShort:
        return "too short";
    case ReplyStatus::NotPlainIpv4:
        return "not IPv4 without options";
    case ReplyStatus::NotIcmp:
        return "not ICMP";
    case ReplyStatus::BadChecksum:
        return "bad checksum";
    case ReplyStatus::NotAReply:
        return "not a reply";
    case ReplyStatus::NoQuotedEcho:
        return "no quoted echo request";
    case ReplyStatus::OtherProgram:
        return "other program";
    case ReplyStatus::NotOutstanding:
        return "not outstanding";
    }
    return "?";
}

bool IsIcmpErrorType(uint8_t type) {
    return type == 3 || type == 4 || type == 5 || type == 11 || type == 12;
}

ParsedDatagram ParseIcmpDatagram(std::span<const uint8_t> d) {
    ParsedDatagram r;
    if (d.size() < kReplyBytes) return r;
    if (d[0] != kPlainIpv4) {
        r.status = ReplyStatus::NotPlainIpv4;
        return r;
    }
    if (d[kProtocolOffset] != kProtocolIcmp) {
        r.status = ReplyStatus::NotIcmp;
        return r;
    }
    IcmpDatagram& g = r.datagram;
    g.ttl = d[8];
    for (size_t i = 0; i < 4; ++i)
        g.source[i] = d[12 + i];
    g.type = d[kIcmpOffset];
    g.code = d[kIcmpOffset + 1];
    // The checksum covers the whole ICMP message as received; a message cut short in transit or
    // altered fails here rather than being read as something it is not.
    if (ICMPCheckSum(d.subspan(kIcmpOffset)) != 0) {
        r.status = ReplyStatus::BadChecksum;
        return r;
    }
    if (g.type == kIcmpEchoReply) {
        ReadIdentity(d, kIcmpOffset, g);
        r.status = ReplyStatus::Matched;
        return r;
    }
    if (!IsIcmpErrorType(g.type)) {
        r.status = ReplyStatus::NotAReply;
        return r;
    }
    if (d.size() < kErrorBytes || d[kQuotedIpOffset] != kPlainIpv4 ||
        d[kQuotedIpOffset + kProtocolOffset] != kProtocolIcmp || d[kQuotedIcmpOffset] != kIcmpEchoRequest) {
        r.status = ReplyStatus::NoQuotedEcho;
        return r;
    }
    g.quoted = true;
    ReadIdentity(d, kQuotedIcmpOffset, g);
    r.status = ReplyStatus::Matched;
    return r;
}

EchoTable::Slot& EchoTable::SlotFor(uint32_t taskKey) {
    const size_t index = SequenceOf(taskKey);
    if (index >= m_slots.size()) m_slots.resize(index + 1);
    return m_slots[index];
}

void EchoTable::Prepare(uint32_t taskKey) {
    SlotFor(taskKey) = Slot{};
}

void EchoTable::MarkSent(uint32_t taskKey, uint32_t clock) {
    SlotFor(taskKey) = Slot{clock, true};
}

void EchoTable::Cancel(uint32_t taskKey) {
    const size_t index = SequenceOf(taskKey);
    if (index < m_slots.size()) m_slots[index] = Slot{};
}

bool EchoTable::IsOutstanding(uint32_t taskKey) const {
    const size_t index = SequenceOf(taskKey);
    return index < m_slots.size() && m_slots[index].outstanding;
}

EchoMatch EchoTable::GetMessageIndex(std::span<const uint8_t> datagram, uint32_t now) const {
    const ParsedDatagram parsed = ParseIcmpDatagram(datagram);
    EchoMatch m;
    m.status = parsed.status;
    m.datagram = parsed.datagram;
    if (parsed.status != ReplyStatus::Matched) return m;
    if (parsed.datagram.identifierHigh != m_identifierHigh) {
        m.status = ReplyStatus::OtherProgram;
        return m;
    }
    const uint16_t slot = parsed.datagram.sequence;
    if (slot >= m_slots.size() || !m_slots[slot].outstanding) {
        m.status = ReplyStatus::NotOutstanding;
        return m;
    }
    m.slot = slot;
    m.elapsed = now - m_slots[slot].sendTime; // the clock wraps at 32 bits; so does the difference
    return m;
}

} // namespace icmp
