#include "clientframe/core/ViewCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using clientframe::SearchOptions;

TEST(UseInCommandLine, EachCommandNamesItsClientAndKey) {
    const struct {
        int command;
        const char* line;
    } cases[] = {
        {33050, "Client=Ping?Address=host"},   {33051, "Client=TraceRoute?Address=host"},
        {33052, "Client=Finger?Server=host"},  {33053, "Client=WhoIs?Server=host"},
        {33054, "Client=QoD?Server=host"},     {33055, "Client=NSLookUp?Server=host"},
        {33056, "Client=Time?Server=host"},    {33057, "Client=PortScanner?Address=host"},
        {33102, "Client=Finger?Query=host"},   {33103, "Client=WhoIs?Query=host"},
        {33105, "Client=NSLookUp?Query=host"}, {33107, "Client=PortScanner?Port=host"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::UseInCommandLine(c.command, "host").value_or("(none)"), c.line) << c.command;
}

TEST(UseInCommandLine, SelectionIsNormalisedAndNeverAddsItems) {
    const struct {
        const char* selection;
        const char* line; // nullptr: nothing happens
    } cases[] = {
        {" a ,b;", "Client=Ping?Address=a, b"},
        {"x?Output File=C:\\evil.txt", "Client=Ping?Address=x"},
        {"host\r\nsecond line", "Client=Ping?Address=host"},
        {"", nullptr},
        {"   ", nullptr},
        {";host", nullptr},
        {"?Quit Vantorix", nullptr},
    };
    for (const auto& c : cases) {
        auto line = clientframe::UseInCommandLine(33050, c.selection);
        if (!c.line) {
            EXPECT_FALSE(line) << '"' << c.selection << '"';
            continue;
        }
        ASSERT_TRUE(line) << '"' << c.selection << '"';
        EXPECT_EQ(*line, c.line);
        EXPECT_EQ(line->find('?'), line->find("?Address=")) << "a second item in " << *line;
    }
}

TEST(UseInCommandLine, OtherCommandsBuildNothing) {
    for (int command : {0, 33049, 33058, 33101, 33104, 33106, 33108, 32951})
        EXPECT_FALSE(clientframe::UseInCommandLine(command, "host")) << command;
    EXPECT_EQ(clientframe::KindOfUseInCommand(33053).value_or(0), 154);
    EXPECT_EQ(clientframe::KindOfUseInCommand(33107).value_or(0), 158);
    EXPECT_FALSE(clientframe::KindOfUseInCommand(33200));
}

TEST(FeedbackMailLink, SubjectsOfBothCommands) {
    EXPECT_EQ(clientframe::FeedbackMailLink("a@b.example", false, "3.0 beta 1", "06/09/2001", 2),
              "mailto:a@b.example?subject=Feedback:%20Vantorix%20Version%203.0%20beta%201%20(Build%2006/09/"
              "2001-2)");
    EXPECT_EQ(
        clientframe::FeedbackMailLink("a@b.example", true, "3.0", "06/09/2001", 2),
        "mailto:a@b.example?subject=Problem%20Report:%20Vantorix%20Version%203.0%20(Build%2006/09/2001-2)");
    // Characters that would end the subject or start another field are encoded.
    EXPECT_EQ(clientframe::FeedbackMailLink("x", false, "1&cc=y?#", "d", 1),
              "mailto:x?subject=Feedback:%20Vantorix%20Version%201%26cc%3Dy%3F%23%20(Build%20d-1)");
}

TEST(FontSetting, RoundTrip) {
    const char* values[] = {
        "0;-11;0;0;0;400;0;0;0;0;3;2;1;34;Microsoft_Sans_Serif",
        "255;-16;0;0;0;700;1;1;0;0;3;2;1;49;Courier_New",
        "16777215;12;5;-900;900;100;0;0;1;204;7;2;5;2;X",
        "0;-11;0;0;0;400;0;0;0;0;3;2;1;34;1234567890123456789012345678901",
    };
    for (const char* value : values) {
        auto font = clientframe::ParseFontSetting(value);
        ASSERT_TRUE(font) << value;
        EXPECT_EQ(clientframe::FormatFontSetting(*font), value);
    }
    auto font = clientframe::ParseFontSetting(values[1]);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->faceName, "Courier New");
    EXPECT_EQ(font->colour, 255);
    EXPECT_EQ(font->fields[0], -16);
    EXPECT_EQ(font->fields[4], 700);
    EXPECT_EQ(font->fields[12], 49);
}

TEST(FontSetting, MalformedValuesAreRefusedAndTheDefaultUsed) {
    const char* values[] = {
        "",
        "garbage",
        "0;-11;0;0;0;400;0;0;0;0;3;2;1;Arial",                               // thirteen numbers
        "0;-11;0;0;0;400;0;0;0;0;3;2;1;34;",                                 // no face name
        "0;-11;0;0;0;4x0;0;0;0;0;3;2;1;34;Arial",                            // not a number
        "0;-11;0;0;0;;0;0;0;0;3;2;1;34;Arial",                               // empty number
        "0;-11;0;0;0;400;0;0;0;0;3;2;1;34;12345678901234567890123456789012", // 32 characters
        "0;-11;0;0;0;400;0;0;0;0;3;2;1;34;Arial;extra",
        "0;-11;0;0;0;400;0;0;0;0;3;2;1;34;Arial\r\n",
        "0;-11;0;0;0;400;0;0;0;0;3;2;1;99999999999999999999999;Arial",
    };
    for (const char* value : values) {
        EXPECT_FALSE(clientframe::ParseFontSetting(value)) << value;
        EXPECT_EQ(clientframe::FormatFontSetting(clientframe::FontOrDefault(value)),
                  clientframe::kDefaultFontSetting)
            << value;
    }
}

TEST(RecentList, AddingTexts) {
    const struct {
        const char* name;
        std::vector<std::string> before;
        const char* text;
        std::vector<std::string> after;
    } cases[] = {
        {"new on top", {"b", "c"}, "a", {"a", "b", "c"}},
        {"trimmed", {"b"}, "  a \t", {"a", "b"}},
        {"existing moves up", {"a", "b", "c"}, "c", {"c", "a", "b"}},
        {"case-insensitive match", {"a", "Host"}, "host", {"host", "a"}},
        {"blank changes nothing", {"a", "b"}, "   ", {"a", "b"}},
        {"semicolon kept in one entry", {"a"}, "x;y", {"x;y", "a"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> list = c.before;
        clientframe::AddRecentSearch(list, c.text);
        EXPECT_EQ(list, c.after) << c.name;
        // What is stored comes back as it was.
        EXPECT_EQ(clientframe::ParseRecentList(clientframe::FormatRecentList(list)), list) << c.name;
    }
}

TEST(RecentList, NeverMoreThanThirty) {
    std::vector<std::string> list;
    for (int i = 1; i <= 31; ++i)
        clientframe::AddRecentSearch(list, "text" + std::to_string(i));
    ASSERT_EQ(list.size(), 30u);
    EXPECT_EQ(list.front(), "text31");
    EXPECT_EQ(list.back(), "text2");
    // Texts with ";" cannot push the stored list past the limit either.
    for (int i = 0; i < 30; ++i)
        clientframe::AddRecentSearch(list, "a;b;c;" + std::to_string(i));
    auto read = clientframe::ParseRecentList(clientframe::FormatRecentList(list));
    EXPECT_EQ(read.size(), 30u);
    EXPECT_EQ(read.front(), "a;b;c;29");
}

TEST(RecentList, StoredForms) {
    const struct {
        const char* stored;
        std::vector<std::string> entries;
    } cases[] = {
        {"", {}},
        {"a;b;", {"a", "b"}},
        {"a;b", {"a", "b"}},
        {"a;;b;", {"a", "b"}},
        {"x\\;y;z;", {"x;y", "z"}},
        {"C:\\dir\\file;", {"C:\\dir\\file"}},
        {"back\\\\;", {"back\\"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::ParseRecentList(c.stored), c.entries) << c.stored;
    EXPECT_EQ(clientframe::FormatRecentList(std::vector<std::string>{"x;y", "back\\"}), "x\\;y;back\\\\;");
}

TEST(FindInText, Cases) {
    const std::wstring text = L"Ping host: Host reply, hostname hosted_by HOST.";
    const struct {
        const char* name;
        const wchar_t* pattern;
        SearchOptions options;
        size_t from;
        long start; // -1: no match
    } cases[] = {
        {"down from the start", L"host", {}, 0, 5},
        {"down after a match", L"host", {}, 6, 11},
        {"match case", L"Host", {true, false, true}, 0, 11},
        {"match case, none after", L"Host", {true, false, true}, 12, -1},
        {"whole word skips hostname", L"host", {false, true, true}, 12, 42},
        {"whole word and case", L"HOST", {true, true, true}, 0, 42},
        {"underscore is a word character", L"hosted", {false, true, true}, 0, -1},
        {"up from the end", L"host", {false, false, false}, text.size(), 42},
        {"up before a match", L"host", {false, false, false}, 42, 32},
        {"up from the start", L"host", {false, false, false}, 5, -1},
        {"up, match ending at from", L"host", {false, false, false}, 9, 5},
        {"empty pattern", L"", {}, 0, -1},
        {"not there", L"pong", {}, 0, -1},
        {"from past the end", L"host", {}, 1000, -1},
    };
    for (const auto& c : cases) {
        auto match = clientframe::FindInText(text, c.pattern, c.options, c.from);
        if (c.start < 0) {
            EXPECT_FALSE(match) << c.name;
        } else {
            ASSERT_TRUE(match) << c.name;
            EXPECT_EQ(match->start, static_cast<size_t>(c.start)) << c.name;
            EXPECT_EQ(match->length, std::wstring_view(c.pattern).size()) << c.name;
        }
    }
}

TEST(FindInRows, ARowMatchesWhenOneCellDoes) {
    const std::vector<std::wstring> row = {L"1", L"127.0.0.1", L"localhost", L"0.2 ms"};
    const struct {
        const wchar_t* pattern;
        SearchOptions options;
        bool matches;
    } cases[] = {
        {L"LOCALHOST", {}, true},
        {L"LOCALHOST", {true, false, true}, false},
        {L"0.0", {}, true},
        {L"local", {false, true, true}, false},
        {L"ms", {false, true, true}, true},
        {L"1 2", {}, false}, // never across cells
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::RowMatches(row, c.pattern, c.options), c.matches)
            << std::string(c.pattern, c.pattern + std::wstring_view(c.pattern).size());
}

TEST(FindInText, NotFoundTexts) {
    EXPECT_EQ(clientframe::NotFoundText(true), "No matches");
    EXPECT_EQ(clientframe::NotFoundText(false), "Passed the end of the file");
}

TEST(SelectFileFilterIndex, FollowsTheStartName) {
    const struct {
        const char* path;
        int index;
    } cases[] = {
        {"C:\\Windows\\System32\\drivers\\etc\\hosts", 1},
        {"C:\\etc\\LMHOSTS.SAM", 1},
        {"hosts.txt", 1}, // the name's start decides before its extension
        {"Z:\\tmp\\Services", 2},
        {"/etc/services", 2},
        {"C:\\data\\targets.TXT", 3},
        {"PortScanner.dat", 3},
        {"C:\\hosts\\list.csv", 4}, // a folder's name is not the file's
        {"", 4},
        {"C:\\dir\\", 4},
        {"D:services", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::SelectFileFilterIndex(c.path), c.index) << c.path;
}

} // namespace
