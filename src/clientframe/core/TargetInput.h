// One address-bar field as a source of targets: the form of its text (a single address, an address
// range "a.b.c.d-e.f.g.h", a comma list or the name of a file of hosts) and the walk over its items.
// TargetSource combines the address field with the query field; the port scanner walks its port
// field with the same classification.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace clientframe {

// The files a field may name. The program reads the disk (DiskTargetFiles); tests supply the text.
class ITargetFiles {
public:
    virtual ~ITargetFiles() = default;
    // True when path names an existing regular file.
    [[nodiscard]] virtual bool Exists(const std::string& path) const = 0;
    // The whole file, or nothing when it cannot be opened or read.
    [[nodiscard]] virtual std::optional<std::string> Read(const std::string& path) const = 0;
};

// Reads target files from the disk. Files above kMaxBytes are refused rather than read, so that a
// wrongly chosen file (a disk image, a log) cannot exhaust a 32-bit process.
class DiskTargetFiles final : public ITargetFiles {
public:
    static constexpr uint64_t kMaxBytes = 64u * 1024 * 1024;
    [[nodiscard]] bool Exists(const std::string& path) const override;
    [[nodiscard]] std::optional<std::string> Read(const std::string& path) const override;
};

// One instance for the whole program; it has no state.
[[nodiscard]] const ITargetFiles& DiskFiles();

// An IPv4 address in the forms a.b.c.d, a.b.c (c fills 16 bits), a.b (b fills 24 bits) and a
// (32 bits), every part decimal, as one number with a as its most significant byte. Blanks around
// the text are ignored. The short forms are what lets "1-1024" in a port field read as a range.
[[nodiscard]] std::optional<uint32_t> ParseDottedAddress(std::string_view text);
[[nodiscard]] std::string FormatDottedAddress(uint32_t address);

enum class InputForm {
    Single, // a dotted address
    Range,  // first address, "-", last address
    File,   // the name of an existing file, one target per line
    List,   // anything else: items separated by ","
};

struct TargetInput {
    InputForm form = InputForm::List;
    // A range, a file, or a list with a ",": such a run reports errors in its output pane
    // instead of a message box, since one failed target should not stop the others.
    bool multiTarget = false;
    std::string text;        // the field's text without surrounding blanks; the file name for File
    uint32_t rangeStart = 0; // Range only
    uint32_t rangeEnd = 0;   // Range only
    [[nodiscard]] bool IsReversedRange() const { return form == InputForm::Range && rangeStart > rangeEnd; }
};

// Classifies a field's text. Only a text that is neither an address nor a range is looked up as a
// file, so a typed address never touches the disk.
[[nodiscard]] TargetInput ClassifyInput(std::string_view text, const ITargetFiles& files);

// The items of a hosts-style file: one per line (CR LF, LF or CR), the text before the first "#",
// blank, tab or NUL; leading blanks are skipped; lines without an item are skipped; a line reading
// "#!END SCAN" ends the file.
// A UTF-8 byte-order mark at the start is skipped.
class HostFileLines {
public:
    explicit HostFileLines(std::string text = {});
    // The next item; the view stays valid until the next call.
    [[nodiscard]] std::optional<std::string_view> Next();
    void Restart();

private:
    std::string m_text;
    size_t m_start = 0;
    size_t m_offset = 0;
    bool m_ended = false;
};

// Walks the items of one classified field. An empty field has exactly one item, the empty text
// (a Finger query may be empty). A reversed range has no items; TargetSource reports it.
// The file, when the field names one, is read once on the first Next() and kept for restarts.
// `files` must outlive the walk.
class InputItems {
public:
    InputItems(TargetInput input, const ITargetFiles& files);

    [[nodiscard]] const TargetInput& Input() const { return m_input; }
    // The next item, or nothing when the input is exhausted (or the file cannot be read).
    [[nodiscard]] std::optional<std::string> Next();
    // Starts again from the first item.
    void Restart();

private:
    TargetInput m_input;
    const ITargetFiles* m_files;
    // Single, and a List with an empty text
    bool m_singleDone = false;
    // List
    size_t m_listOffset = 0;
    // Range
    bool m_rangeStarted = false;
    uint32_t m_rangeCurrent = 0;
    // File
    bool m_fileLoaded = false;
    bool m_fileReadable = false;
    HostFileLines m_fileLines;
};

struct HostPort {
    std::string host;
    int port = 0;
};

// Splits "host:port" at the first ":". The port is taken when the text after the colon, trimmed,
// is all digits and within 1 to 65535; otherwise (and without a colon) defaultPort applies.
[[nodiscard]] HostPort SplitHostPort(std::string_view target, int defaultPort);

} // namespace clientframe
