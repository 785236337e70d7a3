#include "query/core/DnsMessage.h"

#include "query/core/DnsTypes.h"

#include <algorithm>

namespace dns {
namespace {

uint16_t Get16(std::span<const uint8_t> m, size_t pos) {
    return static_cast<uint16_t>((m[pos] << 8) | m[pos + 1]);
}

uint32_t Get32(std::span<const uint8_t> m, size_t pos) {
    return (uint32_t{m[pos]} << 24) | (uint32_t{m[pos + 1]} << 16) | (uint32_t{m[pos + 2]} << 8) | m[pos + 3];
}

void AppendDecimalEscape(std::string& out, uint8_t c) {
    out += '\\';
    out += static_cast<char>('0' + c / 100);
    out += static_cast<char>('0' + c / 10 % 10);
    out += static_cast<char>('0' + c % 10);
}

bool IsControl(uint8_t c) {
    return c < 0x20 || c == 0x7F;
}

void AppendLabel(std::string& out, std::span<const uint8_t> label) {
    for (uint8_t c : label) {
        if (IsControl(c))
            AppendDecimalEscape(out, c);
        else {
            if (c == '.' || c == '\\') out += '\\';
            out += static_cast<char>(c);
        }
    }
}

// A character-string's bytes for a text shown inside double quotes.
std::string CharacterStringText(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (uint8_t c : bytes) {
        if (IsControl(c))
            AppendDecimalEscape(out, c);
        else {
            if (c == '"' || c == '\\') out += '\\';
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reads the fixed part of a record's data and checks that it ends exactly at the data end.
class RdataReader {
public:
    RdataReader(std::span<const uint8_t> message, size_t start, size_t end)
        : m_message(message), m_pos(start), m_end(end) {}

    ParseError Name(std::string& out) {
        if (m_pos >= m_end) return ParseError::DataLengthMismatch;
        ParseError e = ReadName(m_message, m_pos, out);
        // A name whose own bytes run past the data end belongs to no valid layout, even when the
        // message goes on.
        if (e == ParseError::None && m_pos > m_end) return ParseError::DataLengthMismatch;
        if (e == ParseError::Truncated) return ParseError::DataLengthMismatch;
        return e;
    }
    ParseError CharacterString(std::string& out) {
        if (m_pos >= m_end) return ParseError::DataLengthMismatch;
        size_t len = m_message[m_pos];
        if (len > m_end - m_pos - 1) return ParseError::DataLengthMismatch;
        out = CharacterStringText(m_message.subspan(m_pos + 1, len));
        m_pos += 1 + len;
        return ParseError::None;
    }
    bool Has(size_t n) const { return m_end - m_pos >= n; }
    uint16_t U16() {
        uint16_t v = Get16(m_message, m_pos);
        m_pos += 2;
        return v;
    }
    uint32_t U32() {
        uint32_t v = Get32(m_message, m_pos);
        m_pos += 4;
        return v;
    }
    bool AtEnd() const { return m_pos == m_end; }

private:
    std::span<const uint8_t> m_message;
    size_t m_pos;
    size_t m_end;
};

ParseError ReadNames(RdataReader& r, Record& rec, size_t count) {
    rec.names.resize(count);
    for (auto& n : rec.names)
        if (ParseError e = r.Name(n); e != ParseError::None) return e;
    return ParseError::None;
}

// Decodes RDATA of the types the program shows; other types need no layout.
ParseError DecodeRdata(std::span<const uint8_t> m, size_t start, Record& rec) {
    const size_t end = start + rec.rdLength;
    RdataReader r(m, start, end);
    ParseError e = ParseError::None;
    switch (rec.type) {
    case kTypeA:
    case kTypeAAAA: {
        const size_t size = rec.type == kTypeA ? 4 : 16;
        if (rec.rdLength != size) return ParseError::DataLengthMismatch;
        std::copy_n(m.begin() + static_cast<std::ptrdiff_t>(start), size, rec.address.begin());
        return ParseError::None;
    }
    case kTypeWKS:
        if (rec.rdLength < 5) return ParseError::DataLengthMismatch;
        std::copy_n(m.begin() + static_cast<std::ptrdiff_t>(start), 4, rec.address.begin());
        rec.numbers[0] = m[start + 4];
        return ParseError::None; // the service bit map is not shown
    case kTypeNS:
    case kTypeCNAME:
    case kTypeMB:
    case kTypeMG:
    case kTypeMR:
    case kTypePTR:
        e = ReadNames(r, rec, 1);
        break;
    case kTypeMINFO:
    case kTypeRP:
        e = ReadNames(r, rec, 2);
        break;
    case kTypeMX:
        if (!r.Has(2)) return ParseError::DataLengthMismatch;
        rec.numbers[0] = r.U16();
        e = ReadNames(r, rec, 1);
        break;
    case kTypeSOA:
        e = ReadNames(r, rec, 2);
        if (e != ParseError::None) return e;
        if (!r.Has(20)) return ParseError::DataLengthMismatch;
        for (auto& n : rec.numbers)
            n = r.U32();
        break;
    case kTypeHINFO:
        rec.strings.resize(2);
        for (auto& s : rec.strings)
            if ((e = r.CharacterString(s)) != ParseError::None) return e;
        break;
    case kTypeTXT:
        while (!r.AtEnd()) {
            if ((e = r.CharacterString(rec.strings.emplace_back())) != ParseError::None) return e;
        }
        return ParseError::None;
    default:
        return ParseError::None;
    }
    if (e != ParseError::None) return e;
    return r.AtEnd() ? ParseError::None : ParseError::DataLengthMismatch;
}

} // namespace

const char* ParseErrorText(ParseError error) {
    switch (error) {
    case ParseError::None:
        return "no error";
    case ParseError::Truncated:
        return "the message ends inside a field";
    case ParseError::PointerOutOfBounds:
        return "a compression pointer points beyond the message end";
    case ParseError::NameOutOfBounds:
        return "a compressed name runs beyond the message end";
    case ParseError::TooManyPointers:
        return "too many compression pointers in a name (pointer loop)";
    case ParseError::BadLabel:
        return "a label is longer than 63 characters or of an unknown type";
    case ParseError::NameTooLong:
        return "a name is longer than 255 characters";
    case ParseError::DataLengthMismatch:
        return "record data does not match the layout of its type";
    }
    return "unknown error";
}

bool ParseHeader(std::span<const uint8_t> m, Header& h) {
    if (m.size() < kHeaderSize) return false;
    h.id = Get16(m, 0);
    h.response = (m[2] & 0x80) != 0;
    h.opcode = (m[2] >> 3) & 15;
    h.authoritative = (m[2] & 0x04) != 0;
    h.truncated = (m[2] & 0x02) != 0;
    h.recursionDesired = (m[2] & 0x01) != 0;
    h.recursionAvailable = (m[3] & 0x80) != 0;
    h.rcode = m[3] & 15;
    h.qdCount = Get16(m, 4);
    h.anCount = Get16(m, 6);
    h.nsCount = Get16(m, 8);
    h.arCount = Get16(m, 10);
    return true;
}

ParseError ReadName(std::span<const uint8_t> m, size_t& pos, std::string& text) {
    text.clear();
    size_t p = pos;
    size_t after = 0; // where the caller's read position goes: past the first pointer or the root byte
    bool jumped = false;
    unsigned pointers = 0;
    size_t wireLength = 1; // the root byte
    bool first = true;
    for (;;) {
        if (p >= m.size()) return jumped ? ParseError::NameOutOfBounds : ParseError::Truncated;
        const uint8_t len = m[p];
        if ((len & 0xC0) == 0xC0) {
            if (p + 1 >= m.size()) return jumped ? ParseError::NameOutOfBounds : ParseError::Truncated;
            const size_t target = (size_t{len & 0x3Fu} << 8) | m[p + 1];
            if (!jumped) after = p + 2;
            jumped = true;
            if (++pointers > kMaxCompressionPointers) return ParseError::TooManyPointers;
            if (target >= m.size()) return ParseError::PointerOutOfBounds;
            p = target;
            continue;
        }
        if (len & 0xC0) return ParseError::BadLabel;
        if (len == 0) {
            if (!jumped) after = p + 1;
            break;
        }
        if (len > m.size() - p - 1) return jumped ? ParseError::NameOutOfBounds : ParseError::Truncated;
        wireLength += 1 + len;
        if (wireLength > kMaxNameLength) return ParseError::NameTooLong;
        if (!first) text += '.';
        first = false;
        AppendLabel(text, m.subspan(p + 1, len));
        p += 1 + len;
    }
    pos = after;
    return ParseError::None;
}

Message ParseMessage(std::span<const uint8_t> m) {
    Message msg;
    if (!ParseHeader(m, msg.header)) {
        msg.error = ParseError::Truncated;
        return msg;
    }
    size_t pos = kHeaderSize;
    auto fail = [&msg](ParseError e, size_t at) {
        msg.error = e;
        msg.errorOffset = at;
        return msg;
    };
    // Every question is skipped so that the records after them are read from the right place.
    for (unsigned i = 0; i < msg.header.qdCount; ++i) {
        const size_t start = pos;
        Question q;
        if (ParseError e = ReadName(m, pos, q.name); e != ParseError::None) return fail(e, start);
        if (m.size() - pos < 4) return fail(ParseError::Truncated, start);
        q.type = Get16(m, pos);
        q.qclass = Get16(m, pos + 2);
        pos += 4;
        msg.questions.push_back(std::move(q));
    }
    const uint32_t expected = msg.ExpectedRecords();
    for (uint32_t i = 0; i < expected && pos < m.size(); ++i) {
        const size_t start = pos;
        Record rec;
        if (ParseError e = ReadName(m, pos, rec.name); e != ParseError::None) return fail(e, start);
        if (m.size() - pos < 10) return fail(ParseError::Truncated, start);
        rec.type = Get16(m, pos);
        rec.rclass = Get16(m, pos + 2);
        rec.ttl = Get32(m, pos + 4);
        rec.rdLength = Get16(m, pos + 8);
        pos += 10;
        if (m.size() - pos < rec.rdLength) return fail(ParseError::Truncated, start);
        if (ParseError e = DecodeRdata(m, pos, rec); e != ParseError::None) return fail(e, start);
        pos += rec.rdLength;
        msg.records.push_back(std::move(rec));
    }
    return msg;
}

} // namespace dns
