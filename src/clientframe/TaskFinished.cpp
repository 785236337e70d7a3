#include "clientframe/TaskFinished.h"

#include "platform/Trace.h"

#include <atomic>

namespace clientframe {

namespace {
std::atomic<TaskFinishedLogger> g_logger{nullptr};
std::atomic<TaskEventLogger> g_eventLogger{nullptr};
} // namespace

void SetTaskFinishedLogger(TaskFinishedLogger logger) noexcept {
    g_logger.store(logger);
}

void LogTaskFinished(int taskNumber) {
    if (taskNumber == 0) return;
    if (TaskFinishedLogger logger = g_logger.load()) {
        logger(taskNumber);
        return;
    }
    VX_TRACE("LogTaskFinished() (#%d: task %d finished, no scheduler to log it)", __LINE__, taskNumber);
}

void SetTaskEventLogger(TaskEventLogger logger) noexcept {
    g_eventLogger.store(logger);
}

void LogTaskEvent(int taskNumber, const char* text) {
    if (taskNumber == 0 || !text) return;
    if (TaskEventLogger logger = g_eventLogger.load()) {
        logger(taskNumber, text);
        return;
    }
    VX_TRACE("LogTaskEvent() (#%d: task %d: %s, no scheduler to log it)", __LINE__, taskNumber, text);
}

} // namespace clientframe
