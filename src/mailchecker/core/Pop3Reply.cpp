#include "mailchecker/core/Pop3Reply.h"

#include <algorithm>
#include <unordered_set>

namespace mailchecker {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kTerminator = "\r\n.\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Leading digits as a number; nothing when there are none or the number does not fit.
std::optional<uint64_t> LeadingNumber(std::string_view& text, uint64_t max) {
    size_t i = 0;
    uint64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        if (value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
        ++i;
    }
    if (i == 0) return std::nullopt;
    text.remove_prefix(i);
    return value;
}

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
}

} // namespace

void Pop3ReplyAssembler::Expect(bool multiLine) {
    m_multiLine = multiLine;
    m_result = Result::NeedMore;
    m_buffer.clear();
    m_scan = 0;
    m_statusEnd = 0;
    m_bodyEnd = 0;
}

Pop3ReplyAssembler::Result Pop3ReplyAssembler::Feed(std::string_view bytes) {
    if (m_result != Result::NeedMore) return m_result;
    // Never hold more than the limit and the few bytes that may still complete a terminator.
    const size_t room = m_max + kTerminator.size() - m_buffer.size();
    m_buffer.append(bytes.substr(0, std::min(bytes.size(), room)));

    if (m_statusEnd == 0) {
        const size_t from = m_scan > 0 ? m_scan - 1 : 0;
        const size_t crlf = m_buffer.find(kCrLf, from);
        if (crlf == std::string::npos) {
            m_scan = m_buffer.size();
        } else {
            m_statusEnd = crlf + 2;
            if (!m_multiLine || !Positive()) {
                m_buffer.resize(m_statusEnd);
                m_result = m_statusEnd <= m_max ? Result::Complete : Result::TooLong;
                return m_result;
            }
            // The listing's end may follow at once ("+OK\r\n.\r\n"): its CR LF is the status line's.
            m_scan = crlf;
        }
    }
    if (m_statusEnd != 0) {
        const size_t from = m_scan >= kTerminator.size() ? m_scan - (kTerminator.size() - 1) : 0;
        const size_t end = m_buffer.find(kTerminator, std::max(from, m_statusEnd - 2));
        if (end != std::string::npos) {
            m_bodyEnd = end;
            m_buffer.resize(end + kTerminator.size());
            m_result = m_buffer.size() <= m_max ? Result::Complete : Result::TooLong;
            return m_result;
        }
        m_scan = m_buffer.size();
    }
    if (m_buffer.size() > m_max) m_result = Result::TooLong;
    return m_result;
}

bool Pop3ReplyAssembler::Positive() const {
    return m_buffer.starts_with("+OK");
}

std::string_view Pop3ReplyAssembler::StatusLine() const {
    if (m_statusEnd == 0) return {};
    return std::string_view(m_buffer).substr(0, m_statusEnd - 2);
}

std::string Pop3ReplyAssembler::Body() const {
    if (m_result != Result::Complete || m_bodyEnd < m_statusEnd) return {};
    // From the first line after the status line through the CR LF that ends the last line.
    const std::string_view body = std::string_view(m_buffer).substr(m_statusEnd, m_bodyEnd + 2 - m_statusEnd);
    std::string out;
    out.reserve(body.size());
    size_t pos = 0;
    while (pos < body.size()) {
        size_t eol = body.find(kCrLf, pos);
        eol = eol == std::string_view::npos ? body.size() : eol + 2;
        // A line that begins with "." had one added by the server.
        const size_t from = body[pos] == '.' ? pos + 1 : pos;
        out.append(body.substr(from, eol - from));
        pos = eol;
    }
    return out;
}

UidlListing ParseUidlListing(std::string_view body) {
    UidlListing out;
    std::unordered_set<uint32_t> seen;
    while (!body.empty()) {
        size_t eol = body.find_first_of("\r\n");
        std::string_view line = body.substr(0, eol);
        body.remove_prefix(eol == std::string_view::npos ? body.size() : eol);
        while (!body.empty() && (body.front() == '\r' || body.front() == '\n'))
            body.remove_prefix(1);

        SkipBlanks(line);
        if (line.empty()) continue;
        const auto number = LeadingNumber(line, UINT32_MAX);
        if (!number || *number == 0 || (!line.empty() && !IsBlank(line.front()))) {
            out.malformed = true;
            break;
        }
        SkipBlanks(line);
        while (!line.empty() && IsBlank(line.back()))
            line.remove_suffix(1);
        const auto n = static_cast<uint32_t>(*number);
        if (!seen.insert(n).second) continue;
        out.entries.push_back({n, std::string(line)});
    }
    return out;
}

std::optional<uint64_t> ParseListSize(std::string_view statusLine) {
    if (!statusLine.starts_with("+OK")) return std::nullopt;
    statusLine.remove_prefix(3);
    SkipBlanks(statusLine);
    if (!LeadingNumber(statusLine, UINT64_MAX)) return std::nullopt;
    SkipBlanks(statusLine);
    const auto size = LeadingNumber(statusLine, UINT64_MAX);
    if (!size || (!statusLine.empty() && !IsBlank(statusLine.front()))) return std::nullopt;
    return size;
}

std::string HeaderValue(std::string_view headers, std::string_view name) {
    while (!headers.empty()) {
        const size_t eol = headers.find('\n');
        std::string_view line = headers.substr(0, eol);
        headers.remove_prefix(eol == std::string_view::npos ? headers.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The header block ends at its first empty line; what follows is the body.
        if (line.empty()) break;
        if (line.size() > name.size() && line[name.size()] == ':' &&
            std::equal(name.begin(), name.end(), line.begin(),
                       [](char a, char b) { return LowerAscii(a) == LowerAscii(b); })) {
            std::string_view value = line.substr(name.size() + 1);
            SkipBlanks(value);
            while (!value.empty() && IsBlank(value.back()))
                value.remove_suffix(1);
            return std::string(value);
        }
    }
    return {};
}

std::string DisplayText(std::string_view body) {
    constexpr std::string_view strip = " \r\n";
    const size_t b = body.find_first_not_of(strip);
    if (b == std::string_view::npos) return {};
    const size_t e = body.find_last_not_of(strip);
    return std::string(body.substr(b, e - b + 1));
}

} // namespace mailchecker
