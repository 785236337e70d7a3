#include "query/core/TimeConvert.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using query::NtpTimestamp;
using query::WallTime;

constexpr int64_t kRollover = 2085978496; // 2036-02-07 06:28:16 UTC, NTP seconds wrap to 0
constexpr int64_t k1900 = -2208988800;    // 1900-01-01 00:00:00 UTC
constexpr int64_t kIn2026 = 1772694489;   // 2026-03-05 07:08:09 UTC

TEST(TimeConvert, EraNearestTheLocalClock) {
    struct Case {
        const char* name;
        uint32_t ntpSeconds;
        int64_t near;
        int64_t expected;
    };
    const Case cases[] = {
        {"1970 epoch", 2208988800u, 0, 0},
        {"second before 1970", 2208988799u, 100, -1},
        {"1900 epoch, clock in 1900", 0, k1900 + 1000, k1900},
        {"1900 epoch read from 2026 is the 2036 rollover", 0, kIn2026, kRollover},
        {"last second of era 0 from 2026", 0xFFFFFFFFu, kIn2026, kRollover - 1},
        {"last second of era 0 from after the rollover", 0xFFFFFFF0u, kRollover + 100, kRollover - 16},
        {"first seconds of era 1 from just before the rollover", 5, kRollover - 10, kRollover + 5},
        {"era 1 from after the rollover", 1, kRollover + 100, kRollover + 1},
        {"2026 reply to a clock set to 2000", 2208988800u + 1772694489u, 946684800, kIn2026},
        {"2026 reply to a clock stuck in 2040", 2208988800u + 1772694489u, 2208988800, kIn2026},
        // Exactly half an era away both candidates are equally near: the earlier one is taken.
        {"half an era away", static_cast<uint32_t>(2208988800u + (1u << 31)), 0, -(int64_t{1} << 31)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::UnixFromNtpSeconds(c.ntpSeconds, c.near), c.expected) << c.name;
}

TEST(TimeConvert, WallTimeToNtpWrapsIntoTheCurrentEra) {
    struct Case {
        WallTime in;
        NtpTimestamp expected;
    };
    const Case cases[] = {
        {{0, 0}, {2208988800u, 0}},
        {{k1900, 0}, {0, 0}},
        {{kIn2026, 1}, {3981683289u, 4294967}},
        {{kRollover, 500}, {0, 0x80000000u}},
        {{kRollover + 1, 999}, {1, 4290672328u}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(query::NtpFromWallTime(c.in), c.expected) << c.in.seconds << "." << c.in.milliseconds;
        // And back, in the era of the moment itself.
        EXPECT_EQ(query::WallTimeFromNtp(c.expected, c.in.seconds), c.in) << c.in.seconds;
    }
}

TEST(TimeConvert, NtpFractions) {
    struct Case {
        uint32_t fraction;
        int milliseconds; // rounded to the nearest
    };
    const Case cases[] = {
        {0, 0},
        {4294967, 1}, // 0.99999993 ms: truncation would lose the millisecond
        {2147483, 0}, // just under half a millisecond
        {2147484, 1}, // just over
        {0x80000000u, 500},
        {4290672328u, 999},
        {0xFFFFFFFFu, 1000}, // the last half millisecond rounds up to the next second
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::NtpFractionToMilliseconds(c.fraction), c.milliseconds) << c.fraction;

    for (int ms = 0; ms < 1000; ++ms)
        ASSERT_EQ(query::NtpFractionToMilliseconds(query::NtpFractionFromMilliseconds(ms)), ms) << ms;
    EXPECT_EQ(query::NtpFractionFromMilliseconds(1), 4294967u); // truncated, as the request sends it
    EXPECT_EQ(query::NtpFractionFromMilliseconds(-5), 0u);
    EXPECT_EQ(query::NtpFractionFromMilliseconds(1500), 4290672328u);
    EXPECT_DOUBLE_EQ(query::NtpFractionToSeconds(0x80000000u), 0.5);
    EXPECT_DOUBLE_EQ(query::NtpFractionToSeconds(0x40000000u), 0.25);

    // A fraction that rounds up to 1000 ms carries into the seconds.
    EXPECT_EQ(query::WallTimeFromNtp({2208988800u, 0xFFFFFFFFu}, 0), (WallTime{1, 0}));
}

TEST(TimeConvert, NtpDifferenceAcrossTheRollover) {
    struct Case {
        NtpTimestamp a, b;
        double expected;
    };
    const Case cases[] = {
        {{100, 0}, {90, 0}, 10.0},
        {{90, 0}, {100, 0}, -10.0},
        {{0, 0x80000000u}, {0, 0}, 0.5},
        {{5, 0}, {0xFFFFFFFBu, 0}, 10.0}, // 5 s after the wrap, 5 s before it
        {{0xFFFFFFFBu, 0}, {5, 0}, -10.0},
        {{3981683289u, 0}, {3981683289u - 3600, 0x80000000u}, 3599.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(query::NtpDifference(c.a, c.b), c.expected) << c.a.seconds << " - " << c.b.seconds;
}

TEST(TimeConvert, FileTime) {
    constexpr uint64_t k1970 = 116444736000000000ull;
    EXPECT_EQ(query::WallTimeFromFileTime(k1970), (WallTime{0, 0}));
    EXPECT_EQ(query::WallTimeFromFileTime(k1970 + 12345678), (WallTime{1, 234})); // ticks below 1 ms dropped
    EXPECT_EQ(query::WallTimeFromFileTime(0), (WallTime{-11644473600, 0}));
    EXPECT_EQ(query::FileTimeFromWallTime({0, 0}), k1970);
    EXPECT_EQ(query::FileTimeFromWallTime({1, 234}), k1970 + 12340000);
    EXPECT_EQ(query::FileTimeFromWallTime({-11644473601, 0}), 0u); // before 1601
    EXPECT_EQ(query::FileTimeFromWallTime({INT64_C(4000000000000), 0}), UINT64_MAX);
    EXPECT_EQ(query::WallTimeFromFileTime(query::FileTimeFromWallTime({kIn2026, 765})),
              (WallTime{kIn2026, 765}));
}

TEST(TimeConvert, UtcCalendar) {
    struct Case {
        WallTime t;
        query::CalendarTime expected;
    };
    const Case cases[] = {
        {{0, 0}, {1970, 1, 4, 1, 0, 0, 0, 0}},           {{-1, 999}, {1969, 12, 3, 31, 23, 59, 59, 999}},
        {{k1900, 0}, {1900, 1, 1, 1, 0, 0, 0, 0}},       {{951782400, 5}, {2000, 2, 2, 29, 0, 0, 0, 5}},
        {{kRollover, 0}, {2036, 2, 4, 7, 6, 28, 16, 0}}, {{795184889, 0}, {1995, 3, 2, 14, 12, 41, 29, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::UtcCalendar(c.t), c.expected) << c.t.seconds;

    const std::tm t = query::UtcTm(951782400 + 86399);
    EXPECT_EQ(t.tm_yday, 59);
    EXPECT_EQ(t.tm_hour, 23);
}

TEST(TimeConvert, ServerDateTimeText) {
    EXPECT_EQ(query::FormatServerDateTime(query::UtcTm(795184889)), "Tuesday, March 14, 1995, 12:41:29");
    EXPECT_EQ(query::FormatServerDateTime(query::UtcTm(kIn2026)), "Thursday, March 05, 2026, 07:08:09");

    // Local time comes from the caller; without it (or when it fails) the UTC form says so.
    const query::LocalCalendar plusOneHour = [](int64_t s) { return std::optional(query::UtcTm(s + 3600)); };
    const query::LocalCalendar failing = [](int64_t) { return std::optional<std::tm>(); };
    EXPECT_EQ(query::FormatServerDateTime(kIn2026, plusOneHour), "Thursday, March 05, 2026, 08:08:09");
    EXPECT_EQ(query::FormatServerDateTime(kIn2026, failing), "Thursday, March 05, 2026, 07:08:09 UTC");
    EXPECT_EQ(query::FormatServerDateTime(kIn2026, nullptr), "Thursday, March 05, 2026, 07:08:09 UTC");
}

} // namespace
