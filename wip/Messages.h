// Window messages that carry data between the threads of this program: a typed payload per message,
// sent so that the payload lives until the receiver is done with it.
#pragma once

#include "framework/Win32.h"

namespace fw {

// For sends that carry no pointer (and for other programs' windows).
inline constexpr UINT kSendTimeoutMs = 5000;

// Sends a message whose wParam or lParam points into the sender's memory (a string, a record to
// fill) to a window of another thread of this program, and waits until it is handled. A send with
// a time-out can return while the message still waits in the receiver's queue; handled later, it
// would read or write memory the sender has freed by then (seen: a window title read from a dead
// string, and std::bad_alloc). The threads that wait for each other serve sent messages while they
// wait (MsgWaitForMultipleObjects with QS_SENDMESSAGE), so waiting without a limit is safe.
inline LRESULT SendWithData(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(window, message, wParam, lParam);
}

// A message whose lParam points at a `Payload` in the sender's memory; `const Payload` for data
// the receiver only reads. The sender calls Send, the receiver's window procedure Data on the
// message's lParam: no cast at either end.
template <UINT Id, class Payload> struct DataMessage {
    static constexpr UINT kId = Id;
    static LRESULT Send(HWND to, Payload& payload, WPARAM wParam = 0) {
        return SendWithData(to, Id, wParam, reinterpret_cast<LPARAM>(&payload));
    }
    // Null when the message came without a payload.
    [[nodiscard]] static Payload* Data(LPARAM lParam) noexcept { return reinterpret_cast<Payload*>(lParam); }
};

} // namespace fw
