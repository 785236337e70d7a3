// Fuzzes the raw-socket reply reader and matcher with arbitrary datagrams. The first byte picks
// the engine's identifier high byte; the rest is the datagram as recvfrom would return it.
#include "icmp/core/EchoPacket.h"
#include "icmp/core/EchoReply.h"
#include "icmp/core/ReplyTexts.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    icmp::EchoTable table(data[0]);
    // A few outstanding echoes, some with keys past 65,535 and clocks past 2^31.
    table.MarkSent(0, 1);
    table.MarkSent(5, 0x90000000u);
    table.MarkSent(65536 + 300, 0xfffffff0u);
    table.Prepare(7);
    const std::span<const uint8_t> datagram(data + 1, size - 1);
    const icmp::EchoMatch m = table.GetMessageIndex(datagram, 0x12345678u);
    if (m.Matched()) {
        // Anything matched is ours, outstanding, and long enough to have carried its fields.
        if (m.datagram.identifierHigh != data[0] || !table.IsOutstanding(m.slot) || datagram.size() < 28 ||
            (m.datagram.quoted && datagram.size() < 56) || icmp::ICMPCheckSum(datagram.subspan(20)) != 0)
            __builtin_trap();
        (void)icmp::GetICMPReplyType(m.datagram.type, m.datagram.code);
    }
    (void)icmp::ReplyStatusName(m.status);
    return 0;
}
