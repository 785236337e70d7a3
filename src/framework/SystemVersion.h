// The system's version as it reports itself, read in one place: the start-up (whose defaults
// differ between the NT line and the older systems) and the About report both take it from here.
// Any thread.
#pragma once

#include "framework/Win32.h"

namespace fw {

struct SystemVersion {
    bool known = false; // the query answered; otherwise `error` says why
    DWORD error = 0;
    OSVERSIONINFOW info{};
};

[[nodiscard]] SystemVersion QuerySystemVersion();

} // namespace fw
