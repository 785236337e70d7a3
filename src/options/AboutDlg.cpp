#include "options/AboutDlg.h"

#include "framework/SystemVersion.h"
#include "framework/Clipboard.h"
#include "framework/Trace.h"
#include "framework/Utf.h"
#include "platform/Version.h"
#include "resource.h"

#include <ws2tcpip.h>

#include <richedit.h>

#include <cstdio>
#include <cstring>

namespace options {
namespace {

// The time-to-live option of the socket library the program links (the ICMP engine sets the same
// one). The old library numbered it 7, which the current one reads as another option.
constexpr int kIpTtl = IP_TTL;
static_assert(kIpTtl == 4, "IP_TTL of the current socket library");

std::string FixedText(const char* text, size_t capacity) {
    return std::string(text, strnlen(text, capacity));
}

bool CanLoad(const wchar_t* library) {
    HMODULE module = LoadLibraryW(library);
    if (!module) return false;
    FreeLibrary(module);
    return true;
}

std::string LoadedString(UINT id) {
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? fw::ToUtf8(std::wstring_view(text, static_cast<size_t>(length)))
                              : std::string();
}

} // namespace

AboutFacts GatherAboutFacts(const WSADATA& socketData) {
    AboutFacts f;
    f.version = VANTORIX_VERSION_TEXT;
    f.build = VANTORIX_BUILD_NUMBER;
    f.buildDate = VANTORIX_BUILD_DATE;
    f.notice = LoadedString(IDS_NOTICE);
    if (f.notice.empty()) f.notice = VANTORIX_NOTICE_TEXT;

    if (const fw::SystemVersion os = fw::QuerySystemVersion(); os.known) {
        f.os.known = true;
        f.os.major = os.info.dwMajorVersion;
        f.os.minor = os.info.dwMinorVersion;
        f.os.build = os.info.dwBuildNumber;
        f.os.servicePack =
            fw::ToUtf8(std::wstring_view(os.info.szCSDVersion, wcsnlen(os.info.szCSDVersion, 128)));
    } else {
        f.os.error = os.error;
    }

    f.sockets.versionMajor = LOBYTE(socketData.wVersion);
    f.sockets.versionMinor = HIBYTE(socketData.wVersion);
    f.sockets.highMajor = LOBYTE(socketData.wHighVersion);
    f.sockets.highMinor = HIBYTE(socketData.wHighVersion);
    f.sockets.maxSockets = socketData.iMaxSockets;
    f.sockets.maxUdpDatagram = socketData.iMaxUdpDg;
    f.sockets.description = FixedText(socketData.szDescription, sizeof socketData.szDescription);
    f.sockets.systemStatus = FixedText(socketData.szSystemStatus, sizeof socketData.szSystemStatus);

    SOCKET s = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    f.rawSocket.ok = s != INVALID_SOCKET;
    if (!f.rawSocket.ok) f.rawSocket.error = WSAGetLastError();
    // Tried on the handle as it is, valid or not: on a failed socket the line says which error an
    // invalid socket gives.
    int ttl = 5;
    f.ttl.ok = setsockopt(s, IPPROTO_IP, kIpTtl, reinterpret_cast<const char*>(&ttl), sizeof ttl) == 0;
    if (!f.ttl.ok) f.ttl.error = WSAGetLastError();
    if (s != INVALID_SOCKET) closesocket(s);

    f.icmpDll = CanLoad(L"ICMP.DLL");
    f.inetMib1Dll = CanLoad(L"INETMIB1.DLL");
    return f;
}

CAboutDlg::CAboutDlg(const WSADATA& socketData, DialogHooks hooks, std::function<void()> destroyed)
    : CDialog(IDD_ABOUT), m_socketData(socketData), m_hooks(std::move(hooks)),
      m_destroyed(std::move(destroyed)) {}

bool CAboutDlg::Show(std::unique_ptr<CAboutDlg>& slot, HWND owner, const WSADATA& socketData,
                     DialogHooks hooks) {
    if (slot && slot->Hwnd()) {
        BringToFront(slot->Hwnd());
        return true;
    }
    slot = std::make_unique<CAboutDlg>(socketData, std::move(hooks), [&slot] { slot.reset(); });
    if (!slot->CreateModeless(owner)) {
        char line[96];
        std::snprintf(line, sizeof line, "CAboutDlg::CAboutDlg() (#%d: Internal Error)", __LINE__);
        fw::TraceText(line);
        slot.reset();
        return false;
    }
    BringToFront(slot->Hwnd());
    return true;
}

bool CAboutDlg::OnInitDialog() {
    ShowWindow(Hwnd(), SW_SHOW);
    SetForegroundWindow(Hwnd());
    m_report = BuildAboutReport(GatherAboutFacts(m_socketData));
    ShowReport();
    if (m_hooks.opened) m_hooks.opened(Hwnd());
    SetFocus(Item(IDCANCEL));
    return false;
}

void CAboutDlg::ShowReport() {
    HWND edit = Item(IDC_ABOUT_REPORT);
    if (!edit) return;
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    for (const ReportRun& run : m_report) {
        // Each run goes at the end with its own format: the selection there takes the format, then
        // the text replaces the (empty) selection.
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), -1);
        CHARFORMAT2W cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_BOLD | CFM_UNDERLINE;
        cf.dwEffects = (run.format != RunFormat::Plain ? CFE_BOLD : 0) |
                       (run.format == RunFormat::BoldUnderlined ? CFE_UNDERLINE : 0);
        SendMessageW(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        const std::wstring text = fw::ToWide(run.text);
        SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

INT_PTR CAboutDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HELP) {
        if (m_hooks.help) m_hooks.help();
        return TRUE;
    }
    return CDialog::DialogProc(msg, wParam, lParam);
}

bool CAboutDlg::OnCommand(int id, int code, HWND) {
    if (code != BN_CLICKED) return false;
    switch (id) {
    case IDHELP:
        if (m_hooks.help) m_hooks.help();
        return true;
    case IDC_ABOUT_COPY:
        if (!fw::CopyTextToClipboard(Hwnd(), ReportPlainText()))
            MessageBoxW(Hwnd(), L"The report could not be copied to the clipboard.", L"About Vantorix",
                        MB_OK | MB_ICONEXCLAMATION);
        return true;
    default:
        return false;
    }
}

void CAboutDlg::OnOK() {
    // Enter in the report closes the dialog like "Close".
    DestroyWindow(Hwnd());
}

void CAboutDlg::OnCancel() {
    DestroyWindow(Hwnd());
}

void CAboutDlg::OnFinalDestroy() {
    auto destroyed = std::move(m_destroyed);
    if (destroyed) destroyed();
}

} // namespace options
