// The POP3 accounts of the mail checker and their storage in section "MailChecker": `Accounts`
// holds the count, "Account 1" ... "Account N" each hold the six fields joined by "|", the enabled
// flag plain and the other five scrambled (Scramble.h). Also the rules for account names, the
// account selection commands and the "Account" task key.
#pragma once

#include "platform/Settings.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mailchecker {

inline constexpr std::string_view kSection = "MailChecker";
inline constexpr std::string_view kAccountsKey = "Accounts";
inline constexpr std::string_view kDefaultPort = "110";
// "All Accounts" as the "Account" task key's value names every account.
inline constexpr std::string_view kAllAccounts = "All Accounts";
// More accounts than this are never read or swept: a damaged count cannot make a load or save
// walk two billion registry values.
inline constexpr int kMaxAccounts = 1000;

struct MailAccount {
    bool enabled = false; // checked by a mail run; a new account starts unchecked
    std::string name;     // the profile name: unique, shown in the lists, part of every message key
    std::string host;
    std::string port{kDefaultPort}; // decimal text as typed
    std::string user;
    std::string password;
    bool operator==(const MailAccount&) const = default;
};

// "Account %d" for a number counted from 1.
[[nodiscard]] std::string AccountValueName(size_t number);

// The stored text of one account, each field scrambled anew (so it changes at every save).
[[nodiscard]] std::string EncodeAccount(const MailAccount& account);

struct DecodedAccount {
    MailAccount account;
    // One line per field that could not be read, naming the field ("the host is not valid
    // scrambled text"); such a field is left empty.
    std::vector<std::string> problems;
};
[[nodiscard]] DecodedAccount DecodeAccount(std::string_view value);

struct LoadedAccounts {
    std::vector<MailAccount> accounts;
    // What was wrong with the stored accounts, one line each, for the program trace.
    std::vector<std::string> problems;
};
// Reads `Accounts` and the values it counts. A value that is missing or empty is skipped. A
// record that repeats an earlier one field for field is dropped: saving writes the new records
// over the old ones before it writes the count, so a save cut short can leave a moved record in
// both its old and its new place.
// The mail data lock: every MailChecker window (each on its own thread) and the Options dialog read
// and rewrite the same account values and status file, so each whole read or write holds it. The
// load, save, read and write functions here take it themselves; never hold it around them.
[[nodiscard]] std::mutex& MailDataLock();

[[nodiscard]] LoadedAccounts LoadMailAccounts(const platform::ISettings& settings);

// Writes every account's value first, then `Accounts` (deleted when there is no account), then
// removes the values past the new count. A save cut short at any point therefore still leaves
// every account of the old or the new list readable; before, the count was deleted first and a
// kill in between lost every account. False when a value could not be written or the count could
// not be stored (the stale values are then left alone).
[[nodiscard]] bool SaveMailAccounts(platform::ISettings& settings, const std::vector<MailAccount>& accounts);

// The index of the account with that name, if any (the first, should names repeat).
[[nodiscard]] std::optional<size_t> FindAccount(const std::vector<MailAccount>& accounts,
                                                std::string_view name);

// Why a profile name cannot be used, or nothing when it can. Names are written into the status
// file between "|" separators, into the notified-mail list before a "|", into the "Account" task
// key between "," separators and into command lines that "?" separates, one entry per line: so a
// name may not hold "|", ",", "?" or a control character, nor begin or end with a blank (the
// task key's list would not find it again), nor be empty.
[[nodiscard]] std::optional<std::string> CheckAccountName(std::string_view name);

// The account's port as a number, or nothing when its text is not a port from 1 to 65535.
[[nodiscard]] std::optional<uint16_t> AccountPort(const MailAccount& account);

// The account a run checks after `after` (from the first when nothing), skipping those it does not
// check; nothing when none is left.
[[nodiscard]] std::optional<size_t> NextAccountToCheck(const std::vector<bool>& check,
                                                       std::optional<size_t> after);
// "host:port", the address a session shows.
[[nodiscard]] std::string AccountAddress(const MailAccount& account);

// The accounts page: what its Add/Update and Remove buttons offer for the fields as typed.
struct AccountFields {
    std::string name, host, port, user, password;
};
struct AccountButtons {
    bool addEnabled = false; // the Add/Update button
    bool update = false;     // its caption is "Upd&ate" (else "&Add")
    bool removeEnabled = false;
};
[[nodiscard]] AccountButtons AccountPageButtons(const std::vector<MailAccount>& accounts,
                                                const AccountFields& f);
// Add/Update: an account of that name takes the new host, port, user and password and keeps its
// enabled flag; otherwise a new, unchecked account is appended. Refused with the name rule's text
// (CheckAccountName) when the name cannot be used; the accounts are then unchanged.
struct AccountChange {
    size_t index = 0;  // the account added or updated
    std::string error; // "" on success
};
[[nodiscard]] AccountChange AddOrUpdateAccount(std::vector<MailAccount>& accounts, const AccountFields& f);
// Removes the account of that name; returns the index to select afterwards (the same position or
// the last account), nothing when no account is left or none had that name.
std::optional<size_t> RemoveAccount(std::vector<MailAccount>& accounts, std::string_view name);

// The account popup's commands. Each returns whether a flag changed (the caller then saves).
bool ToggleAccount(std::vector<MailAccount>& accounts, size_t index);
bool SelectAllAccounts(std::vector<MailAccount>& accounts);
bool UnselectAllAccounts(std::vector<MailAccount>& accounts);
bool InvertAccountSelection(std::vector<MailAccount>& accounts);

// Which accounts one run checks. Without the "Account" task key: the stored enabled flags. With
// it: the accounts named in its comma-separated list, or all of them for "All Accounts". The
// choice holds for that run only; the stored flags are never rewritten by a task (they were, and
// a scheduled run unticked the user's other accounts for good).
struct RunSelection {
    std::vector<bool> check;               // one per account, in stored order
    std::vector<std::string> unknownNames; // names in the key that no account has
};
[[nodiscard]] RunSelection SelectAccountsForRun(const std::vector<MailAccount>& accounts,
                                                const std::optional<std::string>& accountKey);

} // namespace mailchecker
