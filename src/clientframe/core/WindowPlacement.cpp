#include "clientframe/core/WindowPlacement.h"

#include "platform/CommandLine.h"
#include "clientframe/core/ClientKinds.h"
#include "platform/Text.h"

#include <algorithm>
#include <climits>

namespace clientframe {

namespace {

std::optional<int> ParseInt(std::string_view text) {
    text = platform::Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

int ToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

WindowPlacement DefaultPlacement(int kind) {
    WindowPlacement placement;
    if (kind == kWindowList) placement.normal = {5, 5, 560, 380};
    return placement;
}

std::string FormatPlacement(const WindowPlacement& p) {
    return platform::Format("%d;%d;%d;%d;%d;%d;%d;%d;%d;%d", p.flags, p.showCommand, p.minX, p.minY, p.maxX,
                            p.maxY, p.normal.left, p.normal.top, p.normal.right, p.normal.bottom);
}

std::optional<WindowPlacement> ParsePlacement(std::string_view text) {
    std::string separated;
    separated.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',' && i + 1 < text.size() && text[i + 1] == ' ') {
            separated += ';';
            ++i;
        } else {
            separated += text[i];
        }
    }

    int numbers[10];
    size_t count = 0, start = 0;
    for (;;) {
        size_t end = separated.find(';', start);
        std::string_view field =
            std::string_view(separated).substr(start, end == std::string::npos ? end : end - start);
        std::optional<int> value = ParseInt(field);
        if (!value || count == 10) return std::nullopt;
        numbers[count++] = *value;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (count != 10) return std::nullopt;

    WindowPlacement p;
    p.flags = numbers[0];
    p.showCommand = numbers[1];
    p.minX = numbers[2];
    p.minY = numbers[3];
    p.maxX = numbers[4];
    p.maxY = numbers[5];
    p.normal = {numbers[6], numbers[7], numbers[8], numbers[9]};
    return p;
}

bool IsOnAnyScreen(const PlacementRect& rect, std::span<const PlacementRect> screens) {
    if (screens.empty()) return true;
    for (const PlacementRect& screen : screens) {
        if (std::max(rect.left, screen.left) < std::min(rect.right, screen.right) &&
            std::max(rect.top, screen.top) < std::min(rect.bottom, screen.bottom))
            return true;
    }
    return false;
}

bool IsUsablePlacement(const WindowPlacement& p, std::span<const PlacementRect> screens) {
    if (p.flags < 0 || p.flags > 7) return false;
    // 0 would hide the frame for good; hiding is decided by `Run In Background` alone.
    if (p.showCommand < 1 || p.showCommand > 11) return false;
    if (p.normal.right <= p.normal.left || p.normal.bottom <= p.normal.top) return false;
    return IsOnAnyScreen(p.normal, screens);
}

WindowPlacement StoredPlacement(std::string_view stored, int kind, std::span<const PlacementRect> screens) {
    std::optional<WindowPlacement> placement = ParsePlacement(stored);
    if (placement && IsUsablePlacement(*placement, screens)) return *placement;
    return DefaultPlacement(kind);
}

WindowPlacement ApplyPlacementOverrides(const WindowPlacement& placement, std::string_view commandLine,
                                        ScreenSize screen) {
    const bool measured = screen.width > 0 && screen.height > 0;
    auto corner = [&](const char* key) -> std::optional<int> {
        std::optional<int> value = platform::FilterCommandLineInt(commandLine, key);
        if (value && measured) value = ClampParameter(key, *value, screen);
        return value;
    };

    WindowPlacement result = placement;
    PlacementRect& r = result.normal;
    const long long width = static_cast<long long>(placement.normal.right) - placement.normal.left;
    const long long height = static_cast<long long>(placement.normal.bottom) - placement.normal.top;
    if (auto left = corner("TopLeftX")) r.left = *left;
    if (auto top = corner("TopLeftY")) r.top = *top;
    std::optional<int> right = corner("BottomRightX");
    std::optional<int> bottom = corner("BottomRightY");
    r.right = right && *right > r.left ? *right : ToInt(r.left + width);
    r.bottom = bottom && *bottom > r.top ? *bottom : ToInt(r.top + height);
    return result;
}

WindowPlacement LoadWindowPlacement(const platform::ISettings& settings, int kind,
                                    std::string_view commandLine, std::span<const PlacementRect> screens,
                                    ScreenSize screen) {
    const ClientKind* k = FindClientKind(kind);
    WindowPlacement placement = DefaultPlacement(kind);
    if (k) {
        std::string stored = settings.GetString(k->name, kPlacementKey, FormatPlacement(placement));
        placement = StoredPlacement(stored, kind, screens);
    }
    return ApplyPlacementOverrides(placement, commandLine, screen);
}

bool SaveWindowPlacement(platform::ISettings& settings, int kind, const WindowPlacement& placement) {
    const ClientKind* k = FindClientKind(kind);
    if (!k) return false;
    return settings.WriteString(k->name, kPlacementKey, FormatPlacement(placement));
}

} // namespace clientframe
