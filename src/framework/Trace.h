// The framework's one way to tell the program's trace what went wrong where nobody else can be
// told: the catch-all of a window procedure, dialog procedure, subclass procedure or thread entry.
// The framework knows nothing of the program's trace files; the application installs a hook at
// start-up (and tests install their own). Without a hook the text goes nowhere.
// Threads: any. The hook is called on the thread that caught the exception.
#pragma once

#include <string>

namespace fw {

using TraceHook = void (*)(const char* text) noexcept;

// Installs the hook (null removes it); returns the one it replaces.
TraceHook SetTraceHook(TraceHook hook) noexcept;

// The exception being handled as text: "std::bad_alloc: std::bad_alloc" (its type, then what()
// says), or "unknown exception" for one that is no std::exception. Call inside a catch block.
[[nodiscard]] std::string CaughtExceptionText();

// Inside a catch-all: hands "<where>: caught <exception text>" to the hook.
void TraceCaught(const char* where) noexcept;

// A line of the framework's own (a window that could not be created) for the same hook.
void TraceText(const char* text) noexcept;

} // namespace fw
