// The Finger client's view: asks a Finger server (port 79) about a user, or about everyone when the
// query is empty, in plain or verbose ("/W ") form, and shows the answer as text.
#pragma once

#include "query/SocketView.h"
#include "query/core/TextClients.h"

class CFingerView : public query::CSocketView {
public:
    CFingerView();
    ~CFingerView() override;

    void OnInitialUpdate() override;
    void UpdateMenuPopup(HMENU popup) override;

protected:
    void Go() override;
    void OnStartQuery() override;
    void ProcessCommandLine(const std::string& commandLine) override;
    bool WriteFileHeader(HANDLE file, std::string_view title) override;
    // At the top of every printed page, with an empty line below.
    [[nodiscard]] std::vector<std::string> PrintHeaderLines() override;
    bool OnViewCommand(int id) override;
    [[nodiscard]] bool HandlesCommand(int id) const override;
    void SaveSettings() override;

private:
    bool m_verbose = false;
    bool m_loaded = false; // settings are written back only after they were read
};
