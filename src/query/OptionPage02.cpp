// The WhoIs options page: two lists with their edits and buttons, built as child controls.
#include "query/OptionPage02.h"

#include "framework/Controls.h"
#include "framework/Utf.h"

#include <commctrl.h>

namespace query {

namespace {

constexpr wchar_t kPageClass[] = L"VantorixOptionPage02";
constexpr const char* kSection = "WhoIs";
constexpr int kGroupSmart = 1010;
constexpr int kGroupSweep = 1011;

// Dialog units to pixels, from the system's dialog base units.
int DluX(int units) {
    return MulDiv(units, LOWORD(GetDialogBaseUnits()), 4);
}
int DluY(int units) {
    return MulDiv(units, HIWORD(GetDialogBaseUnits()), 8);
}

HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, DWORD exStyle, int id, int x,
           int y, int w, int h) {
    HWND hwnd = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, DluX(x), DluY(y), DluX(w),
                                DluY(h), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    if (hwnd) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fw::DefaultGuiFont()), FALSE);
    return hwnd;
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

bool COptionPage02::Create(HWND parent, const RECT& area, const platform::ISettings& settings) {
    m_smart = SmartListRows(
        ParseSmartList(settings.GetString(kSection, "Smart WhoIs Server List", DefaultSmartListText())));
    m_sweep = SweepListRows(ParseSweepList(settings.GetString(kSection, "Domain Sweep List", "")));
    (void)fw::InitCommonControlsOnce();
    if (!RegisterWindowClass(kPageClass, 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        return false;
    if (!CreateEx(WS_EX_CONTROLPARENT, kPageClass, L"WhoIs", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                  area.left, area.top, area.right - area.left, area.bottom - area.top, parent, nullptr))
        return false;
    CreateControls();
    FillList(kSmartListId, m_smart);
    FillList(kSweepListId, m_sweep);
    UpdateButtons();
    return true;
}

void COptionPage02::CreateControls() {
    HWND page = Hwnd();
    const DWORD listStyle =
        WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
    Child(page, L"BUTTON", L"Smart WhoIs", BS_GROUPBOX, 0, kGroupSmart, 4, 2, 232, 118);
    HWND smart = Child(page, WC_LISTVIEWW, L"", listStyle, 0, kSmartListId, 10, 14, 220, 60);
    Child(page, L"STATIC", L"&Server", 0, 0, 0, 10, 78, 100, 9);
    Child(page, WC_EDITW, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, kServerEditId, 10, 88, 100, 12);
    Child(page, L"STATIC", L"Do&main or Criteria", 0, 0, 0, 116, 78, 100, 9);
    HWND combo = Child(page, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0,
                       kCriteriaComboId, 116, 88, 114, 60);
    Child(page, L"BUTTON", L"&Add", WS_TABSTOP | BS_PUSHBUTTON, 0, kSmartAddId, 10, 103, 50, 13);
    Child(page, L"BUTTON", L"&Remove", WS_TABSTOP | BS_PUSHBUTTON, 0, kSmartRemoveId, 64, 103, 50, 13);

    Child(page, L"BUTTON", L"Domain Sweep", BS_GROUPBOX, 0, kGroupSweep, 4, 124, 232, 96);
    HWND sweep = Child(page, WC_LISTVIEWW, L"", listStyle, 0, kSweepListId, 10, 136, 220, 44);
    Child(page, L"STATIC", L"D&omain", 0, 0, 0, 10, 184, 100, 9);
    Child(page, WC_EDITW, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, kDomainEditId, 10, 194, 100, 12);
    Child(page, L"BUTTON", L"A&dd", WS_TABSTOP | BS_PUSHBUTTON, 0, kSweepAddId, 116, 194, 50, 13);
    Child(page, L"BUTTON", L"R&emove", WS_TABSTOP | BS_PUSHBUTTON, 0, kSweepRemoveId, 170, 194, 50, 13);

    for (HWND list : {smart, sweep})
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // The Domain column is 80 units wide and the Server column takes the rest.
    RECT rc{};
    GetClientRect(smart, &rc);
    const int domainWidth = DluX(80);
    AddColumn(smart, 0, L"Server", std::max(0, static_cast<int>(rc.right) - domainWidth));
    AddColumn(smart, 1, L"Domain", domainWidth);
    GetClientRect(sweep, &rc);
    AddColumn(sweep, 0, L"Domain", static_cast<int>(rc.right));
    for (const wchar_t* preset : {L"<IP Address>", L"<A B>"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(preset));
}

void COptionPage02::Save(platform::ISettings& settings) const {
    settings.WriteString(kSection, "Smart WhoIs Server List", WriteSmartList(SmartListFromRows(m_smart)));
    settings.WriteString(kSection, "Domain Sweep List", WriteSweepList(SweepListFromRows(m_sweep)));
}

std::string COptionPage02::ItemText(int id) const {
    return fw::CControl(Item(id)).Text();
}

void COptionPage02::SetItemText(int id, const std::string& text) {
    m_updating = true;
    fw::CControl(Item(id)).SetText(text);
    m_updating = false;
}

void COptionPage02::FillList(int listId, const OptionListRows& rows) {
    HWND list = Item(listId);
    m_updating = true;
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
            SetItemText(kServerEditId, cells[0]);
            SetItemText(kCriteriaComboId, cells[1]);
        } else if (listId == kSweepListId && !cells.empty()) {
            SetItemText(kDomainEditId, cells[0]);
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
    SetItemText(id, fixed.text);
    // The "." goes in front: the caret stays behind what was typed.
    DWORD caret = end + 1;
    SendMessageW(edit, EM_SETSEL, caret, caret);
}

void COptionPage02::OnCommand(int id, int code) {
    if (m_updating) return;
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
                    SetItemText(id, fw::ToUtf8(text));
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
        break;
    }
}

LRESULT COptionPage02::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!m_updating && header && header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED))
                OnListSelection(static_cast<int>(header->idFrom));
        }
        return 0;
    }
    default:
        return Default(msg, wParam, lParam);
    }
}

} // namespace query
