#include "toolbars/core/ToolbarLayout.h"

#include "clientframe/core/ClientKinds.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace toolbars {

namespace {

std::string Section(const clientframe::ClientKind& kind, std::string_view suffix) {
    return std::string(kind.name) + std::string(suffix);
}

std::string BarSection(const clientframe::ClientKind& kind, int index) {
    return platform::Format("%.*s-Bar%d", static_cast<int>(kind.name.size()), kind.name.data(), index);
}

std::string CustomKey(int barId, const char* what) {
    return platform::Format("Bar#%d %s", barId - kFirstBarId + 1, what);
}

bool ParseNumber(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

} // namespace

std::string CleanBarName(std::string_view name) {
    std::string clean;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    if (clean.size() > kMaxBarName) {
        clean.resize(kMaxBarName);
        // Never leave half of a UTF-8 sequence at the end.
        while (!clean.empty() && (static_cast<unsigned char>(clean.back()) & 0xC0) == 0x80)
            clean.pop_back();
        if (!clean.empty() && (static_cast<unsigned char>(clean.back()) & 0x80)) clean.pop_back();
    }
    const std::string_view trimmed = platform::Trim(clean);
    return trimmed.empty() ? std::string("Toolbar") : std::string(trimmed);
}

namespace {

const clientframe::ToolItem* CatalogueItem(const std::vector<clientframe::ToolItem>& catalogue, int id) {
    for (const clientframe::ToolItem& item : catalogue)
        if (item.id == id) return &item;
    return nullptr;
}

} // namespace

std::string FormatControls(const std::vector<BarEntry>& items) {
    std::string text;
    for (const BarEntry& e : items) {
        if (!text.empty()) text += '|';
        text += platform::Format("%d;%d;%d", e.id, e.width, e.label ? 1 : 0);
    }
    return text;
}

std::optional<std::vector<BarEntry>> ParseControls(std::string_view text) {
    std::vector<BarEntry> items;
    if (text.empty()) return items;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        const std::string_view entry = text.substr(start, bar == std::string_view::npos ? bar : bar - start);
        const size_t a = entry.find(';');
        const size_t b = a == std::string_view::npos ? a : entry.find(';', a + 1);
        if (b == std::string_view::npos) return std::nullopt;
        BarEntry e;
        int label = 0;
        if (!ParseNumber(entry.substr(0, a), e.id) || !ParseNumber(entry.substr(a + 1, b - a - 1), e.width) ||
            !ParseNumber(entry.substr(b + 1), label))
            return std::nullopt;
        e.label = label != 0;
        items.push_back(e);
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return items;
}

std::vector<BarLayout> DefaultLayout(int kind) {
    const std::vector<clientframe::ToolItem> catalogue = clientframe::ToolbarCatalogue(kind);
    std::vector<BarLayout> bars;
    for (const clientframe::DefaultBar& bar : clientframe::DefaultBars(kind)) {
        BarLayout layout{bar.id, std::string(bar.name), true, {}};
        for (int id : bar.items) {
            const clientframe::ToolItem* item = id ? CatalogueItem(catalogue, id) : nullptr;
            const bool field = item && item->type != clientframe::ToolItemType::Button;
            layout.items.push_back({id, field ? item->width : 0, field});
        }
        bars.push_back(std::move(layout));
    }
    return bars;
}

void TidyGaps(std::vector<BarEntry>& items) {
    std::vector<BarEntry> tidy;
    for (const BarEntry& e : items) {
        if (e.id == 0 && (tidy.empty() || tidy.back().id == 0)) continue;
        tidy.push_back(e);
    }
    while (!tidy.empty() && tidy.back().id == 0)
        tidy.pop_back();
    items = std::move(tidy);
}

std::vector<BarLayout> LoadLayout(const platform::ISettings& settings, int kind) {
    const clientframe::ClientKind* k = clientframe::FindClientKind(kind);
    if (!k) return {};
    const std::string custom = Section(*k, "-Custom");
    const std::string summary = Section(*k, "-Summary");
    const std::vector<clientframe::ToolItem> catalogue = clientframe::ToolbarCatalogue(kind);
    constexpr std::string_view kMissing = "\x01";

    std::vector<BarLayout> bars;
    std::set<int> barIds, placed;
    for (int n = 1; n <= kMaxBars; ++n) {
        const int defaultId = kFirstBarId + n - 1;
        const int id = settings.GetInt(custom, CustomKey(defaultId, "ID"), -1);
        if (id == -1) continue;
        if (id < kFirstBarId || id > kLastBarId || !barIds.insert(id).second) continue;
        const std::string controls = settings.GetString(custom, CustomKey(defaultId, "Controls"), kMissing);
        const auto entries = controls == kMissing ? std::nullopt : ParseControls(controls);
        if (!entries) return DefaultLayout(kind);
        BarLayout bar{
            id, CleanBarName(settings.GetString(custom, CustomKey(defaultId, "Name"), "")), true, {}};
        for (BarEntry e : *entries) {
            if (e.id != 0) {
                const clientframe::ToolItem* item = CatalogueItem(catalogue, e.id);
                if (!item || !placed.insert(e.id).second) continue;
                if (item->type == clientframe::ToolItemType::Button) {
                    e.width = 0;
                    e.label = false;
                } else {
                    e.width = std::clamp(e.width, kMinFieldWidth, kMaxFieldWidth);
                }
            } else {
                e = BarEntry{};
            }
            bar.items.push_back(e);
        }
        TidyGaps(bar.items);
        bars.push_back(std::move(bar));
    }

    const int count = settings.GetInt(summary, "Bars", -1);
    if (bars.empty()) {
        // The user may have deleted every bar; only then is a count of 0 stored.
        if (count == 0) return {};
        return DefaultLayout(kind);
    }
    // Order and visibility from the docking state; bars it does not name keep their id order after.
    std::vector<BarLayout> ordered;
    for (int d = 0; d < std::min(count, kMaxBars); ++d) {
        const std::string section = BarSection(*k, d);
        const int id = settings.GetInt(section, "BarID", -1);
        const auto it =
            std::find_if(bars.begin(), bars.end(), [&](const BarLayout& b) { return b.id == id; });
        if (it == bars.end()) continue;
        it->visible = settings.GetInt(section, "Visible", 1) != 0;
        ordered.push_back(std::move(*it));
        bars.erase(it);
    }
    for (BarLayout& bar : bars)
        ordered.push_back(std::move(bar));
    return ordered;
}

bool SaveLayout(platform::ISettings& settings, int kind, const std::vector<BarLayout>& bars) {
    const clientframe::ClientKind* k = clientframe::FindClientKind(kind);
    if (!k) return false;
    const std::string custom = Section(*k, "-Custom");
    bool ok = true;
    for (int id = kFirstBarId; id <= kLastBarId; ++id) {
        const auto it =
            std::find_if(bars.begin(), bars.end(), [&](const BarLayout& b) { return b.id == id; });
        if (it == bars.end()) {
            for (const char* what : {"ID", "Name", "Controls"})
                ok = settings.DeleteValue(custom, CustomKey(id, what)) && ok;
            continue;
        }
        ok = settings.WriteInt(custom, CustomKey(id, "ID"), id) && ok;
        ok = settings.WriteString(custom, CustomKey(id, "Name"), CleanBarName(it->name)) && ok;
        ok = settings.WriteString(custom, CustomKey(id, "Controls"), FormatControls(it->items)) && ok;
    }
    const int count = static_cast<int>(std::min<size_t>(bars.size(), kMaxBars));
    ok = settings.WriteInt(Section(*k, "-Summary"), "Bars", count) && ok;
    for (int d = 0; d < kMaxBars; ++d) {
        const std::string section = BarSection(*k, d);
        if (d >= count) {
            ok = settings.DeleteSection(section) && ok;
            continue;
        }
        ok = settings.WriteInt(section, "BarID", bars[static_cast<size_t>(d)].id) && ok;
        ok = settings.WriteInt(section, "Visible", bars[static_cast<size_t>(d)].visible ? 1 : 0) && ok;
    }
    return ok;
}

bool DeleteLayout(platform::ISettings& settings, int kind) {
    const clientframe::ClientKind* k = clientframe::FindClientKind(kind);
    if (!k) return false;
    bool ok = settings.DeleteSection(Section(*k, "-Custom"));
    ok = settings.DeleteSection(Section(*k, "-Summary")) && ok;
    for (int d = 0; d < kMaxBars; ++d)
        ok = settings.DeleteSection(BarSection(*k, d)) && ok;
    return ok;
}

std::optional<int> FirstFreeBarId(const std::vector<BarLayout>& bars) {
    for (int id = kFirstBarId; id <= kLastBarId; ++id)
        if (std::none_of(bars.begin(), bars.end(), [&](const BarLayout& b) { return b.id == id; })) return id;
    return std::nullopt;
}

std::optional<ItemPlace> FindItem(const std::vector<BarLayout>& bars, int id) {
    if (id == 0) return std::nullopt;
    for (size_t b = 0; b < bars.size(); ++b)
        for (size_t i = 0; i < bars[b].items.size(); ++i)
            if (bars[b].items[i].id == id) return ItemPlace{b, i};
    return std::nullopt;
}

bool DropItem(std::vector<BarLayout>& bars, size_t barIndex, size_t index, const BarEntry& entry) {
    if (barIndex >= bars.size() || entry.id == 0) return false;
    std::vector<BarEntry>& items = bars[barIndex].items;
    index = std::min(index, items.size());
    const auto from = FindItem(bars, entry.id);
    if (from && from->bar == barIndex) {
        const size_t f = from->index;
        if (index == f + 1) {
            // Just after itself: the gap in front of it goes, or one is made.
            if (f > 0 && items[f - 1].id == 0)
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(f - 1));
            else
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(f), BarEntry{});
        } else if (index != f) {
            const BarEntry moved = items[f];
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(f));
            if (index > f) --index;
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), moved);
        }
    } else {
        if (from) {
            std::vector<BarEntry>& source = bars[from->bar].items;
            source.erase(source.begin() + static_cast<std::ptrdiff_t>(from->index));
            TidyGaps(source);
        }
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), entry);
    }
    TidyGaps(items);
    return true;
}

bool RemoveItem(std::vector<BarLayout>& bars, int id) {
    const auto from = FindItem(bars, id);
    if (!from) return false;
    std::vector<BarEntry>& items = bars[from->bar].items;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(from->index));
    TidyGaps(items);
    return true;
}

} // namespace toolbars
