#include "clientframe/core/ViewCommands.h"

#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/HistoryText.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cwctype>

namespace clientframe {

namespace {

// The key a client reads the handed text from: the first address field's for Use in, the
// second's for Use as Query in.
std::string_view KeyOfField(int controlId) {
    switch (controlId) {
    case kHostField:
        return "Address";
    case kServerField:
        return "Server";
    case kQueryField:
        return "Query";
    case kPortField:
        return "Port";
    default:
        return {};
    }
}

struct UseInTarget {
    const ClientKind* kind = nullptr;
    std::string_view key;
};

std::optional<UseInTarget> FindUseInTarget(int command) {
    if (command == 0) return std::nullopt;
    for (const ClientKind& kind : AllClientKinds()) {
        size_t field = command == kind.useInCommand ? 0 : command == kind.useAsQueryCommand ? 1 : 2;
        if (field > 1 || kind.addressFields.size() <= field) continue;
        std::string_view key = KeyOfField(kind.addressFields[field].controlId);
        if (!key.empty()) return UseInTarget{&kind, key};
    }
    return std::nullopt;
}

bool IsWordChar(wchar_t c) {
    return c == L'_' || std::iswalnum(static_cast<wint_t>(c));
}

wchar_t Fold(wchar_t c, bool matchCase) {
    return matchCase ? c : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

bool MatchesAt(std::wstring_view text, size_t at, std::wstring_view pattern, const SearchOptions& options) {
    if (at + pattern.size() > text.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (Fold(text[at + i], options.matchCase) != Fold(pattern[i], options.matchCase)) return false;
    if (!options.wholeWord) return true;
    if (at > 0 && IsWordChar(text[at - 1])) return false;
    size_t end = at + pattern.size();
    return end >= text.size() || !IsWordChar(text[end]);
}

} // namespace

std::optional<std::string> UseInCommandLine(int command, std::string_view selection) {
    auto target = FindUseInTarget(command);
    if (!target) return std::nullopt;
    std::string text = NormaliseHistoryText(selection);
    if (text.empty()) return std::nullopt;
    return "Client=" + std::string(target->kind->name) + "?" + std::string(target->key) + "=" + text;
}

std::optional<int> KindOfUseInCommand(int command) {
    auto target = FindUseInTarget(command);
    if (!target) return std::nullopt;
    return target->kind->id;
}

// ---------------------------------------------------------------------------------------------
// Feedback

std::string FeedbackMailLink(std::string_view address, bool problem, std::string_view version,
                             std::string_view buildDate, int buildNumber) {
    const std::string subject =
        platform::Format("%s: Vantorix Version %.*s (Build %.*s-%d)", problem ? "Problem Report" : "Feedback",
                         static_cast<int>(version.size()), version.data(), static_cast<int>(buildDate.size()),
                         buildDate.data(), buildNumber);
    std::string link = "mailto:" + std::string(address) + "?subject=";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : subject) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::string_view("-_.~()/:").find(static_cast<char>(c)) != std::string_view::npos) {
            link += static_cast<char>(c);
        } else {
            link += '%';
            link += kHex[c >> 4];
            link += kHex[c & 15];
        }
    }
    return link;
}

// ---------------------------------------------------------------------------------------------
// Font

std::string FormatFontSetting(const ViewFont& font) {
    std::string out = std::to_string(font.colour) + ";";
    for (long field : font.fields)
        out += std::to_string(field) + ";";
    for (char c : font.faceName)
        out += c == ' ' ? '_' : c;
    return out;
}

std::optional<ViewFont> ParseFontSetting(std::string_view text) {
    ViewFont font;
    auto number = [&text](long& value) {
        size_t semi = text.find(';');
        if (semi == std::string_view::npos) return false;
        std::string_view item = text.substr(0, semi);
        auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (error != std::errc() || end != item.data() + item.size() || item.empty()) return false;
        text.remove_prefix(semi + 1);
        return true;
    };
    if (!number(font.colour)) return std::nullopt;
    for (long& field : font.fields)
        if (!number(field)) return std::nullopt;
    if (text.empty() || text.size() > kMaxFaceNameChars ||
        text.find_first_of(";\r\n") != std::string_view::npos)
        return std::nullopt;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        font.faceName += c == '_' ? ' ' : c;
    }
    return font;
}

ViewFont FontOrDefault(std::string_view stored) {
    if (auto font = ParseFontSetting(stored)) return *font;
    return *ParseFontSetting(kDefaultFontSetting);
}

// ---------------------------------------------------------------------------------------------
// Recent searches

std::vector<std::string> ParseRecentList(std::string_view stored) {
    std::vector<std::string> entries;
    std::string entry;
    for (size_t i = 0; i < stored.size(); ++i) {
        char c = stored[i];
        if (c == '\\' && i + 1 < stored.size() && (stored[i + 1] == ';' || stored[i + 1] == '\\')) {
            entry += stored[++i];
        } else if (c == ';') {
            if (!entry.empty()) entries.push_back(std::move(entry));
            entry.clear();
        } else {
            entry += c;
        }
    }
    if (!entry.empty()) entries.push_back(std::move(entry));
    if (entries.size() > kMaxRecentSearches) entries.resize(kMaxRecentSearches);
    return entries;
}

std::string FormatRecentList(std::span<const std::string> entries) {
    std::string out;
    for (const std::string& entry : entries) {
        for (char c : entry) {
            if (c == ';' || c == '\\') out += '\\';
            out += c;
        }
        out += ';';
    }
    return out;
}

void AddRecentSearch(std::vector<std::string>& entries, std::string_view text) {
    text = platform::Trim(text);
    if (text.empty()) return;
    std::erase_if(entries, [text](const std::string& e) { return platform::EqualsNoCase(e, text); });
    entries.insert(entries.begin(), std::string(text));
    if (entries.size() > kMaxRecentSearches) entries.resize(kMaxRecentSearches);
}

// ---------------------------------------------------------------------------------------------
// Find

std::optional<TextMatch> FindInText(std::wstring_view text, std::wstring_view pattern,
                                    const SearchOptions& options, size_t from) {
    if (pattern.empty() || pattern.size() > text.size()) return std::nullopt;
    from = std::min(from, text.size());
    const size_t lastStart = text.size() - pattern.size();
    if (options.down) {
        for (size_t at = from; at <= lastStart; ++at)
            if (MatchesAt(text, at, pattern, options)) return TextMatch{at, pattern.size()};
        return std::nullopt;
    }
    if (from < pattern.size()) return std::nullopt;
    for (size_t at = std::min(from - pattern.size(), lastStart) + 1; at-- > 0;)
        if (MatchesAt(text, at, pattern, options)) return TextMatch{at, pattern.size()};
    return std::nullopt;
}

bool RowMatches(std::span<const std::wstring> cells, std::wstring_view pattern,
                const SearchOptions& options) {
    for (const std::wstring& cell : cells)
        if (FindInText(cell, pattern, {options.matchCase, options.wholeWord, true}, 0)) return true;
    return false;
}

std::string_view NotFoundText(bool startedAtBeginning) {
    return startedAtBeginning ? "No matches" : "Passed the end of the file";
}

int SelectFileFilterIndex(std::string_view startPath) {
    const size_t slash = startPath.find_last_of("\\/:");
    std::string name(slash == std::string_view::npos ? startPath : startPath.substr(slash + 1));
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.starts_with("HOSTS") || name.starts_with("LMHOSTS")) return 1;
    if (name.starts_with("SERVICES")) return 2;
    if (name.ends_with(".TXT") || name.ends_with(".DAT")) return 3;
    return 4;
}

} // namespace clientframe
