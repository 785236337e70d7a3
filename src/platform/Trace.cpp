#include "platform/Trace.h"

#include "platform/Text.h"

#include <atomic>
#include <cstdarg>
#include <string>

namespace platform {

namespace {
std::atomic<ITraceSink*> g_sink{nullptr};
}

void InstallTraceSink(ITraceSink* sink) noexcept {
    g_sink.store(sink);
}

bool ProgramTraceOn() noexcept {
    ITraceSink* sink = g_sink.load();
    return sink && sink->ProgramTraceOn();
}

bool NetworkTraceOn() noexcept {
    ITraceSink* sink = g_sink.load();
    return sink && sink->NetworkTraceOn();
}

void ProgramTrace(const char* fmt, ...) {
    ITraceSink* sink = g_sink.load();
    if (!sink || !sink->ProgramTraceOn()) return;
    va_list args;
    va_start(args, fmt);
    std::string message = FormatV(kTraceMessageBytes, fmt, args);
    va_end(args);
    sink->WriteProgramTrace(message);
}

void NetworkTrace(std::string_view label, size_t length, const void* data) {
    ITraceSink* sink = g_sink.load();
    if (!sink || !sink->NetworkTraceOn()) return;
    sink->WriteNetworkTrace(label,
                            std::span<const uint8_t>(static_cast<const uint8_t*>(data), data ? length : 0));
}

} // namespace platform
