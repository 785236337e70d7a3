// The Scheduler client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"

class CSchedulerView : public clientframe::CSDIView {
public:
    CSchedulerView() : CSDIView(161) {}
};
