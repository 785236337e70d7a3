#include "clientframe/core/AddressFilter.h"

namespace clientframe {

std::string FilterAddress(std::string_view text) {
    if (size_t scheme = text.find("://"); scheme != std::string_view::npos) {
        text.remove_prefix(scheme + 3);
        // A fragment ends the authority just as a path or a query does.
        text = text.substr(0, text.find_first_of("/?#"));
    }
    if (size_t at = text.find('@'); at != std::string_view::npos) text.remove_prefix(at + 1);
    return std::string(text);
}

} // namespace clientframe
