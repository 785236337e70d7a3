// Session texts, request composition and line handling of the one-server text queries.
#include "query/core/SocketQuery.h"

#include "platform/Text.h"

#include <limits>

namespace query {

bool IsUdpProtocol(std::string_view protocol) {
    return !platform::EqualsNoCase(protocol, "TCP");
}

bool ProtocolMenuChecked(std::string_view protocol, std::string_view itemName) {
    return platform::EqualsNoCase(protocol, itemName);
}

bool WantsSessionSeparator(bool multiAddress, bool multiQuery, bool silentErrors) {
    return multiAddress || multiQuery || silentErrors;
}

std::string SessionSeparator(bool sessionHeader, bool paneHasText, std::string_view host, int port,
                             std::string_view query) {
    if (!sessionHeader) return paneHasText ? "\r\n" : "";
    std::string line = platform::Format("%s#Querying server %.*s:%d", paneHasText ? "\r\n" : "",
                                        static_cast<int>(host.size()), host.data(), port);
    if (!query.empty()) {
        line += " (";
        line += query;
        line += ")";
    }
    line += "\r\n";
    return line;
}

std::string ResolvingText(std::string_view host) {
    return "Resolving " + std::string(host);
}

std::string ConnectingText(std::string_view host, int port) {
    return platform::Format("Connecting to %.*s:%d", static_cast<int>(host.size()), host.data(), port);
}

std::string ConnectedText(std::string_view host, int port) {
    return platform::Format("Connected to %.*s:%d", static_cast<int>(host.size()), host.data(), port);
}

std::string QueryingText(std::string_view host, int port, std::string_view queryField) {
    if (queryField.empty())
        return platform::Format("Querying %.*s:%d", static_cast<int>(host.size()), host.data(), port);
    return platform::Format("Querying %.*s:%d for %.*s", static_cast<int>(host.size()), host.data(), port,
                            static_cast<int>(queryField.size()), queryField.data());
}

std::string ReceivingText(uint64_t bytes) {
    return platform::Format("Receiving data: %llu bytes", static_cast<unsigned long long>(bytes));
}

std::string LocalHostAlias(std::string_view host) {
    if (platform::EqualsNoCase(host, "me") || platform::EqualsNoCase(host, "myself")) return "127.0.0.1";
    return std::string(host);
}

std::string QueryTooLongText(size_t bytes) {
    return platform::Format("The query is too long to send: %llu bytes with its line end, at most %d fit\r\n",
                            static_cast<unsigned long long>(bytes), static_cast<int>(kOutBufferBytes));
}

ComposedQuery ComposeLineQuery(std::string_view query) {
    ComposedQuery q;
    const size_t size = query.size() + 2;
    if (size > kOutBufferBytes) {
        q.error = QueryTooLongText(size);
        return q;
    }
    q.bytes.reserve(size);
    q.bytes.append(query);
    q.bytes += "\r\n";
    return q;
}

std::string LineSplitter::Feed(std::span<const uint8_t> chunk) {
    return Feed(std::string_view(reinterpret_cast<const char*>(chunk.data()), chunk.size()));
}

std::string LineSplitter::Feed(std::string_view chunk) {
    std::string text;
    text.reserve(chunk.size() + chunk.size() / 4);
    for (const char c : chunk) {
        if (c == '\r' || c == '\n') {
            if (m_pendingBreak != 0 && m_pendingBreak != c) {
                m_pendingBreak = 0; // second half of CR LF or LF CR
                continue;
            }
            text += "\r\n";
            m_pendingBreak = c;
            continue;
        }
        m_pendingBreak = 0;
        if (c == '\0')
            text += "\xEF\xBF\xBD";
        else
            text += c;
    }
    return text;
}

uint64_t AddReceived(uint64_t total, size_t more) {
    const uint64_t add = more;
    if (total > std::numeric_limits<uint64_t>::max() - add) return std::numeric_limits<uint64_t>::max();
    return total + add;
}

std::string IdleTimeoutText(std::string_view host, int port, uint32_t seconds) {
    return platform::Format("No reply from %.*s:%d within %u seconds, query ended\r\n",
                            static_cast<int>(host.size()), host.data(), port, static_cast<unsigned>(seconds));
}

std::string PaneLineBreaker::Feed(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / kMaxPaneWordBytes * 2);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool continuation = (u & 0xC0) == 0x80;
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') {
            m_run = 0;
        } else {
            // Only the continuation bytes a lead byte announced belong to its character; stray
            // ones are bytes like any other and may be broken before.
            if (m_run >= kMaxPaneWordBytes && !(continuation && m_sequenceLeft > 0)) {
                out += "\r\n";
                m_run = 0;
            }
            ++m_run;
        }
        if (continuation)
            m_sequenceLeft -= m_sequenceLeft > 0 ? 1 : 0;
        else
            m_sequenceLeft = u >= 0xF0 ? 3 : u >= 0xE0 ? 2 : u >= 0xC0 ? 1 : 0;
        out += c;
    }
    return out;
}

std::string PaneTextDecoder::Feed(std::string_view bytes) {
    std::string text = m_carry;
    text.append(bytes);
    m_carry.clear();
    std::string out;
    out.reserve(text.size());
    size_t legacyStart = std::string_view::npos; // start of the bytes waiting for `legacy`
    auto flushLegacy = [&](size_t end) {
        if (legacyStart == std::string_view::npos) return;
        std::string_view run = std::string_view(text).substr(legacyStart, end - legacyStart);
        out += m_legacy ? m_legacy(run) : std::string(run);
        legacyStart = std::string_view::npos;
    };
    for (size_t i = 0; i < text.size();) {
        const size_t n = platform::Utf8SequenceLength(text, i);
        if (n > 0) {
            flushLegacy(i);
            out.append(text, i, n);
            i += n;
        } else if (platform::Utf8SequenceCut(text, i)) {
            flushLegacy(i);
            m_carry = text.substr(i);
            break;
        } else {
            if (legacyStart == std::string_view::npos) legacyStart = i;
            ++i;
        }
    }
    flushLegacy(text.size() - m_carry.size());
    return out;
}

std::string PaneTextDecoder::Finish() {
    if (m_carry.empty()) return {};
    std::string rest = std::move(m_carry);
    m_carry.clear();
    return m_legacy ? m_legacy(rest) : rest;
}

std::string ParsedTextCappedText(bool resultsFileTakesIt) {
    return platform::Format("The pane shows the first %llu bytes; %s\r\n",
                            static_cast<unsigned long long>(kMaxReplyTextBytes),
                            resultsFileTakesIt ? "the rest goes to the results file only"
                                               : "the rest is not shown (an Output File keeps it all)");
}

uint32_t IdleLimitSeconds(int setting) {
    if (setting < 1 || setting > 3600) return kUnattendedIdleSeconds;
    return static_cast<uint32_t>(setting);
}

size_t ReplyTextRoom(uint64_t shown, size_t textSize) {
    if (shown >= kMaxReplyTextBytes) return 0;
    const uint64_t room = kMaxReplyTextBytes - shown;
    return room < textSize ? static_cast<size_t>(room) : textSize;
}

std::string ReplyTooLongText() {
    return platform::Format("\r\nThe reply exceeds %llu bytes; the rest was not read, query ended\r\n",
                            static_cast<unsigned long long>(kMaxReplyTextBytes));
}

} // namespace query
