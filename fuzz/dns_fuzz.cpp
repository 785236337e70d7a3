// libFuzzer target for the DNS reply decoder: the input is taken as one UDP reply (decoded in both
// text forms), as a TCP stream of a zone transfer and, in passing, as a typed query name. Besides the
// sanitizers it checks that names and strings never carry a raw line break into the output lines.
#include "query/core/DnsMessage.h"
#include "query/core/DnsQuery.h"
#include "query/core/DnsText.h"
#include "query/core/DnsTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

void CheckReply(const dns::DecodedReply& r) {
    for (const auto& row : r.rows)
        Check(!HasLineBreak(row.name) && !HasLineBreak(row.data));
    for (const auto& a : r.addresses)
        Check(!HasLineBreak(a.name));
    if (r.ignored) Check(r.text.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);

    (void)dns::MatchReply(input, 0x1234);
    CheckReply(dns::DecodeReply(input, {true, "fuzz", dns::DelimitedOutput::Semicolon}));
    CheckReply(dns::DecodeReply(input, {false, "fuzz", dns::DelimitedOutput::Hosts}));

    // Names read from any of the first offsets stay inside the message.
    for (size_t start = 0; start < size && start < 48; ++start) {
        size_t pos = start;
        std::string name;
        if (dns::ReadName(input, pos, name) == dns::ParseError::None) Check(pos > start && pos <= size);
    }

    // The same bytes as a typed query name: refused or at most one out buffer, never more.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto query = dns::BuildQuery({1, text, "MX - Mail exchange", true, true});
    Check(query.error == dns::QueryError::None ? query.bytes.size() <= dns::kOutBufferSize
                                               : query.bytes.empty());
    (void)dns::ValidateTypeOfSearch(text);

    dns::TcpReplyBuffer buffer;
    dns::ZoneTransfer zone;
    std::vector<uint8_t> message;
    for (size_t pos = 0; pos < size; pos += 512) {
        Check(buffer.Append(input.subspan(pos, std::min<size_t>(512, size - pos))));
        while (buffer.TakeMessage(message))
            CheckReply(zone.Feed(message, {false, "fuzz", dns::DelimitedOutput::None}));
    }
    return 0;
}
