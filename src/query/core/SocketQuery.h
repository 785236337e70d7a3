// What the one-server text queries (Finger, Quote of the Day, WhoIs) share, without a socket: the
// session header, the status texts of a query's states, the composition of the request into the
// fixed out buffer, the turning of received bytes into lines for the output pane, and the idle
// watch that ends unattended queries a silent server would otherwise keep alive for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace query {

// The out buffer holds this many bytes; a request must fit whole.
inline constexpr size_t kOutBufferBytes = 516;
// Each recv/recvfrom reads at most this many bytes.
inline constexpr size_t kReceiveChunkBytes = 512;

// "TCP" in any letter case is a stream socket; every other protocol text means datagrams.
[[nodiscard]] bool IsUdpProtocol(std::string_view protocol);
// Whether the "UDP Protocol" / "TCP Protocol" menu item shows its check mark.
[[nodiscard]] bool ProtocolMenuChecked(std::string_view protocol, std::string_view itemName);

// The separator is written before a query only when the run has several hosts or queries or the
// view reports errors in its pane.
[[nodiscard]] bool WantsSessionSeparator(bool multiAddress, bool multiQuery, bool silentErrors);

// With the header on: "[\r\n]#Querying server host:port[ (query)]\r\n", the leading line break only
// when the pane already holds text. With it off: "\r\n" when the pane holds text, else nothing.
[[nodiscard]] std::string SessionSeparator(bool sessionHeader, bool paneHasText, std::string_view host,
                                           int port, std::string_view query);

// Status bar texts of the states of one query.
[[nodiscard]] std::string ResolvingText(std::string_view host);            // "Resolving host"
[[nodiscard]] std::string ConnectingText(std::string_view host, int port); // "Connecting to h:p"
[[nodiscard]] std::string ConnectedText(std::string_view host, int port);  // "Connected to h:p"
// "Querying h:p", or "Querying h:p for q" when the query field as typed is not empty.
[[nodiscard]] std::string QueryingText(std::string_view host, int port, std::string_view queryField);
[[nodiscard]] std::string ReceivingText(uint64_t bytes); // "Receiving data: N bytes"

// The names "me" and "myself" (any letter case) stand for this machine; anything else is kept.
[[nodiscard]] std::string LocalHostAlias(std::string_view host);

// The request of a one-line query: the query and CR LF, refused whole when it would not fit the
// out buffer (a cut request would ask the server something the user never typed).
struct ComposedQuery {
    std::string bytes; // what goes into the out buffer; empty on error
    std::string error; // "" on success, else a line for the output pane
    [[nodiscard]] bool Ok() const { return error.empty(); }
};
[[nodiscard]] ComposedQuery ComposeLineQuery(std::string_view query);
// "The query is too long to send: N bytes with its line end, at most 516 fit\r\n".
[[nodiscard]] std::string QueryTooLongText(size_t bytes);

// Turns received bytes into the output pane's text. Every byte other than CR and LF is copied
// (a zero byte, which would end the text early in the edit control, becomes U+FFFD). A line break
// becomes CR LF; CR LF and LF CR count as one break, a lone CR or LF as one. The last break of a
// chunk is remembered, so that a CR LF split between two receives still counts as one break.
// Nothing is buffered beyond that one flag: a server that never sends a line end costs no memory.
class LineSplitter {
public:
    // The text for one received chunk (possibly empty).
    [[nodiscard]] std::string Feed(std::span<const uint8_t> chunk);
    [[nodiscard]] std::string Feed(std::string_view chunk);
    // A new query starts with no remembered break.
    void Reset() { m_pendingBreak = 0; }

private:
    char m_pendingBreak = 0; // CR or LF that ended the last chunk's text and may still pair up
};

// Running count of received text for the status bar, saturating instead of wrapping.
[[nodiscard]] uint64_t AddReceived(uint64_t total, size_t more);

// Unattended runs (a scheduler task, or "Quit Client"/"Quit Vantorix" set) end a query that has
// received nothing for this long, so a lost datagram or a silent server cannot keep a hidden client
// alive for ever. Interactive runs wait for Stop.
inline constexpr uint32_t kUnattendedIdleSeconds = 30;

// Watches a query's silence on a 32-bit millisecond tick count that may wrap.
class IdleWatch {
public:
    explicit IdleWatch(uint32_t limitMs = kUnattendedIdleSeconds * 1000u) : m_limitMs(limitMs) {}
    void Start(uint32_t nowMs) {
        m_lastMs = nowMs;
        m_running = true;
    }
    void Touch(uint32_t nowMs) { m_lastMs = nowMs; } // something arrived or was sent
    void Stop() { m_running = false; }
    [[nodiscard]] bool Expired(uint32_t nowMs) const { return m_running && nowMs - m_lastMs >= m_limitMs; }

private:
    uint32_t m_limitMs;
    uint32_t m_lastMs = 0;
    bool m_running = false;
};

// "No reply from host:port within N seconds, query ended\r\n": written to the pane and the
// results file when the idle watch ends a query.
[[nodiscard]] std::string IdleTimeoutText(std::string_view host, int port, uint32_t seconds);
// The silence limit of unattended runs as a setting ("Unattended Time-out", seconds) gives it:
// 1 to 3600 seconds, anything else the default.
[[nodiscard]] uint32_t IdleLimitSeconds(int setting);

// One query shows at most this much text: a server that floods the connection cannot make the
// pane (and the memory behind it) grow without end. Real replies stay far below it.
inline constexpr uint64_t kMaxReplyTextBytes = 1024u * 1024u;

// A word-wrapping rich edit under Wine takes time that grows with the square of a word's length
// when it must break a word without spaces (1 MiB of one letter took over a minute). Text never
// has such words; hostile or binary replies do. The output pane therefore breaks a run of bytes
// without a space or line end after this many bytes; the results file keeps the text as received.
inline constexpr size_t kMaxPaneWordBytes = 256;

// Inserts those breaks into the pane's text, never inside a UTF-8 sequence.
class PaneLineBreaker {
public:
    [[nodiscard]] std::string Feed(std::string_view text);
    void Reset() {
        m_run = 0;
        m_sequenceLeft = 0;
    }

private:
    size_t m_run = 0;            // bytes since the last space, tab or line end
    unsigned m_sequenceLeft = 0; // continuation bytes the last lead byte still announces
};
// Turns received text into what the pane shows. Valid UTF-8 is shown as it is; a byte that is not
// part of a valid sequence (a Latin-1 WhoIs or Finger reply) is shown through `legacy`, the
// system's single-byte conversion, rather than as U+FFFD. A sequence cut by the end of a chunk
// waits for the next chunk; Finish hands over what is left at the end of the query. Only the pane
// needs this: the results file keeps the bytes as received.
class PaneTextDecoder {
public:
    using Legacy = std::function<std::string(std::string_view)>;
    explicit PaneTextDecoder(Legacy legacy) : m_legacy(std::move(legacy)) {}
    [[nodiscard]] std::string Feed(std::string_view bytes);
    [[nodiscard]] std::string Finish();
    void Reset() { m_carry.clear(); }

private:
    Legacy m_legacy;
    std::string m_carry; // the start of a sequence cut by the end of the last chunk (at most 3 bytes)
};

// How much of `text` still fits when `shown` bytes of this query's text are out already.
[[nodiscard]] size_t ReplyTextRoom(uint64_t shown, size_t textSize);
// "\r\nThe reply exceeds N bytes; the rest was not read, query ended\r\n".
[[nodiscard]] std::string ReplyTooLongText();
// The line after the pane's share of parsed text (a long zone transfer), whose reading goes on:
// where the rest went, depending on whether a results file takes it.
[[nodiscard]] std::string ParsedTextCappedText(bool resultsFileTakesIt);

} // namespace query
