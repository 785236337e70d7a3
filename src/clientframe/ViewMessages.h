// A client view's own messages: what Winsock posts it for its sockets and name lookups, what it
// posts itself, and the main window's notices its frame passes on. All are posted, never sent, and
// carry numbers and handles only (Winsock's own layout: wParam the socket or lookup handle, lParam
// the event or the error and buffer length), so no data outlives its sender.
//
// Who posts what:
// - Winsock -> view: SocketEvent (WSAAsyncSelect of the socket views and PortScanner), HostByName,
//   HostByAddr, ServByPort (the view base's lookups, clientframe/AsyncLookup.h).
// - view -> itself: QueryFinished (the query ended: the view base runs Stop), SocketClosed (posted
//   behind a closed socket's notifications by fw::CSocketEvents, wParam the handle).
// - main window -> frame -> view: SettingsChanged, PrinterChanged, MailMarkedRead (the codes of
//   msg::ForwardMessage; the frame posts them on to its view with lParam unchanged).
// A subsystem with messages of its own to a view (the ICMP engine, icmp/EngineMessages.h) checks
// its numbers against kViewMessageIds.
#pragma once

#include "framework/Win32.h"

#include <array>

namespace msg {

inline constexpr UINT SocketEvent = WM_APP + 0x10;   // wParam the socket; lParam event and error
inline constexpr UINT HostByAddr = WM_APP + 0x11;    // WSAAsyncGetHostByAddr reply
inline constexpr UINT HostByName = WM_APP + 0x12;    // WSAAsyncGetHostByName reply
inline constexpr UINT QueryFinished = WM_APP + 0x1C; // the view base runs Stop
inline constexpr UINT SettingsChanged = WM_APP + 0x26;
inline constexpr UINT PrinterChanged = WM_APP + 0x27; // views re-read the printer's page size
inline constexpr UINT ServByPort = WM_APP + 0x28;     // WSAAsyncGetServByPort reply
inline constexpr UINT MailMarkedRead = WM_APP + 0x2D;
inline constexpr UINT SocketClosed = WM_APP + 0x50; // wParam the closed socket's handle

inline constexpr std::array kViewMessageIds = {SocketEvent,   HostByAddr,      HostByName,
                                               QueryFinished, SettingsChanged, PrinterChanged,
                                               ServByPort,    MailMarkedRead,  SocketClosed};

// Ends the view's current query once the messages already queued are handled.
inline bool PostQueryFinished(HWND view) {
    return PostMessageW(view, QueryFinished, 0, 0) != FALSE;
}

} // namespace msg
