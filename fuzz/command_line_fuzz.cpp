// Fuzzes the command-line parser and what reads command lines or stored text from outside: the
// start request, the hand-over block, the window-placement string and its corner overrides, the
// stored address history and the menu texts made from it.
// Input: one command line (also read as a placement string, a history value and a hand-over block).
#include "app/core/AddressHistory.h"
#include "app/core/ClientRegistry.h"
#include "platform/CommandLine.h"
#include "app/core/MenuText.h"
#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/WindowPlacement.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Inside(std::string_view part, std::string_view whole) {
    return part.empty() ||
           (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);

    const auto items = platform::SplitCommandLine(line);
    for (const auto& item : items) {
        Check(!item.key.empty());
        Check(Inside(item.key, line) && Inside(item.value, line));
        Check(item.hasValue || item.value.empty());
        Check(item.key.find('?') == std::string_view::npos && item.value.find('?') == std::string_view::npos);
        // The lookup answers with the first item of that key.
        const auto found = platform::FilterCommandLine(line, item.key);
        Check(found.has_value());
        for (const auto& first : items) {
            if (first.key != item.key) continue;
            Check(*found == first.value);
            break;
        }
        const auto number = platform::FilterCommandLineInt(line, item.key);
        Check(number.has_value() && *number >= 0);
    }

    if (auto request = app::ParseStartRequest(line))
        Check(clientframe::FindClientKind(request->kind) != nullptr);
    if (auto text = app::CommandLineFromCopyData(line)) Check(!text->empty() && text->size() < line.size());

    const clientframe::PlacementRect screens[] = {{0, 0, 1920, 1080}};
    const clientframe::ScreenSize screen{1920, 1080};
    const clientframe::WindowPlacement stored = clientframe::StoredPlacement(line, 151, screens);
    Check(clientframe::IsUsablePlacement(stored, screens));
    if (auto parsed = clientframe::ParsePlacement(line))
        Check(clientframe::ParsePlacement(clientframe::FormatPlacement(*parsed)) == parsed);
    for (const auto& base : {stored, clientframe::DefaultPlacement(199)}) {
        const auto moved = clientframe::ApplyPlacementOverrides(base, line, screen);
        Check(moved.normal.right > moved.normal.left && moved.normal.bottom > moved.normal.top);
    }

    app::AddressHistory history;
    history.Load(line);
    Check(history.Entries().size() <= app::AddressHistory::kMaxEntries);
    history.Add(line);
    Check(history.Entries().size() <= app::AddressHistory::kMaxEntries);
    app::AddressHistory reloaded;
    reloaded.Load(history.Save());
    Check(reloaded.Entries() == history.Entries());
    for (const auto& item : history.MenuItems(30))
        Check(item.text.size() <= 2 * (line.size() + 3));
    if (auto entry = history.Entry(0)) Check(entry->size() <= app::AddressHistory::kMaxEntryBytes);
    return 0;
}
