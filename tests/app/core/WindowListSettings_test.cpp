#include "app/core/WindowListSettings.h"

#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace app {
// Found by GoogleTest beside the type: a failed comparison names each option.
void PrintTo(const WindowListOptions& o, std::ostream* out) {
    *out << "{top " << o.alwaysOnTop << ", launch " << o.closeOnLaunch << ", switch " << o.closeOnSwitch
         << ", grid " << o.gridLines << "}";
}
} // namespace app

namespace {

using app::WindowListOptions;

std::optional<int> Stored(const platform::MemorySettings& store, const char* key) {
    auto v = store.Get("WindowList", key);
    if (!v) return std::nullopt;
    return std::get<int>(*v);
}

TEST(WindowListSettings, DefaultsWhenNothingIsStored) {
    platform::MemorySettings store;
    app::WindowListSettings s;
    s.Load(store);
    const WindowListOptions expected{true, true, true, false};
    EXPECT_EQ(s.Current(), expected);
    EXPECT_EQ(s.Stored(), expected);
}

TEST(WindowListSettings, LoadsEachKeyOfItsSection) {
    platform::MemorySettings store;
    store.WriteInt("WindowList", "Always On Top", 0);
    store.WriteInt("WindowList", "Close On Launch", 0);
    store.WriteInt("WindowList", "Close On Switch", 0);
    store.WriteInt("WindowList", "Grid Lines", 1);
    store.WriteInt("Settings", "Grid Lines", 0); // another section's key is not ours
    app::WindowListSettings s;
    s.Load(store);
    EXPECT_EQ(s.Current(), (WindowListOptions{false, false, false, true}));
}

TEST(WindowListSettings, CommandLineChangesThisWindowOnly) {
    const struct {
        const char* line;
        WindowListOptions current;
    } cases[] = {
        {"Client=WindowList", {true, true, true, false}},
        {"Client=WindowList?Close On Start=0", {true, false, true, false}},
        {"Client=WindowList?Close On Switch=FALSE", {true, true, false, false}},
        {"Client=WindowList?Always On Top=0?Close On Switch=0", {false, true, false, false}},
        // "Close On Launch" is the stored name, not a command-line key.
        {"Client=WindowList?Close On Launch=0", {true, true, true, false}},
        // Grid lines have no command-line key.
        {"Client=WindowList?Grid Lines=1", {true, true, true, false}},
        // Keys compare case-sensitively.
        {"Client=WindowList?close on start=0", {true, true, true, false}},
        // A bare key is set.
        {"Client=WindowList?Always On Top", {true, true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        platform::MemorySettings store;
        app::WindowListSettings s;
        s.Load(store);
        s.ApplyCommandLine(c.line);
        EXPECT_EQ(s.Current(), c.current);
        s.Save(store);
        EXPECT_EQ(Stored(store, "Always On Top"), 1);
        EXPECT_EQ(Stored(store, "Close On Launch"), 1);
        EXPECT_EQ(Stored(store, "Close On Switch"), 1);
        EXPECT_EQ(Stored(store, "Grid Lines"), 0);
    }
}

TEST(WindowListSettings, CommandLineSetsAnOptionThatIsStoredOff) {
    platform::MemorySettings store;
    store.WriteInt("WindowList", "Close On Launch", 0);
    app::WindowListSettings s;
    s.Load(store);
    s.ApplyCommandLine("Client=WindowList?Close On Start=1");
    EXPECT_TRUE(s.Current().closeOnLaunch);
    s.Save(store);
    EXPECT_EQ(Stored(store, "Close On Launch"), 0);
}

TEST(WindowListSettings, ToggleIsStored) {
    const struct {
        app::WindowListOption option;
        const char* key;
        bool WindowListOptions::*field;
    } cases[] = {
        {app::WindowListOption::AlwaysOnTop, "Always On Top", &WindowListOptions::alwaysOnTop},
        {app::WindowListOption::CloseOnLaunch, "Close On Launch", &WindowListOptions::closeOnLaunch},
        {app::WindowListOption::CloseOnSwitch, "Close On Switch", &WindowListOptions::closeOnSwitch},
        {app::WindowListOption::GridLines, "Grid Lines", &WindowListOptions::gridLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        platform::MemorySettings store;
        app::WindowListSettings s;
        s.Load(store);
        const WindowListOptions before = s.Current();
        s.Toggle(c.option);
        WindowListOptions expected = before;
        expected.*c.field = !(before.*c.field);
        EXPECT_EQ(s.Current(), expected); // only the toggled option changed
        s.Save(store);
        EXPECT_EQ(Stored(store, c.key), expected.*c.field ? 1 : 0);
        s.Toggle(c.option);
        EXPECT_EQ(s.Current(), before);
    }
}

TEST(WindowListSettings, ToggleAfterAnOverrideStoresTheUsersChoice) {
    // Started with Close On Start=0, the user switches it on in the menu: that is their setting.
    platform::MemorySettings store;
    store.WriteInt("WindowList", "Close On Launch", 0);
    app::WindowListSettings s;
    s.Load(store);
    s.ApplyCommandLine("Close On Start=0?Close On Switch=0");
    s.Toggle(app::WindowListOption::CloseOnLaunch);
    EXPECT_TRUE(s.Current().closeOnLaunch);
    s.Save(store);
    EXPECT_EQ(Stored(store, "Close On Launch"), 1);
    EXPECT_EQ(Stored(store, "Close On Switch"), 1); // the untouched override stays this window's
}

TEST(WindowListRows, ClampedToTheLastRow) {
    const struct {
        int remembered, rows, expected;
    } cases[] = {
        {0, 5, 0}, {3, 5, 3}, {4, 5, 4}, {4, 4, 3}, {9, 2, 1}, {0, 0, -1}, {3, 0, -1}, {-1, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.remembered << " of " << c.rows);
        EXPECT_EQ(app::ClampedRow(c.remembered, c.rows), c.expected);
    }
}

} // namespace
