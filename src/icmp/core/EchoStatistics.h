// The ICMP views' echo tasks and their statistics: counts and round-trip times per task (a Ping
// host or row, a TraceRoute hop) and per run, the texts of the statistics cells and the summary
// line. Times are clock units of 100 microseconds, shown as milliseconds with one decimal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace icmp {

// One echo task of an ICMP view. Owned by the view's thread; deleted at run end.
struct ICMPTask {
    uint32_t key = 0; // creation order from 0; its low 16 bits are the sequence and engine slot
    uint32_t row = 0; // report-list row identifier (equal to the key)
    bool active = true;
    bool awaitingReply = false; // an echo is outstanding; only then does an answer count
    bool delayPending = false;
    bool resolving = false;
    bool endPending = false;
    uint32_t sendTime = 0;   // clock value of the outstanding echo
    uint32_t delayStart = 0; // clock value when the delay began
    uint32_t sent = 0;
    uint32_t received = 0;
    uint8_t sendCounter = 0;     // identifier first byte of the last echo, 1..255
    std::vector<uint32_t> times; // this task's round-trip times, ascending
    uint64_t timeSum = 0;
    uint32_t lastTime = 0;
    std::string hostName;
    std::string address;     // dotted; replaced by the source of each answer
    std::string messageType; // text of the latest ICMP result
    std::string ttlText;
    std::array<uint8_t, 4> destination{}; // where echoes go, network order
};

// Counts over a whole run.
struct RunTotals {
    uint32_t sent = 0;
    uint32_t received = 0;
    uint64_t time = 0;
    std::vector<uint32_t> allTimes; // every round-trip time of the run, ascending
};

// An echo of task leaves: sent counts for the task and the run, and the send counter moves on.
void CountEchoSent(ICMPTask& task, RunTotals& totals);

// An answer of elapsed clock units arrived for task. It counts only while the task awaits one
// (then awaiting ends); a duplicate or late answer changes nothing and returns false, so received
// never exceeds sent however many copies of a reply come back.
[[nodiscard]] bool CountReply(ICMPTask& task, RunTotals& totals, uint32_t elapsed);

// Takes task's counts and times out of the run's totals and zeroes them (TraceRoute hops beyond
// the destination).
void RemoveStatistics(ICMPTask& task, RunTotals& totals);

// Whole percent of echoes without an answer, rounded down; 0 when nothing was sent, and never
// below 0 whatever received says.
[[nodiscard]] uint32_t LossPercent(uint64_t sent, uint64_t received);

// "%.1f" of units x 0.1: milliseconds with one decimal.
[[nodiscard]] std::string FormatTime(uint64_t units);
// Average round trip of a task in milliseconds: time sum over max(received, 1).
[[nodiscard]] double AverageMs(const ICMPTask& task);
// Shortest and longest round trip in clock units; 0 for a task without answers.
[[nodiscard]] uint32_t MinTime(const ICMPTask& task);
[[nodiscard]] uint32_t MaxTime(const ICMPTask& task);

// Cells of the Advanced view: "Packets (out/in)" "%d/%d", "% Loss" "%d%%",
// "min/avg/max" "%.1f/%.1f/%.1f".
[[nodiscard]] std::string PacketsCell(const ICMPTask& task);
[[nodiscard]] std::string LossCell(const ICMPTask& task);
[[nodiscard]] std::string MinAvgMaxCell(const ICMPTask& task);

// "Out %d, in %d, loss %d%%" while nothing was received, else with
// ", times (min/avg/max) %.1f/%.1f/%.1f" added.
[[nodiscard]] std::string SummaryLine(const RunTotals& totals);

} // namespace icmp
