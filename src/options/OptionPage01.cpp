#include "options/OptionPage01.h"

#include "framework/Controls.h"
#include "framework/Utf.h"
#include "options/core/OptionRules.h"
#include "platform/GeneralSettings.h"
#include "query/core/TimeClock.h"
#include "resource.h"

#include <string>

namespace options {
namespace {

namespace gs = platform::settings;

constexpr gs::IntKey kSchedulerFlash{"Scheduler", "Flash Tray Icon", 0};
constexpr gs::IntKey kMailCheckerFlash{"MailChecker", "Flash Tray Icon", 1};

struct CheckSetting {
    int control;
    const gs::IntKey* key;
};
constexpr gs::IntKey kTimeFlash = gs::kTimeFlashTrayIcon;
const CheckSetting kChecks[] = {
    {IDC_GENERAL_MOUSE_FOLLOWS_FOCUS, &gs::kMouseFollowsFocus},
    {IDC_GENERAL_TERMINATE, &gs::kTerminateWithLastClient},
    {IDC_GENERAL_ADDRESS_FILTER, &gs::kAddressFilter},
    {IDC_GENERAL_TRAY_ICON, &gs::kTrayIcon},
    {IDC_GENERAL_FLASH_SCHEDULER, &kSchedulerFlash},
    {IDC_GENERAL_FLASH_MAILCHECKER, &kMailCheckerFlash},
    {IDC_GENERAL_FLASH_TIME, &kTimeFlash},
};

} // namespace

COptionPage01::COptionPage01() : CPage(IDD_OPTION_GENERAL) {}

bool COptionPage01::OnInitDialog() {
    fw::CUpDown(Item(IDC_GENERAL_HISTORY_SPIN)).SetRange(kHistoryItemsMin, kHistoryItemsMax);
    fw::CComboBox offset(Item(IDC_GENERAL_OFFSET));
    for (std::string_view choice : kOffsetChoices)
        offset.AddString(choice);
    fw::CComboBox leftClick(Item(IDC_GENERAL_LEFT_CLICK));
    for (std::string_view choice : kLeftClickChoices)
        leftClick.AddString(choice);
    return false; // the options dialog decides where the focus goes
}

void COptionPage01::Load(const platform::ISettings& settings) {
    for (const CheckSetting& c : kChecks)
        SetChecked(c.control, gs::Read(settings, *c.key) != 0);
    // A stored count out of bounds shows as the count that would be stored.
    fw::CUpDown(Item(IDC_GENERAL_HISTORY_SPIN))
        .SetPos(ClampHistoryItems(gs::Read(settings, gs::kHistoryItems)));
    SetItemText(IDC_GENERAL_OFFSET,
                settings.GetString(query::kTimeSection, query::kOffsetKey, query::kOffsetDefault));
    fw::CComboBox leftClick(Item(IDC_GENERAL_LEFT_CLICK));
    const auto index = FindPrefix(std::span<const std::string_view>(kLeftClickChoices),
                                  gs::Read(settings, gs::kLeftClickOnTrayIcon));
    leftClick.SetCurSel(index ? static_cast<int>(*index) : -1);
    EnableTrayControls();
}

std::optional<fw::PageProblem> COptionPage01::Validate() const {
    if (auto problem = OffsetProblem(ItemText(IDC_GENERAL_OFFSET)))
        return fw::PageProblem{IDC_GENERAL_OFFSET, *problem};
    return std::nullopt;
}

void COptionPage01::Save(platform::ISettings& settings) {
    for (const CheckSetting& c : kChecks)
        gs::Write(settings, *c.key, IsChecked(c.control) ? 1 : 0);
    // OK may be pressed while the count's edit still has the focus: clamp here too, not only
    // when the edit loses it.
    gs::Write(settings, gs::kHistoryItems, HistoryItemsFromText(ItemText(IDC_GENERAL_HISTORY_ITEMS)));
    settings.WriteString(query::kTimeSection, query::kOffsetKey, ItemText(IDC_GENERAL_OFFSET));
    gs::Write(settings, gs::kLeftClickOnTrayIcon, ItemText(IDC_GENERAL_LEFT_CLICK));
}

bool COptionPage01::OnCommand(int id, int code, HWND) {
    switch (id) {
    case IDC_GENERAL_HISTORY_ITEMS:
        if (code == EN_KILLFOCUS) ClampHistoryField();
        return code == EN_KILLFOCUS;
    case IDC_GENERAL_TRAY_ICON:
        if (code != BN_CLICKED) return false;
        if (!IsChecked(IDC_GENERAL_TRAY_ICON)) {
            const int answer = MessageBoxW(Hwnd(), fw::ToWide(kHideTrayQuestion).c_str(), L"Vantorix",
                                           MB_YESNO | MB_ICONEXCLAMATION);
            if (answer == IDNO) SetChecked(IDC_GENERAL_TRAY_ICON, true);
        }
        EnableTrayControls();
        return true;
    default:
        return false;
    }
}

void COptionPage01::ClampHistoryField() {
    const std::string typed = ItemText(IDC_GENERAL_HISTORY_ITEMS);
    const int clamped = HistoryItemsFromText(typed);
    if (typed != std::to_string(clamped)) fw::CUpDown(Item(IDC_GENERAL_HISTORY_SPIN)).SetPos(clamped);
}

void COptionPage01::EnableTrayControls() {
    const bool tray = IsChecked(IDC_GENERAL_TRAY_ICON);
    for (int id : {IDC_GENERAL_LEFT_CLICK, IDC_GENERAL_FLASH_SCHEDULER, IDC_GENERAL_FLASH_MAILCHECKER,
                   IDC_GENERAL_FLASH_TIME})
        EnableItem(id, tray);
}

} // namespace options
