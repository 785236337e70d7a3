// The WhoIs options page: two lists with their edits and buttons, built as child controls.
#include "query/OptionPage02.h"

#include "framework/Controls.h"
#include "framework/Utf.h"
#include "resource.h"

#include <algorithm>

#include <commctrl.h>

namespace query {

namespace {

constexpr const char* kSection = "WhoIs";

// Dialog units to pixels, in the page's own font.
int DluX(HWND page, int units) {
    RECT rc{0, 0, units, 0};
    MapDialogRect(page, &rc);
    return rc.right;
}

void AddColumn(HWND list, int index, const wchar_t* title, int width) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(title);
    column.cx = width;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

std::optional<size_t> SelectedRow(HWND list) {
    LRESULT row = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (row < 0) return std::nullopt;
    return static_cast<size_t>(row);
}

} // namespace

COptionPage02::COptionPage02() : CPage(IDD_OPTION_WHOIS) {}

bool COptionPage02::OnInitDialog() {
    HWND smart = Item(kSmartListId), sweep = Item(kSweepListId);
    for (HWND list : {smart, sweep})
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // The Domain column is 80 units wide and the Server column takes the rest, less the vertical
    // scroll bar the default list brings (else a horizontal one appears as well).
    RECT rc{};
    GetClientRect(smart, &rc);
    const int domainWidth = DluX(Hwnd(), 80);
    AddColumn(smart, 0, L"Server",
              std::max(0, static_cast<int>(rc.right) - domainWidth - GetSystemMetrics(SM_CXVSCROLL)));
    AddColumn(smart, 1, L"Domain", domainWidth);
    GetClientRect(sweep, &rc);
    AddColumn(sweep, 0, L"Domain", static_cast<int>(rc.right));
    for (const wchar_t* preset : {L"<IP Address>", L"<A B>"})
        SendMessageW(Item(kCriteriaComboId), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(preset));
    return false;
}

void COptionPage02::Load(const platform::ISettings& settings) {
    m_smart = SmartListRows(
        ParseSmartList(settings.GetString(kSection, "Smart WhoIs Server List", DefaultSmartListText())));
    m_sweep = SweepListRows(ParseSweepList(settings.GetString(kSection, "Domain Sweep List", "")));
    FillList(kSmartListId, m_smart);
    FillList(kSweepListId, m_sweep);
    UpdateButtons();
}

bool COptionPage02::WantsEnter(HWND focus) const {
    if (!focus) return false;
    return focus == Item(kServerEditId) || focus == Item(kDomainEditId) ||
           GetParent(focus) == Item(kCriteriaComboId);
}

void COptionPage02::Save(platform::ISettings& settings) {
    settings.WriteString(kSection, "Smart WhoIs Server List", WriteSmartList(SmartListFromRows(m_smart)));
    settings.WriteString(kSection, "Domain Sweep List", WriteSweepList(SweepListFromRows(m_sweep)));
}

void COptionPage02::SetItemTextQuietly(int id, const std::string& text) {
    m_updating = true;
    SetItemText(id, text);
    m_updating = false;
}

void COptionPage02::FillList(int listId, const OptionListRows& rows) {
    HWND list = Item(listId);
    m_updating = true;
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (size_t r = 0; r < rows.Rows().size(); ++r) {
        const auto& row = rows.Rows()[r];
        for (size_t c = 0; c < row.size(); ++c) {
            std::wstring text = fw::ToWide(row[c]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(r);
            item.iSubItem = static_cast<int>(c);
            item.pszText = text.data();
            SendMessageW(list, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    m_updating = false;
}

void COptionPage02::SelectRow(int listId, std::optional<size_t> row) {
    HWND list = Item(listId);
    m_updating = true;
    LVITEMW clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    if (row) {
        LVITEMW set{};
        set.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        set.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, *row, reinterpret_cast<LPARAM>(&set));
        SendMessageW(list, LVM_ENSUREVISIBLE, *row, FALSE);
    }
    m_updating = false;
}

std::vector<std::string> COptionPage02::SmartRowFromEdits() const {
    return {ItemText(kServerEditId), ItemText(kCriteriaComboId)};
}

std::vector<std::string> COptionPage02::SweepRowFromEdits() const {
    return {ItemText(kDomainEditId)};
}

void COptionPage02::UpdateButtons() {
    std::optional<size_t> existing;
    bool smartAdd = m_smart.CanAdd(SmartRowFromEdits(), &existing) == OptionListRows::AddState::Enabled;
    if (existing) SelectRow(kSmartListId, existing); // the identical row is there: show it
    EnableWindow(Item(kSmartAddId), smartAdd);
    EnableWindow(Item(kSmartRemoveId), SelectedRow(Item(kSmartListId)).has_value());
    existing.reset();
    bool sweepAdd = m_sweep.CanAdd(SweepRowFromEdits(), &existing) == OptionListRows::AddState::Enabled;
    if (existing) SelectRow(kSweepListId, existing);
    EnableWindow(Item(kSweepAddId), sweepAdd);
    EnableWindow(Item(kSweepRemoveId), SelectedRow(Item(kSweepListId)).has_value());
}

void COptionPage02::AddSmart() {
    auto row = m_smart.Add(SmartRowFromEdits());
    if (!row) return;
    FillList(kSmartListId, m_smart);
    SelectRow(kSmartListId, row);
    UpdateButtons();
}

void COptionPage02::AddSweep() {
    auto row = m_sweep.Add(SweepRowFromEdits());
    if (!row) return;
    FillList(kSweepListId, m_sweep);
    SelectRow(kSweepListId, row);
    UpdateButtons();
}

void COptionPage02::RemoveSelected(int listId) {
    OptionListRows& rows = listId == kSmartListId ? m_smart : m_sweep;
    auto selected = SelectedRow(Item(listId));
    if (!selected) return;
    auto next = rows.Remove(*selected);
    FillList(listId, rows);
    SelectRow(listId, next);
    OnListSelection(listId);
}

void COptionPage02::OnListSelection(int listId) {
    // The selected row goes into the edits.
    auto row = SelectedRow(Item(listId));
    const OptionListRows& rows = listId == kSmartListId ? m_smart : m_sweep;
    if (row && *row < rows.Rows().size()) {
        const auto& cells = rows.Rows()[*row];
        if (listId == kSmartListId && cells.size() == 2) {
            SetItemTextQuietly(kServerEditId, cells[0]);
            SetItemTextQuietly(kCriteriaComboId, cells[1]);
        } else if (listId == kSweepListId && !cells.empty()) {
            SetItemTextQuietly(kDomainEditId, cells[0]);
        }
    }
    UpdateButtons();
}

void COptionPage02::NormalizeTyped(int id) {
    HWND control = Item(id);
    HWND edit = control;
    if (id == kCriteriaComboId) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        if (GetComboBoxInfo(control, &info) && info.hwndItem) edit = info.hwndItem;
    }
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::string text = ItemText(id);
    EditedText fixed =
        id == kCriteriaComboId ? NormalizeCriteriaInput(text, end) : NormalizeSweepInput(text, end);
    if (fixed.text == text) return;
    SetItemTextQuietly(id, fixed.text);
    // The "." goes in front: the caret stays behind what was typed.
    DWORD caret = end + 1;
    SendMessageW(edit, EM_SETSEL, caret, caret);
}

bool COptionPage02::OnCommand(int id, int code, HWND) {
    if (m_updating) return true;
    switch (id) {
    case kServerEditId:
        if (code == EN_CHANGE) UpdateButtons();
        break;
    case kCriteriaComboId:
        if (code == CBN_EDITCHANGE) NormalizeTyped(id);
        if (code == CBN_EDITCHANGE || code == CBN_SELCHANGE) {
            if (code == CBN_SELCHANGE) {
                // The edit takes the chosen entry only after this notification.
                LRESULT sel = SendMessageW(Item(id), CB_GETCURSEL, 0, 0);
                if (sel >= 0) {
                    wchar_t text[64] = {};
                    SendMessageW(Item(id), CB_GETLBTEXT, static_cast<WPARAM>(sel),
                                 reinterpret_cast<LPARAM>(text));
                    SetItemTextQuietly(id, fw::ToUtf8(text));
                }
            }
            UpdateButtons();
        }
        break;
    case kDomainEditId:
        if (code == EN_CHANGE) {
            NormalizeTyped(id);
            UpdateButtons();
        }
        break;
    case kSmartAddId:
        AddSmart();
        break;
    case kSweepAddId:
        AddSweep();
        break;
    case kSmartRemoveId:
        RemoveSelected(kSmartListId);
        break;
    case kSweepRemoveId:
        RemoveSelected(kSweepListId);
        break;
    case IDOK: // Enter in an edit adds its row
        if (GetFocus() == Item(kDomainEditId))
            AddSweep();
        else
            AddSmart();
        break;
    default:
        return false;
    }
    return true;
}

INT_PTR COptionPage02::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!m_updating && header && header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED))
                OnListSelection(static_cast<int>(header->idFrom));
        }
        return TRUE;
    }
    return CPage::DialogProc(msg, wParam, lParam);
}

} // namespace query
