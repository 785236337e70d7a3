// The frame's side of the user's bars: the layout stored per kind, the commands that show a bar or
// a field's label, the "&Toolbars" submenu of "&View" and the context menu of a bar.
#include "clientframe/SDIFrame.h"

#include "clientframe/BarMessages.h"
#include "framework/Utf.h"
#include "platform/Trace.h"
#include "resource.h"

#include <memory>
#include <set>

namespace clientframe {

namespace {

std::optional<int> BarOfCommand(int id, int base) {
    if (id >= base + ID_BAR_STANDARD && id <= base + ID_BAR_LAST) return id - base;
    return std::nullopt;
}

std::wstring MenuText(HMENU menu, int pos) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(pos), text, static_cast<int>(std::size(text)), MF_BYPOSITION);
    return text;
}

// The items of a layout, buttons and fields alike.
std::set<int> PlacedItems(const std::vector<toolbars::BarLayout>& layout) {
    std::set<int> ids;
    for (const toolbars::BarLayout& bar : layout)
        for (const toolbars::BarEntry& entry : bar.items)
            if (entry.id) ids.insert(entry.id);
    return ids;
}

} // namespace

void CSDIFrame::SaveBars() const {
    if (!m_bars.Kind()) return;
    if (!toolbars::SaveLayout(Settings(), m_bars.Kind(), m_bars.CurrentLayout()))
        VX_TRACE("CSDIFrame::SaveBars() (#%d: the bar layout could not be stored)", __LINE__);
}

void CSDIFrame::ApplyBarLayout(const std::vector<toolbars::BarLayout>& layout) {
    const std::set<int> before = PlacedItems(m_bars.CurrentLayout());
    const std::set<int> after = PlacedItems(layout);
    if (!m_bars.SetLayout(layout)) VX_TRACE("CSDIFrame::ApplyBarLayout() (#%d: Internal Error)", __LINE__);
    m_buttonCommands = m_bars.ButtonCommands();
    m_shownButtonStates.clear(); // new buttons: the next idle sets every one
    HookFieldContextMenus();
    m_labelField.fill(0);
    RecalcLayout();
    if (m_customize && m_customize->Hwnd()) m_customize->Refresh();
    // The view learns what came and went, so it can attach to or let go of a field.
    if (m_view && m_view->Hwnd()) {
        for (int id : after)
            if (!before.count(id))
                PostMessageW(m_view->Hwnd(), msg::BarItemPlaced, static_cast<WPARAM>(id), 0);
        for (int id : before)
            if (!after.count(id))
                PostMessageW(m_view->Hwnd(), msg::BarItemRemoved, static_cast<WPARAM>(id), 0);
    }
}

bool CSDIFrame::BarCommandState(int id, CSDIView::CommandState& state) const {
    if (auto bar = BarOfCommand(id, ID_TOOLBAR_SHOW_BASE)) {
        state.enabled = m_bars.BarWindow(*bar) != nullptr;
        state.checked = m_bars.IsBarVisible(*bar);
        return true;
    }
    if (auto bar = BarOfCommand(id, ID_TOOLBAR_LABEL_BASE)) {
        const int field = m_labelField[static_cast<size_t>(*bar - ID_BAR_STANDARD)];
        state.enabled = field != 0 && m_bars.BarWindow(*bar) != nullptr;
        state.checked = field != 0 && m_bars.FieldLabelShown(field);
        return true;
    }
    if (id == ID_TOOLBAR_CUSTOMIZE || id == ID_TOOLBAR_PLACEHOLDER) {
        state.enabled = true;
        state.checked = false;
        return true;
    }
    return false;
}

bool CSDIFrame::OnBarCommand(int id) {
    if (auto bar = BarOfCommand(id, ID_TOOLBAR_SHOW_BASE)) {
        if (m_bars.SetBarVisible(*bar, !m_bars.IsBarVisible(*bar))) RecalcLayout();
        return true;
    }
    if (auto bar = BarOfCommand(id, ID_TOOLBAR_LABEL_BASE)) {
        const int field = m_labelField[static_cast<size_t>(*bar - ID_BAR_STANDARD)];
        if (!field) return true;
        std::vector<toolbars::BarLayout> layout = m_bars.CurrentLayout();
        for (toolbars::BarLayout& b : layout)
            for (toolbars::BarEntry& entry : b.items)
                if (b.id == *bar && entry.id == field) entry.label = !entry.label;
        ApplyBarLayout(layout);
        return true;
    }
    if (id == ID_TOOLBAR_CUSTOMIZE || id == ID_TOOLBAR_PLACEHOLDER) {
        if (!m_customize || !m_customize->Hwnd())
            m_customize = std::make_unique<toolbars::CQZCustomizeDialog>(*this, Settings());
        if (!m_customize->Open(Hwnd()))
            VX_TRACE("CSDIFrame::OnBarCommand() (#%d: no customize dialog (%lu))", __LINE__, GetLastError());
        return true;
    }
    return false;
}

void CSDIFrame::ResetAllBars() {
    if (!toolbars::DeleteLayout(Settings(), m_record.kind))
        VX_TRACE("CSDIFrame::ResetAllBars() (#%d: the stored layout could not be removed)", __LINE__);
    ApplyBarLayout(toolbars::DefaultLayout(m_record.kind));
}

void CSDIFrame::RebuildToolbarsMenu(HMENU viewPopup) const {
    for (int i = GetMenuItemCount(viewPopup) - 1; i >= 0; --i)
        if (MenuText(viewPopup, i) == L"&Toolbars")
            DeleteMenu(viewPopup, static_cast<UINT>(i), MF_BYPOSITION);
    HMENU bars = CreatePopupMenu();
    if (!bars) return;
    const std::vector<toolbars::BarLayout>& layout = m_bars.CurrentLayout();
    for (const toolbars::BarLayout& bar : layout)
        AppendMenuW(bars, MF_STRING | (bar.visible ? MF_CHECKED : MF_UNCHECKED),
                    static_cast<UINT_PTR>(ID_TOOLBAR_SHOW_BASE + bar.id), fw::ToWide(bar.name).c_str());
    if (!layout.empty()) AppendMenuW(bars, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(bars, MF_STRING, ID_TOOLBAR_CUSTOMIZE, L"&Customize");

    const int count = GetMenuItemCount(viewPopup);
    int before = -1;
    for (int i = 0; i < count; ++i)
        if (MenuText(viewPopup, i) == L"&Status Bar") before = i;
    if (before >= 0) {
        InsertMenuW(viewPopup, static_cast<UINT>(before), MF_BYPOSITION | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(bars), L"&Toolbars");
        return;
    }
    if (count > 0) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE;
        if (GetMenuItemInfoW(viewPopup, static_cast<UINT>(count - 1), TRUE, &mii) &&
            !(mii.fType & MFT_SEPARATOR))
            AppendMenuW(viewPopup, MF_SEPARATOR, 0, nullptr);
    }
    AppendMenuW(viewPopup, MF_POPUP, reinterpret_cast<UINT_PTR>(bars), L"&Toolbars");
}

bool CSDIFrame::OnBarContextMenu(HWND window, POINT at) {
    const int barId = m_bars.BarOf(window);
    if (!barId) return false;
    if (at.x == -1 && at.y == -1) { // from the keyboard: at the bar's corner
        RECT rc;
        GetWindowRect(m_bars.BarWindow(barId), &rc);
        at = {rc.left + 10, rc.top + 5};
    }
    const int field = m_bars.FieldAt(barId, at);
    m_labelField[static_cast<size_t>(barId - ID_BAR_STANDARD)] = field;
    // While the customize dialog is open the bars are being customised: only "&Label" is offered.
    const bool customizing = m_customize && m_customize->Hwnd() && IsWindowVisible(m_customize->Hwnd());
    if (customizing && !field) return true;
    HMENU menu = CreatePopupMenu();
    if (!menu) return true;
    if (!customizing)
        AppendMenuW(menu, MF_STRING | (m_bars.IsBarVisible(barId) ? MF_CHECKED : MF_UNCHECKED),
                    static_cast<UINT_PTR>(ID_TOOLBAR_SHOW_BASE + barId), L"&Show Toolbar");
    if (field)
        AppendMenuW(menu, MF_STRING | (m_bars.FieldLabelShown(field) ? MF_CHECKED : MF_UNCHECKED),
                    static_cast<UINT_PTR>(ID_TOOLBAR_LABEL_BASE + barId), L"&Label");
    if (!customizing) AppendMenuW(menu, MF_STRING, ID_TOOLBAR_CUSTOMIZE, L"&Customize");
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x - 10, at.y - 5, 0, Hwnd(), nullptr);
    DestroyMenu(menu);
    return true;
}

} // namespace clientframe
