#include "options/OptionPage10.h"

#include "framework/CommonDialogs.h"
#include "framework/Controls.h"
#include "options/core/OptionRules.h"
#include "platform/FileSystem.h"
#include "platform/GeneralSettings.h"
#include "resource.h"

#include <array>

namespace options {
namespace {

namespace gs = platform::settings;

constexpr const char* kDataFilter = "Text Files (*.txt, *.dat)|*.txt;*.dat|All Files (*.*)|*.*||";
constexpr const char* kHostsFilter =
    "Hosts/LMHosts Files (HOSTS*, LMHOSTS*)|hosts*;lmhosts*|All Files (*.*)|*.*||";

constexpr std::array<COptionPage10::BrowseText, 6> kBrowse = {{
    {"Locate your Text Editor ...", "Program Files (*.exe)|*.exe|All Files (*.*)|*.*||"},
    {"Locate your Hosts File ...", kHostsFilter},
    {"Locate your LMHosts File ...", kHostsFilter},
    {"Locate your PortScanner Configuration File ...", kDataFilter},
    {"Locate your Scheduler Configuration File ...", kDataFilter},
    {"Locate your Data File ...", kDataFilter},
}};

constexpr int kFillerOffset = IDC_FILES_FILLER - IDC_FILES_TEXT_EDITOR;

} // namespace

const COptionPage10::BrowseText& COptionPage10::Browse(int fieldOffset) {
    return kBrowse.at(static_cast<size_t>(fieldOffset));
}

COptionPage10::COptionPage10(platform::ISettings& store, std::string programDirectory)
    : CPage(IDD_OPTION_FILES), m_store(store), m_programDirectory(std::move(programDirectory)) {}

bool COptionPage10::OnInitDialog() {
    // 256 items: room for them at once and no redraw per item (each costs under Wine).
    fw::CComboBox filler(Item(IDC_FILES_FILLER));
    filler.Send(WM_SETREDRAW, FALSE);
    filler.Send(CB_INITSTORAGE, FillerChoices().size(), FillerChoices().size() * 5 * sizeof(wchar_t));
    for (const std::string& choice : FillerChoices())
        filler.AddString(choice);
    filler.Send(WM_SETREDRAW, TRUE);
    return false;
}

void COptionPage10::Load(const platform::ISettings& settings) {
    SetItemText(IDC_FILES_TEXT_EDITOR, settings.GetString("Settings", gs::kTextEditorKey, ""));
    SetItemText(IDC_FILES_HOSTS, settings.GetString("Settings", gs::kHostsFileKey, ""));
    SetItemText(IDC_FILES_LMHOSTS, settings.GetString("Settings", gs::kLMHostsFileKey, ""));
    SetItemText(IDC_FILES_PORTSCANNER, settings.GetString("PortScanner", gs::kPortScannerDataFileKey,
                                                          m_programDirectory + "PortScanner.dat"));
    SetItemText(IDC_FILES_SCHEDULER,
                settings.GetString("Scheduler", "Data File", m_programDirectory + "Scheduler.dat"));
    const std::string stored = gs::Read(settings, gs::kIcmpDataFiller);
    const bool isFile = !stored.empty() && platform::FileExists(stored);
    const std::string shown = StoredFiller(stored, isFile);
    fw::CComboBox filler(Item(IDC_FILES_FILLER));
    const int at = isFile ? -1 : filler.FindPrefix(shown);
    if (at >= 0) filler.SetCurSel(at);
    // The stored text itself stays in the field ("0x1" selects 0x10 in the list but stays "0x1").
    SetItemText(IDC_FILES_FILLER, shown);
}

void COptionPage10::Save(platform::ISettings& settings) {
    settings.WriteString("Settings", gs::kTextEditorKey, ItemText(IDC_FILES_TEXT_EDITOR));
    settings.WriteString("Settings", gs::kHostsFileKey, ItemText(IDC_FILES_HOSTS));
    settings.WriteString("Settings", gs::kLMHostsFileKey, ItemText(IDC_FILES_LMHOSTS));
    settings.WriteString("PortScanner", gs::kPortScannerDataFileKey, ItemText(IDC_FILES_PORTSCANNER));
    settings.WriteString("Scheduler", "Data File", ItemText(IDC_FILES_SCHEDULER));
    const std::string typed = ItemText(IDC_FILES_FILLER);
    gs::Write(settings, gs::kIcmpDataFiller,
              StoredFiller(typed, !typed.empty() && platform::FileExists(typed)));
}

bool COptionPage10::OnCommand(int id, int code, HWND) {
    if (id < IDC_FILES_BROWSE_FIRST || id > IDC_FILES_BROWSE_LAST || code != BN_CLICKED) return false;
    OnBrowse(id - IDC_FILES_BROWSE_FIRST);
    return true;
}

void COptionPage10::OnBrowse(int fieldOffset) {
    const int field = IDC_FILES_TEXT_EDITOR + fieldOffset;
    HWND control = Item(field);
    SetFocus(control);
    if (fieldOffset == kFillerOffset)
        SendMessageW(control, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    else
        SendMessageW(control, EM_SETSEL, 0, -1);
    std::string start = ItemText(field);
    // A byte value is no file name.
    if (fieldOffset == kFillerOffset && start.rfind("0x", 0) == 0) start.clear();
    const BrowseText& text = Browse(fieldOffset);
    fw::FileDialogRequest request{text.title, text.filter, start, {}};
    const auto chosen = fw::AskOpenFile(GetAncestor(Hwnd(), GA_ROOT), request);
    if (!chosen) return;
    SetItemText(field, *chosen);
    Save(m_store);
}

} // namespace options
