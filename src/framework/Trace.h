// What the framework's catch-alls say: the catch-all of a window procedure, dialog procedure,
// subclass procedure or thread entry writes what it caught to the program trace, through the one
// trace sink the application installs (platform/Trace.h). The framework knows nothing of the
// trace files; tests install a recording sink. Without a sink, or with the trace off, nothing is
// written.
// Threads: any. The sink is called on the thread that caught the exception.
#pragma once

#include <string>

namespace fw {

// The exception being handled as text: "std::bad_alloc: std::bad_alloc" (its type, then what()
// says), or "unknown exception" for one that is no std::exception. Call inside a catch block.
[[nodiscard]] std::string CaughtExceptionText();

// Inside a catch-all: writes "<where>: caught <exception text>" to the program trace.
void TraceCaught(const char* where) noexcept;

// A line of the framework's own (a window that could not be created) to the same program trace.
void TraceText(const char* text) noexcept;

} // namespace fw
