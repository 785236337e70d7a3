#include "clientframe/core/HistoryText.h"

#include "platform/Text.h"

namespace clientframe {

std::string NormaliseHistoryText(std::string_view text) {
    text = text.substr(0, text.find_first_of(";?\r\n"));
    if (platform::Trim(text).empty()) return {};
    std::string out;
    for (;;) {
        size_t comma = text.find(',');
        out += platform::Trim(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        out += ", ";
        text.remove_prefix(comma + 1);
    }
    return out;
}

} // namespace clientframe
