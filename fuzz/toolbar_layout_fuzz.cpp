// Fuzzes what reads a toolbar layout from outside the program: the stored bars of a kind (a
// hand-edited registry may hold anything) and the bytes of a dragged item (any program can offer
// data in our clipboard format).
// Input: one text, read as a Controls value, as a drag payload, and - split into lines of
// "key<TAB>value" - as the kind's "-Custom" section.
#include "clientframe/core/ClientKinds.h"
#include "platform/MemorySettings.h"
#include "toolbars/core/ToolBarItem.h"
#include "toolbars/core/ToolbarLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto items = toolbars::ParseControls(text)) {
        const auto again = toolbars::ParseControls(toolbars::FormatControls(*items));
        Check(again && *again == *items);
    }

    const std::vector<uint8_t> bytes(data, data + size);
    if (const auto payload = toolbars::ReadDragPayload(bytes))
        Check(toolbars::WriteDragPayload(*payload) == bytes);
    if (const auto item = toolbars::ReadArchive(bytes)) Check(toolbars::WriteArchive(*item) == bytes);

    platform::MemorySettings store;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const size_t tab = line.find('\t');
        if (tab != std::string_view::npos) {
            const std::string key(line.substr(0, tab)), value(line.substr(tab + 1));
            char* rest = nullptr;
            const long number = std::strtol(value.c_str(), &rest, 10);
            if (!value.empty() && rest && *rest == '\0' && number >= INT32_MIN && number <= INT32_MAX) {
                (void)store.WriteInt("Ping-Custom", key, static_cast<int>(number));
                (void)store.WriteInt("Ping-Summary", key, static_cast<int>(number));
            } else {
                (void)store.WriteString("Ping-Custom", key, value);
            }
        }
        start = end + 1;
    }
    const auto bars = toolbars::LoadLayout(store, clientframe::kPing);
    // Whatever was stored: at most ten bars with distinct ids in range, every item of the kind
    // and on one bar only, field widths in range.
    Check(bars.size() <= static_cast<size_t>(toolbars::kMaxBars));
    std::set<int> ids, items;
    for (const toolbars::BarLayout& bar : bars) {
        Check(bar.id >= toolbars::kFirstBarId && bar.id <= toolbars::kLastBarId && ids.insert(bar.id).second);
        Check(!bar.name.empty() && bar.name.size() <= toolbars::kMaxBarName);
        for (const toolbars::BarEntry& e : bar.items) {
            if (e.id == 0) continue;
            Check(items.insert(e.id).second);
            Check(e.width == 0 ||
                  (e.width >= toolbars::kMinFieldWidth && e.width <= toolbars::kMaxFieldWidth));
        }
    }
    platform::MemorySettings saved;
    Check(toolbars::SaveLayout(saved, clientframe::kPing, bars));
    Check(toolbars::LoadLayout(saved, clientframe::kPing) == bars);
    return 0;
}
