// The clock seam: every change goes to the installed setter with the local calendar form of the
// UTC moment asked for. The system's clock is never touched here.
#include "query/LocalClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Call {
    SYSTEMTIME local;
    query::WallTime utc;
};
std::vector<Call> g_calls;
uint32_t g_answer = 0;

uint32_t Recorder(const SYSTEMTIME& local, query::WallTime utc) {
    g_calls.push_back({local, utc});
    return g_answer;
}

class LocalClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_answer = 0;
        m_previous = query::SetClockSetter(&Recorder);
    }
    void TearDown() override { query::SetClockSetter(m_previous); }
    query::ClockSetter m_previous = nullptr;
};

TEST_F(LocalClockTest, TheSetterGetsTheLocalFormOfTheMomentAndItsAnswerIsReturned) {
    struct Case {
        query::WallTime utc;
        uint32_t answer;
    };
    const Case cases[] = {
        {{1765559400, 123}, 0},    // 2025-12-12 17:10:00.123 UTC
        {{2085978496, 0}, 0},      // the 2036 rollover second
        {{1700000000, 999}, 1314}, // refused: the answer comes back unchanged
    };
    for (const auto& c : cases) {
        g_calls.clear();
        g_answer = c.answer;
        EXPECT_EQ(query::SetLocalClock(c.utc), c.answer);
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].utc, c.utc);
        SYSTEMTIME expected{};
        ASSERT_TRUE(query::LocalSystemTime(c.utc, expected));
        EXPECT_EQ(std::memcmp(&g_calls[0].local, &expected, sizeof(expected)), 0);
        EXPECT_EQ(g_calls[0].local.wMilliseconds, c.utc.milliseconds);
    }
}

TEST_F(LocalClockTest, LocalFormAgreesWithTheSystemsOwnConversion) {
    const query::WallTime utc{1765559400, 250};
    SYSTEMTIME local{};
    ASSERT_TRUE(query::LocalSystemTime(utc, local));
    // Back to UTC through the system: the same moment.
    SYSTEMTIME back{};
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &back));
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&back, &ft));
    EXPECT_EQ(query::WallTimeFromFileTime((uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime), utc);
}

TEST_F(LocalClockTest, WallClockNowIsTheSystemClock) {
    FILETIME before{}, after{};
    GetSystemTimeAsFileTime(&before);
    const query::WallTime now = query::WallClockNow();
    GetSystemTimeAsFileTime(&after);
    auto ms = [](const FILETIME& f) {
        return query::ToMilliseconds(
            query::WallTimeFromFileTime((uint64_t{f.dwHighDateTime} << 32) | f.dwLowDateTime));
    };
    EXPECT_GE(query::ToMilliseconds(now), ms(before));
    EXPECT_LE(query::ToMilliseconds(now), ms(after));
}

TEST_F(LocalClockTest, AMomentWithoutACalendarFormIsRefusedBeforeTheSetter) {
    EXPECT_EQ(query::SetLocalClock(query::WallTime{-20000000000, 0}), uint32_t{ERROR_INVALID_PARAMETER});
    EXPECT_TRUE(g_calls.empty());
}

} // namespace
