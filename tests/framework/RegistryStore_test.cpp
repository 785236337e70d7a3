// The registry store against Wine's real registry: values land where other tools (and older
// versions of the program) expect them, and bad values read as defaults.
#include "framework/RegistryStore.h"
#include "framework/UniqueHandle.h"
#include "framework/Utf.h"

#include <gtest/gtest.h>

namespace {

class RegistryStoreTest : public ::testing::Test {
protected:
    // A section of our own per test process, so parallel tests never meet.
    void SetUp() override { section = "UnitTest " + std::to_string(GetCurrentProcessId()); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, store.SectionPath(section).c_str()); }

    // Reads a value with the raw API: type and bytes as stored.
    bool RawQuery(const char* name, DWORD& type, std::vector<BYTE>& data) {
        HKEY k = nullptr;
        std::wstring path = L"Software\\Ostrel\\Vantorix\\" + fw::ToWide(section);
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
        fw::UniqueRegKey key(k);
        DWORD size = 0;
        std::wstring wname = fw::ToWide(name);
        if (RegQueryValueExW(k, wname.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
        data.resize(size);
        return RegQueryValueExW(k, wname.c_str(), nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
    }
    void RawSet(const char* name, DWORD type, const void* data, DWORD size) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, store.SectionPath(section).c_str(), 0, nullptr, 0,
                                  KEY_WRITE, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        fw::UniqueRegKey key(k);
        std::wstring wname = fw::ToWide(name);
        ASSERT_EQ(RegSetValueExW(k, wname.c_str(), 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
    }

    fw::RegistryStore store{"Ostrel", "Vantorix"};
    std::string section;
};

TEST_F(RegistryStoreTest, IntegersAreDwordsAndStringsAreRegSz) {
    ASSERT_TRUE(store.WriteInt(section, "History Items", 15));
    ASSERT_TRUE(store.WriteString(section, "Printer Margins", "1800,1440,1800,1440"));
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(RawQuery("History Items", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data[0], 15);
    ASSERT_TRUE(RawQuery("Printer Margins", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(data.data())), L"1800,1440,1800,1440");
    EXPECT_EQ(store.GetInt(section, "History Items", 0), 15);
    EXPECT_EQ(store.GetString(section, "Printer Margins", ""), "1800,1440,1800,1440");
}

TEST_F(RegistryStoreTest, UnnamedValueAndNonAsciiText) {
    ASSERT_TRUE(store.WriteString(section, "", "3.0 beta 1"));
    EXPECT_EQ(store.GetString(section, "", "none"), "3.0 beta 1");
    ASSERT_TRUE(store.WriteString(section, "Text Editor", "C:\\Üñî\\редактор.exe"));
    EXPECT_EQ(store.GetString(section, "text editor", ""), "C:\\Üñî\\редактор.exe");
}

TEST_F(RegistryStoreTest, MissingValuesAndSectionsReadAsDefaults) {
    EXPECT_EQ(store.GetInt("No Such Section 0", "x", 42), 42);
    EXPECT_EQ(store.GetString("No Such Section 0", "x", "dflt"), "dflt");
    ASSERT_TRUE(store.WriteInt(section, "present", 1));
    EXPECT_EQ(store.GetInt(section, "absent", -7), -7);
}

TEST_F(RegistryStoreTest, WrongTypesReadAsDefaults) {
    const wchar_t text[] = L"1";
    RawSet("Program Trace", REG_SZ, text, sizeof(text));
    EXPECT_EQ(store.GetInt(section, "Program Trace", 0), 0);
    DWORD one = 1;
    RawSet("Text Editor", REG_DWORD, &one, sizeof(one));
    EXPECT_EQ(store.GetString(section, "Text Editor", "notepad"), "notepad");
    const BYTE shortDword[2] = {1, 0};
    RawSet("Short", REG_DWORD, shortDword, sizeof(shortDword));
    EXPECT_EQ(store.GetInt(section, "Short", 9), 9);
    const BYTE bin[3] = {1, 2, 3};
    RawSet("Binary", REG_BINARY, bin, sizeof(bin));
    EXPECT_EQ(store.GetInt(section, "Binary", 5), 5);
    EXPECT_EQ(store.GetString(section, "Binary", "d"), "d");
}

TEST_F(RegistryStoreTest, UnterminatedStringIsReadToItsEnd) {
    const wchar_t text[] = {L'a', L'b', L'c'}; // no terminating zero stored
    RawSet("Raw", REG_SZ, text, sizeof(text));
    EXPECT_EQ(store.GetString(section, "Raw", ""), "abc");
}

TEST_F(RegistryStoreTest, NegativeIntegersRoundTrip) {
    ASSERT_TRUE(store.WriteInt(section, "TopLeftX", -32000));
    EXPECT_EQ(store.GetInt(section, "TopLeftX", 0), -32000);
}

// Removing values and sections: only what was named goes; a neighbour whose name begins the same
// stays; removing what is not there counts as done.
TEST_F(RegistryStoreTest, DeletesExactlyTheNamedValueOrSection) {
    const std::string other = section + " Other"; // begins with the section's name
    const std::string sub = section + "\\Account 1";
    struct Case {
        const char* what;
        bool (*act)(fw::RegistryStore&, const std::string& section, const std::string& sub);
        bool valueLeft, siblingLeft, subLeft, otherLeft;
    };
    static const Case cases[] = {
        {"one value",
         [](fw::RegistryStore& s, const std::string& sec, const std::string&) {
             return s.DeleteValue(sec, "Value");
         },
         false, true, true, true},
        {"a missing value",
         [](fw::RegistryStore& s, const std::string& sec, const std::string&) {
             return s.DeleteValue(sec, "Never There");
         },
         true, true, true, true},
        {"the section with its subkey",
         [](fw::RegistryStore& s, const std::string& sec, const std::string&) {
             return s.DeleteSection(sec);
         },
         false, false, false, true},
        {"only the subkey",
         [](fw::RegistryStore& s, const std::string&, const std::string& sb) { return s.DeleteSection(sb); },
         true, true, false, true},
        {"a missing section",
         [](fw::RegistryStore& s, const std::string& sec, const std::string&) {
             return s.DeleteSection(sec + " Never There");
         },
         true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(store.WriteInt(section, "Value", 1));
        ASSERT_TRUE(store.WriteString(section, "Sibling", "s"));
        ASSERT_TRUE(store.WriteString(sub, "Name", "n"));
        ASSERT_TRUE(store.WriteInt(other, "Value", 2));
        EXPECT_TRUE(c.act(store, section, sub));
        EXPECT_EQ(store.GetInt(section, "Value", -1) == 1, c.valueLeft);
        EXPECT_EQ(store.GetString(section, "Sibling", "") == "s", c.siblingLeft);
        EXPECT_EQ(store.GetString(sub, "Name", "") == "n", c.subLeft);
        EXPECT_EQ(store.GetInt(other, "Value", -1) == 2, c.otherLeft);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, store.SectionPath(other).c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, store.SectionPath(other).c_str());
    EXPECT_FALSE(store.DeleteSection("")) << "an empty name would be the program's whole key";
}

} // namespace
