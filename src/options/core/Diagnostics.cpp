#include "options/core/Diagnostics.h"

namespace options {

namespace {
constexpr std::string_view kSection = "Diagnostic";
}

DiagnosticSwitches ReadDiagnosticSwitches(const platform::ISettings& settings) {
    DiagnosticSwitches switches;
    for (const auto& s : kDiagnosticSwitches)
        switches.*s.member = settings.GetInt(kSection, s.key, 0) != 0;
    return switches;
}

bool WriteDiagnosticSwitches(platform::ISettings& settings, const DiagnosticSwitches& switches) {
    bool ok = true;
    for (const auto& s : kDiagnosticSwitches)
        if (!settings.WriteInt(kSection, s.key, switches.*s.member ? 1 : 0)) ok = false;
    return ok;
}

} // namespace options
