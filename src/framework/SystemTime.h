// The system's clocks as the program reads them: the local calendar time for the text formats, and
// the program clock (100-microsecond units, 32 bits, wrapping) that every round-trip and elapsed
// time is measured with. Any thread.
#pragma once

#include "framework/Win32.h"

#include <cstdint>
#include <ctime>

namespace fw {

// The current local time as a std::tm (with its weekday).
[[nodiscard]] std::tm LocalTimeNow();
// The calendar fields of a SYSTEMTIME as a std::tm (tm_isdst 0).
[[nodiscard]] std::tm TmFromSystemTime(const SYSTEMTIME& st);

// Where the program clock reads its time. A run takes the source once, when it starts, and keeps
// it to its end: the two sources count from different origins, so an echo stamped by one and
// answered under the other would get a nonsense round-trip time.
enum class ClockSource : uint8_t { PerformanceCounter, TickCount };

// The source a run starting now uses: the tick count while `Diagnostic`/`Disable High Resolution
// Timers` is set (or the counter runs at 1 kHz or slower), else the performance counter.
[[nodiscard]] ClockSource CurrentClockSource() noexcept;
// The program clock from that source, in 100-microsecond units (the tick count x 10).
[[nodiscard]] uint32_t ProgramClock(ClockSource source);
// `Diagnostic`/`Disable High Resolution Timers` as now set: at start-up and by the diagnostics
// dialog's OK. Runs already going keep their source. Any thread.
void UseHighResolutionClock(bool on) noexcept;

} // namespace fw
