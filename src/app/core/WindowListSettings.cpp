#include "app/core/WindowListSettings.h"

#include "platform/CommandLine.h"

#include <algorithm>

namespace app {

namespace {

struct Key {
    WindowListOption option;
    const char* name;
    bool WindowListOptions::*field;
};

constexpr Key kKeys[] = {
    {WindowListOption::AlwaysOnTop, "Always On Top", &WindowListOptions::alwaysOnTop},
    {WindowListOption::CloseOnLaunch, "Close On Launch", &WindowListOptions::closeOnLaunch},
    {WindowListOption::CloseOnSwitch, "Close On Switch", &WindowListOptions::closeOnSwitch},
    {WindowListOption::GridLines, "Grid Lines", &WindowListOptions::gridLines},
};

// The command line names "Close On Launch" "Close On Start", as the menu does; Grid Lines has no key.
struct CommandKey {
    const char* name;
    bool WindowListOptions::*field;
};

constexpr CommandKey kCommandKeys[] = {
    {"Always On Top", &WindowListOptions::alwaysOnTop},
    {"Close On Start", &WindowListOptions::closeOnLaunch},
    {"Close On Switch", &WindowListOptions::closeOnSwitch},
};

} // namespace

void WindowListSettings::Load(const platform::ISettings& store) {
    const WindowListOptions defaults;
    for (const Key& k : kKeys)
        m_stored.*k.field = store.GetInt(kWindowListSection, k.name, defaults.*k.field ? 1 : 0) != 0;
    m_current = m_stored;
}

void WindowListSettings::ApplyCommandLine(std::string_view commandLine) {
    for (const CommandKey& k : kCommandKeys)
        if (auto v = platform::FilterCommandLineInt(commandLine, k.name)) m_current.*k.field = *v != 0;
}

void WindowListSettings::Toggle(WindowListOption option) {
    for (const Key& k : kKeys) {
        if (k.option != option) continue;
        m_current.*k.field = !(m_current.*k.field);
        m_stored.*k.field = m_current.*k.field;
    }
}

void WindowListSettings::Save(platform::ISettings& store) const {
    for (const Key& k : kKeys)
        store.WriteInt(kWindowListSection, k.name, m_stored.*k.field ? 1 : 0);
}

int ClampedRow(int remembered, int rowCount) {
    if (rowCount <= 0) return -1;
    return std::clamp(remembered, 0, rowCount - 1);
}

} // namespace app
