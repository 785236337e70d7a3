// The General page of the options dialog: mouse follows focus, the history count, terminate with
// the last client, the time synchronizer's offset, smart address filtering and the tray icon with
// its flash switches and left-click choice. The decisions (bounds, lists, which offsets are
// accepted) are options/core/OptionRules; this class moves values between them, the controls and
// the settings.
//
// Threads: the options dialog's.
#pragma once

#include "framework/Page.h"

namespace options {

class COptionPage01 final : public fw::CPage {
public:
    COptionPage01();

    void Load(const platform::ISettings& settings) override;
    [[nodiscard]] std::optional<fw::PageProblem> Validate() const override;
    void Save(platform::ISettings& settings) override;

    // The text of the tray-icon question (also what tests look for).
    static constexpr const char* kHideTrayQuestion =
        "Without the tray icon, you have no control over Vantorix when no clients are running!\n"
        "To regain control, you'll have to start a client by using the command line parameters.\n"
        "Are you sure you want to hide the tray icon?";

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void ClampHistoryField();
    void EnableTrayControls();
};

} // namespace options
