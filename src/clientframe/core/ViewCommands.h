// Decisions behind the commands every client view offers that need no window: the command line
// "Use in" hands to another client, the stored view font, the find dialog's recent-search list and
// the search itself over a text or over the rows of a report list.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace clientframe {

// ---- Use in / Use as Query in ----------------------------------------------------------------
// The command line for a Use in (33050 ... 33057) or Use as Query in (33102, 33103, 33105, 33107)
// command with the selected text: "Client=Ping?Address=host". The text is normalised as the
// history stores it (so it holds no "?" and no ";"); nothing for an empty text or a command that
// is neither.
[[nodiscard]] std::optional<std::string> UseInCommandLine(int command, std::string_view selection);
// The kind a Use in or Use as Query in command turns a window into; nothing for other commands.
[[nodiscard]] std::optional<int> KindOfUseInCommand(int command);

// ---- Feedback ----------------------------------------------------------------------------------
// The mail link that Feedback (problem = false) and Report a Problem open: "mailto:" the address,
// with the subject "Feedback: Vantorix Version %s (Build %s-%d)" or "Problem Report: ..." of the
// version, build date and build number, percent-encoded for a link.
[[nodiscard]] std::string FeedbackMailLink(std::string_view address, bool problem, std::string_view version,
                                           std::string_view buildDate, int buildNumber);

// ---- Select File -------------------------------------------------------------------------------
// The file dialog's filters, in the order the dialog lists them.
inline constexpr std::string_view kSelectFileFilter =
    "Hosts/LMHosts Files (HOSTS*, LMHOSTS*)|hosts*;lmhosts*|Services Files (SERVICES*)|services*|"
    "Data Files (*.txt, *.dat)|*.txt;*.dat|All Files (*.*)|*.*||";
// The filter the dialog starts with (1 first) for the file it starts with: a name beginning
// "HOSTS" or "LMHOSTS" chooses the host files, "SERVICES" the services files (any case, any
// folder); other names ending ".txt" or ".dat" the data files, anything else all files. Without
// this, a user whose field names "C:\...\services" met a dialog that hid the very file.
[[nodiscard]] int SelectFileFilterIndex(std::string_view startPath);

// ---- The view font ---------------------------------------------------------------------------
// A font as a kind's `Font` setting keeps it: the text colour, the thirteen numbers of a Windows
// font description in declaration order (height, width, escapement, orientation, weight, italic,
// underline, strike-out, character set, output, clip precision, quality, pitch and family) and
// the face name.
struct ViewFont {
    long colour = 0;
    std::array<long, 13> fields{};
    std::string faceName; // at most kMaxFaceNameChars
};
// A face name fits the 32-character field of a font description with its terminating zero.
inline constexpr size_t kMaxFaceNameChars = 31;
inline constexpr std::string_view kDefaultFontSetting =
    "0;-11;0;0;0;400;0;0;0;0;3;2;1;34;Microsoft_Sans_Serif";

// "%ld;...;%ld;face" with every blank of the face name written as "_".
[[nodiscard]] std::string FormatFontSetting(const ViewFont& font);
// Reads a `Font` value. Nothing when it is malformed: not fourteen numbers and a face name, a
// number that is not one, or an empty face name or one longer than kMaxFaceNameChars (never cut:
// a cut name would be another font).
[[nodiscard]] std::optional<ViewFont> ParseFontSetting(std::string_view text);
// The stored font, or the default when the stored value is malformed.
[[nodiscard]] ViewFont FontOrDefault(std::string_view stored);

// ---- The recent-search list ------------------------------------------------------------------
inline constexpr size_t kMaxRecentSearches = 30;
// The list as section "Find" "Recent List" keeps it: entries each followed by ";". A ";" inside an
// entry is written "\;" and a backslash "\\", so a search text with ";" stays one entry; a
// backslash before any other character is read as itself (lists written before, file names).
[[nodiscard]] std::vector<std::string> ParseRecentList(std::string_view stored);
[[nodiscard]] std::string FormatRecentList(std::span<const std::string> entries);
// Puts a search text at the top: trimmed; an entry equal to it (case-insensitively) moves up
// instead of being repeated; past kMaxRecentSearches the oldest goes. A blank text changes nothing.
void AddRecentSearch(std::vector<std::string>& entries, std::string_view text);

// ---- Find ------------------------------------------------------------------------------------
struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;
};

// Where a match lies in a text (in characters of the text handed in).
struct TextMatch {
    size_t start = 0;
    size_t length = 0;
};

// Searches `text` for `pattern` from `from`: down, the first match starting at or after `from`;
// up, the last match ending at or before `from`. Whole word: the characters on either side of the
// match are no letters, digits or "_". Nothing for an empty pattern.
[[nodiscard]] std::optional<TextMatch> FindInText(std::wstring_view text, std::wstring_view pattern,
                                                  const SearchOptions& options, size_t from);
// A row matches when one of its cells holds the pattern.
[[nodiscard]] bool RowMatches(std::span<const std::wstring> cells, std::wstring_view pattern,
                              const SearchOptions& options);

// The text the status bar shows when a search finds nothing: "Passed the end of the file" when it
// did not start at the beginning (the end, searching up), else "No matches".
[[nodiscard]] std::string_view NotFoundText(bool startedAtBeginning);

} // namespace clientframe
