// Every client's menus, context menu and toolbar catalogue, walked with the client's real view:
// each command there is carried out by the view or the frame, or it is one of the few commands
// that are not built yet, which then must show disabled. A new menu item without a handler fails
// here instead of sitting enabled and doing nothing.
#include "../clientframe/ViewTestHost.h"
#include "app/ViewFactory.h"
#include "clientframe/SDIFrame.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// Commands that exist in the menus but have no handler yet; they must stay greyed.
const std::set<int> kNotBuilt = {
    ID_VIEW_STATUS_BAR,
};

// The same for one kind: its own commands that are not built yet.
bool NotBuilt(int kind, int id) {
    if (kNotBuilt.count(id)) return true;
    // The Scheduler's View button has no menu of its own yet.
    if (kind == clientframe::kScheduler) return id == ID_VIEW_SELECT;
    return false;
}

void CollectCommands(HMENU menu, std::set<int>& out) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &mii)) continue;
        if (mii.hSubMenu)
            CollectCommands(mii.hSubMenu, out);
        else if (!(mii.fType & MFT_SEPARATOR) && mii.wID != 0)
            out.insert(static_cast<int>(mii.wID));
    }
}

std::set<int> CommandsOfMenu(int id) {
    std::set<int> out;
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    if (!menu) return out;
    CollectCommands(menu, out);
    DestroyMenu(menu);
    return out;
}

TEST(CommandHandlers, EveryClientCommandIsHandledOrShownDisabled) {
    for (const clientframe::ClientKind& kind : clientframe::AllClientKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        std::set<int> commands = CommandsOfMenu(kind.id);
        ASSERT_FALSE(commands.empty());
        for (int id : CommandsOfMenu(clientframe::CMyRichEditCtrl::kContextMenu))
            commands.insert(id);
        for (int id : CommandsOfMenu(IDR_ADDRESS_CONTEXT))
            commands.insert(id);
        // The address menu's items added at run time: the history, Clear Recent List, Edit File.
        for (int id : {ID_HISTORY_FIRST, ID_HISTORY_LAST, ID_CLEAR_RECENT_LIST, ID_EDIT_FILE})
            commands.insert(id);
        for (const clientframe::ToolItem& item : clientframe::ToolbarCatalogue(kind.id))
            if (item.type == clientframe::ToolItemType::Button) commands.insert(item.id);

        std::unique_ptr<clientframe::CSDIView> view = app::CreateClientView(kind.id);
        ASSERT_TRUE(view);
        viewtest::TestFrame frame(kind.id);
        ASSERT_TRUE(frame.Create(*view));
        for (int id : commands) {
            const bool handled = view->HandlesCommand(id) || clientframe::CSDIFrame::HandlesFrameCommand(id);
            if (NotBuilt(kind.id, id)) {
                EXPECT_FALSE(handled) << id << " is handled now: take it off the list";
                EXPECT_FALSE(view->GetCommandState(id).enabled) << id;
            } else {
                EXPECT_TRUE(handled) << "nothing handles command " << id;
            }
        }
        // The view's rule itself: a command it does not carry out is never enabled by it.
        for (int id : commands) {
            if (!view->HandlesCommand(id)) {
                EXPECT_FALSE(view->GetCommandState(id).enabled) << id;
            }
        }
    }
}

} // namespace
