// The WindowList client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"

class CWindowListView : public clientframe::CSDIView {
public:
    CWindowListView() : CSDIView(199) {}
};
