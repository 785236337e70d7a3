// The one way this program includes the Windows headers: Winsock before windows.h, as Winsock 2
// requires, and the common controls and shell interfaces every subsystem uses.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
