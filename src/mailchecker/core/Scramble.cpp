#include "mailchecker/core/Scramble.h"

#include <mutex>
#include <random>

namespace mailchecker {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendHex(std::string& out, uint8_t b) {
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The key byte of position i: (NOT i) * i * acc on bytes. Only the low bytes take part, so a
// position past 255 behaves like its low byte.
uint8_t Key(size_t i, uint8_t acc) {
    const auto low = static_cast<uint8_t>(i);
    return static_cast<uint8_t>(static_cast<uint8_t>(~low) * low * acc);
}

uint8_t DrawSeed() {
    static std::mutex lock;
    static std::mt19937 engine(std::random_device{}());
    std::lock_guard guard(lock);
    // The stored format's rule: a first draw below 1 gives seed 1, else a second draw's low byte.
    if (engine() < 1) return 1;
    return static_cast<uint8_t>(engine());
}

} // namespace

std::string ScrambleWithSeed(std::string_view text, uint8_t seed) {
    std::string out;
    out.reserve(2 + 2 * text.size());
    AppendHex(out, seed);
    auto acc = static_cast<uint8_t>(text.size());
    uint8_t prev = seed;
    for (size_t i = 0; i < text.size(); ++i) {
        acc = static_cast<uint8_t>(acc + prev);
        const auto b = static_cast<uint8_t>(text[i]);
        const auto o = static_cast<uint8_t>(~(Key(i, acc) ^ b));
        AppendHex(out, o);
        prev = o;
    }
    return out;
}

std::string Scramble(std::string_view text) {
    return ScrambleWithSeed(text, DrawSeed());
}

std::optional<std::string> Unscramble(std::string_view form) {
    if (form.empty() || form.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(form.size() / 2);
    for (size_t p = 0; p < form.size(); p += 2) {
        const int hi = HexValue(form[p]), lo = HexValue(form[p + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes += static_cast<char>(hi << 4 | lo);
    }
    std::string text;
    text.reserve(bytes.size() - 1);
    auto acc = static_cast<uint8_t>(bytes.size() - 1);
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        acc = static_cast<uint8_t>(acc + static_cast<uint8_t>(bytes[i]));
        const auto c = static_cast<uint8_t>(bytes[i + 1]);
        text += static_cast<char>(Key(i, acc) ^ static_cast<uint8_t>(~c));
    }
    return text;
}

} // namespace mailchecker
