#include "portscanner/core/ProbeTable.h"

#include <algorithm>

namespace portscanner {
namespace {

uint64_t Elapsed(uint64_t now, uint64_t since) {
    return now >= since ? now - since : 0;
}

} // namespace

ScanTask& ProbeTable::Create(uint16_t port, bool tcp, bool udp) {
    // Records of on-demand lookups may still hold ids of an earlier run.
    while (m_tasks.contains(m_nextId) || m_tasks.contains(m_nextId + 1))
        m_nextId += 2;
    const uint64_t id = m_nextId;
    m_nextId += 2;
    ScanTask& t = m_tasks[id];
    t.id = id;
    t.port = port;
    t.tcp = tcp;
    t.udp = udp;
    t.counted = true;
    ++m_running;
    return t;
}

ScanTask& ProbeTable::CreateLookupRecord(uint64_t rowId, uint16_t port, bool tcp, std::string address) {
    auto [it, inserted] = m_tasks.try_emplace(rowId);
    ScanTask& t = it->second;
    if (!inserted) return t;
    t.id = rowId;
    t.port = port;
    t.tcp = tcp;
    t.udp = !tcp;
    t.counted = false;
    t.done = true;
    t.address = std::move(address);
    QueueLookup(t);
    return t;
}

ScanTask* ProbeTable::Find(uint64_t id) {
    auto it = m_tasks.find(id);
    return it == m_tasks.end() ? nullptr : &it->second;
}

ScanTask* ProbeTable::FindBySocket(SocketHandle socket) {
    auto it = m_bySocket.find(socket);
    return it == m_bySocket.end() ? nullptr : Find(it->second);
}

void ProbeTable::AttachSocket(ScanTask& task, SocketHandle socket) {
    if (task.socket) m_bySocket.erase(*task.socket);
    task.socket = socket;
    m_bySocket[socket] = task.id;
}

void ProbeTable::DetachSocket(ScanTask& task, EndResult& r) {
    if (!task.socket) return;
    auto it = m_bySocket.find(*task.socket);
    if (it != m_bySocket.end() && it->second == task.id) m_bySocket.erase(it);
    r.socketToClose = task.socket;
    task.socket.reset();
}

void ProbeTable::QueueLookup(ScanTask& task) {
    if (task.found) return;
    task.found = true;
    m_lookups.push_back(task.id);
}

ScanTask* ProbeTable::LookupHead() {
    while (!m_lookups.empty()) {
        if (ScanTask* t = Find(m_lookups.front())) return t;
        m_lookups.pop_front(); // cannot happen while found probes stay in the table; be safe anyway
    }
    return nullptr;
}

void ProbeTable::FinishLookup(ScanTask& task) {
    task.found = false;
    if (!m_lookups.empty() && m_lookups.front() == task.id) {
        m_lookups.pop_front();
        return;
    }
    auto it = std::find(m_lookups.begin(), m_lookups.end(), task.id);
    if (it != m_lookups.end()) m_lookups.erase(it);
}

EndResult ProbeTable::End(uint64_t id, uint64_t now, bool startAtOnce) {
    EndResult r;
    r.id = id;
    auto it = m_tasks.find(id);
    if (it == m_tasks.end()) return r;
    ScanTask& t = it->second;
    t.connected = false;
    t.sent = false;
    t.startedAt.reset();
    DetachSocket(t, r);
    if (t.found) {
        t.done = true;
        r.outcome = EndOutcome::WaitingForLookups;
        return r;
    }
    if (t.tcp && t.udp) {
        auto node = m_tasks.extract(it);
        ScanTask& u = node.mapped();
        u.tcp = false;
        u.done = false;
        u.id = id + 1;
        u.service.clear();
        u.protocolText.clear();
        u.data.clear();
        u.row.reset();
        u.startDueAt = startAtOnce ? std::nullopt : std::optional<uint64_t>(now);
        node.key() = u.id;
        auto placed = m_tasks.insert(std::move(node));
        if (!placed.inserted) {
            // Only an on-demand lookup record could hold that id; the probe cannot go on.
            if (placed.node.mapped().counted && m_running > 0) --m_running;
            r.outcome = EndOutcome::Finished;
            return r;
        }
        r.outcome = EndOutcome::ContinuesAsUdp;
        r.id = id + 1;
        return r;
    }
    if (t.counted && m_running > 0) --m_running;
    m_tasks.erase(it);
    r.outcome = EndOutcome::Finished;
    return r;
}

TimerWork ProbeTable::CollectTimerWork(uint64_t now, uint64_t delayMs, uint64_t timeoutMs) {
    TimerWork w;
    for (auto& [id, t] : m_tasks) {
        if (t.startDueAt) {
            if (Elapsed(now, *t.startDueAt) > delayMs) {
                t.startDueAt.reset();
                w.start.push_back(id);
            }
        } else if (t.startedAt && Elapsed(now, *t.startedAt) > timeoutMs) {
            w.expire.push_back(id);
        }
    }
    // Creation order, whatever the hash order.
    std::sort(w.start.begin(), w.start.end());
    std::sort(w.expire.begin(), w.expire.end());
    return w;
}

std::vector<SocketHandle> ProbeTable::Clear() {
    std::vector<SocketHandle> open;
    open.reserve(m_bySocket.size());
    for (const auto& [socket, id] : m_bySocket)
        open.push_back(socket);
    m_tasks.clear();
    m_bySocket.clear();
    m_lookups.clear();
    m_running = 0;
    return open;
}

} // namespace portscanner
