// The Find dialog of a client view (Ctrl+F): the text to search for, with its recent-search list,
// "Match whole word only", "Match case" and the direction. Modeless: each "Find Next" hands the
// request to the view, which searches its output, and the dialog stays open until Cancel.
// Section "Find" of the settings keeps the recent list and the last options.
//
// Ownership: the view owns the dialog object; the window is owned by the view's frame. Its own
// thread only (the view's).
#pragma once

#include "clientframe/core/ViewCommands.h"
#include "framework/Dialog.h"
#include "platform/Settings.h"

#include <functional>
#include <string>

namespace clientframe {

class CFindDlg final : public fw::CDialog {
public:
    struct Request {
        std::string text; // trimmed, never empty
        SearchOptions options;
    };
    // `search` runs for every Find Next; `closed` once the window has gone.
    CFindDlg(platform::ISettings& settings, std::function<void(const Request&)> search,
             std::function<void()> closed);

    // Shows the dialog over `owner`, starting with `text` in the box (the view's last search).
    bool Show(HWND owner, std::string_view text);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnFinalDestroy() override;

private:
    platform::ISettings& m_settings;
    std::function<void(const Request&)> m_search;
    std::function<void()> m_closed;
    std::string m_initialText;
};

} // namespace clientframe
