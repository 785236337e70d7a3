#include "clientframe/core/HistoryText.h"

#include <gtest/gtest.h>

namespace {

TEST(HistoryText, Cases) {
    const struct {
        const char* text;
        const char* normalised;
    } cases[] = {
        {"host", "host"},
        {"  host  ", "host"},
        {"a ,b;", "a, b"},
        {"a, b,,c", "a, b, , c"},
        {"a,b, c ,d", "a, b, c, d"},
        {"first line\r\nsecond line", "first line"},
        {"first\nsecond", "first"},
        {"first\rsecond", "first"},
        {"a;b;c;", "a"},
        {"host \t;", "host"},
        {"10.0.0.1-10.0.0.3", "10.0.0.1-10.0.0.3"},
        {"C:\\hosts.txt", "C:\\hosts.txt"},
        {"a,", "a, "},
        {"", ""},
        {"   ", ""},
        {";host", ""},
        {"\r\nhost", ""},
        // "?" separates command-line items: nothing after it may reach "Use in".
        {"x?Output File=C:\\evil.txt", "x"},
        {"a ,b?c;d", "a, b"},
        {"?Quit Vantorix", ""},
        {"host ?", "host"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::NormaliseHistoryText(c.text), c.normalised) << '"' << c.text << '"';
}

} // namespace
