#include "portscanner/core/PortConfig.h"

#include "platform/Text.h"

#include <algorithm>
#include <unordered_map>

namespace portscanner {
namespace {

constexpr PortAction kAllActions[] = {PortAction::Connect, PortAction::EmptyDatagram, PortAction::SendData,
                                      PortAction::SkipPort, PortAction::WaitForData};

int HexValue(char c, HexDigits digits) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (digits == HexDigits::Either && c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A character as it can be shown inside a message: itself when printable, else its code.
std::string Shown(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) return platform::Format("\"%c\"", c);
    return platform::Format("0x%02X", b);
}

// A key cut short for messages, so that a garbage line cannot make a huge message.
std::string Quoted(std::string_view s) {
    constexpr size_t kMax = 40;
    std::string out = "\"";
    out.append(s.substr(0, kMax));
    if (s.size() > kMax) out += "...";
    out += '"';
    return out;
}

uint32_t LookupKey(int port, Protocol protocol) {
    return static_cast<uint32_t>(port) * 2 + (protocol == Protocol::Udp ? 1 : 0);
}

} // namespace

const char* ProtocolName(Protocol protocol) {
    return protocol == Protocol::Udp ? "udp" : "tcp";
}

const char* PortActionName(PortAction action) {
    switch (action) {
    case PortAction::Connect:
        return "CONNECT";
    case PortAction::EmptyDatagram:
        return "EMPTY DATAGRAM";
    case PortAction::SendData:
        return "SEND DATA";
    case PortAction::SkipPort:
        return "SKIP PORT";
    case PortAction::WaitForData:
        return "WAIT FOR DATA";
    }
    return "";
}

std::optional<PortAction> PortActionFromName(std::string_view name) {
    for (PortAction a : kAllActions)
        if (name == PortActionName(a)) return a;
    return std::nullopt;
}

bool IsActionAllowed(PortAction action, Protocol protocol) {
    if (protocol == Protocol::Tcp) return true;
    return action != PortAction::Connect && action != PortAction::WaitForData;
}

PortAction DefaultAction(Protocol protocol) {
    return protocol == Protocol::Udp ? PortAction::EmptyDatagram : PortAction::Connect;
}

// ---------------------------------------------------------------------------------------------

DataParse ParseData(std::string_view data, HexDigits digits) {
    DataParse r;
    size_t i = 0;
    auto fail = [&](DataError e, size_t at) {
        r.error = e;
        r.column = at + 1;
        return r;
    };
    while (i < data.size()) {
        if (data[i] == '"') {
            size_t close = data.find('"', i + 1);
            if (close == std::string_view::npos) return fail(DataError::UnclosedQuote, i);
            size_t n = close - i - 1;
            if (r.payload.size() + n > kMaxPayloadBytes) return fail(DataError::TooLong, i);
            r.payload.append(data.substr(i + 1, n));
            i = close + 1;
            continue;
        }
        size_t runStart = i;
        while (i < data.size() && data[i] != '"') {
            int hi = HexValue(data[i], digits);
            if (hi < 0) {
                r.character = data[i];
                return fail(DataError::BadCharacter, i);
            }
            if (i + 1 >= data.size() || data[i + 1] == '"') return fail(DataError::OddHexRun, runStart);
            int lo = HexValue(data[i + 1], digits);
            if (lo < 0) {
                r.character = data[i + 1];
                return fail(DataError::BadCharacter, i + 1);
            }
            if (r.payload.size() >= kMaxPayloadBytes) return fail(DataError::TooLong, i);
            r.payload.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        }
    }
    return r;
}

std::string DescribeDataError(const DataParse& parse) {
    // %u rather than %zu: the Windows runtime's printf checks do not know the z modifier.
    auto Column = [](const DataParse& p) { return static_cast<unsigned>(p.column); };
    switch (parse.error) {
    case DataError::None:
        return {};
    case DataError::UnclosedQuote:
        return platform::Format("the quoted text at column %u has no closing quote", Column(parse));
    case DataError::OddHexRun:
        return platform::Format("the hex run at column %u has an odd number of digits", Column(parse));
    case DataError::BadCharacter: {
        char c = parse.character;
        if (c >= 'a' && c <= 'f')
            return platform::Format("lower-case hex digit %s at column %u (write hex digits in upper case)",
                                    Shown(c).c_str(), Column(parse));
        return platform::Format("%s at column %u is neither a hex digit nor a quote", Shown(c).c_str(),
                                Column(parse));
    }
    case DataError::TooLong:
        return platform::Format("the payload is longer than %u bytes (from column %u)",
                                static_cast<unsigned>(kMaxPayloadBytes), Column(parse));
    }
    return {};
}

std::optional<std::string> DecodePayload(std::string_view data) {
    DataParse p = ParseData(data, HexDigits::UpperOnly);
    if (p.error != DataError::None) return std::nullopt;
    return std::move(p.payload);
}

std::optional<std::string> NormalizeData(std::string_view data) {
    if (ParseData(data, HexDigits::Either).error != DataError::None) return std::nullopt;
    std::string out(data);
    bool quoted = false;
    for (char& c : out) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

std::vector<std::string_view> SplitConfigLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(start, end - start);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimRight(std::string_view s) {
    constexpr std::string_view ws = " \t\r\n\v\f";
    size_t e = s.find_last_not_of(ws);
    return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}

std::string_view TrimLeftBlanks(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

int LeadingPortNumber(std::string_view s, size_t* digits) {
    size_t i = 0;
    int value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        value = std::min(value * 10 + (s[i] - '0'), 65536);
        ++i;
    }
    if (digits) *digits = i;
    return value;
}

PortConfig PortConfig::Parse(std::string_view text) {
    PortConfig cfg;
    std::unordered_map<uint32_t, std::pair<size_t, Decision>> first;
    int maxPort = 0;
    int maxLine = 0;
    const std::vector<std::string_view> lines = SplitConfigLines(text);
    cfg.m_prefixMax.reserve(lines.size());
    for (size_t index = 0; index < lines.size(); ++index) {
        const int lineNo = static_cast<int>(index) + 1;
        auto issue = [&](std::string message) { cfg.m_issues.push_back({lineNo, std::move(message)}); };
        const std::string_view line = TrimRight(lines[index]);

        if (line.empty() || line.front() == '#') {
            cfg.m_prefixMax.push_back(maxPort);
            continue;
        }
        size_t blank = 0;
        while (blank < line.size() && !IsBlank(line[blank]))
            ++blank;
        const std::string_view key = line.substr(0, blank);
        const std::string_view rest = TrimLeftBlanks(line.substr(blank));
        size_t digits = 0;
        const int port = LeadingPortNumber(key, &digits);
        const std::string_view protocolText =
            digits < key.size() ? key.substr(digits + 1) : std::string_view{};

        const int before = maxPort;
        const int beforeLine = maxLine;
        if (port > maxPort) {
            maxPort = port;
            maxLine = lineNo;
        }
        cfg.m_prefixMax.push_back(maxPort);

        if (digits == 0 || port < 1 || port > 65535) {
            issue("the key " + Quoted(key) + " does not start with a port number from 1 to 65535");
            continue;
        }
        Protocol protocol;
        if (protocolText == "tcp")
            protocol = Protocol::Tcp;
        else if (protocolText == "udp")
            protocol = Protocol::Udp;
        else {
            if (platform::EqualsNoCase(protocolText, "tcp") || platform::EqualsNoCase(protocolText, "udp"))
                issue("the protocol in the key " + Quoted(key) + " must be written in lower case");
            else
                issue("the key " + Quoted(key) + " does not end in /tcp or /udp");
            continue;
        }

        const size_t close = rest.find(']');
        std::string_view actionText = rest.substr(0, close);
        while (!actionText.empty() && actionText.front() == '[')
            actionText.remove_prefix(1);
        const std::string_view data =
            close == std::string_view::npos ? std::string_view{} : TrimLeftBlanks(rest.substr(close + 1));
        const std::optional<PortAction> action = PortActionFromName(actionText);
        if (!action) {
            if (actionText.empty())
                issue("the entry for " + Quoted(key) + " has no action");
            else
                issue("unknown action " + Quoted(actionText) + " for " + Quoted(key));
            continue;
        }

        if (before > port) {
            issue(platform::Format("%d/%s stands after port %d (line %d): the lookup stops there and never "
                                   "reaches this line",
                                   port, ProtocolName(protocol), before, beforeLine));
        }
        const uint32_t k = LookupKey(port, protocol);
        if (auto it = first.find(k); it != first.end()) {
            issue(platform::Format("duplicate entry for %d/%s: line %d is the one used", port,
                                   ProtocolName(protocol), it->second.second.line));
            continue;
        }
        if (!IsActionAllowed(*action, protocol))
            issue(platform::Format("%s is not an action for %s", PortActionName(*action),
                                   ProtocolName(protocol)));

        Decision d;
        d.line = lineNo;
        d.result.action = *action;
        if (*action == PortAction::SendData) {
            DataParse p = ParseData(data, HexDigits::UpperOnly);
            if (p.error == DataError::None) {
                d.result.payload = std::move(p.payload);
            } else {
                d.result.action = PortAction::SkipPort;
                issue(platform::Format("bad data for %d/%s, the port is skipped: %s", port,
                                       ProtocolName(protocol), DescribeDataError(p).c_str()));
            }
        }
        first.emplace(k, std::make_pair(index, std::move(d)));
    }
    cfg.m_first.assign(std::make_move_iterator(first.begin()), std::make_move_iterator(first.end()));
    std::sort(cfg.m_first.begin(), cfg.m_first.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return cfg;
}

ProbeAction PortConfig::GetPortAction(int port, Protocol protocol) const {
    ProbeAction fallback{DefaultAction(protocol), {}};
    if (port < 1 || port > 65535) return fallback;
    const uint32_t k = LookupKey(port, protocol);
    auto it = std::lower_bound(m_first.begin(), m_first.end(), k,
                               [](const auto& entry, uint32_t key) { return entry.first < key; });
    if (it == m_first.end() || it->first != k) return fallback;
    // The first line whose running maximum exceeds the port is where the lookup stops.
    const size_t stop = static_cast<size_t>(std::upper_bound(m_prefixMax.begin(), m_prefixMax.end(), port) -
                                            m_prefixMax.begin());
    if (it->second.first >= stop) return fallback;
    return it->second.second.result;
}

} // namespace portscanner
