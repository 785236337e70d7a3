#include "app/core/AddressHistory.h"
#include "app/core/MenuText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

app::AddressHistory Filled(int count) {
    app::AddressHistory history;
    for (int i = 1; i <= count; ++i)
        history.Add("host" + std::to_string(i));
    return history;
}

TEST(AddressHistory, AddMovesAndLimits) {
    const struct {
        const char* name;
        Entries adds;
        Entries expected;
    } cases[] = {
        {"newest first", {"a", "b", "c"}, {"c", "b", "a"}},
        {"existing entry moves to the top", {"a", "b", "c", "a"}, {"a", "c", "b"}},
        {"head added again stays single", {"a", "a"}, {"a"}},
        {"exact compare", {"Host", "host"}, {"host", "Host"}},
        {"empty text ignored", {"a", "", "b"}, {"b", "a"}},
        {"text after a semicolon is not taken", {"a;b", "c"}, {"c", "a"}},
        {"semicolon only is empty", {";x"}, {}},
    };
    for (const auto& c : cases) {
        app::AddressHistory history;
        for (const auto& text : c.adds)
            history.Add(text);
        EXPECT_EQ(history.Entries(), c.expected) << c.name;
    }
}

TEST(AddressHistory, ThirtyFirstEntryDropsTheOldest) {
    app::AddressHistory history = Filled(30);
    ASSERT_EQ(history.Entries().size(), 30u);
    EXPECT_EQ(history.Entries().back(), "host1");
    history.Add("host31");
    ASSERT_EQ(history.Entries().size(), 30u);
    EXPECT_EQ(history.Entries().front(), "host31");
    EXPECT_EQ(history.Entries().back(), "host2");
    // Moving an entry that is already in a full list drops nothing.
    history.Add("host2");
    ASSERT_EQ(history.Entries().size(), 30u);
    EXPECT_EQ(history.Entries().front(), "host2");
    EXPECT_EQ(history.Entries().back(), "host3");
}

TEST(AddressHistory, LoadAndSave) {
    const struct {
        const char* stored;
        Entries entries;
        const char* saved;
    } cases[] = {
        {"", {}, ""},
        {"a;b;c;", {"a", "b", "c"}, "a;b;c;"},
        {"a;b;c", {"a", "b", "c"}, "a;b;c;"},
        {";;a;;b;", {"a", "b"}, "a;b;"},
        {"a;b;a;", {"a", "b"}, "a;b;"},
        {"10.0.0.1-10.0.0.9;host, other;",
         {"10.0.0.1-10.0.0.9", "host, other"},
         "10.0.0.1-10.0.0.9;host, other;"},
    };
    for (const auto& c : cases) {
        app::AddressHistory history;
        history.Add("old");
        history.Load(c.stored);
        EXPECT_EQ(history.Entries(), c.entries) << c.stored;
        EXPECT_EQ(history.Save(), c.saved) << c.stored;
    }
}

TEST(AddressHistory, LoadKeepsTheFirstThirty) {
    std::string stored;
    for (int i = 1; i <= 40; ++i)
        stored += "h" + std::to_string(i) + ";";
    app::AddressHistory history;
    history.Load(stored);
    ASSERT_EQ(history.Entries().size(), 30u);
    EXPECT_EQ(history.Entries().front(), "h1");
    EXPECT_EQ(history.Entries().back(), "h30");
}

TEST(AddressHistory, EntryByPosition) {
    app::AddressHistory history = Filled(3);
    EXPECT_EQ(history.Entry(0), "host3");
    EXPECT_EQ(history.Entry(2), "host1");
    EXPECT_EQ(history.Entry(3), std::nullopt);
    EXPECT_EQ(history.Entry(static_cast<size_t>(-1)), std::nullopt);

    // Long entries fit the view's 1000-byte buffer with its terminating zero.
    history.Add(std::string(1500, 'x'));
    EXPECT_EQ(history.Entry(0)->size(), 999u);
    history.Add(std::string(998, 'x') + "\xC3\xA9"); // a two-byte character across the limit
    EXPECT_EQ(*history.Entry(0), std::string(998, 'x'));
    history.Clear();
    EXPECT_EQ(history.Entry(0), std::nullopt);
}

TEST(AddressHistory, Menu) {
    app::AddressHistory history = Filled(20);
    auto items = history.MenuItems(app::AddressHistory::kDefaultMenuItems);
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[0].command, 32800);
    EXPECT_EQ(items[0].text, "host20");
    EXPECT_EQ(items[14].command, 32814);
    EXPECT_EQ(items[14].text, "host6");

    const struct {
        int historyItems;
        size_t count;
    } counts[] = {{1, 1}, {20, 20}, {30, 20}, {1000, 20}, {0, 0}, {-5, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(history.MenuItems(c.historyItems).size(), c.count) << c.historyItems;

    history.Add(std::string(40, 'a'));
    history.Add(std::string(41, 'b'));
    history.Add("R&D");
    items = history.MenuItems(3);
    EXPECT_EQ(items[0].text, "R&&D");
    EXPECT_EQ(items[1].text, std::string(40, 'b') + "...");
    EXPECT_EQ(items[2].text, std::string(40, 'a'));
}

TEST(MenuText, CutsWholeCharacters) {
    const struct {
        std::string text;
        std::string cut;
    } cases[] = {
        {"", ""},
        {std::string(40, 'x'), std::string(40, 'x')},
        {std::string(41, 'x'), std::string(40, 'x') + "..."},
        // Characters, not bytes, are counted.
        {Repeat("\xC3\xA9", 40), Repeat("\xC3\xA9", 40)},
        {Repeat("\xC3\xA9", 41), Repeat("\xC3\xA9", 40) + "..."},
        {std::string(39, 'x') + "\xE2\x82\xAC" + "yz", std::string(39, 'x') + "\xE2\x82\xAC" + "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::CutWithEllipsis(c.text), c.cut) << c.text;
}

TEST(MenuText, CutUtf8Bytes) {
    const struct {
        std::string text;
        size_t max;
        std::string cut;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"ab\xC3\xA9", 3, "ab"},
        {"ab\xE2\x82\xAC", 4, "ab"},
        {"ab\xE2\x82\xAC", 5, "ab\xE2\x82\xAC"},
        // Not UTF-8: cut where the limit falls.
        {"\x80\x80\x80\x80\x80\x80", 5, "\x80\x80\x80\x80\x80"},
        {"\x80\x80", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::CutUtf8Bytes(c.text, c.max), c.cut) << c.text << " " << c.max;
}

} // namespace
