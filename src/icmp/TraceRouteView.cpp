#include "icmp/TraceRouteView.h"

#include "resource.h"

#include "clientframe/core/ClientKinds.h"

CTraceRouteView::CTraceRouteView() : CICMPView(clientframe::kTraceRoute, icmp::IcmpMode::TraceRoute) {}

void CTraceRouteView::UpdateMenuPopup(HMENU popup) {
    CICMPView::UpdateMenuPopup(popup);
    // A trace follows the route to one host: an input file of hosts has no meaning here.
    EnableMenuItem(popup, ID_EDIT_SELECT_FILE, MF_BYCOMMAND | MF_GRAYED);
}

std::vector<std::string> CTraceRouteView::HeaderParameterLines() const {
    return icmp::ParameterLines(icmp::TraceRouteHeaderParameters(SettingsNow(), AddressFieldText()));
}
