// The Finger client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"

class CFingerView : public clientframe::CSDIView {
public:
    CFingerView() : CSDIView(153) {}
};
