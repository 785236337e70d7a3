// The mail accounts page: the controls over mailchecker::MailAccounts' rules.
#include "mailchecker/OptionPage05.h"

#include "framework/Utf.h"
#include "resource.h"

#include <commctrl.h>

namespace mailchecker {

COptionPage05::COptionPage05() : CPage(IDD_OPTION_MAIL_ACCOUNTS) {}

bool COptionPage05::OnInitDialog() {
    SendMessageW(Item(kPortSpinId), UDM_SETRANGE32, 1, 65535);
    for (int id : {kProfileId, kHostId, kUserId, kPasswordId})
        SendMessageW(Item(id), EM_LIMITTEXT, 255, 0);
    return false;
}

void COptionPage05::Load(const platform::ISettings& settings) {
    m_accounts = LoadMailAccounts(settings).accounts;
    SendMessageW(Item(kListId), LB_RESETCONTENT, 0, 0);
    for (const MailAccount& a : m_accounts) {
        const std::wstring name = fw::ToWide(a.name);
        SendMessageW(Item(kListId), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    m_loaded = true;
    ShowAccount(std::nullopt);
}

void COptionPage05::Save(platform::ISettings& settings) {
    if (!m_loaded) return;
    if (!SaveMailAccounts(settings, m_accounts))
        MessageBoxW(Hwnd(), L"The mail accounts could not be saved.", L"Vantorix",
                    MB_OK | MB_ICONEXCLAMATION);
}

bool COptionPage05::WantsEnter(HWND focus) const {
    for (int id : {kProfileId, kHostId, kPortId, kUserId, kPasswordId})
        if (focus == Item(id)) return true;
    return false;
}

AccountFields COptionPage05::Fields() const {
    return {ItemText(kProfileId), ItemText(kHostId), ItemText(kPortId), ItemText(kUserId),
            ItemText(kPasswordId)};
}

void COptionPage05::ShowAccount(std::optional<size_t> index) {
    m_updating = true;
    const MailAccount shown = index && *index < m_accounts.size() ? m_accounts[*index] : MailAccount{};
    SetItemText(kProfileId, shown.name);
    SetItemText(kHostId, shown.host);
    SetItemText(kPortId, index ? shown.port : std::string(kDefaultPort));
    SetItemText(kUserId, shown.user);
    SetItemText(kPasswordId, shown.password);
    m_updating = false;
    UpdateButtons();
    if (IsWindowVisible(Hwnd())) {
        SetFocus(Item(kProfileId));
        SendMessageW(Item(kProfileId), EM_SETSEL, 0, -1);
    }
}

void COptionPage05::SelectName(const std::string& name) {
    const std::wstring wide = fw::ToWide(name);
    const LRESULT at = SendMessageW(Item(kListId), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(wide.c_str()));
    SendMessageW(Item(kListId), LB_SETCURSEL,
                 at == LB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(at), 0);
}

void COptionPage05::UpdateButtons() {
    const AccountButtons b = AccountPageButtons(m_accounts, Fields());
    EnableItem(kAddUpdateId, b.addEnabled);
    SetItemText(kAddUpdateId, b.update ? "Upd&ate" : "&Add");
    EnableItem(kRemoveId, b.removeEnabled);
}

void COptionPage05::AddOrUpdate() {
    if (!AccountPageButtons(m_accounts, Fields()).addEnabled) return;
    const bool existed = FindAccount(m_accounts, ItemText(kProfileId)).has_value();
    const AccountChange change = AddOrUpdateAccount(m_accounts, Fields());
    if (!change.error.empty()) {
        MessageBoxW(Hwnd(), fw::ToWide(change.error).c_str(), L"Vantorix", MB_OK | MB_ICONEXCLAMATION);
        SetFocus(Item(kProfileId));
        return;
    }
    const std::string name = m_accounts[change.index].name;
    if (!existed) {
        const std::wstring wide = fw::ToWide(name);
        SendMessageW(Item(kListId), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    SelectName(name);
    UpdateButtons();
}

void COptionPage05::Remove() {
    const std::optional<size_t> next = RemoveAccount(m_accounts, ItemText(kProfileId));
    SendMessageW(Item(kListId), LB_RESETCONTENT, 0, 0);
    for (const MailAccount& a : m_accounts) {
        const std::wstring name = fw::ToWide(a.name);
        SendMessageW(Item(kListId), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    if (next) SelectName(m_accounts[*next].name);
    ShowAccount(next);
}

bool COptionPage05::OnCommand(int id, int code, HWND) {
    switch (id) {
    case kListId:
        if (code == LBN_SELCHANGE) {
            const LRESULT sel = SendMessageW(Item(kListId), LB_GETCURSEL, 0, 0);
            std::optional<size_t> index;
            if (sel != LB_ERR) {
                const LRESULT length =
                    SendMessageW(Item(kListId), LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
                std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
                SendMessageW(Item(kListId), LB_GETTEXT, static_cast<WPARAM>(sel),
                             reinterpret_cast<LPARAM>(text.data()));
                text.resize(wcslen(text.c_str()));
                index = FindAccount(m_accounts, fw::ToUtf8(text));
            }
            ShowAccount(index);
        }
        return true;
    case kProfileId:
    case kHostId:
    case kPortId:
    case kUserId:
    case kPasswordId:
        if (code == EN_CHANGE && !m_updating) UpdateButtons();
        return true;
    case kAddUpdateId:
    case IDOK: // Enter in one of the edits
        AddOrUpdate();
        return true;
    case kRemoveId:
        Remove();
        return true;
    default:
        return false;
    }
}

} // namespace mailchecker
