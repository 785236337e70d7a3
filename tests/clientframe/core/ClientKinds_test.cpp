#include "clientframe/core/ClientKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using clientframe::ClientKind;

std::vector<int> FieldIds(const ClientKind& kind) {
    std::vector<int> ids;
    for (const auto& field : kind.addressFields)
        ids.push_back(field.controlId);
    return ids;
}

std::vector<int> SpinIds(const ClientKind& kind) {
    std::vector<int> ids;
    for (const auto& field : kind.spinFields)
        ids.push_back(field.editId);
    return ids;
}

TEST(ClientKinds, Table) {
    const struct {
        int id;
        const char* name;
        const char* view;
        int newCommand, transform, useIn, useAsQuery;
        std::vector<int> fields;
        std::vector<int> spins;
        const char* secondBar;
    } rows[] = {
        {151, "Ping", "CPingView", 32951, 33001, 33050, 0, {2001}, {2050, 2053, 2056, 2059, 2062}, "Options"},
        {152,
         "TraceRoute",
         "CTraceRouteView",
         32952,
         33002,
         33051,
         0,
         {2001},
         {2050, 2053, 2056, 2059, 2062, 2065, 2068},
         "Options"},
        {153, "Finger", "CFingerView", 32953, 33003, 33052, 33102, {2011, 2003}, {}, ""},
        {154, "WhoIs", "CWhoIsView", 32954, 33004, 33053, 33103, {2011, 2003}, {}, ""},
        {155, "QoD", "CQoDView", 32955, 33005, 33054, 0, {2011}, {}, ""},
        {156, "NSLookUp", "CNSLookUpView", 32956, 33006, 33055, 33105, {2011, 2003, 2007}, {}, "DNS Server"},
        {157, "Time", "CTimeView", 32957, 33007, 33056, 0, {2011}, {}, ""},
        {158,
         "PortScanner",
         "CPortScannerView",
         32958,
         33008,
         33057,
         33107,
         {2001, 2005},
         {2050, 2053, 2056},
         "Options"},
        {159, "NetInfo", "CNetInfoView", 32959, 33009, 0, 0, {2009}, {}, ""},
        {160, "MailChecker", "CMailCheckerView", 32960, 33010, 0, 0, {}, {}, ""},
        {161, "Scheduler", "CSchedulerView", 32968, 0, 0, 0, {}, {}, ""},
        {199, "WindowList", "CWindowListView", 32969, 0, 0, 0, {}, {}, ""},
    };
    ASSERT_EQ(clientframe::AllClientKinds().size(), std::size(rows));
    for (const auto& row : rows) {
        const ClientKind* kind = clientframe::FindClientKind(row.id);
        ASSERT_NE(kind, nullptr) << row.id;
        EXPECT_EQ(kind->name, row.name);
        EXPECT_EQ(kind->viewClass, row.view);
        EXPECT_EQ(kind->newCommand, row.newCommand) << row.name;
        EXPECT_EQ(kind->transformCommand, row.transform) << row.name;
        EXPECT_EQ(kind->useInCommand, row.useIn) << row.name;
        EXPECT_EQ(kind->useAsQueryCommand, row.useAsQuery) << row.name;
        EXPECT_EQ(FieldIds(*kind), row.fields) << row.name;
        EXPECT_EQ(SpinIds(*kind), row.spins) << row.name;
        EXPECT_EQ(kind->secondBarName, row.secondBar) << row.name;

        EXPECT_EQ(clientframe::FindClientKindByName(row.name), kind);
        EXPECT_EQ(clientframe::KindOfNewCommand(row.newCommand), row.id);
        if (row.transform) {
            EXPECT_EQ(clientframe::KindOfTransformCommand(row.transform), row.id);
        }
        EXPECT_EQ(clientframe::NewClientCommandLine(row.id), std::string("Client=") + row.name);
    }
}

TEST(ClientKinds, Lookups) {
    EXPECT_EQ(clientframe::FindClientKind(150), nullptr);
    EXPECT_EQ(clientframe::FindClientKind(0), nullptr);
    EXPECT_EQ(clientframe::FindClientKindByName("ping"), nullptr);
    EXPECT_EQ(clientframe::FindClientKindByName("Window List"), nullptr);
    EXPECT_EQ(clientframe::FindClientKindByName(""), nullptr);
    EXPECT_EQ(clientframe::KindOfNewCommand(32961), std::nullopt);
    EXPECT_EQ(clientframe::KindOfNewCommand(0), std::nullopt);
    EXPECT_EQ(clientframe::KindOfTransformCommand(0), std::nullopt);
    EXPECT_EQ(clientframe::KindOfTransformCommand(33011), std::nullopt);
    EXPECT_EQ(clientframe::NewClientCommandLine(42), "");
}

TEST(ClientKinds, FieldTextsAndLimits) {
    const ClientKind* trace = clientframe::FindClientKind(152);
    ASSERT_NE(trace, nullptr);
    const struct {
        const char* label;
        const char* tip;
        int min, max;
    } spins[] = {
        {"Tasks:", "The number of simultaneous tasks\nTasks", 1, 100},
        {"Timeout:", "Time in seconds to wait for a response\nTimeout", 1, 30},
        {"Delay:", "Time in miliseconds between two ICMP requests\nDelay", 0, 99999},
        {"Packets:", "The number of packets to send to a host\nPackets", 1, 9999},
        {"Packet Size:", "The length in bytes of the data portion of the ICMP request\nPacket Size", 1,
         65536},
        {"Start Hop:", "The starting hop number\nStart Hop", 1, 255},
        {"End Hop:", "The ending hop number\nEnd Hop", 1, 255},
    };
    ASSERT_EQ(trace->spinFields.size(), std::size(spins));
    for (size_t i = 0; i < std::size(spins); ++i) {
        const auto& field = trace->spinFields[i];
        EXPECT_EQ(field.label, spins[i].label);
        EXPECT_EQ(field.tip, spins[i].tip);
        EXPECT_EQ(field.Limits().min, spins[i].min) << field.parameter;
        EXPECT_EQ(field.Limits().max, spins[i].max) << field.parameter;
        EXPECT_EQ(field.UpDownId(), field.editId + 2);
    }

    const ClientKind* nslookup = clientframe::FindClientKind(156);
    const struct {
        int id;
        const char* label;
        const char* tip;
        bool dropList;
    } fields[] = {
        {2011, "Server:", "Servername or TCP/IP Address\nServer", false},
        {2003, "Query:", "Query\nQuery", false},
        {2007, "Type of Search:", "Type of Search\nType of Search", true},
    };
    ASSERT_EQ(nslookup->addressFields.size(), std::size(fields));
    for (size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(nslookup->addressFields[i].controlId, fields[i].id);
        EXPECT_EQ(nslookup->addressFields[i].label, fields[i].label);
        EXPECT_EQ(nslookup->addressFields[i].tip, fields[i].tip);
        EXPECT_EQ(nslookup->addressFields[i].dropList, fields[i].dropList);
    }
    const auto& host = clientframe::FindClientKind(158)->addressFields;
    EXPECT_EQ(host[0].tip, "Hostname or TCP/IP Address\nHost");
    EXPECT_EQ(host[1].tip, "Port Number or Port Range\nPort");
    EXPECT_EQ(host[1].label, "Port:");
    const auto& info = clientframe::FindClientKind(159)->addressFields[0];
    EXPECT_EQ(info.label, "Info:");
    EXPECT_EQ(info.tip, "Info\nInfo");
    EXPECT_TRUE(info.dropList);
}

TEST(ClientKinds, MenuTextsAndKeys) {
    const struct {
        int kind;
        const char* newText;
        const char* transformText;
        bool find;
        int f4, f5;
    } cases[] = {
        {151, "Ping\tCTRL+SHIFT+1", "Ping\tCTRL+1", false, 2001, 0},
        {152, "TraceRoute\tCTRL+SHIFT+2", "TraceRoute\tCTRL+2", false, 2001, 0},
        {153, "Finger\tCTRL+SHIFT+3", "Finger\tCTRL+3", true, 2011, 2003},
        {156, "NSLookUp\tCTRL+SHIFT+6", "NSLookUp\tCTRL+6", true, 2011, 2003},
        {157, "Time\tCTRL+SHIFT+7", "Time\tCTRL+7", true, 2011, 0},
        {158, "PortScanner\tCTRL+SHIFT+8", "PortScanner\tCTRL+8", false, 2001, 2005},
        {159, "NetInfo\tCTRL+SHIFT+9", "NetInfo\tCTRL+9", true, 0, 0},
        {160, "MailChecker\tCTRL+SHIFT+0", "MailChecker\tCTRL+0", true, 0, 0},
        {161, "", "", false, 0, 0},
        {199, "", "", false, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clientframe::NewMenuText(c.kind), c.newText) << c.kind;
        EXPECT_EQ(clientframe::TransformMenuText(c.kind), c.transformText) << c.kind;
        EXPECT_EQ(clientframe::HasFindCommands(c.kind), c.find) << c.kind;
        const ClientKind* kind = clientframe::FindClientKind(c.kind);
        EXPECT_EQ(clientframe::DropDownFieldFor(*kind, true), c.f4) << c.kind;
        EXPECT_EQ(clientframe::DropDownFieldFor(*kind, false), c.f5) << c.kind;
    }
    EXPECT_EQ(clientframe::FrameTitle(151, ""), "Ping");
    EXPECT_EQ(clientframe::FrameTitle(151, "host, other"), "Ping - host, other");
    EXPECT_EQ(clientframe::FrameTitle(199, ""), "WindowList");
}

TEST(ClientKinds, DefaultBars) {
    const struct {
        int kind;
        std::vector<int> standard;
        std::vector<int> second;
    } cases[] = {
        {151,
         {2001, 0, 33200, 33201, 0, 33220, 33230, 32969, 0, 33202, 57667},
         {2050, 2053, 2056, 2059, 2062}},
        {152,
         {2001, 0, 33200, 33201, 0, 33220, 33230, 32969, 0, 33202, 57667},
         {2050, 2053, 2056, 2059, 2062, 2065, 2068}},
        {153, {2011, 2003, 0, 33200, 33201, 0, 33220, 32969, 0, 33202, 57667}, {}},
        {154, {2011, 2003, 0, 33200, 33201, 0, 33305, 33311, 0, 33220, 32969, 0, 33202, 57667}, {}},
        {155, {2011, 0, 33200, 33201, 0, 33220, 32969, 0, 33202, 57667}, {}},
        {156, {2003, 2007, 0, 33200, 33201, 0, 33220, 33230, 32969, 0, 33202, 57667}, {2011}},
        {157, {2011, 0, 33200, 33201, 0, 33322, 0, 33220, 32969, 0, 33202, 57667}, {}},
        {158, {2001, 2005, 0, 33200, 33201, 0, 33220, 32969, 0, 33202, 57667}, {2050, 2053, 2056}},
        {159, {2009, 0, 33200, 33201, 0, 32969, 0, 33202, 57667}, {}},
        {160, {33200, 33201, 0, 33230, 32969, 0, 33202, 57667}, {}},
        {161, {33208, 0, 33338, 33339, 0, 33230, 32969, 0, 33202, 57667}, {}},
        {199, {32950, 0, 33209, 33210, 0, 33208, 0, 33202, 57667}, {}},
    };
    for (const auto& c : cases) {
        auto bars = clientframe::DefaultBars(c.kind);
        ASSERT_EQ(bars.size(), c.second.empty() ? 1u : 2u) << c.kind;
        EXPECT_EQ(bars[0].id, 400);
        EXPECT_EQ(bars[0].name, "Standard");
        EXPECT_EQ(bars[0].items, c.standard) << c.kind;
        if (bars.size() == 2) {
            EXPECT_EQ(bars[1].id, 401);
            EXPECT_EQ(bars[1].name, c.kind == 156 ? "DNS Server" : "Options");
            EXPECT_EQ(bars[1].items, c.second) << c.kind;
        }
    }
    EXPECT_TRUE(clientframe::DefaultBars(42).empty());
}

TEST(ClientKinds, CatalogueHoldsEveryDefaultItem) {
    for (const ClientKind& kind : clientframe::AllClientKinds()) {
        auto catalogue = clientframe::ToolbarCatalogue(kind.id);
        std::set<int> ids;
        for (const auto& item : catalogue)
            EXPECT_TRUE(ids.insert(item.id).second) << kind.name << " " << item.id;
        for (const auto& bar : clientframe::DefaultBars(kind.id))
            for (int id : bar.items)
                if (id != 0) {
                    EXPECT_TRUE(ids.count(id)) << kind.name << " lacks " << id;
                }
        // Categories come in one run each, so the customize dialog lists each once in order.
        std::vector<std::string_view> order;
        for (const auto& item : catalogue)
            if (order.empty() || order.back() != item.category) order.push_back(item.category);
        std::set<std::string_view> distinct(order.begin(), order.end());
        EXPECT_EQ(distinct.size(), order.size()) << kind.name;
    }
}

TEST(ClientKinds, CatalogueItems) {
    auto find = [](int kind, int id) -> std::optional<clientframe::ToolItem> {
        for (const auto& item : clientframe::ToolbarCatalogue(kind))
            if (item.id == id) return item;
        return std::nullopt;
    };
    const struct {
        int kind, id;
        bool present;
        const char* category;
        clientframe::ToolItemType type;
        bool dropDown;
        int width;
    } cases[] = {
        {151, 2001, true, "Client", clientframe::ToolItemType::Combo, false, 150},
        {151, 2062, true, "Client", clientframe::ToolItemType::SpinEdit, false, 50},
        {151, 33220, true, "Client", clientframe::ToolItemType::Button, true, 0},
        {151, 33217, true, "View", clientframe::ToolItemType::Button, false, 0},
        {151, 33308, false},
        {153, 33308, true, "Edit", clientframe::ToolItemType::Button, false, 0},
        {153, 33300, true, "Options", clientframe::ToolItemType::Button, false, 0},
        {153, 33230, false},
        {154, 33305, true, "Client", clientframe::ToolItemType::Button, false, 0},
        {157, 33322, true, "Client", clientframe::ToolItemType::Button, false, 0},
        {159, 33220, false},
        {160, 33220, false},
        {160, 33230, true, "View", clientframe::ToolItemType::Button, true, 0},
        {161, 33339, true, "Edit", clientframe::ToolItemType::Button, false, 0},
        {161, 57603, false},
        {199, 33210, true, "Client", clientframe::ToolItemType::Button, false, 0},
        {199, 33000, true, "Window", clientframe::ToolItemType::Button, true, 0},
        {199, 57667, true, "Help", clientframe::ToolItemType::Button, false, 0},
    };
    for (const auto& c : cases) {
        auto item = find(c.kind, c.id);
        ASSERT_EQ(item.has_value(), c.present) << c.kind << " " << c.id;
        if (!item) continue;
        EXPECT_EQ(item->category, c.category) << c.kind << " " << c.id;
        EXPECT_EQ(item->type, c.type) << c.kind << " " << c.id;
        EXPECT_EQ(item->dropDown, c.dropDown) << c.kind << " " << c.id;
        EXPECT_EQ(item->width, c.width) << c.kind << " " << c.id;
    }
    auto spin = find(151, 2050);
    EXPECT_EQ(spin->LabelStringId(), 2051);
    EXPECT_EQ(spin->UpDownId(), 2052);
    auto go = find(151, 33200);
    EXPECT_EQ(go->LabelStringId(), 0);
    EXPECT_EQ(go->UpDownId(), 0);
    EXPECT_TRUE(clientframe::ToolbarCatalogue(42).empty());
}

} // namespace
