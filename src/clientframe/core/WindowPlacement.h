// The placement of a client frame: stored per client kind in the kind's section, key
// `Windowplacement`, as ten numbers "flags;show command;min x;min y;max x;max y;left;top;right;
// bottom", and overridden by the command-line keys `TopLeftX`, `TopLeftY`, `BottomRightX` and
// `BottomRightY`. A stored value that cannot be used (malformed, an empty or hidden window, or one
// that no screen shows) gives way to the kind's default.
#pragma once

#include "clientframe/core/ParameterLimits.h"
#include "platform/Settings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace clientframe {

struct PlacementRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const PlacementRect&) const = default;
};

struct WindowPlacement {
    int flags = 0;
    int showCommand = 1; // the system's show command: 1 normal, 2 minimised, 3 maximised ...
    int minX = -1;
    int minY = -1;
    int maxX = -1;
    int maxY = -1;
    PlacementRect normal{5, 5, 630, 410};

    bool operator==(const WindowPlacement&) const = default;
};

inline constexpr std::string_view kPlacementKey = "Windowplacement";

// "0;1;-1;-1;-1;-1;5;5;630;410", or "...;5;5;560;380" for the Window List.
[[nodiscard]] WindowPlacement DefaultPlacement(int kind);

// "%d;%d;%d;%d;%d;%d;%d;%d;%d;%d".
[[nodiscard]] std::string FormatPlacement(const WindowPlacement& placement);

// Exactly ten integers separated by ";" (each ", " counts as ";"; blanks around a number are
// allowed). Nothing for anything else, or a number beyond the int range.
[[nodiscard]] std::optional<WindowPlacement> ParsePlacement(std::string_view text);

// True when some screen shows part of the rectangle. With no screens given nothing is rejected.
[[nodiscard]] bool IsOnAnyScreen(const PlacementRect& rect, std::span<const PlacementRect> screens);

// True for a placement a frame can be shown with: flags 0 to 7, a show command that shows the
// window (1 to 11), a normal rectangle of positive width and height that some screen shows.
[[nodiscard]] bool IsUsablePlacement(const WindowPlacement& placement,
                                     std::span<const PlacementRect> screens);

// The stored value when it parses and is usable, else the kind's default.
[[nodiscard]] WindowPlacement StoredPlacement(std::string_view stored, int kind,
                                              std::span<const PlacementRect> screens);

// Applies the corner keys of a command line (integer lookups) to the normal rectangle: left and
// top take the given values; right and bottom take theirs, or else keep the stored width and
// height from the new left and top. Given corners are held within the screen when its size is
// known. A right or bottom edge that would not lie past the left or top edge keeps the stored
// width or height instead.
[[nodiscard]] WindowPlacement ApplyPlacementOverrides(const WindowPlacement& placement,
                                                      std::string_view commandLine, ScreenSize screen);

// The placement a new frame of a kind takes: its section's stored value (or the default), then
// the command line's corners.
[[nodiscard]] WindowPlacement LoadWindowPlacement(const platform::ISettings& settings, int kind,
                                                  std::string_view commandLine,
                                                  std::span<const PlacementRect> screens, ScreenSize screen);

// Stores the placement in the kind's section; false for an unknown kind or a failed write.
bool SaveWindowPlacement(platform::ISettings& settings, int kind, const WindowPlacement& placement);

} // namespace clientframe
