// The Window List's settings (section "WindowList") and the task parameters that override them for
// one window. Portable: the view loads them when it is created, lays a command line over them and
// writes them back when it is destroyed.
//
// Two sets are kept: what is stored and what this window does. A command line changes only the
// second, so a scheduled "Close On Start=0" never becomes the user's setting; a menu toggle is the
// user's own choice and changes both.
#pragma once

#include "platform/Settings.h"

#include <string_view>

namespace app {

inline constexpr const char* kWindowListSection = "WindowList";

struct WindowListOptions {
    bool alwaysOnTop = true;   // "Always On Top"
    bool closeOnLaunch = true; // "Close On Launch": close after starting a new client
    bool closeOnSwitch = true; // "Close On Switch": close after switching to a client
    bool gridLines = false;    // "Grid Lines"
    bool operator==(const WindowListOptions&) const = default;
};

enum class WindowListOption { AlwaysOnTop, CloseOnLaunch, CloseOnSwitch, GridLines };

class WindowListSettings {
public:
    // Reads the stored values; this window starts with them.
    void Load(const platform::ISettings& store);
    // The command-line keys "Always On Top", "Close On Start" and "Close On Switch" (Boolean or
    // integer; an absent key leaves its value) for this window only.
    void ApplyCommandLine(std::string_view commandLine);
    // The user toggled an option: this window and the stored value take the new state.
    void Toggle(WindowListOption option);
    // Writes the stored values, never a command line's.
    void Save(platform::ISettings& store) const;

    [[nodiscard]] const WindowListOptions& Current() const noexcept { return m_current; }
    [[nodiscard]] const WindowListOptions& Stored() const noexcept { return m_stored; }

private:
    WindowListOptions m_stored, m_current;
};

// The row to select after the list was filled again: the remembered one, or the last row when
// the list has become shorter; -1 for an empty list.
[[nodiscard]] int ClampedRow(int remembered, int rowCount);

} // namespace app
