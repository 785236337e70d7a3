// Every record type decoded from replies of the real test server (DnsCaptured.h) to its exact
// compact and verbose text.
#include "query/core/DnsMessage.h"
#include "query/core/DnsText.h"

#include "DnsCaptured.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace dnstest::captured;

dns::DecodeOptions Options(bool verbose) {
    return {verbose, "127.0.0.53", dns::DelimitedOutput::Semicolon};
}

TEST(DnsCaptured, EveryTypeInBothForms) {
    struct Case {
        const char* name;
        const std::vector<uint8_t>* reply;
        const char* compact;       // the whole compact text of the reply
        const char* verboseRecord; // the verbose text of its first record
    };
    const Case cases[] = {
        {"A", &kA,
         "Answer Section:\r\n    www.vantorix.test, A, 127.0.0.80\r\n    www.vantorix.test, A, "
         "127.0.0.81\r\n",
         "- Name=www.vantorix.test\r\n    Type=A, Class=1, TTL=3600 (1 Hour), RDLENGTH=4\r\n"
         "    IP Address=127.0.0.80\r\n"},
        {"AAAA", &kAAAA, "Answer Section:\r\n    v6.vantorix.test, AAAA, 2001:DB8:0:0:8:800:200C:417A\r\n",
         "- Name=v6.vantorix.test\r\n    Type=AAAA, Class=1, TTL=3600 (1 Hour), RDLENGTH=16\r\n"
         "    IPv6 Address=2001:DB8:0:0:8:800:200C:417A\r\n"},
        {"CNAME", &kCNAME, "Answer Section:\r\n    alias.vantorix.test, CNAME, www.vantorix.test\r\n",
         "- Name=alias.vantorix.test\r\n    Type=CNAME, Class=1, TTL=3600 (1 Hour), RDLENGTH=6\r\n"
         "    CNAME=www.vantorix.test\r\n"},
        {"HINFO", &kHINFO, "Answer Section:\r\n    host.vantorix.test, HINFO, \"PDP-11/70\" \"UNIX V7\"\r\n",
         "- Name=host.vantorix.test\r\n    Type=HINFO, Class=1, TTL=3600 (1 Hour), RDLENGTH=18\r\n"
         "    CPU=\"PDP-11/70\", OS=\"UNIX V7\"\r\n"},
        {"MB", &kMB,
         "Answer Section:\r\n    mbox.vantorix.test, MB, mail.vantorix.test\r\n"
         "Additional Records Section:\r\n    mail.vantorix.test, A, 127.0.0.25\r\n",
         "- Name=mbox.vantorix.test\r\n    Type=MB, Class=1, TTL=3600 (1 Hour), RDLENGTH=7\r\n"
         "    MB=mail.vantorix.test\r\n"},
        {"MG", &kMG,
         "Answer Section:\r\n    group.vantorix.test, MG, alice.vantorix.test\r\n"
         "    group.vantorix.test, MG, bob.vantorix.test\r\n",
         "- Name=group.vantorix.test\r\n    Type=MG, Class=1, TTL=3600 (1 Hour), RDLENGTH=8\r\n"
         "    MG=alice.vantorix.test\r\n"},
        {"MINFO", &kMINFO,
         "Answer Section:\r\n    list.vantorix.test, MINFO, owner.vantorix.test, errors.vantorix.test\r\n",
         "- Name=list.vantorix.test\r\n    Type=MINFO, Class=1, TTL=3600 (1 Hour), RDLENGTH=17\r\n"
         "    RMAILBX=owner.vantorix.test, EMAILBX=errors.vantorix.test\r\n"},
        {"MR", &kMR, "Answer Section:\r\n    renamed.vantorix.test, MR, newname.vantorix.test\r\n",
         "- Name=renamed.vantorix.test\r\n    Type=MR, Class=1, TTL=3600 (1 Hour), RDLENGTH=10\r\n"
         "    MR=newname.vantorix.test\r\n"},
        {"MX", &kMX,
         "Answer Section:\r\n    vantorix.test, MX, 20, mail2.vantorix.test\r\n"
         "    vantorix.test, MX, 10, mail.vantorix.test\r\nAdditional Records Section:\r\n"
         "    mail.vantorix.test, A, 127.0.0.25\r\n    mail2.vantorix.test, A, 127.0.0.26\r\n",
         "- Name=vantorix.test\r\n    Type=MX, Class=1, TTL=3600 (1 Hour), RDLENGTH=10\r\n"
         "    Preference=20, Mail Exchange=mail2.vantorix.test\r\n"},
        {"NS", &kNS,
         "Answer Section:\r\n    vantorix.test, NS, ns1.vantorix.test\r\n    vantorix.test, NS, "
         "ns2.vantorix.test\r\n"
         "Additional Records Section:\r\n    ns1.vantorix.test, A, 127.0.0.53\r\n"
         "    ns2.vantorix.test, A, 127.0.0.54\r\n",
         "- Name=vantorix.test\r\n    Type=NS, Class=1, TTL=3600 (1 Hour), RDLENGTH=6\r\n"
         "    Name Server=ns1.vantorix.test\r\n"},
        {"PTR", &kPTR,
         "Answer Section:\r\n    80.0.0.127.in-addr.arpa, PTR, www.vantorix.test\r\n"
         "    80.0.0.127.in-addr.arpa, PTR, vantorix.test\r\n",
         "- Name=80.0.0.127.in-addr.arpa\r\n    Type=PTR, Class=1, TTL=3600 (1 Hour), RDLENGTH=19\r\n"
         "    PTR=www.vantorix.test\r\n"},
        {"RP", &kRP,
         "Answer Section:\r\n    admin.vantorix.test, RP, hostmaster.vantorix.test, info.vantorix.test\r\n",
         "- Name=admin.vantorix.test\r\n    Type=RP, Class=1, TTL=3600 (1 Hour), RDLENGTH=46\r\n"
         "    MAILBX-dname=hostmaster.vantorix.test, TXT-dname=info.vantorix.test\r\n"},
        {"SOA", &kSOA,
         "Answer Section:\r\n    vantorix.test, SOA, ns1.vantorix.test, hostmaster.vantorix.test "
         "(Serial=2024010101, "
         "Refresh=1h, Retry=15m, Expire=7d, Minimum=1d1h1m1s)\r\n",
         "- Name=vantorix.test\r\n    Type=SOA, Class=1, TTL=3600 (1 Hour), RDLENGTH=39\r\n"
         "    Name Server=ns1.vantorix.test, Mailbox=hostmaster.vantorix.test\r\n    Serial=2024010101\r\n"
         "    Refresh=3600 (1 Hour)\r\n    Retry=900 (15 Minutes)\r\n    Expire=604800 (7 Days)\r\n"
         "    Minimum TTL=90061 (1 Day 1 Hour 1 Minute 1 Second)\r\n"},
        {"TXT", &kTXT,
         "Answer Section:\r\n    info.vantorix.test, TXT, \"Responsible: the Vantorix test team\", "
         "\"Second string\", \"\"\r\n",
         "- Name=info.vantorix.test\r\n    Type=TXT, Class=1, TTL=3600 (1 Hour), RDLENGTH=51\r\n"
         "    TXT=\"Responsible: the Vantorix test team\"\r\n    TXT=\"Second string\"\r\n    TXT=\"\"\r\n"},
        {"WKS", &kWKS, "Answer Section:\r\n    wks.vantorix.test, WKS, 127.0.0.12, Protocol=6\r\n",
         "- Name=wks.vantorix.test\r\n    Type=WKS, Class=1, TTL=3600 (1 Hour), RDLENGTH=15\r\n"
         "    IP Address=127.0.0.12, Protocol=6\r\n"},
        {"ALL (type 99 beside TXT)", &kALL_SPF,
         "Answer Section:\r\n    spf.vantorix.test, TXT, \"v=spf1 -all\"\r\n    spf.vantorix.test, UNDEFINED "
         "(99)\r\n",
         "- Name=spf.vantorix.test\r\n    Type=TXT, Class=1, TTL=3600 (1 Hour), RDLENGTH=12\r\n"
         "    TXT=\"v=spf1 -all\"\r\n"},
        {"TTL", &kTTL, "Answer Section:\r\n    ttl.vantorix.test, A, 127.0.0.90\r\n",
         "- Name=ttl.vantorix.test\r\n    Type=A, Class=1, TTL=90061 (1 Day 1 Hour 1 Minute 1 Second), "
         "RDLENGTH=4\r\n    IP Address=127.0.0.90\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const dns::DecodedReply compact = dns::DecodeReply(*c.reply, Options(false));
        EXPECT_EQ(compact.text, c.compact);
        EXPECT_FALSE(compact.failed);
        const dns::Message msg = dns::ParseMessage(*c.reply);
        ASSERT_EQ(msg.error, dns::ParseError::None);
        ASSERT_FALSE(msg.records.empty());
        EXPECT_EQ(dns::FormatRecord(msg.records.front(), Options(true)).text, c.verboseRecord);
        const dns::DecodedReply verbose = dns::DecodeReply(*c.reply, Options(true));
        // The real ID is above 0x7FFF and prints unsigned; a reply always says "Response".
        EXPECT_EQ(verbose.text.rfind("Header:\r\n   ID=35419, QR=Response, Opcode=QUERY, ", 0), 0u);
        EXPECT_NE(verbose.text.find(c.verboseRecord), std::string::npos);
    }
}

TEST(DnsCaptured, UndefinedTypeVerboseAndDelimited) {
    const dns::Message msg = dns::ParseMessage(kALL_SPF);
    ASSERT_EQ(msg.records.size(), 2u);
    const dns::RecordOutput out = dns::FormatRecord(msg.records[1], Options(true));
    EXPECT_EQ(out.text, "- Name=spf.vantorix.test\r\n    Type=UNDEFINED (99), Class=1, TTL=3600 (1 Hour), "
                        "RDLENGTH=12\r\n    Undefined RR (99)\r\n");
    EXPECT_EQ(out.delimitedLine, "spf.vantorix.test;UNDEFINED (99)\r\n");
    EXPECT_EQ(out.row.data, "");
}

TEST(DnsCaptured, RowsAndDelimitedLines) {
    const dns::DecodedReply r = dns::DecodeReply(kMX, Options(false));
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(dns::RecordRowTextLine(r.rows[0]),
              "[127.0.0.53] Name=vantorix.test, Type=MX, Data=20, mail2.vantorix.test\r\n");
    EXPECT_EQ(r.delimited,
              "vantorix.test;MX;20;mail2.vantorix.test\r\nvantorix.test;MX;10;mail.vantorix.test\r\n"
              "mail.vantorix.test;A;127.0.0.25;mail.vantorix.test\r\n"
              "mail2.vantorix.test;A;127.0.0.26;mail2.vantorix.test\r\n");
    ASSERT_EQ(r.addresses.size(), 2u);
    EXPECT_EQ(r.addresses[1].address, "127.0.0.26");
    EXPECT_EQ(r.addresses[1].name, "mail2.vantorix.test");

    const dns::DecodedReply soa = dns::DecodeReply(kSOA, Options(false));
    EXPECT_EQ(
        soa.delimited,
        "vantorix.test;SOA;ns1.vantorix.test;hostmaster.vantorix.test;2024010101;3600;900;604800;90061\r\n");
    const dns::DecodedReply hosts = dns::DecodeReply(kA, {false, "s", dns::DelimitedOutput::Hosts});
    EXPECT_EQ(hosts.delimited,
              "127.0.0.80               www.vantorix.test\r\n127.0.0.81               www.vantorix.test\r\n");
}

TEST(DnsCaptured, NameErrorAndServerTruncation) {
    const dns::DecodedReply nx = dns::DecodeReply(kNXDOMAIN, Options(false));
    EXPECT_EQ(nx.text.rfind("- RCODE=NAME ERROR: The domain name referenced in the query does not exist\r\n"
                            "Authority Records Section:\r\n    vantorix.test, SOA, ",
                            0),
              0u);
    const dns::DecodedReply nxVerbose = dns::DecodeReply(kNXDOMAIN, Options(true));
    EXPECT_NE(nxVerbose.text.find("RCODE=NAME ERROR\r\n"), std::string::npos);

    // Over UDP the server sends what fits and sets TC: the client must not take it as the answer.
    const dns::DecodedReply big = dns::DecodeReply(kBIG_TXT_UDP, Options(false));
    EXPECT_TRUE(big.serverTruncated);
    dns::Header h;
    ASSERT_TRUE(dns::ParseHeader(kBIG_TXT_UDP, h));
    EXPECT_TRUE(h.truncated);
    EXPECT_LT(big.rows.size(), 24u);
}

} // namespace
