// The "When new mail arrives" page of the options dialog (template IDD_OPTION_MAIL): the mail tray
// icon and what a left click on it opens, the program started on new mail, the sound (with a Test
// button) and the two custom programs. The main window reads these settings (section
// "MailChecker") each time it notifies.
//
// Threads: the options dialog's thread.
#pragma once

#include "framework/Page.h"

namespace mailchecker {

class COptionPage04 final : public fw::CPage {
public:
    static constexpr int kTrayIconId = 1401;
    static constexpr int kLeftClickId = 1402;
    static constexpr int kStartId = 1403;
    static constexpr int kStartChoiceId = 1404;
    static constexpr int kPlaySoundId = 1405;
    static constexpr int kSoundFileId = 1406;
    static constexpr int kSoundBrowseId = 1407;
    static constexpr int kSoundTestId = 1408;
    // Custom program N (1, 2): program, browse, working directory, parameters at base + 0 ... 3.
    static constexpr int kProgram1Id = 1410;
    static constexpr int kProgram2Id = 1420;

    COptionPage04();

    void Load(const platform::ISettings& settings) override;
    void Save(platform::ISettings& settings) override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void UpdateEnabling();
    void SelectChoice(int comboId, const std::string& text);
    [[nodiscard]] std::string Choice(int comboId) const;
    void Browse(int editId, const char* title, const char* filter);
    void TestSound();
};

} // namespace mailchecker
