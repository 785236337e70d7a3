// What the framework's catch-alls write to the program trace.
#include "framework/Trace.h"

#include "platform/Trace.h"

#include <cstdlib>
#include <exception>
#include <typeinfo>

#if defined(__GNUC__)
#include <cxxabi.h>
#endif

namespace fw {

namespace {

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
    if (!platform::ProgramTraceOn()) return;
    const char* place = where ? where : "";
    try {
        const std::string what = CaughtExceptionText();
        platform::ProgramTrace("%s: caught %s", place, what.c_str());
    } catch (...) {
        // No memory even for the text: say at least where.
        try {
            platform::ProgramTrace("%s: caught an exception", place);
        } catch (...) {
        }
    }
}

void TraceText(const char* text) noexcept {
    if (!text || !platform::ProgramTraceOn()) return;
    try {
        platform::ProgramTrace("%s", text);
    } catch (...) {
    }
}

} // namespace fw
