// The Ping client's view: the ICMP view base in Ping mode, with Ping's settings (section "Ping"),
// its task parameters, "myself", Continuous, and the header lines of its results files.
#pragma once

#include "icmp/ICMPView.h"
#include "icmp/core/PingSettings.h"

class CPingView : public icmp::CICMPView {
public:
    CPingView();

    void OnInitialUpdate() override;

protected:
    void Go() override;
    void ProcessCommandLine(const std::string& commandLine) override;
    bool OnViewCommand(int id) override;
    void UpdateMenuPopup(HMENU popup) override;
    void UpdateFieldStates() override;
    [[nodiscard]] std::vector<std::string> HeaderParameterLines() const override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ApplySettings(const icmp::PingSettings& s);
    // The settings as the view holds them now; CurrentSettings adds the host list of the field.
    [[nodiscard]] icmp::PingSettings SettingsNow() const;
    [[nodiscard]] icmp::PingSettings CurrentSettings();
    bool m_loaded = false;
};
