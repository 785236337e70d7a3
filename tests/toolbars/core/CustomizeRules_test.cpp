#include "toolbars/core/CustomizeRules.h"

#include <gtest/gtest.h>

namespace {

using toolbars::BarEntry;
using toolbars::BarLayout;
constexpr int kPing = clientframe::kPing;
constexpr int kGo = 33200, kStop = 33201, kSave = 57603;

TEST(CustomizeRules, CategoriesInCatalogueOrder) {
    EXPECT_EQ(toolbars::Categories(clientframe::ToolbarCatalogue(kPing)),
              (std::vector<std::string>{"File", "Edit", "View", "Client", "Options", "Window", "Help"}));
    EXPECT_EQ(toolbars::Categories(clientframe::ToolbarCatalogue(clientframe::kWindowList)),
              (std::vector<std::string>{"Edit", "Client", "Options", "Window", "Help"}));
}

TEST(CustomizeRules, UnplacedItemsLeaveOutWhatABarHolds) {
    const auto catalogue = clientframe::ToolbarCatalogue(kPing);
    std::vector<BarLayout> bars = {{400, "S", true, {{kGo, 0, false}}}};
    std::vector<int> ids;
    for (const auto& item : toolbars::UnplacedItems(catalogue, bars, "Client"))
        ids.push_back(item.id);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kGo), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kStop), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), clientframe::kHostField), 1);
    EXPECT_TRUE(toolbars::UnplacedItems(catalogue, bars, "Nope").empty());
    // The default bars hold every field of Ping: none is offered.
    for (const auto& item : toolbars::UnplacedItems(catalogue, toolbars::DefaultLayout(kPing), "Client"))
        EXPECT_EQ(item.type, clientframe::ToolItemType::Button) << item.id;
}

TEST(CustomizeRules, CommandTextParts) {
    struct Case {
        const char* text;
        const char* description;
        const char* shortName;
    };
    const Case cases[] = {
        {"Hostname or TCP/IP Address\nHost", "Hostname or TCP/IP Address", "Host"},
        {"Only one part", "Only one part", "Only one part"},
        {"\nShort", "", "Short"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto parts = toolbars::SplitCommandText(c.text);
        EXPECT_EQ(parts.description, c.description) << c.text;
        EXPECT_EQ(parts.shortName, c.shortName) << c.text;
    }
}

TEST(CustomizeRules, NewBarTakesTheFirstFreeIdUntilTenExist) {
    std::vector<BarLayout> bars = toolbars::DefaultLayout(kPing); // 400, 401
    for (int expected = 402; expected <= 409; ++expected) {
        const auto id = toolbars::NewBar(bars);
        ASSERT_TRUE(id);
        EXPECT_EQ(*id, expected);
        EXPECT_EQ(bars.back().name, "New Toolbar");
        EXPECT_TRUE(bars.back().items.empty());
    }
    EXPECT_FALSE(toolbars::NewBar(bars));
    EXPECT_EQ(bars.size(), 10u);
    ASSERT_TRUE(toolbars::DeleteBar(bars, 401));
    EXPECT_EQ(toolbars::NewBar(bars), 401);
}

TEST(CustomizeRules, RenameAndDelete) {
    std::vector<BarLayout> bars = toolbars::DefaultLayout(kPing);
    EXPECT_TRUE(toolbars::RenameBar(bars, 401, "  Spins\t"));
    EXPECT_EQ(bars[1].name, "Spins");
    EXPECT_TRUE(toolbars::RenameBar(bars, 401, ""));
    EXPECT_EQ(bars[1].name, "Toolbar");
    EXPECT_FALSE(toolbars::RenameBar(bars, 405, "x"));
    EXPECT_TRUE(toolbars::DeleteBar(bars, 400));
    EXPECT_FALSE(toolbars::DeleteBar(bars, 400));
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].id, 401);
}

TEST(CustomizeRules, ResetOfOneBar) {
    const std::vector<BarLayout> defaults = toolbars::DefaultLayout(kPing);
    // The user moved Go to a bar of their own, renamed and emptied the rest of the Standard bar.
    std::vector<BarLayout> bars = {{400, "Renamed", true, {{kSave, 0, false}}},
                                   {401, "Options", true, defaults[1].items},
                                   {402, "Mine", true, {{kGo, 0, false}, {kStop, 0, false}}}};
    ASSERT_TRUE(toolbars::ResetBar(bars, kPing, 400));
    EXPECT_EQ(bars[0], defaults[0]);    // its default items and name; Save is unplaced again
    EXPECT_TRUE(bars[2].items.empty()); // Go and Stop went back to the Standard bar
    EXPECT_EQ(bars[1].items, defaults[1].items);

    // A bar of the user's own is emptied.
    bars[2].items = {{kSave, 0, false}};
    ASSERT_TRUE(toolbars::ResetBar(bars, kPing, 402));
    EXPECT_TRUE(bars[2].items.empty());
    EXPECT_EQ(bars[2].name, "Mine");
    EXPECT_FALSE(toolbars::ResetBar(bars, kPing, 407));
}

} // namespace
