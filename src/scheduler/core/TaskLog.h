// The Scheduler window's Task Log: the event log ring ("Scheduler.log", records laid out in
// platform/EventLog) read in time order, one row of texts per record.
#pragma once

#include "scheduler/core/SchedulerClock.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace scheduler {

struct TaskLogRow {
    uint32_t time = 0;        // seconds since 1970 UTC, as stored
    std::string date;         // "Date": local time, "%m/%d/%Y %H:%M:%S"
    std::string key;          // "Key": the event code (the task number) in decimal
    std::string task;         // "Task": the task's name
    std::string event;        // "Event"
    std::string scheduleData; // "Schedule Data"
    std::string clientData;   // "Client Data"
};

// The rows of a log file's content, oldest first: from the first record whose time is earlier than
// its predecessor's (where a wrapped ring continues), else from the first record, round to the
// end. A partial record at the end of the file is left out.
[[nodiscard]] std::vector<TaskLogRow> ReadTaskLog(std::span<const uint8_t> file,
                                                  const ISchedulerClock& clock);

} // namespace scheduler
