#include "scheduler/core/TaskLog.h"

#include "app/core/EventLog.h"

namespace scheduler {

std::vector<TaskLogRow> ReadTaskLog(std::span<const uint8_t> file, const ISchedulerClock& clock) {
    const size_t records = file.size() / app::kEventRecordSize;
    // The writer's next position is the oldest record when the ring has wrapped.
    const uint64_t oldest = app::FindRingWritePosition(file) / app::kEventRecordSize;
    const size_t first = oldest < records ? static_cast<size_t>(oldest) : 0;
    std::vector<TaskLogRow> rows;
    rows.reserve(records);
    for (size_t i = 0; i < records; ++i) {
        const size_t index = (first + i) % records;
        const app::EventRecord r = app::DecodeEventRecord(std::span<const uint8_t, app::kEventRecordSize>(
            file.data() + index * app::kEventRecordSize, app::kEventRecordSize));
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
