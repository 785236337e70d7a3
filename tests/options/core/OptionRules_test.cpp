// The options pages' own rules: the history count's bounds, the prefix search that picks a list
// entry, the filler that is stored for a typed text, and the offsets the page accepts (those the
// Time client applies, and nothing else).
#include "options/core/OptionRules.h"

#include <gtest/gtest.h>

#include <span>

namespace {

TEST(OptionRules, HistoryCountIsStoredBetweenOneAndThirty) {
    struct Case {
        const char* typed;
        int stored;
    };
    static constexpr Case cases[] = {
        {"0", 1},    {"45", 30}, {"7", 7}, {"1", 1}, {"30", 30}, {"31", 30}, {"", 1}, {"99999999999999", 30},
        {"12x", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(options::HistoryItemsFromText(c.typed), c.stored) << '"' << c.typed << '"';
    EXPECT_EQ(options::ClampHistoryItems(-5), 1);
}

TEST(OptionRules, PrefixSearchPicksTheFirstEntryThatBeginsWithTheText) {
    struct Case {
        const char* stored;
        std::optional<size_t> index;
    };
    static const Case cases[] = {
        {"Last Active Client", 0},
        {"ping", 3},
        {"Time", 9},
        {"T", 4} /* TraceRoute before Time */,
        {"windowlist", 1},
        {"Mail", 12},
        {"Pingx", std::nullopt},
        {"Nothing", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            options::FindPrefix(std::span<const std::string_view>(options::kLeftClickChoices), c.stored),
            c.index)
            << c.stored;
}

TEST(OptionRules, FillerIsStoredWhenItNamesAFileOrBeginsAByteEntry) {
    struct Case {
        const char* typed;
        bool file;
        const char* stored;
    };
    static constexpr Case cases[] = {
        {"0x1G", false, "0xAA"},
        {"0x1", false, "0x1"}, // begins 0x10
        {"0xaa", false, "0xaa"},
        {"0x00", false, "0x00"},
        {"0xFF", false, "0xFF"},
        {"0x100", false, "0xAA"},
        {"", false, "0xAA"},
        {"C:\\data\\echo.dat", true, "C:\\data\\echo.dat"},
        {"C:\\data\\missing.dat", false, "0xAA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(options::StoredFiller(c.typed, c.file), c.stored) << c.typed;
    const auto& choices = options::FillerChoices();
    EXPECT_EQ(choices.front(), "0x00");
    EXPECT_EQ(choices[0xAA], "0xAA");
    EXPECT_EQ(choices.back(), "0xFF");
}

TEST(OptionRules, OnlyOffsetsTheTimeClientAppliesAreAccepted) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    static constexpr Case cases[] = {
        {"+1:30", true},   {"0:00", true},  {"-2:00", true},   {"+0:59", true},
        {"1:30", false},   {"9:99", false}, {"abc", false},    {"+1:60", false},
        {"+10:00", false}, {"", false},     {" +1:30", false},
    };
    for (const Case& c : cases) {
        auto problem = options::OffsetProblem(c.typed);
        EXPECT_EQ(!problem.has_value(), c.accepted) << c.typed;
        if (problem) {
            EXPECT_NE(problem->find("Time synchronizer offset"), std::string::npos) << *problem;
        }
    }
    for (std::string_view offered : options::kOffsetChoices)
        EXPECT_FALSE(options::OffsetProblem(offered)) << "a listed choice is refused: " << offered;
}

} // namespace
