// The MailChecker client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"
#include "clientframe/core/ClientKinds.h"

class CMailCheckerView : public clientframe::CSDIView {
public:
    CMailCheckerView() : CSDIView(clientframe::kMailChecker) {}
};
