#include "clientframe/core/ParameterLimits.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

const clientframe::ScreenSize kScreen{1920, 1080};

TEST(ParameterLimits, Clamping) {
    const struct {
        const char* name;
        long long value;
        int clamped;
    } cases[] = {
        {"Packets", 0, 1},
        {"Packets", 1, 1},
        {"Packets", 9999, 9999},
        {"Packets", 10000, 9999},
        {"Packets", -5, 1},
        {"Packet Size", 0, 1},
        {"Packet Size", 65536, 65536},
        {"Packet Size", 65537, 65536},
        {"Tasks", 0, 1},
        {"Tasks", 100, 100},
        {"Tasks", 101, 100},
        {"Delay", -1, 0},
        {"Delay", 0, 0},
        {"Delay", 99999, 99999},
        {"Delay", 100000, 99999},
        {"Timeout", 0, 1},
        {"Timeout", 30, 30},
        {"Timeout", 31, 30},
        {"Start Hop", 0, 1},
        {"Start Hop", 256, 255},
        {"End Hop", 0, 1},
        {"End Hop", 255, 255},
        {"End Hop", 1000, 255},
        {"TopLeftX", -1, 0},
        {"TopLeftX", 2000, 1920},
        {"BottomRightX", 1920, 1920},
        {"TopLeftY", 2000, 1080},
        {"BottomRightY", -10, 0},
        {"Packets", 1LL << 40, 9999},
        {"Delay", -(1LL << 40), 0},
        // Names compare exactly; others have no limits beyond the int range.
        {"packets", 0, 0},
        {"Port", 123456, 123456},
        {"Other", 1LL << 40, INT_MAX},
        {"Other", -(1LL << 40), INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::ClampParameter(c.name, c.value, kScreen), c.clamped)
            << c.name << " " << c.value;
}

TEST(ParameterLimits, UnmeasuredScreenPinsCornersToZero) {
    EXPECT_EQ(clientframe::ClampParameter("TopLeftX", 500), 0);
    auto limits = clientframe::LimitsOf("BottomRightY");
    ASSERT_TRUE(limits);
    EXPECT_EQ(limits->min, 0);
    EXPECT_EQ(limits->max, 0);
    EXPECT_FALSE(clientframe::LimitsOf("Address"));
}

TEST(ParameterLimits, SpinText) {
    const struct {
        const char* name;
        const char* text;
        int value;
        bool rewrite;
    } cases[] = {
        {"Packets", "5", 5, false},
        {"Packets", "9999", 9999, false},
        {"Packets", "0", 1, true},
        {"Packets", "10000", 9999, true},
        {"Packets", "", 1, true},
        {"Packets", "abc", 1, true},
        {"Timeout", "99999999999999999999999", 30, true},
        {"Timeout", "-99999999999999999999999", 1, true},
        {"Delay", " 10 ", 10, true},
        {"Delay", "-3", 0, true},
        {"Delay", "+7", 7, true},
        {"Delay", "007", 7, true},
        {"Tasks", "12x", 12, true},
        {"Start Hop", "255", 255, false},
        {"Name", "42", 42, false},
        {"Name", "-42", -42, false},
    };
    for (const auto& c : cases) {
        auto spin = clientframe::ClampSpinText(c.name, c.text, kScreen);
        EXPECT_EQ(spin.value, c.value) << c.name << " '" << c.text << "'";
        EXPECT_EQ(spin.rewrite, c.rewrite) << c.name << " '" << c.text << "'";
    }
}

} // namespace
