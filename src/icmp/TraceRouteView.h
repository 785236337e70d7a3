// The TraceRoute client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"

class CTraceRouteView : public clientframe::CSDIView {
public:
    CTraceRouteView() : CSDIView(152) {}
};
