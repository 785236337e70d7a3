// The program trace and the network trace as every layer writes them. Where the lines go is decided
// once by whoever owns the files: the application installs its file writer at start-up and removes
// it at the end, after every other thread has ended; tests install a recorder. With no sink
// installed nothing is traced. Any thread may trace at any time.
#pragma once

#include "platform/TraceFormat.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

class ITraceSink {
public:
    virtual ~ITraceSink() = default;
    // Whether each trace is switched on now; read before a line is formatted, so that a trace
    // point costs nothing while its trace is off.
    [[nodiscard]] virtual bool ProgramTraceOn() const = 0;
    [[nodiscard]] virtual bool NetworkTraceOn() const = 0;
    // One program trace message, without time stamp or line end.
    virtual void WriteProgramTrace(std::string_view message) = 0;
    // One network trace entry: what was sent or received, labelled ("TCP Message in").
    virtual void WriteNetworkTrace(std::string_view label, std::span<const uint8_t> data) = 0;
};

// Installs the sink (null removes it). The sink must outlive every trace call made while it is
// installed.
void InstallTraceSink(ITraceSink* sink) noexcept;

[[nodiscard]] bool ProgramTraceOn() noexcept;
[[nodiscard]] bool NetworkTraceOn() noexcept;

// A printf-style program trace message (cut at kTraceMessageBytes); nothing while the trace is off.
void ProgramTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A network trace entry of `length` bytes at `data`; nothing while the trace is off.
void NetworkTrace(std::string_view label, size_t length, const void* data);

} // namespace platform

// Program trace point: VX_TRACE("CVantorixApp::ExitInstance() (#%d, %s)", __LINE__, VX_FILE).
#define VX_FILE (::platform::SourceFileName(__FILE__))
#define VX_TRACE(...)                                                                                        \
    do {                                                                                                     \
        if (::platform::ProgramTraceOn()) ::platform::ProgramTrace(__VA_ARGS__);                             \
    } while (0)
