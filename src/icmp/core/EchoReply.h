// Reading what a raw ICMP socket receives (whole IPv4 datagrams, header included) and matching it
// to the echoes this engine has outstanding. Every datagram is outside input: anything short,
// corrupt, foreign or not an answer is rejected with its reason, never read past its end.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace icmp {

// Why a datagram was or was not taken as the answer to one of our echoes.
enum class ReplyStatus {
    Matched,
    TooShort,       // less than an IPv4 header and an ICMP header with identifier and sequence
    NotPlainIpv4,   // first byte is not 0x45 (IPv4, 20-byte header, no options)
    NotIcmp,        // the IP protocol field is not ICMP
    BadChecksum,    // the ICMP checksum does not add up: a corrupt or truncated message
    NotAReply,      // an echo request (our own, seen on loopback) or another non-error type
    NoQuotedEcho,   // an ICMP error that does not quote a plain IPv4 ICMP echo request
    OtherProgram,   // the identifier's second byte is not this client's index
    NotOutstanding, // no echo with that sequence has been sent by this engine
};

[[nodiscard]] const char* ReplyStatusName(ReplyStatus s);

// The fields of a received datagram that the view shows, and the identity of the echo it
// answers: the datagram's own header for an echo reply, the quoted request for an ICMP error.
struct IcmpDatagram {
    std::array<uint8_t, 4> source{}; // bytes 12..15, network order
    uint8_t ttl = 0;                 // byte 8
    uint8_t type = 0;                // byte 20
    uint8_t code = 0;                // byte 21
    bool quoted = false;             // identity read from the quoted echo request of an error
    uint8_t identifierLow = 0;       // the send counter of the echo
    uint8_t identifierHigh = 0;      // the client index of the echo
    uint16_t sequence = 0;           // low byte first on the wire
};

struct ParsedDatagram {
    ReplyStatus status = ReplyStatus::TooShort;
    IcmpDatagram datagram{};
};

// ICMP types that quote the datagram that caused them (destination unreachable, source quench,
// redirect, time exceeded, parameter problem).
[[nodiscard]] bool IsIcmpErrorType(uint8_t type);

// Reads one received datagram. An echo reply (type 0) answers by its own identifier and sequence;
// an ICMP error answers only through the quoted header of an ICMP echo request; every other type
// (our own echo requests above all) is NotAReply. On success status is Matched, meaning "an
// answer to some echo", not yet "to one of ours".
[[nodiscard]] ParsedDatagram ParseIcmpDatagram(std::span<const uint8_t> datagram);

struct EchoMatch {
    ReplyStatus status = ReplyStatus::TooShort;
    IcmpDatagram datagram{}; // filled as far as parsing got
    uint16_t slot = 0;       // the low 16 bits of the answered task key
    uint32_t elapsed = 0;    // clock units since that echo left (32-bit, wrapping)

    [[nodiscard]] bool Matched() const { return status == ReplyStatus::Matched; }
};

// The echo engine's record of its outstanding echoes: one slot per sequence number, indexed by the
// task key's low 16 bits. Owned and used by the engine thread alone.
class EchoTable {
public:
    explicit EchoTable(uint8_t identifierHigh) : m_identifierHigh(identifierHigh) {}

    [[nodiscard]] uint8_t IdentifierHigh() const { return m_identifierHigh; }

    // While the next echo of taskKey is being built its slot answers nothing; MarkSent arms it
    // with the clock value read just before sendto (any value, 0 and wrapped ones included).
    void Prepare(uint32_t taskKey);
    void MarkSent(uint32_t taskKey, uint32_t clock);
    // A failed send: nothing can answer it.
    void Cancel(uint32_t taskKey);

    [[nodiscard]] bool IsOutstanding(uint32_t taskKey) const;

    // Matches a received datagram, read at clock value now. An echo stays matchable after an
    // answer (an ICMP error may precede the echo reply; the view counts one answer per echo), and
    // the send counter takes no part, so a late reply to the task's previous echo matches too.
    [[nodiscard]] EchoMatch GetMessageIndex(std::span<const uint8_t> datagram, uint32_t now) const;

private:
    struct Slot {
        uint32_t sendTime = 0;
        bool outstanding = false;
    };
    Slot& SlotFor(uint32_t taskKey);

    uint8_t m_identifierHigh;
    std::vector<Slot> m_slots; // grows up to 65,536 entries
};

} // namespace icmp
