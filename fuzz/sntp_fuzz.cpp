// Feeds arbitrary datagrams to the SNTP reply handling (and, on the same bytes, to the Time and
// Daytime reply handling, the "Offset" setting parser and the Time task keys): nothing may crash,
// hang or read out of bounds, and a 48-byte packet must survive a parse and re-encode unchanged.
#include "query/core/SntpReply.h"
#include "query/core/TimeClient.h"
#include "query/core/TimeClock.h"
#include "query/core/TimeProtocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr int64_t kLocalClock = 1772694489; // 2026-03-05 07:08:09 UTC
const query::NtpTimestamp kSent = query::NtpFromWallTime({kLocalClock, 0});

std::optional<std::tm> UtcAsLocal(int64_t seconds) {
    return query::UtcTm(seconds);
}
std::optional<std::tm> NoLocal(int64_t) {
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // As a reply to a request of our own: the originate time rarely matches, so most datagrams are
    // rejected early.
    (void)query::EvaluateSntpReply(bytes, kSent, {kLocalClock, 30}, true, "0:00", UtcAsLocal);

    if (const auto packet = query::ParseSntpPacket(bytes)) {
        const query::SntpPacketBytes again = query::EncodeSntpPacket(*packet);
        if (!std::equal(again.begin(), again.end(), data)) __builtin_trap();
        // As the answer to the request it claims to answer, read a little later, so the measuring,
        // text and clock-setting paths see hostile timestamps too.
        const int64_t sentAt = query::UnixFromNtpSeconds(packet->originate.seconds, kLocalClock);
        const query::WallTime received{sentAt + data[47] % 8, data[46] % 1000};
        const std::string_view offset = text.substr(16, 5);
        (void)query::EvaluateSntpReply(bytes, packet->originate, received, true, offset, UtcAsLocal);
        (void)query::EvaluateSntpReply(bytes, packet->originate, received, false, offset, NoLocal);
    }

    query::TimeReplyBuffer time;
    time.Append(bytes);
    if (const auto seconds = time.Seconds())
        (void)query::EvaluateTimeReply(*seconds, {kLocalClock, 0}, size > 4 ? data[4] * 40 : 0, true,
                                       UtcAsLocal);
    (void)query::DaytimeText(bytes);
    (void)query::ParseTimeOffsetSetting(text);
    // The Time client's task keys, as a scheduler file or a second start may hand them over.
    (void)query::ParseTimeTask(text);
    return 0;
}
