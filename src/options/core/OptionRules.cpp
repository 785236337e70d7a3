#include "options/core/OptionRules.h"

#include "platform/Text.h"
#include "query/core/TimeClock.h"

#include <cstdio>

namespace options {
namespace {

bool BeginsNoCase(std::string_view item, std::string_view prefix) {
    return item.size() >= prefix.size() && platform::EqualsNoCase(item.substr(0, prefix.size()), prefix);
}

template <typename T> std::optional<size_t> FindPrefixIn(std::span<const T> items, std::string_view text) {
    for (size_t i = 0; i < items.size(); ++i)
        if (BeginsNoCase(items[i], text)) return i;
    return std::nullopt;
}

} // namespace

int ClampHistoryItems(int value) {
    if (value > kHistoryItemsMax) return kHistoryItemsMax;
    if (value < kHistoryItemsMin) return kHistoryItemsMin;
    return value;
}

int HistoryItemsFromText(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Past the bound the rest cannot matter; stop before the number could overflow.
        value = value * 10 + (c - '0');
        if (value > kHistoryItemsMax) return kHistoryItemsMax;
    }
    return ClampHistoryItems(value);
}

std::optional<size_t> FindPrefix(std::span<const std::string_view> items, std::string_view text) {
    return FindPrefixIn(items, text);
}

std::optional<size_t> FindPrefix(std::span<const std::string> items, std::string_view text) {
    return FindPrefixIn(items, text);
}

std::optional<std::string> OffsetProblem(std::string_view typed) {
    if (query::ParseTimeOffsetSetting(typed).valid) return std::nullopt;
    return "Time synchronizer offset: \"" + std::string(typed) +
           "\" is not a time offset.\nType a sign, one hour digit, \":\" and two minute digits below 60 (for "
           "example +1:30), or 0:00 for none.";
}

const std::array<std::string, 256>& FillerChoices() {
    static const std::array<std::string, 256> choices = [] {
        std::array<std::string, 256> a;
        for (int i = 0; i < 256; ++i) {
            char text[8];
            std::snprintf(text, sizeof text, "0x%02X", i);
            a[static_cast<size_t>(i)] = text;
        }
        return a;
    }();
    return choices;
}

std::string StoredFiller(std::string_view typed, bool namesExistingFile) {
    if (namesExistingFile) return std::string(typed);
    if (typed.empty()) return std::string(kDefaultFiller);
    const auto& choices = FillerChoices();
    if (FindPrefix(std::span<const std::string>(choices), typed)) return std::string(typed);
    return std::string(kDefaultFiller);
}

} // namespace options
