#include "framework/Wizard.h"

namespace fw {

INT_PTR CWizard::Run(HWND owner, int first) {
    m_first = first;
    m_current = -1;
    return DoModal(owner);
}

int CWizard::NextPage(int current) const {
    return current + 1 < static_cast<int>(m_pages.size()) ? current + 1 : -1;
}

int CWizard::PreviousPage(int current) const {
    return current > m_first ? current - 1 : -1;
}

bool CWizard::OnInitDialog() {
    HWND area = Item(kWizardArea);
    RECT r{};
    GetWindowRect(area, &r);
    MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&r), 2);
    // Each page goes behind the one before it in z-order, the first right behind the area, so the
    // tab order runs area, pages, buttons.
    HWND after = area;
    for (CPage* page : m_pages) {
        if (!page->Create(Hwnd(), r, m_settings)) {
            EndDialog(-1);
            return false;
        }
        SetWindowPos(page->Hwnd(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = page->Hwnd();
        page->Deactivate();
    }
    ShowPage(m_first);
    return false; // ShowPage set the focus
}

void CWizard::ShowPage(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
    if (m_current >= 0 && m_current != index) m_pages[static_cast<size_t>(m_current)]->Deactivate();
    m_current = index;
    CPage* page = m_pages[static_cast<size_t>(index)];
    page->Activate();
    UpdateButtons();
    HWND first = GetNextDlgTabItem(page->Hwnd(), nullptr, FALSE);
    if (first && IsChild(page->Hwnd(), first) && IsWindowEnabled(first))
        SendMessageW(Hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    else
        SendMessageW(Hwnd(), WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(Item(NextPage(m_current) < 0 ? kWizardFinish : kWizardNext)),
                     TRUE);
}

void CWizard::UpdateButtons() {
    const bool last = NextPage(m_current) < 0;
    EnableItem(kWizardBack, PreviousPage(m_current) >= 0);
    ShowWindow(Item(kWizardNext), last ? SW_HIDE : SW_SHOW);
    ShowWindow(Item(kWizardFinish), last ? SW_SHOW : SW_HIDE);
    const int def = last ? kWizardFinish : kWizardNext;
    SendMessageW(Hwnd(), DM_SETDEFID, static_cast<WPARAM>(def), 0);
    // The button that is no longer the default loses its bold frame.
    SendMessageW(Item(last ? kWizardNext : kWizardFinish), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageW(Item(def), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void CWizard::Next() {
    if (m_current < 0) return;
    // Enter in a field the page takes Enter for (a value to add to a list) is the page's, not Next:
    // the dialog manager sends the default button's command for Enter, and a click on that button
    // would have taken the focus to it.
    CPage* page = m_pages[static_cast<size_t>(m_current)];
    HWND focus = GetFocus();
    if (focus && IsChild(page->Hwnd(), focus) && page->WantsEnter(focus)) {
        SendMessageW(page->Hwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return;
    }
    if (!LeavePage(m_current, true)) return;
    const int next = NextPage(m_current);
    if (next >= 0) {
        ShowPage(next);
        return;
    }
    if (OnFinish()) EndDialog(IDOK);
}

void CWizard::Back() {
    const int previous = PreviousPage(m_current);
    if (previous < 0 || !LeavePage(m_current, false)) return;
    ShowPage(previous);
}

void CWizard::OnOK() {
    // Enter: the default button's command, which the dialog manager sends as IDOK when the focus
    // sits on no button of its own.
    Next();
}

bool CWizard::OnCommand(int id, int code, HWND) {
    if (code != BN_CLICKED) return false;
    switch (id) {
    case kWizardNext:
    case kWizardFinish:
        Next();
        return true;
    case kWizardBack:
        Back();
        return true;
    default:
        return false;
    }
}

} // namespace fw
