// The mail checker's two files. The notified-mail list ("MailChecker.dat", kept by the main
// window): one "account|identifier" entry per line, LF line ends, the messages the user has been
// told about. The account status file ("MailChecker.da2", kept by the view): one
// "name|new|messages|bytes" line per account, CR LF line ends. Both are rewritten whole through a
// temporary file beside them, so a kill during the write leaves the old or the new file.
#pragma once

#include "mailchecker/core/MailAccounts.h"
#include "mailchecker/core/MailDialogue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mailchecker {

struct NotifiedList {
    std::vector<std::string> entries; // in file order, each once
    size_t skipped = 0;               // lines that were no "account|identifier" entry
};
// Empty lines, lines without a "|" or with nothing before it are skipped, and so are lines holding a
// CR anywhere but before their LF (which is taken off: a file edited on Windows); an entry given
// twice is kept once.
[[nodiscard]] NotifiedList ParseNotifiedList(std::string_view text);
[[nodiscard]] std::string FormatNotifiedList(const std::vector<std::string>& entries);
// A missing or unreadable file is an empty list.
[[nodiscard]] NotifiedList ReadNotifiedList(const std::string& path);
// Through path + ".tmp"; false when the file could not be written (the old one is then untouched).
[[nodiscard]] bool WriteNotifiedList(const std::string& path, const std::vector<std::string>& entries);

// Takes one account's report of a check into the list. A complete check replaces the account's
// entries (messages gone from the server drop out); a check that ended early only adds, since the
// messages it never reached were not looked at. The account is found by its full name: a name may
// hold "-" (it was once cut at the first "-", and "home-pop" mail was new at every check).
void MergeNotifiedReport(std::vector<std::string>& list, const NotifiedReport& report);

struct AccountStatus {
    std::string name;
    uint64_t newMessages = 0;
    uint64_t messages = 0;
    uint64_t mailboxBytes = 0;
    bool operator==(const AccountStatus&) const = default;
};
struct AccountStatusFile {
    std::vector<AccountStatus> entries;
    std::vector<std::string> problems; // one line per line that could not be read
};
// The three numbers are read from the end of the line, so an old name holding "|" still reads. A
// line whose name is empty or holds a CR is no entry.
[[nodiscard]] AccountStatusFile ParseAccountStatusFile(std::string_view text);
// A name holding a line end cannot be written as a line and is left out.
[[nodiscard]] std::string FormatAccountStatusFile(const std::vector<AccountStatus>& entries);
// Missing or unreadable: no entries.
[[nodiscard]] AccountStatusFile ReadAccountStatusFile(const std::string& path);
[[nodiscard]] bool WriteAccountStatusFile(const std::string& path, const std::vector<AccountStatus>& entries);

// The entries whose name is a configured account's, in file order (what the account list starts with).
[[nodiscard]] std::vector<AccountStatus> ConfiguredStatus(const std::vector<AccountStatus>& entries,
                                                          const std::vector<MailAccount>& accounts);
// Replaces the line of the summary's account (or appends one).
void UpdateAccountStatus(std::vector<AccountStatus>& entries, const AccountSummary& summary);

} // namespace mailchecker
