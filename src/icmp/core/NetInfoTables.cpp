#include "icmp/core/NetInfoTables.h"

#include "platform/Text.h"

namespace icmp {

namespace {

constexpr InfoRow kIcmpRows[] = {
    {"Messages", 1, 14},
    {"Errors", 2, 15},
    {"Destination Unreachable", 3, 16},
    {"Time Exceeded", 4, 17},
    {"Parameter Problems", 5, 18},
    {"Source Quenches", 6, 19},
    {"Redirects", 7, 20},
    {"Echos", 8, 21},
    {"Echo Replies", 9, 22},
    {"Timestamps", 10, 23},
    {"Timestamp Replies", 11, 24},
    {"Address Masks", 12, 25},
    {"Address Mask Replies", 13, 26},
};

constexpr InfoRow kIpRows[] = {
    {"Packets Received", 3, 0},
    {"Received Header Errors", 4, 0},
    {"Received Address Errors", 5, 0},
    {"Datagrams Forwarded", 6, 0},
    {"Unknown Protocols Received", 7, 0},
    {"Received Packets Discarded", 8, 0},
    {"Received Packets Delivered", 9, 0},
    {"Output Requests", 10, 0},
    {"Routing Discards", 23, 0},
    {"Discarded Output Packets", 11, 0},
    {"Output Packet No Route", 12, 0},
    {"Reassembly Required", 14, 0},
    {"Reassembly Successful", 15, 0},
    {"Reassembly Failures", 16, 0},
    {"Datagrams Successfully Fragmented", 17, 0},
    {"Datagrams Failing Fragmentation", 18, 0},
    {"Fragments Created", 19, 0},
};

constexpr InfoRow kTcpRows[] = {
    {"Active Opens", 5, 0},      {"Passive Opens", 6, 0},           {"Failed Connection Attempts", 7, 0},
    {"Reset Connections", 8, 0}, {"Current Connections", 9, 0},     {"Segments Received", 10, 0},
    {"Segments Sent", 11, 0},    {"Segments Retransmitted", 12, 0},
};

constexpr InfoRow kUdpRows[] = {
    {"Datagrams Received", 1, 0},
    {"No Ports", 2, 0},
    {"Receive Errors", 3, 0},
    {"Datagrams Sent", 4, 0},
};

const InfoGroupTable kTables[] = {
    {InfoGroup::Icmp, "ICMP Statistics", "ICMP", 5, kIcmpRows},
    {InfoGroup::Ip, "IP Statistics", "IP", 4, kIpRows},
    {InfoGroup::Tcp, "TCP Statistics", "TCP", 6, kTcpRows},
    {InfoGroup::Udp, "UDP Statistics", "UDP", 7, kUdpRows},
};

constexpr uint32_t kMib2Prefix[] = {1, 3, 6, 1, 2, 1};

} // namespace

std::vector<std::string> InfoChoiceNames() {
    return platform::SplitList(kInfoChoices);
}

const InfoGroupTable& GroupTable(InfoGroup group) {
    for (const auto& t : kTables)
        if (t.group == group) return t;
    return kTables[0];
}

std::optional<InfoGroup> InfoGroupFromName(std::string_view name) {
    name = platform::Trim(name);
    for (const auto& t : kTables)
        if (platform::EqualsNoCase(name, t.name)) return t.group;
    return std::nullopt;
}

std::vector<const char*> InfoColumnTitles(InfoGroup group) {
    if (group == InfoGroup::Icmp) return {"Category", "Received", "Sent"};
    return {"Category", "Count"};
}

int InfoColumnsNumber(InfoGroup group) {
    return group == InfoGroup::Icmp ? 1 : 2;
}

const char* InfoDefaultColumns(InfoGroup group) {
    return group == InfoGroup::Icmp ? "299;150;150;" : "299;150;";
}

std::vector<int> RequestObjects(InfoGroup group) {
    std::vector<int> objects;
    const InfoGroupTable& t = GroupTable(group);
    for (const auto& row : t.rows)
        objects.push_back(row.object);
    // ICMP asks for 1 to 26 in order: the received objects, then the sent ones.
    for (const auto& row : t.rows)
        if (row.secondObject) objects.push_back(row.secondObject);
    return objects;
}

std::array<uint32_t, kRequestIdLength> RequestIdentifier(int mibGroup, int object) {
    std::array<uint32_t, kRequestIdLength> id{};
    for (size_t i = 0; i < std::size(kMib2Prefix); ++i)
        id[i] = kMib2Prefix[i];
    id[6] = static_cast<uint32_t>(mibGroup);
    id[7] = static_cast<uint32_t>(object);
    id[8] = 0;
    return id;
}

std::optional<int> ObjectOfIdentifier(std::span<const uint32_t> ids, int mibGroup) {
    if (ids.size() != kRequestIdLength || ids[6] != static_cast<uint32_t>(mibGroup) || ids[8] != 0 ||
        ids[7] == 0 || ids[7] > 255)
        return std::nullopt;
    for (size_t i = 0; i < std::size(kMib2Prefix); ++i)
        if (ids[i] != kMib2Prefix[i]) return std::nullopt;
    return static_cast<int>(ids[7]);
}

std::optional<int> FirstMissingObject(InfoGroup group, const ObjectValues& values) {
    for (int object : RequestObjects(group))
        if (!values.contains(object)) return object;
    return std::nullopt;
}

bool HasAllObjects(InfoGroup group, const ObjectValues& values) {
    return !FirstMissingObject(group, values);
}

std::vector<std::vector<std::string>> InfoRowCells(InfoGroup group, const ObjectValues& values) {
    auto cell = [&](int object) {
        auto it = values.find(object);
        // The counters have always been shown as signed 32-bit numbers.
        return it == values.end() ? std::string() : platform::Format("%d", static_cast<int32_t>(it->second));
    };
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : GroupTable(group).rows) {
        std::vector<std::string> cells{row.label, cell(row.object)};
        if (row.secondObject) cells.push_back(cell(row.secondObject));
        rows.push_back(std::move(cells));
    }
    return rows;
}

ObjectValues ObjectsOf(const IcmpCounters& c) {
    ObjectValues v;
    for (size_t i = 0; i < c.in.size(); ++i) {
        v[static_cast<int>(i) + 1] = c.in[i];
        v[static_cast<int>(i) + 14] = c.out[i];
    }
    return v;
}

ObjectValues ObjectsOf(const IpCounters& c) {
    return {{1, c.forwarding},    {2, c.defaultTtl},    {3, c.inReceives},      {4, c.inHdrErrors},
            {5, c.inAddrErrors},  {6, c.forwDatagrams}, {7, c.inUnknownProtos}, {8, c.inDiscards},
            {9, c.inDelivers},    {10, c.outRequests},  {11, c.outDiscards},    {12, c.outNoRoutes},
            {13, c.reasmTimeout}, {14, c.reasmReqds},   {15, c.reasmOks},       {16, c.reasmFails},
            {17, c.fragOks},      {18, c.fragFails},    {19, c.fragCreates},    {23, c.routingDiscards}};
}

ObjectValues ObjectsOf(const TcpCounters& c) {
    return {{1, c.rtoAlgorithm}, {2, c.rtoMin},       {3, c.rtoMax},       {4, c.maxConn},
            {5, c.activeOpens},  {6, c.passiveOpens}, {7, c.attemptFails}, {8, c.estabResets},
            {9, c.currEstab},    {10, c.inSegs},      {11, c.outSegs},     {12, c.retransSegs},
            {14, c.inErrs},      {15, c.outRsts}};
}

ObjectValues ObjectsOf(const UdpCounters& c) {
    return {{1, c.inDatagrams}, {2, c.noPorts}, {3, c.inErrors}, {4, c.outDatagrams}};
}

std::string QueryFailedText(int errorStatus, int errorIndex) {
    return platform::Format("SnmpExtensionQuery() failed (ErrorStatus=%d Index=%d)", errorStatus, errorIndex);
}

} // namespace icmp
