// The hidden main window "VantorixWnd": the anchor a second start finds and hands its command line
// to. It lives on the main thread for the whole run; destroying it ends the program.
#pragma once

#include "framework/Window.h"

#include <string>
#include <vector>

namespace app {

class CVantorixWnd final : public fw::CWindow {
public:
    CVantorixWnd() = default;

    // Creates the hidden window and acts on the program's own command line. False when the window
    // cannot be created (for example when there is no display).
    bool Create(const std::string& commandLine);

    // Starts what a command line asks for ("Client=Ping?..."); empty lines do nothing.
    void OnStartClient(const std::string& commandLine);

    // Command lines received so far (own and handed over), oldest first.
    [[nodiscard]] const std::vector<std::string>& ReceivedCommandLines() const { return m_commandLines; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnCopyData(const COPYDATASTRUCT* cds);

    std::vector<std::string> m_commandLines;
};

} // namespace app
