// The NSLookUp client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"

class CNSLookUpView : public clientframe::CSDIView {
public:
    CNSLookUpView() : CSDIView(156) {}
};
