// What the NetInfo client shows, without a window or a system call: the four MIB-II groups it
// reads (ICMP, IP, TCP, UDP), the rows of each with their labels and object numbers, the request
// identifiers, the column layout, the cells made of the values read, and the mapping from the IP
// Helper's statistics records (the second source of the same counters) to MIB-II object numbers.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace icmp {

// The entries of the Info list, in the list's order.
enum class InfoGroup { Icmp, Ip, Tcp, Udp };
inline constexpr const char* kInfoChoices = "ICMP Statistics;IP Statistics;TCP Statistics;UDP Statistics";
// The entries of kInfoChoices, one by one.
[[nodiscard]] std::vector<std::string> InfoChoiceNames();

// One row: its label, the MIB-II object of its first value column and, for ICMP only, of its
// second ("Sent"); 0 when the row has no second value.
struct InfoRow {
    const char* label;
    int object;
    int secondObject;
};

struct InfoGroupTable {
    InfoGroup group;
    const char* name;    // the Info entry: "ICMP Statistics" ...
    const char* mibName; // "ICMP", "IP", "TCP", "UDP"
    int mibGroup;        // 1.3.6.1.2.1.<mibGroup>: 5 ICMP, 4 IP, 6 TCP, 7 UDP
    std::span<const InfoRow> rows;
};

[[nodiscard]] const InfoGroupTable& GroupTable(InfoGroup group);
// The group of an Info text, its case and surrounding blanks aside; nothing for an unknown text.
[[nodiscard]] std::optional<InfoGroup> InfoGroupFromName(std::string_view name);

// Columns: ICMP "Category", "Received", "Sent" under "Columns 1"; the others "Category", "Count"
// under "Columns 2".
[[nodiscard]] std::vector<const char*> InfoColumnTitles(InfoGroup group);
[[nodiscard]] int InfoColumnsNumber(InfoGroup group);
[[nodiscard]] const char* InfoDefaultColumns(InfoGroup group);

// The objects one query asks for, in request order (ICMP: 1 to 26).
[[nodiscard]] std::vector<int> RequestObjects(InfoGroup group);
// 1.3.6.1.2.1.<group>.<object>.0
inline constexpr size_t kRequestIdLength = 9;
[[nodiscard]] std::array<uint32_t, kRequestIdLength> RequestIdentifier(int mibGroup, int object);
// The object number of a returned identifier when it names an object of `mibGroup` (instance 0);
// nothing otherwise.
[[nodiscard]] std::optional<int> ObjectOfIdentifier(std::span<const uint32_t> ids, int mibGroup);

// Values read, by object number. Counters are 32-bit and kept as such.
using ObjectValues = std::map<int, uint32_t>;

// The first object the group's rows show that has no value; nothing when every one has.
[[nodiscard]] std::optional<int> FirstMissingObject(InfoGroup group, const ObjectValues& values);
// True when every object the group's rows show has a value.
[[nodiscard]] bool HasAllObjects(InfoGroup group, const ObjectValues& values);
// The rows' cells: the label, then each value as "%d" (a counter above 2,147,483,647 reads negative,
// as it always has). A missing value gives an empty cell.
[[nodiscard]] std::vector<std::vector<std::string>> InfoRowCells(InfoGroup group, const ObjectValues& values);

// The IP Helper's records, field for field in the system's order (MIB_ICMP, MIB_IPSTATS,
// MIB_TCPSTATS, MIB_UDPSTATS), as plain numbers.
struct IcmpCounters {
    // Msgs, Errors, DestUnreachs, TimeExcds, ParmProbs, SrcQuenchs, Redirects, Echos, EchoReps,
    // Timestamps, TimestampReps, AddrMasks, AddrMaskReps
    std::array<uint32_t, 13> in{}, out{};
};
struct IpCounters {
    uint32_t forwarding, defaultTtl, inReceives, inHdrErrors, inAddrErrors, forwDatagrams, inUnknownProtos,
        inDiscards, inDelivers, outRequests, routingDiscards, outDiscards, outNoRoutes, reasmTimeout,
        reasmReqds, reasmOks, reasmFails, fragOks, fragFails, fragCreates;
};
struct TcpCounters {
    uint32_t rtoAlgorithm, rtoMin, rtoMax, maxConn, activeOpens, passiveOpens, attemptFails, estabResets,
        currEstab, inSegs, outSegs, retransSegs, inErrs, outRsts;
};
struct UdpCounters {
    uint32_t inDatagrams, noPorts, inErrors, outDatagrams;
};
[[nodiscard]] ObjectValues ObjectsOf(const IcmpCounters& c);
[[nodiscard]] ObjectValues ObjectsOf(const IpCounters& c);
[[nodiscard]] ObjectValues ObjectsOf(const TcpCounters& c);
[[nodiscard]] ObjectValues ObjectsOf(const UdpCounters& c);

// The failure of a query, with its two out-values.
[[nodiscard]] std::string QueryFailedText(int errorStatus, int errorIndex);

} // namespace icmp
