// The Ping client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"

class CPingView : public clientframe::CSDIView {
public:
    CPingView() : CSDIView(151) {}
};
