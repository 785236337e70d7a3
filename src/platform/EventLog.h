// The scheduler event log ("Scheduler.log"): fixed 1024-byte little-endian records used as a ring.
// This file holds the record layout and the ring arithmetic; app/EventLogFile does the file I/O.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr size_t kEventRecordSize = 1024;
inline constexpr size_t kEventNameChars = 55;  // field of 56 bytes
inline constexpr size_t kEventTextChars = 319; // fields of 320 bytes

struct EventRecord {
    uint32_t time = 0; // seconds since 1970-01-01 UTC
    uint32_t code = 0;
    std::string name;
    std::string text1, text2, text3;

    bool operator==(const EventRecord&) const = default;
};

using EventRecordBytes = std::array<uint8_t, kEventRecordSize>;

// Texts longer than their field are cut; every unused byte is zero.
[[nodiscard]] EventRecordBytes EncodeEventRecord(const EventRecord& r);
// Reads one record; text fields end at their first zero or at the field's end.
[[nodiscard]] EventRecord DecodeEventRecord(std::span<const uint8_t, kEventRecordSize> bytes);

// Where the next record goes in a log whose current content is `file`: the first record whose
// time is earlier than its predecessor's (the oldest, in a wrapped ring), else just after the last
// whole record. A short trailing fragment is overwritten rather than written after, so records stay
// on 1024-byte boundaries.
[[nodiscard]] uint64_t FindRingWritePosition(std::span<const uint8_t> file);

// The position the record is written at, given the position found so far and the size bound:
// at or beyond the bound the ring wraps to the start.
[[nodiscard]] uint64_t RingWritePosition(uint64_t position, uint64_t maxBytes);

// The process-wide task-log lock: the event log's writer and the Scheduler window's reader hold it
// for each whole operation.
[[nodiscard]] std::mutex& TaskLogLock();

} // namespace platform
