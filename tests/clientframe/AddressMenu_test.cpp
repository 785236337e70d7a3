// The address fields' context menu, opened in a real client frame: the history popup, clearing
// and "&Edit File" come in front of menu 204, and "&Edit File" only for an existing file.
#include "clientframe/SDIFrame.h"
#include "platform/MemorySettings.h"
#include "framework/Utf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_items;
std::vector<UINT> g_ids; // each item's command id (0 for popups and separators)

// Runs inside the menu's modal loop: reads the open popup's items, then closes it.
void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menuWnd = FindWindowW(L"#32768", nullptr);
    if (!menuWnd || !IsWindowVisible(menuWnd)) return;
    KillTimer(nullptr, timer);
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWnd, MN_GETHMENU, 0, 0));
    for (int i = 0, n = menu ? GetMenuItemCount(menu) : 0; i < n; ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        // GetMenuState packs a popup's item count into its high byte, which can look like
        // MF_SEPARATOR; the item's type says it plainly.
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &mii);
        UINT state = mii.fState;
        g_ids.push_back(mii.hSubMenu ? 0u : mii.wID);
        if (mii.fType & MFT_SEPARATOR) {
            g_items.push_back("-");
            continue;
        }
        g_items.push_back(fw::ToUtf8(text) + ((state & MF_GRAYED) ? " (grayed)" : ""));
    }
    EndMenu();
}

std::vector<std::string> OpenFieldMenu(HWND frame, int fieldId, const std::wstring& text) {
    g_items.clear();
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
    SetTimer(nullptr, 0, 20, &ReadOpenMenu);
    RECT rc;
    GetWindowRect(info.hwndItem, &rc);
    SendMessageW(info.hwndItem, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(info.hwndItem),
                 MAKELPARAM(rc.left + 5, rc.top + 5));
    return g_items;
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
