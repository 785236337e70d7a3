// The address fields' context menu, opened in a real client frame: the history popup, clearing
// and "&Edit File" come in front of menu 204, and "&Edit File" only for an existing file.
#include "ViewTestHost.h"
#include "clientframe/SDIFrame.h"
#include "platform/MemorySettings.h"
#include "framework/Utf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<UINT> g_ids; // each item's command id (0 for popups and separators)

std::vector<std::string> OpenFieldMenu(HWND frame, int fieldId, const std::wstring& text) {
    g_ids.clear();
    std::pair<int, HWND> search{fieldId, nullptr};
    EnumChildWindows(
        frame,
        [](HWND h, LPARAM p) -> BOOL {
            auto* out = reinterpret_cast<std::pair<int, HWND>*>(p);
            if (GetDlgCtrlID(h) != out->first) return TRUE;
            out->second = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    HWND combo = search.second;
    if (!combo) return {};
    SetWindowTextW(combo, text.c_str());
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (!GetComboBoxInfo(combo, &info) || !info.hwndItem) return {};
    RECT rc;
    GetWindowRect(info.hwndItem, &rc);
    const auto menu = viewtest::ReadMenuOpenedBy([&] {
        SendMessageW(info.hwndItem, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(info.hwndItem),
                     MAKELPARAM(rc.left + 5, rc.top + 5));
    });
    std::vector<std::string> items;
    for (const auto& item : menu) {
        items.push_back(item.text);
        g_ids.push_back(item.id);
    }
    return items;
}

TEST(AddressMenu, HistoryClearAndEditFileInFrontOfTheFieldMenu) {
    // A stand-in main window: it answers no message, so the history is empty.
    HWND mainWnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(mainWnd, nullptr);
    platform::MemorySettings settings;
    clientframe::ClientEnvironment environment;
    environment.settings = &settings;
    clientframe::ClientIdentity record;
    record.kind = 154; // WhoIs: Server and Query fields
    record.index = 1;
    clientframe::CSDIFrame frame(record, mainWnd, environment);
    ASSERT_TRUE(frame.Create("Client=WhoIs"));

    auto items = OpenFieldMenu(frame.Hwnd(), 2011, L"example");
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0], "&History (grayed)");
    EXPECT_EQ(items[1], "Clear &Recent List");
    // Clearing the recent list of this field must not carry Clear History's command (33352),
    // which would wipe the history every client shares.
    ASSERT_GE(g_ids.size(), 2u);
    EXPECT_EQ(g_ids[1], 33351u);
    EXPECT_EQ(items[2], "-"); // the separator before menu 204
    EXPECT_EQ(items[3], "&Use in ...");

    auto file =
        std::filesystem::temp_directory_path() / ("vantorix-hosts-" + std::to_string(GetCurrentProcessId()));
    std::ofstream(file) << "host-a\n";
    items = OpenFieldMenu(frame.Hwnd(), 2003, file.wstring());
    std::filesystem::remove(file);
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[2], "&Edit File");
    EXPECT_EQ(g_ids[2], 33318u);

    frame.Destroy();
    DestroyWindow(mainWnd);
}

} // namespace
