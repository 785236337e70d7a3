// The five diagnostics switches of section "Diagnostic" as one value: read from and written to the
// settings store, in the order the diagnostics dialog shows them.
#pragma once

#include "platform/Settings.h"

#include <array>
#include <string_view>

namespace options {

struct DiagnosticSwitches {
    bool programTrace = false;
    bool networkTrace = false;
    bool multipleInstances = false;
    bool noOle = false;
    bool noHighResolutionTimers = false;

    friend bool operator==(const DiagnosticSwitches&, const DiagnosticSwitches&) = default;
};

// One switch: its key in section "Diagnostic", its check-box text and the member it sets.
struct DiagnosticSwitch {
    std::string_view key;
    std::string_view checkBoxText;
    bool DiagnosticSwitches::*member;
};

inline constexpr std::array<DiagnosticSwitch, 5> kDiagnosticSwitches{{
    {"Program Trace", "Program trace", &DiagnosticSwitches::programTrace},
    {"Network Trace", "Trace Network Messages", &DiagnosticSwitches::networkTrace},
    {"Multiple Instances", "Allow Multiple Instances", &DiagnosticSwitches::multipleInstances},
    {"No OLE", "Don't Initialize OLE", &DiagnosticSwitches::noOle},
    {"Disable High Resolution Timers", "Disable High Resolution Timers",
     &DiagnosticSwitches::noHighResolutionTimers},
}};

// Each switch is on when its stored integer is not 0; a missing value is 0.
[[nodiscard]] DiagnosticSwitches ReadDiagnosticSwitches(const platform::ISettings& settings);
// Writes all five as 0 or 1; false when any write failed (the others are still written).
bool WriteDiagnosticSwitches(platform::ISettings& settings, const DiagnosticSwitches& switches);

} // namespace options
