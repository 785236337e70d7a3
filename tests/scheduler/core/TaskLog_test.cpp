#include "platform/EventLog.h"
#include "scheduler/core/RuleZoneClock.h"
#include "scheduler/core/TaskLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A log file of records with these times, each named after its time.
std::vector<uint8_t> Log(std::initializer_list<uint32_t> times, size_t trailing = 0) {
    std::vector<uint8_t> file;
    for (uint32_t t : times) {
        auto rec = platform::EncodeEventRecord(
            {t, t % 100, "task " + std::to_string(t), "Task started", "\"Daily\"", "\"Client=Ping\""});
        file.insert(file.end(), rec.begin(), rec.end());
    }
    file.resize(file.size() + trailing, 0x5A);
    return file;
}

std::vector<uint32_t> Times(const std::vector<scheduler::TaskLogRow>& rows) {
    std::vector<uint32_t> t;
    for (const auto& r : rows)
        t.push_back(r.time);
    return t;
}

TEST(TaskLog, RowsInTimeOrderFromTheOldestRecord) {
    scheduler::RuleZoneClock clock(scheduler::RuleZoneClock::Fixed(0));
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"empty", {}, {}},
        {"in order", Log({10, 20, 30}), {10, 20, 30}},
        {"wrapped: from the first record older than its predecessor",
         Log({40, 50, 20, 30}),
         {20, 30, 40, 50}},
        {"wrapped at the last record", Log({20, 30, 40, 10}), {10, 20, 30, 40}},
        {"a partial record at the end is left out", Log({10, 20}, 300), {10, 20}},
        {"a file shorter than one record", Log({}, 1000), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Times(scheduler::ReadTaskLog(c.file, clock)), c.expected) << c.what;
}

TEST(TaskLog, ColumnsOfARow) {
    scheduler::RuleZoneClock clock(scheduler::RuleZoneClock::UsEastern());
    // 03/10/2026 12:00:00 UTC is 08:00:00 in New York (summer time since 03/08).
    const uint32_t t = 1773144000u;
    auto rec =
        platform::EncodeEventRecord({t, 7, "Morning ping", "Task requeued for 03/11/2026 08:00:00", "", ""});
    auto rows = scheduler::ReadTaskLog(std::vector<uint8_t>(rec.begin(), rec.end()), clock);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].date, "03/10/2026 08:00:00");
    EXPECT_EQ(rows[0].key, "7");
    EXPECT_EQ(rows[0].task, "Morning ping");
    EXPECT_EQ(rows[0].event, "Task requeued for 03/11/2026 08:00:00");
    EXPECT_EQ(rows[0].scheduleData, "");
    EXPECT_EQ(rows[0].clientData, "");
}

} // namespace
