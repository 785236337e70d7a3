// The seam through which a client started by a scheduler task logs "Task finished" when it closes,
// and other events of its run.
// The task's name, parameters and schedule belong to the scheduler's task file, so the scheduler
// installs the logger once at start-up; until one is installed a finished task is only traced.
#pragma once

namespace clientframe {

// Called on the closing client's thread with the task number from its "Scheduler Task" parameter
// (never 0). Must be safe to call from any client thread at once.
using TaskFinishedLogger = void (*)(int taskNumber);

// Installs the logger (null removes it). Any thread.
void SetTaskFinishedLogger(TaskFinishedLogger logger) noexcept;

// Logs the end of the task through the installed logger. Any thread.
void LogTaskFinished(int taskNumber);

// Other events of a running task ("Local clock synchronized with time server"), logged the same
// way: through the scheduler's logger once installed, else only traced.
using TaskEventLogger = void (*)(int taskNumber, const char* text);
void SetTaskEventLogger(TaskEventLogger logger) noexcept;
void LogTaskEvent(int taskNumber, const char* text);

} // namespace clientframe
