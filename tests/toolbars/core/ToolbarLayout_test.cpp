#include "toolbars/core/ToolBarItem.h"
#include "toolbars/core/ToolbarLayout.h"

#include "clientframe/core/ClientKinds.h"
#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using toolbars::BarEntry;
using toolbars::BarLayout;

constexpr int kPing = clientframe::kPing;
constexpr int kHost = clientframe::kHostField;
constexpr int kGo = 33200, kStop = 33201, kHelp = 57667, kSave = 57603;

// ---------------------------------------------------------------------------------------------
// The item record and its archive form.

TEST(ToolBarItem, ArchiveRoundTripsEveryRecordShape) {
    struct Case {
        const char* name;
        toolbars::ToolBarButton item;
    };
    const Case cases[] = {
        {"button", {"Client", 2, 0, 1, kGo, 0, 0, 0, 7, 8, 0}},
        {"combo with label", {"Client", 3, 1, 0, kHost, 2002, 0, 150, 0, 0x00200042, 0}},
        {"spin edit", {"Client", 4, 0, 1, 2050, 2051, 2052, 50, 0, 0x50810080, 0x500000A6}},
        {"empty category", {"", 2, 0, 0, 1, 0, 0, 0, -1, -1, -1}},
        {"non-ASCII category", {"D\xC3\xA9j\xC3\xA0", 2, 0, 0, 5, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto bytes = toolbars::WriteArchive(c.item);
        const auto back = toolbars::ReadArchive(bytes);
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(*back, c.item) << c.name;
    }
}

TEST(ToolBarItem, ArchiveHasStringThenTenLittleEndianNumbers) {
    const toolbars::ToolBarButton item{"Edit", 2, 0, 1, 0x01020304, 0, 0, 0, 0, 0, 0};
    const auto bytes = toolbars::WriteArchive(item);
    ASSERT_EQ(bytes.size(), 4u + 4u + 10u * 4u);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), "Edit");
    EXPECT_EQ(bytes[8], 2);     // type
    EXPECT_EQ(bytes[16], 1);    // placed
    EXPECT_EQ(bytes[20], 0x04); // id, low byte first
    EXPECT_EQ(bytes[23], 0x01);
}

TEST(ToolBarItem, ArchiveRefusesBytesThatAreNotOneRecord) {
    const toolbars::ToolBarButton good{"Client", 3, 1, 0, kHost, 2002, 0, 150, 0, 0, 0};
    const auto bytes = toolbars::WriteArchive(good);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"cut in the last number", {bytes.begin(), bytes.end() - 1}});
    cases.push_back({"cut in the string", {bytes.begin(), bytes.begin() + 6}});
    auto extra = bytes;
    extra.push_back(0);
    cases.push_back({"byte left over", extra});
    auto hugeString = bytes;
    hugeString[3] = 0x7F; // length 2^31-ish: must not be read as a string
    cases.push_back({"string length past the end", hugeString});
    auto longCategory = toolbars::WriteArchive({std::string(65, 'x'), 2, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    cases.push_back({"category over 64 bytes", longCategory});
    auto badType = bytes;
    badType[10] = 9; // type = 9
    cases.push_back({"type 9", badType});
    auto badLabel = bytes;
    badLabel[14] = 2; // label flag 2
    cases.push_back({"label flag 2", badLabel});
    auto negativeWidth = toolbars::WriteArchive({"Client", 3, 0, 0, kHost, 0, 0, -5, 0, 0, 0});
    cases.push_back({"negative width", negativeWidth});
    for (const Case& c : cases)
        EXPECT_FALSE(toolbars::ReadArchive(c.bytes)) << c.name;
}

TEST(ToolBarItem, DragPayloadKeepsTheSourceFrame) {
    const toolbars::DragPayload payload{0x123456789ABCDEF0ull, {"Client", 2, 0, 1, kGo, 0, 0, 0, 3, 0, 0}};
    const auto back = toolbars::ReadDragPayload(toolbars::WriteDragPayload(payload));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sourceFrame, payload.sourceFrame);
    EXPECT_EQ(back->item, payload.item);
    auto cut = toolbars::WriteDragPayload(payload);
    cut.resize(7);
    EXPECT_FALSE(toolbars::ReadDragPayload(cut));
}

TEST(ToolBarItem, DropsAreTakenOnlyFromTheSameFrameAndKind) {
    constexpr uint64_t kFrame = 0x1000, kOther = 0x2000;
    const toolbars::ToolBarButton go{"Client", 2, 0, 1, kGo, 0, 0, 0, 0, 0, 0};
    const toolbars::ToolBarButton server{"Client", 3, 1, 1, clientframe::kServerField, 2012, 0, 150, 0, 0, 0};
    struct Case {
        const char* name;
        toolbars::DragPayload payload;
        int kind;
        bool accepted;
    };
    const Case cases[] = {
        {"own Go button", {kFrame, go}, kPing, true},
        {"Go from another frame", {kOther, go}, kPing, false},
        {"server field of WhoIs on Ping", {kFrame, server}, kPing, false},
        {"server field on WhoIs", {kFrame, server}, clientframe::kWhoIs, true},
        {"Go claiming to be a field", {kFrame, {"Client", 3, 0, 1, kGo, 0, 0, 150, 0, 0, 0}}, kPing, false},
        {"unknown command", {kFrame, {"Client", 2, 0, 1, 12345, 0, 0, 0, 0, 0, 0}}, kPing, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolbars::AcceptsDrop(c.payload, kFrame, c.kind), c.accepted) << c.name;
}

TEST(ToolBarItem, CatalogueFieldsGetTheirDerivedIds) {
    for (const clientframe::ToolItem& item : clientframe::ToolbarCatalogue(kPing)) {
        const toolbars::ToolBarButton b = toolbars::ItemFromCatalogue(item);
        SCOPED_TRACE(item.id);
        switch (item.type) {
        case clientframe::ToolItemType::Button:
            EXPECT_EQ(b.type, 2);
            EXPECT_EQ(b.labelStringId, 0);
            EXPECT_EQ(b.upDownId, 0);
            EXPECT_EQ(b.width, 0);
            break;
        case clientframe::ToolItemType::Combo:
            EXPECT_EQ(b.type, 3);
            EXPECT_EQ(b.labelStringId, item.id + 1);
            EXPECT_EQ(b.upDownId, 0);
            EXPECT_EQ(b.width, 150);
            break;
        case clientframe::ToolItemType::SpinEdit:
            EXPECT_EQ(b.type, 4);
            EXPECT_EQ(b.labelStringId, item.id + 1);
            EXPECT_EQ(b.upDownId, item.id + 2);
            EXPECT_EQ(b.width, 50);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The Controls value.

TEST(ToolbarLayout, ControlsExampleOfThreeEntries) {
    const auto items = toolbars::ParseControls("2001;150;1|0;0;0|33200;0;0");
    ASSERT_TRUE(items);
    const std::vector<BarEntry> expected{{kHost, 150, true}, {0, 0, false}, {kGo, 0, false}};
    EXPECT_EQ(*items, expected);
    EXPECT_EQ(toolbars::FormatControls(expected), "2001;150;1|0;0;0|33200;0;0");
}

TEST(ToolbarLayout, MalformedControlsAreRefused) {
    for (const char* text : {"2001;150", "2001;150;1;", "2001;150;1|", "|2001;150;1", "x;0;0", "2001;;1",
                             "2001; 150;1", "99999999999;0;0", "2001;150;1||33200;0;0", "33200,0,0"})
        EXPECT_FALSE(toolbars::ParseControls(text)) << text;
    const auto empty = toolbars::ParseControls("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

// ---------------------------------------------------------------------------------------------
// Loading and saving a kind's layout.

class LayoutStore : public ::testing::Test {
protected:
    void Custom(int n, int id, const std::string& name, const std::string& controls) {
        const std::string prefix = "Bar#" + std::to_string(n) + " ";
        ASSERT_TRUE(store.WriteInt("Ping-Custom", prefix + "ID", id));
        ASSERT_TRUE(store.WriteString("Ping-Custom", prefix + "Name", name));
        ASSERT_TRUE(store.WriteString("Ping-Custom", prefix + "Controls", controls));
    }
    platform::MemorySettings store;
};

TEST_F(LayoutStore, NothingStoredGivesTheDefaultBars) {
    EXPECT_EQ(toolbars::LoadLayout(store, kPing), toolbars::DefaultLayout(kPing));
    ASSERT_EQ(toolbars::DefaultLayout(kPing).size(), 2u);
    EXPECT_EQ(toolbars::DefaultLayout(kPing)[0].items.front(), (BarEntry{kHost, 150, true}));
}

TEST_F(LayoutStore, SaveThenLoadRoundTrips) {
    std::vector<BarLayout> bars = {
        {401, "Options", false, {{2050, 70, false}, {0, 0, false}, {2053, 50, true}}},
        {400, "Standard", true, {{kHost, 150, true}, {0, 0, false}, {kGo, 0, false}}},
        {407, "Mine", true, {}},
    };
    ASSERT_TRUE(toolbars::SaveLayout(store, kPing, bars));
    EXPECT_EQ(toolbars::LoadLayout(store, kPing), bars);
    EXPECT_EQ(store.GetString("Ping-Custom", "Bar#1 Controls", ""), "2001;150;1|0;0;0|33200;0;0");
    EXPECT_EQ(store.GetInt("Ping-Custom", "Bar#8 ID", 0), 407);
    EXPECT_EQ(store.GetInt("Ping-Summary", "Bars", 0), 3);
}

TEST_F(LayoutStore, ThreeEntryExampleRestoresHostSeparatorAndGo) {
    Custom(1, 400, "Standard", "2001;150;1|0;0;0|33200;0;0");
    const auto bars = toolbars::LoadLayout(store, kPing);
    ASSERT_EQ(bars.size(), 1u);
    const std::vector<BarEntry> expected{{kHost, 150, true}, {0, 0, false}, {kGo, 0, false}};
    EXPECT_EQ(bars[0].items, expected);
    EXPECT_EQ(bars[0].name, "Standard");
}

TEST_F(LayoutStore, DeletedBarStaysDeletedAfterSave) {
    std::vector<BarLayout> bars = toolbars::DefaultLayout(kPing);
    bars.push_back({402, "Extra", true, {{kSave, 0, false}}});
    ASSERT_TRUE(toolbars::SaveLayout(store, kPing, bars));
    bars.erase(bars.begin() + 1); // 401
    bars.pop_back();              // 402
    ASSERT_TRUE(toolbars::SaveLayout(store, kPing, bars));
    for (const char* key : {"Bar#2 ID", "Bar#2 Name", "Bar#2 Controls", "Bar#3 ID", "Bar#3 Controls"})
        EXPECT_FALSE(store.Get("Ping-Custom", key)) << key;
    EXPECT_FALSE(store.Get("Ping-Bar1", "BarID"));
    const auto back = toolbars::LoadLayout(store, kPing);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].id, 400);
}

TEST_F(LayoutStore, EveryBarDeletedLoadsNoBar) {
    ASSERT_TRUE(toolbars::SaveLayout(store, kPing, toolbars::DefaultLayout(kPing)));
    ASSERT_TRUE(toolbars::SaveLayout(store, kPing, {}));
    EXPECT_TRUE(toolbars::LoadLayout(store, kPing).empty());
}

TEST_F(LayoutStore, ResetAllRemovesEveryStoredSection) {
    ASSERT_TRUE(toolbars::SaveLayout(store, kPing, {{405, "Only", false, {{kGo, 0, false}}}}));
    ASSERT_TRUE(toolbars::DeleteLayout(store, kPing));
    EXPECT_FALSE(store.Get("Ping-Custom", "Bar#6 ID"));
    EXPECT_FALSE(store.Get("Ping-Summary", "Bars"));
    EXPECT_FALSE(store.Get("Ping-Bar0", "BarID"));
    EXPECT_EQ(toolbars::LoadLayout(store, kPing), toolbars::DefaultLayout(kPing));
}

TEST_F(LayoutStore, TenBarsAtMostAndOnlyIdsFrom400To409) {
    struct Case {
        const char* name;
        int storedId;
        bool kept;
    };
    const Case cases[] = {
        {"first", 400, true},           {"last", 409, true},
        {"one past", 410, false},       {"one before", 399, false},
        {"lands on Font", -300, false}, {"zero", 0, false},
    };
    for (const Case& c : cases) {
        platform::MemorySettings s;
        ASSERT_TRUE(s.WriteInt("Ping-Custom", "Bar#1 ID", c.storedId));
        ASSERT_TRUE(s.WriteString("Ping-Custom", "Bar#1 Name", "B"));
        ASSERT_TRUE(s.WriteString("Ping-Custom", "Bar#1 Controls", "33200;0;0"));
        ASSERT_TRUE(s.WriteInt("Ping-Custom", "Bar#2 ID", 401)); // a good bar beside it
        ASSERT_TRUE(s.WriteString("Ping-Custom", "Bar#2 Controls", "33201;0;0"));
        const auto bars = toolbars::LoadLayout(s, kPing);
        std::vector<int> ids;
        for (const BarLayout& b : bars)
            ids.push_back(b.id);
        if (c.kept)
            EXPECT_EQ(ids, (std::vector<int>{c.storedId, 401})) << c.name;
        else
            EXPECT_EQ(ids, (std::vector<int>{401})) << c.name;
    }
}

TEST_F(LayoutStore, BarIdStoredTwiceIsReadOnce) {
    Custom(1, 400, "A", "33200;0;0");
    Custom(2, 400, "B", "33201;0;0");
    const auto bars = toolbars::LoadLayout(store, kPing);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].name, "A");
}

TEST_F(LayoutStore, ItemsUnknownOrAlreadyPlacedAreSkipped) {
    struct Case {
        const char* name;
        std::string bar1, bar2;
        std::vector<BarEntry> expect1, expect2;
    };
    const Case cases[] = {
        {"unknown command", "33200;0;0|12345;0;0|33201;0;0", "", {{kGo, 0, false}, {kStop, 0, false}}, {}},
        {"field of another kind", "2011;150;1|33200;0;0", "", {{kGo, 0, false}}, {}},
        {"twice on one bar", "33200;0;0|0;0;0|33200;0;0", "", {{kGo, 0, false}}, {}},
        {"on two bars", "33200;0;0", "33200;0;0|57667;0;0", {{kGo, 0, false}}, {{kHelp, 0, false}}},
        {"negative id", "-1;0;0|33200;0;0", "", {{kGo, 0, false}}, {}},
    };
    for (const Case& c : cases) {
        platform::MemorySettings s;
        ASSERT_TRUE(s.WriteInt("Ping-Custom", "Bar#1 ID", 400));
        ASSERT_TRUE(s.WriteString("Ping-Custom", "Bar#1 Controls", c.bar1));
        ASSERT_TRUE(s.WriteInt("Ping-Custom", "Bar#2 ID", 401));
        ASSERT_TRUE(s.WriteString("Ping-Custom", "Bar#2 Controls", c.bar2));
        const auto bars = toolbars::LoadLayout(s, kPing);
        ASSERT_EQ(bars.size(), 2u) << c.name;
        EXPECT_EQ(bars[0].items, c.expect1) << c.name;
        EXPECT_EQ(bars[1].items, c.expect2) << c.name;
    }
}

TEST_F(LayoutStore, MalformedControlsFallBackToTheDefaultBars) {
    for (const char* controls : {"2001;150", "garbage", "33200;0;0|"}) {
        platform::MemorySettings s;
        ASSERT_TRUE(s.WriteInt("Ping-Custom", "Bar#1 ID", 400));
        ASSERT_TRUE(s.WriteString("Ping-Custom", "Bar#1 Controls", "33200;0;0"));
        ASSERT_TRUE(s.WriteInt("Ping-Custom", "Bar#3 ID", 402));
        ASSERT_TRUE(s.WriteString("Ping-Custom", "Bar#3 Controls", controls));
        EXPECT_EQ(toolbars::LoadLayout(s, kPing), toolbars::DefaultLayout(kPing)) << controls;
    }
    platform::MemorySettings missing; // an id without its Controls value
    ASSERT_TRUE(missing.WriteInt("Ping-Custom", "Bar#1 ID", 400));
    EXPECT_EQ(toolbars::LoadLayout(missing, kPing), toolbars::DefaultLayout(kPing));
}

TEST_F(LayoutStore, FieldWidthsAreClampedAndButtonsHaveNone) {
    struct Case {
        const char* controls;
        BarEntry expected;
    };
    const Case cases[] = {
        {"2001;150;1", {kHost, 150, true}},
        {"2001;0;1", {kHost, toolbars::kMinFieldWidth, true}},
        {"2001;-40;0", {kHost, toolbars::kMinFieldWidth, false}},
        {"2001;100000;1", {kHost, toolbars::kMaxFieldWidth, true}},
        {"2001;150;7", {kHost, 150, true}},
        {"33200;300;1", {kGo, 0, false}},
    };
    for (const Case& c : cases) {
        platform::MemorySettings s;
        ASSERT_TRUE(s.WriteInt("Ping-Custom", "Bar#1 ID", 400));
        ASSERT_TRUE(s.WriteString("Ping-Custom", "Bar#1 Controls", c.controls));
        const auto bars = toolbars::LoadLayout(s, kPing);
        ASSERT_EQ(bars.size(), 1u) << c.controls;
        ASSERT_EQ(bars[0].items.size(), 1u) << c.controls;
        EXPECT_EQ(bars[0].items[0], c.expected) << c.controls;
    }
}

TEST_F(LayoutStore, NamesAreCleanedAndBounded) {
    struct Case {
        std::string stored, expected;
    };
    const Case cases[] = {
        {"My Bar", "My Bar"},
        {"", "Toolbar"},
        {"  ", "Toolbar"},
        {"Tab\tand\r\nbreak", "Tabandbreak"},
        {std::string(100, 'n'), std::string(64, 'n')},
        {std::string(63, 'a') + "\xC3\xA9", std::string(63, 'a')}, // no half character at the cut
    };
    for (const Case& c : cases) {
        platform::MemorySettings s;
        ASSERT_TRUE(s.WriteInt("Ping-Custom", "Bar#1 ID", 400));
        ASSERT_TRUE(s.WriteString("Ping-Custom", "Bar#1 Name", c.stored));
        ASSERT_TRUE(s.WriteString("Ping-Custom", "Bar#1 Controls", ""));
        const auto bars = toolbars::LoadLayout(s, kPing);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0].name, c.expected) << c.stored;
    }
}

TEST_F(LayoutStore, EmptyControlsIsABarWithoutItems) {
    Custom(1, 400, "Standard", "");
    const auto bars = toolbars::LoadLayout(store, kPing);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_TRUE(bars[0].items.empty());
}

TEST_F(LayoutStore, DockingStateGivesOrderAndVisibility) {
    Custom(1, 400, "S", "33200;0;0");
    Custom(2, 401, "O", "33201;0;0");
    Custom(3, 402, "X", "");
    ASSERT_TRUE(store.WriteInt("Ping-Summary", "Bars", 2));
    ASSERT_TRUE(store.WriteInt("Ping-Bar0", "BarID", 402));
    ASSERT_TRUE(store.WriteInt("Ping-Bar0", "Visible", 0));
    ASSERT_TRUE(store.WriteInt("Ping-Bar1", "BarID", 400));
    const auto bars = toolbars::LoadLayout(store, kPing);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].id, 402);
    EXPECT_FALSE(bars[0].visible);
    EXPECT_EQ(bars[1].id, 400);
    EXPECT_TRUE(bars[1].visible);
    EXPECT_EQ(bars[2].id, 401); // not named by the docking state: after the others
}

TEST(ToolbarLayout, FirstFreeBarId) {
    std::vector<BarLayout> bars;
    EXPECT_EQ(toolbars::FirstFreeBarId(bars), 400);
    bars = {{400, "a", true, {}}, {402, "b", true, {}}};
    EXPECT_EQ(toolbars::FirstFreeBarId(bars), 401);
    bars.clear();
    for (int id = 400; id <= 409; ++id)
        bars.push_back({id, "x", true, {}});
    EXPECT_FALSE(toolbars::FirstFreeBarId(bars));
}

// ---------------------------------------------------------------------------------------------
// Drops and removals.

TEST(ToolbarLayout, DropsMoveAndInsertItems) {
    const BarEntry go{kGo, 0, false}, stop{kStop, 0, false}, help{kHelp, 0, false}, gap{};
    const BarEntry host{kHost, 150, true};
    struct Case {
        const char* name;
        std::vector<BarEntry> bar0, bar1;
        size_t targetBar, index;
        BarEntry item;
        std::vector<BarEntry> expect0, expect1;
    };
    const Case cases[] = {
        {"move to the front", {go, stop, help}, {}, 0, 0, help, {help, go, stop}, {}},
        {"move to the end", {go, stop, help}, {}, 0, 3, go, {stop, help, go}, {}},
        {"drop on its own place", {go, stop, help}, {}, 0, 1, stop, {go, stop, help}, {}},
        {"just after itself makes a gap", {go, stop, help}, {}, 0, 2, stop, {go, gap, stop, help}, {}},
        {"just after itself removes the gap", {go, gap, stop, help}, {}, 0, 3, stop, {go, stop, help}, {}},
        {"to another bar", {go, gap, stop}, {help}, 1, 0, stop, {go}, {stop, help}},
        {"field keeps its label on another bar", {host, gap, go}, {help}, 1, 1, host, {go}, {help, host}},
        {"new item from the catalogue", {go}, {}, 1, 5, help, {go}, {help}},
        {"index past the end is the end", {go}, {}, 0, 99, stop, {go, stop}, {}},
    };
    for (const Case& c : cases) {
        std::vector<BarLayout> bars = {{400, "a", true, c.bar0}, {401, "b", true, c.bar1}};
        ASSERT_TRUE(toolbars::DropItem(bars, c.targetBar, c.index, c.item)) << c.name;
        EXPECT_EQ(bars[0].items, c.expect0) << c.name;
        EXPECT_EQ(bars[1].items, c.expect1) << c.name;
    }
    std::vector<BarLayout> bars = {{400, "a", true, {go}}};
    EXPECT_FALSE(toolbars::DropItem(bars, 1, 0, stop));
    EXPECT_FALSE(toolbars::DropItem(bars, 0, 0, gap));
}

TEST(ToolbarLayout, RemoveItemTidiesTheGaps) {
    const BarEntry go{kGo, 0, false}, stop{kStop, 0, false}, help{kHelp, 0, false}, gap{};
    std::vector<BarLayout> bars = {{400, "a", true, {go, gap, stop, gap, help}}};
    ASSERT_TRUE(toolbars::RemoveItem(bars, kStop));
    EXPECT_EQ(bars[0].items, (std::vector<BarEntry>{go, gap, help}));
    ASSERT_TRUE(toolbars::RemoveItem(bars, kGo));
    EXPECT_EQ(bars[0].items, (std::vector<BarEntry>{help}));
    ASSERT_TRUE(toolbars::RemoveItem(bars, kHelp));
    EXPECT_TRUE(bars[0].items.empty());
    EXPECT_FALSE(toolbars::RemoveItem(bars, kHelp));
}

} // namespace
