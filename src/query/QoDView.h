// The Quote of the Day client's view: fetches the quote of a server (port 17) over TCP or UDP and
// shows it as text. It uses the host box only.
#pragma once

#include "query/SocketView.h"

class CQoDView : public query::CSocketView {
public:
    CQoDView();
    ~CQoDView() override;

    void OnInitialUpdate() override;

protected:
    void Go() override;
    void ProcessCommandLine(const std::string& commandLine) override;
    bool WriteFileHeader(HANDLE file, std::string_view title) override;
    // At the top of every printed page, with an empty line below.
    [[nodiscard]] std::vector<std::string> PrintHeaderLines() override;
    // Quote of the Day asks with an empty line whatever the query field may hold.
    int OnSend(char* out) override;
    void SaveSettings() override;

private:
    bool m_loaded = false; // settings are written back only after they were read
};
