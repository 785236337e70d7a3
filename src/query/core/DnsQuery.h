// Building the NSLookUp query message, telling our replies from stray ones, and cutting a TCP byte
// stream into DNS messages. Pure code: the NSLookUp view owns the socket and calls these.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dns {

// The query is written into the socket view's out buffer, which holds this many bytes.
inline constexpr size_t kOutBufferSize = 516;

// Shown (as a message box in an interactive run) when the type of search names no DNS query.
inline constexpr const char* kUndefinedTypeText = "Internal Error: Undefined record type in NSLookUp";

enum class QueryError {
    None,
    UndefinedType, // type of search not in the table, or the system-resolver entry
    EmptyLabel,    // "a..b" or ".a": an empty label before the end of the name
    LabelTooLong,  // a label over 63 characters
    NameTooLong,   // over 255 bytes in wire form
    TooLarge,      // the message would not fit the out buffer
};

struct QueryRequest {
    uint16_t id = 0;
    std::string_view name;         // the current query: a domain name or a dotted IPv4 address
    std::string_view typeOfSearch; // a display name of the type-of-search table
    bool recursionDesired = true;
    bool tcp = false; // prefix the message with its 16-bit length
};

struct BuiltQuery {
    std::vector<uint8_t> bytes; // what to send; empty on error
    uint16_t qtype = 0;
    QueryError error = QueryError::None;
    std::string errorText; // one line without line end; empty on success
};

[[nodiscard]] BuiltQuery BuildQuery(const QueryRequest& request);

// The name a query asks for: a dotted IPv4 address a.b.c.d becomes d.c.b.a.IN-ADDR.ARPA (whatever
// the type of search), anything else is used as typed.
[[nodiscard]] std::string QueryName(std::string_view query);

// Parses four decimal parts of at most three digits, each 0 to 255.
[[nodiscard]] std::optional<std::array<uint8_t, 4>> ParseDottedAddress(std::string_view text);

// Whether a received message answers the query with the given ID. Anything else is ignored and the
// query keeps waiting, so that a stale or forged datagram is never shown as the answer.
enum class ReplyMatch {
    Ours,
    TooShort, // under 12 bytes: not a DNS message
    OtherId,  // not ours
};
[[nodiscard]] ReplyMatch MatchReply(std::span<const uint8_t> message, uint16_t queryId);

// Reported by the view when the TCP receive buffer cannot take more data.
inline constexpr const char* kReceiveBufferErrorText =
    "Unsufficient memory available to expand receive buffer";
// Status bar text while a TCP reply is incomplete.
[[nodiscard]] std::string ReceivingStatusText(size_t bytes);

// Collects TCP chunks and hands out each complete message (16-bit length, then that many bytes).
// The buffer never needs more than one incomplete message plus one chunk, so it refuses to grow
// beyond kLimit: a peer cannot make it eat memory.
class TcpReplyBuffer {
public:
    static constexpr size_t kLimit = 2 * (2 + 65535);

    // False (and nothing stored) when the chunk would take the buffer past kLimit.
    [[nodiscard]] bool Append(std::span<const uint8_t> chunk);
    // Moves the first complete message, without its length bytes, into message; false when none.
    [[nodiscard]] bool TakeMessage(std::vector<uint8_t>& message);
    // Bytes held, complete messages included.
    [[nodiscard]] size_t Size() const { return m_data.size(); }
    void Clear() { m_data.clear(); }

private:
    std::vector<uint8_t> m_data;
};

} // namespace dns
