#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace {

const std::optional<std::string> kAbsent;

TEST(CommandLine, Lookup) {
    const struct {
        const char* line;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"Client=Ping?Address=host", "Client", "Ping"},
        {"Client=Ping?Address=host", "Address", "host"},
        {"Client=Ping?Address=host", "Port", kAbsent},
        // The whole line in quotes.
        {"\"Client=Ping?Address=host\"", "Client", "Ping"},
        {"\"Client=Ping?Address=host\"", "Address", "host"},
        {"\"Client=Ping\"", "Client", "Ping"},
        {"\"Client=Ping?Address=\"a b\"\"", "Address", "a b"},
        {"\"Client=\"Ping\"?Address=host\"", "Client", "Ping"},
        {"\"Client=\"Ping\"?Address=host\"", "Address", "host"},
        // Quoted values and quoted items.
        {"Client=Ping?Output File=\"C:\\My Results\\r.txt\"", "Output File", "C:\\My Results\\r.txt"},
        {"Client=Ping?Address=\"\"", "Address", ""},
        {"\"Client=Ping\"?\"Address=host\"", "Address", "host"},
        {"\"Client=Ping\"?\"Address=host\"", "Client", "Ping"},
        {"Client=Ping?\"Activate\"", "Activate", ""},
        {"Address=\"half", "Address", "\"half"},
        {"Address=x\"", "Address", "x\""},
        // Bare keys and empty values.
        {"Client=Ping?Activate?Address=h", "Activate", ""},
        {"Client=Ping?Address=", "Address", ""},
        {"Activate", "Activate", ""},
        // Repeated keys: the first wins.
        {"Address=a?Address=b", "Address", "a"},
        {"Activate?Activate=FALSE", "Activate", ""},
        // Keys compare with their case; nothing is trimmed.
        {"address=a?Address=b", "Address", "b"},
        {"address=a", "Address", kAbsent},
        {"Client=ping", "Client", "ping"},
        {" Address=a", "Address", kAbsent},
        {"Address = a", "Address", kAbsent},
        {"Address= a ", "Address", " a "},
        // A value keeps everything after the first "=".
        {"Query=a=b", "Query", "a=b"},
        // Empty items are skipped, "?" always separates.
        {"??Client=Ping??", "Client", "Ping"},
        {"Query=\"a?b\"", "Query", "\"a"},
        // Malformed or empty lines find nothing.
        {"", "Client", kAbsent},
        {"\"", "Client", kAbsent},
        {"\"\"", "Client", kAbsent},
        {"?", "Client", kAbsent},
        {"=Ping", "Client", kAbsent},
        {"=Ping", "", kAbsent},
        {"\"Client=Ping?Address=host", "Client", kAbsent},
        {"Client", "Client", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FilterCommandLine(c.line, c.key), c.value) << c.line << " / " << c.key;
}

TEST(CommandLine, SplitKeepsOrderAndTellsBareKeys) {
    auto items = platform::SplitCommandLine("\"Client=Ping?=orphan?Activate?Address=\"");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].key, "Client");
    EXPECT_EQ(items[0].value, "Ping");
    EXPECT_TRUE(items[0].hasValue);
    EXPECT_EQ(items[1].key, "Activate");
    EXPECT_FALSE(items[1].hasValue);
    EXPECT_EQ(items[2].key, "Address");
    EXPECT_EQ(items[2].value, "");
    EXPECT_TRUE(items[2].hasValue);
}

TEST(CommandLine, BooleanInteger) {
    const struct {
        const char* line;
        const char* key;
        std::optional<int> value;
    } cases[] = {
        {"Activate=TRUE", "Activate", 1},
        {"Activate", "Activate", 1},
        {"Activate=", "Activate", 1},
        {"Activate=\"TRUE\"", "Activate", 1},
        {"\"Activate=TRUE\"", "Activate", 1},
        {"Activate=FALSE", "Activate", 0},
        {"Activate=true", "Activate", 0},
        {"Activate=True", "Activate", 0},
        {"Activate=yes", "Activate", 0},
        {"Packets=25", "Packets", 25},
        {"Packets=0", "Packets", 0},
        {"Packets=007", "Packets", 7},
        {"Packets=2147483647", "Packets", INT_MAX},
        {"Packets=2147483648", "Packets", INT_MAX},
        {"Packets=99999999999999999999999999", "Packets", INT_MAX},
        {"TopLeftX=-10", "TopLeftX", 0},
        {"TopLeftX=+10", "TopLeftX", 0},
        {"Packets= 5", "Packets", 0},
        {"Packets=5 ", "Packets", 0},
        {"Packets=5x", "Packets", 0},
        {"Packets=0x10", "Packets", 0},
        {"Scheduler Task=3?Client=Ping", "Scheduler Task", 3},
        {"packets=5?Packets=6", "Packets", 6},
        {"Packets=5?Packets=6", "Packets", 5},
        {"Client=Ping", "Activate", std::nullopt},
        {"", "Activate", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FilterCommandLineInt(c.line, c.key), c.value) << c.line << " / " << c.key;
}

} // namespace
