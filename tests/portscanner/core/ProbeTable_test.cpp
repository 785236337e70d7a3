#include "portscanner/core/ProbeTable.h"

#include "portscanner/core/PortField.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using namespace portscanner;

namespace {

TEST(ProbeTableTest, LifeOfAProbe) {
    ProbeTable table;
    ScanTask& a = table.Create(21, true, true);
    ScanTask& b = table.Create(23, true, false);
    EXPECT_EQ(a.id, 0u);
    EXPECT_EQ(b.id, 2u);
    EXPECT_EQ(table.Running(), 2u);

    // 23/tcp is refused: gone at once, the count drops.
    table.AttachSocket(b, 501);
    EndResult r = table.End(2, 1000, false);
    EXPECT_EQ(r.outcome, EndOutcome::Finished);
    EXPECT_EQ(r.socketToClose, SocketHandle{501});
    EXPECT_EQ(table.Find(2), nullptr);
    EXPECT_EQ(table.FindBySocket(501), nullptr);
    EXPECT_EQ(table.Running(), 1u);

    // 21/tcp answers: its row waits for lookups, the probe waits with it.
    table.AttachSocket(*table.Find(0), 502);
    table.QueueLookup(*table.Find(0));
    table.QueueLookup(*table.Find(0)); // queued once only
    EXPECT_EQ(table.LookupQueueLength(), 1u);
    r = table.End(0, 1000, false);
    EXPECT_EQ(r.outcome, EndOutcome::WaitingForLookups);
    EXPECT_EQ(r.socketToClose, SocketHandle{502});
    EXPECT_EQ(table.OpenSockets(), 0u);
    ScanTask* t = table.Find(0);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->done);
    EXPECT_EQ(table.Running(), 1u);

    // Lookups done: the probe goes on as 21/udp under id 1, due for a delayed start.
    EXPECT_EQ(table.LookupHead(), t);
    t->service = "ftp";
    t->data = "\"220 ftp\"";
    t->row = 4;
    t->sent = true;
    table.FinishLookup(*t);
    EXPECT_EQ(table.LookupHead(), nullptr);
    r = table.End(0, 1000, false);
    EXPECT_EQ(r.outcome, EndOutcome::ContinuesAsUdp);
    EXPECT_EQ(r.id, 1u);
    EXPECT_EQ(table.Find(0), nullptr);
    ScanTask* u = table.Find(1);
    ASSERT_NE(u, nullptr);
    EXPECT_FALSE(u->tcp);
    EXPECT_TRUE(u->udp);
    EXPECT_FALSE(u->done);
    EXPECT_TRUE(u->service.empty());
    EXPECT_TRUE(u->data.empty());
    EXPECT_FALSE(u->row); // the UDP probe gets a row of its own when it answers
    EXPECT_FALSE(u->sent);
    EXPECT_EQ(u->startDueAt, 1000u);
    EXPECT_EQ(table.Running(), 1u);

    EXPECT_EQ(table.End(1, 2000, false).outcome, EndOutcome::Finished);
    EXPECT_EQ(table.End(1, 2000, false).outcome, EndOutcome::NotFound); // a second end changes nothing
    EXPECT_EQ(table.Running(), 0u);
    EXPECT_EQ(table.Size(), 0u);
}

TEST(ProbeTableTest, IdsThatShareTheirLow16BitsStayApart) {
    ProbeTable table;
    std::vector<uint64_t> kept;
    for (int i = 0; i < 32769; ++i) {
        ScanTask& t = table.Create(static_cast<uint16_t>(1 + i % 65535), true, false);
        if (t.id == 0 || t.id == 65536) {
            table.QueueLookup(t);
            kept.push_back(t.id);
        } else {
            EXPECT_EQ(table.End(t.id, 0, true).outcome, EndOutcome::Finished);
        }
    }
    ASSERT_EQ(kept.size(), 2u);
    ASSERT_EQ(kept[1], 65536u);
    table.Find(0)->hostName = "first";
    table.Find(65536)->hostName = "second";
    EXPECT_EQ(table.Find(0)->hostName, "first");
    EXPECT_EQ(table.LookupHead()->id, 0u);
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Running(), 2u);
}

TEST(ProbeTableTest, OnDemandLookupsDoNotTouchTheRunningCount) {
    ProbeTable table;
    ScanTask& rec = table.CreateLookupRecord(7, 80, true, "10.0.0.1");
    EXPECT_EQ(rec.id, 7u);
    EXPECT_TRUE(rec.found);
    EXPECT_TRUE(rec.done);
    EXPECT_EQ(&table.CreateLookupRecord(7, 80, true, "10.0.0.1"), &rec); // a second double-click
    EXPECT_EQ(table.Running(), 0u);
    EXPECT_EQ(table.LookupHead(), &rec);
    table.FinishLookup(rec);
    EXPECT_EQ(table.End(7, 0, true).outcome, EndOutcome::Finished);
    EXPECT_EQ(table.Running(), 0u);

    // A run that starts while a record is still there skips its id.
    table.CreateLookupRecord(1, 80, false, "10.0.0.1");
    EXPECT_EQ(table.Create(80, true, true).id, 2u);
    EXPECT_EQ(table.Running(), 1u);
}

TEST(ProbeTableTest, TimerWorkAndStop) {
    ProbeTable table;
    ScanTask& due = table.Create(1, true, false);
    due.startDueAt = 1000;
    ScanTask& running = table.Create(2, true, false);
    running.startedAt = 1000;
    ScanTask& fresh = table.Create(3, true, false);
    fresh.startedAt = 5900;
    table.AttachSocket(running, 11);
    table.AttachSocket(fresh, 12);

    TimerWork w = table.CollectTimerWork(1500, 500, 5000);
    EXPECT_TRUE(w.start.empty()); // exactly Delay has passed: not yet
    w = table.CollectTimerWork(1501, 500, 5000);
    EXPECT_EQ(w.start, std::vector<uint64_t>{0});
    EXPECT_FALSE(table.Find(0)->startDueAt);
    EXPECT_TRUE(w.expire.empty());
    w = table.CollectTimerWork(6001, 500, 5000);
    EXPECT_TRUE(w.start.empty());
    EXPECT_EQ(w.expire, std::vector<uint64_t>{2});
    // A clock that steps back expires nothing.
    EXPECT_TRUE(table.CollectTimerWork(10, 500, 5000).expire.empty());

    std::vector<SocketHandle> open = table.Clear();
    std::sort(open.begin(), open.end());
    EXPECT_EQ(open, (std::vector<SocketHandle>{11, 12}));
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Running(), 0u);
    EXPECT_EQ(table.LookupQueueLength(), 0u);
}

// A whole scan of 127.0.0.1 ports 1-65535 over TCP and UDP with 100 probes in flight, the way the
// view drives the table: probes complete in random order, some ports answer and queue their rows
// for lookups, which complete one at a time while other probes go on.
TEST(ProbeTableTest, FullScanKeepsCountAndLookupsStraight) {
    constexpr size_t kTasks = 100;
    std::mt19937 rng(2024);
    bool hostGiven = false;
    ProbePlanner plan(
        [&]() -> std::optional<std::string> {
            if (hostGiven) return std::nullopt;
            hostGiven = true;
            return std::string("127.0.0.1");
        },
        *ParsePortField("1-65535").ports);

    ProbeTable table;
    std::vector<uint64_t> inFlight;        // probes with a socket
    std::map<uint64_t, std::string> rowOf; // row id -> "port/proto" the row was added for
    std::set<std::string> probed;          // every "port/proto" started, once each
    std::set<SocketHandle> openSockets;
    SocketHandle nextSocket = 1000;
    // The one lookup in progress (kNone when there is none); a plain value keeps GCC's -O2 flow
    // analysis from a false "may be used uninitialized" on std::optional.
    constexpr uint64_t kNone = ~uint64_t{0};
    uint64_t outstanding = kNone;
    size_t maxSize = 0, rowsLookedUp = 0;
    uint64_t now = 0;
    bool planEnded = false;

    auto isOpen = [](uint16_t port, bool tcp) { return (port * 7919u + (tcp ? 0 : 13)) % 53 == 0; };
    auto name = [](const ScanTask& t) { return std::to_string(t.port) + (t.tcp ? "/tcp" : "/udp"); };
    auto start = [&](ScanTask& t) {
        ASSERT_TRUE(probed.insert(name(t)).second) << "probed twice: " << name(t);
        table.AttachSocket(t, nextSocket);
        openSockets.insert(nextSocket++);
        t.startedAt = now;
        inFlight.push_back(t.id);
    };
    auto closeSocket = [&](const EndResult& r) {
        if (r.socketToClose) {
            ASSERT_EQ(openSockets.erase(*r.socketToClose), 1u);
        }
    };
    auto afterEnd = [&](const EndResult& r) {
        closeSocket(r);
        if (r.outcome == EndOutcome::ContinuesAsUdp) start(*table.Find(r.id));
    };

    while (true) {
        // Create probes until Tasks run (the query-finished message does this in the view).
        while (!planEnded && table.Running() < kTasks) {
            auto p = plan.Next();
            if (!p) {
                planEnded = true;
                break;
            }
            start(table.Create(p->item.port, p->item.tcp, p->item.udp));
        }
        ASSERT_LE(table.Running(), kTasks);
        ASSERT_EQ(table.Running(), table.Size()); // every probe in the table counts, no more, no less
        ASSERT_EQ(table.OpenSockets(), inFlight.size());
        ASSERT_EQ(openSockets.size(), inFlight.size());
        maxSize = std::max(maxSize, table.Size());
        if (inFlight.empty() && outstanding == kNone && table.LookupQueueLength() == 0 && planEnded) break;
        ++now;

        // Start the next lookup when none is outstanding; complete it now and then.
        if (outstanding == kNone) {
            if (ScanTask* head = table.LookupHead()) outstanding = head->id;
        }
        if (outstanding != kNone && (inFlight.empty() || rng() % 4 == 0)) {
            ScanTask* t = table.Find(outstanding);
            ASSERT_NE(t, nullptr);
            ASSERT_EQ(rowOf.at(t->id), name(*t)) << "lookup result for the wrong row";
            t->hostName = "localhost";
            t->service = "svc" + std::to_string(t->port);
            ++rowsLookedUp;
            table.FinishLookup(*t);
            outstanding = kNone;
            if (t->done) afterEnd(table.End(t->id, now, true));
            continue;
        }
        if (inFlight.empty()) continue;

        // One probe in flight completes: it answered, or was refused or timed out.
        const size_t pick = rng() % inFlight.size();
        const uint64_t id = inFlight[pick];
        inFlight[pick] = inFlight.back();
        inFlight.pop_back();
        ScanTask* t = table.Find(id);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->socket.has_value());
        ASSERT_EQ(table.FindBySocket(*t->socket), t);
        if (isOpen(t->port, t->tcp)) {
            rowOf[t->id] = name(*t);
            table.QueueLookup(*t);
        }
        afterEnd(table.End(id, now, true));
    }

    EXPECT_EQ(probed.size(), 131070u);
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Running(), 0u);
    EXPECT_EQ(rowsLookedUp, rowOf.size());
    EXPECT_GT(rowOf.size(), 2000u);
    EXPECT_EQ(table.NextId(), 131070u); // ids went far beyond 16 bits
    EXPECT_LE(maxSize, kTasks);
}

} // namespace
