// The WhoIs client's view: sends a query (domain, address, handle or name) to WhoIs servers on
// port 43 and shows the answers as text. With Smart WhoIs on, the servers come from the Smart
// WhoIs Server List by pattern; with Domain Sweep on, a bare name is asked once per suffix of the
// Domain Sweep List. The choice of (server, query) pairs is query::WhoIsPlanner's.
#pragma once

#include "query/SocketView.h"
#include "query/core/WhoIsTask.h"

#include <optional>

class CWhoIsView : public query::CSocketView {
public:
    CWhoIsView();
    ~CWhoIsView() override;

    void OnInitialUpdate() override;
    void UpdateMenuPopup(HMENU popup) override;
    // Go needs a query and a server that is known (not "Don't know").
    [[nodiscard]] CommandState GetCommandState(int id) const override;
    // The title leaves out what Smart WhoIs shows in the host box instead of a server.
    [[nodiscard]] std::string AddressText() const override;

protected:
    void Go() override;
    void Stop() override;
    bool OnPrepareNextQuery(bool first) override;
    void ProcessCommandLine(const std::string& commandLine) override;
    bool WriteFileHeader(HANDLE file, std::string_view title) override;
    // At the top of every printed page, with an empty line below.
    [[nodiscard]] std::vector<std::string> PrintHeaderLines() override;
    bool OnViewCommand(int id) override;
    [[nodiscard]] bool HandlesCommand(int id) const override;
    void OnUpdateSettings() override;
    void OnAddressBarNotify(int controlId, int code) override;
    void SaveSettings() override;
    [[nodiscard]] int OptionsPage() const override { return 1; }

private:
    void LoadSettings();
    // The host box shows where the query will go while Smart WhoIs is on.
    void UpdateServerDisplay();
    // The host box is for typing only with Smart WhoIs off and no run going on.
    void EnableHostBox();
    void AddToSmartList();
    void GetServerList();
    [[nodiscard]] bool CanAddToSmartList() const;

    query::WhoIsSettings m_settings;
    bool m_loaded = false; // settings are written back only after they were read
    std::optional<query::WhoIsPlanner> m_planner;
    bool m_firstQueryItem = true;
};
