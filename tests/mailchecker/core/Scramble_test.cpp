#include "mailchecker/core/Scramble.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using mailchecker::Scramble;
using mailchecker::ScrambleWithSeed;
using mailchecker::Unscramble;

// Forms worked out by hand from the stored format's rules, so a change of the arithmetic shows.
TEST(Scramble, KnownForms) {
    struct Case {
        std::string text;
        uint8_t seed;
        const char* form;
    };
    const Case cases[] = {
        {"", 0x00, "00"},
        {"", 0x5A, "5A"},
        {"a", 0x01, "019E"},
        {"secret", 0x37, "378CF40EF1CAC7"},
        {"pop.example.test", 0xC4, "C48FAA3D59DE65DA927F15B641DFC228EB"},
        {"p\xC3\xA4ssw\xC3\xB6rd", 0x10, "108F92C58C9CD83CA91587"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScrambleWithSeed(c.text, c.seed), c.form) << c.text;
        EXPECT_EQ(Unscramble(c.form), c.text) << c.form;
    }
}

TEST(Scramble, RoundTripsEveryByteAndSeed) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string texts[] = {
        "", "x", "a|b,c?d", all, all + all + "tail past 256 positions", std::string(1000, '\0')};
    for (const auto& text : texts) {
        for (int seed = 0; seed < 256; ++seed) {
            const std::string form = ScrambleWithSeed(text, static_cast<uint8_t>(seed));
            ASSERT_EQ(form.size(), 2 + 2 * text.size());
            ASSERT_EQ(form.find_first_not_of("0123456789ABCDEF"), std::string::npos);
            ASSERT_EQ(Unscramble(form), text) << "seed " << seed << " length " << text.size();
        }
    }
}

TEST(Scramble, DrawsNewSeeds) {
    // The same text stored again reads differently; 64 draws that all gave one seed would mean
    // the source is stuck (a chance of 256^-63 otherwise).
    std::set<std::string> forms;
    for (int i = 0; i < 64; ++i) {
        const std::string form = Scramble("password");
        EXPECT_EQ(Unscramble(form), "password");
        forms.insert(form);
    }
    EXPECT_GT(forms.size(), 1u);
    EXPECT_EQ(Unscramble(Scramble("")), "");
}

TEST(Scramble, MalformedFormsAreRefused) {
    const char* forms[] = {
        "",         // not even a seed
        "0",        // odd length
        "019E0",    // odd length
        "019e",     // lower case
        "ab",       // lower case seed
        "01 9E",    // blank
        "01G0",     // not a hex digit
        "01-1",     // sign
        "019E\r\n", // line end
    };
    for (const char* f : forms)
        EXPECT_EQ(Unscramble(f), std::nullopt) << '"' << f << '"';
    EXPECT_EQ(Unscramble(std::string("01\0E", 4)), std::nullopt) << "zero byte";
}

} // namespace
