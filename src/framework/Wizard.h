// A wizard: a dialog that shows one of its pages (fw::CPage) at a time over an area of its own,
// with Back, Next, Finish and Cancel. The pages are child dialogs placed in the dialog's tab order
// right after the area, so Tab walks through the shown page and on to the buttons; Enter is the
// shown page's Next, or Finish on the last page, except in a field the page wants Enter for
// (CPage::WantsEnter), where the page gets IDOK.
//
// The template holds the controls named below: the area where the pages go, Back, Next, Finish
// (over Next; shown instead of it on the last page) and IDCANCEL. resources/resource.h gives them
// the same numbers (IDC_WIZARD_...), which the users of a template check at compile time.
//
// Ownership: the derived class owns its pages and adds them before Run. The thread that runs it
// calls everything.
#pragma once

#include "framework/Page.h"

#include <vector>

namespace fw {

inline constexpr int kWizardArea = 1200;
// The system's wizard button ids, which test drivers already know.
inline constexpr int kWizardBack = 12323;
inline constexpr int kWizardNext = 12324;
inline constexpr int kWizardFinish = 12325;

class CWizard : public CDialog {
public:
    CWizard(int templateId, const platform::ISettings& settings) noexcept
        : CDialog(templateId), m_settings(settings) {}

    // Runs modally from page `first`: IDOK after a Finish that OnFinish accepted, IDCANCEL when
    // cancelled, -1 when the dialog could not be made.
    INT_PTR Run(HWND owner, int first);

    [[nodiscard]] int CurrentPage() const noexcept { return m_current; }
    // Shows a page (hiding the current one) without asking LeavePage; for showing a problem.
    void ShowPage(int index);

protected:
    // Adds a page; before Run, in wizard order.
    void AddPage(CPage& page) { m_pages.push_back(&page); }

    // The page after / before `current`, or -1 when there is none (Finish is shown / Back greyed).
    [[nodiscard]] virtual int NextPage(int current) const;
    [[nodiscard]] virtual int PreviousPage(int current) const;
    // The current page is left by Next (forward true) or Back; false keeps it shown.
    virtual bool LeavePage(int /*current*/, bool /*forward*/) { return true; }
    // Finish pressed on the last page (after LeavePage): true ends the wizard with IDOK.
    virtual bool OnFinish() = 0;

    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnOK() override;

private:
    void UpdateButtons();
    void Next();
    void Back();

    const platform::ISettings& m_settings;
    std::vector<CPage*> m_pages;
    int m_first = 0;
    int m_current = -1;
};

} // namespace fw
