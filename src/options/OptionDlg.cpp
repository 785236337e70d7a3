#include "options/OptionDlg.h"

#include "framework/Controls.h"
#include "framework/Trace.h"
#include "framework/Utf.h"
#include "mailchecker/OptionPage04.h"
#include "mailchecker/OptionPage05.h"
#include "options/OptionPage01.h"
#include "options/OptionPage10.h"
#include "platform/GeneralSettings.h"
#include "portscanner/OptionPage03.h"
#include "portscanner/core/ScanReport.h"
#include "query/OptionPage02.h"
#include "resource.h"

#include <cstdio>

namespace options {
namespace {

namespace gs = platform::settings;

constexpr const char* kTabTexts[kPageCount] = {"General",     "WhoIs",         "PortScanner",
                                               "MailChecker", "Mail Accounts", "File Locations"};

std::string SchedulerDataFile(const platform::ISettings& settings, const std::string& programDirectory) {
    return settings.GetString("Scheduler", "Data File", programDirectory + "Scheduler.dat");
}

} // namespace

COptionDlg::COptionDlg(IOptionsHost& host, platform::ISettings& settings, std::string programDirectory,
                       int initialPage)
    : CDialog(IDD_OPTIONS), m_host(host), m_settings(settings),
      m_programDirectory(std::move(programDirectory)), m_initialPage(initialPage) {}

bool COptionDlg::Create(HWND owner) {
    (void)fw::InitCommonControlsOnce();
    if (CreateModeless(owner)) return true;
    char line[96];
    std::snprintf(line, sizeof line, "COptionDlg::COptionDlg() (#%d: Internal Error)", __LINE__);
    fw::TraceText(line);
    return false;
}

fw::CPage* COptionDlg::Page(int index) const {
    if (index < 0 || index >= kPageCount) return nullptr;
    return m_pages[static_cast<size_t>(index)].get();
}

int COptionDlg::CurrentPage() const {
    return fw::CTab(Item(IDC_OPTIONS_TAB)).CurSel();
}

bool COptionDlg::OnInitDialog() {
    const bool topmost = gs::Read(m_settings, gs::kAlwaysOnTop) != 0;
    SetChecked(IDC_OPTIONS_ALWAYS_ON_TOP, topmost);
    if (topmost) SetTopmost(true);
    CreatePages();
    SelectPage(m_initialPage);
    ShowWindow(Hwnd(), SW_SHOW);
    m_host.OptionsOpened(Hwnd());
    return false; // the page has the focus
}

void COptionDlg::CreatePages() {
    fw::CTab tab(Item(IDC_OPTIONS_TAB));
    m_pages[0] = std::make_unique<COptionPage01>();
    m_pages[1] = std::make_unique<query::COptionPage02>();
    m_pages[2] = std::make_unique<COptionPage03>(portscanner::ConfigFilePath(m_settings, m_programDirectory));
    m_pages[3] = std::make_unique<mailchecker::COptionPage04>();
    m_pages[4] = std::make_unique<mailchecker::COptionPage05>();
    m_pages[5] = std::make_unique<COptionPage10>(m_settings, m_programDirectory);
    // The pages cover the tab's client area less 3 units left, right and below and 23 at the top.
    RECT inset{3, 23, 3, 3};
    MapDialogRect(Hwnd(), &inset);
    RECT client{};
    GetClientRect(tab.Hwnd(), &client);
    RECT area = tab.RectIn();
    area = {area.left + client.left + inset.left, area.top + client.top + inset.top,
            area.left + client.right - inset.right, area.top + client.bottom - inset.bottom};
    HWND after = tab.Hwnd();
    for (int i = 0; i < kPageCount; ++i) {
        fw::CPage& page = *m_pages[static_cast<size_t>(i)];
        tab.InsertItem(i, kTabTexts[i], reinterpret_cast<LPARAM>(&page));
        if (!page.Create(Hwnd(), area, m_settings)) continue;
        // Tab and Shift+Tab walk the controls in z-order: the pages come right after the tab.
        SetWindowPos(page.Hwnd(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = page.Hwnd();
        EnableWindow(page.Hwnd(), FALSE);
    }
}

void COptionDlg::SelectPage(int index) {
    if (index < 0 || index >= kPageCount) index = 0;
    fw::CTab tab(Item(IDC_OPTIONS_TAB));
    const int current = tab.CurSel();
    if (current == index && Page(index) && IsWindowVisible(Page(index)->Hwnd())) return;
    if (fw::CPage* old = Page(current); old && old->Hwnd()) old->Deactivate();
    tab.SetCurSel(index);
    if (fw::CPage* page = Page(index); page && page->Hwnd()) {
        page->Activate();
        // The focus goes to the page's first control, as a dialog gives it when it opens.
        if (HWND first = GetNextDlgTabItem(page->Hwnd(), nullptr, FALSE)) SetFocus(first);
    }
}

void COptionDlg::SetTopmost(bool topmost) {
    SetWindowPos(Hwnd(), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool COptionDlg::PreTranslateMessage(MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000)) {
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        SelectPage((CurrentPage() + (back ? kPageCount - 1 : 1)) % kPageCount);
        return true;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        fw::CPage* page = Page(CurrentPage());
        if (page && page->Hwnd() && page->WantsEnter(GetFocus())) {
            SendMessageW(page->Hwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

INT_PTR COptionDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header || header->idFrom != IDC_OPTIONS_TAB) break;
        const int current = CurrentPage();
        if (header->code == TCN_SELCHANGING) {
            if (fw::CPage* page = Page(current); page && page->Hwnd()) page->Deactivate();
            SetWindowLongPtrW(Hwnd(), DWLP_MSGRESULT, FALSE);
            return TRUE;
        }
        if (header->code == TCN_SELCHANGE) {
            if (fw::CPage* page = Page(current); page && page->Hwnd()) page->Activate();
            return TRUE;
        }
        break;
    }
    case WM_HELP:
        PostMessageW(Hwnd(), WM_COMMAND, ID_HELP, 0);
        return TRUE;
    case WM_DESTROY:
        gs::Write(m_settings, gs::kAlwaysOnTop, IsChecked(IDC_OPTIONS_ALWAYS_ON_TOP) ? 1 : 0);
        for (auto& page : m_pages)
            if (page) page->Destroy();
        return FALSE;
    default:
        break;
    }
    return CDialog::DialogProc(msg, wParam, lParam);
}

bool COptionDlg::OnCommand(int id, int code, HWND) {
    switch (id) {
    case IDC_OPTIONS_ALWAYS_ON_TOP:
        if (code == BN_CLICKED) SetTopmost(IsChecked(IDC_OPTIONS_ALWAYS_ON_TOP));
        return true;
    case IDHELP:
        if (code == BN_CLICKED) PostMessageW(Hwnd(), WM_COMMAND, ID_HELP, 0);
        return true;
    case ID_HELP:
        return true; // no help viewer yet: the command ends here
    default:
        return false;
    }
}

void COptionDlg::OnOK() {
    // Nothing is stored while one page holds a value that cannot be: that page comes to the
    // front with the field in question.
    for (int i = 0; i < kPageCount; ++i) {
        fw::CPage* page = Page(i);
        if (!page || !page->Hwnd()) continue;
        if (auto problem = page->Validate()) {
            SelectPage(i);
            MessageBoxW(Hwnd(), fw::ToWide(problem->message).c_str(), L"Vantorix Options",
                        MB_OK | MB_ICONEXCLAMATION);
            // After the box: closing it gives the focus back, and it is to land on the field.
            if (HWND field = page->Item(problem->controlId)) SetFocus(field);
            return;
        }
    }
    const std::string schedulerFile = SchedulerDataFile(m_settings, m_programDirectory);
    for (int i = 0; i < kPageCount; ++i)
        if (fw::CPage* page = Page(i); page && page->Hwnd()) page->Save(m_settings);
    const bool schedulerFileChanged = SchedulerDataFile(m_settings, m_programDirectory) != schedulerFile;
    m_host.OptionsSaved(schedulerFileChanged);
    DestroyWindow(Hwnd());
}

void COptionDlg::OnCancel() {
    DestroyWindow(Hwnd());
}

void COptionDlg::OnFinalDestroy() {
    m_host.OptionsDestroyed();
}

// ---------------------------------------------------------------------------------------------

void COptionDlgKeeper::Show(HWND owner, platform::ISettings& settings, const std::string& programDirectory,
                            int page) {
    if (m_dialog && m_dialog->Hwnd()) {
        m_dialog->SelectPage(page);
        HWND h = m_dialog->Hwnd();
        ShowWindow(h, IsIconic(h) ? SW_RESTORE : SW_SHOW);
        SetForegroundWindow(h);
        return;
    }
    IOptionsHost& host = *this; // the keeper hears of its dialog through its own private side
    m_dialog = std::make_unique<COptionDlg>(host, settings, programDirectory, page);
    if (!m_dialog->Create(owner)) {
        m_dialog.reset();
        return;
    }
    SetForegroundWindow(m_dialog->Hwnd());
}

void COptionDlgKeeper::OptionsOpened(HWND dialog) {
    if (m_hooks.opened) m_hooks.opened(m_hooks.context, dialog);
}

void COptionDlgKeeper::OptionsSaved(bool schedulerFileChanged) {
    if (m_hooks.saved) m_hooks.saved(m_hooks.context, schedulerFileChanged);
}

void COptionDlgKeeper::OptionsDestroyed() {
    // Called from the dialog's last message: the object goes now, its window is already gone.
    m_dialog.reset();
}

} // namespace options
