// Client creation: the view of each client kind. The client frame is handed this function (through
// its ClientEnvironment) and so never needs to know a client's class.
#pragma once

#include "clientframe/SDIView.h"

#include <memory>

namespace app {

// The view class of a kind (CPingView for 151 ...); the plain view base for a kind without one.
[[nodiscard]] std::unique_ptr<clientframe::CSDIView> CreateClientView(int kind);

} // namespace app
