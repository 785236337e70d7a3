// Limits of the numeric task parameters and the spin fields that edit them ("Packets" 1-9999,
// "Timeout" 1-30 ...). A value typed outside its limits is pulled back to the nearest limit and the
// field shows the corrected value.
#pragma once

#include <optional>
#include <string_view>

namespace clientframe {

struct ParameterLimits {
    int min = 0;
    int max = 0;
};

// Window corners are limited by the screen, which the caller measures.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The limits of a parameter by its name ("Packet Size", "Start Hop", "TopLeftX"...), exact case;
// nothing for a name without limits.
[[nodiscard]] std::optional<ParameterLimits> LimitsOf(std::string_view name, ScreenSize screen = {});

// value pulled into the parameter's limits; unchanged for a name without limits.
[[nodiscard]] int ClampParameter(std::string_view name, long long value, ScreenSize screen = {});

struct SpinValue {
    int value = 0;
    bool rewrite = false; // the field's text differs from the value and should be replaced
};

// The value of a spin field's text: an optional sign and leading digits, as a number (no digits
// read as 0; a number beyond the int range saturates), clamped to the parameter's limits.
[[nodiscard]] SpinValue ClampSpinText(std::string_view name, std::string_view text, ScreenSize screen = {});

} // namespace clientframe
