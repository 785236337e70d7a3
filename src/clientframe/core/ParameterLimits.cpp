#include "clientframe/core/ParameterLimits.h"

#include "platform/Text.h"

#include <climits>
#include <string>

namespace clientframe {

std::optional<ParameterLimits> LimitsOf(std::string_view name, ScreenSize screen) {
    const struct {
        std::string_view name;
        ParameterLimits limits;
    } table[] = {
        {"Packets", {1, 9999}},
        {"Packet Size", {1, 65536}},
        {"Tasks", {1, 100}},
        {"Delay", {0, 99999}},
        {"Timeout", {1, 30}},
        {"Start Hop", {1, 255}},
        {"End Hop", {1, 255}},
        {"TopLeftX", {0, screen.width}},
        {"BottomRightX", {0, screen.width}},
        {"TopLeftY", {0, screen.height}},
        {"BottomRightY", {0, screen.height}},
    };
    for (const auto& row : table) {
        if (row.name != name) continue;
        ParameterLimits limits = row.limits;
        if (limits.max < limits.min) limits.max = limits.min; // an unmeasured screen
        return limits;
    }
    return std::nullopt;
}

int ClampParameter(std::string_view name, long long value, ScreenSize screen) {
    long long low = INT_MIN, high = INT_MAX;
    if (auto limits = LimitsOf(name, screen)) {
        low = limits->min;
        high = limits->max;
    }
    if (value < low) return static_cast<int>(low);
    if (value > high) return static_cast<int>(high);
    return static_cast<int>(value);
}

SpinValue ClampSpinText(std::string_view name, std::string_view text, ScreenSize screen) {
    std::string_view digits = platform::Trim(text);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        // Saturate well past the int range; ClampParameter brings it back.
        if (value < (1LL << 40)) value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    SpinValue result;
    result.value = ClampParameter(name, value, screen);
    result.rewrite = std::to_string(result.value) != text;
    return result;
}

} // namespace clientframe
