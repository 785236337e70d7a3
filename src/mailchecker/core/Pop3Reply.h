// POP3 replies without a socket: the assembly of one reply from received chunks (a status line,
// and for the listing commands the lines up to the one holding a single "."), the removal of the
// dot-stuffing, and the readers of the replies the mail checker uses (UIDL, LIST, a header block,
// the text shown for RETR and TOP).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mailchecker {

// One reply may hold at most this many bytes. A server that never ends its reply (an endless
// line, a listing without its "." line) or floods the connection cannot make the buffer grow
// without end; real replies to the commands sent stay far below it, a whole message of several
// MiB included.
inline constexpr size_t kMaxReplyBytes = 8u * 1024u * 1024u;

class Pop3ReplyAssembler {
public:
    enum class Result {
        NeedMore, // no complete reply yet
        Complete, // a whole reply is in; read it with the accessors below
        TooLong,  // past the limit without its end: the session cannot go on
    };

    explicit Pop3ReplyAssembler(size_t maxBytes = kMaxReplyBytes) : m_max(maxBytes) {}

    // Starts the wait for the next reply: a listing (multi-line) ends with a line holding a single
    // "." after a positive status line; every other reply, and every negative one, ends with its
    // status line's CR LF. Empties the buffer.
    void Expect(bool multiLine);

    // Appends received bytes and says whether the reply is complete. Bytes that arrive after the
    // end of a complete reply in the same chunk are dropped: no server speaks before its next
    // command, and POP3 has no way to tell them from the next reply. After Complete or TooLong
    // further bytes are dropped until the next Expect.
    Result Feed(std::string_view bytes);

    [[nodiscard]] Result Last() const { return m_result; }
    // The reply begins with "+OK".
    [[nodiscard]] bool Positive() const;
    // The status line without its CR LF.
    [[nodiscard]] std::string_view StatusLine() const;
    // A listing's lines after the status line, dot-stuffing removed, each with its CR LF; the
    // terminating "." line is not part of it. Empty for a single-line reply.
    [[nodiscard]] std::string Body() const;
    [[nodiscard]] size_t Buffered() const { return m_buffer.size(); }
    [[nodiscard]] size_t Limit() const { return m_max; }

private:
    size_t m_max;
    bool m_multiLine = false;
    Result m_result = Result::NeedMore;
    std::string m_buffer;
    size_t m_scan = 0;      // where the search for the next end continues
    size_t m_statusEnd = 0; // index past the status line's CR LF, 0 while it is incomplete
    size_t m_bodyEnd = 0;   // index of the CR LF before the "." line of a complete listing
};

// One line of a UIDL listing.
struct UidlEntry {
    uint32_t number = 0;    // the message number as the server gave it
    std::string identifier; // empty when the line gave none
};
struct UidlListing {
    std::vector<UidlEntry> entries; // in the server's order, a number given twice only once
    bool malformed = false;         // a line without a usable number ended the reading early
};
// Reads "number identifier" lines. A line whose number is missing, 0 or past 2^32-1 ends the
// listing there: the numbers after it could not be trusted to mean what they say.
[[nodiscard]] UidlListing ParseUidlListing(std::string_view body);

// The size from a LIST reply's status line ("+OK 3 1200"), or nothing when it holds none.
[[nodiscard]] std::optional<uint64_t> ParseListSize(std::string_view statusLine);

// The value of the first header line named `name` in a header block ("From", "Subject", "Date"):
// the text after the colon and the blanks that follow it, up to the end of its line. Header names
// compare without regard to letter case, as mail defines them; continuation lines are not joined.
// Empty when the header is absent.
[[nodiscard]] std::string HeaderValue(std::string_view headers, std::string_view name);

// What the details pane shows of a RETR or TOP reply's body: blanks and line ends stripped at both
// ends. An empty message (a listing of no lines) shows an empty text.
[[nodiscard]] std::string DisplayText(std::string_view body);

} // namespace mailchecker
