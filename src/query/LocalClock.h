// The one place the program reads the wall clock for the Time client and changes the machine's
// clock. Every change goes through SetLocalClock, which hands the new time to the installed
// setter: the system's SetLocalTime normally, a recorder in tests, so that no test ever moves a
// clock. Each attempt is also written to the program trace with the time it asked for.
//
// Threads: the setter is process-wide; install it before clients run. Any thread may set the clock.
#pragma once

#include "framework/Win32.h"
#include "query/core/TimeConvert.h"

#include <cstdint>

namespace query {

// The UTC clock now, to the millisecond.
[[nodiscard]] WallTime WallClockNow();

// The local calendar time of a UTC moment in the machine's time zone; false when the moment has no
// SYSTEMTIME form or the zone cannot convert it.
[[nodiscard]] bool LocalSystemTime(WallTime utc, SYSTEMTIME& local);

// Seconds since 1970 to local calendar fields, for the texts that show a time (FormatServerDateTime).
[[nodiscard]] LocalCalendar MachineLocalCalendar();

// Sets the clock to `local` (local calendar time; `utc` is the same moment) and returns 0, or the
// system error code. The default enables the system-time privilege where the process may, then
// calls SetLocalTime.
using ClockSetter = uint32_t (*)(const SYSTEMTIME& local, WallTime utc);

// Installs a setter (null restores the system's); returns the one it replaces.
ClockSetter SetClockSetter(ClockSetter setter) noexcept;

// Sets the machine's clock to the UTC moment `utc` through the installed setter: 0 on success,
// else the system error (ERROR_INVALID_PARAMETER for a moment with no local calendar form).
[[nodiscard]] uint32_t SetLocalClock(WallTime utc);

} // namespace query
