#include "framework/SystemVersion.h"

namespace fw {

SystemVersion QuerySystemVersion() {
    SystemVersion v;
    v.info.dwOSVersionInfoSize = sizeof(v.info);
    // Deprecated for programs that want to be told the newest version; this one reports what the
    // system says, compatibility shims and all, as its About report always has.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    v.known = GetVersionExW(&v.info) != FALSE;
#pragma GCC diagnostic pop
    if (!v.known) v.error = GetLastError();
    return v;
}

} // namespace fw
