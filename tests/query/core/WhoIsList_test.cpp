#include "query/core/WhoIsList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using query::SmartList;

// The server of each default entry, by its 1-based number.
std::string Server(size_t n) {
    return query::DefaultSmartList().at(n - 1).server;
}

TEST(WhoIsList, DefaultListShape) {
    const auto& list = query::DefaultSmartList();
    ASSERT_EQ(list.size(), 15u);
    const char* patterns[] = {".ca",  "COCO-*",  "COHO-*",       ".de",    ".at",
                              ".ch",  ".org.uk", ".co.uk",       ".com",   ".net",
                              ".org", "*-MNT",   "<IP Address>", "*-RIPE", "<A B>"};
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].pattern, patterns[i]) << i + 1;
    EXPECT_EQ(Server(2), Server(3));
    EXPECT_EQ(Server(7), Server(8));
    EXPECT_EQ(Server(9), Server(10));
    EXPECT_EQ(Server(9), Server(11));
    for (size_t n : {13, 14, 15})
        EXPECT_EQ(Server(12), Server(n));
}

TEST(WhoIsList, SmartChoiceWithDefaultList) {
    struct Case {
        const char* query;
        std::vector<size_t> entries; // default entries whose servers are asked, in order
    };
    const Case cases[] = {
        {"192.168.1.20", {13}}, // a dotted address goes to entry 13 only
        {"Big Net-MNT", {12}},  // entries 12 and 15 share a server: asked once
        {"EXAMPLE-MNT", {12}},
        {"John Smith", {15}}, // "<A B>"
        {"john smith", {15}},
        {"HELP me please", {}}, // HELP with more text is not a name
        {"help me", {}},
        {"example.co.uk", {8}}, // .co.uk, not .ca
        {"EXAMPLE.CO.UK", {8}},
        {"example.ca", {1}},
        {"COCO-123", {2}},
        {"coho-7", {2}}, // same server as COCO-*
        {"XCOCO-1", {}}, // "COCO-*" anchors at the start
        {"AB12-RIPE", {12}},
        {"example.com", {9}},
        {"example", {}}, // a bare name: nothing matches
        {"", {}},
        {" x", {}}, // the space must come after the first character
        {"x ", {15}},
        {"1.2.3.4.5", {}}, // not an address
        {"256.1.1.1", {}},
        {".1.2.3", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        for (size_t n : c.entries)
            expected.push_back(Server(n));
        EXPECT_EQ(query::ChooseServers(query::DefaultSmartList(), c.query), expected) << c.query;
    }
}

TEST(WhoIsList, PatternRules) {
    struct Case {
        const char* pattern;
        const char* query;
        bool match;
    };
    const Case cases[] = {
        {"abc*", "ABCdef", true},
        {"abc*", "xabc", false},
        {"*abc", "xxABC", true},
        {"*abc", "abcx", false},
        {"*abc*", "xabcx", true},
        {"*abc*", "xabx", false},
        {"**abc**", "zabcz", true},
        {"*", "anything", true},
        {".uk", "a.co.uk", true},
        {".uk", "a.ukx", false},
        {"", "anything", false},
        {"", "", false},
        {"<A B>", "a b", true},
        {"<A B>", "ab", false},
        {"<A B>", "HELPx y", false},
        {"<A B>", "HEL p", true},
        {"<IP Address>", "10.0.0.1", true},
        {"<IP Address>", "10.0.0", false},
        {"<IP Address>", "host.name", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::PatternMatches(c.pattern, c.query), c.match) << c.pattern << " / " << c.query;
}

TEST(WhoIsList, ServerEntries) {
    struct Case {
        const char* entry;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"whois.example", "whois.example", 43},
        {"127.0.0.2:4343", "127.0.0.2", 4343},
        {"h:abc", "h", 43},
        {"h: 4343 ", "h", 4343},
        {"h:0", "h", 43},
        {"h:65535", "h", 65535},
        {"h:65536", "h", 43},
        {"h:99999999999999999999", "h", 43},
        {"h:-1", "h", 43},
        {"h:", "h", 43},
        {"h:43:44", "h", 43},
        {":4343", "", 4343},
    };
    for (const auto& c : cases) {
        const auto t = query::ParseServerEntry(c.entry);
        EXPECT_EQ(t.host, c.host) << c.entry;
        EXPECT_EQ(t.port, c.port) << c.entry;
    }
    EXPECT_EQ(query::TargetText(query::ParseServerEntry("h:4343")), "h:4343");
    EXPECT_EQ(query::TargetText(query::ParseServerEntry("h:abc")), "h:43");
}

TEST(WhoIsList, ListRoundTrips) {
    const std::string defaults = query::DefaultSmartListText();
    EXPECT_EQ(query::WriteSmartList(query::ParseSmartList(defaults)), defaults);
    EXPECT_EQ(query::ParseSmartList(defaults), query::DefaultSmartList());

    struct Case {
        const char* text;
        SmartList list;
        const char* written;
    };
    const Case cases[] = {
        {"", {}, ""},
        {"a|.com;", {{"a", ".com"}}, "a|.com;"},
        {"a|.com;b:4343|x|y;", {{"a", ".com"}, {"b:4343", "x|y"}}, "a|.com;b:4343|x|y;"},
        {"a;", {{"a", ""}}, "a|;"},
        {";;a|.com;;", {{"a", ".com"}}, "a|.com;"},
        {"a|.com;b|.net", {{"a", ".com"}, {"b", ".net"}}, "a|.com;b|.net;"}, // lost last ";"
        {"|.com;", {{"", ".com"}}, "|.com;"},
    };
    for (const auto& c : cases) {
        const auto list = query::ParseSmartList(c.text);
        EXPECT_EQ(list, c.list) << c.text;
        EXPECT_EQ(query::WriteSmartList(list), c.written) << c.text;
        EXPECT_EQ(query::ParseSmartList(query::WriteSmartList(list)), list) << c.text;
    }

    EXPECT_EQ(query::ParseSweepList(".com;.de;"), (query::SweepList{".com", ".de"}));
    EXPECT_EQ(query::ParseSweepList(";.com;;.de"), (query::SweepList{".com", ".de"}));
    EXPECT_EQ(query::WriteSweepList({".com", ".de"}), ".com;.de;");
    EXPECT_TRUE(query::ParseSweepList("").empty());
}

TEST(WhoIsList, EntriesWithoutServerOrPatternAreNeverChosen) {
    const SmartList list = query::ParseSmartList("nopattern;|.com;real|.com;");
    EXPECT_EQ(query::ChooseServers(list, "x.com"), std::vector<std::string>{"real"});
    EXPECT_TRUE(query::ChooseServers(list, "anything").empty());
}

TEST(WhoIsList, DomainSweep) {
    const query::SweepList suffixes{".com", ".de", ".org"};
    struct Case {
        const char* query;
        std::vector<std::string> swept;
    };
    const Case cases[] = {
        {"acme", {"acme.com", "acme.de", "acme.org"}},
        {"acme.com", {}},   // has a dot
        {"John Smith", {}}, // a name: "<A B>"
        {"XY-MNT", {}},     // a handle: "*-MNT"
        {"COCO-1", {}},
        {"HELP x", {"HELP x.com", "HELP x.de", "HELP x.org"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::SweepQueries(c.query, suffixes, query::DefaultSmartList()), c.swept) << c.query;
    EXPECT_TRUE(query::SweepQueries("acme", {}, query::DefaultSmartList()).empty());
}

TEST(WhoIsList, ServerDisplay) {
    const auto& list = query::DefaultSmartList();
    const query::SweepList sweep{".com"};
    struct Case {
        const char* field;
        bool isFile;
        bool sweepOn;
        const query::SweepList* suffixes;
        std::string shown;
    };
    const query::SweepList none;
    const Case cases[] = {
        {"hosts.txt", true, false, &none, "Process File"},
        {"a.com,b.de", false, false, &none, "Multiple Query"},
        {"a.com", false, false, &none, Server(9)},
        {"AB-MNT", false, false, &none, Server(12)},
        {"acme", false, true, &sweep, "Domain Sweep"},
        {"acme", false, true, &none, "Don't know"},
        {"acme", false, false, &sweep, "Don't know"},
        {"acme.zz", false, true, &sweep, "Don't know"},
        {"", false, true, &sweep, "Don't know"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query::ServerDisplayText(c.field, c.isFile, list, c.sweepOn, *c.suffixes), c.shown)
            << c.field;
    for (const char* p : {"Don't know", "Domain Sweep", "Process File", "Multiple Query"})
        EXPECT_TRUE(query::IsServerDisplayPlaceholder(p));
    EXPECT_FALSE(query::IsServerDisplayPlaceholder("whois.example"));
}

TEST(WhoIsList, AddToSmartList) {
    SmartList list{{"a", ".com"}};
    EXPECT_EQ(query::SmartPatternForQuery("example.co.uk"), ".uk");
    EXPECT_EQ(query::SmartPatternForQuery("HANDLE"), "HANDLE");
    EXPECT_EQ(query::SmartPatternForQuery("end."), ".");
    EXPECT_TRUE(query::AddToSmartList(list, "uk.server", "example.co.uk"));
    EXPECT_EQ(list.back(), (query::SmartEntry{"uk.server", ".uk"}));
    EXPECT_FALSE(query::AddToSmartList(list, "UK.SERVER", "other.UK")) << "same pair, other case";
    EXPECT_FALSE(query::AddToSmartList(list, "", "x.com"));
    EXPECT_FALSE(query::AddToSmartList(list, "s", ""));
    EXPECT_FALSE(query::AddToSmartList(list, "s;x", "a.com")) << "would corrupt the stored list";
    EXPECT_FALSE(query::AddToSmartList(list, "s|x", "a.com"));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(query::ParseSmartList(query::WriteSmartList(list)), list);
}

TEST(WhoIsList, OptionPageTyping) {
    struct Case {
        const char* typed;
        size_t caret;
        const char* criteria;
        size_t criteriaCaret;
        const char* sweep;
    };
    const Case cases[] = {
        {"com", 3, ".com", 4, ".com"},
        {".com", 4, ".com", 4, ".com"},
        {"<IP Address>", 1, "<IP Address>", 1, ".<IP Address>"},
        {"COCO-*", 6, "COCO-*", 6, ".COCO-*"},
        {"10.1", 4, "10.1", 4, ".10.1"},
        {"", 0, "", 0, ""},
        {"c", 1, ".c", 2, ".c"},
    };
    for (const auto& c : cases) {
        const auto e = query::NormalizeCriteriaInput(c.typed, c.caret);
        EXPECT_EQ(e.text, c.criteria) << c.typed;
        EXPECT_EQ(e.caret, c.criteriaCaret) << c.typed;
        EXPECT_EQ(query::NormalizeSweepInput(c.typed, c.caret).text, c.sweep) << c.typed;
    }
}

TEST(WhoIsList, OptionPageRows) {
    auto rows = query::SmartListRows({{"a", ".com"}, {"b", ".de"}, {"c", ".at"}});
    using S = query::OptionListRows::AddState;
    std::optional<size_t> existing;
    EXPECT_EQ(rows.CanAdd({"b", ".de"}, &existing), S::Duplicate);
    EXPECT_EQ(existing, 1u);
    EXPECT_EQ(rows.CanAdd({"", ".de"}), S::EmptyField);
    EXPECT_EQ(rows.CanAdd({"b", ""}), S::EmptyField);
    EXPECT_EQ(rows.CanAdd({"b;", ".x"}), S::NotStorable);
    EXPECT_EQ(rows.CanAdd({"b", ".x;"}), S::NotStorable);
    EXPECT_EQ(rows.Add({"d", ".ch"}), 3u);
    EXPECT_FALSE(rows.Add({"d", ".ch"}));

    EXPECT_EQ(rows.Remove(1), 1u); // the next row takes its place
    EXPECT_EQ(rows.Remove(2), 1u); // last row removed: the new last row
    EXPECT_EQ(rows.Remove(9), std::nullopt);
    EXPECT_EQ(query::SmartListFromRows(rows), (SmartList{{"a", ".com"}, {"c", ".at"}}));
    EXPECT_EQ(rows.Remove(0), 0u);
    EXPECT_EQ(rows.Remove(0), std::nullopt); // empty now

    auto sweep = query::SweepListRows({".com"});
    EXPECT_EQ(sweep.CanAdd({".com"}), S::Duplicate);
    EXPECT_EQ(sweep.CanAdd({".a;b"}), S::NotStorable);
    EXPECT_EQ(sweep.Add({".de"}), 1u);
    EXPECT_EQ(query::WriteSweepList(query::SweepListFromRows(sweep)), ".com;.de;");
}

} // namespace
