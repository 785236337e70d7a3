// The main window's messages (what clients and the tray send or post it, what it posts its clients'
// frames and threads), and how data travels with them. "Send" means SendWithData, used whenever a
// pointer travels with the message; the pointed-to data lives in the sender until the call returns.
// A view's own messages are in clientframe/ViewMessages.h, the ICMP engine's in
// icmp/EngineMessages.h; the numbers of all three are distinct, since the frame passes main-window
// codes on to its view (ForwardMessage).
#pragma once

#include "clientframe/core/MailNotice.h"
#include "framework/Win32.h"

#include <string>
#include <vector>

namespace msg {

// For sends to other programs' windows (a broadcast may meet a hung one); ours are sent without.
inline constexpr UINT kSendTimeoutMs = 5000;

// Sends a message whose wParam or lParam points into the sender's memory (a string, a buffer to
// fill, a record) to a window of another thread of this program, and waits until it is handled. A
// send with a time-out can return while the message still waits in the receiver's queue; handled
// later, it would read or write memory the sender has freed by then (seen: a window title read from
// a dead string, and std::bad_alloc). The threads that wait for each other serve sent messages while
// they wait (MsgWaitForMultipleObjects with QS_SENDMESSAGE), so waiting without a limit is safe.
inline LRESULT SendWithData(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(window, message, wParam, lParam);
}

// A message whose lParam points at a `Payload` in the sender's memory (`const Payload` for data the
// receiver only reads). The sender calls Send, which waits until the message is handled; the
// receiver's window procedure calls Data on the message's lParam. No cast at either end, and the
// payload's type is named once, beside the message.
template <UINT Id, class Payload> struct DataMessage {
    static constexpr UINT kId = Id;
    static LRESULT Send(HWND to, Payload& payload, WPARAM wParam = 0) {
        return SendWithData(to, Id, wParam, reinterpret_cast<LPARAM>(&payload));
    }
    // Null when the message came without a payload.
    [[nodiscard]] static Payload* Data(LPARAM lParam) noexcept { return reinterpret_cast<Payload*>(lParam); }
};

// What GetHistoryData asks and the main window answers: the entry at `position` (0 the newest),
// as long as it is; `found` false past the end.
struct HistoryRequest {
    int position = 0;
    std::string entry;
    bool found = false;
};

// What NotifiedMailMessage asks and the main window answers: the notified-mail list
// ("account|identifier" entries), its own copy (fromMemory) or the list file's.
struct NotifiedMailRequest {
    bool fromMemory = false;
    std::vector<std::string> entries;
};

// To the main window (CVantorixWnd).
inline constexpr UINT TrayNotify = WM_APP + 0x01;      // wParam icon id (1, 2); lParam mouse message
inline constexpr UINT StartClient = WM_APP + 0x02;     // the command line (StartClientMessage)
inline constexpr UINT TerminateClient = WM_APP + 0x03; // wParam index, or 0 with lParam the thread object
inline constexpr UINT CloseWindows = WM_APP + 0x04; // wParam filter: 0 all, 1 all but Window List, else kind
inline constexpr UINT SetClientActiveFlag = WM_APP + 0x05;   // wParam index; lParam busy flag
inline constexpr UINT SetClientWindowTitle = WM_APP + 0x06;  // wParam index; the title (TitleMessage)
inline constexpr UINT SetClientWindowHandle = WM_APP + 0x07; // wParam index; lParam frame HWND
inline constexpr UINT SetActiveClient = WM_APP + 0x08;       // wParam index; lParam kind
inline constexpr UINT ActivateClient = WM_APP + 0x09;        // wParam index
inline constexpr UINT ActivateWindow = WM_APP + 0x0A;        // wParam command 32710..32719
inline constexpr UINT RefreshWindowList = WM_APP + 0x0D;
inline constexpr UINT SetMouseCursor = WM_APP + 0x0E; // wParam HWND; lParam 1 to force
inline constexpr UINT ClearHistoryData = WM_APP + 0x13;
inline constexpr UINT AddHistoryData = WM_APP + 0x14;    // the entry (AddHistoryMessage)
inline constexpr UINT GetHistoryData = WM_APP + 0x15;    // a HistoryRequest to fill (HistoryEntryMessage)
inline constexpr UINT GetHistoryMenu = WM_APP + 0x16;    // lParam HMENU to fill (send); result: items added
inline constexpr UINT GetWindowListMenu = WM_APP + 0x17; // wParam asking index; lParam HMENU (send)
inline constexpr UINT GetWindowListCtrl = WM_APP + 0x18; // lParam list-view HWND (send); result: active index
inline constexpr UINT ShowOptions = WM_APP + 0x19;       // wParam page
inline constexpr UINT ShowAbout = WM_APP + 0x1A;
inline constexpr UINT ShowDiagnostic = WM_APP + 0x1B;
inline constexpr UINT Initialize = WM_APP + 0x24; // posted to itself at creation
inline constexpr UINT ForwardMessage =
    WM_APP + 0x25; // wParam a code of ViewMessages.h; lParam value (also main -> frames)
inline constexpr UINT UpdateSchedule = WM_APP + 0x29; // wParam 1 at start-up (posted)
inline constexpr UINT UpdateUIDLList = WM_APP + 0x2B; // a mail check's report (NewMailMessage)
inline constexpr UINT GetUIDLList = WM_APP + 0x2C;    // the notified-mail list (NotifiedMailMessage)
inline constexpr UINT StartMailChecker = WM_APP + 0x2E;
inline constexpr UINT EndMailChecker = WM_APP + 0x2F;
inline constexpr UINT StartTime = WM_APP + 0x30;
inline constexpr UINT EndTime = WM_APP + 0x31;
// Ends the program as File Exit does (posted; `Quit Vantorix`, File Exit of a client).
inline constexpr UINT QuitProgram = WM_APP + 0x32;

// The payloads of the main window's messages that carry data; UTF-8 throughout.
using StartClientMessage = DataMessage<StartClient, const std::string>;
using TitleMessage = DataMessage<SetClientWindowTitle, const std::string>;
using AddHistoryMessage = DataMessage<AddHistoryData, const std::string>;
using HistoryEntryMessage = DataMessage<GetHistoryData, HistoryRequest>;
using NewMailMessage = DataMessage<UpdateUIDLList, const clientframe::NewMailReport>;
using NotifiedMailMessage = DataMessage<GetUIDLList, NotifiedMailRequest>;

// To client frames.
inline constexpr UINT CommandLine = WM_APP + 0x0B; // lParam UTF-8 command line (send)

// To a client thread (PostThreadMessage).
inline constexpr UINT RefreshThread = WM_APP + 0x2A; // the frame refreshes (command 33208)

// WM_COPYDATA tag of the second-start hand-over: the data is the second process's command line in
// UTF-8, terminated by a zero that is counted in cbData.
inline constexpr ULONG_PTR kCopyDataCommandLine = 100;

} // namespace msg
