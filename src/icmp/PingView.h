// The Ping client's view: the ICMP view base in Ping mode, with Continuous and the header lines of
// its results files; settings (section "Ping") and task parameters are the base's.
#pragma once

#include "icmp/ICMPView.h"

class CPingView : public icmp::CICMPView {
public:
    CPingView();

protected:
    bool OnViewCommand(int id) override;
    [[nodiscard]] bool HandlesCommand(int id) const override;
    void UpdateMenuPopup(HMENU popup) override;
    void UpdateFieldStates() override;
    [[nodiscard]] std::vector<std::string> HeaderParameterLines() const override;
};
