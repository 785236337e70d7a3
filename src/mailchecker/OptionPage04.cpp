// The new-mail notification page: settings in, settings out, and the rules of which control is
// enabled.
#include "mailchecker/OptionPage04.h"

#include "framework/CommonDialogs.h"
#include "framework/Utf.h"
#include "mailchecker/core/MailAccounts.h"
#include "resource.h"

#include <mmsystem.h>

#include <array>
#include <string>

namespace mailchecker {

namespace {

constexpr std::array<const char*, 3> kChoices = {"MailChecker", "Custom Program 1", "Custom Program 2"};
constexpr const char* kSoundFilter = "Sound Files (*.wav)|*.wav|All Files (*.*)|*.*||";
constexpr const char* kProgramFilter = "Program Files (*.exe)|*.exe|All Files (*.*)|*.*||";

std::string ProgramKey(int n, const char* suffix) {
    return "Custom Program " + std::to_string(n) + suffix;
}

} // namespace

COptionPage04::COptionPage04() : CPage(IDD_OPTION_MAIL) {}

bool COptionPage04::OnInitDialog() {
    for (int combo : {kLeftClickId, kStartChoiceId})
        for (const char* choice : kChoices) {
            const std::wstring text = fw::ToWide(choice);
            SendMessageW(Item(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    return false;
}

void COptionPage04::SelectChoice(int comboId, const std::string& text) {
    const std::wstring wide = fw::ToWide(text);
    LRESULT at = SendMessageW(Item(comboId), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(wide.c_str()));
    SendMessageW(Item(comboId), CB_SETCURSEL, static_cast<WPARAM>(at == CB_ERR ? 0 : at), 0);
}

std::string COptionPage04::Choice(int comboId) const {
    const LRESULT at = SendMessageW(Item(comboId), CB_GETCURSEL, 0, 0);
    return at >= 0 && static_cast<size_t>(at) < kChoices.size() ? kChoices[static_cast<size_t>(at)]
                                                                : kChoices[0];
}

void COptionPage04::Load(const platform::ISettings& settings) {
    SetChecked(kTrayIconId, settings.GetInt(kSection, "Tray Icon", 1) != 0);
    SelectChoice(kLeftClickId, settings.GetString(kSection, "Left Click On Tray Icon", "MailChecker"));
    const std::string start = settings.GetString(kSection, "Start Program", "");
    SetChecked(kStartId, !start.empty());
    SelectChoice(kStartChoiceId, start);
    SetChecked(kPlaySoundId, settings.GetInt(kSection, "Play Sound File", 0) != 0);
    SetItemText(kSoundFileId, settings.GetString(kSection, "Sound File", ""));
    for (int n : {1, 2}) {
        const int base = n == 1 ? kProgram1Id : kProgram2Id;
        SetItemText(base, settings.GetString(kSection, ProgramKey(n, ""), ""));
        SetItemText(base + 2, settings.GetString(kSection, ProgramKey(n, " Directory"), ""));
        SetItemText(base + 3, settings.GetString(kSection, ProgramKey(n, " Parameters"), ""));
    }
    UpdateEnabling();
}

void COptionPage04::Save(platform::ISettings& settings) {
    settings.WriteInt(kSection, "Tray Icon", IsChecked(kTrayIconId) ? 1 : 0);
    settings.WriteString(kSection, "Left Click On Tray Icon", Choice(kLeftClickId));
    settings.WriteString(kSection, "Start Program", IsChecked(kStartId) ? Choice(kStartChoiceId) : "");
    settings.WriteInt(kSection, "Play Sound File", IsChecked(kPlaySoundId) ? 1 : 0);
    settings.WriteString(kSection, "Sound File", ItemText(kSoundFileId));
    for (int n : {1, 2}) {
        const int base = n == 1 ? kProgram1Id : kProgram2Id;
        settings.WriteString(kSection, ProgramKey(n, ""), ItemText(base));
        settings.WriteString(kSection, ProgramKey(n, " Directory"), ItemText(base + 2));
        settings.WriteString(kSection, ProgramKey(n, " Parameters"), ItemText(base + 3));
    }
}

void COptionPage04::UpdateEnabling() {
    // A combo that is switched off shows its first item again.
    const bool tray = IsChecked(kTrayIconId), start = IsChecked(kStartId), sound = IsChecked(kPlaySoundId);
    EnableItem(kLeftClickId, tray);
    if (!tray) SendMessageW(Item(kLeftClickId), CB_SETCURSEL, 0, 0);
    EnableItem(kStartChoiceId, start);
    if (!start) SendMessageW(Item(kStartChoiceId), CB_SETCURSEL, 0, 0);
    for (int id : {kSoundFileId, kSoundBrowseId, kSoundTestId})
        EnableItem(id, sound);
}

void COptionPage04::Browse(int editId, const char* title, const char* filter) {
    const std::string start = ItemText(editId);
    fw::FileDialogRequest request{title, filter, start, {}};
    if (const auto chosen = fw::AskOpenFile(GetAncestor(Hwnd(), GA_ROOT), request))
        SetItemText(editId, *chosen);
}

void COptionPage04::TestSound() {
    const std::string file = ItemText(kSoundFileId);
    if (file.empty()) {
        MessageBeep(MB_OK);
        return;
    }
    PlaySoundW(fw::ToWide(file).c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

bool COptionPage04::OnCommand(int id, int code, HWND) {
    switch (id) {
    case kTrayIconId:
    case kStartId:
    case kPlaySoundId:
        if (code == BN_CLICKED) UpdateEnabling();
        return true;
    case kSoundBrowseId:
        Browse(kSoundFileId, "Locate Sound File ...", kSoundFilter);
        return true;
    case kSoundTestId:
        TestSound();
        return true;
    case kProgram1Id + 1:
        Browse(kProgram1Id, "Locate Custom Program 1 ...", kProgramFilter);
        return true;
    case kProgram2Id + 1:
        Browse(kProgram2Id, "Locate Custom Program 2 ...", kProgramFilter);
        return true;
    default:
        return false;
    }
}

} // namespace mailchecker
