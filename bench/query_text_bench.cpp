// Throughput of the text path every received chunk takes: the line splitter (line ends, zero
// bytes) and the output pane's word breaks, on text with short lines and on a run without any
// space or line end (what a flooding server sends), in 512-byte chunks as the socket delivers them.
#include "query/core/SocketQuery.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Prose(size_t size) {
    std::string text;
    while (text.size() < size)
        text += "   Registrar WHOIS Server: whois.example.test\r\n";
    text.resize(size);
    return text;
}

void Chunks(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        query::LineSplitter splitter;
        query::PaneLineBreaker breaker;
        size_t shown = 0;
        for (size_t pos = 0; pos < text.size(); pos += query::kReceiveChunkBytes) {
            std::string lines = splitter.Feed(std::string_view(text).substr(pos, query::kReceiveChunkBytes));
            shown += breaker.Feed(lines).size();
        }
        benchmark::DoNotOptimize(shown);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_ShortLines(benchmark::State& state) {
    Chunks(state, Prose(1 << 20));
}
void BM_NoLineEnd(benchmark::State& state) {
    Chunks(state, std::string(1 << 20, 'x'));
}

BENCHMARK(BM_ShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoLineEnd)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
