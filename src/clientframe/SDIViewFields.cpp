// The view base and the frame's address bar: reading the fields, the address filter, the spin
// fields' limits, the drop-down lists, the focus, the New and Transform drop-down menus, the edit
// commands, and the routing of the frame's commands and notifications.
#include "clientframe/SDIView.h"

#include "resource.h"

#include "clientframe/ViewMessages.h"
#include "clientframe/core/AddressFilter.h"
#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/ParameterLimits.h"
#include "framework/Controls.h"
#include "framework/Utf.h"
#include "platform/Text.h"

#include <commdlg.h>
#include <richedit.h>

namespace clientframe {

namespace {

bool IsHostListField(int id) {
    return id == kHostField || id == kServerField;
}
bool IsQueryListField(int id) {
    return id == kQueryField || id == kPortField;
}

// The edit window that holds the text of a field: the combo box's edit, or the field itself.
HWND EditOf(HWND field) {
    if (!field) return nullptr;
    wchar_t cls[32] = {};
    GetClassNameW(field, cls, 32);
    if (lstrcmpiW(cls, WC_COMBOBOXW) == 0) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        if (GetComboBoxInfo(field, &info)) return info.hwndItem;
    }
    return field;
}

std::string SelectedText(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::string text = fw::CControl(edit).Text();
    std::wstring wide = fw::ToWide(text);
    if (start >= end || end > wide.size()) return {};
    return fw::ToUtf8(std::wstring_view(wide).substr(start, end - start));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Fields of the kind

const std::vector<int>& CSDIView::FieldIds() const {
    if (m_fieldIds.empty()) {
        if (const ClientKind* kind = FindClientKind(m_kind)) {
            for (const auto& f : kind->addressFields)
                m_fieldIds.push_back(f.controlId);
            for (const auto& s : kind->spinFields)
                m_fieldIds.push_back(s.editId);
        }
    }
    return m_fieldIds;
}

bool CSDIView::IsAddressField(int id) const {
    if (const ClientKind* kind = FindClientKind(m_kind))
        for (const auto& f : kind->addressFields)
            if (f.controlId == id) return true;
    return false;
}

std::optional<std::string_view> CSDIView::SpinParameter(int editId) const {
    if (const ClientKind* kind = FindClientKind(m_kind))
        for (const auto& s : kind->spinFields)
            if (s.editId == editId) return s.parameter;
    return std::nullopt;
}

int CSDIView::FieldOwning(HWND window) const {
    if (!window || !m_host) return 0;
    for (int id : FieldIds()) {
        HWND field = m_host->FieldWindow(id);
        if (field && (field == window || IsChild(field, window))) return id;
    }
    return 0;
}

std::string CSDIView::FieldText(int controlId) const {
    HWND field = m_host ? m_host->FieldWindow(controlId) : nullptr;
    return field ? fw::CControl(field).Text() : std::string();
}

void CSDIView::SetFieldText(int controlId, std::string_view text) {
    HWND field = m_host ? m_host->FieldWindow(controlId) : nullptr;
    if (!field) return;
    m_settingField = true;
    if ((GetWindowLongPtrW(field, GWL_STYLE) & 3) == CBS_DROPDOWNLIST) {
        std::wstring wide = fw::ToWide(text);
        SendMessageW(field, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wide.c_str()));
    } else {
        SetWindowTextW(field, fw::ToWide(text).c_str());
    }
    m_settingField = false;
}

// ---------------------------------------------------------------------------------------------
// The address-bar operations

void CSDIView::UpdateAddressLists(bool running) {
    for (CReportList* list : {m_list1.get(), m_list2.get()})
        if (list) list->Enable(!running);
    if (running || !m_host) return;
    for (int id : FieldIds()) {
        if (!IsHostListField(id) && !IsQueryListField(id)) continue;
        HWND field = m_host->FieldWindow(id);
        if (!field || SendMessageW(field, CB_GETCOUNT, 0, 0) > 0) continue;
        for (const auto& entry : platform::SplitList(IsHostListField(id) ? m_hostList : m_queryList))
            SendMessageW(field, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fw::ToWide(entry).c_str()));
    }
}

void CSDIView::ReadListsFromFields() {
    if (!m_host) return;
    bool hostRead = false, queryRead = false;
    for (int id : FieldIds()) {
        bool host = IsHostListField(id);
        if ((!host && !IsQueryListField(id)) || (host ? hostRead : queryRead)) continue;
        HWND field = m_host->FieldWindow(id);
        if (!field) continue;
        std::string list;
        int n = static_cast<int>(SendMessageW(field, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            LRESULT len = SendMessageW(field, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
            if (len <= 0) continue;
            std::wstring item(static_cast<size_t>(len) + 1, L'\0');
            SendMessageW(field, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
            item.resize(static_cast<size_t>(len));
            list += fw::ToUtf8(item) + ";";
        }
        (host ? m_hostList : m_queryList) = std::move(list);
        (host ? hostRead : queryRead) = true;
    }
}

void CSDIView::OnAddressEditChange(int controlId) {
    // Only the host fields: a query such as "user@host" (Finger) must reach the server as typed.
    if (!m_addressFilter || !IsHostListField(controlId)) return;
    std::string text = FieldText(controlId);
    std::string filtered = FilterAddress(text);
    if (filtered == text) return;
    SetFieldText(controlId, filtered);
    HWND field = m_host ? m_host->FieldWindow(controlId) : nullptr;
    int end = static_cast<int>(fw::ToWide(filtered).size());
    if (field) SendMessageW(field, CB_SETEDITSEL, 0, MAKELPARAM(end, end));
}

void CSDIView::ReadAddressBar() {
    const ClientKind* kind = FindClientKind(m_kind);
    if (kind && !kind->addressFields.empty()) {
        m_addressText = FieldText(kind->addressFields[0].controlId);
        m_queryText =
            kind->addressFields.size() > 1 ? FieldText(kind->addressFields[1].controlId) : std::string();
    }
    UpdateTitle();
}

void CSDIView::OnSpinFieldChange(int editId, bool rewrite) {
    auto parameter = SpinParameter(editId);
    if (!parameter) return;
    std::string text = FieldText(editId);
    clientframe::SpinValue value = ClampSpinText(*parameter, text);
    m_spinValues[editId] = value.value;
    if (!rewrite || !value.rewrite) return;
    std::string shown = std::to_string(value.value);
    SetFieldText(editId, shown);
    if (HWND edit = m_host ? m_host->FieldWindow(editId) : nullptr) {
        int end = static_cast<int>(shown.size());
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
    }
}

int CSDIView::SpinValue(int editId) const {
    if (auto it = m_spinValues.find(editId); it != m_spinValues.end()) return it->second;
    auto parameter = SpinParameter(editId);
    return parameter ? ClampSpinText(*parameter, FieldText(editId)).value : 0;
}

void CSDIView::SetSpinValue(int editId, int value) {
    auto parameter = SpinParameter(editId);
    if (!parameter) return;
    int clamped = ClampParameter(*parameter, value);
    m_spinValues[editId] = clamped;
    SetFieldText(editId, std::to_string(clamped));
}

void CSDIView::OnAddressBarNotify(int controlId, int code) {
    if (m_settingField) return; // our own change of the field's text
    if (IsAddressField(controlId)) {
        switch (code) {
        case CBN_EDITCHANGE:
            OnAddressEditChange(controlId);
            ReadAddressBar();
            break;
        case CBN_SELCHANGE: {
            // The edit of the combo box takes the chosen entry only after this notification.
            HWND field = m_host ? m_host->FieldWindow(controlId) : nullptr;
            LRESULT sel = field ? SendMessageW(field, CB_GETCURSEL, 0, 0) : CB_ERR;
            if (sel != CB_ERR && (GetWindowLongPtrW(field, GWL_STYLE) & 3) != CBS_DROPDOWNLIST) {
                LRESULT len = SendMessageW(field, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0);
                if (len >= 0) {
                    std::wstring item(static_cast<size_t>(len) + 1, L'\0');
                    SendMessageW(field, CB_GETLBTEXT, static_cast<WPARAM>(sel),
                                 reinterpret_cast<LPARAM>(item.data()));
                    item.resize(static_cast<size_t>(len));
                    SetFieldText(controlId, fw::ToUtf8(item));
                }
            }
            ReadAddressBar();
            break;
        }
        case CBN_KILLFOCUS:
            ReadAddressBar();
            break;
        default:
            break;
        }
        return;
    }
    if (SpinParameter(controlId)) {
        if (code == EN_CHANGE)
            OnSpinFieldChange(controlId, !FieldText(controlId).empty());
        else if (code == EN_KILLFOCUS)
            OnSpinFieldChange(controlId, true);
    }
}

// ---------------------------------------------------------------------------------------------
// Focus

int CSDIView::GetFocusedControl() const {
    HWND focus = GetFocus();
    if (!focus) return 0;
    if (m_list1 && (focus == m_list1->ListHwnd() || focus == m_list1->Hwnd())) return kReportList1Id;
    if (m_list2 && (focus == m_list2->ListHwnd() || focus == m_list2->Hwnd())) return kReportList2Id;
    if (m_textPane && focus == m_textPane->Hwnd()) return kTextPaneId;
    return FieldOwning(focus);
}

void CSDIView::SetFocusToControl(int controlId) {
    HWND target = nullptr;
    if (controlId == kReportList1Id && m_list1)
        target = m_list1->ListHwnd();
    else if (controlId == kReportList2Id && m_list2)
        target = m_list2->ListHwnd();
    else if (controlId == kTextPaneId && m_textPane)
        target = m_textPane->Hwnd();
    else if (m_host)
        target = m_host->FieldWindow(controlId);
    if (target && IsWindowVisible(target) && IsWindowEnabled(target)) SetFocus(target);
}

void CSDIView::SetFocusToFirstControl() {
    if (!m_host) return;
    for (int id : FieldIds()) {
        HWND field = m_host->FieldWindow(id);
        if (field && IsWindowVisible(field) && IsWindowEnabled(field)) {
            SetFocus(field);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Drop-down menus of the New and Transform buttons

void CSDIView::ShowDropDownMenu(int command, const RECT& anchor) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (const ClientKind& kind : AllClientKinds()) {
        if (kind.transformCommand == 0) continue; // kinds 151 to 160
        bool isNew = command == ID_NEW_BUTTON;
        std::string text = isNew ? NewMenuText(kind.id) : TransformMenuText(kind.id);
        UINT flags = MF_STRING | (!isNew && kind.id == m_kind ? MF_CHECKED : 0);
        AppendMenuW(menu, flags, static_cast<UINT_PTR>(isNew ? kind.newCommand : kind.transformCommand),
                    fw::ToWide(text).c_str());
    }
    TrackMenuUnder(menu, anchor);
}

void CSDIView::ShowChoiceMenu(std::initializer_list<MenuChoice> choices, const RECT& anchor) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (const MenuChoice& c : choices)
        AppendMenuW(menu, MF_STRING | (c.checked ? MF_CHECKED : 0), static_cast<UINT_PTR>(c.command), c.text);
    TrackMenuUnder(menu, anchor);
}

void CSDIView::TrackMenuUnder(HMENU menu, const RECT& anchor) {
    HWND owner = m_host && m_host->FrameWindow() ? m_host->FrameWindow() : Hwnd();
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, anchor.left, anchor.bottom, 0, owner,
                   nullptr);
    DestroyMenu(menu);
}

// ---------------------------------------------------------------------------------------------
// Edit commands

void CSDIView::EditCopy() {
    int focused = GetFocusedControl();
    if (focused == kTextPaneId && m_textPane) {
        CHARRANGE range{};
        SendMessageW(m_textPane->Hwnd(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        if (range.cpMax > range.cpMin) {
            std::wstring text(static_cast<size_t>(range.cpMax - range.cpMin) + 1, L'\0');
            LRESULT n =
                SendMessageW(m_textPane->Hwnd(), EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<size_t>(n > 0 ? n : 0));
            AddHistoryData(fw::ToUtf8(text));
        }
        SendMessageW(m_textPane->Hwnd(), WM_COPY, 0, 0);
    } else if (IsAddressField(focused)) {
        HWND edit = EditOf(m_host->FieldWindow(focused));
        AddHistoryData(SelectedText(edit));
        SendMessageW(edit, WM_COPY, 0, 0);
    } else if (focused == kReportList1Id || focused == kReportList2Id) {
        // The selected rows, a line each, cells separated by tabs.
        CReportList* list = focused == kReportList2Id ? m_list2.get() : m_list1.get();
        std::string text;
        int row = -1;
        while (list && (row = ListView_GetNextItem(list->ListHwnd(), row, LVNI_SELECTED)) >= 0) {
            for (int c = 0; c < list->ColumnCount(); ++c)
                text.append(c ? "\t" : "").append(list->Cell(static_cast<size_t>(row), c));
            text.append("\r\n");
        }
        if (!text.empty()) CopyToClipboard(text);
    }
}

void CSDIView::EditCut() {
    int focused = GetFocusedControl();
    if (IsAddressField(focused)) {
        HWND edit = EditOf(m_host->FieldWindow(focused));
        AddHistoryData(SelectedText(edit));
        SendMessageW(edit, WM_CUT, 0, 0);
    } else if (focused == kTextPaneId && m_textPane) {
        EditCopy();
        SendMessageW(m_textPane->Hwnd(), WM_CLEAR, 0, 0);
    }
}

void CSDIView::EditPaste() {
    int focused = GetFocusedControl();
    if (IsAddressField(focused))
        SendMessageW(EditOf(m_host->FieldWindow(focused)), WM_PASTE, 0, 0);
    else if (focused == kTextPaneId && m_textPane)
        SendMessageW(m_textPane->Hwnd(), WM_PASTE, 0, 0);
}

void CSDIView::EditDelete() {
    int focused = GetFocusedControl();
    if (IsAddressField(focused))
        SendMessageW(EditOf(m_host->FieldWindow(focused)), WM_CLEAR, 0, 0);
    else if (focused == kTextPaneId && m_textPane)
        SendMessageW(m_textPane->Hwnd(), WM_CLEAR, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Routing from the frame

bool CSDIView::OnCommand(int id) {
    switch (id) {
    case ID_CLIENT_GO:
        Go();
        return true;
    case ID_CLIENT_STOP:
        m_stopRequested = true;
        msg::PostQueryFinished(Hwnd());
        return true;
    case ID_EDIT_COPY:
    case ID_CONTEXT_COPY:
        EditCopy();
        return true;
    case ID_EDIT_CUT:
        EditCut();
        return true;
    case ID_EDIT_PASTE:
        EditPaste();
        return true;
    case ID_EDIT_DELETE:
        EditDelete();
        return true;
    default:
        return OnViewCommand(id);
    }
}

bool CSDIView::OnViewCommand(int id) {
    // Derived views carry out their own commands first and hand the rest down to here.
    return OnSharedCommand(id);
}

bool CSDIView::OnFrameCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    // A field's notification comes from the field itself (a tool bar button's click carries the
    // bar's handle instead).
    if (lParam && m_host && m_host->FieldWindow(id) == reinterpret_cast<HWND>(lParam)) {
        OnAddressBarNotify(id, code);
        return true;
    }
    if (id == ID_NEW_BUTTON || id == ID_TRANSFORM_BUTTON) {
        // A click on the button itself opens its menu as the arrow does, under the button.
        RECT anchor{};
        auto bar = reinterpret_cast<HWND>(lParam);
        if (bar &&
            SendMessageW(bar, TB_GETRECT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&anchor))) {
            MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&anchor), 2);
        } else {
            POINT pt{};
            GetCursorPos(&pt);
            anchor = {pt.x, pt.y, pt.x, pt.y};
        }
        ShowDropDownMenu(id, anchor);
        return true;
    }
    return OnCommand(id);
}

std::optional<LRESULT> CSDIView::OnFrameNotify(const NMHDR& header) {
    if (header.code != static_cast<UINT>(TBN_DROPDOWN)) return std::nullopt;
    const auto& tb = reinterpret_cast<const NMTOOLBARW&>(header);
    RECT anchor = tb.rcButton;
    MapWindowPoints(header.hwndFrom, nullptr, reinterpret_cast<POINT*>(&anchor), 2);
    if (tb.iItem == ID_HISTORY_BUTTON) {
        ShowHistoryMenu(anchor);
        return TBDDRET_DEFAULT;
    }
    if (tb.iItem != ID_NEW_BUTTON && tb.iItem != ID_TRANSFORM_BUTTON) {
        if (OnToolbarDropDown(tb.iItem, anchor)) return TBDDRET_DEFAULT;
        return std::nullopt;
    }
    ShowDropDownMenu(tb.iItem, anchor);
    return TBDDRET_DEFAULT;
}

std::optional<CSDIView::SavePath> CSDIView::AskSavePath(const wchar_t* filter,
                                                        const wchar_t* defaultExtension) {
    wchar_t file[MAX_PATH] = L"Results.txt";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = Host() ? Host()->FrameWindow() : Hwnd();
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = defaultExtension;
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    if (!GetSaveFileNameW(&ofn)) return std::nullopt;
    return SavePath{file, ofn.nFilterIndex};
}

std::string CannotCreateFileText(std::string_view path) {
    return "Cannot create the file:\r\n" + std::string(path) +
           "\r\nPossible cause:\r\nThe file might be in use!";
}

} // namespace clientframe
