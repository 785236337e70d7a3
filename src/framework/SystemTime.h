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

// The program clock: the performance counter scaled to 100-microsecond units, or the tick count
// x 10 when high-resolution timers are switched off or the counter runs at 1 kHz or slower.
[[nodiscard]] uint32_t ProgramClock();
// `Diagnostic`/`Disable High Resolution Timers`, set once at start-up.
void UseHighResolutionClock(bool on) noexcept;

} // namespace fw
