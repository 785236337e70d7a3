// Draft: the seams of the view host still to come (scheduler, mail, Window List). What is built
// lives in src/clientframe/SDIView.h; the typed payloads in src/clientframe/Messages.h.
// IViewHost: everything a client view may ask of the program around it. A view reaches nothing
// else: not the main window, not its messages, not the application object. CSDIFrame implements
// it (and alone knows how each request travels to the main window); tests host a view in a
// stand-in that records what the view asked for.
//
// Threads: every call is made on the view's own (client) thread. Calls that reach the main window
// either post (and return at once) or send and wait until the main window has handled them; none
// keeps a pointer to the caller's data after it returns.
#pragma once

#include "framework/Win32.h"
#include "platform/Settings.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clientframe {

// What a mail check reports when it has seen the mailboxes.
struct NewMailReport {
    int newMessages = 0;
    int unreadMessages = 0;
    // "<account>-<number>" -> message identifier, of every message the check saw; null when the
    // check saw no list.
    const std::map<std::string, std::string>* seen = nullptr;
};

class IViewHost {
public:
    virtual ~IViewHost() = default;

    // ---- The frame around the view ---------------------------------------------------------
    [[nodiscard]] virtual HWND FrameWindow() const = 0;
    // The client's number (1 ... 255) in the main window's registry.
    [[nodiscard]] virtual int ClientIndex() const = 0;
    // An address-bar window by control id (the combo box or edit of a field, its label at id + 1,
    // the up-down of a spin field at id + 2); null when the bars have no such window.
    [[nodiscard]] virtual HWND FieldWindow(int id) const = 0;
    // Enables or disables every field of the address bar.
    virtual void SetFieldsEnabled(bool enabled) = 0;
    // The text of the frame's status bar.
    virtual void SetStatusText(std::string_view text) = 0;
    // The frame's title, which the main window's menus and the Window List show as well.
    virtual void SetTitle(std::string_view title) = 0;
    // Turns this client into one of another kind whose view gets `commandLine` as its task
    // parameters ("ICMP Statistics"). Carried out once the current message is handled, since it
    // destroys the calling view.
    virtual void TransformTo(int kind, std::string_view commandLine) = 0;
    // Closes this client once the current message is handled (`Quit Client`).
    virtual void CloseClient() = 0;

    // ---- The program's services ------------------------------------------------------------
    // The settings store; safe from any thread.
    [[nodiscard]] virtual platform::ISettings& Settings() const = 0;
    // The directory data files and relative output files default to (ends in a backslash).
    [[nodiscard]] virtual const std::string& ProgramDirectory() const = 0;

    // ---- Reports and requests to the main window -------------------------------------------
    // A run started (true) or ended (false).
    virtual void ReportBusy(bool busy) = 0;
    // The client has just been shown: with "Mouse Follows Focus" the pointer moves onto it.
    virtual void FollowFocus() = 0;
    // The shared address history: add an entry (already normalised), read the entry at a
    // position (0 newest; nothing past the end), fill a menu with it (the number of items
    // added), clear it.
    virtual void AddHistory(std::string_view entry) = 0;
    [[nodiscard]] virtual std::optional<std::string> HistoryEntry(int position) = 0;
    virtual int FillHistoryMenu(HMENU menu) = 0;
    virtual void ClearHistory() = 0;
    // The options dialog, opened at a page (0: the first).
    virtual void ShowOptions(int page) = 0;
    // Starts another client from a command line ("Client=Finger?Address=host", "Use in").
    virtual void StartClient(std::string_view commandLine) = 0;
    // Ends the program (`Quit Vantorix`, File Exit).
    virtual void QuitProgram() = 0;
    // The end of a scheduled run ("Task finished"), and other events of it ("Local clock
    // synchronized with time server"), for the scheduler's event log.
    virtual void ReportTaskFinished(int taskNumber) = 0;
    virtual void ReportTaskEvent(int taskNumber, std::string_view text) = 0;

    // ---- Seams of the clients still to come --------------------------------------------------
    // The Scheduler client changed the task list or the Enable setting.
    virtual void ScheduleChanged() = 0;
    // A Time query started (true) or ended (false): the tray icon flashes meanwhile.
    virtual void ReportTimeRun(bool started) = 0;
    // A mail check started (true) or ended (false).
    virtual void ReportMailCheck(bool started) = 0;
    // What a mail check found; the main window keeps the notified list and tells the user.
    virtual void ReportNewMail(const NewMailReport& report) = 0;
    // The notified-mail list: the main window's copy (fromMemory) or the list file's.
    [[nodiscard]] virtual std::vector<std::string> NotifiedMail(bool fromMemory) = 0;
    // Fills the Window List's list view with the running clients; the active client's index.
    virtual int FillWindowList(HWND listView) = 0;
};

} // namespace clientframe
