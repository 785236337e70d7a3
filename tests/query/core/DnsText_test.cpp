#include "query/core/DnsText.h"

#include "DnsWire.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dnstest::Wire;

dns::DecodeOptions Options(bool verbose, dns::DelimitedOutput delimited = dns::DelimitedOutput::None) {
    return {verbose, "ns.test", delimited};
}

// A reply to a question for example.com (name at offset 12) with the given counts.
Wire ReplyHead(uint16_t an, uint16_t ns = 0, uint16_t ar = 0, uint8_t flags2 = 0x81, uint8_t flags3 = 0x80) {
    Wire w;
    w.Header(0x1234, flags2, flags3, 1, an, ns, ar).Question("example.com", 1);
    return w;
}

// Each record type as it comes off the wire, in every text form. Owner example.com, TTL 3600.
struct TypeCase {
    uint16_t type;
    Wire rdata;
    const char* typeName;
    const char* verbose; // data lines of the verbose form
    const char* compact; // the rest of the compact line after the type
    const char* list;
    const char* delimited;             // nullptr: the delimited line ends after the type
    const char* listVerbose = nullptr; // when the list form follows the verbose setting
};

std::vector<TypeCase> TypeCases() {
    const uint16_t origin = 12; // "example.com" in the question
    return {
        {1, Wire().Bytes({192, 0, 2, 1}), "A", "    IP Address=192.0.2.1\r\n", ", 192.0.2.1\r\n", "192.0.2.1",
         "192.0.2.1;example.com"},
        {28, Wire().Bytes({0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0x0a, 0x0b, 0x00, 0xff}), "AAAA",
         "    IPv6 Address=2001:DB8:0:0:0:0:A0B:FF\r\n", ", 2001:DB8:0:0:0:0:A0B:FF\r\n",
         "2001:DB8:0:0:0:0:A0B:FF", "2001:DB8:0:0:0:0:A0B:FF"},
        {2, Wire().NameThenPointer("ns1", origin), "NS", "    Name Server=ns1.example.com\r\n",
         ", ns1.example.com\r\n", "ns1.example.com", "ns1.example.com"},
        {5, Wire().NameThenPointer("alias", origin), "CNAME", "    CNAME=alias.example.com\r\n",
         ", alias.example.com\r\n", "alias.example.com", "alias.example.com"},
        {7, Wire().NameThenPointer("mbox", origin), "MB", "    MB=mbox.example.com\r\n",
         ", mbox.example.com\r\n", "mbox.example.com", "mbox.example.com"},
        {8, Wire().NameThenPointer("member", origin), "MG", "    MG=member.example.com\r\n",
         ", member.example.com\r\n", "member.example.com", "member.example.com"},
        {9, Wire().NameThenPointer("renamed", origin), "MR", "    MR=renamed.example.com\r\n",
         ", renamed.example.com\r\n", "renamed.example.com", "renamed.example.com"},
        {12, Wire().Name("host.example.net"), "PTR", "    PTR=host.example.net\r\n", ", host.example.net\r\n",
         "host.example.net", "host.example.net"},
        {6,
         Wire()
             .NameThenPointer("ns1", origin)
             .NameThenPointer("hostmaster", origin)
             .U32(2024010101)
             .U32(7200)
             .U32(3600)
             .U32(1209600)
             .U32(300),
         "SOA",
         "    Name Server=ns1.example.com, Mailbox=hostmaster.example.com\r\n    Serial=2024010101\r\n"
         "    Refresh=7200 (2 Hours)\r\n    Retry=3600 (1 Hour)\r\n    Expire=1209600 (14 Days)\r\n"
         "    Minimum TTL=300 (5 Minutes)\r\n",
         ", ns1.example.com, hostmaster.example.com (Serial=2024010101, Refresh=2h, Retry=1h, Expire=14d, "
         "Minimum=5m)\r\n",
         "ns1.example.com, hostmaster.example.com (Serial=2024010101, Refresh=2h, Retry=1h, Expire=14d, "
         "Minimum=5m)",
         "ns1.example.com;hostmaster.example.com;2024010101;7200;3600;1209600;300",
         "ns1.example.com, hostmaster.example.com (Serial=2024010101, Refresh=2 Hours, Retry=1 Hour, "
         "Expire=14 Days, Minimum=5 Minutes)"},
        {6, Wire().Name("").Name("").U32(3000000000u).U32(0).U32(1).U32(59).U32(61), "SOA",
         "    Name Server=, Mailbox=\r\n    Serial=3000000000\r\n    Refresh=0 ()\r\n    Retry=1 (1 "
         "Second)\r\n"
         "    Expire=59 (59 Seconds)\r\n    Minimum TTL=61 (1 Minute 1 Second)\r\n",
         ", ,  (Serial=3000000000, Refresh=, Retry=1s, Expire=59s, Minimum=1m1s)\r\n",
         ",  (Serial=3000000000, Refresh=, Retry=1s, Expire=59s, Minimum=1m1s)", ";;3000000000;0;1;59;61",
         ",  (Serial=3000000000, Refresh=, Retry=1 Second, Expire=59 Seconds, Minimum=1 Minute 1 Second)"},
        {11, Wire().Bytes({192, 0, 2, 9, 6, 0x00, 0x01, 0x80}), "WKS",
         "    IP Address=192.0.2.9, Protocol=6\r\n", ", 192.0.2.9, Protocol=6\r\n", "192.0.2.9, Protocol=6",
         "192.0.2.9;6"},
        {13, Wire().Label("INTEL-386").Label("Linux"), "HINFO", "    CPU=\"INTEL-386\", OS=\"Linux\"\r\n",
         ", \"INTEL-386\" \"Linux\"\r\n", "\"INTEL-386\" \"Linux\"", "INTEL-386;Linux"},
        {14, Wire().NameThenPointer("owner", origin).NameThenPointer("errors", origin), "MINFO",
         "    RMAILBX=owner.example.com, EMAILBX=errors.example.com\r\n",
         ", owner.example.com, errors.example.com\r\n", "owner.example.com, errors.example.com",
         "owner.example.com;errors.example.com"},
        {15, Wire().U16(10).NameThenPointer("mail", origin), "MX",
         "    Preference=10, Mail Exchange=mail.example.com\r\n", ", 10, mail.example.com\r\n",
         "10, mail.example.com", "10;mail.example.com"},
        {15, Wire().U16(65535).Name(""), "MX", "    Preference=65535, Mail Exchange=\r\n", ", 65535, \r\n",
         "65535, ", "65535;"},
        {16, Wire().Label("v=spf1 -all").Label("second"), "TXT",
         "    TXT=\"v=spf1 -all\"\r\n    TXT=\"second\"\r\n", ", \"v=spf1 -all\", \"second\"\r\n",
         "\"v=spf1 -all\", \"second\"", "v=spf1 -all;second"},
        {16, Wire().Label("k=rsa; p=AB"), "TXT", "    TXT=\"k=rsa; p=AB\"\r\n", ", \"k=rsa; p=AB\"\r\n",
         "\"k=rsa; p=AB\"", "k=rsa; p=AB"},
        {17, Wire().NameThenPointer("admin", origin).NameThenPointer("info", origin), "RP",
         "    MAILBX-dname=admin.example.com, TXT-dname=info.example.com\r\n",
         ", admin.example.com, info.example.com\r\n", "admin.example.com, info.example.com",
         "admin.example.com;info.example.com"},
        {99, Wire().Bytes({1, 2, 3}), "UNDEFINED (99)", "    Undefined RR (99)\r\n", "\r\n", "", nullptr},
        {255, Wire(), "ALL", "    Undefined RR (255)\r\n", "\r\n", "", nullptr},
    };
}

TEST(DnsText, EveryRecordTypeInEveryForm) {
    for (const auto& c : TypeCases()) {
        SCOPED_TRACE(c.typeName);
        Wire w = ReplyHead(1);
        w.Pointer(12).Fixed(c.type, 3600, c.rdata);
        const std::string rdLength = std::to_string(c.rdata.Size());

        auto verbose = dns::DecodeReply(w.Span(), Options(true, dns::DelimitedOutput::Semicolon));
        const std::string verboseRecord = "- Name=example.com\r\n    Type=" + std::string(c.typeName) +
                                          ", Class=1, TTL=3600 (1 Hour), RDLENGTH=" + rdLength + "\r\n" +
                                          c.verbose;
        EXPECT_TRUE(verbose.text.ends_with("Answer Section:\r\n" + verboseRecord)) << verbose.text;
        ASSERT_EQ(verbose.rows.size(), 1u);
        EXPECT_EQ(verbose.rows[0].data, c.listVerbose ? c.listVerbose : c.list);

        auto compact = dns::DecodeReply(w.Span(), Options(false, dns::DelimitedOutput::Semicolon));
        EXPECT_EQ(compact.text, "Answer Section:\r\n    example.com, " + std::string(c.typeName) + c.compact);
        ASSERT_EQ(compact.rows.size(), 1u);
        EXPECT_EQ(compact.rows[0].server, "ns.test");
        EXPECT_EQ(compact.rows[0].name, "example.com");
        EXPECT_EQ(compact.rows[0].type, c.typeName);
        EXPECT_EQ(compact.rows[0].data, c.list);
        std::string line = std::string("example.com;") + c.typeName;
        if (c.delimited) line.append(";").append(c.delimited);
        line += "\r\n";
        EXPECT_EQ(compact.delimited, line);
        EXPECT_EQ(compact.lastType, c.type);
        EXPECT_FALSE(compact.failed);
    }
}

TEST(DnsText, WholeReplyVerboseAndCompact) {
    // www.example.com CNAME host.example.com, host A; authority NS ns1; additional ns1 A. The ID has
    // its top bit set and must print unsigned.
    Wire w;
    w.Header(0x8001, 0x85, 0x80, 1, 2, 1, 1).Question("www.example.com", 1);
    w.Pointer(12).Fixed(5, 90061, Wire().NameThenPointer("host", 16));
    const uint16_t host = static_cast<uint16_t>(w.Size() - 7);
    w.Pointer(host).Fixed(1, 300, Wire().Bytes({192, 0, 2, 10}));
    w.Pointer(16).Fixed(2, 86400, Wire().NameThenPointer("ns1", 16));
    const uint16_t ns1 = static_cast<uint16_t>(w.Size() - 6);
    w.Pointer(ns1).Fixed(1, 86400, Wire().Bytes({192, 0, 2, 53}));

    auto v = dns::DecodeReply(w.Span(), Options(true));
    EXPECT_EQ(v.text, "Header:\r\n"
                      "   ID=32769, QR=Response, Opcode=QUERY, RCODE=NO ERROR\r\n"
                      "   Authoritative Answer=Yes, Truncation=No\r\n"
                      "   Recursion Desired=Yes, Recursion Available=Yes\r\n"
                      "   QDCOUNT=1, ANCOUNT=2, NSCOUNT=1, ARCOUNT=1\r\n"
                      "Question:\r\n"
                      "   Name=www.example.com, QTYPE=A, QCLASS=1\r\n"
                      "Answer Section:\r\n"
                      "- Name=www.example.com\r\n"
                      "    Type=CNAME, Class=1, TTL=90061 (1 Day 1 Hour 1 Minute 1 Second), RDLENGTH=7\r\n"
                      "    CNAME=host.example.com\r\n"
                      "- Name=host.example.com\r\n"
                      "    Type=A, Class=1, TTL=300 (5 Minutes), RDLENGTH=4\r\n"
                      "    IP Address=192.0.2.10\r\n"
                      "Authority Records Section:\r\n"
                      "- Name=example.com\r\n"
                      "    Type=NS, Class=1, TTL=86400 (1 Day), RDLENGTH=6\r\n"
                      "    Name Server=ns1.example.com\r\n"
                      "Additional Records Section:\r\n"
                      "- Name=ns1.example.com\r\n"
                      "    Type=A, Class=1, TTL=86400 (1 Day), RDLENGTH=4\r\n"
                      "    IP Address=192.0.2.53\r\n");

    auto c = dns::DecodeReply(w.Span(), Options(false, dns::DelimitedOutput::Semicolon));
    EXPECT_EQ(c.text, "Answer Section:\r\n"
                      "    www.example.com, CNAME, host.example.com\r\n"
                      "    host.example.com, A, 192.0.2.10\r\n"
                      "Authority Records Section:\r\n"
                      "    example.com, NS, ns1.example.com\r\n"
                      "Additional Records Section:\r\n"
                      "    ns1.example.com, A, 192.0.2.53\r\n");
    EXPECT_EQ(c.delimited, "www.example.com;CNAME;host.example.com\r\n"
                           "host.example.com;A;192.0.2.10;host.example.com\r\n"
                           "example.com;NS;ns1.example.com\r\n"
                           "ns1.example.com;A;192.0.2.53;ns1.example.com\r\n");
    ASSERT_EQ(c.rows.size(), 4u);
    EXPECT_EQ(c.rows[3].type, "A");
    ASSERT_EQ(c.addresses.size(), 2u);
    EXPECT_EQ(c.addresses[0].address, "192.0.2.10");
    EXPECT_EQ(c.addresses[0].name, "host.example.com");
    EXPECT_EQ(c.addresses[1].address, "192.0.2.53");
    EXPECT_EQ(c.lastType, 1);
    EXPECT_TRUE(c.finished);

    auto hosts = dns::DecodeReply(w.Span(), Options(false, dns::DelimitedOutput::Hosts));
    EXPECT_EQ(hosts.delimited, "192.0.2.10               host.example.com\r\n"
                               "192.0.2.53               ns1.example.com\r\n");
    EXPECT_EQ(dns::DecodeReply(w.Span(), Options(false)).delimited, "");
}

TEST(DnsText, SectionTitlesFollowTheCounts) {
    auto a = [] { return Wire().Bytes({10, 0, 0, 1}); };
    struct Case {
        uint16_t an, ns, ar;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, 1,
         "Authority Records Section:\r\n    example.com, A, 10.0.0.1\r\n"
         "Additional Records Section:\r\n    example.com, A, 10.0.0.1\r\n"},
        {0, 0, 2,
         "Additional Records Section:\r\n    example.com, A, 10.0.0.1\r\n    example.com, A, 10.0.0.1\r\n"},
        {1, 0, 1,
         "Answer Section:\r\n    example.com, A, 10.0.0.1\r\n"
         "Additional Records Section:\r\n    example.com, A, 10.0.0.1\r\n"},
        {2, 0, 0, "Answer Section:\r\n    example.com, A, 10.0.0.1\r\n    example.com, A, 10.0.0.1\r\n"},
    };
    for (const auto& c : cases) {
        Wire w = ReplyHead(c.an, c.ns, c.ar);
        for (int i = 0; i < c.an + c.ns + c.ar; ++i)
            w.Pointer(12).Fixed(1, 1, a());
        EXPECT_EQ(dns::DecodeReply(w.Span(), Options(false)).text, c.text) << c.an << c.ns << c.ar;
    }
}

TEST(DnsText, HeaderFlagsAndCodes) {
    struct Case {
        uint8_t flags2, flags3;
        const char* line1;
        const char* line2;
        const char* line3;
    };
    const Case cases[] = {
        {0x00, 0x00, "   ID=4660, QR=Query, Opcode=QUERY, RCODE=NO ERROR\r\n",
         "   Authoritative Answer=No, Truncation=No\r\n",
         "   Recursion Desired=No, Recursion Available=No\r\n"},
        {0x80 | (1 << 3), 0x03, "   ID=4660, QR=Response, Opcode=IQUERY, RCODE=NAME ERROR\r\n",
         "   Authoritative Answer=No, Truncation=No\r\n",
         "   Recursion Desired=No, Recursion Available=No\r\n"},
        {0x80 | (2 << 3) | 0x04, 0x85, "   ID=4660, QR=Response, Opcode=STATUS, RCODE=REFUSED\r\n",
         "   Authoritative Answer=Yes, Truncation=No\r\n",
         "   Recursion Desired=No, Recursion Available=Yes\r\n"},
        {0x80 | (5 << 3) | 0x02 | 0x01, 0x0B,
         "   ID=4660, QR=Response, Opcode=UNDEFINED, RCODE=UNDEFINED ERROR\r\n",
         "   Authoritative Answer=No, Truncation=Yes\r\n",
         "   Recursion Desired=Yes, Recursion Available=No\r\n"},
    };
    for (const auto& c : cases) {
        Wire w;
        w.Header(0x1234, c.flags2, c.flags3, 0, 0, 0, 0);
        auto r = dns::DecodeReply(w.Span(), Options(true));
        EXPECT_TRUE(r.text.starts_with(std::string("Header:\r\n") + c.line1 + c.line2 + c.line3 +
                                       "   QDCOUNT=0, ANCOUNT=0, NSCOUNT=0, ARCOUNT=0\r\n"))
            << r.text;
    }
}

TEST(DnsText, EmptyAndFailedAnswers) {
    const Wire soa = Wire().Name("ns").Name("hm").U32(1).U32(2).U32(3).U32(4).U32(5);
    struct Case {
        const char* what;
        Wire wire;
        bool verbose;
        std::string text;
    };
    Wire nxdomain = ReplyHead(0, 1, 0, 0x81, 0x83);
    nxdomain.Pointer(12).Fixed(6, 60, soa);
    Wire refused = ReplyHead(0, 0, 0, 0x80, 0x05);
    const Case cases[] = {
        {"no records, compact", ReplyHead(0), false, "No data returned\r\n"},
        {"no records, verbose", ReplyHead(0), true,
         "Header:\r\n   ID=4660, QR=Response, Opcode=QUERY, RCODE=NO ERROR\r\n"
         "   Authoritative Answer=No, Truncation=No\r\n   Recursion Desired=Yes, Recursion Available=Yes\r\n"
         "   QDCOUNT=1, ANCOUNT=0, NSCOUNT=0, ARCOUNT=0\r\n"
         "Question:\r\n   Name=example.com, QTYPE=A, QCLASS=1\r\n"},
        {"name error, compact", nxdomain, false,
         "- RCODE=NAME ERROR: The domain name referenced in the query does not exist\r\n"
         "Authority Records Section:\r\n    example.com, SOA, ns, hm (Serial=1, Refresh=2s, Retry=3s, "
         "Expire=4s, "
         "Minimum=5s)\r\n"},
        {"refused, compact", refused, false,
         "- RCODE=REFUSED: The name server refuses to perform the specified operation\r\n"},
    };
    for (const auto& c : cases) {
        auto r = dns::DecodeReply(c.wire.Span(), Options(c.verbose));
        EXPECT_EQ(r.text, c.text) << c.what;
        EXPECT_FALSE(r.failed) << c.what;
    }
}

TEST(DnsText, LongTtlPrintsUnsigned) {
    Wire w = ReplyHead(1);
    w.Pointer(12).Fixed(1, 0x80000000u, Wire().Bytes({1, 2, 3, 4}));
    auto r = dns::DecodeReply(w.Span(), Options(true));
    EXPECT_NE(r.text.find("TTL=2147483648 (24855 Days 3 Hours 14 Minutes 8 Seconds)"), std::string::npos)
        << r.text;
}

TEST(DnsText, QuestionOfAnUnnamedType) {
    Wire w;
    w.Header(1, 0x81, 0x80, 1, 0, 0, 0).Question("example.com", 99, 3);
    auto r = dns::DecodeReply(w.Span(), Options(true));
    EXPECT_TRUE(r.text.ends_with("Question:\r\n   Name=example.com, QTYPE=UNDEFINED, QCLASS=3\r\n"))
        << r.text;
}

TEST(DnsText, BrokenRepliesEndWithAnErrorLine) {
    const Wire a = Wire().Bytes({10, 0, 0, 1});
    const char* kFirst = "Answer Section:\r\n    example.com, A, 10.0.0.1\r\n";
    struct Case {
        const char* what;
        Wire wire;
        size_t cut; // bytes taken off the end
        std::string text;
        bool failed;
        bool serverTruncated;
    };
    Wire two = ReplyHead(2);
    two.Pointer(12).Fixed(1, 1, a).Pointer(12).Fixed(1, 1, a);
    Wire twoTc = ReplyHead(2, 0, 0, 0x83);
    twoTc.Pointer(12).Fixed(1, 1, a).Pointer(12).Fixed(1, 1, a);
    Wire tcEmpty = ReplyHead(0, 0, 0, 0x83);
    Wire loop = ReplyHead(2);
    loop.Pointer(12).Fixed(1, 1, a).Pointer(45).Fixed(1, 1, a);
    Wire pastEnd = ReplyHead(1);
    pastEnd.Pointer(12).Fixed(5, 1, Wire().Pointer(500));
    Wire badLabel = ReplyHead(1);
    badLabel.U8(0x41).Fixed(1, 1, a);
    Wire badA = ReplyHead(1);
    badA.Pointer(12).Fixed(1, 1, Wire().Bytes({1, 2, 3, 4, 5}));
    Wire badQuestion;
    badQuestion.Header(1, 0x81, 0x80, 1, 0, 0, 0).Pointer(12).U16(1).U16(1);
    const Case cases[] = {
        {"second record cut", two, 3, kFirst + std::string("- Reply truncated: 1 of 2 records received\r\n"),
         true, false},
        {"second record missing", two, 16,
         kFirst + std::string("- Reply truncated: 1 of 2 records received\r\n"), true, false},
        {"all records missing", two, 32, "Answer Section:\r\n- Reply truncated: 0 of 2 records received\r\n",
         true, false},
        {"question cut", two, 32 + 3, "Answer Section:\r\n- Reply truncated: 0 of 2 records received\r\n",
         true, false},
        {"TC set and cut short", twoTc, 3,
         kFirst + std::string("- Reply truncated by the name server; the full answer needs TCP\r\n"), false,
         true},
        {"TC set without records", tcEmpty, 0,
         "- Reply truncated by the name server; the full answer needs TCP\r\n", false, true},
        {"pointer loop", loop, 0,
         kFirst +
             std::string(
                 "- Malformed reply: too many compression pointers in a name (pointer loop) (offset 45)\r\n"),
         true, false},
        {"pointer past the end", pastEnd, 0,
         "Answer Section:\r\n- Malformed reply: a compression pointer points beyond the message end (offset "
         "29)\r\n",
         true, false},
        {"label type 01", badLabel, 0,
         "Answer Section:\r\n- Malformed reply: a label is longer than 63 characters or of an unknown type "
         "(offset "
         "29)\r\n",
         true, false},
        {"A of 5 bytes", badA, 0,
         "Answer Section:\r\n- Malformed reply: record data does not match the layout of its type (offset "
         "29)\r\n",
         true, false},
        {"question with a pointer to itself", badQuestion, 0,
         "- Malformed reply: too many compression pointers in a name (pointer loop) (offset 12)\r\n", true,
         false},
    };
    for (const auto& c : cases) {
        auto span = c.wire.Span().first(c.wire.Size() - c.cut);
        auto r = dns::DecodeReply(span, Options(false));
        EXPECT_EQ(r.text, c.text) << c.what;
        EXPECT_EQ(r.failed, c.failed) << c.what;
        EXPECT_EQ(r.serverTruncated, c.serverTruncated) << c.what;
        EXPECT_TRUE(r.finished) << c.what;
    }
}

TEST(DnsText, MessagesShorterThanAHeaderAreIgnored) {
    Wire w = ReplyHead(0);
    for (size_t n : {0, 1, 11}) {
        auto r = dns::DecodeReply(w.Span().first(n), Options(true));
        EXPECT_TRUE(r.ignored);
        EXPECT_EQ(r.text, "");
    }
}

TEST(DnsText, DelimitedOutputForOutputType) {
    EXPECT_EQ(dns::DelimitedOutputFor("Semicolon Delimited File"), dns::DelimitedOutput::Semicolon);
    EXPECT_EQ(dns::DelimitedOutputFor("Hosts File"), dns::DelimitedOutput::Hosts);
    EXPECT_EQ(dns::DelimitedOutputFor("Text File"), dns::DelimitedOutput::None);
    EXPECT_EQ(dns::DelimitedOutputFor(""), dns::DelimitedOutput::None);
}

} // namespace
