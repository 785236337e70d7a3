#include "portscanner/OptionPage03.h"

#include "framework/SystemTime.h"
#include "framework/Trace.h"
#include "framework/Utf.h"
#include "platform/FileSystem.h"
#include "portscanner/PortConfigFile.h"
#include "portscanner/core/ScanReport.h"
#include "resource.h"

#include <prsht.h>

using namespace portscanner;

COptionPage03::COptionPage03(std::string configPath) : m_path(std::move(configPath)) {}

COptionPage03::~COptionPage03() {
    if (m_hwnd && IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

HWND COptionPage03::Create(HWND parent) {
    CreateParams params{0, this};
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PORTSCANNER_CONFIG), parent,
                              PageProc, reinterpret_cast<LPARAM>(&params));
}

INT_PTR CALLBACK COptionPage03::PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    try {
        if (msg == WM_INITDIALOG) {
            // Create passes a CreateParams (dwSize 0); a property sheet passes its page description
            // (dwSize never 0), whose lParam is the page.
            COptionPage03* page = nullptr;
            if (lParam) {
                if (reinterpret_cast<const CreateParams*>(lParam)->dwSize == 0)
                    page = reinterpret_cast<const CreateParams*>(lParam)->page;
                else
                    page = reinterpret_cast<COptionPage03*>(
                        reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
            }
            SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(page));
            if (page) page->m_hwnd = hwnd;
        }
        auto* page = reinterpret_cast<COptionPage03*>(GetWindowLongPtrW(hwnd, DWLP_USER));
        if (!page) return FALSE;
        INT_PTR result = page->OnMessage(msg, wParam, lParam);
        if (msg == WM_NCDESTROY) page->m_hwnd = nullptr;
        return result;
    } catch (...) {
        fw::TraceCaught("COptionPage03::PageProc()");
        return FALSE;
    }
}

INT_PTR COptionPage03::OnMessage(UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        OnInit();
        return FALSE; // the focus is set
    case WM_COMMAND:
        if (!m_filling) OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------

std::string COptionPage03::ItemText(int id) const {
    HWND item = GetDlgItem(m_hwnd, id);
    int n = item ? GetWindowTextLengthW(item) : 0;
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    if (n > 0) GetWindowTextW(item, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return fw::ToUtf8(text);
}

void COptionPage03::SetItemText(int id, const std::string& text) {
    m_filling = true;
    SetDlgItemTextW(m_hwnd, id, fw::ToWide(text).c_str());
    m_filling = false;
}

std::optional<std::string> COptionPage03::ReadFile() const {
    if (!platform::FileExists(m_path)) return std::nullopt;
    return platform::ReadWholeFile(m_path);
}

EntryFields COptionPage03::Typed() const {
    EntryFields e;
    e.key = ItemText(IDC_PSCFG_KEY);
    e.action = ItemText(IDC_PSCFG_ACTION);
    e.data = ItemText(IDC_PSCFG_DATA);
    return e;
}

void COptionPage03::OnInit() {
    SendDlgItemMessageW(m_hwnd, IDC_PSCFG_DATA, EM_SETLIMITTEXT, 2048, 0);
    FillKeys();
    Evaluate();
    HWND key = GetDlgItem(m_hwnd, IDC_PSCFG_KEY);
    SetFocus(key);
    SendMessageW(key, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void COptionPage03::FillKeys() {
    HWND combo = GetDlgItem(m_hwnd, IDC_PSCFG_KEY);
    m_filling = true;
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    std::optional<std::string> text = ReadFile();
    if (text)
        for (const std::string& key : ListKeys(*text))
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fw::ToWide(key).c_str()));
    bool any = SendMessageW(combo, CB_GETCOUNT, 0, 0) > 0;
    if (any) SendMessageW(combo, CB_SETCURSEL, 0, 0);
    m_filling = false;
    LoadEntry(any ? ItemText(IDC_PSCFG_KEY) : std::string());
}

void COptionPage03::FillActions(KeyProtocol protocol) {
    if (m_protocol == protocol) return;
    m_protocol = protocol;
    HWND combo = GetDlgItem(m_hwnd, IDC_PSCFG_ACTION);
    m_filling = true;
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (PortAction a : ActionsFor(protocol))
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fw::ToWide(PortActionName(a)).c_str()));
    SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"SEND DATA"));
    m_filling = false;
}

void COptionPage03::LoadEntry(const std::string& key) {
    FillActions(KeyProtocolOf(key));
    std::optional<std::string> text = ReadFile();
    m_loaded = text ? FindEntry(*text, key) : std::nullopt;
    HWND actions = GetDlgItem(m_hwnd, IDC_PSCFG_ACTION);
    m_filling = true;
    if (m_loaded) {
        LRESULT at = SendMessageW(actions, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(fw::ToWide(m_loaded->action).c_str()));
        SendMessageW(actions, CB_SETCURSEL, at == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(at),
                     0);
    } else {
        SendMessageW(actions, CB_SETCURSEL, 0, 0);
    }
    m_filling = false;
    SetItemText(IDC_PSCFG_DATA, m_loaded ? m_loaded->data : std::string());
    Evaluate();
}

void COptionPage03::Evaluate() {
    const EntryFields typed = Typed();
    const ButtonStates b = EvaluateButtons(platform::FileExists(m_path), typed, m_loaded);
    auto enable = [&](int id, bool on) { EnableWindow(GetDlgItem(m_hwnd, id), on ? TRUE : FALSE); };
    enable(IDC_PSCFG_KEY, b.fields);
    enable(IDC_PSCFG_ACTION, b.fields);
    enable(IDC_PSCFG_DATA, b.data);
    enable(IDC_PSCFG_ADD, b.add);
    enable(IDC_PSCFG_UPDATE, b.update);
    enable(IDC_PSCFG_DELETE, b.remove);
    // Why the entry cannot be saved, when the data is the reason.
    std::string hint;
    if (b.fields && IsValidKey(typed.key)) hint = CheckData(typed.action, typed.data).error;
    SetItemText(IDC_PSCFG_HINT, hint);
}

void COptionPage03::OnCommand(int id, int code) {
    switch (id) {
    case IDC_PSCFG_KEY:
        if (code == CBN_SELCHANGE) {
            HWND combo = GetDlgItem(m_hwnd, IDC_PSCFG_KEY);
            LRESULT sel = SendMessageW(combo, CB_GETCURSEL, 0, 0);
            LRESULT len =
                sel == CB_ERR ? CB_ERR : SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0);
            std::wstring key;
            if (len != CB_ERR) {
                key.assign(static_cast<size_t>(len) + 1, L'\0');
                SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel),
                             reinterpret_cast<LPARAM>(key.data()));
                key.resize(static_cast<size_t>(len));
            }
            // The edit part shows the chosen item only after this notification.
            m_filling = true;
            SetWindowTextW(combo, key.c_str());
            m_filling = false;
            LoadEntry(fw::ToUtf8(key));
        } else if (code == CBN_EDITCHANGE) {
            LoadEntry(ItemText(IDC_PSCFG_KEY));
        }
        return;
    case IDC_PSCFG_ACTION:
        if (code == CBN_SELCHANGE) Evaluate();
        return;
    case IDC_PSCFG_DATA:
        if (code == EN_CHANGE) Evaluate();
        return;
    case IDC_PSCFG_ADD:
    case IDC_PSCFG_UPDATE:
    case IDC_PSCFG_DELETE:
        if (code == BN_CLICKED && IsWindowEnabled(GetDlgItem(m_hwnd, id))) Save(id == IDC_PSCFG_DELETE);
        return;
    default:
        return;
    }
}

void COptionPage03::Save(bool remove) {
    std::optional<std::string> text = ReadFile();
    if (!text) return; // a file that cannot be read is never replaced
    const RewriteResult r = RewriteConfig(*text, Typed(), remove, fw::LocalTimeNow());
    if (!r.error.empty()) {
        SetItemText(IDC_PSCFG_HINT, r.error);
        return;
    }
    if (!WriteConfigFile(m_path, r.text)) {
        SetItemText(IDC_PSCFG_HINT, "Cannot write " + ConfigTempPath(m_path) + ": the file is unchanged");
        return;
    }
    HWND combo = GetDlgItem(m_hwnd, IDC_PSCFG_KEY);
    m_filling = true;
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& key : r.keys)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fw::ToWide(key).c_str()));
    if (r.selectIndex) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(*r.selectIndex), 0);
    m_filling = false;
    LoadEntry(r.selectIndex ? r.keys[*r.selectIndex] : std::string());
    if (!r.selectIndex) SetItemText(IDC_PSCFG_KEY, "");
    SetFocus(combo);
}
