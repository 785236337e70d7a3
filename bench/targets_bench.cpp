// Time per target of the run's target sequence: a range of 65,536 addresses walked through
// TargetSource (item, host:port split and target text), and a hosts file of as many lines.
#include "clientframe/core/TargetSource.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class OneFile final : public clientframe::ITargetFiles {
public:
    explicit OneFile(std::string text) : m_text(std::move(text)) {}
    bool Exists(const std::string& path) const override { return path == "hosts.txt"; }
    std::optional<std::string> Read(const std::string&) const override { return m_text; }

private:
    std::string m_text;
};

void Walk(benchmark::State& state, const char* address, const clientframe::ITargetFiles& files) {
    int64_t targets = 0;
    for (auto _ : state) {
        clientframe::TargetSource source(address, "", 80, files);
        for (auto next = source.Next(); next.status == clientframe::NextStatus::Target;
             next = source.Next()) {
            benchmark::DoNotOptimize(next.target.text.data());
            ++targets;
        }
    }
    state.SetItemsProcessed(targets);
    state.counters["targets"] = static_cast<double>(targets) / static_cast<double>(state.iterations());
}

void BM_Range65536(benchmark::State& state) {
    const OneFile files{""};
    Walk(state, "10.0.0.0-10.0.255.255", files);
}
BENCHMARK(BM_Range65536)->Unit(benchmark::kMillisecond);

void BM_HostFile65536(benchmark::State& state) {
    std::string text = "# generated\r\n";
    for (int i = 0; i < 65536; ++i)
        text += "host" + std::to_string(i) + ".example.com # line\r\n";
    const OneFile files{text};
    Walk(state, "hosts.txt", files);
}
BENCHMARK(BM_HostFile65536)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
