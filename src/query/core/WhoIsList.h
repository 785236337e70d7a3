// The WhoIs client's two lists and the choices made from them: the Smart WhoIs Server List of
// (server, pattern) pairs that decides which servers a query goes to, the Domain Sweep List that
// expands a bare name into one query per suffix, their one-string registry forms, "server:port"
// entries, the text the host box shows while Smart WhoIs is on, and "Add to Smart List".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace query {

struct SmartEntry {
    std::string server; // "host" or "host:port"
    std::string pattern;

    bool operator==(const SmartEntry&) const = default;
};
using SmartList = std::vector<SmartEntry>;
using SweepList = std::vector<std::string>;

// The list this program ships with, in this order: .ca; COCO-*, COHO-*; .de; .at; .ch; .org.uk,
// .co.uk; .com, .net, .org; *-MNT, <IP Address>, *-RIPE, <A B>.
[[nodiscard]] const SmartList& DefaultSmartList();
// DefaultSmartList() in its registry form.
[[nodiscard]] std::string DefaultSmartListText();

// "server|pattern;" per entry. Reading takes each text up to a ";" (a last entry whose ";" was lost
// is kept too), splits it at its first "|" (no "|": empty pattern) and drops empty entries.
[[nodiscard]] SmartList ParseSmartList(std::string_view text);
[[nodiscard]] std::string WriteSmartList(const SmartList& list);
// "suffix;" per entry; empty entries are dropped.
[[nodiscard]] SweepList ParseSweepList(std::string_view text);
[[nodiscard]] std::string WriteSweepList(const SweepList& list);

// Whether `query` matches `pattern`, letter case ignored:
//  "<A B>"         a space after the first character, and not beginning with "HELP";
//  "key*", "*key", "*key*"  begins with, ends with, contains the key;
//  "<IP Address>"  a valid dotted IPv4 address;
//  anything else   the query ends with the pattern.
// An empty pattern (an entry without "|") matches nothing: it would otherwise catch every query.
[[nodiscard]] bool PatternMatches(std::string_view pattern, std::string_view query);
// Only the "<A B>" and "*" rules: the test that keeps names and handles out of the Domain Sweep.
[[nodiscard]] bool PatternMatchesNameOrHandle(std::string_view pattern, std::string_view query);

// The servers of all matching entries in list order, each once (letter case ignored); entries with
// an empty server are skipped.
[[nodiscard]] std::vector<std::string> ChooseServers(const SmartList& list, std::string_view query);

// The queries a Domain Sweep makes of `query`: query + suffix per suffix, when the query is not
// empty, has no "." and matches no entry by the "<A B>" or "*" rules; else nothing.
[[nodiscard]] std::vector<std::string> SweepQueries(std::string_view query, const SweepList& suffixes,
                                                    const SmartList& list);

// A server entry: the host before the first ":", and the port after it when that, trimmed, is
// digits only and 1 to 65535; anything else gives `defaultPort`.
struct ServerTarget {
    std::string host;
    int port = 0;
    bool portFromEntry = false;

    bool operator==(const ServerTarget&) const = default;
};
[[nodiscard]] ServerTarget ParseServerEntry(std::string_view entry, int defaultPort = 43);
// "host:port", the current target's text.
[[nodiscard]] std::string TargetText(const ServerTarget& target);

// What the host box shows while Smart WhoIs is on: "Process File", "Multiple Query", the matching
// servers joined with ",", "Domain Sweep" or "Don't know".
[[nodiscard]] std::string ServerDisplayText(std::string_view queryField, bool queryFieldIsFile,
                                            const SmartList& list, bool sweep, const SweepList& suffixes);
// The host box texts that are ours, not a server; cleared when Smart WhoIs is switched off.
[[nodiscard]] bool IsServerDisplayPlaceholder(std::string_view hostField);

// "Add to Smart List": the pattern is the query from its last "." on (the whole query without one).
[[nodiscard]] std::string SmartPatternForQuery(std::string_view query);
// Appends (host, pattern) unless the pair is there already (letter case ignored). Returns whether
// the list changed. Nothing is added for an empty host or query.
bool AddToSmartList(SmartList& list, std::string_view hostField, std::string_view query);

// Text that would break the list's one-string form: ";" anywhere, or "|" in a server.
[[nodiscard]] bool IsStorableSmartEntry(std::string_view server, std::string_view pattern);
[[nodiscard]] bool IsStorableSweepEntry(std::string_view suffix);

// Typing in the options page's "Do&main or Criteria" box: a text that does not begin with ".",
// holds neither "<" nor "*" and is not made only of digits and dots gets a "." in front. `caret`
// is moved along with the text.
struct EditedText {
    std::string text;
    size_t caret = 0;
};
[[nodiscard]] EditedText NormalizeCriteriaInput(std::string_view text, size_t caret);
// Typing in the sweep list's "D&omain" box: a "." in front of any text that lacks one.
[[nodiscard]] EditedText NormalizeSweepInput(std::string_view text, size_t caret);

// The rows of one of the options page's lists (the Smart list with two columns, the sweep list
// with one) and the rules of its Add and Remove buttons.
class OptionListRows {
public:
    explicit OptionListRows(std::vector<std::vector<std::string>> rows = {}) : m_rows(std::move(rows)) {}

    // Why Add is disabled, if it is.
    enum class AddState { Enabled, EmptyField, Duplicate, NotStorable };
    // Whether the row can be added; a duplicate also yields the existing row to select.
    [[nodiscard]] AddState CanAdd(const std::vector<std::string>& row,
                                  std::optional<size_t>* existing = nullptr) const;
    // Appends the row when CanAdd allows it; the new row's index.
    std::optional<size_t> Add(std::vector<std::string> row);
    // Removes the row and returns the row that takes its place (or the new last row) to select.
    std::optional<size_t> Remove(size_t index);

    [[nodiscard]] const std::vector<std::vector<std::string>>& Rows() const { return m_rows; }

private:
    std::vector<std::vector<std::string>> m_rows;
};

[[nodiscard]] OptionListRows SmartListRows(const SmartList& list);
[[nodiscard]] SmartList SmartListFromRows(const OptionListRows& rows);
[[nodiscard]] OptionListRows SweepListRows(const SweepList& list);
[[nodiscard]] SweepList SweepListFromRows(const OptionListRows& rows);

} // namespace query
