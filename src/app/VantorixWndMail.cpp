// The main window's side of the mail checker: the notified-mail list ("MailChecker.dat"), the
// new-mail notification (sound, program start, the mail tray icon with its menu) and Mark Mail
// Read. All on the main thread; the mail checker's views reach it by sent messages only.
#include "app/VantorixWnd.h"

#include "resource.h"

#include "clientframe/ViewMessages.h"
#include "clientframe/core/ClientKinds.h"
#include "framework/Utf.h"
#include "mailchecker/core/MailFiles.h"
#include "mailchecker/core/MailSettings.h"
#include "platform/Text.h"
#include "platform/Trace.h"

#include <mmsystem.h>
#include <shellapi.h>

namespace app {

namespace {
constexpr int kMailIcon = 160;
constexpr std::string_view kMail = mailchecker::kSection;
} // namespace

std::string CVantorixWnd::NotifiedListPath() const {
    return mailchecker::NotifiedListPath(Settings(), m_environment.programDirectory);
}

void CVantorixWnd::LoadNotifiedList() {
    mailchecker::NotifiedList list = mailchecker::ReadNotifiedList(NotifiedListPath());
    if (list.skipped)
        VX_TRACE("CVantorixWnd::LoadNotifiedList() (#%d: %d lines skipped)", __LINE__,
                 static_cast<int>(list.skipped));
    m_notified = std::move(list.entries);
}

void CVantorixWnd::OnGetUIDLList(msg::NotifiedMailRequest& request) {
    if (request.fromMemory) {
        request.entries = m_notified;
        return;
    }
    request.entries = mailchecker::ReadNotifiedList(NotifiedListPath()).entries;
}

void CVantorixWnd::OnUpdateUIDLList(const clientframe::NewMailReport& report) {
    VX_TRACE("CVantorixWnd::OnUpdateUIDLList() (#%d: %s: %d new, %d unread)", __LINE__,
             report.account.c_str(), report.newMessages, report.unreadMessages);
    m_newMail = report.newMessages;
    mailchecker::NotifiedReport notified;
    notified.account = report.account;
    notified.identifiers = report.identifiers;
    notified.complete = report.complete;
    mailchecker::MergeNotifiedReport(m_notified, notified);

    if (report.unreadMessages != 0) {
        if (!m_soundPlayed) {
            if (Settings().GetInt(kMail, "Play Sound File", 0)) PlayMailSound();
            m_soundPlayed = true;
        }
        if (!m_programStarted) {
            StartMailChoice(Settings().GetString(kMail, "Start Program", ""));
            m_programStarted = true;
        }
    }
    if (m_newMail != 0 && Settings().GetInt(kMail, "Tray Icon", 1)) ShowMailTrayIcon(m_newMail);
}

void CVantorixWnd::PlayMailSound() {
    const std::string file = Settings().GetString(kMail, "Sound File", "");
    // The trace says what was played: the one place a test (or a user without speakers) can see it.
    VX_TRACE("CVantorixWnd::PlayMailSound() (#%d: %s)", __LINE__,
             file.empty() ? "default beep" : file.c_str());
    if (file.empty()) {
        MessageBeep(MB_OK);
        return;
    }
    PlaySoundW(fw::ToWide(file).c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

bool CVantorixWnd::StartMailChoice(const std::string& choice) {
    if (choice == "MailChecker")
        return NewClient(clientframe::kMailChecker,
                         clientframe::NewClientCommandLine(clientframe::kMailChecker));
    if (choice != "Custom Program 1" && choice != "Custom Program 2") return false;
    const std::string program = Settings().GetString(kMail, choice, "");
    const std::string directory = Settings().GetString(kMail, choice + " Directory", "");
    const std::string parameters = Settings().GetString(kMail, choice + " Parameters", "");
    VX_TRACE("CVantorixWnd::StartMailChoice() (#%d: %s)", __LINE__, program.c_str());
    const std::wstring wProgram = fw::ToWide(program), wDirectory = fw::ToWide(directory),
                       wParameters = fw::ToWide(parameters);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(Hwnd(), nullptr, wProgram.c_str(), wParameters.empty() ? nullptr : wParameters.c_str(),
                      wDirectory.empty() ? nullptr : wDirectory.c_str(), SW_SHOWNORMAL));
    if (result <= 32) {
        const std::string text =
            platform::Format("Cannot start %s (%d)", program.c_str(), static_cast<int>(result));
        VX_TRACE("CVantorixWnd::StartMailChoice() (#%d: %s)", __LINE__, text.c_str());
        MessageBoxW(nullptr, fw::ToWide(text).c_str(), L"Vantorix",
                    MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND);
        return false;
    }
    return true;
}

void CVantorixWnd::ShowMailTrayIcon(int newMessages) {
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof(nid);
    nid.hWnd = Hwnd();
    nid.uID = kMailTrayId;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = msg::TrayNotify;
    nid.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMailIcon));
    const std::string tip = newMessages == 1 ? std::string("There is 1 new message")
                                             : platform::Format("There are %d new messages", newMessages);
    lstrcpynW(nid.szTip, fw::ToWide(tip).c_str(), static_cast<int>(std::size(nid.szTip)));
    if (m_mailTrayShown) {
        Shell_NotifyIconW(NIM_MODIFY, &nid);
        return;
    }
    if (Shell_NotifyIconW(NIM_ADD, &nid))
        m_mailTrayShown = true;
    else
        VX_TRACE("CVantorixWnd::OnUpdateUIDLList() (#%d: Internal Error)", __LINE__);
}

void CVantorixWnd::OnEndMailChecker() {
    if (m_newMail == 0) DeleteTrayIcon(kMailTrayId, m_mailTrayShown);
    m_soundPlayed = false;
    m_programStarted = false;
}

void CVantorixWnd::OnMarkMailRead() {
    VX_TRACE("CVantorixWnd::OnMarkMailRead() (#%d, %s)", __LINE__, VX_FILE);
    // Through the one whole-file rewrite: a kill leaves the old list or the new one.
    if (!mailchecker::WriteNotifiedList(NotifiedListPath(), m_notified))
        VX_TRACE("CVantorixWnd::OnMarkMailRead() (#%d: Internal Error)", __LINE__);
    m_newMail = 0;
    m_soundPlayed = false;
    m_programStarted = false;
    DeleteTrayIcon(kMailTrayId, m_mailTrayShown);
    if (!m_shuttingDown) OnForwardMessage(msg::MailMarkedRead, 0);
}

void CVantorixWnd::OnMailTrayNotify(UINT mouse) {
    if (mouse == WM_RBUTTONUP) {
        ShowMailTrayMenu();
    } else if (mouse == WM_LBUTTONUP) {
        const std::string choice = Settings().GetString(kMail, "Left Click On Tray Icon", "MailChecker");
        // A custom program that started means the user has looked at the mail.
        if (StartMailChoice(choice) && choice != "MailChecker") OnMarkMailRead();
    }
}

void CVantorixWnd::ShowMailTrayMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuW(menu, MF_STRING | (m_notified.empty() ? MF_GRAYED : MF_ENABLED), ID_MAIL_MARK_READ,
                L"Mark Mail &Read");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, ID_NEW_MAILCHECKER, L"Start MailChecker");
    POINT pt;
    GetCursorPos(&pt);
    SetForegroundWindow(Hwnd());
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, pt.x, pt.y, 0, Hwnd(), nullptr);
    PostMessageW(Hwnd(), WM_NULL, 0, 0);
    DestroyMenu(menu);
}

} // namespace app
