#include "query/core/DnsMessage.h"

#include "DnsWire.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dns::ParseError;
using dnstest::Wire;

// A reply header with one question for example.com (the question's name sits at offset 12).
Wire ReplyHead(uint16_t an, uint16_t ns = 0, uint16_t ar = 0) {
    Wire w;
    w.Header(0x1234, 0x81, 0x80, 1, an, ns, ar).Question("example.com", 1);
    return w;
}

TEST(DnsMessage, HeaderFields) {
    Wire w;
    w.Header(0xFEDC, 0x80 | (2 << 3) | 0x04 | 0x02 | 0x01, 0x80 | 0x03, 1, 2, 3, 4);
    dns::Header h;
    ASSERT_TRUE(dns::ParseHeader(w.Span(), h));
    EXPECT_EQ(h.id, 0xFEDC);
    EXPECT_TRUE(h.response);
    EXPECT_EQ(h.opcode, 2u);
    EXPECT_TRUE(h.authoritative);
    EXPECT_TRUE(h.truncated);
    EXPECT_TRUE(h.recursionDesired);
    EXPECT_TRUE(h.recursionAvailable);
    EXPECT_EQ(h.rcode, 3u);
    EXPECT_EQ(h.qdCount, 1);
    EXPECT_EQ(h.anCount, 2);
    EXPECT_EQ(h.nsCount, 3);
    EXPECT_EQ(h.arCount, 4);

    Wire zero;
    zero.Header(0, 0x78, 0x0F, 0, 0, 0, 0);
    ASSERT_TRUE(dns::ParseHeader(zero.Span(), h));
    EXPECT_FALSE(h.response || h.authoritative || h.truncated || h.recursionDesired || h.recursionAvailable);
    EXPECT_EQ(h.opcode, 15u);
    EXPECT_EQ(h.rcode, 15u);

    EXPECT_FALSE(dns::ParseHeader(zero.Span().first(11), h));
}

TEST(DnsMessage, ReadNameFollowsPointersAndAdvancesPastTheFirstOne) {
    // 0: example.com   13: www -> 0   19: -> 13 (pointer to a pointer)   21: mail -> 19   28: root
    Wire w;
    w.Name("example.com").NameThenPointer("www", 0).Pointer(13).NameThenPointer("mail", 19).U8(0);
    struct Case {
        size_t start;
        const char* name;
        size_t end;
    };
    const Case cases[] = {
        {0, "example.com", 13},
        {13, "www.example.com", 19},
        {19, "www.example.com", 21},
        {21, "mail.www.example.com", 28},
        {28, "", 29},
        {8, "com", 13},
    };
    for (const auto& c : cases) {
        size_t pos = c.start;
        std::string name;
        EXPECT_EQ(dns::ReadName(w.Span(), pos, name), ParseError::None) << c.start;
        EXPECT_EQ(name, c.name) << c.start;
        EXPECT_EQ(pos, c.end) << c.start;
    }
}

TEST(DnsMessage, ReadNameEscapesBytesThatWouldChangeItsMeaning) {
    Wire w;
    w.Label("a.b").Label(std::string("x\r\ny", 4)).Label("c\\d").Label("ok-_ *").U8(0);
    size_t pos = 0;
    std::string name;
    ASSERT_EQ(dns::ReadName(w.Span(), pos, name), ParseError::None);
    EXPECT_EQ(name, "a\\.b.x\\013\\010y.c\\\\d.ok-_ *");
}

TEST(DnsMessage, ReadNameBounds) {
    const std::string l63(63, 'a');
    struct Case {
        const char* what;
        Wire wire;
        size_t start;
        ParseError error;
    };
    Wire loopSelf;
    loopSelf.Pointer(0);
    Wire loopTwo;
    loopTwo.Pointer(2).Pointer(0);
    Wire loopWithLabels;
    loopWithLabels.NameThenPointer("a.b", 0);
    Wire pastEnd;
    pastEnd.Label("a").Pointer(200);
    Wire pointerAtEnd;
    pointerAtEnd.U8(0xC0);
    Wire labelPastEnd;
    labelPastEnd.U8(5).Bytes({'a', 'b'});
    Wire noRoot;
    noRoot.Label("abc");
    Wire empty;
    Wire jumpIntoCut; // the pointer's target label runs past the end
    jumpIntoCut.Pointer(2).U8(9).Bytes({'x'});
    Wire label40;
    label40.U8(0x40).Bytes({'a'});
    Wire label80;
    label80.U8(0x80).Bytes({'a'});
    Wire long256; // 63+1 four times: 256 bytes with the root byte
    long256.Label(l63).Label(l63).Label(l63).Label(std::string(62, 'b')).U8(0);
    Wire exact255;
    exact255.Label(l63).Label(l63).Label(l63).Label(std::string(61, 'b')).U8(0);
    Wire longByPointers; // each label is short, but the pointers join them into 4 * 64 + 1 bytes
    longByPointers.Label(l63).U8(0).Label(l63).Pointer(0).Label(l63).Pointer(65).Label(l63).Pointer(131);
    const Case cases[] = {
        {"pointer to itself", loopSelf, 0, ParseError::TooManyPointers},
        {"two pointers in a loop", loopTwo, 0, ParseError::TooManyPointers},
        {"labels then a pointer back to them: the name outgrows 255 bytes first", loopWithLabels, 0,
         ParseError::NameTooLong},
        {"pointer beyond the end", pastEnd, 0, ParseError::PointerOutOfBounds},
        {"pointer's second byte missing", pointerAtEnd, 0, ParseError::Truncated},
        {"label beyond the end", labelPastEnd, 0, ParseError::Truncated},
        {"no root byte", noRoot, 0, ParseError::Truncated},
        {"empty message", empty, 0, ParseError::Truncated},
        {"start beyond the end", noRoot, 10, ParseError::Truncated},
        {"label after a pointer runs beyond the end", jumpIntoCut, 0, ParseError::NameOutOfBounds},
        {"length byte 0x40", label40, 0, ParseError::BadLabel},
        {"length byte 0x80", label80, 0, ParseError::BadLabel},
        {"256 bytes", long256, 0, ParseError::NameTooLong},
        {"255 bytes", exact255, 0, ParseError::None},
        {"256 bytes through pointers", longByPointers, 197, ParseError::NameTooLong},
    };
    for (const auto& c : cases) {
        size_t pos = c.start;
        std::string name;
        EXPECT_EQ(dns::ReadName(c.wire.Span(), pos, name), c.error) << c.what;
    }
}

TEST(DnsMessage, PointerChainsAreBoundedNotForbidden) {
    // A chain of n pointers, each to the one before, ending at a one-label name at offset 0.
    auto chain = [](unsigned n) {
        Wire w;
        w.Name("a");
        size_t prev = 0;
        for (unsigned i = 0; i < n; ++i) {
            size_t here = w.Size();
            w.Pointer(static_cast<uint16_t>(prev));
            prev = here;
        }
        return std::pair{w, prev};
    };
    for (unsigned n : {1u, dns::kMaxCompressionPointers}) {
        auto [w, start] = chain(n);
        size_t pos = start;
        std::string name;
        EXPECT_EQ(dns::ReadName(w.Span(), pos, name), ParseError::None) << n;
        EXPECT_EQ(name, "a");
        EXPECT_EQ(pos, start + 2);
    }
    auto [w, start] = chain(dns::kMaxCompressionPointers + 1);
    size_t pos = start;
    std::string name;
    EXPECT_EQ(dns::ReadName(w.Span(), pos, name), ParseError::TooManyPointers);
}

TEST(DnsMessage, RecordsOfEachSectionAreReadInOrder) {
    Wire w = ReplyHead(1, 1, 1);
    w.Pointer(12).Fixed(1, 300, Wire().Bytes({192, 0, 2, 1}));
    w.Pointer(12).Fixed(2, 400, Wire().NameThenPointer("ns1", 12));
    w.NameThenPointer("ns1", 12).Fixed(
        28, 500, Wire().Bytes({0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    auto m = dns::ParseMessage(w.Span());
    ASSERT_EQ(m.error, ParseError::None);
    ASSERT_EQ(m.questions.size(), 1u);
    EXPECT_EQ(m.questions[0].name, "example.com");
    EXPECT_EQ(m.questions[0].type, 1);
    EXPECT_EQ(m.questions[0].qclass, 1);
    ASSERT_EQ(m.records.size(), 3u);
    EXPECT_EQ(m.records[0].name, "example.com");
    EXPECT_EQ(m.records[0].ttl, 300u);
    EXPECT_EQ(m.records[1].names, std::vector<std::string>{"ns1.example.com"});
    EXPECT_EQ(m.records[2].name, "ns1.example.com");
    EXPECT_EQ(m.records[2].address[0], 0x20);
    EXPECT_EQ(m.records[2].address[15], 1);
}

TEST(DnsMessage, EveryQuestionIsSkipped) {
    Wire w;
    w.Header(1, 0x81, 0x80, 2, 1, 0, 0).Question("a.example", 1).Question("b.example", 28);
    w.Name("c.example").Fixed(1, 1, Wire().Bytes({1, 2, 3, 4}));
    auto m = dns::ParseMessage(w.Span());
    ASSERT_EQ(m.error, ParseError::None);
    ASSERT_EQ(m.questions.size(), 2u);
    EXPECT_EQ(m.questions[1].name, "b.example");
    ASSERT_EQ(m.records.size(), 1u);
    EXPECT_EQ(m.records[0].name, "c.example");
}

// Record data that does not fit its type is refused; the record is found at offset 29.
TEST(DnsMessage, RecordDataMustMatchItsType) {
    struct Case {
        const char* what;
        uint16_t type;
        Wire rdata;
        ParseError error;
    };
    const Case cases[] = {
        {"A of 3 bytes", 1, Wire().Bytes({1, 2, 3}), ParseError::DataLengthMismatch},
        {"A of 5 bytes", 1, Wire().Bytes({1, 2, 3, 4, 5}), ParseError::DataLengthMismatch},
        {"AAAA of 15 bytes", 28, Wire().Append(std::vector<uint8_t>(15)), ParseError::DataLengthMismatch},
        {"AAAA of 4 bytes", 28, Wire().Bytes({1, 2, 3, 4}), ParseError::DataLengthMismatch},
        {"WKS without protocol", 11, Wire().Bytes({1, 2, 3, 4}), ParseError::DataLengthMismatch},
        {"WKS without bit map", 11, Wire().Bytes({1, 2, 3, 4, 6}), ParseError::None},
        {"NS of 0 bytes", 2, Wire(), ParseError::DataLengthMismatch},
        {"NS with a byte after the name", 2, Wire().Name("a").U8(0), ParseError::DataLengthMismatch},
        {"CNAME whose name runs past the data", 5, Wire().Label("abc"), ParseError::DataLengthMismatch},
        {"PTR with a pointer loop", 12, Wire().Pointer(41), ParseError::TooManyPointers},
        {"MB with a pointer past the end", 7, Wire().Pointer(0x3FFF), ParseError::PointerOutOfBounds},
        {"MX of 1 byte", 15, Wire().U8(0), ParseError::DataLengthMismatch},
        {"MX without exchange", 15, Wire().U16(10), ParseError::DataLengthMismatch},
        {"SOA with 19 bytes of numbers", 6, Wire().Name("a").Name("b").Append(std::vector<uint8_t>(19)),
         ParseError::DataLengthMismatch},
        {"SOA with 21 bytes of numbers", 6, Wire().Name("a").Name("b").Append(std::vector<uint8_t>(21)),
         ParseError::DataLengthMismatch},
        {"SOA with one name", 6, Wire().Name("a"), ParseError::DataLengthMismatch},
        {"MINFO with one name", 14, Wire().Name("a"), ParseError::DataLengthMismatch},
        {"RP with three names", 17, Wire().Name("a").Name("b").Name("c"), ParseError::DataLengthMismatch},
        {"HINFO with one string", 13, Wire().Label("cpu"), ParseError::DataLengthMismatch},
        {"HINFO with three strings", 13, Wire().Label("a").Label("b").Label("c"),
         ParseError::DataLengthMismatch},
        {"HINFO string past the data", 13, Wire().Label("cpu").U8(9).Bytes({'o', 's'}),
         ParseError::DataLengthMismatch},
        {"TXT string past the data", 16, Wire().Label("ok").U8(5).Bytes({'a'}),
         ParseError::DataLengthMismatch},
        {"TXT of 0 bytes", 16, Wire(), ParseError::None},
        {"unknown type, any data", 99, Wire().Bytes({0xC0, 0xFF, 0x40}), ParseError::None},
    };
    for (const auto& c : cases) {
        Wire w = ReplyHead(1);
        ASSERT_EQ(w.Size(), 29u);
        w.Pointer(12).Fixed(c.type, 60, c.rdata);
        auto m = dns::ParseMessage(w.Span());
        EXPECT_EQ(m.error, c.error) << c.what;
        if (c.error != ParseError::None) {
            EXPECT_EQ(m.errorOffset, 29u) << c.what;
            EXPECT_TRUE(m.records.empty()) << c.what;
        } else {
            EXPECT_EQ(m.records.size(), 1u) << c.what;
        }
    }
}

TEST(DnsMessage, TruncatedMessages) {
    Wire full = ReplyHead(2);
    full.Pointer(12).Fixed(1, 60, Wire().Bytes({1, 2, 3, 4}));
    const size_t secondRecord = full.Size();
    full.Pointer(12).Fixed(16, 60, Wire().Label("hello").Label("world"));
    ASSERT_EQ(dns::ParseMessage(full.Span()).error, ParseError::None);

    // Cutting the message anywhere gives Truncated, or a clean stop where records begin.
    for (size_t len = 0; len < full.Size(); ++len) {
        auto m = dns::ParseMessage(full.Span().first(len));
        SCOPED_TRACE(len);
        if (len == 29 || len == secondRecord) {
            EXPECT_EQ(m.error, ParseError::None);
            EXPECT_EQ(m.records.size(), len == 29 ? 0u : 1u);
            EXPECT_EQ(m.ExpectedRecords(), 2u);
        } else {
            EXPECT_EQ(m.error, ParseError::Truncated);
            EXPECT_LE(m.records.size(), 1u);
        }
    }
}

TEST(DnsMessage, HugeCountsEndWithTheMessage) {
    Wire w;
    w.Header(1, 0x81, 0x80, 0, 0xFFFF, 0xFFFF, 0xFFFF).Name("a").Fixed(1, 1, Wire().Bytes({1, 2, 3, 4}));
    auto m = dns::ParseMessage(w.Span());
    EXPECT_EQ(m.error, ParseError::None);
    EXPECT_EQ(m.records.size(), 1u);
    EXPECT_EQ(m.ExpectedRecords(), 3u * 0xFFFF);

    Wire q;
    q.Header(1, 0x81, 0x80, 0xFFFF, 0, 0, 0).Question("a", 1);
    EXPECT_EQ(dns::ParseMessage(q.Span()).error, ParseError::Truncated);
}

TEST(DnsMessage, CharacterStringsAreEscapedForQuoting) {
    Wire w = ReplyHead(1);
    w.Pointer(12).Fixed(16, 60,
                        Wire().Label("say \"hi\"").Label("a\\b").Label(std::string("t\tz\x7f", 4)).Label(""));
    auto m = dns::ParseMessage(w.Span());
    ASSERT_EQ(m.error, ParseError::None);
    ASSERT_EQ(m.records.size(), 1u);
    EXPECT_EQ(m.records[0].strings,
              (std::vector<std::string>{"say \\\"hi\\\"", "a\\\\b", "t\\009z\\127", ""}));
}

} // namespace
