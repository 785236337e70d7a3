// The WhoIs page of the options dialog: edits the Smart WhoIs Server List (server and domain or
// criteria per row) and the Domain Sweep List. The options dialog hosts it as a child window of its
// tab control: it creates the page (which loads both lists from the settings), shows or hides it as
// tabs change, and calls Save when the dialog is confirmed. The rules of the two lists (what Add
// accepts, which row Remove selects, how typed criteria get their ".") are query::OptionListRows'
// and the Normalize* functions of query/core/WhoIsList.h.
//
// Threads: the options dialog's thread, like every window.
#pragma once

#include "framework/Window.h"
#include "platform/Settings.h"
#include "query/core/WhoIsList.h"

#include <string>
#include <vector>

namespace query {

class COptionPage02 final : public fw::CWindow {
public:
    // Control ids; the two lists are 1001 and 1002.
    static constexpr int kSmartListId = 1001;
    static constexpr int kSweepListId = 1002;
    static constexpr int kServerEditId = 1003;
    static constexpr int kCriteriaComboId = 1004;
    static constexpr int kSmartAddId = 1005;
    static constexpr int kSmartRemoveId = 1006;
    static constexpr int kDomainEditId = 1007;
    static constexpr int kSweepAddId = 1008;
    static constexpr int kSweepRemoveId = 1009;

    // Creates the page inside `parent` at `area` (client coordinates) and fills it from `settings`.
    bool Create(HWND parent, const RECT& area, const platform::ISettings& settings);
    // Writes "Smart WhoIs Server List" and "Domain Sweep List" in the rows' order.
    void Save(platform::ISettings& settings) const;

    [[nodiscard]] const OptionListRows& SmartRows() const noexcept { return m_smart; }
    [[nodiscard]] const OptionListRows& SweepRows() const noexcept { return m_sweep; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    void OnCommand(int id, int code);
    void OnListSelection(int listId);
    void FillList(int listId, const OptionListRows& rows);
    void SelectRow(int listId, std::optional<size_t> row);
    void UpdateButtons();
    void AddSmart();
    void AddSweep();
    void RemoveSelected(int listId);
    [[nodiscard]] std::vector<std::string> SmartRowFromEdits() const;
    [[nodiscard]] std::vector<std::string> SweepRowFromEdits() const;
    void NormalizeTyped(int id);
    [[nodiscard]] HWND Item(int id) const { return GetDlgItem(Hwnd(), id); }
    [[nodiscard]] std::string ItemText(int id) const;
    void SetItemText(int id, const std::string& text);

    OptionListRows m_smart;
    OptionListRows m_sweep;
    bool m_updating = false; // our own changes of the controls are no user input
};

} // namespace query
