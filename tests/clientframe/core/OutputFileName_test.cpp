#include "clientframe/core/OutputFileName.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

std::tm Time(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(OutputFileName, Expansion) {
    const std::tm june9 = Time(2001, 6, 9, 12, 30, 45);
    const struct {
        const char* name;
        const char* expanded;
    } cases[] = {
        {"log_%yyyymmdd_HHMM%.txt", "log_20010609_1230.txt"},
        {"C:\\Results\\log_%yyyymmdd_HHMM%.txt", "C:\\Results\\log_20010609_1230.txt"},
        {"%ddmmyy%", "090601"},
        {"%HHMMSS%", "123045"},
        {"%SS_MM_HH_dd_mm_yyyy%", "45_30_12_09_06_2001"},
        // Two sections.
        {"%yyyy%\\day_%dd%.txt", "2001\\day_09.txt"},
        {"%yyyy%%mm%", "200106"},
        // Case matters: "MM" is minutes, "mm" the month.
        {"%MM%", "30"},
        {"%mm%", "06"},
        {"%_%", "_"},
        // No "%" or a single one: copied unchanged.
        {"results.txt", "results.txt"},
        {"log%.txt", "log%.txt"},
        {"100%", "100%"},
        {"%yyyy.txt", "%yyyy.txt"},
        // Rejected sections are copied with their "%" signs.
        {"log_%date%.txt", "log_%date%.txt"},
        {"%Dd%", "%Dd%"},
        {"%yyyy-mm-dd%.txt", "%yyyy-mm-dd%.txt"},
        {"%dd_dd%", "%dd_dd%"},
        {"%yyyy_yy%", "%yyyy_yy%"},
        {"%yyyyyy%", "%yyyyyy%"},
        {"%HHHH%", "%HHHH%"},
        // The closing "%" of a rejected section can open the next one.
        {"%x%yyyy%.txt", "%x2001.txt"},
        // With three signs the first pair is the section, the last sign stays.
        {"a%yyyy%b%c", "a2001b%c"},
        {"a%x%b%c", "a%x%b%c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::ExpandOutputFileName(c.name, june9), c.expanded) << c.name;
}

TEST(OutputFileName, FieldsArePaddedToTwoAndFourDigits) {
    const struct {
        std::tm time;
        const char* name;
        const char* expanded;
    } cases[] = {
        {Time(1999, 1, 2, 3, 4, 5), "%yyyymmddHHMMSS%", "19990102030405"},
        {Time(1999, 12, 31, 23, 59, 59), "%yy%", "99"},
        {Time(2000, 1, 1, 0, 0, 0), "%yy_HH_MM_SS%", "00_00_00_00"},
        {Time(987, 1, 1, 0, 0, 0), "%yyyy%", "0987"},
        {Time(10000, 1, 1, 0, 0, 0), "%yyyy%", "10000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::ExpandOutputFileName(c.name, c.time), c.expanded) << c.name;
}

TEST(OutputFileName, FieldsOutOfRangeLeaveTheSectionUnchanged) {
    std::tm odd = Time(2001, 6, 9, 12, 30, 45);
    odd.tm_mday = -1;
    EXPECT_EQ(clientframe::ExpandOutputFileName("%dd%", odd), "%dd%");
    odd.tm_year = INT_MIN;
    EXPECT_EQ(clientframe::ExpandOutputFileName("%yyyy%", odd), "%yyyy%");
    odd.tm_year = INT_MAX;
    odd.tm_mon = INT_MAX;
    EXPECT_EQ(clientframe::ExpandOutputFileName("%yy_mm%", odd), "47_2147483648");
}

} // namespace
