// The QoD client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"

class CQoDView : public clientframe::CSDIView {
public:
    CQoDView() : CSDIView(155) {}
};
