// The in-memory store removes values and sections by the registry store's rules: names without
// regard to case, a section's neighbour whose name begins the same untouched, and removing what is
// not there counts as done.
#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

namespace {

TEST(MemorySettings, DeletesExactlyTheNamedValueOrSection) {
    struct Case {
        const char* what;
        bool section; // DeleteSection(name) rather than DeleteValue("Mail", name)
        const char* name;
        bool valueLeft, siblingLeft, otherLeft;
    };
    static const Case cases[] = {
        {"one value", false, "Value", false, true, true},
        {"one value, other case", false, "VALUE", false, true, true},
        {"a missing value", false, "Never There", true, true, true},
        {"the section", true, "Mail", false, false, true},
        {"the section, other case", true, "mAIL", false, false, true},
        {"a missing section", true, "Mai", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::MemorySettings s;
        ASSERT_TRUE(s.WriteInt("Mail", "Value", 1));
        ASSERT_TRUE(s.WriteString("Mail", "Sibling", "s"));
        ASSERT_TRUE(s.WriteInt("MailChecker", "Value", 2)); // begins with the section's name
        EXPECT_TRUE(c.section ? s.DeleteSection(c.name) : s.DeleteValue("Mail", c.name));
        EXPECT_EQ(s.Get("Mail", "Value").has_value(), c.valueLeft);
        EXPECT_EQ(s.Get("Mail", "Sibling").has_value(), c.siblingLeft);
        EXPECT_EQ(s.GetInt("MailChecker", "Value", -1) == 2, c.otherLeft);
    }
}

TEST(MemorySettings, AReadOnlyStoreRemovesNothing) {
    platform::MemorySettings s;
    ASSERT_TRUE(s.WriteInt("Mail", "Value", 1));
    s.SetReadOnly(true);
    EXPECT_FALSE(s.DeleteSection("Mail"));
    EXPECT_FALSE(s.DeleteValue("Mail", "Value"));
    EXPECT_EQ(s.GetInt("Mail", "Value", 0), 1);
}

} // namespace
