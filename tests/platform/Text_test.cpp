#include "platform/MemorySettings.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, SplitLinesHandlesEveryLineEnd) {
    const std::pair<const char*, std::vector<std::string_view>> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\n\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(platform::SplitLines(text), lines) << '"' << text << '"';
}

TEST(Text, SplitListLeavesOutEmptyEntries) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {}}, {"a", {"a"}}, {"a;b;", {"a", "b"}}, {";;a;;b", {"a", "b"}}, {" a ;b", {" a ", "b"}},
    };
    for (const auto& [list, items] : cases)
        EXPECT_EQ(platform::SplitList(list), items) << '"' << list << '"';
}

TEST(Text, FormatCappedCutsLikeAFixedBuffer) {
    EXPECT_EQ(platform::FormatCapped(5, "%s", "abcdefgh"), "abcd");
    EXPECT_EQ(platform::FormatCapped(0, "%d-%s", 7, "x"), "7-x");
    EXPECT_EQ(platform::FormatCapped(1024, "%s", std::string(2000, 'z').c_str()).size(), 1023u);
}

TEST(MemorySettings, DefaultsForMissingAndWrongType) {
    platform::MemorySettings s;
    EXPECT_EQ(s.GetInt("Settings", "Tray Icon", 1), 1);
    s.WriteString("Settings", "Tray Icon", "0");
    EXPECT_EQ(s.GetInt("Settings", "Tray Icon", 1), 1); // a string is not an integer
    s.WriteInt("settings", "tray icon", 0);
    EXPECT_EQ(s.GetInt("Settings", "Tray Icon", 1), 0); // names are case-insensitive
    EXPECT_EQ(s.GetString("Settings", "Tray Icon", "d"), "d");
}

} // namespace
