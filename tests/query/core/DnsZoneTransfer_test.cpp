#include "query/core/DnsText.h"

#include "DnsWire.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dnstest::Wire;

const dns::DecodeOptions kCompact{false, "ns.test", dns::DelimitedOutput::None};

// The zone's records as single wire records (owner names uncompressed, so any may start a message).
Wire Soa() {
    return Wire().Record(
        "example.com", 6, 3600,
        Wire().Name("ns1.example.com").Name("hm.example.com").U32(7).U32(3600).U32(600).U32(86400).U32(60));
}
Wire A() {
    return Wire().Record("www.example.com", 1, 300, Wire().Bytes({192, 0, 2, 80}));
}
Wire Txt() {
    return Wire().Record("example.com", 16, 300, Wire().Label("zone"));
}
const char* kSoaLine =
    "    example.com, SOA, ns1.example.com, hm.example.com (Serial=7, Refresh=1h, Retry=10m, "
    "Expire=1d, Minimum=1m)\r\n";
const char* kALine = "    www.example.com, A, 192.0.2.80\r\n";
const char* kTxtLine = "    example.com, TXT, \"zone\"\r\n";

// One transfer message: an answer-only reply carrying the given records.
Wire Message(std::initializer_list<Wire> records, uint8_t rcode = 0) {
    Wire w;
    w.Header(0x0102, 0x84, rcode, 0, static_cast<uint16_t>(records.size()), 0, 0);
    for (const auto& r : records)
        w.Append(r.Span());
    return w;
}

TEST(DnsZoneTransfer, WholeZoneInOneMessage) {
    dns::ZoneTransfer zt;
    // Anything after the closing SOA is not part of the zone.
    auto r = zt.Feed(Message({Soa(), A(), Txt(), Soa(), A()}).Span(), kCompact);
    EXPECT_EQ(r.text, std::string("Resource records for this zone:\r\n") + kSoaLine + kALine + kTxtLine +
                          kSoaLine + "\r\nReceived a total of 4 records\r\n");
    EXPECT_EQ(r.rows.size(), 4u);
    ASSERT_EQ(r.addresses.size(), 1u);
    EXPECT_EQ(r.lastType, 6);
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(zt.Finished());
    EXPECT_EQ(zt.Records(), 4u);
    // Later messages change nothing.
    auto late = zt.Feed(Message({A()}).Span(), kCompact);
    EXPECT_TRUE(late.ignored);
    EXPECT_EQ(late.text, "");
    EXPECT_EQ(zt.Messages(), 1u);
}

TEST(DnsZoneTransfer, OneRecordPerMessage) {
    dns::ZoneTransfer zt;
    const Wire messages[] = {Message({Soa()}), Message({A()}), Message({Txt()}), Message({Soa()})};
    const std::string texts[] = {std::string("Resource records for this zone:\r\n") + kSoaLine, kALine,
                                 kTxtLine, kSoaLine + std::string("\r\nReceived a total of 4 records\r\n")};
    for (size_t i = 0; i < 4; ++i) {
        auto r = zt.Feed(messages[i].Span(), kCompact);
        EXPECT_EQ(r.text, texts[i]) << i;
        EXPECT_EQ(r.finished, i == 3) << i;
        EXPECT_EQ(zt.Finished(), i == 3) << i;
    }
    EXPECT_EQ(zt.Messages(), 4u);
}

TEST(DnsZoneTransfer, VerboseShowsRecordsWithoutHeaderOrTitles) {
    dns::ZoneTransfer zt;
    auto r = zt.Feed(Message({A()}).Span(), {true, "ns.test", dns::DelimitedOutput::None});
    EXPECT_EQ(r.text, "Resource records for this zone:\r\n- No data returned for this query\r\n");
    dns::ZoneTransfer zt2;
    auto r2 = zt2.Feed(Message({Soa()}).Span(), {true, "ns.test", dns::DelimitedOutput::None});
    EXPECT_TRUE(r2.text.starts_with("Resource records for this zone:\r\n- Name=example.com\r\n    Type=SOA"))
        << r2.text;
    EXPECT_EQ(r2.text.find("Header:"), std::string::npos);
    EXPECT_EQ(r2.text.find("Section"), std::string::npos);
}

TEST(DnsZoneTransfer, TransfersThatEndEarly) {
    struct Case {
        const char* what;
        std::vector<Wire> messages;
        std::string lastText;
        bool failed;
    };
    Wire cut = Message({A(), A()});
    cut.Vec().resize(cut.Size() - 2);
    Wire loop = Message({Wire().Pointer(12).Fixed(1, 1, Wire().Bytes({1, 2, 3, 4}))});
    const Case cases[] = {
        {"first record is not SOA",
         {Message({A(), Soa()})},
         "Resource records for this zone:\r\n- No data returned for this query\r\n",
         false},
        {"first message without records",
         {Message({})},
         "Resource records for this zone:\r\n- No data returned for this query\r\n",
         false},
        {"refused",
         {Message({}, 5)},
         "Resource records for this zone:\r\n- RCODE=REFUSED: The name server refuses to perform the "
         "specified "
         "operation\r\n\r\nReceived 1 record\r\n",
         true},
        {"not authoritative (RCODE 9)",
         {Message({}, 9)},
         "Resource records for this zone:\r\n- RCODE=UNDEFINED ERROR\r\n\r\nReceived 1 record\r\n",
         true},
        {"failure after the first message",
         {Message({Soa(), A()}), Message({}, 2)},
         "- RCODE=SERVER FAILURE: The name server was unable to process this query due to a problem with the "
         "name "
         "server\r\n\r\nReceived a total of 2 records\r\n",
         true},
        {"cut message",
         {Message({Soa()}), cut},
         kALine + std::string("- Reply truncated: 1 of 2 records received\r\n"),
         true},
        {"pointer loop",
         {Message({Soa()}), loop},
         "- Malformed reply: too many compression pointers in a name (pointer loop) (offset 12)\r\n",
         true},
    };
    for (const auto& c : cases) {
        dns::ZoneTransfer zt;
        dns::DecodedReply r;
        for (const auto& m : c.messages)
            r = zt.Feed(m.Span(), kCompact);
        EXPECT_EQ(r.text, c.lastText) << c.what;
        EXPECT_EQ(r.failed, c.failed) << c.what;
        EXPECT_TRUE(r.finished) << c.what;
        EXPECT_TRUE(zt.Finished()) << c.what;
    }
}

TEST(DnsZoneTransfer, ShortMessagesAreIgnoredWithoutEndingTheTransfer) {
    dns::ZoneTransfer zt;
    ASSERT_FALSE(zt.Feed(Message({Soa()}).Span(), kCompact).finished);
    auto r = zt.Feed(Message({}).Span().first(11), kCompact);
    EXPECT_TRUE(r.ignored);
    EXPECT_FALSE(r.finished);
    EXPECT_TRUE(zt.Feed(Message({Soa()}).Span(), kCompact).finished);
}

TEST(DnsRows, RecordAndAddressLines) {
    const dns::RecordRow row{"ns.test", "www.example.com", "A", "192.0.2.80"};
    EXPECT_EQ(dns::RecordRowTextLine(row), "[ns.test] Name=www.example.com, Type=A, Data=192.0.2.80\r\n");
    EXPECT_EQ(dns::RecordRowDelimitedLine(row), "ns.test;www.example.com;A;192.0.2.80;\r\n");

    struct Case {
        dns::AddressRow row;
        const char* text;
        const char* delimited;
        const char* hosts;
    };
    const Case cases[] = {
        {{"192.0.2.80", "www.example.com,web.example.com"},
         "192.0.2.80 www.example.com,web.example.com\r\n",
         "192.0.2.80;www.example.com,web.example.com;\r\n",
         "192.0.2.80               www.example.com,web.example.com\r\n"},
        {{"Unavailable", "nowhere.example"},
         "Unavailable nowhere.example\r\n",
         "Unavailable;nowhere.example;\r\n",
         ""},
        {{"192.0.2.1", "Unavailable"}, "192.0.2.1 Unavailable\r\n", "192.0.2.1;Unavailable;\r\n", ""},
        {{"192.0.2.100, 192.0.2.101", "x"},
         "192.0.2.100, 192.0.2.101 x\r\n",
         "192.0.2.100, 192.0.2.101;x;\r\n",
         "192.0.2.100, 192.0.2.101 x\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dns::AddressRowTextLine(c.row), c.text);
        EXPECT_EQ(dns::AddressRowDelimitedLine(c.row), c.delimited);
        EXPECT_EQ(dns::AddressRowHostsLine(c.row), c.hosts);
    }
}

TEST(DnsRows, AddressListKeepsOneRowPerAddressAndEachNameOnce) {
    dns::AddressList list;
    struct Step {
        const char* address;
        const char* name;
        size_t row;
        bool added, changed;
    };
    const Step steps[] = {
        {"192.0.2.1", "www.example.com", 0, true, true},   {"192.0.2.1", "web.example.com", 0, false, true},
        {"192.0.2.1", "www.example.com", 0, false, false}, {"192.0.2.2", "www.example.com", 1, true, true},
        {"192.0.2.1", "example.com", 0, false, true}, // a suffix of a listed name is still a new name
        {"192.0.2.1", "web.example.com", 0, false, false},
    };
    for (const auto& s : steps) {
        auto u = list.Add(s.address, s.name);
        EXPECT_EQ(u.row, s.row) << s.address << " " << s.name;
        EXPECT_EQ(u.added, s.added) << s.address << " " << s.name;
        EXPECT_EQ(u.changed, s.changed) << s.address << " " << s.name;
    }
    ASSERT_EQ(list.Rows().size(), 2u);
    EXPECT_EQ(list.Rows()[0].hostnames, "www.example.com,web.example.com,example.com");
    EXPECT_EQ(list.Rows()[1].hostnames, "www.example.com");
    list.Clear();
    EXPECT_TRUE(list.Rows().empty());
}

} // namespace
