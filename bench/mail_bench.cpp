// The core of one mail check of a 1,000-message mailbox: greeting, login, the UIDL listing, then
// for every message its header block (TOP n 0) and its LIST size, with half the messages already
// notified. The replies are fed as whole replies and in the 512-byte pieces a socket delivers;
// what is measured is the dialogue's own work per check (no socket, no window).
#include "mailchecker/core/MailDialogue.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kMessages = 1000;

std::string Identifier(int n) {
    return "00000" + std::to_string(1000 + n) + "5f2b9c1e";
}

struct Mailbox {
    std::vector<std::string> replies;
    std::unordered_set<std::string> notified;
};

Mailbox MakeMailbox() {
    Mailbox m;
    m.replies = {"+OK Dovecot ready.\r\n", "+OK\r\n", "+OK Logged in.\r\n"};
    std::string uidl = "+OK\r\n";
    for (int n = 1; n <= kMessages; ++n)
        uidl += std::to_string(n) + " " + Identifier(n) + "\r\n";
    m.replies.push_back(uidl + ".\r\n");
    for (int n = 1; n <= kMessages; ++n) {
        m.replies.push_back(
            "+OK\r\nReturn-Path: <sender" + std::to_string(n) +
            "@example.test>\r\nDelivered-To: alice@example.test\r\nReceived: from mx.example.test\r\n"
            " by pop.example.test with LMTP id abc; Sun, 13 Dec 2026 01:00:00 +0000\r\n"
            "Message-ID: <" +
            std::to_string(n) + "@example.test>\r\nFrom: Sender " + std::to_string(n) + " <sender" +
            std::to_string(n) +
            "@example.test>\r\nTo: alice@example.test\r\n"
            "Subject: Report number " +
            std::to_string(n) +
            "\r\nDate: Sun, 13 Dec 2026 01:00:00 +0000\r\nMIME-Version: 1.0\r\n"
            "Content-Type: text/plain; charset=utf-8\r\n\r\n.\r\n");
        m.replies.push_back("+OK " + std::to_string(n) + " " + std::to_string(1000 + 37 * n) + "\r\n");
        if (n % 2 == 0) m.notified.insert("home|" + Identifier(n));
    }
    m.replies.push_back("+OK Logging out.\r\n");
    return m;
}

void Check(benchmark::State& state, size_t chunk) {
    const Mailbox box = MakeMailbox();
    size_t bytes = 0;
    for (const auto& r : box.replies)
        bytes += r.size();
    for (auto _ : state) {
        mailchecker::MailRun run(box.notified, box.notified);
        mailchecker::MailSessionParams p;
        p.accountName = "home";
        p.user = "alice";
        p.password = "secret";
        mailchecker::MailDialogue d(run, p);
        size_t rows = 0;
        for (const auto& reply : box.replies) {
            const size_t n = chunk == 0 ? reply.size() : chunk;
            for (size_t pos = 0; pos < reply.size(); pos += n) {
                auto step = d.Feed(std::string_view(reply).substr(pos, n));
                rows += step.row.has_value();
                benchmark::DoNotOptimize(step);
            }
        }
        if (rows != kMessages || run.NewTotal() != kMessages / 2) state.SkipWithError("the check went wrong");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["messages"] = kMessages;
}

void BM_Check1000WholeReplies(benchmark::State& state) {
    Check(state, 0);
}
void BM_Check1000In512BytePieces(benchmark::State& state) {
    Check(state, 512);
}

} // namespace

BENCHMARK(BM_Check1000WholeReplies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check1000In512BytePieces)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
