#include "toolbars/core/CustomizeRules.h"

#include <algorithm>

namespace toolbars {

std::vector<std::string> Categories(const std::vector<clientframe::ToolItem>& catalogue) {
    std::vector<std::string> categories;
    for (const clientframe::ToolItem& item : catalogue)
        if (std::find(categories.begin(), categories.end(), item.category) == categories.end())
            categories.emplace_back(item.category);
    return categories;
}

std::vector<clientframe::ToolItem> UnplacedItems(const std::vector<clientframe::ToolItem>& catalogue,
                                                 const std::vector<BarLayout>& bars,
                                                 std::string_view category) {
    std::vector<clientframe::ToolItem> items;
    for (const clientframe::ToolItem& item : catalogue)
        if (item.category == category && !FindItem(bars, item.id)) items.push_back(item);
    return items;
}

CommandText SplitCommandText(std::string_view text) {
    const size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return {std::string(text), std::string(text)};
    return {std::string(text.substr(0, nl)), std::string(text.substr(nl + 1))};
}

std::optional<int> NewBar(std::vector<BarLayout>& bars) {
    const auto id = FirstFreeBarId(bars);
    if (!id) return std::nullopt;
    bars.push_back({*id, std::string(kNewBarName), true, {}});
    return id;
}

bool RenameBar(std::vector<BarLayout>& bars, int barId, std::string_view name) {
    for (BarLayout& bar : bars) {
        if (bar.id != barId) continue;
        bar.name = CleanBarName(name);
        return true;
    }
    return false;
}

bool DeleteBar(std::vector<BarLayout>& bars, int barId) {
    const auto it = std::find_if(bars.begin(), bars.end(), [&](const BarLayout& b) { return b.id == barId; });
    if (it == bars.end()) return false;
    bars.erase(it);
    return true;
}

bool ResetBar(std::vector<BarLayout>& bars, int kind, int barId) {
    const auto it = std::find_if(bars.begin(), bars.end(), [&](const BarLayout& b) { return b.id == barId; });
    if (it == bars.end()) return false;
    const size_t index = static_cast<size_t>(it - bars.begin());
    bars[index].items.clear();
    for (const BarLayout& def : DefaultLayout(kind)) {
        if (def.id != barId) continue;
        // Its items leave whatever bar holds them now.
        for (const BarEntry& entry : def.items)
            if (entry.id) (void)RemoveItem(bars, entry.id);
        bars[index].items = def.items;
        bars[index].name = def.name;
    }
    return true;
}

} // namespace toolbars
