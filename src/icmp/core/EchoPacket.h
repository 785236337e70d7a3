// ICMP echo requests as the echo engine sends them on a raw socket: the header layout with its
// identifier and sequence scheme, the Internet checksum and the data filler. Pure byte work; the
// engine thread owns the socket and only hands these bytes to sendto.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace icmp {

inline constexpr size_t kIpHeaderBytes = 20;  // IPv4 without options, the only form we accept
inline constexpr size_t kIcmpHeaderBytes = 8; // type, code, checksum, identifier, sequence
inline constexpr uint8_t kIcmpEchoReply = 0;
inline constexpr uint8_t kIcmpEchoRequest = 8;

// The largest data part one IPv4 datagram can carry behind our headers. A larger Packet Size
// still builds; sendto then fails with "Message too long", which the row shows.
inline constexpr size_t kMaxRawEchoData = 65535 - kIpHeaderBytes - kIcmpHeaderBytes;

// Task keys count up for the whole run, but only their low 16 bits travel as the ICMP sequence
// number and index the engine's slots. Every comparison between a key and a received sequence
// goes through these two, so a continuous run keeps matching after 65,536 echoes.
[[nodiscard]] constexpr uint16_t SequenceOf(uint32_t taskKey) {
    return static_cast<uint16_t>(taskKey & 0xFFFFu);
}
[[nodiscard]] constexpr bool IsSequenceOf(uint32_t taskKey, uint32_t sequence) {
    return SequenceOf(taskKey) == (sequence & 0xFFFFu);
}

// The send counter of a task (identifier first byte) before its next echo: 1..255, 255 wraps to 1.
[[nodiscard]] constexpr uint8_t NextSendCounter(uint8_t counter) {
    return counter >= 255 ? uint8_t{1} : static_cast<uint8_t>(counter + 1);
}

// The four address bytes in network order (as they go into a socket address) of an address held as
// one number with the first byte most significant (the address parser's form).
[[nodiscard]] constexpr std::array<uint8_t, 4> AddressBytes(uint32_t address) {
    return {static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
            static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
}

// RFC 1071 Internet checksum of data, read as 16-bit words high byte first. An odd length is
// summed as if one zero byte followed; that byte is not part of the data and is never sent.
// Store the result high byte first. Over a message whose checksum field is correct it yields 0.
[[nodiscard]] uint16_t ICMPCheckSum(std::span<const uint8_t> data);

// What identifies one echo on the wire.
struct EchoIdentity {
    uint8_t sendCounter = 1; // identifier first byte: the task's send counter, 1..255
    uint8_t clientIndex = 1; // identifier second byte: low 8 bits of the client's unique index
    uint32_t taskKey = 0;    // its low 16 bits are the sequence, stored low byte first
};

// The whole ICMP message of an echo request: type 8, code 0, checksum, identifier, sequence,
// then data. Offsets: 4 send counter, 5 client index, 6..7 sequence (little-endian).
[[nodiscard]] std::vector<uint8_t> BuildEchoRequest(const EchoIdentity& id, std::span<const uint8_t> data);

// Reads a filler byte the way the options dialog writes it ("0x%02X"): "0x", then an optional
// sign and hex digits; the low 8 bits count. Anything else gives nothing.
[[nodiscard]] std::optional<uint8_t> ParseFillerByte(std::string_view text);

// The data part of every echo of a run, decided once at run start from the "ICMP Data Filler"
// setting, so no echo touches the disk.
class DataFiller {
public:
    static constexpr uint8_t kDefaultByte = 0xAA; // the setting's default "0xAA"

    // setting: the "ICMP Data Filler" text. fileBytes: when the setting names an existing file,
    // what the caller read from it (its first Packet Size bytes are enough; an empty string when
    // the file exists but cannot be read); std::nullopt when it names no file. A setting that is
    // neither a file nor a readable byte falls back to the default byte.
    [[nodiscard]] static DataFiller FromSetting(std::string_view setting,
                                                const std::optional<std::string>& fileBytes);
    [[nodiscard]] static DataFiller FromByte(uint8_t byte);
    [[nodiscard]] static DataFiller FromFile(std::string_view fileBytes);

    // Fills data: every byte with the filler byte, or the file's bytes from the start with zeros
    // after them when the file is shorter than data.
    void Fill(std::span<uint8_t> data) const;
    [[nodiscard]] std::vector<uint8_t> Data(size_t length) const;

    [[nodiscard]] bool FromFileBytes() const { return m_fromFile; }
    [[nodiscard]] uint8_t Byte() const { return m_byte; }

private:
    bool m_fromFile = false;
    uint8_t m_byte = kDefaultByte;
    std::string m_fileBytes;
};

} // namespace icmp
