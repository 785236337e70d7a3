#include "platform/EventLog.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr size_t kNameOffset = 8, kNameSize = 56;
constexpr size_t kText1Offset = 64, kTextSize = 320;
constexpr size_t kText2Offset = 384, kText3Offset = 704;

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void PutText(uint8_t* field, size_t fieldSize, std::string_view text) {
    // Cut at the first zero too: a zero inside the text would end it for every reader anyway.
    text = text.substr(0, std::min(text.find('\0'), fieldSize - 1));
    std::memcpy(field, text.data(), text.size());
}

std::string GetText(const uint8_t* field, size_t fieldSize) {
    const uint8_t* end = std::find(field, field + fieldSize, uint8_t{0});
    return std::string(reinterpret_cast<const char*>(field), static_cast<size_t>(end - field));
}

} // namespace

EventRecordBytes EncodeEventRecord(const EventRecord& r) {
    EventRecordBytes b{};
    PutU32(&b[0], r.time);
    PutU32(&b[4], r.code);
    PutText(&b[kNameOffset], kNameSize, r.name);
    PutText(&b[kText1Offset], kTextSize, r.text1);
    PutText(&b[kText2Offset], kTextSize, r.text2);
    PutText(&b[kText3Offset], kTextSize, r.text3);
    return b;
}

EventRecord DecodeEventRecord(std::span<const uint8_t, kEventRecordSize> b) {
    EventRecord r;
    r.time = GetU32(&b[0]);
    r.code = GetU32(&b[4]);
    r.name = GetText(&b[kNameOffset], kNameSize);
    r.text1 = GetText(&b[kText1Offset], kTextSize);
    r.text2 = GetText(&b[kText2Offset], kTextSize);
    r.text3 = GetText(&b[kText3Offset], kTextSize);
    return r;
}

uint64_t FindRingWritePosition(std::span<const uint8_t> file) {
    const size_t records = file.size() / kEventRecordSize;
    for (size_t i = 1; i < records; ++i) {
        // Times are unsigned 32-bit seconds, compared as such (the field has no sign).
        uint32_t prev = GetU32(&file[(i - 1) * kEventRecordSize]);
        uint32_t cur = GetU32(&file[i * kEventRecordSize]);
        if (cur < prev) return static_cast<uint64_t>(i) * kEventRecordSize;
    }
    return static_cast<uint64_t>(records) * kEventRecordSize;
}

uint64_t RingWritePosition(uint64_t position, uint64_t maxBytes) {
    return position >= maxBytes ? 0 : position;
}

std::mutex& TaskLogLock() {
    static std::mutex lock;
    return lock;
}

} // namespace platform
