// Decodes DNS replies read from files LOOPS times with the program's own codec: the parse alone
// ("parse") or the parse and the compact text the NSLookUp client shows ("text"). Run under
// callgrind by bench/dns_decode_bench.sh, which compares it with ldns on the same messages.
// "check" prints the name of every file it cannot parse whole, so the benchmark can give both
// codecs the same work.
#include "query/core/DnsMessage.h"
#include "query/core/DnsText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const bool text = std::strcmp(argv[1], "text") == 0;
    const long loops = std::atol(argv[2]);
    std::vector<std::vector<uint8_t>> messages;
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        messages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (std::strcmp(argv[1], "check") == 0) {
        for (size_t i = 0; i < messages.size(); ++i)
            if (dns::ParseMessage(messages[i]).error != dns::ParseError::None)
                std::printf("%s\n", argv[i + 3]);
        return 0;
    }
    size_t sink = 0;
    const dns::DecodeOptions options{false, "127.0.0.53", dns::DelimitedOutput::None};
    for (long n = 0; n < loops; ++n)
        for (const auto& m : messages)
            sink += text ? dns::DecodeReply(m, options).text.size() : dns::ParseMessage(m).records.size();
    std::printf("%zu\n", sink);
    return 0;
}
