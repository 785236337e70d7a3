// The Scheduler client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"
#include "clientframe/core/ClientKinds.h"

class CSchedulerView : public clientframe::CSDIView {
public:
    CSchedulerView() : CSDIView(clientframe::kScheduler) {}
};
