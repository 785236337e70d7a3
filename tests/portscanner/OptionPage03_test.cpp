// The configuration page on a real "PortScanner.dat": the keys it lists, loading an entry, the
// buttons as the typed entry changes, Add placing the entry in port order with its hex digits
// upper case, Delete selecting the entry that followed, and a missing file disabling everything.
#include "portscanner/OptionPage03.h"

#include "framework/Utf.h"
#include "platform/FileSystem.h"
#include "platform/MemorySettings.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string TempDir() {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    std::wstring sub = std::wstring(dir) + L"vxpage" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(sub.c_str(), nullptr);
    return fw::ToUtf8(sub);
}

class OptionPage03Test : public ::testing::Test {
protected:
    void Open(const std::string& fileText, bool createFile = true) {
        path = TempDir() + "PortScanner.dat";
        platform::RemoveFile(path);
        if (createFile) {
            ASSERT_TRUE(platform::WriteWholeFile(path, fileText));
        }
        parent = CreateWindowExW(0, L"STATIC", L"page test", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        page = std::make_unique<COptionPage03>(path);
        ASSERT_TRUE(page->Create(parent, RECT{0, 0, 500, 300}, settings));
    }
    void TearDown() override {
        page.reset();
        if (parent) DestroyWindow(parent);
        platform::RemoveFile(path);
    }

    HWND Item(int id) const { return GetDlgItem(page->Hwnd(), id); }
    std::string Text(int id) const {
        wchar_t buffer[1024] = {};
        GetWindowTextW(Item(id), buffer, 1024);
        return fw::ToUtf8(buffer);
    }
    bool On(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    void Notify(int id, int code) {
        SendMessageW(page->Hwnd(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
    }
    void TypeKey(const std::string& key) {
        SetWindowTextW(Item(IDC_PSCFG_KEY), fw::ToWide(key).c_str());
        Notify(IDC_PSCFG_KEY, CBN_EDITCHANGE);
    }
    void ChooseAction(const wchar_t* action) {
        SendMessageW(Item(IDC_PSCFG_ACTION), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(action));
        Notify(IDC_PSCFG_ACTION, CBN_SELCHANGE);
    }
    void TypeData(const std::string& data) {
        SetWindowTextW(Item(IDC_PSCFG_DATA), fw::ToWide(data).c_str());
        Notify(IDC_PSCFG_DATA, EN_CHANGE);
    }
    void Click(int id) { Notify(id, BN_CLICKED); }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        int n = static_cast<int>(SendMessageW(Item(IDC_PSCFG_KEY), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t buffer[256] = {};
            SendMessageW(Item(IDC_PSCFG_KEY), CB_GETLBTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(buffer));
            keys.push_back(fw::ToUtf8(buffer));
        }
        return keys;
    }
    std::string Entries() const {
        // The file without its three header lines.
        std::string text = platform::ReadWholeFile(path).value_or("");
        for (int i = 0; i < 3; ++i)
            text.erase(0, text.find('\n') + 1);
        return text;
    }

    std::string path;
    HWND parent = nullptr;
    platform::MemorySettings settings;
    std::unique_ptr<COptionPage03> page;
};

constexpr const char* kFile = "# PortScanner Configuration File\r\n# Last Update: then\r\n#\r\n"
                              "80/tcp      [CONNECT]\r\n"
                              "8081/tcp    [WAIT FOR DATA]\r\n";

TEST_F(OptionPage03Test, ListsKeysAndLoadsTheFirstEntry) {
    Open(kFile);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"80/tcp", "8081/tcp"}));
    EXPECT_EQ(Text(IDC_PSCFG_KEY), "80/tcp");
    EXPECT_EQ(Text(IDC_PSCFG_ACTION), "CONNECT");
    EXPECT_FALSE(On(IDC_PSCFG_ADD));
    EXPECT_FALSE(On(IDC_PSCFG_UPDATE));
    EXPECT_TRUE(On(IDC_PSCFG_DELETE));
    EXPECT_FALSE(On(IDC_PSCFG_DATA)); // only SEND DATA carries data
    ChooseAction(L"SKIP PORT");
    EXPECT_TRUE(On(IDC_PSCFG_UPDATE)); // the loaded entry differs now
}

TEST_F(OptionPage03Test, AddPutsTheEntryInPortOrderAndDeleteSelectsTheNext) {
    Open(kFile);
    TypeKey("8080/TCP");
    ChooseAction(L"SEND DATA");
    TypeData("\"QUIT\"0d0a");
    EXPECT_TRUE(On(IDC_PSCFG_ADD));
    TypeData("\"QUIT\" 0d0a"); // a blank between items
    EXPECT_FALSE(On(IDC_PSCFG_ADD));
    EXPECT_FALSE(Text(IDC_PSCFG_HINT).empty());
    TypeData("ABC"); // odd hex run
    EXPECT_FALSE(On(IDC_PSCFG_ADD));
    TypeData("\"QUIT\"0d0a");
    Click(IDC_PSCFG_ADD);
    EXPECT_EQ(Entries(), "80/tcp      [CONNECT]\r\n"
                         "8080/tcp    [SEND DATA]         \"QUIT\"0D0A\r\n"
                         "8081/tcp    [WAIT FOR DATA]\r\n");
    EXPECT_EQ(Keys(), (std::vector<std::string>{"80/tcp", "8080/tcp", "8081/tcp"}));
    EXPECT_EQ(Text(IDC_PSCFG_KEY), "8080/tcp");
    EXPECT_EQ(Text(IDC_PSCFG_DATA), "\"QUIT\"0D0A");
    EXPECT_TRUE(On(IDC_PSCFG_DELETE));
    EXPECT_FALSE(platform::FileExists(path.substr(0, path.size() - 3) + "tmp"));

    Click(IDC_PSCFG_DELETE);
    EXPECT_EQ(Entries(), "80/tcp      [CONNECT]\r\n"
                         "8081/tcp    [WAIT FOR DATA]\r\n");
    EXPECT_EQ(Text(IDC_PSCFG_KEY), "8081/tcp");
    EXPECT_EQ(Text(IDC_PSCFG_ACTION), "WAIT FOR DATA");
}

TEST_F(OptionPage03Test, MissingFileDisablesTheControlsAndCreatesNothing) {
    Open("", false);
    for (int id :
         {IDC_PSCFG_KEY, IDC_PSCFG_ACTION, IDC_PSCFG_DATA, IDC_PSCFG_ADD, IDC_PSCFG_UPDATE, IDC_PSCFG_DELETE})
        EXPECT_FALSE(On(id)) << id;
    Click(IDC_PSCFG_ADD);
    EXPECT_FALSE(platform::FileExists(path));
}

} // namespace
