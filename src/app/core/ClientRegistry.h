// The registry of running clients kept by the hidden main window: one record per client window,
// indexes 1 to 255, the order of the window menus, the close filters and the texts of the window
// menu and the Window List. Only the main window's thread touches it; client threads reach it
// through window messages, so it needs no lock. Threads and windows are opaque handles here.
#pragma once

#include "clientframe/core/ClientKinds.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ClientRecord {
    int kind = 0;         // client kind id (151 ... 161, 199)
    int index = 0;        // 1 ... 255, unique among running clients
    uintptr_t thread = 0; // the client's thread object, owned by the main window
    uintptr_t window = 0; // the frame window, once the client has reported it
    std::string title;    // the frame's title, as the client reported it
    bool busy = false;
    bool background = false; // `Run In Background`: hidden, left out of the window menus
};

// What a start request ("Client=Ping?...") asks for. Nothing for a line without `Client` or with a
// name that is not a kind's exact name ("Client=ping").
struct StartRequest {
    int kind = 0;
    bool background = false;
};
[[nodiscard]] std::optional<StartRequest> ParseStartRequest(std::string_view commandLine);

// The command line a second start hands over in its copy-data block: the text before the first
// zero byte. Nothing when the block holds no zero (it may not be text at all) or the text is empty.
[[nodiscard]] std::optional<std::string> CommandLineFromCopyData(std::string_view block);

// Filters of the close request (clientframe/core/ClientKinds.h): everything, everything but the
// Window List, or one kind.
using clientframe::kCloseAll;
using clientframe::kCloseAllButWindowList;

inline constexpr int kFirstWindowCommand = 32710; // + list position, up to 32718
inline constexpr int kLastWindowCommand = 32718;
inline constexpr int kMoreWindowsCommand = 32719;
inline constexpr size_t kMaxWindowMenuItems = 5;

struct WindowMenuItem {
    int command = 0;
    std::string text;
};

struct WindowListRow {
    std::string text;
    int index = 0;
};

// A click on the main tray icon: activate the active client, or start a client of this kind.
struct TrayClickAction {
    bool activateActive = false;
    int kind = 0;
};

class ClientRegistry {
public:
    static constexpr int kMaxIndex = 255;

    // The smallest index from 1 to 255 that no record uses; nothing when all are taken.
    [[nodiscard]] std::optional<int> UniqueClientIndex() const;

    // Makes and appends the record of a new client and remembers a Window List or Scheduler as
    // the one tracked. Returns its index; nothing when all 255 indexes are taken.
    [[nodiscard]] std::optional<int> Add(int kind, bool background);

    // Removes a client's record and forgets it as active, Window List or Scheduler client.
    bool Remove(int index);

    // Records are found by index or by thread; pointers stay valid until the next Add or Remove.
    [[nodiscard]] const ClientRecord* Find(int index) const;
    [[nodiscard]] const ClientRecord* FindByThread(uintptr_t thread) const;
    [[nodiscard]] const ClientRecord* AtPosition(size_t position) const;

    // Updates reported by the client; false (and nothing changed) for an index not in the registry.
    bool SetThread(int index, uintptr_t thread);
    bool SetWindow(int index, uintptr_t window);
    bool SetTitle(int index, std::string_view title);
    bool SetBusy(int index, bool busy);
    // A client frame was activated: it becomes the active client and its kind the last active
    // kind. The kind also updates the record, since a frame can change its kind in place.
    bool SetActive(int index, int kind);

    // The window of a client that may be brought to the front: nothing for an unknown index, a
    // client running in the background, or one whose window is not known yet.
    [[nodiscard]] std::optional<uintptr_t> ActivatableWindow(int index) const;

    // The client a window-menu command (32710 ... 32718) names.
    [[nodiscard]] std::optional<int> IndexForWindowCommand(int command) const;

    // The clients a close filter selects, in list order (a snapshot: the caller ends them one by
    // one, and the list changes as it does).
    [[nodiscard]] std::vector<int> ClientsToClose(int filter) const;

    // The window menu for the asking client (0: the tray menu): up to five other clients that do
    // not run in the background, each its title cut to 40 characters and, for a client asking,
    // "\tALT+n"; then "More ..." when more remain. Commands are 32710 + list position, so a client
    // beyond the ninth list position is reached through "More ..." only.
    [[nodiscard]] std::vector<WindowMenuItem> WindowListMenu(int askingIndex) const;

    // The rows of the Window List: every client but the tracked Window List itself, by title, or
    // "<kind> - Running in background" for a client in the background.
    [[nodiscard]] std::vector<WindowListRow> WindowListRows() const;

    // `Settings`/`Left Click On Tray Icon` applied: "Last Active Client" activates the active
    // client, or starts one of the last active kind when none is active; a kind's name starts
    // that kind; anything else starts a Window List.
    [[nodiscard]] TrayClickAction TrayLeftClick(std::string_view setting) const;

    [[nodiscard]] const std::vector<ClientRecord>& Records() const { return m_records; }
    [[nodiscard]] bool Empty() const { return m_records.empty(); }
    [[nodiscard]] int ActiveClientIndex() const { return m_activeIndex; }
    [[nodiscard]] int WindowListIndex() const { return m_windowListIndex; }
    [[nodiscard]] int SchedulerIndex() const { return m_schedulerIndex; }
    // `Settings`/`Last Active Client`, loaded at start and saved at the end; a stored id that is
    // no kind is read as the Window List.
    [[nodiscard]] int LastActiveKind() const { return m_lastActiveKind; }
    void SetLastActiveKind(int kind);

private:
    ClientRecord* FindMutable(int index);
    [[nodiscard]] std::string DisplayTitle(const ClientRecord& record) const;

    std::vector<ClientRecord> m_records; // in creation order, new clients at the tail
    int m_activeIndex = 0;
    int m_windowListIndex = 0;
    int m_schedulerIndex = 0;
    int m_lastActiveKind = 199;
};

} // namespace app
