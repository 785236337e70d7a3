#include "app/core/SettingsUpgrade.h"

#include "platform/FileSystem.h"
#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

#include <optional>

#include <filesystem>

namespace {

TEST(Paths, ProgramDirectory) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\Vantorix\\Vantorix.exe", "C:\\Program Files\\Vantorix\\"},
        {"C:\\Vantorix.exe", "C:\\"},
        {"Z:\\tmp\\x\\Vantorix.exe", "Z:\\tmp\\x\\"},
    };
    for (auto [exe, dir] : cases)
        EXPECT_EQ(app::ProgramDirectoryOf(exe), dir) << exe;
}

TEST(Paths, TempFileDirectory) {
    const std::tuple<const char*, const char*> cases[] = {
        {"D:\\data\\PortScanner.dat", "D:\\data\\"},
        {"D:PortScanner.dat", "D:"},
        {"PortScanner.dat", "C:\\prog\\"},
    };
    for (auto [file, dir] : cases)
        EXPECT_EQ(app::DirectoryForTempFile(file, "C:\\prog\\"), dir) << file;
}

TEST(PortScannerConversion, EveryLineKind) {
    const std::string old = "# PortScanner data\n"
                            "#   indented comment stays as is  \r\n"
                            "  7   hello there  \n"
                            "13\n"
                            "37 [EMPTY DATAGRAM]\n"
                            "\n"
                            "80\tGET / HTTP/1.0";
    const std::string expected = "# PortScanner data\r\n"
                                 "#   indented comment stays as is  \r\n"
                                 "7           [SEND DATA]         hello there\r\n"
                                 "13          [WAIT FOR DATA]     \r\n"
                                 "37          [EMPTY DATAGRAM]    \r\n"
                                 "\r\n"
                                 "80          [SEND DATA]         GET / HTTP/1.0\r\n";
    EXPECT_EQ(app::ConvertOldPortScannerData(old), expected);
}

class SettingsUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vantorix-upgrade-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        env.programDirectory = dir.string() + "/";
        env.windowsDirectory = "C:\\windows";
        dataFile = env.programDirectory + "PortScanner.dat";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    app::UpgradeEnvironment env;
    std::string dataFile;
    platform::MemorySettings settings;
};

TEST_F(SettingsUpgradeTest, SameVersionDoesNothing) {
    settings.WriteString("Version", "", "3.0 beta 1");
    auto r = app::RunSettingsUpgrade(settings, env);
    EXPECT_FALSE(r.upgraded);
    EXPECT_FALSE(settings.Get("Settings", "Text Editor"));
}

TEST_F(SettingsUpgradeTest, FirstStartWritesVersionAndExplicitDefaults) {
    auto r = app::RunSettingsUpgrade(settings, env);
    EXPECT_TRUE(r.upgraded);
    EXPECT_EQ(settings.GetString("Version", "", ""), "3.0 beta 1");
    EXPECT_NE(settings.GetString("Version", "Email", ""), "");
    EXPECT_NE(settings.GetString("Version", "Homepage", ""), "");
    EXPECT_EQ(settings.GetString("Settings", "Text Editor", ""), "C:\\windows\\notepad.exe");
    EXPECT_EQ(settings.GetString("Settings", "Hosts File", ""), "C:\\windows\\system32\\drivers\\etc\\hosts");
    EXPECT_EQ(settings.GetString("Settings", "LMHosts File", ""),
              "C:\\windows\\system32\\drivers\\etc\\lmhosts");
}

TEST_F(SettingsUpgradeTest, UserValuesSurviveAndWin9xDefaultsDiffer) {
    env.isNT = false;
    settings.WriteString("Settings", "Text Editor", "D:\\edit.exe");
    (void)app::RunSettingsUpgrade(settings, env);
    EXPECT_EQ(settings.GetString("Settings", "Text Editor", ""), "D:\\edit.exe");
    EXPECT_EQ(settings.GetString("Settings", "Hosts File", ""), "C:\\windows\\hosts");
    EXPECT_EQ(settings.GetString("Settings", "LMHosts File", ""), "C:\\windows\\lmhosts");
}

// The PortScanner data file is converted from the old line form by an upgrade from 3.0 alpha 18
// only: in place, through a temporary file that does not stay, at the path the settings name.
TEST_F(SettingsUpgradeTest, PortScannerDataFileConversion) {
    const struct {
        const char* name;
        const char* version;
        const char* dataFile;              // the "Data File" setting's file name, or nullptr for the default
        std::optional<std::string> before; // the file's content, or none for no file
        bool converted;
        std::optional<std::string> after;
    } cases[] = {
        {"alpha 18 converts the file", "3.0 alpha 18", nullptr, "# c\n21\n", true,
         "# c\r\n21          [WAIT FOR DATA]     \r\n"},
        {"other old versions leave it alone", "3.0 alpha 17", nullptr, "21\n", false, "21\n"},
        {"no data file: nothing is made", "3.0 alpha 18", nullptr, std::nullopt, false, std::nullopt},
        {"the file the settings name is converted", "3.0 alpha 18", "other.dat", "53 [EMPTY DATAGRAM]\n",
         true, "53          [EMPTY DATAGRAM]    \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemorySettings store;
        const std::string file = c.dataFile ? env.programDirectory + c.dataFile : dataFile;
        std::filesystem::remove(file);
        store.WriteString("Version", "", c.version);
        if (c.dataFile) store.WriteString("PortScanner", "Data File", file);
        if (c.before) {
            ASSERT_TRUE(platform::WriteWholeFile(file, *c.before));
        }
        const auto r = app::RunSettingsUpgrade(store, env);
        EXPECT_TRUE(r.upgraded);
        EXPECT_EQ(r.portScannerConverted, c.converted);
        EXPECT_EQ(platform::ReadWholeFile(file), c.after);
        EXPECT_FALSE(platform::FileExists(env.programDirectory + "PortScanner.tmp"));
    }
}

} // namespace
