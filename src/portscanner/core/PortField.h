// What the port scanner scans: the port field (a comma list, a range such as 1-1024, or a port
// input file in the services-file style), walked port by port with the protocols to probe, and
// combined with the hosts (hosts outer, ports inner). Also the host-side decisions made before a
// probe exists: the "me"/"myself" shorthand and whether a host needs a name lookup first.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace portscanner {

// One port of the port field and the protocols to probe on it (TCP first when both).
struct PortItem {
    uint16_t port = 0;
    bool tcp = false;
    bool udp = false;

    friend bool operator==(const PortItem&, const PortItem&) = default;
};

enum class PortFieldKind { List, Range, File };

// The parsed port field. Ranges are kept as ranges, so 1-65535 costs nothing to hold.
class PortSet {
public:
    PortSet() = default;
    [[nodiscard]] static PortSet FromItems(PortFieldKind kind, std::vector<PortItem> items);
    [[nodiscard]] static PortSet FromRange(uint16_t first, uint16_t last);

    [[nodiscard]] PortFieldKind Kind() const { return m_kind; }
    // Number of ports (items) in the field.
    [[nodiscard]] uint64_t PortCount() const;
    // Number of probes per host: a port probed over both protocols counts twice.
    [[nodiscard]] uint64_t ProbeCount() const;
    // The n-th port (0-based, n < PortCount()).
    [[nodiscard]] PortItem At(uint64_t n) const;

private:
    PortFieldKind m_kind = PortFieldKind::List;
    std::vector<PortItem> m_items;
    uint16_t m_first = 0;
    uint16_t m_last = 0;
};

struct PortFieldResult {
    std::optional<PortSet> ports;     // set when at least one port is to be probed
    std::string error;                // set when not
    std::vector<std::string> skipped; // list items or file lines (as text) that were not ports
};

// One list item: a decimal port 1 to 65535, optionally followed by blanks and "/tcp" or "/udp"
// (any case); no suffix means both. The item is trimmed first. Anything else: nothing.
[[nodiscard]] std::optional<PortItem> ParsePortListItem(std::string_view item);

// The port field as typed, once the caller knows it does not name an existing file: a range
// ("first-last", both decimal, blanks allowed around them) or a comma list. Range errors are
// reported (ports outside 1 to 65535, first greater than last); list items that are not ports
// are skipped and named in `skipped`; a field with no port at all is an error.
[[nodiscard]] PortFieldResult ParsePortField(std::string_view text);

enum class PortFileLineKind { Port, Skip, EndScan };

struct PortFileLine {
    PortFileLineKind kind = PortFileLineKind::Skip;
    PortItem item;
};

// One line of a port input file: leading blanks removed; "#!END SCAN" ends the scan; lines
// beginning with "#" are comments. The first token (up to "#", blank, tab or "/") is the port;
// when it is not a number (a service name, as in a services file) the first number after it is
// taken. The text after the number, blanks removed and lower-cased, starting with "/tcp" or
// "/udp" picks one protocol, else both. A line without a port 1 to 65535 is skipped.
[[nodiscard]] PortFileLine ParsePortFileLine(std::string_view line);

// A whole port input file (lines end at LF, CR LF or CR), up to "#!END SCAN". A file without any
// port is the error "No valid input data found in <file name>".
[[nodiscard]] PortFieldResult ParsePortFile(std::string_view text, std::string_view fileName);

// Walks a PortSet: the port step of the host/port iteration.
class PortIterator {
public:
    explicit PortIterator(PortSet set) : m_set(std::move(set)) {}
    [[nodiscard]] std::optional<PortItem> Next();
    void Restart() { m_next = 0; }
    [[nodiscard]] const PortSet& Set() const { return m_set; }

private:
    PortSet m_set;
    uint64_t m_next = 0;
};

// One probe to create: a host (name or dotted address, as the host iteration gives it) and a
// port with its protocols.
struct PlannedProbe {
    std::string host;
    PortItem item;
};

// Hosts times ports: every port of the field for the first host, then for the next host, and so
// on. The hosts come from a callback (an address range can be far too long to hold as a list).
class ProbePlanner {
public:
    using HostSource = std::function<std::optional<std::string>()>;
    ProbePlanner(HostSource hosts, PortSet ports);

    // The next probe; nothing once the hosts are exhausted. A field without ports yields nothing
    // and does not walk the hosts.
    [[nodiscard]] std::optional<PlannedProbe> Next();

private:
    HostSource m_hosts;
    PortIterator m_ports;
    std::optional<std::string> m_host;
    bool m_ended = false;
};

// The host field's shorthand for the local machine: "me", "ME", "myself" and "MYSELF" become
// "127.0.0.1"; anything else is returned as it is.
[[nodiscard]] std::string NormalizeHostField(std::string_view host);

// A dotted IPv4 address of exactly four decimal parts 0 to 255 (blanks around it allowed), as a
// 32-bit number with the first part in the high byte.
[[nodiscard]] std::optional<uint32_t> ParseDottedIPv4(std::string_view text);
// "%d.%d.%d.%d".
[[nodiscard]] std::string FormatIPv4(uint32_t address);

// The one-entry cache of the last name resolved (forward or reverse) during a run.
struct NameCache {
    std::string name;
    std::string address;
};

// Where a new probe's address comes from.
struct ProbeHost {
    std::string address;  // dotted address, empty when a name lookup must come first
    std::string hostName; // known name for the Hostname column (from the cache), or the name to resolve
    bool needsResolution = false;
};

// A dotted address is used as it is (with the cached name when the cache holds that address);
// a name equal to the cached name takes the cached address; any other name must be resolved.
[[nodiscard]] ProbeHost PlanProbeHost(std::string_view host, const NameCache& cache);

} // namespace portscanner
