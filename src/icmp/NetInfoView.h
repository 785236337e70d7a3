// The NetInfo client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"

class CNetInfoView : public clientframe::CSDIView {
public:
    CNetInfoView() : CSDIView(159) {}
};
