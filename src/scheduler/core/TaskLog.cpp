#include "scheduler/core/TaskLog.h"

#include "platform/EventLog.h"

namespace scheduler {

std::vector<TaskLogRow> ReadTaskLog(std::span<const uint8_t> file, const ISchedulerClock& clock) {
    const size_t records = file.size() / platform::kEventRecordSize;
    // The writer's next position is the oldest record when the ring has wrapped.
    const uint64_t oldest = platform::FindRingWritePosition(file) / platform::kEventRecordSize;
    const size_t first = oldest < records ? static_cast<size_t>(oldest) : 0;
    std::vector<TaskLogRow> rows;
    rows.reserve(records);
    for (size_t i = 0; i < records; ++i) {
        const size_t index = (first + i) % records;
        const platform::EventRecord r =
            platform::DecodeEventRecord(std::span<const uint8_t, platform::kEventRecordSize>(
                file.data() + index * platform::kEventRecordSize, platform::kEventRecordSize));
        TaskLogRow row;
        row.time = r.time;
        row.date = FormatLocal(clock, static_cast<int64_t>(r.time));
        row.key = std::to_string(r.code);
        row.task = r.name;
        row.event = r.text1;
        row.scheduleData = r.text2;
        row.clientData = r.text3;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace scheduler
