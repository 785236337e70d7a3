// Hand-written DNS wire bytes for the codec tests: a tiny appender, so that every test message is
// spelled out field by field in the test itself.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace dnstest {

class Wire {
public:
    Wire& U8(uint8_t v) {
        m_b.push_back(v);
        return *this;
    }
    Wire& U16(uint16_t v) { return U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v)); }
    Wire& U32(uint32_t v) { return U16(static_cast<uint16_t>(v >> 16)).U16(static_cast<uint16_t>(v)); }
    Wire& Bytes(std::initializer_list<uint8_t> bytes) {
        m_b.insert(m_b.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Wire& Append(std::span<const uint8_t> bytes) {
        m_b.insert(m_b.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // One label: its length byte and characters.
    Wire& Label(std::string_view s) {
        U8(static_cast<uint8_t>(s.size()));
        m_b.insert(m_b.end(), s.begin(), s.end());
        return *this;
    }
    // Labels of a dotted name and the root byte ("" is the root name).
    Wire& Name(std::string_view dotted) {
        while (!dotted.empty()) {
            size_t dot = dotted.find('.');
            Label(dotted.substr(0, dot));
            if (dot == std::string_view::npos) break;
            dotted.remove_prefix(dot + 1);
        }
        return U8(0);
    }
    // Labels followed by a compression pointer to offset.
    Wire& NameThenPointer(std::string_view dotted, uint16_t offset) {
        while (!dotted.empty()) {
            size_t dot = dotted.find('.');
            Label(dotted.substr(0, dot));
            if (dot == std::string_view::npos) break;
            dotted.remove_prefix(dot + 1);
        }
        return Pointer(offset);
    }
    Wire& Pointer(uint16_t offset) { return U16(static_cast<uint16_t>(0xC000 | offset)); }
    // flags2: QR, Opcode, AA, TC, RD; flags3: RA, Z, RCODE.
    Wire& Header(uint16_t id, uint8_t flags2, uint8_t flags3, uint16_t qd, uint16_t an, uint16_t ns,
                 uint16_t ar) {
        return U16(id).U8(flags2).U8(flags3).U16(qd).U16(an).U16(ns).U16(ar);
    }
    Wire& Question(std::string_view name, uint16_t type, uint16_t qclass = 1) {
        return Name(name).U16(type).U16(qclass);
    }
    // The fixed part of a record after its name, with RDLENGTH taken from rdata.
    Wire& Fixed(uint16_t type, uint32_t ttl, const Wire& rdata, uint16_t rclass = 1) {
        U16(type).U16(rclass).U32(ttl).U16(static_cast<uint16_t>(rdata.Size()));
        return Append(rdata.Span());
    }
    // A record with an uncompressed owner name.
    Wire& Record(std::string_view name, uint16_t type, uint32_t ttl, const Wire& rdata) {
        return Name(name).Fixed(type, ttl, rdata);
    }

    [[nodiscard]] size_t Size() const { return m_b.size(); }
    [[nodiscard]] std::span<const uint8_t> Span() const { return m_b; }
    [[nodiscard]] const std::vector<uint8_t>& Vec() const { return m_b; }
    [[nodiscard]] std::vector<uint8_t>& Vec() { return m_b; }

private:
    std::vector<uint8_t> m_b;
};

} // namespace dnstest
