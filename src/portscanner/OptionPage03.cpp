#include "portscanner/OptionPage03.h"

#include "framework/SystemTime.h"
#include "framework/Utf.h"
#include "platform/FileSystem.h"
#include "portscanner/PortConfigFile.h"
#include "portscanner/core/ScanReport.h"
#include "resource.h"

using namespace portscanner;

COptionPage03::COptionPage03(std::string configPath)
    : CPage(IDD_PORTSCANNER_CONFIG), m_path(std::move(configPath)) {}

bool COptionPage03::OnInitDialog() {
    OnInit();
    return false; // the focus is set
}

bool COptionPage03::OnCommand(int id, int code, HWND) {
    if (!m_filling) OnCommandFromControl(id, code);
    return true;
}

// ---------------------------------------------------------------------------------------------

void COptionPage03::SetItemTextQuietly(int id, const std::string& text) {
    m_filling = true;
    SetItemText(id, text);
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
    SendDlgItemMessageW(Hwnd(), IDC_PSCFG_DATA, EM_SETLIMITTEXT, 2048, 0);
    FillKeys();
    Evaluate();
    HWND key = GetDlgItem(Hwnd(), IDC_PSCFG_KEY);
    SetFocus(key);
    SendMessageW(key, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void COptionPage03::FillKeys() {
    HWND combo = GetDlgItem(Hwnd(), IDC_PSCFG_KEY);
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
    HWND combo = GetDlgItem(Hwnd(), IDC_PSCFG_ACTION);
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
    HWND actions = GetDlgItem(Hwnd(), IDC_PSCFG_ACTION);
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
    SetItemTextQuietly(IDC_PSCFG_DATA, m_loaded ? m_loaded->data : std::string());
    Evaluate();
}

void COptionPage03::Evaluate() {
    const EntryFields typed = Typed();
    const ButtonStates b = EvaluateButtons(platform::FileExists(m_path), typed, m_loaded);
    auto enable = [&](int id, bool on) { EnableWindow(GetDlgItem(Hwnd(), id), on ? TRUE : FALSE); };
    enable(IDC_PSCFG_KEY, b.fields);
    enable(IDC_PSCFG_ACTION, b.fields);
    enable(IDC_PSCFG_DATA, b.data);
    enable(IDC_PSCFG_ADD, b.add);
    enable(IDC_PSCFG_UPDATE, b.update);
    enable(IDC_PSCFG_DELETE, b.remove);
    // Why the entry cannot be saved, when the data is the reason.
    std::string hint;
    if (b.fields && IsValidKey(typed.key)) hint = CheckData(typed.action, typed.data).error;
    SetItemTextQuietly(IDC_PSCFG_HINT, hint);
}

void COptionPage03::OnCommandFromControl(int id, int code) {
    switch (id) {
    case IDC_PSCFG_KEY:
        if (code == CBN_SELCHANGE) {
            HWND combo = GetDlgItem(Hwnd(), IDC_PSCFG_KEY);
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
        if (code == BN_CLICKED && IsWindowEnabled(GetDlgItem(Hwnd(), id))) Save(id == IDC_PSCFG_DELETE);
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
        SetItemTextQuietly(IDC_PSCFG_HINT, r.error);
        return;
    }
    if (!WriteConfigFile(m_path, r.text)) {
        SetItemTextQuietly(IDC_PSCFG_HINT,
                           "Cannot write " + ConfigTempPath(m_path) + ": the file is unchanged");
        return;
    }
    HWND combo = GetDlgItem(Hwnd(), IDC_PSCFG_KEY);
    m_filling = true;
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& key : r.keys)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fw::ToWide(key).c_str()));
    if (r.selectIndex) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(*r.selectIndex), 0);
    m_filling = false;
    LoadEntry(r.selectIndex ? r.keys[*r.selectIndex] : std::string());
    if (!r.selectIndex) SetItemTextQuietly(IDC_PSCFG_KEY, "");
    SetFocus(combo);
}
