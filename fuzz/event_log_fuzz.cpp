// Fuzzes what the program reads back from "Scheduler.log": the ring's write-position search over
// arbitrary file content and the decoding of every whole record in it.
#include "platform/EventLog.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> file(data, size);
    uint64_t pos = platform::FindRingWritePosition(file);
    if (pos > size || pos % platform::kEventRecordSize != 0) __builtin_trap();
    for (size_t off = 0; off + platform::kEventRecordSize <= size; off += platform::kEventRecordSize) {
        auto r = platform::DecodeEventRecord(
            std::span<const uint8_t, platform::kEventRecordSize>(data + off, platform::kEventRecordSize));
        if (r.name.size() > 56 || r.text1.size() > 320) __builtin_trap();
        // What we decode, we encode again identically within the field sizes.
        auto again = platform::DecodeEventRecord(platform::EncodeEventRecord(r));
        if (again.name != r.name.substr(0, platform::kEventNameChars) || again.time != r.time)
            __builtin_trap();
    }
    return 0;
}
