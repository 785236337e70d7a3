#include "scheduler/TaskWizard.h"

#include "clientframe/core/ViewCommands.h"
#include "framework/CommonDialogs.h"
#include "framework/Controls.h"
#include "framework/Utf.h"
#include "platform/Text.h"
#include "resource.h"

#include <algorithm>

static_assert(IDC_WIZARD_AREA == fw::kWizardArea && IDC_WIZARD_BACK == fw::kWizardBack &&
                  IDC_WIZARD_NEXT == fw::kWizardNext && IDC_WIZARD_FINISH == fw::kWizardFinish,
              "the wizard template's ids are the framework's");

namespace scheduler_ui {

using scheduler::EditorField;
using scheduler::LocalTime;
using scheduler::ScheduleKind;

namespace {

constexpr const char* kTitle = "Task Wizard";
constexpr const wchar_t* kTimeFormat = L"HH:mm:ss";
constexpr const wchar_t* kDateFormat = L"MM/dd/yyy";

// The check box of a month: January to July are 1065..1071, August to December 1074..1078 (the two
// lists of the page sit at 1072 and 1073).
int MonthCheck(size_t month) {
    return month < 7 ? IDC_TASKWIZ_CHECK_FIRST + static_cast<int>(month)
                     : IDC_TASKWIZ_CHECK_FIRST + 2 + static_cast<int>(month);
}

int WeekdayCheck(size_t day) {
    return IDC_TASKWIZ_CHECK_FIRST + static_cast<int>(day);
}

void SetPicker(HWND picker, const LocalTime& date, const LocalTime& time) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(std::clamp(date.year, 1753, 9999));
    st.wMonth = static_cast<WORD>(std::clamp(date.month, 1, 12));
    st.wDay = static_cast<WORD>(std::clamp(date.day, 1, 31));
    st.wHour = static_cast<WORD>(time.hour);
    st.wMinute = static_cast<WORD>(time.minute);
    st.wSecond = static_cast<WORD>(time.second);
    fw::CDateTimePicker(picker).Set(st);
}

void SetTimePicker(HWND picker, const LocalTime& time) {
    SetPicker(picker, LocalTime{2000, 1, 1}, time);
}

LocalTime PickerTime(HWND picker) {
    SYSTEMTIME st{};
    if (!fw::CDateTimePicker(picker).Get(st)) return LocalTime{1970, 1, 1};
    return LocalTime{1970, 1, 1, st.wHour, st.wMinute, st.wSecond};
}

LocalTime PickerDate(HWND picker) {
    SYSTEMTIME st{};
    if (!fw::CDateTimePicker(picker).Get(st)) return LocalTime{};
    return LocalTime{st.wYear, st.wMonth, st.wDay};
}

// A count edit read back, raised into [1, high] and shown as it will be stored.
int ReadCount(HWND page, int id, int high) {
    BOOL ok = FALSE;
    const int typed = static_cast<int>(GetDlgItemInt(page, id, &ok, TRUE));
    const int value = scheduler::ClampRepeat(ok ? typed : 1, high);
    if (!ok || value != typed) SetDlgItemInt(page, id, static_cast<UINT>(value), TRUE);
    return value;
}

void SetSpin(HWND page, int spinId, int low, int high) {
    fw::CUpDown(GetDlgItem(page, spinId)).SetRange(low, high);
}

void FillCombo(HWND combo, const auto& items) {
    fw::CComboBox box(combo);
    box.ResetContent();
    for (const auto& item : items)
        box.AddString(std::string_view(item));
}

std::string ComboText(HWND combo) {
    fw::CComboBox box(combo);
    const int sel = box.CurSel();
    if (sel < 0) return {};
    const LRESULT n = box.Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(sel));
    if (n <= 0) return {};
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    box.Send(CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return fw::ToUtf8(text);
}

void SelectComboText(HWND combo, std::string_view text) {
    const std::wstring wide = fw::ToWide(text);
    const LRESULT at = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(wide.c_str()));
    SendMessageW(combo, CB_SETCURSEL, at == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(at), 0);
}

void Show(HWND page, int id, bool show) {
    HWND item = GetDlgItem(page, id);
    ShowWindow(item, show ? SW_SHOW : SW_HIDE);
    EnableWindow(item, show ? TRUE : FALSE);
}

} // namespace

// The window corners are limited by the screen.
static clientframe::ScreenSize Screen() {
    return clientframe::ScreenSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool CTaskPage::OnInitDialog() {
    return false;
}

// Welcome ----------------------------------------------------------------------------------------

CSchedulerPage01::CSchedulerPage01(scheduler::EditedTask& task) noexcept
    : CTaskPage(IDD_TASKWIZ_WELCOME, task) {}

// Client and name --------------------------------------------------------------------------------

CSchedulerPage02::CSchedulerPage02(scheduler::EditedTask& task) noexcept
    : CTaskPage(IDD_TASKWIZ_CLIENT, task) {}

bool CSchedulerPage02::OnInitDialog() {
    FillCombo(Item(IDC_TASKWIZ_LIST1), scheduler::kEditorClients);
    return false;
}

void CSchedulerPage02::Fill() {
    SelectComboText(Item(IDC_TASKWIZ_LIST1), m_task.client);
    SetItemText(IDC_TASKWIZ_EDIT1, m_task.name);
    const int radio = IDC_TASKWIZ_RADIO1 + static_cast<int>(m_task.schedule.kind);
    CheckRadioButton(Hwnd(), IDC_TASKWIZ_RADIO1, IDC_TASKWIZ_RADIO4, radio);
}

void CSchedulerPage02::Read() {
    const std::string client = ComboText(Item(IDC_TASKWIZ_LIST1));
    if (!client.empty()) m_task.client = client;
    m_task.name = ItemText(IDC_TASKWIZ_EDIT1);
    for (int i = 0; i < 4; ++i)
        if (IsChecked(IDC_TASKWIZ_RADIO1 + i)) m_task.schedule.kind = static_cast<ScheduleKind>(i);
}

int CSchedulerPage02::ControlOf(EditorField field) const {
    return field == EditorField::Name ? IDC_TASKWIZ_EDIT1 : 0;
}

// Daily ------------------------------------------------------------------------------------------

CSchedulerPage03::CSchedulerPage03(scheduler::EditedTask& task) noexcept
    : CTaskPage(IDD_TASKWIZ_DAILY, task) {}

bool CSchedulerPage03::OnInitDialog() {
    fw::CDateTimePicker(Item(IDC_TASKWIZ_TIME)).SetFormat(kTimeFormat);
    fw::CDateTimePicker(Item(IDC_TASKWIZ_DATE)).SetFormat(kDateFormat);
    SetSpin(Hwnd(), IDC_TASKWIZ_SPIN1, 1, scheduler::kMaxMinutes);
    SetSpin(Hwnd(), IDC_TASKWIZ_SPIN2, 1, scheduler::kMaxDays);
    return false;
}

void CSchedulerPage03::Fill() {
    const scheduler::Schedule& s = m_task.schedule;
    CheckRadioButton(Hwnd(), IDC_TASKWIZ_RADIO1, IDC_TASKWIZ_RADIO2,
                     s.everyMinutes ? IDC_TASKWIZ_RADIO2 : IDC_TASKWIZ_RADIO1);
    SetTimePicker(Item(IDC_TASKWIZ_TIME), s.time);
    SetDlgItemInt(Hwnd(), IDC_TASKWIZ_EDIT1, static_cast<UINT>(s.minutes), TRUE);
    CheckRadioButton(Hwnd(), IDC_TASKWIZ_RADIO3, IDC_TASKWIZ_RADIO5,
                     IDC_TASKWIZ_RADIO3 + static_cast<int>(s.repeat));
    SetDlgItemInt(Hwnd(), IDC_TASKWIZ_EDIT2, static_cast<UINT>(s.days), TRUE);
    SetPicker(Item(IDC_TASKWIZ_DATE), s.date, LocalTime{});
    EnableFields();
}

void CSchedulerPage03::Read() {
    scheduler::Schedule& s = m_task.schedule;
    s.everyMinutes = IsChecked(IDC_TASKWIZ_RADIO2);
    s.time = PickerTime(Item(IDC_TASKWIZ_TIME));
    s.minutes = ReadCount(Hwnd(), IDC_TASKWIZ_EDIT1, scheduler::kMaxMinutes);
    for (int i = 0; i < 3; ++i)
        if (IsChecked(IDC_TASKWIZ_RADIO3 + i)) s.repeat = static_cast<scheduler::DailyRepeat>(i);
    s.days = ReadCount(Hwnd(), IDC_TASKWIZ_EDIT2, scheduler::kMaxDays);
    const LocalTime date = PickerDate(Item(IDC_TASKWIZ_DATE));
    if (date != LocalTime{}) s.date = date;
}

void CSchedulerPage03::EnableFields() {
    const bool minutes = IsChecked(IDC_TASKWIZ_RADIO2);
    EnableItem(IDC_TASKWIZ_TIME, !minutes);
    EnableItem(IDC_TASKWIZ_EDIT1, minutes);
    EnableItem(IDC_TASKWIZ_SPIN1, minutes);
    const bool days = IsChecked(IDC_TASKWIZ_RADIO5);
    EnableItem(IDC_TASKWIZ_EDIT2, days);
    EnableItem(IDC_TASKWIZ_SPIN2, days);
}

bool CSchedulerPage03::OnCommand(int id, int code, HWND) {
    if (code == BN_CLICKED && id >= IDC_TASKWIZ_RADIO1 && id <= IDC_TASKWIZ_RADIO5) {
        EnableFields();
        return true;
    }
    return false;
}

int CSchedulerPage03::ControlOf(EditorField field) const {
    if (field == EditorField::Minutes) return IDC_TASKWIZ_EDIT1;
    if (field == EditorField::Days) return IDC_TASKWIZ_EDIT2;
    return 0;
}

// Weekly -----------------------------------------------------------------------------------------

CSchedulerPage04::CSchedulerPage04(scheduler::EditedTask& task) noexcept
    : CTaskPage(IDD_TASKWIZ_WEEKLY, task) {}

bool CSchedulerPage04::OnInitDialog() {
    fw::CDateTimePicker(Item(IDC_TASKWIZ_TIME)).SetFormat(kTimeFormat);
    SetSpin(Hwnd(), IDC_TASKWIZ_SPIN1, 1, scheduler::kMaxWeeks);
    return false;
}

void CSchedulerPage04::Fill() {
    const scheduler::Schedule& s = m_task.schedule;
    SetTimePicker(Item(IDC_TASKWIZ_TIME), s.time);
    SetDlgItemInt(Hwnd(), IDC_TASKWIZ_EDIT1, static_cast<UINT>(s.weeks), TRUE);
    for (size_t d = 0; d < s.weekdays.size(); ++d)
        SetChecked(WeekdayCheck(d), s.weekdays[d]);
}

void CSchedulerPage04::Read() {
    scheduler::Schedule& s = m_task.schedule;
    s.time = PickerTime(Item(IDC_TASKWIZ_TIME));
    s.weeks = ReadCount(Hwnd(), IDC_TASKWIZ_EDIT1, scheduler::kMaxWeeks);
    for (size_t d = 0; d < s.weekdays.size(); ++d)
        s.weekdays[d] = IsChecked(WeekdayCheck(d));
}

int CSchedulerPage04::ControlOf(EditorField field) const {
    if (field == EditorField::Weeks) return IDC_TASKWIZ_EDIT1;
    if (field == EditorField::Weekdays) return WeekdayCheck(0);
    return 0;
}

// Monthly ----------------------------------------------------------------------------------------

CSchedulerPage05::CSchedulerPage05(scheduler::EditedTask& task) noexcept
    : CTaskPage(IDD_TASKWIZ_MONTHLY, task) {}

bool CSchedulerPage05::OnInitDialog() {
    fw::CDateTimePicker(Item(IDC_TASKWIZ_TIME)).SetFormat(kTimeFormat);
    SetSpin(Hwnd(), IDC_TASKWIZ_SPIN1, 1, scheduler::kMaxDayOfMonth);
    FillCombo(Item(IDC_TASKWIZ_LIST1), scheduler::kOrdinalNames);
    FillCombo(Item(IDC_TASKWIZ_LIST2), scheduler::kWeekdayNames);
    return false;
}

void CSchedulerPage05::Fill() {
    const scheduler::Schedule& s = m_task.schedule;
    SetTimePicker(Item(IDC_TASKWIZ_TIME), s.time);
    CheckRadioButton(Hwnd(), IDC_TASKWIZ_RADIO1, IDC_TASKWIZ_RADIO2,
                     s.byOrdinal ? IDC_TASKWIZ_RADIO2 : IDC_TASKWIZ_RADIO1);
    SetDlgItemInt(Hwnd(), IDC_TASKWIZ_EDIT1, static_cast<UINT>(s.dayNumber), TRUE);
    fw::CComboBox(Item(IDC_TASKWIZ_LIST1)).SetCurSel(std::clamp(s.ordinal, 1, 5) - 1);
    fw::CComboBox(Item(IDC_TASKWIZ_LIST2)).SetCurSel(std::clamp(s.ordinalWeekday, 0, 6));
    for (size_t m = 0; m < s.months.size(); ++m)
        SetChecked(MonthCheck(m), s.months[m]);
    EnableFields();
}

void CSchedulerPage05::Read() {
    scheduler::Schedule& s = m_task.schedule;
    s.time = PickerTime(Item(IDC_TASKWIZ_TIME));
    s.byOrdinal = IsChecked(IDC_TASKWIZ_RADIO2);
    s.dayNumber = ReadCount(Hwnd(), IDC_TASKWIZ_EDIT1, scheduler::kMaxDayOfMonth);
    s.ordinal = fw::CComboBox(Item(IDC_TASKWIZ_LIST1)).CurSel() + 1;
    s.ordinalWeekday = fw::CComboBox(Item(IDC_TASKWIZ_LIST2)).CurSel();
    for (size_t m = 0; m < s.months.size(); ++m)
        s.months[m] = IsChecked(MonthCheck(m));
}

void CSchedulerPage05::EnableFields() {
    const bool ordinal = IsChecked(IDC_TASKWIZ_RADIO2);
    EnableItem(IDC_TASKWIZ_EDIT1, !ordinal);
    EnableItem(IDC_TASKWIZ_SPIN1, !ordinal);
    EnableItem(IDC_TASKWIZ_LIST1, ordinal);
    EnableItem(IDC_TASKWIZ_LIST2, ordinal);
}

bool CSchedulerPage05::OnCommand(int id, int code, HWND) {
    if (code == BN_CLICKED && (id == IDC_TASKWIZ_RADIO1 || id == IDC_TASKWIZ_RADIO2)) {
        EnableFields();
        return true;
    }
    return false;
}

int CSchedulerPage05::ControlOf(EditorField field) const {
    if (field == EditorField::DayOfMonth)
        return IsChecked(IDC_TASKWIZ_RADIO2) ? IDC_TASKWIZ_LIST1 : IDC_TASKWIZ_EDIT1;
    if (field == EditorField::Months) return MonthCheck(0);
    return 0;
}

// Parameters -------------------------------------------------------------------------------------

CSchedulerPage09::CSchedulerPage09(scheduler::EditedTask& task, const platform::ISettings& settings) noexcept
    : CTaskPage(IDD_TASKWIZ_PARAMETERS, task), m_settings(settings) {}

bool CSchedulerPage09::OnInitDialog() {
    fw::CUpDown spin(Item(IDC_TASKWIZ_SPIN1));
    spin.SetBuddy(Item(IDC_TASKWIZ_EDIT2));
    SetItemText(IDC_TASKWIZ_EDIT2, "1");
    return false;
}

void CSchedulerPage09::Fill() {
    // The keys follow the kind chosen on the client page; the list keeps its choice otherwise.
    if (m_filledClient != m_task.client || fw::CComboBox(Item(IDC_TASKWIZ_LIST1)).Count() == 0) {
        FillCombo(Item(IDC_TASKWIZ_LIST1), scheduler::OfferedKeys(m_task.client));
        fw::CComboBox(Item(IDC_TASKWIZ_LIST1)).SetCurSel(0);
        m_filledClient = m_task.client;
        OnKeyChosen();
    }
    ShowList();
}

std::string CSchedulerPage09::SelectedKey() const {
    return ComboText(Item(IDC_TASKWIZ_LIST1));
}

void CSchedulerPage09::OnKeyChosen() {
    const std::string key = SelectedKey();
    const scheduler::KeyForm form = scheduler::FormOfKey(key, Screen());
    using scheduler::ValueForm;
    Show(Hwnd(), IDC_TASKWIZ_LIST2, form.form == ValueForm::Choice);
    Show(Hwnd(), IDC_TASKWIZ_EDIT1,
         form.form == ValueForm::Text || form.form == ValueForm::File || form.form == ValueForm::HostFile);
    Show(Hwnd(), IDC_TASKWIZ_BROWSE_OUTPUT, form.form == ValueForm::File);
    Show(Hwnd(), IDC_TASKWIZ_BROWSE_LOCATE, form.form == ValueForm::HostFile);
    Show(Hwnd(), IDC_TASKWIZ_EDIT2, form.form == ValueForm::Number);
    Show(Hwnd(), IDC_TASKWIZ_SPIN1, form.form == ValueForm::Number);

    // The value already in the list, or the form's starting value.
    std::string current;
    for (const scheduler::Parameter& p : m_task.parameters)
        if (p.key == key) current = p.value;
    if (form.form == ValueForm::Choice) {
        FillCombo(Item(IDC_TASKWIZ_LIST2), scheduler::ValueChoices(key, m_settings));
        SelectComboText(Item(IDC_TASKWIZ_LIST2), current);
        if (fw::CComboBox(Item(IDC_TASKWIZ_LIST2)).CurSel() < 0)
            fw::CComboBox(Item(IDC_TASKWIZ_LIST2)).SetCurSel(0);
    } else if (form.form == ValueForm::Number) {
        fw::CUpDown(Item(IDC_TASKWIZ_SPIN1)).SetRange(form.low, form.high);
        SetItemText(IDC_TASKWIZ_EDIT2, current.empty() ? std::to_string(std::max(form.low, 1)) : current);
    } else {
        SetItemText(IDC_TASKWIZ_EDIT1, current);
    }
    UpdateButtons();
}

void CSchedulerPage09::UpdateButtons() {
    const bool present = scheduler::HasParameter(m_task.parameters, SelectedKey());
    SetItemText(IDC_TASKWIZ_ADD, present ? "Upd&ate" : "&Add");
    EnableItem(IDC_TASKWIZ_REMOVE, present);
    EnableItem(IDC_TASKWIZ_RESET, !m_task.parameters.empty());
}

void CSchedulerPage09::ShowList() {
    SetItemText(IDC_TASKWIZ_LIST_TEXT, scheduler::ParameterListText(m_task.parameters));
    UpdateButtons();
}

void CSchedulerPage09::OnAdd() {
    const std::string key = SelectedKey();
    if (key.empty()) return;
    const scheduler::KeyForm form = scheduler::FormOfKey(key, Screen());
    std::string value;
    int control = IDC_TASKWIZ_EDIT1;
    switch (form.form) {
    case scheduler::ValueForm::Choice:
        value = ComboText(Item(IDC_TASKWIZ_LIST2));
        control = IDC_TASKWIZ_LIST2;
        // Accounts are chosen one at a time into a comma list.
        if (key == "Account") {
            std::string current;
            for (const scheduler::Parameter& p : m_task.parameters)
                if (p.key == key) current = p.value;
            value = scheduler::AddAccountChoice(current, value);
        }
        break;
    case scheduler::ValueForm::Number: {
        control = IDC_TASKWIZ_EDIT2;
        BOOL ok = FALSE;
        const int n = static_cast<int>(GetDlgItemInt(Hwnd(), IDC_TASKWIZ_EDIT2, &ok, TRUE));
        if (!ok || n < form.low || n > form.high) {
            MessageBoxW(Hwnd(),
                        fw::ToWide(platform::Format("The value of \"%s\" must be a number from %d to %d.",
                                                    key.c_str(), form.low, form.high))
                            .c_str(),
                        fw::ToWide(kTitle).c_str(), MB_OK | MB_ICONEXCLAMATION);
            SetFocus(Item(control));
            return;
        }
        value = std::to_string(n);
        break;
    }
    default:
        value = ItemText(IDC_TASKWIZ_EDIT1);
        break;
    }
    const scheduler::ParameterChange change =
        scheduler::AddParameter(m_task.parameters, m_task.client, key, value);
    if (!change.error.empty()) {
        MessageBoxW(Hwnd(), fw::ToWide(change.error).c_str(), fw::ToWide(kTitle).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        SetFocus(Item(control));
        return;
    }
    m_task.parameters = change.list;
    ShowList();
}

void CSchedulerPage09::Browse(bool output) {
    const std::string current = ItemText(IDC_TASKWIZ_EDIT1);
    fw::FileDialogRequest request{
        output ? "Output File ..." : "Locate File ...", clientframe::kSelectFileFilter, current, {}};
    request.filterIndex = clientframe::SelectFileFilterIndex(current);
    const std::optional<std::string> path =
        output ? fw::AskSaveFile(Hwnd(), request) : fw::AskOpenFile(Hwnd(), request);
    if (path) SetItemText(IDC_TASKWIZ_EDIT1, *path);
}

bool CSchedulerPage09::WantsEnter(HWND focus) const {
    if (!focus) return false;
    for (int id : {IDC_TASKWIZ_LIST2, IDC_TASKWIZ_EDIT1, IDC_TASKWIZ_EDIT2})
        if (focus == Item(id) || IsChild(Item(id), focus)) return true;
    return false;
}

bool CSchedulerPage09::OnCommand(int id, int code, HWND) {
    switch (id) {
    case IDOK:
        OnAdd();
        return true;
    case IDC_TASKWIZ_LIST1:
        if (code == CBN_SELCHANGE) OnKeyChosen();
        return code == CBN_SELCHANGE;
    case IDC_TASKWIZ_ADD:
        if (code == BN_CLICKED) OnAdd();
        return true;
    case IDC_TASKWIZ_REMOVE:
        if (code == BN_CLICKED) {
            m_task.parameters = scheduler::RemoveParameter(m_task.parameters, SelectedKey());
            ShowList();
        }
        return true;
    case IDC_TASKWIZ_RESET:
        if (code == BN_CLICKED) {
            m_task.parameters.clear();
            ShowList();
        }
        return true;
    case IDC_TASKWIZ_BROWSE_OUTPUT:
    case IDC_TASKWIZ_BROWSE_LOCATE:
        if (code == BN_CLICKED) Browse(id == IDC_TASKWIZ_BROWSE_OUTPUT);
        return true;
    default:
        return false;
    }
}

int CSchedulerPage09::ControlOf(EditorField field) const {
    return field == EditorField::Parameter ? IDC_TASKWIZ_LIST_TEXT : 0;
}

// The wizard -------------------------------------------------------------------------------------

CTaskWizard::CTaskWizard(const platform::ISettings& settings, const scheduler::EditedTask& task)
    : CWizard(IDD_TASK_WIZARD, settings), m_task(task), m_welcome(m_task), m_client(m_task), m_daily(m_task),
      m_weekly(m_task), m_monthly(m_task),
      m_parameters(m_task, settings), m_pages{&m_welcome, &m_client,  &m_daily,
                                              &m_weekly,  &m_monthly, &m_parameters} {
    for (CTaskPage* page : m_pages)
        AddPage(*page);
}

int CTaskWizard::SchedulePage() const {
    switch (m_task.schedule.kind) {
    case ScheduleKind::Daily:
        return 2;
    case ScheduleKind::Weekly:
        return 3;
    case ScheduleKind::Monthly:
        return 4;
    default:
        return -1;
    }
}

int CTaskWizard::NextPage(int current) const {
    switch (current) {
    case 0:
        return 1;
    case 1:
        return SchedulePage() >= 0 ? SchedulePage() : 5;
    case 2:
    case 3:
    case 4:
        return 5;
    default:
        return -1;
    }
}

int CTaskWizard::PreviousPage(int current) const {
    switch (current) {
    case 1:
        return m_start == 0 ? 0 : -1;
    case 2:
    case 3:
    case 4:
        return 1;
    case 5:
        return SchedulePage() >= 0 ? SchedulePage() : 1;
    default:
        return -1;
    }
}

bool CTaskWizard::LeavePage(int current, bool forward) {
    CTaskPage* page = m_pages[static_cast<size_t>(current)];
    page->Read();
    if (!forward) return true;
    // A refusal that concerns this page keeps it shown; one of a later page waits for that page.
    const scheduler::EditorBuild build = scheduler::BuildTaskFields(m_task);
    if (build.problem && page->ControlOf(build.problem->field) != 0) {
        ShowProblem(*build.problem);
        return false;
    }
    return true;
}

bool CTaskWizard::OnFinish() {
    const scheduler::EditorBuild build = scheduler::BuildTaskFields(m_task);
    if (build.problem) {
        ShowProblem(*build.problem);
        return false;
    }
    m_fields = build.fields;
    return true;
}

void CTaskWizard::ShowProblem(const scheduler::EditorProblem& problem) {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const int control = m_pages[i]->ControlOf(problem.field);
        if (!control) continue;
        if (CurrentPage() != static_cast<int>(i)) ShowPage(static_cast<int>(i));
        MessageBoxW(Hwnd(), fw::ToWide(problem.message).c_str(), fw::ToWide(kTitle).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        SendMessageW(Hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_pages[i]->Item(control)), TRUE);
        return;
    }
    MessageBoxW(Hwnd(), fw::ToWide(problem.message).c_str(), fw::ToWide(kTitle).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

} // namespace scheduler_ui
