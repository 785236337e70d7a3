// The WhoIs page of the options dialog: edits the Smart WhoIs Server List (server and domain or
// criteria per row) and the Domain Sweep List. A page of the options dialog (template
// IDD_OPTION_WHOIS): created over the tab control, loaded from the settings, saved on OK. The rules of the
// two lists (what Add accepts, which row Remove selects, how typed criteria get their ".") are
// query::OptionListRows' and the Normalize* functions of query/core/WhoIsList.h.
//
// Threads: the options dialog's thread, like every window.
#pragma once

#include "framework/Page.h"
#include "platform/Settings.h"
#include "query/core/WhoIsList.h"

#include <string>
#include <vector>

namespace query {

class COptionPage02 final : public fw::CPage {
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

    COptionPage02();

    // Fills both lists from the settings (the default Smart list when none is stored).
    void Load(const platform::ISettings& settings) override;
    // Writes "Smart WhoIs Server List" and "Domain Sweep List" in the rows' order.
    void Save(platform::ISettings& settings) override;
    // Enter in either list's edits adds the row instead of confirming the dialog.
    [[nodiscard]] bool WantsEnter(HWND focus) const override;

    [[nodiscard]] const OptionListRows& SmartRows() const noexcept { return m_smart; }
    [[nodiscard]] const OptionListRows& SweepRows() const noexcept { return m_sweep; }

protected:
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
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
    // Our own change of a control, which its notification must not take for user input.
    void SetItemTextQuietly(int id, const std::string& text);

    OptionListRows m_smart;
    OptionListRows m_sweep;
    bool m_updating = false; // our own changes of the controls are no user input
};

} // namespace query
