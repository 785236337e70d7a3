#include "app/core/ClientRegistry.h"

#include "platform/CommandLine.h"
#include "app/core/MenuText.h"
#include "clientframe/core/ClientKinds.h"
#include "platform/Text.h"

#include <algorithm>
#include <bitset>
#include <utility>

namespace app {

std::optional<StartRequest> ParseStartRequest(std::string_view commandLine) {
    std::optional<std::string> name = platform::FilterCommandLine(commandLine, "Client");
    if (!name) return std::nullopt;
    const clientframe::ClientKind* kind = clientframe::FindClientKindByName(*name);
    if (!kind) return std::nullopt;
    StartRequest request;
    request.kind = kind->id;
    request.background = platform::FilterCommandLineInt(commandLine, "Run In Background").value_or(0) != 0;
    return request;
}

std::optional<std::string> CommandLineFromCopyData(std::string_view block) {
    size_t zero = block.find('\0');
    if (zero == std::string_view::npos || zero == 0) return std::nullopt;
    return std::string(block.substr(0, zero));
}

std::optional<int> ClientRegistry::UniqueClientIndex() const {
    std::bitset<kMaxIndex + 1> used;
    for (const ClientRecord& record : m_records)
        if (record.index >= 1 && record.index <= kMaxIndex) used.set(static_cast<size_t>(record.index));
    for (int index = 1; index <= kMaxIndex; ++index)
        if (!used.test(static_cast<size_t>(index))) return index;
    return std::nullopt;
}

std::optional<int> ClientRegistry::Add(int kind, bool background) {
    std::optional<int> index = UniqueClientIndex();
    if (!index) return std::nullopt;
    if (kind == clientframe::kWindowList) m_windowListIndex = *index;
    if (kind == clientframe::kScheduler) m_schedulerIndex = *index;
    ClientRecord record;
    record.kind = kind;
    record.index = *index;
    record.background = background;
    m_records.push_back(std::move(record));
    return index;
}

bool ClientRegistry::Remove(int index) {
    auto it = std::find_if(m_records.begin(), m_records.end(),
                           [&](const ClientRecord& record) { return record.index == index; });
    if (it == m_records.end()) return false;
    m_records.erase(it);
    if (m_windowListIndex == index) m_windowListIndex = 0;
    if (m_schedulerIndex == index) m_schedulerIndex = 0;
    if (m_activeIndex == index) m_activeIndex = 0;
    return true;
}

const ClientRecord* ClientRegistry::Find(int index) const {
    for (const ClientRecord& record : m_records)
        if (record.index == index) return &record;
    return nullptr;
}

ClientRecord* ClientRegistry::FindMutable(int index) {
    return const_cast<ClientRecord*>(std::as_const(*this).Find(index));
}

const ClientRecord* ClientRegistry::FindByThread(uintptr_t thread) const {
    if (thread == 0) return nullptr;
    for (const ClientRecord& record : m_records)
        if (record.thread == thread) return &record;
    return nullptr;
}

const ClientRecord* ClientRegistry::AtPosition(size_t position) const {
    return position < m_records.size() ? &m_records[position] : nullptr;
}

bool ClientRegistry::SetThread(int index, uintptr_t thread) {
    ClientRecord* record = FindMutable(index);
    if (!record) return false;
    record->thread = thread;
    return true;
}

bool ClientRegistry::SetWindow(int index, uintptr_t window) {
    ClientRecord* record = FindMutable(index);
    if (!record) return false;
    record->window = window;
    return true;
}

bool ClientRegistry::SetTitle(int index, std::string_view title) {
    ClientRecord* record = FindMutable(index);
    if (!record) return false;
    record->title = title;
    return true;
}

bool ClientRegistry::SetBusy(int index, bool busy) {
    ClientRecord* record = FindMutable(index);
    if (!record) return false;
    record->busy = busy;
    return true;
}

bool ClientRegistry::SetActive(int index, int kind) {
    ClientRecord* record = FindMutable(index);
    if (!record || !clientframe::FindClientKind(kind)) return false;
    record->kind = kind;
    m_activeIndex = index;
    m_lastActiveKind = kind;
    return true;
}

std::optional<uintptr_t> ClientRegistry::ActivatableWindow(int index) const {
    const ClientRecord* record = Find(index);
    if (!record || record->background || record->window == 0) return std::nullopt;
    return record->window;
}

std::optional<int> ClientRegistry::IndexForWindowCommand(int command) const {
    if (command < kFirstWindowCommand || command > kLastWindowCommand) return std::nullopt;
    const ClientRecord* record = AtPosition(static_cast<size_t>(command - kFirstWindowCommand));
    if (!record) return std::nullopt;
    return record->index;
}

std::vector<int> ClientRegistry::ClientsToClose(int filter) const {
    std::vector<int> indexes;
    for (const ClientRecord& record : m_records) {
        bool close = filter == kCloseAll || record.kind == filter ||
                     (filter == kCloseAllButWindowList && record.kind != clientframe::kWindowList);
        if (close) indexes.push_back(record.index);
    }
    return indexes;
}

std::string ClientRegistry::DisplayTitle(const ClientRecord& record) const {
    if (!record.title.empty()) return record.title;
    // A client that has not reported its title yet is shown by its kind's name.
    const clientframe::ClientKind* kind = clientframe::FindClientKind(record.kind);
    return kind ? std::string(kind->name) : std::string();
}

std::vector<WindowMenuItem> ClientRegistry::WindowListMenu(int askingIndex) const {
    std::vector<WindowMenuItem> items;
    for (size_t position = 0; position < m_records.size(); ++position) {
        const ClientRecord& record = m_records[position];
        if (record.background || record.index == askingIndex) continue;
        const int command = kFirstWindowCommand + static_cast<int>(position);
        if (items.size() == kMaxWindowMenuItems || command > kLastWindowCommand) {
            items.push_back({kMoreWindowsCommand, askingIndex != 0 ? "More ...\tCTRL+W" : "More ..."});
            break;
        }
        std::string text = MenuItemText(DisplayTitle(record));
        if (askingIndex != 0) text += platform::Format("\tALT+%d", static_cast<int>(position) + 1);
        items.push_back({command, std::move(text)});
    }
    return items;
}

std::vector<WindowListRow> ClientRegistry::WindowListRows() const {
    std::vector<WindowListRow> rows;
    for (const ClientRecord& record : m_records) {
        if (m_windowListIndex != 0 && record.index == m_windowListIndex) continue;
        std::string text;
        if (record.background) {
            const clientframe::ClientKind* kind = clientframe::FindClientKind(record.kind);
            text = std::string(kind ? kind->name : std::string_view()) + " - Running in background";
        } else {
            text = DisplayTitle(record);
        }
        rows.push_back({std::move(text), record.index});
    }
    return rows;
}

void ClientRegistry::SetLastActiveKind(int kind) {
    m_lastActiveKind = clientframe::FindClientKind(kind) ? kind : clientframe::kWindowList;
}

TrayClickAction ClientRegistry::TrayLeftClick(std::string_view setting) const {
    TrayClickAction action;
    if (setting == "Last Active Client") {
        if (m_activeIndex != 0 && Find(m_activeIndex)) {
            action.activateActive = true;
            action.kind = Find(m_activeIndex)->kind;
        } else {
            action.kind = m_lastActiveKind;
        }
        return action;
    }
    const clientframe::ClientKind* kind = clientframe::FindClientKindByName(setting);
    action.kind = kind ? kind->id : clientframe::kWindowList;
    return action;
}

} // namespace app
