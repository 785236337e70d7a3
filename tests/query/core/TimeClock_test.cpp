#include "query/core/TimeClock.h"

#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

TEST(TimeClock, OffsetSetting) {
    struct Case {
        std::string text;
        bool valid;
        int seconds;
        const char* applying;
    };
    const Case cases[] = {
        {"0:00", true, 0, ""},
        {"+2:00", true, 7200, " (Applying offset +2:00)"},
        {"+1:30", true, 5400, " (Applying offset +1:30)"},
        {"+0:30", true, 1800, " (Applying offset +0:30)"},
        {"-0:30", true, -1800, " (Applying offset -0:30)"},
        {"-1:00", true, -3600, " (Applying offset -1:00)"},
        {"-2:30", true, -9000, " (Applying offset -2:30)"},
        {"+9:59", true, 35940, " (Applying offset +9:59)"},
        {"+0:00", true, 0, " (Applying offset +0:00)"},
        // Everything else is "0:00", reported.
        {"+10:00", false, 0, ""}, // two hour digits
        {"1:00", false, 0, ""},   // no sign: would have been read as minus one hour
        {"", false, 0, ""},       // would have been read past its end
        {"+2:60", false, 0, ""},  // minutes must stay below 60
        {"+2:5", false, 0, ""},   // one minute digit
        {"+2:5x", false, 0, ""},
        {" +1:00", false, 0, ""},
        {"+1:00 ", false, 0, ""},
        {"*1:00", false, 0, ""},
        {"+a:00", false, 0, ""},
        {"+1.00", false, 0, ""},
        {"00:00", false, 0, ""},
        {std::string("+1:0\0", 5), false, 0, ""},
    };
    for (const auto& c : cases) {
        const query::TimeOffsetSetting s = query::ParseTimeOffsetSetting(c.text);
        EXPECT_EQ(s.valid, c.valid) << '"' << c.text << '"';
        EXPECT_EQ(s.seconds, c.seconds) << '"' << c.text << '"';
        EXPECT_EQ(s.applyingText, c.applying) << '"' << c.text << '"';
        EXPECT_EQ(s.problemText.empty(), c.valid) << '"' << c.text << '"';
    }
}

TEST(TimeClock, OffsetProblemTextQuotesTheValueSafely) {
    EXPECT_EQ(query::ParseTimeOffsetSetting("+10:00").problemText,
              "The \"Offset\" setting \"+10:00\" is not a sign, one hour digit, \":\" and two minute digits "
              "(for example +1:30); no offset applied\r\n");
    EXPECT_NE(query::ParseTimeOffsetSetting("").problemText.find("setting \"\" is not"), std::string::npos);
    // Control characters do not reach the output; a long value is cut before a whole character.
    EXPECT_NE(query::ParseTimeOffsetSetting("+1\r\n:00").problemText.find("\"+1??:00\""), std::string::npos);
    const std::string longValue = std::string(31, 'x') + "\xC3\xA9" + "yyyy";
    EXPECT_NE(
        query::ParseTimeOffsetSetting(longValue).problemText.find("\"" + std::string(31, 'x') + "...\""),
        std::string::npos);
}

TEST(TimeClock, OffsetSettingIsReadFromTheTimeSection) {
    platform::MemorySettings settings;
    EXPECT_TRUE(query::ReadTimeOffsetSetting(settings).valid); // default "0:00"
    EXPECT_EQ(query::ReadTimeOffsetSetting(settings).seconds, 0);
    settings.WriteString("Time", "Offset", "-1:30");
    EXPECT_EQ(query::ReadTimeOffsetSetting(settings).seconds, -5400);
    settings.WriteString("Time", "Offset", "+10:00");
    EXPECT_FALSE(query::ReadTimeOffsetSetting(settings).valid);
}

TEST(TimeClock, SynchronizedTexts) {
    EXPECT_EQ(query::TimeClockSynchronizedText(), "\r\nLocal clock synchronized with time server\r\n");
    EXPECT_EQ(query::SntpClockSynchronizedText(""), "\r\nLocal clock synchronized with time server\r\n");
    EXPECT_EQ(query::SntpClockSynchronizedText(" (Applying offset -1:00)"),
              "\r\nLocal clock synchronized with time server (Applying offset -1:00)\r\n");
}

TEST(TimeClock, FailedClockSettingSaysTheClockWasNotSetAndWhy) {
    struct Case {
        uint32_t error;
        const char* errorText;
        const char* outputText;
    };
    const Case cases[] = {
        {1314, "Call to SetSystemTime Failed (1314)",
         "\r\nLocal clock not set: the program does not hold the privilege to change the system time "
         "(error 1314)\r\n"},
        {5, "Call to SetSystemTime Failed (5)",
         "\r\nLocal clock not set: access to the system time was denied "
         "(error 5)\r\n"},
        {87, "Call to SetSystemTime Failed (87)",
         "\r\nLocal clock not set: the system did not accept the new time (error 87)\r\n"},
        {31, "Call to SetSystemTime Failed (31)",
         "\r\nLocal clock not set: the system refused to change the time (error 31)\r\n"},
        {0x80070005u, "Call to SetSystemTime Failed (2147942405)",
         "\r\nLocal clock not set: the system refused to change the time (error 2147942405)\r\n"},
    };
    for (const auto& c : cases) {
        const query::ClockSetFailure f = query::DescribeClockSetFailure(c.error);
        EXPECT_EQ(f.errorText, c.errorText) << c.error;
        EXPECT_EQ(f.outputText, c.outputText) << c.error;
    }
}

TEST(TimeClock, ClockTarget) {
    struct Case {
        query::WallTime base;
        double offset;
        int setting;
        query::WallTime expected;
    };
    const Case cases[] = {
        {{1000, 0}, 0.0, 0, {1000, 0}},
        {{1000, 900}, 0.25, 0, {1001, 150}}, // carries into the seconds
        {{1000, 100}, -0.2, 0, {999, 900}},  // borrows from them
        {{1000, 0}, 90.0, 0, {1090, 0}},
        {{1000, 0}, 0.0004, 0, {1000, 0}}, // rounded to the millisecond
        {{1000, 0}, 0.0005, 0, {1000, 1}},
        {{1000, 0}, 0.0, -3600, {-2600, 0}},
        {{1000, 0}, 1.5, 5400, {6401, 500}},
        {{1000, 0}, std::numeric_limits<double>::quiet_NaN(), 0, {1000, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::ClockTarget(c.base, c.offset, c.setting), c.expected) << c.offset;
}

} // namespace
