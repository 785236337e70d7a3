// The WindowList client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"
#include "clientframe/core/ClientKinds.h"

class CWindowListView : public clientframe::CSDIView {
public:
    CWindowListView() : CSDIView(clientframe::kWindowList) {}
};
