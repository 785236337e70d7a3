// The program clock: a 32-bit count of 100-microsecond units that wraps. Round-trip and elapsed
// times are differences of two stamps, so only the low 32 bits need to be consistent.
#pragma once

#include <cstdint>

namespace platform {

// counter x 10000 / frequency, without the 64-bit overflow of the plain product (which a counter
// running at GHz rates reaches after a few days of uptime); truncated to 32 bits.
[[nodiscard]] constexpr uint32_t CounterToTimeStamp(uint64_t counter, uint64_t frequency) {
    if (frequency == 0) return 0;
    uint64_t whole = counter / frequency, part = counter % frequency;
    return static_cast<uint32_t>(whole * 10000 + part * 10000 / frequency);
}

// The tick-count fallback: milliseconds x 10.
[[nodiscard]] constexpr uint32_t TicksToTimeStamp(uint32_t milliseconds) {
    return milliseconds * 10u;
}

} // namespace platform
