#include "platform/MemorySettings.h"
#include "query/core/TimeClient.h"

#include <gtest/gtest.h>

namespace {

using query::TimeService;

TEST(TimeClient, SettingsDefaultsAndRoundTrip) {
    platform::MemorySettings store;
    const query::TimeSettings d = query::LoadTimeSettings(store);
    EXPECT_EQ(d.hostList, "");
    EXPECT_TRUE(d.clearOutput);
    EXPECT_TRUE(d.sessionHeader);
    EXPECT_EQ(d.protocol, "TCP");
    EXPECT_EQ(d.service, TimeService::Time);
    EXPECT_FALSE(d.synchronize);

    query::TimeSettings s;
    s.hostList = "a;b;";
    s.clearOutput = false;
    s.sessionHeader = false;
    s.protocol = "UDP";
    s.service = TimeService::Sntp;
    s.synchronize = true;
    query::SaveTimeSettings(store, s);
    EXPECT_EQ(store.GetString("Time", "Service", ""), "SNTP");
    EXPECT_EQ(store.GetInt("Time", "Synchronize Local Clock", -1), 1);
    const query::TimeSettings r = query::LoadTimeSettings(store);
    EXPECT_EQ(r.hostList, "a;b;");
    EXPECT_FALSE(r.clearOutput);
    EXPECT_FALSE(r.sessionHeader);
    EXPECT_EQ(r.protocol, "UDP");
    EXPECT_EQ(r.service, TimeService::Sntp);
    EXPECT_TRUE(r.synchronize);

    // A stored service nobody knows falls back to the default instead of a guess.
    store.WriteString("Time", "Service", "NTP");
    EXPECT_EQ(query::LoadTimeSettings(store).service, TimeService::Time);
    store.WriteString("Time", "Service", "daytime");
    EXPECT_EQ(query::LoadTimeSettings(store).service, TimeService::Daytime);
}

TEST(TimeClient, TaskKeys) {
    struct Case {
        const char* line;
        std::optional<TimeService> service;
        std::optional<std::string> bad;
        std::optional<bool> synchronize;
    };
    const Case cases[] = {
        {"Client=Time?Server=h", std::nullopt, std::nullopt, std::nullopt},
        {"Service=SNTP?Synchronize Clock=TRUE", TimeService::Sntp, std::nullopt, true},
        {"Service=daytime?Synchronize Clock=FALSE", TimeService::Daytime, std::nullopt, false},
        {"Service=Time?Synchronize Clock", TimeService::Time, std::nullopt, true},
        {"Service=NTP", std::nullopt, std::string("NTP"), std::nullopt},
        {"Service=", std::nullopt, std::string(""), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const query::TimeTask t = query::ParseTimeTask(c.line);
        EXPECT_EQ(t.service, c.service);
        EXPECT_EQ(t.badService, c.bad);
        EXPECT_EQ(t.synchronize, c.synchronize);
    }

    const query::TimeTask t =
        query::ParseTimeTask("Server=s?Protocol=UDP?Service=NTP?Clear Output=FALSE?Session Header=0");
    EXPECT_EQ(t.server, "s");
    query::TimeSettings s;
    s.service = TimeService::Daytime;
    s.synchronize = true;
    query::ApplyTimeTask(t, s);
    EXPECT_EQ(s.protocol, "UDP");
    EXPECT_EQ(s.service, TimeService::Daytime) << "an unknown service leaves the setting";
    EXPECT_TRUE(s.synchronize) << "an absent key leaves the setting";
    EXPECT_FALSE(s.clearOutput);
    EXPECT_FALSE(s.sessionHeader);

    EXPECT_EQ(query::UnknownServiceText("NTP", TimeService::Time),
              "Unknown service \"NTP\" (Time, Daytime or SNTP), the Time service was used\r\n");
    EXPECT_EQ(query::UnknownServiceText(std::string("a\r\nb") + std::string(50, 'x'), TimeService::Sntp),
              "Unknown service \"a??b" + std::string(36, 'x') +
                  "...\" (Time, Daytime or SNTP), the SNTP service was used\r\n");
}

TEST(TimeClient, FileHeaderShowsTheProtocolAndClockSettingReallyUsed) {
    std::tm now{};
    now.tm_year = 126;
    now.tm_mon = 11;
    now.tm_mday = 12;
    now.tm_wday = 6;
    now.tm_hour = 17;
    struct Case {
        TimeService service;
        const char* protocol;
        bool synchronize;
        const char* lines;
    };
    const Case cases[] = {
        {TimeService::Time, "TCP", true,
         "Server: h\r\nService: Time\r\nProtocol: TCP\r\nSynchronize Local Clock: Yes\r\n\r\n"},
        {TimeService::Time, "udp", false,
         "Server: h\r\nService: Time\r\nProtocol: UDP\r\nSynchronize Local Clock: No\r\n\r\n"},
        {TimeService::Sntp, "TCP", true,
         "Server: h\r\nService: SNTP\r\nProtocol: UDP\r\nSynchronize Local Clock: Yes\r\n\r\n"},
        {TimeService::Daytime, "TCP", true,
         "Server: h\r\nService: Daytime\r\nProtocol: TCP\r\nSynchronize Local Clock: No\r\n\r\n"},
    };
    for (const auto& c : cases) {
        const std::string h =
            query::TimeFileHeader(now, "Text File", "h", c.service, c.protocol, c.synchronize);
        const std::string common = "# Saturday, December 12, 2026 17:00:00: Text File\r\n";
        EXPECT_EQ(h.substr(0, common.size()), common);
        EXPECT_NE(h.find("\r\n\r\n" + std::string(c.lines)), std::string::npos) << h;
    }
}

TEST(TimeClient, MenuState) {
    struct Case {
        TimeService service;
        const char* protocol;
        bool synchronize;
        bool tcpEnabled, udpChecked, syncEnabled, syncChecked;
    };
    const Case cases[] = {
        {TimeService::Time, "TCP", true, true, false, true, true},
        {TimeService::Time, "UDP", false, true, true, true, false},
        {TimeService::Daytime, "UDP", true, true, true, false, false},
        {TimeService::Sntp, "TCP", true, false, true, true, true},
        {TimeService::Sntp, "UDP", false, false, true, true, false},
    };
    for (const auto& c : cases) {
        const query::TimeMenuState m = query::GetTimeMenuState(c.service, c.protocol, c.synchronize);
        SCOPED_TRACE(query::TimeServiceName(c.service));
        EXPECT_EQ(m.timeChecked, c.service == TimeService::Time);
        EXPECT_EQ(m.daytimeChecked, c.service == TimeService::Daytime);
        EXPECT_EQ(m.sntpChecked, c.service == TimeService::Sntp);
        EXPECT_EQ(m.tcpEnabled, c.tcpEnabled);
        EXPECT_EQ(m.udpEnabled, c.tcpEnabled);
        EXPECT_EQ(m.udpChecked, c.udpChecked);
        EXPECT_EQ(m.tcpChecked, !c.udpChecked);
        EXPECT_EQ(m.synchronizeEnabled, c.syncEnabled);
        EXPECT_EQ(m.synchronizeChecked, c.syncChecked);
    }
}

} // namespace
