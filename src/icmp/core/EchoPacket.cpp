#include "icmp/core/EchoPacket.h"

#include <algorithm>
#include <cstring>

namespace icmp {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

uint16_t ICMPCheckSum(std::span<const uint8_t> data) {
    // 64 bits hold the sum of any buffer we can be given without losing a carry; folding
    // until nothing is left above 16 bits is then exact.
    uint64_t sum = 0;
    size_t i = 0;
    for (; i + 1 < data.size(); i += 2)
        sum += static_cast<uint32_t>(data[i]) << 8 | data[i + 1];
    if (i < data.size()) sum += static_cast<uint32_t>(data[i]) << 8; // the implied zero byte
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum & 0xFFFF);
}

std::vector<uint8_t> BuildEchoRequest(const EchoIdentity& id, std::span<const uint8_t> data) {
    std::vector<uint8_t> packet(kIcmpHeaderBytes + data.size());
    const uint16_t sequence = SequenceOf(id.taskKey);
    packet[0] = kIcmpEchoRequest;
    packet[1] = 0;
    packet[4] = id.sendCounter;
    packet[5] = id.clientIndex;
    packet[6] = static_cast<uint8_t>(sequence & 0xFF);
    packet[7] = static_cast<uint8_t>(sequence >> 8);
    if (!data.empty()) std::memcpy(packet.data() + kIcmpHeaderBytes, data.data(), data.size());
    const uint16_t sum = ICMPCheckSum(packet);
    packet[2] = static_cast<uint8_t>(sum >> 8);
    packet[3] = static_cast<uint8_t>(sum & 0xFF);
    return packet;
}

std::optional<uint8_t> ParseFillerByte(std::string_view text) {
    // The literal "0x", then what a "%X" conversion takes: blanks, a sign, an optional second
    // "0x" and at least one hex digit. Only the low 8 bits matter, so the value never overflows.
    if (text.size() < 2 || text[0] != '0' || text[1] != 'x') return std::nullopt;
    size_t i = 2;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        HexDigit(text[i + 2]) >= 0)
        i += 2;
    unsigned value = 0;
    size_t digits = 0;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i, ++digits)
        value = (value << 4 | static_cast<unsigned>(HexDigit(text[i]))) & 0xFFu;
    if (digits == 0) return std::nullopt;
    if (negative) value = (0x100u - value) & 0xFFu;
    return static_cast<uint8_t>(value);
}

DataFiller DataFiller::FromSetting(std::string_view setting, const std::optional<std::string>& fileBytes) {
    if (fileBytes) return FromFile(*fileBytes);
    return FromByte(ParseFillerByte(setting).value_or(kDefaultByte));
}

DataFiller DataFiller::FromByte(uint8_t byte) {
    DataFiller f;
    f.m_byte = byte;
    return f;
}

DataFiller DataFiller::FromFile(std::string_view fileBytes) {
    DataFiller f;
    f.m_fromFile = true;
    f.m_fileBytes.assign(fileBytes);
    return f;
}

void DataFiller::Fill(std::span<uint8_t> data) const {
    if (!m_fromFile) {
        std::fill(data.begin(), data.end(), m_byte);
        return;
    }
    const size_t n = std::min(data.size(), m_fileBytes.size());
    if (n != 0) std::memcpy(data.data(), m_fileBytes.data(), n);
    std::fill(data.begin() + static_cast<std::ptrdiff_t>(n), data.end(), uint8_t{0});
}

std::vector<uint8_t> DataFiller::Data(size_t length) const {
    std::vector<uint8_t> data(length);
    Fill(data);
    return data;
}

} // namespace icmp
