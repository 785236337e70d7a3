#include "platform/EventLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::kEventRecordSize;

// A log file made of records with the given times.
std::vector<uint8_t> LogWithTimes(std::initializer_list<uint32_t> times, size_t trailing = 0) {
    std::vector<uint8_t> file;
    for (uint32_t t : times) {
        auto rec = platform::EncodeEventRecord({t, 1, "task", "a", "b", "c"});
        file.insert(file.end(), rec.begin(), rec.end());
    }
    file.resize(file.size() + trailing, 0x5A);
    return file;
}

TEST(EventLog, RecordLayoutIsLittleEndianWithZeroFilledFields) {
    auto b = platform::EncodeEventRecord({0x01020304, 0x0A0B0C0D, "name", "one", "two", "three"});
    EXPECT_EQ((std::vector<uint8_t>(b.begin(), b.begin() + 8)),
              (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[8]), 4), "name");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[64]), 3), "one");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[384]), 3), "two");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[704]), 5), "three");
    for (size_t i : {12u, 63u, 67u, 383u, 387u, 703u, 709u, 1023u})
        EXPECT_EQ(b[i], 0) << "byte " << i;
}

TEST(EventLog, TextsAreCutAt55And319Characters) {
    const std::string longName(100, 'n'), longText(500, 't');
    auto b = platform::EncodeEventRecord({1, 2, longName, longText, longText, longText});
    auto r = platform::DecodeEventRecord(b);
    EXPECT_EQ(r.name, std::string(55, 'n'));
    EXPECT_EQ(b[8 + 55], 0);
    for (const auto* t : {&r.text1, &r.text2, &r.text3})
        EXPECT_EQ(*t, std::string(319, 't'));
    EXPECT_EQ(b[64 + 319], 0);
    EXPECT_EQ(b[1023], 0);
}

TEST(EventLog, RoundTrip) {
    platform::EventRecord r{1781234567u, 7, "Daily ping", "Task started", "Client=Ping?Address=127.0.0.1",
                            ""};
    EXPECT_EQ(platform::DecodeEventRecord(platform::EncodeEventRecord(r)), r);
}

struct RingCase {
    const char* what;
    std::vector<uint8_t> file;
    uint64_t position;
};

TEST(EventLog, RingWritePositionSearch) {
    const RingCase cases[] = {
        {"empty file", {}, 0},
        {"in order: after the last record", LogWithTimes({10, 20, 30}), 3 * kEventRecordSize},
        {"equal times count as in order", LogWithTimes({10, 10, 10}), 3 * kEventRecordSize},
        {"wrapped once: the oldest is overwritten", LogWithTimes({40, 50, 20, 30}), 2 * kEventRecordSize},
        {"wrapped at the last record", LogWithTimes({40, 50, 60, 5}), 3 * kEventRecordSize},
        {"wrapped at the second record", LogWithTimes({40, 5, 6, 7}), 1 * kEventRecordSize},
        {"short trailing record is overwritten", LogWithTimes({10, 20}, 100), 2 * kEventRecordSize},
        {"only a fragment", LogWithTimes({}, 1000), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FindRingWritePosition(c.file), c.position) << c.what;
}

TEST(EventLog, RingWrapsAtTheSizeBound) {
    const uint64_t bound = 500 * 1024; // the default 500 KB holds 500 records
    EXPECT_EQ(platform::RingWritePosition(499 * kEventRecordSize, bound), 499 * kEventRecordSize);
    EXPECT_EQ(platform::RingWritePosition(500 * kEventRecordSize, bound), 0u);
    EXPECT_EQ(platform::RingWritePosition(600 * kEventRecordSize, bound), 0u);
}

} // namespace
