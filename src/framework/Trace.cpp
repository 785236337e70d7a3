// The trace hook of the framework's catch-alls.
#include "framework/Trace.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#if defined(__GNUC__)
#include <cxxabi.h>
#endif

namespace fw {

namespace {

std::atomic<TraceHook> g_hook{nullptr};

std::string TypeName(const std::type_info& type) {
#if defined(__GNUC__)
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && readable) {
        std::string name(readable);
        std::free(readable);
        return name;
    }
    std::free(readable);
#endif
    return type.name();
}

} // namespace

TraceHook SetTraceHook(TraceHook hook) noexcept {
    return g_hook.exchange(hook);
}

std::string CaughtExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return TypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void TraceCaught(const char* where) noexcept {
    TraceHook hook = g_hook.load();
    if (!hook) return;
    try {
        const std::string text = std::string(where ? where : "") + ": caught " + CaughtExceptionText();
        hook(text.c_str());
    } catch (...) {
        // No memory even for the text: say at least where.
        hook(where ? where : "");
    }
}

void TraceText(const char* text) noexcept {
    TraceHook hook = g_hook.load();
    if (hook && text) hook(text);
}

} // namespace fw
