// Fuzzes the target input of the address fields: classification, host files, ranges, lists,
// host:port splitting, the address filter and results-file name patterns.
// Input: address text, NUL, query text, NUL, the text of the file named "f" (either field may name it).
#include "clientframe/core/AddressFilter.h"
#include "clientframe/core/OutputFileName.h"
#include "clientframe/core/ParameterLimits.h"
#include "clientframe/core/TargetSource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace {

class OneFile final : public clientframe::ITargetFiles {
public:
    explicit OneFile(std::string text) : m_text(std::move(text)) {}
    bool Exists(const std::string& path) const override { return path == "f"; }
    std::optional<std::string> Read(const std::string& path) const override {
        if (path != "f") return std::nullopt;
        return m_text;
    }

private:
    std::string m_text;
};

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string_view NextPart(std::string_view& rest) {
    size_t nul = rest.find('\0');
    std::string_view part = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    return part;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view address = NextPart(rest);
    const std::string_view query = NextPart(rest);
    const OneFile files{std::string(rest)};

    clientframe::HostFileLines lines{std::string(rest)};
    while (auto item = lines.Next())
        Check(!item->empty() && item->find_first_of("# \t\r\n") == std::string_view::npos);

    clientframe::TargetSource source(address, query, 79, files);
    // A range can hold four billion addresses; a few thousand targets show the walk is sound.
    for (int i = 0; i < 5000; ++i) {
        auto next = source.Next();
        if (next.status != clientframe::NextStatus::Target) {
            Check(next.status == clientframe::NextStatus::End || !next.error.empty());
            break;
        }
        const auto& t = next.target;
        Check(t.port == 79 || (t.port >= 1 && t.port <= 65535));
        Check(t.text == t.host + ":" + std::to_string(t.port));
    }

    for (std::string_view text : {address, query}) {
        (void)clientframe::ParseDottedAddress(text);
        (void)clientframe::SplitHostPort(text, 43);
        std::string filtered = clientframe::FilterAddress(text);
        Check(filtered.size() <= text.size());
        std::tm now{};
        now.tm_year = 101;
        now.tm_mon = 5;
        now.tm_mday = 9;
        now.tm_hour = 12;
        now.tm_min = 30;
        (void)clientframe::ExpandOutputFileName(text, now);
        auto spin = clientframe::ClampSpinText("Packets", text);
        Check(spin.value >= 1 && spin.value <= 9999);
    }
    return 0;
}
