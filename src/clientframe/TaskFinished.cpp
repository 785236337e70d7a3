#include "clientframe/TaskFinished.h"

#include "app/Vantorix.h"

#include <atomic>

namespace clientframe {

namespace {
std::atomic<TaskFinishedLogger> g_logger{nullptr};
}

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

} // namespace clientframe
