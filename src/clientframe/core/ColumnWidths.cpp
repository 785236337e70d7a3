#include "clientframe/core/ColumnWidths.h"

#include "platform/Text.h"

namespace clientframe {

std::string ColumnsKey(int number, bool maximized) {
    return platform::Format("Columns %d%s", number, maximized ? " (Maximized)" : "");
}

std::vector<int> ParseColumnWidths(std::string_view value, size_t count) {
    std::vector<int> widths;
    while (widths.size() < count) {
        const size_t semi = value.find(';');
        const std::string_view item = value.substr(0, semi);
        int width = -1;
        if (!item.empty() && item.size() <= 5) {
            width = 0;
            for (char c : item) {
                if (c < '0' || c > '9') {
                    width = -1;
                    break;
                }
                width = width * 10 + (c - '0');
            }
        }
        widths.push_back(width);
        value = semi == std::string_view::npos ? std::string_view{} : value.substr(semi + 1);
    }
    return widths;
}

std::string FormatColumnWidths(const std::vector<int>& widths) {
    std::string out;
    for (int w : widths)
        out += std::to_string(w < 0 ? 0 : w) + ";";
    return out;
}

} // namespace clientframe
