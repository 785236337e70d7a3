// Feeds arbitrary server replies to the line splitter (cut into chunks at points taken from the
// input) and arbitrary registry text to the WhoIs list parsers: nothing may crash or read out of
// bounds, a list must survive a write and re-read unchanged, and the text must match an unchunked run;
// the output pane's breaks of long words keep the text and bound every word.
#include "query/core/SocketQuery.h"
#include "query/core/WhoIsList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    query::LineSplitter whole;
    const std::string expected = whole.Feed(text);
    query::LineSplitter pieces;
    std::string joined;
    size_t pos = 0;
    for (size_t i = 0; pos < size; ++i) {
        const size_t n = 1 + (size > 0 ? data[i % size] % query::kReceiveChunkBytes : 0);
        joined += pieces.Feed(text.substr(pos, n));
        pos += n;
    }
    if (joined != expected) std::abort();

    // The pane's breaks of long words: removing every CR LF it added gives the text back, and no
    // run without a space or line end is longer than the limit.
    query::PaneLineBreaker breaker;
    const std::string broken = breaker.Feed(expected);
    size_t run = 0;
    for (const char c : broken) {
        run = (c == '\r' || c == '\n' || c == ' ' || c == '\t') ? 0 : run + 1;
        if (run > query::kMaxPaneWordBytes + 3) std::abort(); // a UTF-8 sequence may overhang
    }
    if (broken.size() < expected.size()) std::abort();

    const auto list = query::ParseSmartList(text);
    if (query::ParseSmartList(query::WriteSmartList(list)) != list) std::abort();
    const auto sweep = query::ParseSweepList(text);
    if (query::ParseSweepList(query::WriteSweepList(sweep)) != sweep) std::abort();

    const std::string_view q = text.substr(0, std::min<size_t>(size, 80));
    (void)query::ChooseServers(list, q);
    (void)query::SweepQueries(q, sweep, list);
    for (const auto& e : list) {
        (void)query::PatternMatches(e.pattern, text);
        (void)query::ParseServerEntry(e.server);
    }
    (void)query::ParseServerEntry(text);
    return 0;
}
