// The Time client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"

class CTimeView : public clientframe::CSDIView {
public:
    CTimeView() : CSDIView(157) {}
};
