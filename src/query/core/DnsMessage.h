// Parsing of DNS messages (RFC 1035, AAAA from RFC 3596) received from a name server. Every read is
// checked against the message end, compression pointers are followed a bounded number of times and
// each record's data must match the layout of its type, so a hostile reply yields an error, never a
// read out of bounds or a hang. Pure functions, callable from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dns {

inline constexpr size_t kHeaderSize = 12;
inline constexpr size_t kMaxLabelLength = 63;
inline constexpr size_t kMaxNameLength = 255;           // wire form: length bytes, labels and the root byte
inline constexpr unsigned kMaxCompressionPointers = 64; // per name; far above what any real reply needs

enum class ParseError {
    None,
    // The message ends inside a field. A datagram cut short (often with the TC flag) fails this way.
    Truncated,
    // Structural faults of the sender.
    PointerOutOfBounds, // a compression pointer leads beyond the message end
    NameOutOfBounds,    // a name reached through a pointer runs beyond the message end
    TooManyPointers,    // more than kMaxCompressionPointers pointers in one name: a loop
    BadLabel,           // a length byte whose top bits are 01 or 10 (label over 63 or unknown type)
    NameTooLong,        // a name over 255 bytes in wire form
    DataLengthMismatch, // RDATA does not match the layout of the record's type
};

// Short description for error lines ("compression pointer loop", ...).
[[nodiscard]] const char* ParseErrorText(ParseError error);

struct Header {
    uint16_t id = 0;
    bool response = false; // QR
    unsigned opcode = 0;
    bool authoritative = false;      // AA
    bool truncated = false;          // TC
    bool recursionDesired = false;   // RD
    bool recursionAvailable = false; // RA
    unsigned rcode = 0;
    uint16_t qdCount = 0, anCount = 0, nsCount = 0, arCount = 0;
};

struct Question {
    std::string name;
    uint16_t type = 0;
    uint16_t qclass = 0;
};

// One resource record with its data decoded by type. Which members are filled depends on the type:
//   A, WKS: address (4 bytes); WKS also numbers[0] = protocol.    AAAA: address (16 bytes)
//   NS, CNAME, MB, MG, MR, PTR: names[0]                           MX: numbers[0] = preference, names[0]
//   SOA: names = {MNAME, RNAME}, numbers = serial, refresh, retry, expire, minimum
//   MINFO: names = {RMAILBX, EMAILBX}    RP: names = {MAILBX-dname, TXT-dname}
//   HINFO: strings = {CPU, OS}           TXT: strings, one per character-string
// Other types keep only the common fields.
struct Record {
    std::string name;
    uint16_t type = 0;
    uint16_t rclass = 0;
    uint32_t ttl = 0;
    uint16_t rdLength = 0;
    std::array<uint8_t, 16> address{};
    std::array<uint32_t, 5> numbers{};
    std::vector<std::string> names;
    std::vector<std::string> strings;
};

struct Message {
    Header header;
    std::vector<Question> questions; // all of QDCOUNT; replies normally carry one
    std::vector<Record> records;     // answer, authority and additional records in order
    ParseError error = ParseError::None;
    size_t errorOffset = 0; // where the failing item starts

    [[nodiscard]] uint32_t ExpectedRecords() const {
        return uint32_t{header.anCount} + header.nsCount + header.arCount;
    }
};

// Reads the 12-byte header; false when the message is shorter.
[[nodiscard]] bool ParseHeader(std::span<const uint8_t> message, Header& header);

// Reads one domain name at pos into text form: labels joined by "." without a trailing dot, the root
// name as an empty text. Dots and backslashes inside a label are written as "\." and "\\", control
// bytes as "\DDD", so a name can neither fake label boundaries nor break an output line.
// On success pos moves past the name's bytes up to and including the first pointer; on failure pos
// is left as it was and text holds the labels read so far.
[[nodiscard]] ParseError ReadName(std::span<const uint8_t> message, size_t& pos, std::string& text);

// Parses a whole message. Parsing stops at the first fault (error and errorOffset set, records read
// so far kept) or when the message ends at a record boundary before all counted records were read
// (no error; records.size() < ExpectedRecords()). Messages shorter than 12 bytes give Truncated.
[[nodiscard]] Message ParseMessage(std::span<const uint8_t> message);

} // namespace dns
