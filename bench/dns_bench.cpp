// Decoding speed of typical DNS replies: the parse alone and the full text forms the NSLookUp client
// produces. Reports only.
#include "query/core/DnsMessage.h"
#include "query/core/DnsText.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

class Writer {
public:
    Writer& U8(uint8_t v) {
        m_b.push_back(v);
        return *this;
    }
    Writer& U16(uint16_t v) { return U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v)); }
    Writer& U32(uint32_t v) { return U16(static_cast<uint16_t>(v >> 16)).U16(static_cast<uint16_t>(v)); }
    Writer& Label(std::string_view s) {
        U8(static_cast<uint8_t>(s.size()));
        m_b.insert(m_b.end(), s.begin(), s.end());
        return *this;
    }
    Writer& Pointer(uint16_t offset) { return U16(static_cast<uint16_t>(0xC000 | offset)); }
    // Owner as a pointer, type, class IN, TTL, and RDLENGTH to be patched by End().
    Writer& Begin(uint16_t owner, uint16_t type, uint32_t ttl) {
        Pointer(owner).U16(type).U16(1).U32(ttl).U16(0);
        m_rdata = m_b.size();
        return *this;
    }
    Writer& End() {
        const size_t n = m_b.size() - m_rdata;
        m_b[m_rdata - 2] = static_cast<uint8_t>(n >> 8);
        m_b[m_rdata - 1] = static_cast<uint8_t>(n);
        return *this;
    }
    [[nodiscard]] size_t Size() const { return m_b.size(); }
    [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return m_b; }

private:
    std::vector<uint8_t> m_b;
    size_t m_rdata = 0;
};

// An MX query's reply as a resolver sends it: two MX answers, two NS authority records and the
// exchanges' and servers' addresses (A and AAAA) as additional records, all compressed.
std::vector<uint8_t> TypicalReply() {
    Writer w;
    w.U16(0xBEEF).U8(0x81).U8(0x80).U16(1).U16(2).U16(2).U16(4);
    w.Label("example").Label("com").U8(0).U16(15).U16(1); // question, name at 12
    w.Begin(12, 15, 3600).U16(10).Label("mx1").Pointer(12).End();
    const uint16_t mx1 = static_cast<uint16_t>(w.Size() - 6);
    w.Begin(12, 15, 3600).U16(20).Label("mx2").Pointer(12).End();
    const uint16_t mx2 = static_cast<uint16_t>(w.Size() - 6);
    w.Begin(12, 2, 86400).Label("ns1").Pointer(12).End();
    const uint16_t ns1 = static_cast<uint16_t>(w.Size() - 6);
    w.Begin(12, 2, 86400).Label("ns2").Pointer(12).End();
    const uint16_t ns2 = static_cast<uint16_t>(w.Size() - 6);
    w.Begin(mx1, 1, 3600).U8(192).U8(0).U8(2).U8(25).End();
    w.Begin(mx2, 1, 3600).U8(192).U8(0).U8(2).U8(26).End();
    w.Begin(ns1, 1, 86400).U8(192).U8(0).U8(2).U8(53).End();
    w.Begin(ns2, 28, 86400).U32(0x20010db8).U32(0).U32(0).U32(0x53).End();
    return w.Bytes();
}

void BM_ParseMessage(benchmark::State& state) {
    const auto reply = TypicalReply();
    for (auto _ : state) {
        auto m = dns::ParseMessage(reply);
        benchmark::DoNotOptimize(m);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_ParseMessage);

void BM_DecodeReply(benchmark::State& state) {
    const auto reply = TypicalReply();
    const dns::DecodeOptions options{state.range(0) != 0, "192.0.2.1", dns::DelimitedOutput::Semicolon};
    for (auto _ : state) {
        auto r = dns::DecodeReply(reply, options);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_DecodeReply)->Arg(0)->Arg(1)->ArgName("verbose");

} // namespace

BENCHMARK_MAIN();
