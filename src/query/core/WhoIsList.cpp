// Smart WhoIs and Domain Sweep lists: parsing, writing, matching and editing.
#include "query/core/WhoIsList.h"

#include "platform/Text.h"
#include "query/core/DnsQuery.h"

#include <algorithm>

namespace query {

namespace {

constexpr std::string_view kAnyTwoWords = "<A B>";
constexpr std::string_view kIpAddress = "<IP Address>";

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && platform::EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && platform::EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

bool ContainsNoCase(std::string_view s, std::string_view key) {
    return platform::ToLowerAscii(s).find(platform::ToLowerAscii(key)) != std::string::npos;
}

// Rules 1 and 2; nothing when the pattern is of neither kind.
std::optional<bool> MatchNameOrHandle(std::string_view pattern, std::string_view query) {
    if (pattern == kAnyTwoWords)
        return query.find(' ', 1) != std::string_view::npos && !StartsWithNoCase(query, "HELP");
    const bool lead = !pattern.empty() && pattern.front() == '*';
    const bool trail = !pattern.empty() && pattern.back() == '*';
    if (!lead && !trail) return std::nullopt;
    std::string_view key = pattern;
    while (!key.empty() && key.front() == '*')
        key.remove_prefix(1);
    while (!key.empty() && key.back() == '*')
        key.remove_suffix(1);
    if (!lead) return StartsWithNoCase(query, key);
    if (!trail) return EndsWithNoCase(query, key);
    return ContainsNoCase(query, key);
}

bool AllDigitsAndDots(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

} // namespace

const SmartList& DefaultSmartList() {
    static const SmartList list = {
        {"whois.cira.ca", ".ca"},
        {"whois.arin.net", "COCO-*"},
        {"whois.arin.net", "COHO-*"},
        {"whois.denic.de", ".de"},
        {"whois.nic.at", ".at"},
        {"whois.nic.ch", ".ch"},
        {"whois.nic.uk", ".org.uk"},
        {"whois.nic.uk", ".co.uk"},
        {"whois.verisign-grs.com", ".com"},
        {"whois.verisign-grs.com", ".net"},
        {"whois.verisign-grs.com", ".org"},
        {"whois.ripe.net", "*-MNT"},
        {"whois.ripe.net", "<IP Address>"},
        {"whois.ripe.net", "*-RIPE"},
        {"whois.ripe.net", "<A B>"},
    };
    return list;
}

std::string DefaultSmartListText() {
    return WriteSmartList(DefaultSmartList());
}

SmartList ParseSmartList(std::string_view text) {
    SmartList list;
    while (!text.empty()) {
        const size_t end = text.find(';');
        const std::string_view entry = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (entry.empty()) continue;
        const size_t bar = entry.find('|');
        if (bar == std::string_view::npos)
            list.push_back({std::string(entry), ""});
        else
            list.push_back({std::string(entry.substr(0, bar)), std::string(entry.substr(bar + 1))});
    }
    return list;
}

std::string WriteSmartList(const SmartList& list) {
    std::string out;
    for (const auto& e : list)
        out += e.server + "|" + e.pattern + ";";
    return out;
}

SweepList ParseSweepList(std::string_view text) {
    SweepList list;
    while (!text.empty()) {
        const size_t end = text.find(';');
        const std::string_view entry = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!entry.empty()) list.emplace_back(entry);
    }
    return list;
}

std::string WriteSweepList(const SweepList& list) {
    std::string out;
    for (const auto& s : list)
        out += s + ";";
    return out;
}

bool PatternMatchesNameOrHandle(std::string_view pattern, std::string_view query) {
    return MatchNameOrHandle(pattern, query).value_or(false);
}

bool PatternMatches(std::string_view pattern, std::string_view query) {
    if (pattern.empty()) return false;
    if (const auto m = MatchNameOrHandle(pattern, query)) return *m;
    if (EndsWithNoCase(query, pattern)) return true;
    return pattern == kIpAddress && query.find('.', 1) != std::string_view::npos &&
           dns::ParseDottedAddress(query).has_value();
}

std::vector<std::string> ChooseServers(const SmartList& list, std::string_view query) {
    std::vector<std::string> servers;
    for (const auto& e : list) {
        if (e.server.empty() || !PatternMatches(e.pattern, query)) continue;
        const bool seen = std::any_of(servers.begin(), servers.end(), [&](const std::string& s) {
            return platform::EqualsNoCase(s, e.server);
        });
        if (!seen) servers.push_back(e.server);
    }
    return servers;
}

std::vector<std::string> SweepQueries(std::string_view query, const SweepList& suffixes,
                                      const SmartList& list) {
    std::vector<std::string> out;
    if (query.empty() || query.find('.') != std::string_view::npos) return out;
    for (const auto& e : list)
        if (PatternMatchesNameOrHandle(e.pattern, query)) return out;
    for (const auto& s : suffixes)
        out.push_back(std::string(query) + s);
    return out;
}

ServerTarget ParseServerEntry(std::string_view entry, int defaultPort) {
    ServerTarget t;
    const size_t colon = entry.find(':');
    t.host = std::string(platform::Trim(entry.substr(0, colon)));
    t.port = defaultPort;
    if (colon == std::string_view::npos) return t;
    const std::string_view digits = platform::Trim(entry.substr(colon + 1));
    if (digits.empty() || digits.size() > 5) return t;
    int port = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return t;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return t;
    t.port = port;
    t.portFromEntry = true;
    return t;
}

std::string TargetText(const ServerTarget& target) {
    return platform::Format("%s:%d", target.host.c_str(), target.port);
}

std::string ServerDisplayText(std::string_view queryField, bool queryFieldIsFile, const SmartList& list,
                              bool sweep, const SweepList& suffixes) {
    if (queryFieldIsFile) return "Process File";
    if (queryField.find(',') != std::string_view::npos) return "Multiple Query";
    const auto servers = ChooseServers(list, queryField);
    if (!servers.empty()) {
        std::string joined;
        for (const auto& s : servers) {
            if (!joined.empty()) joined += ",";
            joined += s;
        }
        return joined;
    }
    if (sweep && !suffixes.empty() && !queryField.empty() && queryField.find('.') == std::string_view::npos)
        return "Domain Sweep";
    return "Don't know";
}

bool IsServerDisplayPlaceholder(std::string_view hostField) {
    return hostField == "Don't know" || hostField == "Domain Sweep" || hostField == "Process File" ||
           hostField == "Multiple Query";
}

std::string SmartPatternForQuery(std::string_view query) {
    const size_t dot = query.rfind('.');
    return std::string(dot == std::string_view::npos ? query : query.substr(dot));
}

bool AddToSmartList(SmartList& list, std::string_view hostField, std::string_view query) {
    if (hostField.empty() || query.empty()) return false;
    const std::string pattern = SmartPatternForQuery(query);
    if (!IsStorableSmartEntry(hostField, pattern)) return false;
    for (const auto& e : list)
        if (platform::EqualsNoCase(e.server, hostField) && platform::EqualsNoCase(e.pattern, pattern))
            return false;
    list.push_back({std::string(hostField), pattern});
    return true;
}

bool IsStorableSmartEntry(std::string_view server, std::string_view pattern) {
    return server.find_first_of(";|") == std::string_view::npos &&
           pattern.find(';') == std::string_view::npos;
}

bool IsStorableSweepEntry(std::string_view suffix) {
    return suffix.find(';') == std::string_view::npos;
}

EditedText NormalizeCriteriaInput(std::string_view text, size_t caret) {
    EditedText e{std::string(text), std::min(caret, text.size())};
    if (text.empty() || text.front() == '.' || text.find_first_of("<*") != std::string_view::npos ||
        AllDigitsAndDots(text))
        return e;
    e.text.insert(e.text.begin(), '.');
    ++e.caret;
    return e;
}

EditedText NormalizeSweepInput(std::string_view text, size_t caret) {
    EditedText e{std::string(text), std::min(caret, text.size())};
    if (text.empty() || text.front() == '.') return e;
    e.text.insert(e.text.begin(), '.');
    ++e.caret;
    return e;
}

OptionListRows::AddState OptionListRows::CanAdd(const std::vector<std::string>& row,
                                                std::optional<size_t>* existing) const {
    if (row.empty() || std::any_of(row.begin(), row.end(), [](const std::string& s) { return s.empty(); }))
        return AddState::EmptyField;
    const bool storable = row.size() == 2
                              ? IsStorableSmartEntry(row[0], row[1])
                              : std::all_of(row.begin(), row.end(), [](const std::string& s) {
                                    return IsStorableSweepEntry(s) && s.find('|') == std::string::npos;
                                });
    if (!storable) return AddState::NotStorable;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i] == row) {
            if (existing) *existing = i;
            return AddState::Duplicate;
        }
    }
    return AddState::Enabled;
}

std::optional<size_t> OptionListRows::Add(std::vector<std::string> row) {
    if (CanAdd(row) != AddState::Enabled) return std::nullopt;
    m_rows.push_back(std::move(row));
    return m_rows.size() - 1;
}

std::optional<size_t> OptionListRows::Remove(size_t index) {
    if (index >= m_rows.size()) return std::nullopt;
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_rows.empty()) return std::nullopt;
    return std::min(index, m_rows.size() - 1);
}

OptionListRows SmartListRows(const SmartList& list) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& e : list)
        rows.push_back({e.server, e.pattern});
    return OptionListRows(std::move(rows));
}

SmartList SmartListFromRows(const OptionListRows& rows) {
    SmartList list;
    for (const auto& r : rows.Rows())
        if (r.size() == 2) list.push_back({r[0], r[1]});
    return list;
}

OptionListRows SweepListRows(const SweepList& list) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& s : list)
        rows.push_back({s});
    return OptionListRows(std::move(rows));
}

SweepList SweepListFromRows(const OptionListRows& rows) {
    SweepList list;
    for (const auto& r : rows.Rows())
        if (r.size() == 1) list.push_back(r[0]);
    return list;
}

} // namespace query
