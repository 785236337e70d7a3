// The mail accounts page of the options dialog (template IDD_OPTION_MAIL_ACCOUNTS): the account
// names in a sorted list, the five fields of the chosen account, Add/Update and Remove. The rules
// (which button is offered, what a name may hold, what Remove selects) are mailchecker/core's
// MailAccounts; the page keeps its own copy of the accounts and stores it on OK.
//
// Threads: the options dialog's thread.
#pragma once

#include "framework/Page.h"
#include "mailchecker/core/MailAccounts.h"

#include <optional>
#include <string>
#include <vector>

namespace mailchecker {

class COptionPage05 final : public fw::CPage {
public:
    static constexpr int kListId = 1000;
    static constexpr int kAddUpdateId = 1054;
    static constexpr int kUserId = 1092;
    static constexpr int kPasswordId = 1093;
    static constexpr int kRemoveId = 1094;
    static constexpr int kProfileId = 1095;
    static constexpr int kPortSpinId = 1096;
    static constexpr int kHostId = 2001;
    static constexpr int kPortId = 2005;

    COptionPage05();

    void Load(const platform::ISettings& settings) override;
    // Writes the accounts (values first, then the count, then the stale values go).
    void Save(platform::ISettings& settings) override;
    // Enter in one of the five edits is the Add/Update button's when that is enabled.
    [[nodiscard]] bool WantsEnter(HWND focus) const override;

    [[nodiscard]] const std::vector<MailAccount>& Accounts() const noexcept { return m_accounts; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    [[nodiscard]] AccountFields Fields() const;
    void ShowAccount(std::optional<size_t> index);
    void SelectName(const std::string& name);
    void UpdateButtons();
    void AddOrUpdate();
    void Remove();

    std::vector<MailAccount> m_accounts;
    bool m_loaded = false;
    bool m_updating = false; // our own changes of the edits are no user input
};

} // namespace mailchecker
