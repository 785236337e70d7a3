// The scanner's probe bookkeeping: every probe of a run (a ScanTask), found by its id or by its
// socket, the queue of probes waiting for name and service lookups, the count of running probes
// and the timer's choice of probes to start or to end.
//
// Probes are keyed by their full 64-bit id; a TCP probe that goes on as the UDP probe of the same
// port is re-keyed to its new id. A probe that has ended and waits for no lookup is removed at
// once, so the table holds only the probes in flight and those waiting for lookups, and a scan
// of 131,070 probes never meets an old probe under a reused key. The running count goes up once
// when a probe is created and down once when it finally ends.
//
// The table stores socket handles as plain numbers; the view owns and closes the sockets. Every
// operation that lets a socket go (End, Clear) hands it back to be closed.
// Single-threaded: the view's thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace portscanner {

using SocketHandle = std::uintptr_t;

struct ScanTask {
    uint64_t id = 0;   // even for the first protocol; the UDP continuation of a TCP probe is id + 1
    uint16_t port = 0; // 1 to 65535
    bool tcp = false;  // protocols still to probe; TCP runs first when both are set
    bool udp = false;
    bool found = false; // the port answered (a row exists) or a name is being resolved: in the lookup queue
    bool done = false;  // the probe ended while its lookups were still pending
    bool connected = false; // TCP connected, or UDP socket ready to send
    bool sent = false;      // the payload went out (a second writable event sends nothing more)
    bool counted = true;    // counts as running until it finally ends (false for on-demand lookups)
    std::optional<uint64_t> startedAt;  // ms; set when connecting and again when the payload is sent
    std::optional<uint64_t> startDueAt; // ms; a delayed start is pending since then
    std::string hostName;               // Hostname column, or the name to resolve
    std::string address;                // dotted address; empty while the name is being resolved
    std::string service;                // Service column
    std::string protocolText;           // Protocol column as the service lookup gave it
    std::string data;                   // Data column
    std::optional<SocketHandle> socket;
    std::optional<size_t> row; // index of its result row, once the port answered
};

// What End did and what the view has to do next.
enum class EndOutcome {
    WaitingForLookups, // the row still waits for lookups; they end the probe later
    ContinuesAsUdp,    // same port, now the UDP probe (new id); start it at once or when due
    Finished,          // gone from the table; post the query-finished message
    NotFound,          // no probe with that id (already ended)
};

struct EndResult {
    EndOutcome outcome = EndOutcome::NotFound;
    std::optional<SocketHandle> socketToClose;
    uint64_t id = 0; // the probe's id after End (the new id for ContinuesAsUdp)
};

// Probes the timer has to act on.
struct TimerWork {
    std::vector<uint64_t> start;  // delayed starts that are due
    std::vector<uint64_t> expire; // running probes that passed their timeout
};

class ProbeTable {
public:
    // A new probe with the next free id (ids advance by 2); it counts as running.
    ScanTask& Create(uint16_t port, bool tcp, bool udp);
    // A record for a row looked up on demand (double-click after a scan), under the row's id so
    // that the lookups fill that row: found and done, not counted as running, queued for
    // lookups. When a record with that id is still there it is returned as it is.
    ScanTask& CreateLookupRecord(uint64_t rowId, uint16_t port, bool tcp, std::string address);

    [[nodiscard]] ScanTask* Find(uint64_t id);
    [[nodiscard]] ScanTask* FindBySocket(SocketHandle socket);

    // Records the socket the probe now uses (the view opened it).
    void AttachSocket(ScanTask& task, SocketHandle socket);

    // Appends the probe to the lookup queue (found = true); a probe already queued stays where it is.
    void QueueLookup(ScanTask& task);
    // The probe whose lookups come next, if any.
    [[nodiscard]] ScanTask* LookupHead();
    // Its lookups are over: found = false, off the queue. A probe that had already ended (done)
    // must then be ended by the caller (End), as the view does.
    void FinishLookup(ScanTask& task);

    // Ends the probe with this id: not connected, not started, socket handed back. A probe whose
    // row waits for lookups is only marked done; a TCP probe with UDP still to do continues as the
    // UDP probe (id + 1, service, protocol and data cleared, start due at `now` unless
    // `startAtOnce`); otherwise the probe is finished and removed.
    EndResult End(uint64_t id, uint64_t now, bool startAtOnce);

    // Delayed starts that are due (more than delayMs since due) and running probes older than
    // timeoutMs; clears the due marks of the returned starts.
    [[nodiscard]] TimerWork CollectTimerWork(uint64_t now, uint64_t delayMs, uint64_t timeoutMs);

    // Stop: forgets every probe and the lookup queue; returns the sockets still open.
    [[nodiscard]] std::vector<SocketHandle> Clear();

    [[nodiscard]] size_t Running() const { return m_running; }
    [[nodiscard]] size_t Size() const { return m_tasks.size(); }
    [[nodiscard]] size_t OpenSockets() const { return m_bySocket.size(); }
    [[nodiscard]] size_t LookupQueueLength() const { return m_lookups.size(); }
    [[nodiscard]] uint64_t NextId() const { return m_nextId; }
    // A new run: ids restart at 0. Only on an empty table.
    void ResetIds() { m_nextId = 0; }

private:
    void DetachSocket(ScanTask& task, EndResult& r);

    std::unordered_map<uint64_t, ScanTask> m_tasks;
    std::unordered_map<SocketHandle, uint64_t> m_bySocket;
    std::deque<uint64_t> m_lookups;
    size_t m_running = 0;
    uint64_t m_nextId = 0;
};

} // namespace portscanner
