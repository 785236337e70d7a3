#include "toolbars/core/ToolBarItem.h"

namespace toolbars {

namespace {

constexpr uint32_t kMaxCategory = 64;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads little-endian values from the front of a byte range; any read past the end fails.
class Reader {
public:
    Reader(const std::vector<uint8_t>& bytes, size_t pos) : m_bytes(bytes), m_pos(pos) {}
    bool U32(uint32_t& v) {
        if (m_bytes.size() - m_pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(m_bytes[m_pos + static_cast<size_t>(i)]) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool Int(int& v) {
        uint32_t u = 0;
        if (!U32(u)) return false;
        v = static_cast<int>(static_cast<int32_t>(u));
        return true;
    }
    bool Text(std::string& s, size_t n) {
        if (m_bytes.size() - m_pos < n) return false;
        s.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
        m_pos += n;
        return true;
    }
    [[nodiscard]] size_t Pos() const { return m_pos; }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos;
};

void WriteRecord(std::vector<uint8_t>& out, const ToolBarButton& item) {
    PutU32(out, static_cast<uint32_t>(item.category.size()));
    out.insert(out.end(), item.category.begin(), item.category.end());
    for (int v : {item.type, item.label, item.placed, item.id, item.labelStringId, item.upDownId, item.width,
                  item.image, item.style, item.upDownStyle})
        PutU32(out, static_cast<uint32_t>(v));
}

std::optional<ToolBarButton> ReadRecord(Reader& in) {
    ToolBarButton item;
    uint32_t length = 0;
    if (!in.U32(length) || length > kMaxCategory || !in.Text(item.category, length)) return std::nullopt;
    for (int* v : {&item.type, &item.label, &item.placed, &item.id, &item.labelStringId, &item.upDownId,
                   &item.width, &item.image, &item.style, &item.upDownStyle})
        if (!in.Int(*v)) return std::nullopt;
    if (item.type < 2 || item.type > 4) return std::nullopt;
    if ((item.label != 0 && item.label != 1) || (item.placed != 0 && item.placed != 1)) return std::nullopt;
    if (item.width < 0) return std::nullopt;
    return item;
}

} // namespace

ToolBarButton ItemFromCatalogue(const clientframe::ToolItem& item) {
    ToolBarButton b;
    b.category = std::string(item.category);
    b.type = static_cast<int>(item.type);
    b.label = item.type == clientframe::ToolItemType::Button ? 0 : 1;
    b.id = item.id;
    b.labelStringId = item.LabelStringId();
    b.upDownId = item.UpDownId();
    b.width = item.width;
    return b;
}

std::vector<uint8_t> WriteArchive(const ToolBarButton& item) {
    std::vector<uint8_t> out;
    WriteRecord(out, item);
    return out;
}

std::optional<ToolBarButton> ReadArchive(const std::vector<uint8_t>& bytes) {
    Reader in(bytes, 0);
    auto item = ReadRecord(in);
    if (!item || in.Pos() != bytes.size()) return std::nullopt;
    return item;
}

std::vector<uint8_t> WriteDragPayload(const DragPayload& payload) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(payload.sourceFrame));
    PutU32(out, static_cast<uint32_t>(payload.sourceFrame >> 32));
    WriteRecord(out, payload.item);
    return out;
}

bool AcceptsDrop(const DragPayload& payload, uint64_t thisFrame, int kind) {
    if (payload.sourceFrame != thisFrame || payload.item.id == 0) return false;
    for (const clientframe::ToolItem& item : clientframe::ToolbarCatalogue(kind))
        if (item.id == payload.item.id) return static_cast<int>(item.type) == payload.item.type;
    return false;
}

std::optional<DragPayload> ReadDragPayload(const std::vector<uint8_t>& bytes) {
    Reader in(bytes, 0);
    uint32_t low = 0, high = 0;
    if (!in.U32(low) || !in.U32(high)) return std::nullopt;
    auto item = ReadRecord(in);
    if (!item || in.Pos() != bytes.size()) return std::nullopt;
    return DragPayload{(static_cast<uint64_t>(high) << 32) | low, *item};
}

} // namespace toolbars
