#include "portscanner/core/PortField.h"

#include <gtest/gtest.h>

using namespace portscanner;

namespace {

constexpr PortItem Tcp(uint16_t p) {
    return {p, true, false};
}
constexpr PortItem Udp(uint16_t p) {
    return {p, false, true};
}
constexpr PortItem Both(uint16_t p) {
    return {p, true, true};
}

std::vector<PortItem> Walk(const PortSet& set) {
    std::vector<PortItem> out;
    PortIterator it(set);
    while (auto p = it.Next())
        out.push_back(*p);
    return out;
}

TEST(PortField, ListItems) {
    const std::pair<const char*, std::optional<PortItem>> cases[] = {
        {"80", Both(80)},
        {" 80 ", Both(80)},
        {"80/tcp", Tcp(80)},
        {"80/TCP", Tcp(80)},
        {"53 /udp", Udp(53)},
        {"53\t/Udp", Udp(53)},
        {"1", Both(1)},
        {"65535", Both(65535)},
        {"0", std::nullopt},
        {"65536", std::nullopt},
        {"80/sctp", std::nullopt},
        {"80 x", std::nullopt},
        {"http", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"8 0", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, item] : cases)
        EXPECT_EQ(ParsePortListItem(text), item) << text;
}

TEST(PortField, RangesAndLists) {
    struct Case {
        const char* text;
        std::vector<PortItem> ports; // empty: an error is expected
        const char* error;
        std::vector<std::string> skipped;
    };
    const Case cases[] = {
        {"1-3", {Both(1), Both(2), Both(3)}, "", {}},
        {" 7 - 8 ", {Both(7), Both(8)}, "", {}},
        {"65535-65535", {Both(65535)}, "", {}},
        {"0-10", {}, "Port range 0-10: ports are 1 to 65535", {}},
        {"1-65536", {}, "Port range 1-65536: ports are 1 to 65535", {}},
        {"99999999999999999999-1", {}, "Port range 99999999999999999999-1: ports are 1 to 65535", {}},
        {"1024-1", {}, "Port range 1024-1: the first port is greater than the last", {}},
        {"21,23,80/tcp,53/udp", {Both(21), Both(23), Tcp(80), Udp(53)}, "", {}},
        {"21, ,23,,", {Both(21), Both(23)}, "", {}},
        {"http, 80, 70000, 1-5", {Both(80)}, "", {"http", "70000", "1-5"}},
        {"", {}, "No valid port (1 to 65535) in \"\"", {}},
        {"0,65536", {}, "No valid port (1 to 65535) in \"0,65536\"", {"0", "65536"}},
        {"a-b", {}, "No valid port (1 to 65535) in \"a-b\"", {"a-b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PortFieldResult r = ParsePortField(c.text);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.skipped, c.skipped);
        ASSERT_EQ(r.ports.has_value(), !c.ports.empty());
        if (r.ports) {
            EXPECT_EQ(Walk(*r.ports), c.ports);
        }
    }
    PortFieldResult all = ParsePortField("1-65535");
    ASSERT_TRUE(all.ports);
    EXPECT_EQ(all.ports->Kind(), PortFieldKind::Range);
    EXPECT_EQ(all.ports->PortCount(), 65535u);
    EXPECT_EQ(all.ports->ProbeCount(), 131070u);
    EXPECT_EQ(Walk(*all.ports).back(), Both(65535));
}

TEST(PortField, InputFileLines) {
    const std::pair<const char*, PortFileLine> cases[] = {
        {"21", {PortFileLineKind::Port, Both(21)}},
        {"  21/tcp", {PortFileLineKind::Port, Tcp(21)}},
        {"ftp             21/tcp", {PortFileLineKind::Port, Tcp(21)}},
        {"domain\t53/udp\t\t# DNS", {PortFileLineKind::Port, Udp(53)}},
        {"http 80/tcp www # WorldWideWeb", {PortFileLineKind::Port, Tcp(80)}},
        {"x11 6000/tcp", {PortFileLineKind::Port, Tcp(6000)}},
        {"53 / UDP", {PortFileLineKind::Port, Udp(53)}},
        {"8080 alt", {PortFileLineKind::Port, Both(8080)}},
        {"#!END SCAN", {PortFileLineKind::EndScan, {}}},
        {"   #!END SCAN  \r", {PortFileLineKind::EndScan, {}}},
        {"# 80/tcp", {PortFileLineKind::Skip, {}}},
        {"", {PortFileLineKind::Skip, {}}},
        {"name-only", {PortFileLineKind::Skip, {}}},
        {"0/tcp", {PortFileLineKind::Skip, {}}},
        {"big 70000/tcp", {PortFileLineKind::Skip, {}}},
    };
    for (const auto& [line, expected] : cases) {
        PortFileLine got = ParsePortFileLine(line);
        EXPECT_EQ(got.kind, expected.kind) << line;
        if (expected.kind == PortFileLineKind::Port) {
            EXPECT_EQ(got.item, expected.item) << line;
        }
    }
}

TEST(PortField, InputFile) {
    PortFieldResult r =
        ParsePortFile("# services\r\nftp 21/tcp\r\n\r\nssh 22/tcp\r\n#!END SCAN\r\n80\r\n", "p.txt");
    ASSERT_TRUE(r.ports);
    EXPECT_EQ(r.ports->Kind(), PortFieldKind::File);
    EXPECT_EQ(Walk(*r.ports), (std::vector<PortItem>{Tcp(21), Tcp(22)}));
    for (const char* text : {"", "# only comments\n", "#!END SCAN\n80\n"}) {
        PortFieldResult none = ParsePortFile(text, "C:\\ports.txt");
        EXPECT_FALSE(none.ports);
        EXPECT_EQ(none.error, "No valid input data found in C:\\ports.txt");
    }
}

TEST(ProbePlanning, HostsOuterPortsInner) {
    std::vector<std::string> hosts = {"10.0.0.1", "10.0.0.2"};
    size_t next = 0;
    ProbePlanner plan(
        [&]() -> std::optional<std::string> {
            if (next < hosts.size()) return hosts[next++];
            return std::nullopt;
        },
        *ParsePortField("21,80/tcp").ports);
    std::vector<std::pair<std::string, PortItem>> got;
    while (auto p = plan.Next())
        got.emplace_back(p->host, p->item);
    const std::vector<std::pair<std::string, PortItem>> expected = {
        {"10.0.0.1", Both(21)}, {"10.0.0.1", Tcp(80)}, {"10.0.0.2", Both(21)}, {"10.0.0.2", Tcp(80)}};
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(plan.Next());
}

TEST(ProbePlanning, NoPortsNeverWalksTheHosts) {
    int asked = 0;
    ProbePlanner plan(
        [&]() -> std::optional<std::string> {
            ++asked;
            return std::string("10.0.0.1"); // an endless host source
        },
        PortSet::FromItems(PortFieldKind::List, {}));
    EXPECT_FALSE(plan.Next());
    EXPECT_EQ(asked, 0);
}

TEST(ProbePlanning, FullRangeOneHost) {
    bool given = false;
    ProbePlanner plan(
        [&]() -> std::optional<std::string> {
            if (given) return std::nullopt;
            given = true;
            return std::string("127.0.0.1");
        },
        *ParsePortField("1-65535").ports);
    uint64_t probes = 0, ports = 0;
    int last = 0;
    while (auto p = plan.Next()) {
        ++ports;
        probes += (p->item.tcp ? 1 : 0) + (p->item.udp ? 1 : 0);
        EXPECT_EQ(p->item.port, last + 1);
        last = p->item.port;
    }
    EXPECT_EQ(ports, 65535u);
    EXPECT_EQ(probes, 131070u);
}

TEST(Hosts, ShorthandAddressesAndNameCache) {
    for (const char* me : {"me", "ME", "myself", "MYSELF"})
        EXPECT_EQ(NormalizeHostField(me), "127.0.0.1");
    for (const char* other : {"Me", "mine", "host", ""})
        EXPECT_EQ(NormalizeHostField(other), other);

    const std::pair<const char*, std::optional<uint32_t>> addresses[] = {
        {"127.0.0.1", 0x7F000001u},
        {" 10.1.2.3 ", 0x0A010203u},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"0.0.0.0", 0u},
        {"256.0.0.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2.3", std::nullopt},
        {"a.b.c.d", std::nullopt},
        {"0001.2.3.4", std::nullopt},
        {"", std::nullopt},
        {"1.2.3.4x", std::nullopt},
    };
    for (const auto& [text, value] : addresses)
        EXPECT_EQ(ParseDottedIPv4(text), value) << text;
    EXPECT_EQ(FormatIPv4(0xC0A80101u), "192.168.1.1");

    const NameCache cache{"www.example", "10.0.0.5"};
    struct Case {
        const char* host;
        ProbeHost expected;
    };
    const Case cases[] = {
        {"10.0.0.5", {"10.0.0.5", "www.example", false}},
        {"10.0.0.6", {"10.0.0.6", "", false}},
        {"www.example", {"10.0.0.5", "www.example", false}},
        {"mail.example", {"", "mail.example", true}},
    };
    for (const Case& c : cases) {
        ProbeHost h = PlanProbeHost(c.host, cache);
        EXPECT_EQ(h.address, c.expected.address) << c.host;
        EXPECT_EQ(h.hostName, c.expected.hostName) << c.host;
        EXPECT_EQ(h.needsResolution, c.expected.needsResolution) << c.host;
    }
    EXPECT_TRUE(PlanProbeHost("www.example", NameCache{}).needsResolution);
}

} // namespace
