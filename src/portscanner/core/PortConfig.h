// The port-scanner configuration file ("PortScanner.dat"): what a probe does for each port and
// protocol. This file holds the grammar shared by the engine and the editor: action names, the
// SEND DATA payload notation (quoted texts and hex runs), and the parsed file with the engine's
// lookup. The file is read without a lock while the editor may replace it, so the reader tolerates
// anything and a file that cannot be read simply means "use the defaults".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace portscanner {

inline constexpr const char* kConfigFileName = "PortScanner.dat";
inline constexpr const char* kConfigTempFileName = "PortScanner.tmp";

// A decoded payload never holds more than this many bytes; a longer one makes the port skipped.
inline constexpr size_t kMaxPayloadBytes = 256;

enum class Protocol : uint8_t { Tcp, Udp };

// "tcp" or "udp", the spelling used in keys, list rows and status texts.
[[nodiscard]] const char* ProtocolName(Protocol protocol);

// The codes are part of the engine's contract and never change.
enum class PortAction : int {
    Connect = 0,       // "CONNECT": connect, send nothing, close once writable (tcp)
    EmptyDatagram = 1, // "EMPTY DATAGRAM": send zero bytes, wait for a reply
    SendData = 2,      // "SEND DATA": send the entry's payload, wait for a reply
    SkipPort = 3,      // "SKIP PORT": no probe at all
    WaitForData = 4,   // "WAIT FOR DATA": connect, send nothing, wait for the peer (tcp)
};

// The upper-case name as it stands between the brackets in the file.
[[nodiscard]] const char* PortActionName(PortAction action);
// Exact, case-sensitive match of one of the five names.
[[nodiscard]] std::optional<PortAction> PortActionFromName(std::string_view name);
// CONNECT and WAIT FOR DATA need a connection, so they are tcp only.
[[nodiscard]] bool IsActionAllowed(PortAction action, Protocol protocol);
// Without an entry: tcp connects, udp sends an empty datagram.
[[nodiscard]] PortAction DefaultAction(Protocol protocol);

// ---------------------------------------------------------------------------------------------
// SEND DATA payload notation: a sequence of items with nothing between them, each either a
// quoted text ("..." without escapes, one byte per character) or a hex run (pairs of hex
// digits). After a hex run only a quote or the end may follow.

enum class HexDigits {
    UpperOnly, // what the engine accepts from the file
    Either,    // what the editor accepts from the user (it writes them back upper case)
};

enum class DataError { None, UnclosedQuote, OddHexRun, BadCharacter, TooLong };

struct DataParse {
    DataError error = DataError::None;
    size_t column = 0;   // 1-based position in the data text where the fault starts
    char character = 0;  // the offending character for BadCharacter
    std::string payload; // the decoded bytes (complete only when error is None)
};

// Decodes data text into payload bytes; stops at the first fault. Never produces more than
// kMaxPayloadBytes bytes (TooLong is reported instead).
[[nodiscard]] DataParse ParseData(std::string_view data, HexDigits digits);

// A readable description of a fault, for example "the quoted text at column 5 has no closing quote".
[[nodiscard]] std::string DescribeDataError(const DataParse& parse);

// The engine's decoding: upper-case hex only; nothing when the data is bad (the port is skipped).
[[nodiscard]] std::optional<std::string> DecodePayload(std::string_view data);

// The editor's form of valid data: the same items with every hex digit upper case; nothing when
// the data is bad in either case. The empty text is valid here (the editor rejects it separately
// for SEND DATA).
[[nodiscard]] std::optional<std::string> NormalizeData(std::string_view data);

// ---------------------------------------------------------------------------------------------
// The parsed file.

// What the engine does for one probe: the action and, for SEND DATA, the bytes to send.
struct ProbeAction {
    PortAction action = PortAction::Connect;
    std::string payload;

    friend bool operator==(const ProbeAction&, const ProbeAction&) = default;
};

// A line the lookup can never use as written, or an oddity worth telling a user who edited the
// file by hand. The lookup itself ignores these; they are for the editor and the traces.
struct ConfigIssue {
    int line = 0; // 1-based
    std::string message;
};

// Splits file text into lines the way the file is read: a line ends at LF and a CR right before
// the LF is dropped; a last line without LF counts, a final LF adds no empty line.
[[nodiscard]] std::vector<std::string_view> SplitConfigLines(std::string_view text);

// The blanks between fields: space and tab.
[[nodiscard]] bool IsBlank(char c);
[[nodiscard]] std::string_view TrimRight(std::string_view s);
[[nodiscard]] std::string_view TrimLeftBlanks(std::string_view s);
// The value of the leading decimal digits, capped at 65536 (anything above is "beyond every
// port" and behaves alike); 0 when there is no digit. Sets *digits to the count of digits.
[[nodiscard]] int LeadingPortNumber(std::string_view s, size_t* digits = nullptr);

class PortConfig {
public:
    // Parses the whole file text. Never fails: lines that cannot apply are kept out of the
    // lookup and described in Issues().
    [[nodiscard]] static PortConfig Parse(std::string_view text);

    // The engine's lookup for one probe. Lines are taken in file order; the lookup stops at the
    // first line whose port number is greater than the probe's (the file is kept in ascending
    // order), so an entry that stands after a larger port is never found. The first line with
    // the probe's port and protocol and a known action decides; SEND DATA with bad data becomes
    // SKIP PORT. Otherwise the protocol's default applies. Ports outside 1 to 65535 get the default.
    [[nodiscard]] ProbeAction GetPortAction(int port, Protocol protocol) const;

    [[nodiscard]] const std::vector<ConfigIssue>& Issues() const { return m_issues; }
    // Lines that can take part in a lookup (port 1 to 65535, tcp or udp, known action).
    [[nodiscard]] size_t EntryCount() const { return m_first.size(); }

private:
    struct Decision {
        int line = 0;
        ProbeAction result;
    };

    // Per line, the largest port number seen so far: the lookup for a port stops at the first
    // line where this exceeds it.
    std::vector<int> m_prefixMax;
    // (port * 2 + protocol) -> index of the first line that applies, with its decision; sorted.
    std::vector<std::pair<uint32_t, std::pair<size_t, Decision>>> m_first;
    std::vector<ConfigIssue> m_issues;
};

// Keeps the parsed file between probes, so that editing the file takes effect at once without
// reading it for every probe. The caller supplies the file's name, last-write time and size
// (cheap to ask for) and a reader for its text; the text is read and parsed again only when one
// of the three changed. A failed read (the file is missing or being replaced this instant)
// yields the defaults and is not remembered, so the next probe tries again. Text whose length
// differs from the size given is used once but not remembered: it came from another version of
// the file than the one the stamp describes.
// One cache per client thread; it has no lock.
class PortConfigCache {
public:
    template <class Reader>
    const PortConfig& Get(std::string_view fileName, uint64_t lastWriteTime, uint64_t size, Reader&& read) {
        if (m_valid && fileName == m_name && lastWriteTime == m_time && size == m_size) return m_config;
        std::optional<std::string> text = read();
        if (!text) {
            m_valid = false;
            m_config = PortConfig{};
            return m_config;
        }
        ++m_loads;
        m_config = PortConfig::Parse(*text);
        m_valid = text->size() == size;
        m_name.assign(fileName);
        m_time = lastWriteTime;
        m_size = size;
        return m_config;
    }

    // Forgets the cached content (for example when the file name setting changes).
    void Clear() {
        m_valid = false;
        m_config = PortConfig{};
    }

    // How often the text was read and parsed (for tests and traces).
    [[nodiscard]] uint64_t Loads() const { return m_loads; }

private:
    std::string m_name;
    uint64_t m_time = 0;
    uint64_t m_size = 0;
    bool m_valid = false;
    uint64_t m_loads = 0;
    PortConfig m_config;
};

} // namespace portscanner
