#include "portscanner/core/PortField.h"

#include "platform/Text.h"

#include <utility>

namespace portscanner {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!IsDigit(c)) return false;
    return true;
}

// The value of a digit string, capped so that an absurdly long number cannot overflow.
uint32_t DigitsValue(std::string_view s) {
    uint32_t v = 0;
    for (char c : s) {
        v = v * 10 + static_cast<uint32_t>(c - '0');
        if (v > 1000000) v = 1000000;
    }
    return v;
}

// "/tcp", "/udp" or nothing (both); false for anything else.
bool ProtocolSuffix(std::string_view suffix, PortItem& item) {
    if (suffix.empty()) {
        item.tcp = item.udp = true;
        return true;
    }
    if (platform::EqualsNoCase(suffix, "/tcp")) {
        item.tcp = true;
        return true;
    }
    if (platform::EqualsNoCase(suffix, "/udp")) {
        item.udp = true;
        return true;
    }
    return false;
}

std::string Shortened(std::string_view s) {
    constexpr size_t kMax = 60;
    if (s.size() <= kMax) return std::string(s);
    return std::string(s.substr(0, kMax)) + "...";
}

} // namespace

PortSet PortSet::FromItems(PortFieldKind kind, std::vector<PortItem> items) {
    PortSet s;
    s.m_kind = kind;
    s.m_items = std::move(items);
    return s;
}

PortSet PortSet::FromRange(uint16_t first, uint16_t last) {
    PortSet s;
    s.m_kind = PortFieldKind::Range;
    s.m_first = first;
    s.m_last = last;
    return s;
}

uint64_t PortSet::PortCount() const {
    if (m_kind == PortFieldKind::Range) return m_last >= m_first ? uint64_t{m_last} - m_first + 1 : 0;
    return m_items.size();
}

uint64_t PortSet::ProbeCount() const {
    if (m_kind == PortFieldKind::Range) return PortCount() * 2;
    uint64_t n = 0;
    for (const PortItem& i : m_items)
        n += (i.tcp ? 1 : 0) + (i.udp ? 1 : 0);
    return n;
}

PortItem PortSet::At(uint64_t n) const {
    if (m_kind == PortFieldKind::Range) return {static_cast<uint16_t>(m_first + n), true, true};
    return m_items[static_cast<size_t>(n)];
}

std::optional<PortItem> ParsePortListItem(std::string_view item) {
    item = platform::Trim(item);
    size_t end = 0;
    while (end < item.size() && !IsSpace(item[end]) && item[end] != '/')
        ++end;
    const std::string_view number = item.substr(0, end);
    if (!AllDigits(number)) return std::nullopt;
    const uint32_t port = DigitsValue(number);
    if (port < 1 || port > 65535) return std::nullopt;
    PortItem out;
    out.port = static_cast<uint16_t>(port);
    if (!ProtocolSuffix(platform::Trim(item.substr(end)), out)) return std::nullopt;
    return out;
}

PortFieldResult ParsePortField(std::string_view text) {
    PortFieldResult r;
    const std::string_view field = platform::Trim(text);
    if (size_t dash = field.find('-'); dash != std::string_view::npos) {
        const std::string_view a = platform::Trim(field.substr(0, dash));
        const std::string_view b = platform::Trim(field.substr(dash + 1));
        if (AllDigits(a) && AllDigits(b)) {
            const uint32_t first = DigitsValue(a), last = DigitsValue(b);
            if (first < 1 || first > 65535 || last < 1 || last > 65535)
                r.error = "Port range " + Shortened(field) + ": ports are 1 to 65535";
            else if (first > last)
                r.error = "Port range " + Shortened(field) + ": the first port is greater than the last";
            else
                r.ports = PortSet::FromRange(static_cast<uint16_t>(first), static_cast<uint16_t>(last));
            return r;
        }
    }
    std::vector<PortItem> items;
    size_t start = 0;
    while (start <= field.size()) {
        size_t comma = field.find(',', start);
        if (comma == std::string_view::npos) comma = field.size();
        const std::string_view item = platform::Trim(field.substr(start, comma - start));
        if (!item.empty()) {
            if (auto p = ParsePortListItem(item))
                items.push_back(*p);
            else
                r.skipped.push_back(Shortened(item));
        }
        start = comma + 1;
    }
    if (items.empty())
        r.error = "No valid port (1 to 65535) in \"" + Shortened(field) + "\"";
    else
        r.ports = PortSet::FromItems(PortFieldKind::List, std::move(items));
    return r;
}

PortFileLine ParsePortFileLine(std::string_view line) {
    PortFileLine r;
    size_t i = 0;
    while (i < line.size() && IsSpace(line[i]))
        ++i;
    line = line.substr(i);
    // Trailing blanks and a stray CR must not hide the end marker.
    while (!line.empty() && (IsSpace(line.back()) || line.back() == '\r'))
        line.remove_suffix(1);
    if (line == "#!END SCAN") {
        r.kind = PortFileLineKind::EndScan;
        return r;
    }
    if (line.empty() || line.front() == '#') return r;

    size_t tokenEnd = 0;
    while (tokenEnd < line.size() && line[tokenEnd] != '#' && !IsSpace(line[tokenEnd]) &&
           line[tokenEnd] != '/')
        ++tokenEnd;
    size_t numStart = 0, numEnd = tokenEnd;
    if (!AllDigits(line.substr(0, tokenEnd))) {
        numStart = tokenEnd;
        while (numStart < line.size() && !IsDigit(line[numStart]))
            ++numStart;
        numEnd = numStart;
        while (numEnd < line.size() && IsDigit(line[numEnd]))
            ++numEnd;
    }
    const std::string_view number = line.substr(numStart, numEnd - numStart);
    if (number.empty()) return r;
    const uint32_t port = DigitsValue(number);
    if (port < 1 || port > 65535) return r;

    std::string after;
    for (char c : line.substr(numEnd))
        if (!IsSpace(c)) after += c;
    after = platform::ToLowerAscii(after);
    r.kind = PortFileLineKind::Port;
    r.item.port = static_cast<uint16_t>(port);
    if (after.starts_with("/tcp"))
        r.item.tcp = true;
    else if (after.starts_with("/udp"))
        r.item.udp = true;
    else
        r.item.tcp = r.item.udp = true;
    return r;
}

PortFieldResult ParsePortFile(std::string_view text, std::string_view fileName) {
    PortFieldResult r;
    std::vector<PortItem> items;
    for (std::string_view line : platform::SplitLines(text)) {
        PortFileLine l = ParsePortFileLine(line);
        if (l.kind == PortFileLineKind::EndScan) break;
        if (l.kind == PortFileLineKind::Port) items.push_back(l.item);
    }
    if (items.empty())
        r.error = "No valid input data found in " + std::string(fileName);
    else
        r.ports = PortSet::FromItems(PortFieldKind::File, std::move(items));
    return r;
}

std::optional<PortItem> PortIterator::Next() {
    if (m_next >= m_set.PortCount()) return std::nullopt;
    return m_set.At(m_next++);
}

ProbePlanner::ProbePlanner(HostSource hosts, PortSet ports)
    : m_hosts(std::move(hosts)), m_ports(std::move(ports)) {}

std::optional<PlannedProbe> ProbePlanner::Next() {
    if (m_ended) return std::nullopt;
    if (m_ports.Set().PortCount() == 0) {
        m_ended = true;
        return std::nullopt;
    }
    for (;;) {
        if (m_host) {
            if (std::optional<PortItem> p = m_ports.Next()) return PlannedProbe{*m_host, *p};
        }
        m_host = m_hosts ? m_hosts() : std::nullopt;
        if (!m_host) {
            m_ended = true;
            return std::nullopt;
        }
        m_ports.Restart();
    }
}

std::string NormalizeHostField(std::string_view host) {
    if (host == "me" || host == "ME" || host == "myself" || host == "MYSELF") return "127.0.0.1";
    return std::string(host);
}

std::optional<uint32_t> ParseDottedIPv4(std::string_view text) {
    text = platform::Trim(text);
    uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        size_t n = 0;
        while (n < text.size() && IsDigit(text[n]))
            ++n;
        if (n == 0 || n > 3) return std::nullopt;
        const uint32_t v = DigitsValue(text.substr(0, n));
        if (v > 255) return std::nullopt;
        address = (address << 8) | v;
        text.remove_prefix(n);
        if (part < 3) {
            if (text.empty() || text.front() != '.') return std::nullopt;
            text.remove_prefix(1);
        }
    }
    if (!text.empty()) return std::nullopt;
    return address;
}

std::string FormatIPv4(uint32_t a) {
    return platform::Format("%u.%u.%u.%u", (a >> 24) & 0xFFu, (a >> 16) & 0xFFu, (a >> 8) & 0xFFu, a & 0xFFu);
}

ProbeHost PlanProbeHost(std::string_view host, const NameCache& cache) {
    ProbeHost p;
    if (ParseDottedIPv4(host)) {
        p.address.assign(platform::Trim(host));
        if (p.address == cache.address && !cache.name.empty()) p.hostName = cache.name;
        return p;
    }
    if (!cache.name.empty() && host == cache.name && !cache.address.empty()) {
        p.address = cache.address;
        p.hostName = cache.name;
        return p;
    }
    p.hostName.assign(host);
    p.needsResolution = true;
    return p;
}

} // namespace portscanner
