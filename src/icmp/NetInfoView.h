// The NetInfo client's view: the local computer's ICMP, IP, TCP or UDP counters, chosen in the Info
// list (2009) and shown one row per counter in the report list. One query per Go, which ends the
// run. The counters come from icmp::CMibCounters (the MIB-II agent, else the IP Helper); the rows
// and columns from icmp/core/NetInfoTables. Settings live in section "NetInfo".
//
// Threads: the client's thread only.
#pragma once

#include "clientframe/SDIView.h"
#include "icmp/MibCounters.h"
#include "icmp/core/NetInfoTables.h"

#include <memory>
#include <string>

class CNetInfoView : public clientframe::CSDIView {
public:
    // `library` names the agent library; tests give one that does not exist.
    explicit CNetInfoView(const wchar_t* library = L"INETMIB1.DLL");
    ~CNetInfoView() override;

    void OnInitialUpdate() override;
    // The Info choice is no address: nothing for the title, nor for another kind after a transform.
    [[nodiscard]] std::string AddressText() const override { return {}; }
    void UpdateMenuPopup(HMENU popup) override;

    // Where the last query's counters came from; None when it found none.
    [[nodiscard]] icmp::CounterSource LastSource() const noexcept { return m_lastSource; }
    // The group whose columns the list shows.
    [[nodiscard]] icmp::InfoGroup ShownGroup() const noexcept { return m_group; }
    // The failure text of the last query, as the status line under the list shows it ("" if none).
    [[nodiscard]] const std::string& FailureText() const noexcept { return m_failure; }

protected:
    bool CreateOutputPanes() override;
    void OnMaximizedChanged(bool wasMaximized) override;
    void ProcessCommandLine(const std::string& commandLine) override;
    bool OnPrepareNextQuery(bool first) override;
    void OnAddressBarNotify(int controlId, int code) override;
    bool OnViewCommand(int id) override;
    [[nodiscard]] bool HandlesCommand(int id) const override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void FillInfoList();
    // The group the Info control shows; nothing when no entry is selected.
    [[nodiscard]] std::optional<icmp::InfoGroup> SelectedGroup() const;
    void SelectGroup(icmp::InfoGroup group);
    // Lays the list out for `group`: the old layout's widths are kept first.
    void SwitchColumns(icmp::InfoGroup group);
    void LoadColumns(bool reset = true);
    void SaveColumns(bool maximized);
    void RunQuery();
    void ShowFailure(const std::string& text);
    void SetGridLines(bool on);
    [[nodiscard]] bool Unattended() const;

    icmp::CMibCounters m_counters;
    icmp::InfoGroup m_group = icmp::InfoGroup::Icmp;
    bool m_columnsLoaded = false;
    bool m_gridLines = false;
    std::string m_unknownInfo; // an Info value of the command line that names no group
    std::string m_failure;
    icmp::CounterSource m_lastSource = icmp::CounterSource::None;
};
