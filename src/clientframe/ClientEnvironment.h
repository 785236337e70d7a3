// What the program hands every client it starts: who the client is, and the services a client's
// thread, frame and view reach the rest of the program through. The starter (the main window)
// owns the environment and keeps it alive until every client thread has ended.
#pragma once

#include "platform/Settings.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace clientframe {

class CSDIView;
class CPrinterSetup;

// A client as the main window's registry knows it.
struct ClientIdentity {
    int kind = 0;            // client kind id (151 ... 161, 199)
    int index = 0;           // 1 ... 255, unique among running clients
    bool background = false; // `Run In Background`: the frame stays hidden
};

// Makes the view of a kind: the layer above the client frame knows every client's view class, the
// frame knows none. Called on the client's thread, at creation and at every transform.
using ViewFactory = std::function<std::unique_ptr<CSDIView>(int kind)>;

struct ClientEnvironment {
    // The settings store; safe from any thread. Never null in an environment handed to a client.
    platform::ISettings* settings = nullptr;
    // Data files default to this directory (ends in a backslash; empty: the current directory).
    std::string programDirectory;
    // `Diagnostic`/`No OLE` as now set (the program's flag, which the diagnostics dialog may change):
    // each client thread reads it as it starts and then leaves OLE uninitialised. Null: OLE is used.
    const std::atomic<bool>* noOle = nullptr;
    // Null: every kind gets the plain view base.
    ViewFactory createView;
    // The margins and printer every client prints with; owned by the starter's owner and alive as
    // long as the environment. Null: printing is not offered (its commands are greyed).
    CPrinterSetup* printer = nullptr;
};

} // namespace clientframe
