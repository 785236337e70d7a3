#include "icmp/core/EchoStatistics.h"

#include "icmp/core/EchoPacket.h"
#include "platform/Text.h"

#include <algorithm>

namespace icmp {
namespace {

// Inserted before the first larger element, so equal times keep their arrival order.
void InsertSorted(std::vector<uint32_t>& v, uint32_t value) {
    v.insert(std::upper_bound(v.begin(), v.end(), value), value);
}

void RemoveOne(std::vector<uint32_t>& v, uint32_t value) {
    auto it = std::lower_bound(v.begin(), v.end(), value);
    if (it != v.end() && *it == value) v.erase(it);
}

// Counts are shown with "%d"; a run never comes near INT_MAX echoes.
int AsInt(uint64_t v) {
    return static_cast<int>(std::min<uint64_t>(v, 0x7FFFFFFF));
}

} // namespace

void CountEchoSent(ICMPTask& task, RunTotals& totals) {
    ++task.sent;
    ++totals.sent;
    task.sendCounter = NextSendCounter(task.sendCounter);
}

bool CountReply(ICMPTask& task, RunTotals& totals, uint32_t elapsed) {
    if (!task.awaitingReply) return false;
    task.awaitingReply = false;
    ++task.received;
    ++totals.received;
    task.timeSum += elapsed;
    totals.time += elapsed;
    task.lastTime = elapsed;
    InsertSorted(task.times, elapsed);
    InsertSorted(totals.allTimes, elapsed);
    return true;
}

void RemoveStatistics(ICMPTask& task, RunTotals& totals) {
    totals.sent -= std::min(totals.sent, task.sent);
    totals.received -= std::min(totals.received, task.received);
    totals.time -= std::min(totals.time, task.timeSum);
    for (uint32_t t : task.times)
        RemoveOne(totals.allTimes, t);
    task.sent = 0;
    task.received = 0;
    task.timeSum = 0;
    task.lastTime = 0;
    task.times.clear();
}

uint32_t LossPercent(uint64_t sent, uint64_t received) {
    if (sent == 0 || received >= sent) return 0;
    return static_cast<uint32_t>((sent - received) * 100 / sent);
}

std::string FormatTime(uint64_t units) {
    return platform::Format("%.1f", static_cast<double>(units) * 0.1);
}

double AverageMs(const ICMPTask& task) {
    return static_cast<double>(task.timeSum) / (std::max<uint32_t>(task.received, 1) * 10.0);
}

uint32_t MinTime(const ICMPTask& task) {
    return task.times.empty() ? 0 : task.times.front();
}

uint32_t MaxTime(const ICMPTask& task) {
    return task.times.empty() ? 0 : task.times.back();
}

std::string PacketsCell(const ICMPTask& task) {
    return platform::Format("%d/%d", AsInt(task.sent), AsInt(task.received));
}

std::string LossCell(const ICMPTask& task) {
    return platform::Format("%d%%", AsInt(LossPercent(task.sent, task.received)));
}

std::string MinAvgMaxCell(const ICMPTask& task) {
    return platform::Format("%.1f/%.1f/%.1f", MinTime(task) * 0.1, AverageMs(task), MaxTime(task) * 0.1);
}

std::string SummaryLine(const RunTotals& totals) {
    if (totals.received == 0)
        return platform::Format("Out %d, in %d, loss %d%%", AsInt(totals.sent), 0,
                                AsInt(LossPercent(totals.sent, 0)));
    const double minMs = totals.allTimes.empty() ? 0.0 : totals.allTimes.front() * 0.1;
    const double maxMs = totals.allTimes.empty() ? 0.0 : totals.allTimes.back() * 0.1;
    return platform::Format("Out %d, in %d, loss %d%%, times (min/avg/max) %.1f/%.1f/%.1f",
                            AsInt(totals.sent), AsInt(totals.received),
                            AsInt(LossPercent(totals.sent, totals.received)), minMs,
                            static_cast<double>(totals.time) / (totals.received * 10.0), maxMs);
}

} // namespace icmp
