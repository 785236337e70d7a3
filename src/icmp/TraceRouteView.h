// The TraceRoute client's view: the ICMP view base in TraceRoute mode. Hop tasks probe TTL Start Hop,
// Start Hop + 1, ... towards one host, at most Tasks at a time, until the destination answers or
// End Hop is reached; settings (section "TraceRoute") and task parameters are the base's.
#pragma once

#include "icmp/ICMPView.h"

class CTraceRouteView : public icmp::CICMPView {
public:
    CTraceRouteView();

protected:
    void UpdateMenuPopup(HMENU popup) override;
    [[nodiscard]] std::vector<std::string> HeaderParameterLines() const override;
};
