// The record of one toolbar item as it travels: the catalogue entry of a button or an address-bar
// field with its place on the bars, and its archive form, which is the payload of a drag between
// bars or from the customize dialog. Portable: the Win32 bars and the drag code only move these.
#pragma once

#include "clientframe/core/ClientKinds.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace toolbars {

// One item of a kind's catalogue (the Win32 side calls it CQZToolBarButton).
struct ToolBarButton {
    std::string category; // "File", "Edit", "View", "Client", "Options", "Window", "Help"
    int type = 2;         // 2 push button, 3 drop-down combo-box field, 4 edit with an up-down
    int label = 0;        // 0/1: a field shows its label in front of it
    int placed = 0;       // 0/1: the item stands on one of the bars
    int id = 0;           // command id of a button, control id of a field
    int labelStringId = 0;
    int upDownId = 0;
    int width = 0; // pixels for fields, 0 for buttons
    int image = 0;
    int style = 0;
    int upDownStyle = 0;

    [[nodiscard]] bool IsField() const { return type != 2; }
    bool operator==(const ToolBarButton&) const = default;
};

// The record of a catalogue item with its default width; styles and image are the Win32 side's.
[[nodiscard]] ToolBarButton ItemFromCatalogue(const clientframe::ToolItem& item);

// Archive form: the category (32-bit little-endian byte count, then its UTF-8 bytes), then the ten
// numbers as 32-bit little-endian values in the order of the record.
[[nodiscard]] std::vector<uint8_t> WriteArchive(const ToolBarButton& item);
// The record, or nothing when the bytes are not one whole record: cut short, bytes left over, a
// category longer than 64 bytes, a type other than 2-4, flags other than 0/1, a negative width.
[[nodiscard]] std::optional<ToolBarButton> ReadArchive(const std::vector<uint8_t>& bytes);

// What a drag carries: the record and the frame it was taken from. A drop is taken only by the
// frame it came from, since only that frame's view owns the field the item stands for.
struct DragPayload {
    uint64_t sourceFrame = 0;
    ToolBarButton item;
};
[[nodiscard]] std::vector<uint8_t> WriteDragPayload(const DragPayload& payload);
// Whether a frame takes a dropped payload: only from itself, and only an item of its own kind's
// catalogue of the same type (a record from elsewhere could name a control no view owns).
[[nodiscard]] bool AcceptsDrop(const DragPayload& payload, uint64_t thisFrame, int kind);
[[nodiscard]] std::optional<DragPayload> ReadDragPayload(const std::vector<uint8_t>& bytes);

} // namespace toolbars
