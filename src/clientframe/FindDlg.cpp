#include "clientframe/FindDlg.h"

#include "resource.h"

#include "framework/Utf.h"
#include "platform/Text.h"

#include <vector>

namespace clientframe {

namespace {
constexpr std::string_view kSection = "Find";
}

CFindDlg::CFindDlg(platform::ISettings& settings, std::function<void(const Request&)> search,
                   std::function<void()> closed)
    : fw::CDialog(IDD_FIND), m_settings(settings), m_search(std::move(search)), m_closed(std::move(closed)) {}

bool CFindDlg::Show(HWND owner, std::string_view text) {
    m_initialText = std::string(text);
    if (!Hwnd() && !CreateModeless(owner)) return false;
    if (!m_initialText.empty()) SetItemText(IDC_FIND_WHAT, m_initialText);
    ShowWindow(Hwnd(), SW_SHOW);
    SetForegroundWindow(Hwnd());
    SetFocus(Item(IDC_FIND_WHAT));
    SendMessageW(Item(IDC_FIND_WHAT), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    return true;
}

bool CFindDlg::OnInitDialog() {
    SetChecked(IDC_FIND_MATCH_CASE, m_settings.GetInt(kSection, "Match Case", 0) != 0);
    SetChecked(IDC_FIND_WHOLE_WORD, m_settings.GetInt(kSection, "Match Whole Word", 0) != 0);
    // Every search starts downwards, whatever the last one did.
    CheckRadioButton(Hwnd(), IDC_FIND_UP, IDC_FIND_DOWN, IDC_FIND_DOWN);
    HWND box = Item(IDC_FIND_WHAT);
    for (const std::string& entry : ParseRecentList(m_settings.GetString(kSection, "Recent List", "")))
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fw::ToWide(entry).c_str()));
    return true;
}

void CFindDlg::OnOK() {
    Request request;
    request.text = std::string(platform::Trim(ItemText(IDC_FIND_WHAT)));
    request.options.matchCase = IsChecked(IDC_FIND_MATCH_CASE);
    request.options.wholeWord = IsChecked(IDC_FIND_WHOLE_WORD);
    request.options.down = !IsChecked(IDC_FIND_UP);
    if (!request.text.empty()) {
        std::vector<std::string> recent = ParseRecentList(m_settings.GetString(kSection, "Recent List", ""));
        AddRecentSearch(recent, request.text);
        (void)m_settings.WriteString(kSection, "Recent List", FormatRecentList(recent));
        HWND box = Item(IDC_FIND_WHAT);
        SendMessageW(box, CB_RESETCONTENT, 0, 0);
        for (const std::string& entry : recent)
            SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fw::ToWide(entry).c_str()));
        SetItemText(IDC_FIND_WHAT, request.text);
    }
    (void)m_settings.WriteInt(kSection, "Match Case", request.options.matchCase ? 1 : 0);
    (void)m_settings.WriteInt(kSection, "Match Whole Word", request.options.wholeWord ? 1 : 0);
    (void)m_settings.WriteInt(kSection, "Direction", request.options.down ? 1 : 0);
    if (!request.text.empty() && m_search) m_search(request);
}

void CFindDlg::OnFinalDestroy() {
    if (m_closed) m_closed();
}

} // namespace clientframe
