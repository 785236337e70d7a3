#include "icmp/core/PingSettings.h"

#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

namespace {

TEST(PingSettings, DefaultsOfAnEmptyStore) {
    platform::MemorySettings store;
    const icmp::PingSettings s = icmp::LoadPingSettings(store);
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
    icmp::PingSettings s;
    s.tasks = 17;
    s.implementation = "ICMP.DLL";
    s.mode = icmp::ViewMode::Advanced;
    s.continuous = true;
    s.hostList = "a;b;";
    icmp::SavePingSettings(store, s);
    const icmp::PingSettings back = icmp::LoadPingSettings(store);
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
    const icmp::PingSettings s = icmp::LoadPingSettings(store);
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
        icmp::PingSettings s;
        icmp::ApplyPingCommandLine(c.line, s);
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

TEST(PingSettings, Myself) {
    for (const char* yes : {"me", "ME", "myself", "MYSELF"})
        EXPECT_TRUE(icmp::IsMyself(yes)) << yes;
    for (const char* no : {"Me", "myself ", "", "mE", "127.0.0.1"})
        EXPECT_FALSE(icmp::IsMyself(no)) << no;
}

} // namespace
