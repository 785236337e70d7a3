// The view class of each client kind: the one place that knows every client.
#include "app/ViewFactory.h"

#include "icmp/PingView.h"
#include "icmp/TraceRouteView.h"
#include "query/FingerView.h"
#include "query/WhoIsView.h"
#include "query/QoDView.h"
#include "query/NSLookUpView.h"
#include "query/TimeView.h"
#include "portscanner/PortScannerView.h"
#include "icmp/NetInfoView.h"
#include "mailchecker/MailCheckerView.h"
#include "scheduler/SchedulerView.h"
#include "app/WindowListView.h"

namespace app {

std::unique_ptr<clientframe::CSDIView> CreateClientView(int kind) {
    switch (kind) {
    case 151:
        return std::make_unique<CPingView>();
    case 152:
        return std::make_unique<CTraceRouteView>();
    case 153:
        return std::make_unique<CFingerView>();
    case 154:
        return std::make_unique<CWhoIsView>();
    case 155:
        return std::make_unique<CQoDView>();
    case 156:
        return std::make_unique<CNSLookUpView>();
    case 157:
        return std::make_unique<CTimeView>();
    case 158:
        return std::make_unique<CPortScannerView>();
    case 159:
        return std::make_unique<CNetInfoView>();
    case 160:
        return std::make_unique<CMailCheckerView>();
    case 161:
        return std::make_unique<CSchedulerView>();
    case 199:
        return std::make_unique<CWindowListView>();
    default:
        return std::make_unique<clientframe::CSDIView>(kind);
    }
}

} // namespace app
