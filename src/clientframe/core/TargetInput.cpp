#include "clientframe/core/TargetInput.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <utility>

namespace clientframe {
namespace {

constexpr std::string_view kEndScan = "#!END SCAN";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Decimal digits as a number no larger than max; nothing when empty, not all digits or too large.
std::optional<uint32_t> ParseBoundedDecimal(std::string_view digits, uint32_t max) {
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > max) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

} // namespace

bool DiskTargetFiles::Exists(const std::string& path) const {
    return platform::FileExists(path);
}

std::optional<std::string> DiskTargetFiles::Read(const std::string& path) const {
    auto size = platform::FileSize(path);
    if (!size || *size > kMaxBytes) return std::nullopt;
    return platform::ReadWholeFile(path);
}

const ITargetFiles& DiskFiles() {
    static const DiskTargetFiles files;
    return files;
}

std::optional<uint32_t> ParseDottedAddress(std::string_view text) {
    text = platform::Trim(text);
    uint32_t parts[4] = {};
    size_t count = 0;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (count == 4) return std::nullopt;
        // Every part but the last is one byte; the last fills what is left of the 32 bits.
        auto value = ParseBoundedDecimal(part, 0xFFFFFFFFu);
        if (!value) return std::nullopt;
        parts[count++] = *value;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    uint32_t address = 0;
    for (size_t i = 0; i + 1 < count; ++i) {
        if (parts[i] > 0xFF) return std::nullopt;
        address |= parts[i] << (24 - 8 * i);
    }
    const uint32_t lastMax = count == 1 ? 0xFFFFFFFFu : (0xFFFFFFFFu >> (8 * (count - 1)));
    if (parts[count - 1] > lastMax) return std::nullopt;
    return address | parts[count - 1];
}

std::string FormatDottedAddress(uint32_t address) {
    // Built by hand: a range walk formats every address, and printf costs several times more.
    char text[16];
    char* out = text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned byte = (address >> shift) & 0xFFu;
        if (byte >= 100) *out++ = static_cast<char>('0' + byte / 100);
        if (byte >= 10) *out++ = static_cast<char>('0' + byte / 10 % 10);
        *out++ = static_cast<char>('0' + byte % 10);
        if (shift != 0) *out++ = '.';
    }
    return std::string(text, static_cast<size_t>(out - text));
}

TargetInput ClassifyInput(std::string_view text, const ITargetFiles& files) {
    TargetInput input;
    input.text = std::string(platform::Trim(text));
    if (input.text.empty()) return input;

    if (input.text.find_first_not_of(" 0123456789.") == std::string::npos && ParseDottedAddress(input.text)) {
        input.form = InputForm::Single;
        return input;
    }
    if (size_t dash = input.text.find('-'); dash != std::string::npos) {
        auto first = ParseDottedAddress(std::string_view(input.text).substr(0, dash));
        auto last = ParseDottedAddress(std::string_view(input.text).substr(dash + 1));
        if (first && last) {
            input.form = InputForm::Range;
            input.multiTarget = true;
            input.rangeStart = *first;
            input.rangeEnd = *last;
            return input;
        }
    }
    if (files.Exists(input.text)) {
        input.form = InputForm::File;
        input.multiTarget = true;
        return input;
    }
    input.multiTarget = input.text.find(',') != std::string::npos;
    return input;
}

HostFileLines::HostFileLines(std::string text) : m_text(std::move(text)) {
    if (std::string_view(m_text).substr(0, kUtf8Bom.size()) == kUtf8Bom) m_start = kUtf8Bom.size();
    m_offset = m_start;
}

void HostFileLines::Restart() {
    m_offset = m_start;
    m_ended = false;
}

std::optional<std::string_view> HostFileLines::Next() {
    const std::string_view text = m_text;
    while (!m_ended && m_offset < text.size()) {
        size_t end = text.find_first_of("\r\n", m_offset);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(m_offset, end - m_offset);
        m_offset = end;
        if (m_offset < text.size() && text[m_offset] == '\r') ++m_offset;
        if (m_offset < text.size() && text[m_offset] == '\n') ++m_offset;

        std::string_view rightTrimmed = line;
        while (!rightTrimmed.empty() && IsBlank(rightTrimmed.back()))
            rightTrimmed.remove_suffix(1);
        if (rightTrimmed == kEndScan) {
            m_ended = true;
            break;
        }
        // An indented host is still a host; only what follows it (a comment, an alias) is dropped.
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        // A NUL (a binary file chosen by mistake) ends the item too: no host name holds one, and the
        // socket calls would cut the name there anyway.
        std::string_view item = line.substr(0, line.find_first_of(std::string_view("# \t\0", 4)));
        if (!item.empty()) return item;
    }
    m_ended = true;
    return std::nullopt;
}

InputItems::InputItems(TargetInput input, const ITargetFiles& files)
    : m_input(std::move(input)), m_files(&files) {}

void InputItems::Restart() {
    m_listOffset = 0;
    m_singleDone = false;
    m_rangeStarted = false;
    m_fileLines.Restart();
}

std::optional<std::string> InputItems::Next() {
    switch (m_input.form) {
    case InputForm::Single:
        if (m_singleDone) return std::nullopt;
        m_singleDone = true;
        return m_input.text;

    case InputForm::Range:
        if (m_input.IsReversedRange()) return std::nullopt;
        if (!m_rangeStarted) {
            m_rangeStarted = true;
            m_rangeCurrent = m_input.rangeStart;
        } else if (m_rangeCurrent == m_input.rangeEnd) {
            return std::nullopt; // compared before the step, so 255.255.255.255 ends without wrapping
        } else {
            ++m_rangeCurrent;
        }
        return FormatDottedAddress(m_rangeCurrent);

    case InputForm::File:
        if (!m_fileLoaded) {
            m_fileLoaded = true;
            if (auto text = m_files->Read(m_input.text)) {
                m_fileReadable = true;
                m_fileLines = HostFileLines(std::move(*text));
            }
        }
        if (!m_fileReadable) return std::nullopt;
        if (auto item = m_fileLines.Next()) return std::string(*item);
        return std::nullopt;

    case InputForm::List:
        if (m_input.text.empty()) {
            if (m_singleDone) return std::nullopt;
            m_singleDone = true;
            return std::string();
        }
        while (m_listOffset < m_input.text.size()) {
            size_t comma = m_input.text.find(',', m_listOffset);
            if (comma == std::string::npos) comma = m_input.text.size();
            std::string_view item =
                platform::Trim(std::string_view(m_input.text).substr(m_listOffset, comma - m_listOffset));
            m_listOffset = comma < m_input.text.size() ? comma + 1 : comma;
            if (!item.empty()) return std::string(item);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

HostPort SplitHostPort(std::string_view target, int defaultPort) {
    HostPort result;
    result.port = defaultPort;
    size_t colon = target.find(':');
    result.host = std::string(platform::Trim(target.substr(0, colon)));
    if (colon != std::string_view::npos) {
        auto port = ParseBoundedDecimal(platform::Trim(target.substr(colon + 1)), 65535);
        if (port && *port > 0) result.port = static_cast<int>(*port);
    }
    return result;
}

} // namespace clientframe
