// The commands every client view offers beyond the run and the edit basics: Select All, Clear,
// Clear Output, the view font, the address history, Clear Recent List, Clear History, "Use in",
// the hosts files and Edit File, Select File, Find and Find Next, Save, and the help links. Which
// commands the view handles (and so which the frame may enable) is decided here too.
#include "clientframe/SDIView.h"

#include "resource.h"

#include "clientframe/FindDlg.h"
#include "clientframe/PrintJob.h"
#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/HistoryText.h"
#include "clientframe/core/ViewCommands.h"
#include "framework/Clipboard.h"
#include "framework/CommonDialogs.h"
#include "framework/Controls.h"
#include "framework/Utf.h"
#include "platform/FileSystem.h"
#include "platform/GeneralSettings.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "platform/Version.h"

#include <commdlg.h>
#include <richedit.h>

namespace clientframe {

namespace {

bool IsVisible(HWND hwnd) {
    return hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE);
}

// The edit window that holds the text of an address field: the combo box's edit, or the field.
HWND EditOfField(HWND field) {
    if (!field) return nullptr;
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (GetComboBoxInfo(field, &info) && info.hwndItem) return info.hwndItem;
    return field;
}

// The rich edit's text as its character positions count it (a line ends in CR alone).
std::wstring PaneText(CMyRichEditCtrl& pane) {
    pane.Flush();
    GETTEXTLENGTHEX gl{GTL_NUMCHARS | GTL_PRECISE, 1200};
    LRESULT n = SendMessageW(pane.Hwnd(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gl), 0);
    if (n <= 0) return {};
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GETTEXTEX gt{};
    gt.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    gt.flags = GT_DEFAULT;
    gt.codepage = 1200;
    LRESULT got = SendMessageW(pane.Hwnd(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gt),
                               reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

CHARRANGE PaneSelection(HWND pane) {
    CHARRANGE range{};
    SendMessageW(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
}

int SelectedRow(HWND list) {
    int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (row < 0 ||
        !(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED))
        row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return row;
}

void SelectOnlyRow(HWND list, int row) {
    LVITEMW clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    LVITEMW set{};
    set.state = set.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&set));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

std::string LoadResourceString(UINT id) {
    const wchar_t* text = nullptr;
    int n = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 && text ? fw::ToUtf8(std::wstring_view(text, static_cast<size_t>(n))) : std::string();
}

bool IsExistingFile(std::string_view path) {
    if (path.empty()) return false;
    DWORD attrs = GetFileAttributesW(fw::ToWide(path).c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DIRECTORY);
}

// The last-used file setting of an address field.
const platform::settings::StringKey* LastFileKey(int field) {
    switch (field) {
    case kHostField:
    case kServerField:
        return &platform::settings::kLastHostFile;
    case kQueryField:
        return &platform::settings::kLastQueryFile;
    case kPortField:
        return &platform::settings::kLastPortFile;
    default:
        return nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Which commands the view carries out

bool CSDIView::HandlesCommand(int id) const {
    if (id >= ID_HISTORY_FIRST && id <= ID_HISTORY_LAST) return true;
    if (KindOfUseInCommand(id)) return true;
    switch (id) {
    case ID_CLIENT_GO:
    case ID_CLIENT_STOP:
    case ID_NEW_BUTTON:
    case ID_TRANSFORM_BUTTON:
    case ID_EDIT_COPY:
    case ID_CONTEXT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE:
    case ID_EDIT_DELETE:
    case ID_EDIT_SELECT_ALL:
    case ID_EDIT_CLEAR:
    case ID_OPTIONS_CLEAR_OUTPUT:
    case ID_OPTIONS_FONT:
    case ID_HISTORY_BUTTON:
    case ID_CLEAR_RECENT_LIST:
    case ID_CLEAR_HISTORY:
    case ID_EDIT_HOSTS_FILE:
    case ID_CONTEXT_EDIT_HOSTS_FILE:
    case ID_EDIT_LMHOSTS_FILE:
    case ID_CONTEXT_EDIT_LMHOSTS_FILE:
    case ID_EDIT_FILE:
    case ID_EDIT_SELECT_FILE:
    case ID_EDIT_FIND:
    case ID_EDIT_FIND_NEXT:
    case ID_FILE_SAVE:
    case ID_FILE_PAGE_SETUP:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_HELP_FEEDBACK:
    case ID_HELP_REPORT_PROBLEM:
    case ID_HELP_HOMEPAGE:
        return true;
    default:
        return false;
    }
}

CSDIView::CommandState CSDIView::GetCommandState(int id) const {
    CommandState state;
    state.enabled = HandlesCommand(id);
    if (!state.enabled) return state;
    switch (id) {
    case ID_CLIENT_GO:
        state.enabled = !m_running;
        break;
    case ID_CLIENT_STOP:
        state.enabled = m_running;
        break;
    case ID_EDIT_CLEAR:
        state.enabled = !m_running && HasOutputToClear();
        break;
    case ID_OPTIONS_FONT:
        state.enabled = !m_running && m_textPane && IsVisible(m_textPane->Hwnd());
        break;
    case ID_OPTIONS_CLEAR_OUTPUT:
        state.checked = m_clearOutputOnGo;
        break;
    case ID_FILE_PAGE_SETUP:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
        state.enabled = m_host && m_host->Printer();
        break;
    case ID_EDIT_FIND:
    case ID_EDIT_FIND_NEXT:
        state.enabled = HasSearchablePane();
        break;
    default:
        break;
    }
    return state;
}

void CSDIView::UpdateMenuPopup(HMENU popup) {
    CheckMenuItem(popup, ID_OPTIONS_CLEAR_OUTPUT,
                  MF_BYCOMMAND | (m_clearOutputOnGo ? MF_CHECKED : MF_UNCHECKED));
}

bool CSDIView::OnSharedCommand(int id) {
    if (id >= ID_HISTORY_FIRST && id <= ID_HISTORY_LAST) {
        InsertHistoryEntry(id - ID_HISTORY_FIRST);
        return true;
    }
    if (KindOfUseInCommand(id)) {
        UseIn(id);
        return true;
    }
    switch (id) {
    case ID_EDIT_SELECT_ALL:
        EditSelectAll();
        return true;
    case ID_EDIT_CLEAR:
        if (GetCommandState(id).enabled) ClearOutput();
        return true;
    case ID_OPTIONS_CLEAR_OUTPUT:
        m_clearOutputOnGo = !m_clearOutputOnGo;
        return true;
    case ID_OPTIONS_FONT:
        if (GetCommandState(id).enabled) ChooseViewFont();
        return true;
    case ID_HISTORY_BUTTON: {
        // A click on the button itself opens the menu as its arrow does.
        POINT pt{};
        GetCursorPos(&pt);
        ShowHistoryMenu({pt.x, pt.y, pt.x, pt.y});
        return true;
    }
    case ID_CLEAR_RECENT_LIST:
        ClearRecentList();
        return true;
    case ID_CLEAR_HISTORY:
        if (m_host) m_host->ClearHistory();
        return true;
    case ID_EDIT_HOSTS_FILE:
    case ID_CONTEXT_EDIT_HOSTS_FILE:
    case ID_EDIT_LMHOSTS_FILE:
    case ID_CONTEXT_EDIT_LMHOSTS_FILE: {
        EditCopy();
        const bool lm = id == ID_EDIT_LMHOSTS_FILE || id == ID_CONTEXT_EDIT_LMHOSTS_FILE;
        EditWithTextEditor(Settings().GetString(
            "Settings", lm ? platform::settings::kLMHostsFileKey : platform::settings::kHostsFileKey, ""));
        return true;
    }
    case ID_EDIT_FILE:
        EditFile();
        return true;
    case ID_EDIT_SELECT_FILE:
        SelectFile();
        return true;
    case ID_EDIT_FIND:
        if (HasSearchablePane()) OpenFindDialog();
        return true;
    case ID_EDIT_FIND_NEXT:
        if (!HasSearchablePane()) return true;
        if (m_search.text.empty())
            OpenFindDialog();
        else
            FindNext(false);
        return true;
    case ID_FILE_SAVE:
        SaveOutput();
        return true;
    case ID_FILE_PAGE_SETUP:
        if (GetCommandState(id).enabled) PageSetup();
        return true;
    case ID_FILE_PRINT:
        if (GetCommandState(id).enabled) PrintOutput();
        return true;
    case ID_FILE_PRINT_PREVIEW:
        if (GetCommandState(id).enabled) ShowPrintPreview();
        return true;
    case ID_HELP_FEEDBACK:
    case ID_HELP_REPORT_PROBLEM:
        if (m_host) {
            const std::string address =
                Settings().GetString("Version", platform::settings::kEmailKey, LoadResourceString(IDS_EMAIL));
            m_host->ShellOpen(FeedbackMailLink(address, id == ID_HELP_REPORT_PROBLEM, VANTORIX_VERSION_TEXT,
                                               VANTORIX_BUILD_DATE, VANTORIX_BUILD_NUMBER),
                              "");
        }
        return true;
    case ID_HELP_HOMEPAGE:
        if (m_host)
            m_host->ShellOpen(Settings().GetString("Version", platform::settings::kHomepageKey,
                                                   LoadResourceString(IDS_HOMEPAGE)),
                              "");
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Selection, Clear

std::string CSDIView::SelectionText() const {
    int focused = GetFocusedControl();
    if (focused == kTextPaneId && m_textPane) {
        CHARRANGE range = PaneSelection(m_textPane->Hwnd());
        if (range.cpMax <= range.cpMin) return {};
        std::wstring text(static_cast<size_t>(range.cpMax - range.cpMin) + 1, L'\0');
        LRESULT n = SendMessageW(m_textPane->Hwnd(), EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(n > 0 ? n : 0));
        return fw::ToUtf8(text);
    }
    if (focused == kReportList1Id || focused == kReportList2Id) {
        CReportList* list = focused == kReportList2Id ? m_list2.get() : m_list1.get();
        int row = list ? SelectedRow(list->ListHwnd()) : -1;
        return row >= 0 ? list->Cell(static_cast<size_t>(row), 0) : std::string();
    }
    if (IsAddressField(focused)) {
        HWND edit = EditOfField(m_host->FieldWindow(focused));
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        std::wstring wide = fw::ToWide(fw::CControl(edit).Text());
        if (start >= end || end > wide.size()) return {};
        return fw::ToUtf8(std::wstring_view(wide).substr(start, end - start));
    }
    return {};
}

void CSDIView::EditSelectAll() {
    int focused = GetFocusedControl();
    if (focused == kTextPaneId && m_textPane) {
        m_textPane->Flush();
        CHARRANGE all{0, -1};
        SendMessageW(m_textPane->Hwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    } else if (focused == kReportList1Id || focused == kReportList2Id) {
        CReportList* list = focused == kReportList2Id ? m_list2.get() : m_list1.get();
        if (!list) return;
        list->Flush();
        LVITEMW all{};
        all.state = all.stateMask = LVIS_SELECTED;
        SendMessageW(list->ListHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(&all));
    } else if (IsAddressField(focused)) {
        SendMessageW(EditOfField(m_host->FieldWindow(focused)), EM_SETSEL, 0, -1);
    }
}

bool CSDIView::CopyToClipboard(std::string_view text) const {
    if (fw::CopyTextToClipboard(Hwnd(), text)) return true;
    VX_TRACE("CopyToClipboard() (#%d: Internal Error)", __LINE__);
    return false;
}

bool CSDIView::HasOutputToClear() const {
    if (m_textPane && m_textPane->TextLength() > 0) return true;
    if (m_secondText && m_secondText->TextLength() > 0) return true;
    for (const CReportList* list : {m_list1.get(), m_list2.get()})
        if (list && list->RowCount() > 0) return true;
    return false;
}

void CSDIView::ClearOutput() {
    for (CMyRichEditCtrl* pane : {m_textPane.get(), m_secondText.get()})
        if (pane) pane->Clear();
    for (CReportList* list : {m_list1.get(), m_list2.get()})
        if (list) list->DeleteAllRows();
}

// ---------------------------------------------------------------------------------------------
// Font

void CSDIView::ApplyFont() {
    const ViewFont font = FontOrDefault(m_fontSetting);
    const LOGFONTW lf = LogFontOf(font);
    m_font.reset(CreateFontIndirectW(&lf));
    for (CMyRichEditCtrl* pane : {m_textPane.get(), m_secondText.get()}) {
        if (!pane || !pane->Hwnd()) continue;
        pane->Flush();
        SendMessageW(pane->Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), TRUE);
        CHARFORMAT2W cf{};
        cf.cbSize = sizeof(cf);
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = static_cast<COLORREF>(font.colour);
        SendMessageW(pane->Hwnd(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
        SendMessageW(pane->Hwnd(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    }
}

void CSDIView::ChooseViewFont() {
    const ViewFont current = FontOrDefault(m_fontSetting);
    LOGFONTW lf = LogFontOf(current);
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = m_host ? m_host->FrameWindow() : Hwnd();
    cf.lpLogFont = &lf;
    cf.rgbColors = static_cast<COLORREF>(current.colour);
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontW(&cf)) return;
    ViewFont chosen;
    chosen.colour = static_cast<long>(cf.rgbColors);
    chosen.fields = {lf.lfHeight,        lf.lfWidth,        lf.lfEscapement,    lf.lfOrientation,
                     lf.lfWeight,        lf.lfItalic,       lf.lfUnderline,     lf.lfStrikeOut,
                     lf.lfCharSet,       lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,
                     lf.lfPitchAndFamily};
    lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
    chosen.faceName = fw::ToUtf8(lf.lfFaceName);
    const std::string setting = FormatFontSetting(chosen);
    if (!ParseFontSetting(setting)) return; // a face name we could not read back
    m_fontSetting = setting;
    if (const ClientKind* kind = FindClientKind(m_kind))
        (void)Settings().WriteString(kind->name, platform::settings::kFontKey, m_fontSetting);
    ApplyFont();
}

// ---------------------------------------------------------------------------------------------
// History and recent lists

void CSDIView::ShowHistoryMenu(const RECT& anchor) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (int i = 0; i <= ID_HISTORY_LAST - ID_HISTORY_FIRST; ++i) {
        std::optional<std::string> entry = m_host ? m_host->HistoryEntry(i) : std::nullopt;
        if (!entry) break;
        std::string text = platform::Format("&%d %s", (i + 1) % 10, entry->c_str());
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(ID_HISTORY_FIRST + i), fw::ToWide(text).c_str());
    }
    if (GetMenuItemCount(menu) == 0) AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, L"(empty)");
    TrackMenuUnder(menu, anchor);
}

void CSDIView::InsertHistoryEntry(int position) {
    int focused = GetFocusedControl();
    if (!IsAddressField(focused)) return;
    const std::string entry = GetHistoryData(position);
    if (entry.empty()) return;
    AddHistoryData(entry); // it moves to the top
    HWND edit = EditOfField(m_host->FieldWindow(focused));
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(fw::ToWide(entry).c_str()));
    ReadAddressBar();
}

void CSDIView::ClearRecentList() {
    int focused = GetFocusedControl();
    if (!IsAddressField(focused) || !m_host) return;
    const bool hostList = focused == kHostField || focused == kServerField;
    if (!hostList && focused != kQueryField && focused != kPortField) return;
    (hostList ? m_hostList : m_queryList).clear();
    for (int id : FieldIds()) {
        const bool same =
            hostList ? (id == kHostField || id == kServerField) : (id == kQueryField || id == kPortField);
        if (!same) continue;
        HWND field = m_host->FieldWindow(id);
        if (!field) continue;
        // Emptying the list must not empty the field's text.
        const std::string text = FieldText(id);
        SendMessageW(field, CB_RESETCONTENT, 0, 0);
        SetFieldText(id, text);
    }
}

// ---------------------------------------------------------------------------------------------
// Use in

void CSDIView::UseIn(int command) {
    // The selection itself, never the newest history entry: that may be another client's host.
    const std::string selection = SelectionText();
    EditCopy();
    std::optional<std::string> line = UseInCommandLine(command, selection);
    std::optional<int> kind = KindOfUseInCommand(command);
    if (!line || !kind || !m_host) return;
    // The key state of this thread's input, or the keyboard's now: a command sent while Shift is
    // held (a menu item chosen with Shift down) counts either way.
    if (GetKeyState(VK_SHIFT) < 0 || GetAsyncKeyState(VK_SHIFT) < 0)
        m_host->StartClient(*line);
    else
        m_host->TransformTo(*kind, *line);
}

// ---------------------------------------------------------------------------------------------
// Files

void CSDIView::EditWithTextEditor(std::string_view file) {
    if (!m_host) return;
    std::string editor = Settings().GetString("Settings", platform::settings::kTextEditorKey, "notepad.exe");
    if (editor.empty()) editor = "notepad.exe";
    std::string parameter(file);
    if (parameter.find(' ') != std::string::npos) parameter = "\"" + parameter + "\"";
    m_host->ShellOpen(editor, parameter);
}

void CSDIView::EditFile() {
    std::string file(platform::Trim(SelectionText()));
    int focused = GetFocusedControl();
    // The address field's menu offers Edit File when the whole field names a file.
    if (!IsExistingFile(file) && IsAddressField(focused))
        file = std::string(platform::Trim(FieldText(focused)));
    if (IsExistingFile(file)) EditWithTextEditor(file);
}

void CSDIView::SelectFile() {
    int field = GetFocusedControl();
    if (!IsAddressField(field)) {
        const ClientKind* kind = FindClientKind(m_kind);
        if (!kind || kind->addressFields.empty()) return;
        field = kind->addressFields[0].controlId;
    }
    const platform::settings::StringKey* lastKey = LastFileKey(field);
    if (!lastKey) return;
    std::string start(platform::Trim(FieldText(field)));
    if (!IsExistingFile(start)) start = platform::settings::Read(Settings(), *lastKey);
    fw::FileDialogRequest request;
    request.title = "Select File";
    request.filter = kSelectFileFilter;
    request.initialPath = start;
    request.filterIndex = SelectFileFilterIndex(start);
    std::optional<std::string> chosen = fw::AskOpenFile(m_host ? m_host->FrameWindow() : Hwnd(), request);
    if (!chosen) return;
    SetFieldText(field, *chosen);
    (void)Settings().WriteString(lastKey->section, lastKey->key, *chosen);
    ReadAddressBar();
}

void CSDIView::SaveOutput() {
    static const wchar_t kFilter[] = L"Text Files (*.txt, *.dat)\0*.txt;*.dat\0All Files (*.*)\0*.*\0\0";
    auto path = AskSavePath(kFilter);
    if (!path) return;
    std::string body;
    if (m_textPane && IsVisible(m_textPane->Hwnd())) {
        for (std::string_view line : platform::SplitLines(m_textPane->Text()))
            body.append(line).append("\r\n");
    } else {
        for (CReportList* list : {m_list1.get(), m_list2.get()}) {
            if (!list || !IsVisible(list->Hwnd())) continue;
            for (size_t r = 0; r < list->RowCount(); ++r) {
                for (int c = 0; c < list->ColumnCount(); ++c)
                    body.append(c ? "\t" : "").append(list->Cell(r, c));
                body.append("\r\n");
            }
            break;
        }
    }
    WriteSavedFile(path->file, "Text File", body);
}

bool CSDIView::WriteSavedFile(const std::wstring& path, std::string_view title, std::string_view body) {
    const std::string target = fw::ToUtf8(path);
    platform::ReplacementFile out;
    if (!out.Open(target, target + ".tmp")) {
        ShowError(CannotCreateFileText(target));
        return false;
    }
    // Until Commit the old file stands; an uncommitted temporary goes with `out`.
    if (!WriteFileHeader(reinterpret_cast<HANDLE>(out.NativeHandle()), title) || !out.Write(body) ||
        !out.Commit()) {
        ShowError(CannotWriteFileText(target));
        return false;
    }
    return true;
}

std::string CannotWriteFileText(std::string_view path) {
    return "Cannot write the file:\r\n" + std::string(path) +
           "\r\nPossible cause:\r\nThe disk might be full! The old file has been kept.";
}

// ---------------------------------------------------------------------------------------------
// Find

bool CSDIView::HasSearchablePane() const {
    if (m_textPane && IsVisible(m_textPane->Hwnd())) return true;
    for (const CReportList* list : {m_list1.get(), m_list2.get()})
        if (list && IsVisible(list->Hwnd())) return true;
    return false;
}

void CSDIView::OpenFindDialog() {
    if (!m_findDialog) {
        m_findDialog = std::make_unique<CFindDlg>(
            Settings(),
            [this](const CFindDlg::Request& request) {
                // A new text searches from the start of the selection, so the selected text itself
                // can be the match; the same text again goes on past the current match.
                const bool newText = request.text != m_search.text;
                m_search = {request.text, request.options.matchCase, request.options.wholeWord,
                            request.options.down};
                FindNext(newText);
            },
            [] {});
    }
    if (!m_findDialog->Show(m_host ? m_host->FrameWindow() : Hwnd(), m_search.text))
        VX_TRACE("CSDIView::OnEditFind() (#%d: Internal Error)", __LINE__);
}

void CSDIView::FindNext(bool fromSelectionStart) {
    const std::wstring pattern = fw::ToWide(m_search.text);
    const SearchOptions options{m_search.matchCase, m_search.wholeWord, m_search.down};
    if (pattern.empty()) return;
    if (m_textPane && IsVisible(m_textPane->Hwnd())) {
        const std::wstring text = PaneText(*m_textPane);
        const CHARRANGE sel = PaneSelection(m_textPane->Hwnd());
        const size_t selStart = static_cast<size_t>(std::max<LONG>(0, std::min(sel.cpMin, sel.cpMax)));
        const size_t selEnd = static_cast<size_t>(std::max<LONG>(0, std::max(sel.cpMin, sel.cpMax)));
        // From just after the current match (just before it, upwards), so Find Next moves on.
        size_t from = options.down ? (fromSelectionStart ? selStart : selEnd)
                                   : (fromSelectionStart ? selEnd : selStart);
        from = std::min(from, text.size());
        if (auto match = FindInText(text, pattern, options, from)) {
            CHARRANGE range{static_cast<LONG>(match->start), static_cast<LONG>(match->start + match->length)};
            SendMessageW(m_textPane->Hwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
            SendMessageW(m_textPane->Hwnd(), EM_SCROLLCARET, 0, 0);
            SetStatusText("");
        } else {
            SetStatusText(NotFoundText(options.down ? from == 0 : from >= text.size()));
        }
        return;
    }
    CReportList* list = nullptr;
    for (CReportList* candidate : {m_list1.get(), m_list2.get()})
        if (!list && candidate && IsVisible(candidate->Hwnd())) list = candidate;
    if (!list) return;
    list->Flush();
    const long rows = static_cast<long>(list->RowCount());
    const long selected = SelectedRow(list->ListHwnd());
    long row = options.down ? (selected < 0 ? 0 : selected + (fromSelectionStart ? 0 : 1))
                            : (selected < 0 ? rows - 1 : selected - (fromSelectionStart ? 0 : 1));
    const bool fromBeginning = options.down ? row <= 0 : row >= rows - 1;
    std::vector<std::wstring> cells(static_cast<size_t>(list->ColumnCount()));
    for (; row >= 0 && row < rows; row += options.down ? 1 : -1) {
        for (int c = 0; c < list->ColumnCount(); ++c)
            cells[static_cast<size_t>(c)] = fw::ToWide(list->Cell(static_cast<size_t>(row), c));
        if (RowMatches(cells, pattern, options)) {
            SelectOnlyRow(list->ListHwnd(), static_cast<int>(row));
            SetStatusText("");
            return;
        }
    }
    SetStatusText(NotFoundText(fromBeginning));
}

} // namespace clientframe
