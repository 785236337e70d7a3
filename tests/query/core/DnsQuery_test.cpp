#include "query/core/DnsQuery.h"

#include "query/core/DnsTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Chars(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(DnsQuery, QueryBytes) {
    struct Case {
        const char* what;
        dns::QueryRequest request;
        Bytes expected;
    };
    const Case cases[] = {
        {"A over UDP, recursion desired",
         {0x1234, "www.example.com", "A - Address", true, false},
         Cat({{0x12, 0x34, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
              {3},
              Chars("www"),
              {7},
              Chars("example"),
              {3},
              Chars("com"),
              {0, 0x00, 0x01, 0x00, 0x01}})},
        {"PTR of a dotted address asks for the reverse name; ID with the top bit set",
         {0xBEEF, "10.1.2.3", "PTR - Domain name pointer", true, false},
         Cat({{0xBE, 0xEF, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
              {1, '3', 1, '2', 1, '1', 2, '1', '0', 7},
              Chars("IN-ADDR"),
              {4},
              Chars("ARPA"),
              {0, 0x00, 0x0C, 0x00, 0x01}})},
        {"AXFR over TCP with the length first, recursion off",
         {0x0102, "example.com", "AXFR - Transfer of an entire zone", false, true},
         Cat({{0x00, 0x1D, 0x01, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
              {7},
              Chars("example"),
              {3},
              Chars("com"),
              {0, 0x00, 0xFC, 0x00, 0x01}})},
        {"A of a dotted address also uses the reverse name",
         {0x0001, "10.1.2.3", "A - Address", true, false},
         Cat({{0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
              {1, '3', 1, '2', 1, '1', 2, '1', '0', 7},
              Chars("IN-ADDR"),
              {4},
              Chars("ARPA"),
              {0, 0x00, 0x01, 0x00, 0x01}})},
        {"root name: NS of \".\"",
         {0x0A0B, ".", "NS - Authoritative name server", false, false},
         {0x0A, 0x0B, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00,
          0x01}},
        {"one trailing dot is a fully qualified name",
         {0x0A0B, "a.", "MX - Mail exchange", false, false},
         {0x0A, 0x0B, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 1, 'a', 0, 0x00, 0x0F, 0x00,
          0x01}},
    };
    for (const auto& c : cases) {
        auto q = dns::BuildQuery(c.request);
        EXPECT_EQ(q.error, dns::QueryError::None) << c.what;
        EXPECT_EQ(q.errorText, "") << c.what;
        EXPECT_EQ(q.bytes, c.expected) << c.what;
    }
}

TEST(DnsQuery, EveryTableTypeSendsItsQtypeOverUdpAndTcp) {
    for (const auto& t : dns::kSearchTypes) {
        if (t.qtype == 0) continue;
        SCOPED_TRACE(t.displayName);
        auto udp = dns::BuildQuery({7, "example.org", t.displayName, true, false});
        auto tcp = dns::BuildQuery({7, "example.org", t.displayName, true, true});
        ASSERT_EQ(udp.error, dns::QueryError::None);
        ASSERT_EQ(tcp.error, dns::QueryError::None);
        EXPECT_EQ(udp.qtype, t.qtype);
        const size_t n = udp.bytes.size();
        EXPECT_EQ(udp.bytes[n - 4], t.qtype >> 8);
        EXPECT_EQ(udp.bytes[n - 3], t.qtype & 0xFF);
        // Over TCP the same message follows a length that counts the bytes after it.
        ASSERT_EQ(tcp.bytes.size(), n + 2);
        EXPECT_EQ((tcp.bytes[0] << 8) | tcp.bytes[1], static_cast<int>(n));
        EXPECT_TRUE(std::equal(udp.bytes.begin(), udp.bytes.end(), tcp.bytes.begin() + 2));
    }
}

TEST(DnsQuery, ReverseNameRule) {
    struct Case {
        const char* query;
        const char* name;
    };
    const Case cases[] = {
        {"10.1.2.3", "3.2.1.10.IN-ADDR.ARPA"},
        {"255.0.0.1", "1.0.0.255.IN-ADDR.ARPA"},
        {"192.168.001.010", "10.1.168.192.IN-ADDR.ARPA"},
        {"256.1.1.1", "256.1.1.1"},
        {"1.2.3", "1.2.3"},
        {"1.2.3.4.5", "1.2.3.4.5"},
        {"1.2.3.4.", "1.2.3.4."},
        {"1..2.3", "1..2.3"},
        {"0001.2.3.4", "0001.2.3.4"},
        {" 1.2.3.4", " 1.2.3.4"},
        {"www.example.com", "www.example.com"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dns::QueryName(c.query), c.name) << c.query;
}

TEST(DnsQuery, RefusedQueries) {
    const std::string label63(63, 'x'), label64(64, 'x');
    // 4 labels of 63 characters take 4 * 64 + 1 = 257 bytes; three plus one of 61 take exactly 255.
    const std::string name255 = label63 + "." + label63 + "." + label63 + "." + std::string(61, 'y');
    const std::string name256 = label63 + "." + label63 + "." + label63 + "." + std::string(62, 'y');
    struct Case {
        std::string name;
        const char* type;
        dns::QueryError error;
        std::string text;
    };
    const Case cases[] = {
        {"example.com", "MX", dns::QueryError::UndefinedType,
         "Internal Error: Undefined record type in NSLookUp"},
        {"example.com", "", dns::QueryError::UndefinedType,
         "Internal Error: Undefined record type in NSLookUp"},
        {"example.com", "Use Winsock Function GetHostByX", dns::QueryError::UndefinedType,
         "Internal Error: Undefined record type in NSLookUp"},
        {label64 + ".com", "A - Address", dns::QueryError::LabelTooLong,
         "The query \"" + label64 + ".com\" has a label longer than 63 characters"},
        {name256, "A - Address", dns::QueryError::NameTooLong,
         "The query \"" + name256 + "\" is longer than 255 characters as a domain name"},
        {"a..b", "A - Address", dns::QueryError::EmptyLabel, "The query \"a..b\" has an empty label"},
        {".a", "A - Address", dns::QueryError::EmptyLabel, "The query \".a\" has an empty label"},
        {"a..", "A - Address", dns::QueryError::EmptyLabel, "The query \"a..\" has an empty label"},
        {"..", "A - Address", dns::QueryError::EmptyLabel, "The query \"..\" has an empty label"},
        {label63 + ".com", "A - Address", dns::QueryError::None, ""},
        {name255, "A - Address", dns::QueryError::None, ""},
        {name255 + ".", "A - Address", dns::QueryError::None, ""},
    };
    for (const auto& c : cases) {
        auto q = dns::BuildQuery({1, c.name, c.type, true, true});
        EXPECT_EQ(q.error, c.error) << c.name;
        EXPECT_EQ(q.errorText, c.text) << c.name;
        if (c.error != dns::QueryError::None)
            EXPECT_TRUE(q.bytes.empty()) << c.name;
        else
            EXPECT_LE(q.bytes.size(), dns::kOutBufferSize) << c.name;
    }
}

TEST(DnsQuery, MatchReply) {
    Bytes reply = {0xBE, 0xEF, 0x81, 0x80, 0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(dns::MatchReply(reply, 0xBEEF), dns::ReplyMatch::Ours);
    EXPECT_EQ(dns::MatchReply(reply, 0xBEEE), dns::ReplyMatch::OtherId);
    EXPECT_EQ(dns::MatchReply(reply, 0xEFBE), dns::ReplyMatch::OtherId);
    reply.pop_back();
    EXPECT_EQ(dns::MatchReply(reply, 0xBEEF), dns::ReplyMatch::TooShort);
    EXPECT_EQ(dns::MatchReply({}, 0), dns::ReplyMatch::TooShort);
}

TEST(DnsQuery, ReceivingStatusText) {
    EXPECT_EQ(dns::ReceivingStatusText(1536), "Receiving data ... 1536 bytes");
}

TEST(DnsQuery, TcpReplyBufferCutsTheStreamIntoMessages) {
    // Three messages of 3, 0 and 300 bytes, delivered in chunks that split lengths and bodies.
    Bytes stream = {0, 3, 'a', 'b', 'c', 0, 0, 0x01, 0x2C};
    Bytes big(300);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i);
    stream.insert(stream.end(), big.begin(), big.end());
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{5}, size_t{512}}) {
        SCOPED_TRACE(chunk);
        dns::TcpReplyBuffer buffer;
        std::vector<Bytes> messages;
        for (size_t pos = 0; pos < stream.size(); pos += chunk) {
            size_t n = std::min(chunk, stream.size() - pos);
            ASSERT_TRUE(buffer.Append(std::span<const uint8_t>(stream).subspan(pos, n)));
            Bytes m;
            while (buffer.TakeMessage(m))
                messages.push_back(m);
        }
        ASSERT_EQ(messages.size(), 3u);
        EXPECT_EQ(messages[0], (Bytes{'a', 'b', 'c'}));
        EXPECT_TRUE(messages[1].empty());
        EXPECT_EQ(messages[2], big);
        EXPECT_EQ(buffer.Size(), 0u);
    }
}

TEST(DnsQuery, TcpReplyBufferKeepsAnIncompleteMessageAndRefusesToGrowPastItsLimit) {
    dns::TcpReplyBuffer buffer;
    Bytes m;
    const Bytes head = {0xFF, 0xFF, 1, 2, 3};
    ASSERT_TRUE(buffer.Append(head));
    EXPECT_FALSE(buffer.TakeMessage(m));
    EXPECT_EQ(buffer.Size(), 5u);
    const Bytes filler(dns::TcpReplyBuffer::kLimit - 5, 0);
    ASSERT_TRUE(buffer.Append(filler));
    EXPECT_EQ(buffer.Size(), dns::TcpReplyBuffer::kLimit);
    EXPECT_FALSE(buffer.Append(Bytes{1}));
    EXPECT_EQ(buffer.Size(), dns::TcpReplyBuffer::kLimit);
    ASSERT_TRUE(buffer.TakeMessage(m));
    EXPECT_EQ(m.size(), 65535u);
    EXPECT_EQ(buffer.Size(), dns::TcpReplyBuffer::kLimit - 65537);
    buffer.Clear();
    EXPECT_EQ(buffer.Size(), 0u);
}

} // namespace
