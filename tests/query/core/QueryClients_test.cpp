#include "platform/TraceFormat.h"
#include "platform/MemorySettings.h"
#include "query/core/TextClients.h"
#include "query/core/WhoIsTask.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

std::tm SomeTime() {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_wday = 4;
    return t;
}

TEST(QueryClients, FingerRequests) {
    struct Case {
        const char* query;
        bool verbose;
        const char* sent;
    };
    const Case cases[] = {{"", false, "\r\n"},
                          {"", true, "/W \r\n"},
                          {"user", false, "user\r\n"},
                          {"user", true, "/W user\r\n"}};
    for (const auto& c : cases) {
        const auto r = query::ComposeFingerRequest(c.query, c.verbose);
        ASSERT_TRUE(r.Ok());
        EXPECT_EQ(r.bytes, c.sent);
    }
    EXPECT_TRUE(query::ComposeFingerRequest(std::string(514, 'u'), false).Ok());
    EXPECT_FALSE(query::ComposeFingerRequest(std::string(514, 'u'), true).Ok()) << "the prefix counts";
    EXPECT_EQ(query::ComposeQoDRequest().bytes, "\r\n");
}

TEST(QueryClients, TaskKeys) {
    const auto f = query::ParseFingerTask("Client=Finger?Server=h?Query=u?Verbose?Session Header=FALSE");
    EXPECT_EQ(f.server, "h");
    EXPECT_EQ(f.query, "u");
    EXPECT_EQ(f.verbose, true);
    EXPECT_EQ(f.sessionHeader, false);
    EXPECT_EQ(f.clearOutput, std::nullopt);
    query::FingerSettings fs;
    fs.clearOutput = false;
    query::ApplyFingerTask(f, fs);
    EXPECT_TRUE(fs.verbose);
    EXPECT_FALSE(fs.sessionHeader);
    EXPECT_FALSE(fs.clearOutput) << "absent key leaves the setting";

    const auto q = query::ParseQoDTask("Server=h?Protocol=udp");
    query::QoDSettings qs;
    query::ApplyQoDTask(q, qs);
    EXPECT_EQ(qs.protocol, "udp");
    EXPECT_TRUE(query::IsUdpProtocol(qs.protocol));

    const auto w = query::ParseWhoIsTask("Smart WhoIs=FALSE?Domain Sweep=TRUE?Query=acme");
    query::WhoIsSettings ws;
    query::ApplyWhoIsTask(w, ws);
    EXPECT_FALSE(ws.smart);
    EXPECT_TRUE(ws.sweep);
    EXPECT_EQ(w.query, "acme");
    EXPECT_EQ(w.server, std::nullopt);

    const auto d = query::DefaultServerListTask();
    EXPECT_EQ(query::ParseWhoIsTask(d).query, "WhoIs-Servers");
    EXPECT_EQ(query::ParseWhoIsTask(d).smart, false);
    EXPECT_EQ(query::ParseWhoIsTask(d).sweep, false);
    EXPECT_EQ(query::ParseWhoIsTask(d).clearOutput, true);
}

TEST(QueryClients, SettingsRoundTrip) {
    platform::MemorySettings store;
    const auto defaults = query::LoadWhoIsSettings(store);
    EXPECT_TRUE(defaults.smart);
    EXPECT_FALSE(defaults.sweep);
    EXPECT_EQ(defaults.smartList, query::DefaultSmartList());
    EXPECT_TRUE(defaults.sweepList.empty());
    EXPECT_EQ(defaults.serverListTask, query::DefaultServerListTask());

    auto w = defaults;
    w.sweep = true;
    w.sweepList = {".com", ".de"};
    w.smartList.push_back({"127.0.0.2:4343", ".test"});
    query::SaveWhoIsSettings(store, w);
    const auto back = query::LoadWhoIsSettings(store);
    EXPECT_EQ(back.smartList, w.smartList);
    EXPECT_EQ(back.sweepList, w.sweepList);
    EXPECT_TRUE(back.sweep);
    EXPECT_EQ(store.GetString("WhoIs", "Domain Sweep List", ""), ".com;.de;");

    EXPECT_EQ(query::LoadQoDSettings(store).protocol, "TCP");
    EXPECT_FALSE(query::LoadFingerSettings(store).verbose);
    query::FingerSettings f;
    f.verbose = true;
    query::SaveFingerSettings(store, f);
    EXPECT_TRUE(query::LoadFingerSettings(store).verbose);
}

TEST(QueryClients, HeaderLines) {
    const std::tm now = SomeTime();
    const std::string common = platform::FileHeader(now, "Text File");
    EXPECT_EQ(query::FingerFileHeader(now, "Text File", "h", "u", true),
              common + "Server: h\r\nQuery: u\r\nVerbose: Yes\r\n\r\n");
    EXPECT_EQ(query::QoDFileHeader(now, "Text File", "h"), common + "Server: h\r\n\r\n");
    EXPECT_EQ(query::WhoIsFileHeader(now, "Text File", "", "acme", true, false),
              common + "Server: \r\nQuery: acme\r\nSmart WhoIs: Yes\r\nDomain Sweep: No\r\n\r\n");
    EXPECT_EQ(query::QoDPrintHeader("h", "UDP"), (std::vector<std::string>{"Server: h", "Protocol: UDP"}));
    EXPECT_EQ(
        query::WhoIsPrintHeader("s", "q", false, true),
        (std::vector<std::string>{"Server: s", "Query: q", "Smart WhoIs: No", "Domain Sweep: Yes", ""}));
}

// Runs a planner over queries (and hosts) and lists "query@host:port" per step.
std::vector<std::string> Plan(query::WhoIsPlanner& p, std::deque<std::string> queries,
                              std::deque<std::string> hosts = {}) {
    auto pop = [](std::deque<std::string>& d) -> std::optional<std::string> {
        if (d.empty()) return std::nullopt;
        auto s = d.front();
        d.pop_front();
        return s;
    };
    const std::deque<std::string> allHosts = hosts;
    std::vector<std::string> steps;
    auto nextHost = [&](bool first) {
        if (first) hosts = allHosts;
        return pop(hosts);
    };
    while (auto s = p.Next([&] { return pop(queries); }, nextHost)) {
        steps.push_back(s->query + "@" + query::TargetText(s->target));
        if (steps.size() > 100) break;
    }
    return steps;
}

TEST(QueryClients, PlannerSmartAndSweep) {
    const query::SmartList list = query::ParseSmartList(
        "com.srv|.com;de.srv:4343|.de;bad.srv:abc|.de;com.srv|.net;ripe|*-MNT;ripe|<A B>;");
    struct Case {
        const char* name;
        bool smart;
        bool sweep;
        query::SweepList suffixes;
        std::deque<std::string> queries;
        std::deque<std::string> hosts;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"smart, one server", true, false, {}, {"a.com"}, {}, {"a.com@com.srv:43"}},
        {"smart, two servers, ports from entries",
         true,
         false,
         {},
         {"a.de"},
         {},
         {"a.de@de.srv:4343", "a.de@bad.srv:43"}},
        {"same server asked once", true, false, {}, {"X Y-MNT"}, {}, {"X Y-MNT@ripe:43"}},
        {"no match is skipped", true, false, {}, {"a.zz", "b.net"}, {}, {"b.net@com.srv:43"}},
        {"sweep with smart",
         true,
         true,
         {".com", ".de"},
         {"acme"},
         {},
         {"acme.com@com.srv:43", "acme.de@de.srv:4343", "acme.de@bad.srv:43"}},
        {"sweep, empty list, nothing sent", true, true, {}, {"acme"}, {}, {}},
        {"names are not swept", true, true, {".com"}, {"John Smith"}, {}, {"John Smith@ripe:43"}},
        {"sweep without smart asks every host each swept name",
         false,
         true,
         {".com", ".de"},
         {"acme"},
         {"h1:4343", "h2"},
         {"acme.com@h1:4343", "acme.com@h2:43", "acme.de@h1:4343", "acme.de@h2:43"}},
        {"sweep without smart: names not swept go to every host too",
         false,
         true,
         {".com"},
         {"a.net", "John Smith"},
         {"h1", "h2"},
         {"a.net@h1:43", "a.net@h2:43", "John Smith@h1:43", "John Smith@h2:43"}},
        {"sweep without smart and no host: nothing sent", false, true, {".com"}, {"acme"}, {}, {}},
        {"sweep skips what matches nothing",
         true,
         true,
         {".zz", ".com"},
         {"acme"},
         {},
         {"acme.com@com.srv:43"}},
    };
    for (const auto& c : cases) {
        query::WhoIsPlanner p(list, c.suffixes, c.smart, c.sweep);
        EXPECT_EQ(Plan(p, c.queries, c.hosts), c.steps) << c.name;
    }
}

TEST(QueryClients, PlannerEndsWhenNothingMatches) {
    query::WhoIsPlanner p({}, {".com"}, true, true);
    std::deque<std::string> many(1000, "nomatch");
    EXPECT_TRUE(Plan(p, many).empty());
}

} // namespace
