#include "icmp/core/PingSettings.h"

#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

namespace {

TEST(PingSettings, DefaultsOfAnEmptyStore) {
    platform::MemorySettings store;
    const icmp::IcmpSettings s = icmp::LoadIcmpSettings(store, icmp::IcmpMode::Ping);
    EXPECT_EQ(s.tasks, 5);
    EXPECT_EQ(s.timeout, 5);
    EXPECT_EQ(s.delay, 500);
    EXPECT_EQ(s.packets, 5);
    EXPECT_EQ(s.packetSize, 32);
    EXPECT_TRUE(s.resolve);
    EXPECT_FALSE(s.dontFragment || s.gridLines || s.continuous || s.backgroundPriority);
    EXPECT_EQ(s.mode, icmp::ViewMode::Normal);
    EXPECT_EQ(s.implementation, "Raw Sockets");
}

TEST(PingSettings, RoundTripKeepsTheChosenTasksUnderIcmpDll) {
    platform::MemorySettings store;
    icmp::IcmpSettings s;
    s.tasks = 17;
    s.implementation = "ICMP.DLL";
    s.mode = icmp::ViewMode::Advanced;
    s.continuous = true;
    s.hostList = "a;b;";
    icmp::SaveIcmpSettings(store, icmp::IcmpMode::Ping, s);
    const icmp::IcmpSettings back = icmp::LoadIcmpSettings(store, icmp::IcmpMode::Ping);
    EXPECT_EQ(back.tasks, 17);           // what the user chose is what is stored
    EXPECT_EQ(back.EffectiveTasks(), 1); // what a run uses
    EXPECT_EQ(back.implementation, "ICMP.DLL");
    EXPECT_EQ(back.mode, icmp::ViewMode::Advanced);
    EXPECT_TRUE(back.continuous);
    EXPECT_EQ(back.hostList, "a;b;");
}

TEST(PingSettings, StoredValuesOutsideTheLimitsArePulledIn) {
    platform::MemorySettings store;
    store.WriteInt("Ping", "Tasks", 500);
    store.WriteInt("Ping", "Packet Size", 70000);
    store.WriteInt("Ping", "Timeout", 0);
    store.WriteString("Ping", "ICMP Implementation", "Carrier Pigeon");
    const icmp::IcmpSettings s = icmp::LoadIcmpSettings(store, icmp::IcmpMode::Ping);
    EXPECT_EQ(s.tasks, 100);
    EXPECT_EQ(s.packetSize, 65536);
    EXPECT_EQ(s.timeout, 1);
    EXPECT_EQ(s.implementation, "Raw Sockets");
}

TEST(PingSettings, CommandLineKeys) {
    struct Case {
        const char* line;
        int tasks, packets, packetSize, delay;
        bool dontFragment, resolve, continuous;
        const char* implementation;
        icmp::ViewMode mode;
    };
    const Case cases[] = {
        {"Client=Ping?Address=127.0.0.1", 5, 5, 32, 500, false, true, false, "Raw Sockets",
         icmp::ViewMode::Normal},
        {"Tasks=10?Packets=4?Packet Size=8?Delay=0", 10, 4, 8, 0, false, true, false, "Raw Sockets",
         icmp::ViewMode::Normal},
        {"Don't Fragment?Resolve Hostnames=FALSE?Continuous=TRUE", 5, 5, 32, 500, true, false, true,
         "Raw Sockets", icmp::ViewMode::Normal},
        {"ICMP Implementation=ICMP.DLL?Mode=Advanced", 5, 5, 32, 500, false, true, false, "ICMP.DLL",
         icmp::ViewMode::Advanced},
        // Absurd numbers are pulled into the fields' limits.
        {"Packets=0?Tasks=1000?Packet Size=99999999999", 100, 1, 65536, 500, false, true, false,
         "Raw Sockets", icmp::ViewMode::Normal},
    };
    for (const Case& c : cases) {
        icmp::IcmpSettings s;
        icmp::ApplyIcmpCommandLine(c.line, icmp::IcmpMode::Ping, s);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(s.tasks, c.tasks);
        EXPECT_EQ(s.packets, c.packets);
        EXPECT_EQ(s.packetSize, c.packetSize);
        EXPECT_EQ(s.delay, c.delay);
        EXPECT_EQ(s.dontFragment, c.dontFragment);
        EXPECT_EQ(s.resolve, c.resolve);
        EXPECT_EQ(s.continuous, c.continuous);
        EXPECT_EQ(s.implementation, c.implementation);
        EXPECT_EQ(s.mode, c.mode);
    }
}

// TraceRoute keeps its own section with the hop keys; Continuous is Ping's alone, and the two
// clients' settings never mix.
TEST(TraceRouteSettings, OwnSectionWithTheHopKeys) {
    platform::MemorySettings store;
    icmp::IcmpSettings defaults = icmp::LoadIcmpSettings(store, icmp::IcmpMode::TraceRoute);
    EXPECT_EQ(defaults.startHop, 1);
    EXPECT_EQ(defaults.endHop, 30);
    EXPECT_EQ(defaults.tasks, 5);

    icmp::IcmpSettings s;
    s.startHop = 3;
    s.endHop = 12;
    s.tasks = 9;
    s.continuous = true;
    icmp::SaveIcmpSettings(store, icmp::IcmpMode::TraceRoute, s);
    EXPECT_EQ(store.GetInt("TraceRoute", "Start Hop", 0), 3);
    EXPECT_EQ(store.GetInt("TraceRoute", "End Hop", 0), 12);
    EXPECT_EQ(store.GetInt("TraceRoute", "Continuous", -1), -1);
    EXPECT_EQ(store.GetInt("Ping", "Tasks", -1), -1);
    const icmp::IcmpSettings back = icmp::LoadIcmpSettings(store, icmp::IcmpMode::TraceRoute);
    EXPECT_EQ(back.startHop, 3);
    EXPECT_EQ(back.endHop, 12);
    EXPECT_EQ(back.tasks, 9);
    EXPECT_FALSE(back.continuous);

    store.WriteInt("TraceRoute", "End Hop", 1000);
    store.WriteInt("TraceRoute", "Start Hop", -4);
    const icmp::IcmpSettings pulled = icmp::LoadIcmpSettings(store, icmp::IcmpMode::TraceRoute);
    EXPECT_EQ(pulled.endHop, 255);
    EXPECT_EQ(pulled.startHop, 1);
}

TEST(TraceRouteSettings, CommandLineKeys) {
    struct Case {
        const char* line;
        int startHop, endHop;
        bool continuous;
    };
    const Case cases[] = {
        {"Address=10.0.0.1", 1, 30, false},
        {"Start Hop=5?End Hop=9", 5, 9, false},
        {"Start Hop=0?End Hop=300", 1, 255, false},
        // Ping's key means nothing to a trace.
        {"Continuous=TRUE?End Hop=x", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        icmp::IcmpSettings s;
        icmp::ApplyIcmpCommandLine(c.line, icmp::IcmpMode::TraceRoute, s);
        EXPECT_EQ(s.startHop, c.startHop);
        EXPECT_EQ(s.endHop, c.endHop);
        EXPECT_EQ(s.continuous, c.continuous);
    }
    // And the hop keys mean nothing to Ping.
    icmp::IcmpSettings ping;
    icmp::ApplyIcmpCommandLine("Start Hop=7", icmp::IcmpMode::Ping, ping);
    EXPECT_EQ(ping.startHop, 1);
}

TEST(TraceRouteSettings, HeaderLines) {
    icmp::IcmpSettings s;
    s.startHop = 2;
    s.endHop = 20;
    s.tasks = 7;
    s.implementation = "ICMP.DLL";
    const std::vector<std::string> lines = icmp::ParameterLines(icmp::TraceRouteHeaderParameters(s, "host"));
    const std::vector<std::string> want = {"Host: host",
                                           "Tasks: 1",
                                           "Timeout: 5 secs",
                                           "Delay: 500 ms",
                                           "Start Hop: 2",
                                           "End Hop: 20",
                                           "Packets: 5",
                                           "Packet Size: 32",
                                           "Don't Fragment: No",
                                           "Resolve Hostnames: Yes",
                                           "ICMP Implementation: ICMP.DLL",
                                           "Mode: Normal"};
    EXPECT_EQ(lines, want);
}

TEST(PingSettings, Myself) {
    for (const char* yes : {"me", "ME", "myself", "MYSELF"})
        EXPECT_TRUE(icmp::IsMyself(yes)) << yes;
    for (const char* no : {"Me", "myself ", "", "mE", "127.0.0.1"})
        EXPECT_FALSE(icmp::IsMyself(no)) << no;
}

} // namespace
