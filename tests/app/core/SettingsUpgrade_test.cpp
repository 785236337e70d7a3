#include "app/core/SettingsUpgrade.h"

#include "platform/FileSystem.h"
#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Paths, ProgramDirectory) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\Vantorix\\Vantorix.exe", "C:\\Program Files\\Vantorix\\"},
        {"C:\\Vantorix.exe", "C:\\"},
        {"Z:\\tmp\\x\\Vantorix.exe", "Z:\\tmp\\x\\"},
    };
    for (auto [exe, dir] : cases) EXPECT_EQ(app::ProgramDirectoryOf(exe), dir) << exe;
}

TEST(Paths, TempFileDirectory) {
    const std::tuple<const char*, const char*> cases[] = {
        {"D:\\data\\PortScanner.dat", "D:\\data\\"},
        {"D:PortScanner.dat", "D:"},
        {"PortScanner.dat", "C:\\prog\\"},
    };
    for (auto [file, dir] : cases) EXPECT_EQ(app::DirectoryForTempFile(file, "C:\\prog\\"), dir) << file;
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
    EXPECT_EQ(settings.GetString("Settings", "LMHosts File", ""), "C:\\windows\\system32\\drivers\\etc\\lmhosts");
}

TEST_F(SettingsUpgradeTest, UserValuesSurviveAndWin9xDefaultsDiffer) {
    env.isNT = false;
    settings.WriteString("Settings", "Text Editor", "D:\\edit.exe");
    (void)app::RunSettingsUpgrade(settings, env);
    EXPECT_EQ(settings.GetString("Settings", "Text Editor", ""), "D:\\edit.exe");
    EXPECT_EQ(settings.GetString("Settings", "Hosts File", ""), "C:\\windows\\hosts");
    EXPECT_EQ(settings.GetString("Settings", "LMHosts File", ""), "C:\\windows\\lmhosts");
}

TEST_F(SettingsUpgradeTest, Alpha18ConvertsThePortScannerFile) {
    settings.WriteString("Version", "", "3.0 alpha 18");
    ASSERT_TRUE(platform::WriteWholeFile(dataFile, "# c\n21\n"));
    auto r = app::RunSettingsUpgrade(settings, env);
    EXPECT_TRUE(r.portScannerConverted);
    EXPECT_EQ(platform::ReadWholeFile(dataFile), "# c\r\n21          [WAIT FOR DATA]     \r\n");
    EXPECT_FALSE(platform::FileExists(env.programDirectory + "PortScanner.tmp"));
}

TEST_F(SettingsUpgradeTest, OtherOldVersionsLeaveThePortScannerFileAlone) {
    settings.WriteString("Version", "", "3.0 alpha 17");
    ASSERT_TRUE(platform::WriteWholeFile(dataFile, "21\n"));
    auto r = app::RunSettingsUpgrade(settings, env);
    EXPECT_TRUE(r.upgraded);
    EXPECT_FALSE(r.portScannerConverted);
    EXPECT_EQ(platform::ReadWholeFile(dataFile), "21\n");
}

TEST_F(SettingsUpgradeTest, UnreadableDataFileLeavesEverythingUnchanged) {
    settings.WriteString("Version", "", "3.0 alpha 18");
    auto r = app::RunSettingsUpgrade(settings, env); // no data file at all
    EXPECT_FALSE(r.portScannerConverted);
    EXPECT_FALSE(platform::FileExists(dataFile));
    EXPECT_FALSE(platform::FileExists(env.programDirectory + "PortScanner.tmp"));
}

TEST_F(SettingsUpgradeTest, DataFileNamedInSettingsIsConverted) {
    const std::string other = env.programDirectory + "other.dat";
    settings.WriteString("Version", "", "3.0 alpha 18");
    settings.WriteString("PortScanner", "Data File", other);
    ASSERT_TRUE(platform::WriteWholeFile(other, "53 [EMPTY DATAGRAM]\n"));
    EXPECT_TRUE(app::RunSettingsUpgrade(settings, env).portScannerConverted);
    EXPECT_EQ(platform::ReadWholeFile(other), "53          [EMPTY DATAGRAM]    \r\n");
}

} // namespace
