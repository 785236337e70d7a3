// The diagnostics switches: each one stored under its own key of section "Diagnostic", any
// non-zero value read as on, and a store that refuses writes reported.
#include "options/core/Diagnostics.h"

#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

namespace {

using options::DiagnosticSwitches;

TEST(DiagnosticSwitches, EachSwitchHasItsOwnKey) {
    struct Case {
        const char* key;
        bool DiagnosticSwitches::*member;
    };
    static constexpr Case cases[] = {
        {"Program Trace", &DiagnosticSwitches::programTrace},
        {"Network Trace", &DiagnosticSwitches::networkTrace},
        {"Multiple Instances", &DiagnosticSwitches::multipleInstances},
        {"No OLE", &DiagnosticSwitches::noOle},
        {"Disable High Resolution Timers", &DiagnosticSwitches::noHighResolutionTimers},
    };
    for (const Case& c : cases) {
        platform::MemorySettings settings;
        DiagnosticSwitches on;
        on.*c.member = true;
        ASSERT_TRUE(options::WriteDiagnosticSwitches(settings, on)) << c.key;
        EXPECT_EQ(settings.GetInt("Diagnostic", c.key, -1), 1) << c.key;
        EXPECT_EQ(options::ReadDiagnosticSwitches(settings), on) << c.key;

        // Any non-zero value counts as on; 0 and a missing value as off.
        platform::MemorySettings stored;
        stored.WriteInt("Diagnostic", c.key, 7);
        EXPECT_EQ(options::ReadDiagnosticSwitches(stored), on) << c.key;
        stored.WriteInt("Diagnostic", c.key, 0);
        EXPECT_EQ(options::ReadDiagnosticSwitches(stored), DiagnosticSwitches{}) << c.key;
    }
}

TEST(DiagnosticSwitches, OffIsWrittenAsZeroAndARefusedWriteIsReported) {
    platform::MemorySettings settings;
    DiagnosticSwitches all{true, true, true, true, true};
    ASSERT_TRUE(options::WriteDiagnosticSwitches(settings, all));
    ASSERT_TRUE(options::WriteDiagnosticSwitches(settings, DiagnosticSwitches{}));
    EXPECT_EQ(settings.GetInt("Diagnostic", "Program Trace", -1), 0);
    EXPECT_EQ(settings.GetInt("Diagnostic", "No OLE", -1), 0);
    settings.SetReadOnly(true);
    EXPECT_FALSE(options::WriteDiagnosticSwitches(settings, all));
    EXPECT_EQ(options::ReadDiagnosticSwitches(settings), DiagnosticSwitches{});
}

} // namespace
