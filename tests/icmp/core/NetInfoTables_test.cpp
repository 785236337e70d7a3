#include "icmp/core/NetInfoTables.h"
#include "clientframe/core/ColumnWidths.h"

#include "icmp/core/TaskRules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using icmp::InfoGroup;

TEST(NetInfoTables, EachGroupHasItsRowsLabelsObjectsAndColumns) {
    struct Case {
        InfoGroup group;
        const char* name;
        int mibGroup;
        size_t rows;
        size_t columns;
        const char* firstLabel;
        const char* lastLabel;
        int lastObject;
        std::vector<int> request;
    };
    const Case cases[] = {
        {InfoGroup::Icmp,
         "ICMP Statistics",
         5,
         13,
         3,
         "Messages",
         "Address Mask Replies",
         13,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}},
        {InfoGroup::Ip,
         "IP Statistics",
         4,
         17,
         2,
         "Packets Received",
         "Fragments Created",
         19,
         {3, 4, 5, 6, 7, 8, 9, 10, 23, 11, 12, 14, 15, 16, 17, 18, 19}},
        {InfoGroup::Tcp,
         "TCP Statistics",
         6,
         8,
         2,
         "Active Opens",
         "Segments Retransmitted",
         12,
         {5, 6, 7, 8, 9, 10, 11, 12}},
        {InfoGroup::Udp, "UDP Statistics", 7, 4, 2, "Datagrams Received", "Datagrams Sent", 4, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& t = icmp::GroupTable(c.group);
        EXPECT_STREQ(t.name, c.name);
        EXPECT_EQ(t.mibGroup, c.mibGroup);
        ASSERT_EQ(t.rows.size(), c.rows);
        EXPECT_STREQ(t.rows.front().label, c.firstLabel);
        EXPECT_STREQ(t.rows.back().label, c.lastLabel);
        EXPECT_EQ(t.rows.back().object, c.lastObject);
        EXPECT_EQ(icmp::InfoColumnTitles(c.group).size(), c.columns);
        EXPECT_EQ(icmp::RequestObjects(c.group), c.request);
        EXPECT_EQ(icmp::InfoGroupFromName(c.name), c.group);
        // Every row gives as many cells as there are columns.
        for (const auto& cells : icmp::InfoRowCells(c.group, {}))
            EXPECT_EQ(cells.size(), c.columns);
    }
}

TEST(NetInfoTables, IpAndIcmpLabelsInTheirOrder) {
    std::vector<std::string> ip, icmpLabels;
    for (const auto& r : icmp::GroupTable(InfoGroup::Ip).rows)
        ip.push_back(r.label);
    for (const auto& r : icmp::GroupTable(InfoGroup::Icmp).rows)
        icmpLabels.push_back(r.label);
    EXPECT_EQ(ip, (std::vector<std::string>{
                      "Packets Received", "Received Header Errors", "Received Address Errors",
                      "Datagrams Forwarded", "Unknown Protocols Received", "Received Packets Discarded",
                      "Received Packets Delivered", "Output Requests", "Routing Discards",
                      "Discarded Output Packets", "Output Packet No Route", "Reassembly Required",
                      "Reassembly Successful", "Reassembly Failures", "Datagrams Successfully Fragmented",
                      "Datagrams Failing Fragmentation", "Fragments Created"}));
    EXPECT_EQ(icmpLabels, (std::vector<std::string>{
                              "Messages", "Errors", "Destination Unreachable", "Time Exceeded",
                              "Parameter Problems", "Source Quenches", "Redirects", "Echos", "Echo Replies",
                              "Timestamps", "Timestamp Replies", "Address Masks", "Address Mask Replies"}));
    for (const auto& r : icmp::GroupTable(InfoGroup::Icmp).rows)
        EXPECT_EQ(r.secondObject, r.object + 13) << r.label;
}

TEST(NetInfoTables, InfoNames) {
    struct Case {
        const char* text;
        std::optional<InfoGroup> group;
    };
    const Case cases[] = {{"ICMP Statistics", InfoGroup::Icmp},
                          {" udp statistics ", InfoGroup::Udp},
                          {"TCP Statistics", InfoGroup::Tcp},
                          {"IP Statistics", InfoGroup::Ip},
                          {"IP", std::nullopt},
                          {"", std::nullopt},
                          {"ICMP Statistics;", std::nullopt},
                          {"IP Statisticsx", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(icmp::InfoGroupFromName(c.text), c.group) << '"' << c.text << '"';
    // The Info list names every group once, in the enumeration's order.
    EXPECT_STREQ(icmp::kInfoChoices, "ICMP Statistics;IP Statistics;TCP Statistics;UDP Statistics");
    const auto names = icmp::InfoChoiceNames();
    ASSERT_EQ(names.size(), 4u);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], icmp::GroupTable(static_cast<InfoGroup>(i)).name);
}

TEST(NetInfoTables, ColumnLayouts) {
    EXPECT_EQ(clientframe::ColumnsKey(icmp::InfoColumnsNumber(InfoGroup::Icmp), false), "Columns 1");
    EXPECT_EQ(clientframe::ColumnsKey(icmp::InfoColumnsNumber(InfoGroup::Udp), true),
              "Columns 2 (Maximized)");
    EXPECT_EQ(clientframe::ParseColumnWidths(icmp::InfoDefaultColumns(InfoGroup::Icmp), 3),
              (std::vector<int>{299, 150, 150}));
    EXPECT_EQ(clientframe::ParseColumnWidths(icmp::InfoDefaultColumns(InfoGroup::Tcp), 2),
              (std::vector<int>{299, 150}));
    // A missing or non-numeric entry: the caller measures the title.
    EXPECT_EQ(clientframe::ParseColumnWidths("12;abc", 3), (std::vector<int>{12, -1, -1}));
    const auto titles = icmp::InfoColumnTitles(InfoGroup::Icmp);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.end()),
              (std::vector<std::string>{"Category", "Received", "Sent"}));
}

TEST(NetInfoTables, RequestIdentifiersAndTheirAnswers) {
    EXPECT_EQ(icmp::RequestIdentifier(5, 26), (std::array<uint32_t, 9>{1, 3, 6, 1, 2, 1, 5, 26, 0}));
    struct Case {
        std::vector<uint32_t> id;
        int group;
        std::optional<int> object;
    };
    const Case cases[] = {
        {{1, 3, 6, 1, 2, 1, 5, 9, 0}, 5, 9},
        {{1, 3, 6, 1, 2, 1, 5, 9, 0}, 6, std::nullopt},    // another group
        {{1, 3, 6, 1, 2, 1, 5, 9, 1}, 5, std::nullopt},    // not instance 0
        {{1, 3, 6, 1, 2, 1, 5, 9}, 5, std::nullopt},       // too short
        {{1, 3, 6, 1, 2, 1, 5, 9, 0, 0}, 5, std::nullopt}, // too long
        {{1, 3, 6, 1, 4, 1, 5, 9, 0}, 5, std::nullopt},    // not MIB-II
        {{1, 3, 6, 1, 2, 1, 5, 0, 0}, 5, std::nullopt},    // no object 0
        {{1, 3, 6, 1, 2, 1, 5, 0xFFFFFFFF, 0}, 5, std::nullopt},
        {{}, 5, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(icmp::ObjectOfIdentifier(c.id, c.group), c.object);
}

TEST(NetInfoTables, CellsShowSignedThirtyTwoBitNumbers) {
    icmp::ObjectValues values;
    for (int object : icmp::RequestObjects(InfoGroup::Udp))
        values[object] = 0;
    values[1] = 2147483647u;
    values[2] = 2147483648u; // shown negative, as stored files and users have always seen it
    values[3] = 0xFFFFFFFFu;
    values[4] = 42;
    EXPECT_TRUE(icmp::HasAllObjects(InfoGroup::Udp, values));
    const auto rows = icmp::InfoRowCells(InfoGroup::Udp, values);
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"Datagrams Received", "2147483647"},
                                                           {"No Ports", "-2147483648"},
                                                           {"Receive Errors", "-1"},
                                                           {"Datagrams Sent", "42"}}));
    values.erase(3);
    EXPECT_FALSE(icmp::HasAllObjects(InfoGroup::Udp, values));
    EXPECT_EQ(icmp::FirstMissingObject(InfoGroup::Udp, values), 3);
    EXPECT_EQ(icmp::InfoRowCells(InfoGroup::Udp, values)[2],
              (std::vector<std::string>{"Receive Errors", ""}));
}

TEST(NetInfoTables, IcmpCellsPairReceivedWithSent) {
    icmp::IcmpCounters c;
    for (uint32_t i = 0; i < 13; ++i) {
        c.in[i] = 100 + i;
        c.out[i] = 200 + i;
    }
    const auto values = icmp::ObjectsOf(c);
    EXPECT_TRUE(icmp::HasAllObjects(InfoGroup::Icmp, values));
    const auto rows = icmp::InfoRowCells(InfoGroup::Icmp, values);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Messages", "100", "200"}));
    EXPECT_EQ(rows[8], (std::vector<std::string>{"Echo Replies", "108", "208"}));
    EXPECT_EQ(rows[12], (std::vector<std::string>{"Address Mask Replies", "112", "212"}));
}

// Each IP Helper field lands on the object its MIB-II name says: give every field a distinct value
// and check the object each row shows.
TEST(NetInfoTables, IpHelperRecordsMapToTheirObjects) {
    auto expectRows = [](InfoGroup group, const icmp::ObjectValues& values,
                         const std::vector<std::pair<const char*, const char*>>& want) {
        SCOPED_TRACE(icmp::GroupTable(group).name);
        EXPECT_TRUE(icmp::HasAllObjects(group, values));
        const auto rows = icmp::InfoRowCells(group, values);
        ASSERT_EQ(rows.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(rows[i][0], want[i].first);
            EXPECT_EQ(rows[i][1], want[i].second) << want[i].first;
        }
    };
    icmp::IpCounters ip{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    expectRows(InfoGroup::Ip, icmp::ObjectsOf(ip),
               {{"Packets Received", "3"},
                {"Received Header Errors", "4"},
                {"Received Address Errors", "5"},
                {"Datagrams Forwarded", "6"},
                {"Unknown Protocols Received", "7"},
                {"Received Packets Discarded", "8"},
                {"Received Packets Delivered", "9"},
                {"Output Requests", "10"},
                {"Routing Discards", "11"}, // dwRoutingDiscards follows dwOutRequests in MIB_IPSTATS
                {"Discarded Output Packets", "12"},
                {"Output Packet No Route", "13"},
                {"Reassembly Required", "15"},
                {"Reassembly Successful", "16"},
                {"Reassembly Failures", "17"},
                {"Datagrams Successfully Fragmented", "18"},
                {"Datagrams Failing Fragmentation", "19"},
                {"Fragments Created", "20"}});
    icmp::TcpCounters tcp{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    expectRows(InfoGroup::Tcp, icmp::ObjectsOf(tcp),
               {{"Active Opens", "5"},
                {"Passive Opens", "6"},
                {"Failed Connection Attempts", "7"},
                {"Reset Connections", "8"},
                {"Current Connections", "9"},
                {"Segments Received", "10"},
                {"Segments Sent", "11"},
                {"Segments Retransmitted", "12"}});
    icmp::UdpCounters udp{1, 2, 3, 4};
    expectRows(
        InfoGroup::Udp, icmp::ObjectsOf(udp),
        {{"Datagrams Received", "1"}, {"No Ports", "2"}, {"Receive Errors", "3"}, {"Datagrams Sent", "4"}});
}

TEST(NetInfoTables, QueryFailure) {
    EXPECT_EQ(icmp::QueryFailedText(2, 1), "SnmpExtensionQuery() failed (ErrorStatus=2 Index=1)");
    EXPECT_EQ(icmp::QueryFailedText(-1, 0), "SnmpExtensionQuery() failed (ErrorStatus=-1 Index=0)");
}

} // namespace
