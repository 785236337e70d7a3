#include "platform/TraceFormat.h"
#include "clientframe/core/ColumnWidths.h"
#include "platform/MemorySettings.h"
#include "query/core/NSLookUpTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::tm SomeTime() {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 5;
    t.tm_mday = 9;
    t.tm_wday = 2;
    return t;
}

TEST(NSLookUpTask, SettingsDefaultsAndRoundTrip) {
    platform::MemorySettings store;
    query::NSLookUpSettings d = query::LoadNSLookUpSettings(store);
    EXPECT_EQ(d.typeOfSearch, "Use Winsock Function GetHostByX");
    EXPECT_EQ(d.protocol, "UDP");
    EXPECT_TRUE(d.recursionDesired);
    EXPECT_TRUE(d.clearOutput);
    EXPECT_TRUE(d.sessionHeader);
    EXPECT_FALSE(d.verbose);
    EXPECT_FALSE(d.gridLines);
    EXPECT_EQ(d.view, query::kNormalView);

    query::NSLookUpSettings s;
    s.hostList = "127.0.0.53;";
    s.queryList = "vantorix.test;";
    s.typeOfSearch = "MX - Mail exchange";
    s.verbose = true;
    s.clearOutput = false;
    s.sessionHeader = false;
    s.protocol = "TCP";
    s.recursionDesired = false;
    s.gridLines = true;
    s.view = query::kAddressView;
    query::SaveNSLookUpSettings(store, s);
    query::NSLookUpSettings r = query::LoadNSLookUpSettings(store);
    EXPECT_EQ(r.hostList, s.hostList);
    EXPECT_EQ(r.queryList, s.queryList);
    EXPECT_EQ(r.typeOfSearch, s.typeOfSearch);
    EXPECT_EQ(r.protocol, "TCP");
    EXPECT_TRUE(r.verbose && r.gridLines);
    EXPECT_FALSE(r.clearOutput || r.sessionHeader || r.recursionDesired);
    EXPECT_EQ(r.view, query::kAddressView);
}

TEST(NSLookUpTask, DamagedSettingsFallBack) {
    struct Case {
        const char* type;
        int view;
        const char* expectedType;
        int expectedView;
    };
    const Case cases[] = {
        {"MX", 0, "Use Winsock Function GetHostByX", query::kNormalView},
        {"a - address", 4, "Use Winsock Function GetHostByX", query::kNormalView},
        {"A - Address", -1, "A - Address", query::kNormalView},
        {"TXT - Text strings", 2, "TXT - Text strings", query::kListView},
    };
    for (const auto& c : cases) {
        platform::MemorySettings store;
        store.WriteString("NSLookUp", "Type Of Search", c.type);
        store.WriteInt("NSLookUp", "View", c.view);
        query::NSLookUpSettings s = query::LoadNSLookUpSettings(store);
        EXPECT_EQ(s.typeOfSearch, c.expectedType) << c.type;
        EXPECT_EQ(s.view, c.expectedView) << c.view;
    }
}

TEST(NSLookUpTask, ViewsStepRound) {
    EXPECT_EQ(query::NextView(1), 2);
    EXPECT_EQ(query::NextView(2), 3);
    EXPECT_EQ(query::NextView(3), 1);
    EXPECT_EQ(query::NextView(7), 1);
}

TEST(NSLookUpTask, ColumnWidths) {
    EXPECT_EQ(clientframe::ColumnsKey(1, false), "Columns 1");
    EXPECT_EQ(clientframe::ColumnsKey(2, true), "Columns 2 (Maximized)");
    struct Case {
        const char* stored;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"150;150;100;199;", {150, 150, 100, 199}},
        {"", {150, 150, 100, 199}},
        {"80;90;", {80, 90, 100, 199}},               // missing entries take the default
        {"0;-5;abc;99999999;", {150, 150, 100, 199}}, // nonsense never hides or blows up a column
        {"10;20;30;40;50;", {10, 20, 30, 40}},        // extra entries are dropped
        {" 70 ;", {70, 150, 100, 199}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::ParseColumnWidths(c.stored, query::kListColumnsDefault), c.widths) << c.stored;
    const std::vector<int> w{300, 299};
    EXPECT_EQ(clientframe::FormatColumnWidths(w), "300;299;");
}

TEST(NSLookUpTask, TaskKeys) {
    query::NSLookUpTask t = query::ParseNSLookUpTask(
        "Client=NSLookUp?Server=127.0.0.53?Query=vantorix.test?Type Of Search=MX?Protocol=TCP?Verbose?"
        "Clear Output=0");
    EXPECT_EQ(t.server, "127.0.0.53");
    EXPECT_EQ(t.query, "vantorix.test");
    EXPECT_EQ(t.typeOfSearch, "MX"); // taken as given; the view validates it
    EXPECT_EQ(t.protocol, "TCP");
    EXPECT_EQ(t.verbose, true);
    EXPECT_EQ(t.clearOutput, false);
    EXPECT_FALSE(t.sessionHeader.has_value());

    query::NSLookUpTask none = query::ParseNSLookUpTask("Client=NSLookUp");
    EXPECT_FALSE(none.server || none.query || none.typeOfSearch || none.protocol || none.verbose);
}

TEST(NSLookUpTask, FileAndPrintHeaders) {
    const std::tm now = SomeTime();
    query::NSLookUpHeaderInfo dnsInfo{"127.0.0.53", "vantorix.test", "MX - Mail exchange", "UDP",
                                      true,         false,           query::kNormalView};
    query::NSLookUpHeaderInfo resolver{
        "Default DNS Server", "localhost", "Use Winsock Function GetHostByX", "UDP", false, true,
        query::kAddressView};
    struct Case {
        const char* title;
        const query::NSLookUpHeaderInfo* info;
        const char* lines;
    };
    const Case cases[] = {
        {"Text File", &dnsInfo,
         "Server: 127.0.0.53\r\nQuery: vantorix.test\r\nType of Search: MX - Mail exchange\r\nProtocol: "
         "UDP\r\n"
         "Verbose: Yes\r\nRecursion Desired: No\r\n\r\n"},
        {"Hosts File", &dnsInfo, ""},
        {"Text File", &resolver,
         "Query: localhost\r\nType of Search: Use Winsock Function GetHostByX\r\n\r\n"},
        {"Semicolon Delimited File", &resolver,
         "Query: localhost\r\nType of Search: Use Winsock Function GetHostByX\r\n\r\nAddress;Hostname;\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::NSLookUpFileHeader(now, c.title, *c.info),
                  platform::FileHeader(now, c.title) + c.lines)
            << c.title;
    EXPECT_EQ(query::NSLookUpPrintHeader(dnsInfo),
              (std::vector<std::string>{"Server: 127.0.0.53", "Query: vantorix.test",
                                        "Type of Search: MX - Mail exchange", "Protocol: UDP", "Verbose: Yes",
                                        "Recursion Desired: No"}));
    EXPECT_EQ(query::EffectiveProtocol("AXFR - Transfer of an entire zone", "UDP"), "TCP");
    EXPECT_EQ(query::EffectiveProtocol("A - Address", "UDP"), "UDP");
}

TEST(NSLookUpTask, SystemResolverTexts) {
    query::ResolverAnswer a{"localhost", {"127.0.0.1", "127.0.1.1"}, {"loopback"}};
    struct Case {
        dns::DelimitedOutput output;
        const char* delimited;
    };
    const Case cases[] = {
        {dns::DelimitedOutput::None, ""},
        {dns::DelimitedOutput::Semicolon, "Default DNS Server;localhost;A;127.0.0.1, 127.0.1.1\r\n"},
        {dns::DelimitedOutput::Hosts, "127.0.0.1, 127.0.1.1     localhost\r\n"},
    };
    for (const auto& c : cases) {
        query::ResolverOutput out = query::FormatResolverAnswer(a, c.output);
        EXPECT_EQ(out.text, "Hostname: localhost\r\nIP Address: 127.0.0.1\r\nIP Address: 127.0.1.1\r\n"
                            "Alias: loopback\r\n");
        EXPECT_EQ(out.row.server, "<Default DNS Server>");
        EXPECT_EQ(out.row.data, "127.0.0.1, 127.0.1.1");
        EXPECT_EQ(out.addressRow.address, "127.0.0.1, 127.0.1.1");
        EXPECT_EQ(out.addressRow.hostnames, "localhost");
        EXPECT_EQ(out.delimited, c.delimited);
    }

    query::ResolverOutput name =
        query::FormatResolverFailure("nothing.invalid", false, dns::DelimitedOutput::Semicolon);
    EXPECT_EQ(name.text, "Hostname: nothing.invalid\r\nIP Address: Unavailable\r\n");
    EXPECT_EQ(name.row.data, "Unavailable");
    EXPECT_EQ(name.addressRow.address, "Unavailable");
    EXPECT_EQ(name.addressRow.hostnames, "nothing.invalid");
    EXPECT_EQ(name.delimited, "Default DNS Server;nothing.invalid;A;Unavailable\r\n");
    EXPECT_EQ(dns::AddressRowHostsLine(name.addressRow), "") << "unresolved rows stay out of a hosts file";

    query::ResolverOutput reverse =
        query::FormatResolverFailure("192.0.2.1", true, dns::DelimitedOutput::Hosts);
    EXPECT_EQ(reverse.text, "Hostname: Unavailable\r\nIP Address: 192.0.2.1\r\n");
    EXPECT_EQ(reverse.delimited, "");
}

} // namespace
