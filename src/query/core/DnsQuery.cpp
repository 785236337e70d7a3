#include "query/core/DnsQuery.h"

#include "platform/Text.h"
#include "query/core/DnsMessage.h"
#include "query/core/DnsTypes.h"

namespace dns {
namespace {

void Put16(std::vector<uint8_t>& out, size_t pos, uint16_t v) {
    out[pos] = static_cast<uint8_t>(v >> 8);
    out[pos + 1] = static_cast<uint8_t>(v);
}

void Append16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

BuiltQuery Fail(QueryError error, std::string text) {
    BuiltQuery q;
    q.error = error;
    q.errorText = std::move(text);
    return q;
}

// Writes the name as labels and the root byte. One trailing dot (a fully qualified name) is allowed;
// an empty label anywhere else would silently query a shorter name, so it is refused.
QueryError AppendName(std::vector<uint8_t>& out, std::string_view name) {
    if (name == ".")
        name = {};
    else if (name.ends_with('.'))
        name.remove_suffix(1);
    size_t wireLength = 1;
    while (!name.empty()) {
        const size_t dot = name.find('.');
        const std::string_view label = name.substr(0, dot);
        if (label.empty()) return QueryError::EmptyLabel;
        if (label.size() > kMaxLabelLength) return QueryError::LabelTooLong;
        wireLength += 1 + label.size();
        if (wireLength > kMaxNameLength) return QueryError::NameTooLong;
        out.push_back(static_cast<uint8_t>(label.size()));
        out.insert(out.end(), label.begin(), label.end());
        if (dot == std::string_view::npos) break;
        name.remove_prefix(dot + 1);
        if (name.empty()) return QueryError::EmptyLabel; // "a.." after the one trailing dot was taken
    }
    out.push_back(0);
    return QueryError::None;
}

} // namespace

std::optional<std::array<uint8_t, 4>> ParseDottedAddress(std::string_view text) {
    std::array<uint8_t, 4> bytes{};
    for (size_t i = 0; i < 4; ++i) {
        size_t digits = 0;
        unsigned value = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            if (digits == 3) return std::nullopt;
            value = value * 10 + static_cast<unsigned>(text[digits] - '0');
            ++digits;
        }
        if (digits == 0 || value > 255) return std::nullopt;
        bytes[i] = static_cast<uint8_t>(value);
        text.remove_prefix(digits);
        if (i < 3) {
            if (text.empty() || text.front() != '.') return std::nullopt;
            text.remove_prefix(1);
        }
    }
    if (!text.empty()) return std::nullopt;
    return bytes;
}

std::string QueryName(std::string_view query) {
    if (auto a = ParseDottedAddress(query))
        return platform::Format("%u.%u.%u.%u.IN-ADDR.ARPA", (*a)[3], (*a)[2], (*a)[1], (*a)[0]);
    return std::string(query);
}

BuiltQuery BuildQuery(const QueryRequest& request) {
    const auto index = FindSearchType(request.typeOfSearch);
    if (!index || kSearchTypes[*index].qtype == 0) return Fail(QueryError::UndefinedType, kUndefinedTypeText);

    BuiltQuery q;
    q.qtype = kSearchTypes[*index].qtype;
    auto& out = q.bytes;
    out.reserve(kOutBufferSize);
    const size_t body = request.tcp ? 2 : 0;
    out.assign(body + kHeaderSize, 0);
    Put16(out, body, request.id);
    out[body + 2] = request.recursionDesired ? 0x01 : 0x00;
    Put16(out, body + 4, 1); // QDCOUNT

    const std::string name = QueryName(request.name);
    const std::string quoted(request.name);
    switch (AppendName(out, name)) {
    case QueryError::None:
        break;
    case QueryError::EmptyLabel:
        return Fail(QueryError::EmptyLabel,
                    platform::Format("The query \"%s\" has an empty label", quoted.c_str()));
    case QueryError::LabelTooLong:
        return Fail(
            QueryError::LabelTooLong,
            platform::Format("The query \"%s\" has a label longer than 63 characters", quoted.c_str()));
    default:
        return Fail(QueryError::NameTooLong,
                    platform::Format("The query \"%s\" is longer than 255 characters as a domain name",
                                     quoted.c_str()));
    }
    Append16(out, q.qtype);
    Append16(out, 1); // QCLASS IN
    if (out.size() > kOutBufferSize)
        return Fail(
            QueryError::TooLarge,
            platform::Format("The query \"%s\" does not fit into the 516-byte send buffer", quoted.c_str()));
    if (request.tcp) Put16(out, 0, static_cast<uint16_t>(out.size() - 2));
    return q;
}

ReplyMatch MatchReply(std::span<const uint8_t> message, uint16_t queryId) {
    if (message.size() < kHeaderSize) return ReplyMatch::TooShort;
    const uint16_t id = static_cast<uint16_t>((message[0] << 8) | message[1]);
    return id == queryId ? ReplyMatch::Ours : ReplyMatch::OtherId;
}

std::string ReceivingStatusText(size_t bytes) {
    return platform::Format("Receiving data ... %llu bytes", static_cast<unsigned long long>(bytes));
}

bool TcpReplyBuffer::Append(std::span<const uint8_t> chunk) {
    if (chunk.size() > kLimit - m_data.size()) return false;
    m_data.insert(m_data.end(), chunk.begin(), chunk.end());
    return true;
}

bool TcpReplyBuffer::TakeMessage(std::vector<uint8_t>& message) {
    if (m_data.size() < 2) return false;
    const size_t length = (size_t{m_data[0]} << 8) | m_data[1];
    if (m_data.size() - 2 < length) return false;
    message.assign(m_data.begin() + 2, m_data.begin() + 2 + static_cast<std::ptrdiff_t>(length));
    m_data.erase(m_data.begin(), m_data.begin() + 2 + static_cast<std::ptrdiff_t>(length));
    return true;
}

} // namespace dns
