#include "framework/Utf.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf, RoundTripsAcrossPlanes) {
    const char* cases[] = {"", "plain", "Grüße", "Ωμέγα", "Привет", "日本語", "\xF0\x9F\x98\x80 emoji"};
    for (const char* c : cases) EXPECT_EQ(fw::ToUtf8(fw::ToWide(c)), c) << c;
    EXPECT_EQ(fw::ToWide("\xF0\x9F\x98\x80").size(), 2u); // a surrogate pair in UTF-16
}

TEST(Utf, EmbeddedZerosAreKept) {
    std::string s("a\0b", 3);
    EXPECT_EQ(fw::ToUtf8(fw::ToWide(s)), s);
}

} // namespace
