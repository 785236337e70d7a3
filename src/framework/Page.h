// The one contract of every page of a tabbed dialog (the options dialog's six pages): a child
// dialog from a template (DS_CONTROL | WS_CHILD) that loads its values from the settings when it is
// created, says whether its controls hold values it can store, writes them back when the dialog is
// confirmed, and is told when its tab is left and entered.
//
// The hosting dialog owns its pages and calls them on its own thread only.
#pragma once

#include "framework/Dialog.h"
#include "platform/Settings.h"

#include <optional>
#include <string>

namespace fw {

// Why a page cannot be saved: the control to put the focus on and the message to show.
struct PageProblem {
    int controlId = 0;
    std::string message;
};

class CPage : public CDialog {
public:
    using CDialog::CDialog;

    // Creates the page inside `parent` over `area` (the parent's client coordinates), hidden, then
    // loads it from `settings`. False when the window could not be created.
    bool Create(HWND parent, const RECT& area, const platform::ISettings& settings);

    // Reads the values from the settings into the controls (falling back to the defaults).
    virtual void Load(const platform::ISettings& settings) = 0;
    // A value that cannot be stored as typed; nothing when every value can be.
    [[nodiscard]] virtual std::optional<PageProblem> Validate() const { return std::nullopt; }
    // Writes every value of the page to the settings.
    virtual void Save(platform::ISettings& settings) = 0;
    // The tab switch: the page is shown and enabled before OnActivate, hidden and disabled after
    // OnDeactivate.
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

    // Enter pressed with the focus on `focus` (one of the page's controls): true when the page
    // takes it as its own IDOK command rather than the dialog's OK.
    [[nodiscard]] virtual bool WantsEnter(HWND /*focus*/) const { return false; }

    // Shows and enables (or hides and disables) the page, telling it so.
    void Activate();
    void Deactivate();

protected:
    // A page never ends itself: OK and Cancel are its dialog's.
    void OnOK() override {}
    void OnCancel() override {}
};

} // namespace fw
