// Fuzzes what NetInfo takes from outside: the "Info" value of a command line, and the identifiers
// and values the MIB-II agent hands back (any length, any numbers), turned into rows.
// Input: a first line (the Info value), then the rest read as 32-bit little-endian numbers in pairs
// of an identifier's length and its components, each identifier followed by a value.
#include "icmp/core/NetInfoTables.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = text.find('\n');
    const auto group = icmp::InfoGroupFromName(text.substr(0, lineEnd));
    const icmp::InfoGroup chosen = group.value_or(static_cast<icmp::InfoGroup>(size % 4));

    std::vector<uint32_t> words;
    for (size_t i = lineEnd == std::string_view::npos ? size : lineEnd + 1; i + 4 <= size; i += 4)
        words.push_back(uint32_t{data[i]} | uint32_t{data[i + 1]} << 8 | uint32_t{data[i + 2]} << 16 |
                        uint32_t{data[i + 3]} << 24);
    icmp::ObjectValues values;
    const int mibGroup = icmp::GroupTable(chosen).mibGroup;
    for (size_t i = 0; i < words.size();) {
        const size_t length = words[i++] % 16;
        const size_t take = std::min(length, words.size() - i);
        const std::span<const uint32_t> id(words.data() + i, take);
        i += take;
        const uint32_t value = i < words.size() ? words[i++] : 0;
        if (auto object = icmp::ObjectOfIdentifier(id, mibGroup)) {
            Check(*object > 0 && *object <= 255);
            values[*object] = value;
        }
    }
    const auto rows = icmp::InfoRowCells(chosen, values);
    Check(rows.size() == icmp::GroupTable(chosen).rows.size());
    for (const auto& cells : rows)
        Check(cells.size() == icmp::InfoColumnTitles(chosen).size());
    (void)icmp::HasAllObjects(chosen, values);
    return 0;
}
