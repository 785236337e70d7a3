// The WhoIs client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"

class CWhoIsView : public clientframe::CSDIView {
public:
    CWhoIsView() : CSDIView(154) {}
};
