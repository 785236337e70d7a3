// The Time client's menu in a real view: the service items, the protocol items (disabled for SNTP,
// which shows UDP) and "Synchronize Local Clock" (disabled and unchecked for Daytime), as the
// commands change them. The view runs without the application object, so no setting is written.
#include "../clientframe/ViewTestHost.h"
#include "query/TimeView.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr int kUdp = 33313, kTcp = 33314, kTime = 33319, kDaytime = 33320, kSntp = 33321, kSync = 33322;

// "c" checked, "g" grayed, "-" neither, for the six items in the order above.
std::string States(HMENU popup) {
    std::string out;
    for (int id : {kTime, kDaytime, kSntp, kTcp, kUdp, kSync}) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STATE;
        if (!GetMenuItemInfoW(popup, static_cast<UINT>(id), FALSE, &mii))
            return "missing " + std::to_string(id);
        std::string s;
        if (mii.fState & MFS_CHECKED) s += 'c';
        if (mii.fState & MFS_GRAYED) s += 'g';
        out += (s.empty() ? "-" : s) + " ";
    }
    return out;
}

// The popup that holds the service items.
HMENU OptionsPopup(HMENU menu) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (sub && GetMenuState(sub, kSntp, MF_BYCOMMAND) != static_cast<UINT>(-1)) return sub;
    }
    return nullptr;
}

TEST(TimeView, MenuStatesFollowTheCommands) {
    CTimeView view;
    viewtest::TestFrame frame(157);
    ASSERT_TRUE(frame.Create(view));
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_TIME));
    ASSERT_NE(menu, nullptr);
    HMENU popup = OptionsPopup(menu);
    ASSERT_NE(popup, nullptr);

    struct Step {
        int command;        // 0: none, the state as it is
        const char* states; // Time Daytime SNTP TCP UDP Synchronize
    };
    const Step steps[] = {
        {0, "c - - c - - "},        // defaults: Time over TCP, no synchronising
        {kSync, "c - - c - c "},    // synchronising on
        {kUdp, "c - - - c c "},     // UDP
        {kDaytime, "- c - - c g "}, // Daytime: nothing to set, the item is grayed and unchecked
        {kSync, "- c - - c g "},    // ... and its command changes nothing
        {kSntp, "- - c g cg c "},   // SNTP: protocols grayed, UDP shown, synchronising back
        {kTcp, "- - c g cg c "},    // the grayed TCP item's command changes nothing
        {kTime, "c - - - c c "},    // back to Time: the user's UDP choice is still there
        {kTcp, "c - - c - c "},     {kSntp, "- - c g cg c "}, // SNTP shows UDP even with TCP chosen
        {kTime, "c - - c - c "},                              // and leaves the TCP choice alone
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.command);
        if (s.command) frame.Command(s.command);
        view.UpdateMenuPopup(popup);
        EXPECT_EQ(States(popup), s.states);
        // The tool bar's Synchronize button shows what the menu item shows.
        std::istringstream tokens(s.states);
        std::string sync;
        while (tokens >> sync) {} // the last item's state: Synchronize
        const auto button = view.GetCommandState(kSync);
        EXPECT_EQ(button.checked, sync.find('c') != std::string::npos) << "Synchronize button check";
        EXPECT_EQ(button.enabled, sync.find('g') == std::string::npos) << "Synchronize button grey";
    }
    DestroyMenu(menu);
}

TEST(TimeView, GoNeedsAServer) {
    CTimeView view;
    viewtest::TestFrame frame(157);
    ASSERT_TRUE(frame.Create(view));
    constexpr int kGo = 33200, kServer = 2011;
    EXPECT_FALSE(view.GetCommandState(kGo).enabled) << "empty host box";
    frame.Type(kServer, "127.0.0.1");
    EXPECT_TRUE(view.GetCommandState(kGo).enabled);
    frame.Type(kServer, "");
    EXPECT_FALSE(view.GetCommandState(kGo).enabled) << "emptied again";
}

} // namespace
