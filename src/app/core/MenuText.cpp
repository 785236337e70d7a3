#include "app/core/MenuText.h"

namespace app {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string CutWithEllipsis(std::string_view text, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        if (chars == maxChars) return std::string(text.substr(0, i)) + "...";
        ++chars;
    }
    return std::string(text);
}

std::string MenuItemText(std::string_view text) {
    std::string cut = CutWithEllipsis(text);
    std::string out;
    out.reserve(cut.size());
    for (char c : cut) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

std::string_view CutUtf8Bytes(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // A UTF-8 sequence has at most three continuation bytes; past that the text is not UTF-8 and
    // is cut where the limit falls.
    size_t end = maxBytes;
    while (end > 0 && maxBytes - end < 3 && IsContinuationByte(text[end]))
        --end;
    if (IsContinuationByte(text[end])) end = maxBytes;
    return text.substr(0, end);
}

} // namespace app
