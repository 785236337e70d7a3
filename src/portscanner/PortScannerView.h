// The PortScanner client's view. It shows an empty output until its own behaviour is built on the
// view base.
#pragma once

#include "clientframe/SDIView.h"

class CPortScannerView : public clientframe::CSDIView {
public:
    CPortScannerView() : CSDIView(158) {}
};
