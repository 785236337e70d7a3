#include "mailchecker/core/MailAccounts.h"

#include "mailchecker/core/Scramble.h"
#include "platform/Text.h"

#include <charconv>

namespace mailchecker {
namespace {

constexpr size_t kFieldCount = 6;
constexpr const char* kFieldNames[kFieldCount] = {"enabled flag", "name",      "host",
                                                  "port",         "user name", "password"};

std::vector<std::string_view> SplitFields(std::string_view value) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t bar = value.find('|', start);
        fields.push_back(
            value.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return fields;
}

int StoredCount(const platform::ISettings& settings) {
    const int n = settings.GetInt(kSection, kAccountsKey, 0);
    return n < 0 ? 0 : n;
}

} // namespace

std::string AccountValueName(size_t number) {
    return "Account " + std::to_string(number);
}

std::string EncodeAccount(const MailAccount& a) {
    std::string v = a.enabled ? "1" : "0";
    for (const std::string* f : {&a.name, &a.host, &a.port, &a.user, &a.password}) {
        v += '|';
        v += Scramble(*f);
    }
    return v;
}

DecodedAccount DecodeAccount(std::string_view value) {
    DecodedAccount out;
    const auto fields = SplitFields(value);
    std::string* targets[kFieldCount] = {nullptr,           &out.account.name, &out.account.host,
                                         &out.account.port, &out.account.user, &out.account.password};
    out.account.port.clear();
    if (fields[0] == "1")
        out.account.enabled = true;
    else if (fields[0] != "0")
        out.problems.push_back("the enabled flag \"" + std::string(fields[0]) + "\" is neither 1 nor 0");
    for (size_t i = 1; i < kFieldCount; ++i) {
        if (i >= fields.size()) {
            out.problems.push_back(std::string("the ") + kFieldNames[i] + " is missing");
            continue;
        }
        if (auto text = Unscramble(fields[i]))
            *targets[i] = std::move(*text);
        else
            out.problems.push_back(std::string("the ") + kFieldNames[i] + " is not valid scrambled text");
    }
    if (fields.size() > kFieldCount) out.problems.push_back("it has more than six fields");
    return out;
}

std::mutex& MailDataLock() {
    static std::mutex lock;
    return lock;
}

LoadedAccounts LoadMailAccounts(const platform::ISettings& settings) {
    const std::lock_guard hold(MailDataLock());
    LoadedAccounts out;
    int count = StoredCount(settings);
    if (count > kMaxAccounts) {
        out.problems.push_back(
            platform::Format("Accounts is %d; only the first %d are read", count, kMaxAccounts));
        count = kMaxAccounts;
    }
    for (int i = 1; i <= count; ++i) {
        const std::string name = AccountValueName(static_cast<size_t>(i));
        const std::string value = settings.GetString(kSection, name, "");
        if (value.empty()) {
            out.problems.push_back(name + " is missing");
            continue;
        }
        DecodedAccount d = DecodeAccount(value);
        for (const auto& p : d.problems)
            out.problems.push_back(name + ": " + p);
        bool repeated = false;
        for (const auto& a : out.accounts)
            repeated = repeated || a == d.account;
        if (repeated) {
            out.problems.push_back(name + " repeats an earlier account and was dropped");
            continue;
        }
        out.accounts.push_back(std::move(d.account));
    }
    return out;
}

bool SaveMailAccounts(platform::ISettings& settings, const std::vector<MailAccount>& accounts) {
    const std::lock_guard hold(MailDataLock());
    const int oldCount = StoredCount(settings);
    for (size_t i = 0; i < accounts.size(); ++i)
        if (!settings.WriteString(kSection, AccountValueName(i + 1), EncodeAccount(accounts[i])))
            return false;
    const int newCount = static_cast<int>(accounts.size());
    const bool counted = newCount > 0 ? settings.WriteInt(kSection, kAccountsKey, newCount)
                                      : settings.DeleteValue(kSection, kAccountsKey);
    if (!counted) return false;
    // The values the old count covered, and any left behind past it by an earlier save that was cut
    // short between the count and this sweep.
    const int sweepTo = oldCount < kMaxAccounts ? oldCount : kMaxAccounts;
    for (int i = newCount + 1; i <= kMaxAccounts; ++i) {
        const std::string name = AccountValueName(static_cast<size_t>(i));
        if (i > sweepTo && settings.GetString(kSection, name, "").empty()) break;
        (void)settings.DeleteValue(kSection, name);
    }
    return true;
}

std::optional<size_t> FindAccount(const std::vector<MailAccount>& accounts, std::string_view name) {
    for (size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].name == name) return i;
    return std::nullopt;
}

std::optional<std::string> CheckAccountName(std::string_view name) {
    if (name.empty()) return "Type a profile name.";
    if (name.find_first_of("|,?") != std::string_view::npos)
        return "A profile name cannot contain \"|\", \",\" or \"?\".";
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "A profile name cannot contain line ends, tabs or other control characters.";
    if (name.front() == ' ' || name.back() == ' ') return "A profile name cannot begin or end with a blank.";
    return std::nullopt;
}

std::optional<uint16_t> AccountPort(const MailAccount& account) {
    const std::string& t = account.port;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

std::optional<size_t> NextAccountToCheck(const std::vector<bool>& check, std::optional<size_t> after) {
    for (size_t i = after ? *after + 1 : 0; i < check.size(); ++i)
        if (check[i]) return i;
    return std::nullopt;
}

std::string AccountAddress(const MailAccount& account) {
    return account.host + ":" + account.port;
}

AccountButtons AccountPageButtons(const std::vector<MailAccount>& accounts, const AccountFields& f) {
    AccountButtons b;
    if (f.name.empty()) return b;
    if (const auto i = FindAccount(accounts, f.name)) {
        const MailAccount& a = accounts[*i];
        b.removeEnabled = true;
        const bool same =
            a.host == f.host && a.port == f.port && a.user == f.user && a.password == f.password;
        b.addEnabled = !same;
        b.update = !same;
        return b;
    }
    b.addEnabled = !f.host.empty() && !f.user.empty() && !f.password.empty() && !f.port.empty();
    return b;
}

AccountChange AddOrUpdateAccount(std::vector<MailAccount>& accounts, const AccountFields& f) {
    AccountChange c;
    if (auto why = CheckAccountName(f.name)) {
        c.error = std::move(*why);
        return c;
    }
    auto i = FindAccount(accounts, f.name);
    if (!i) {
        MailAccount a;
        a.name = f.name;
        accounts.push_back(std::move(a));
        i = accounts.size() - 1;
    }
    MailAccount& a = accounts[*i];
    a.host = f.host;
    a.port = f.port;
    a.user = f.user;
    a.password = f.password;
    c.index = *i;
    return c;
}

std::optional<size_t> RemoveAccount(std::vector<MailAccount>& accounts, std::string_view name) {
    const auto i = FindAccount(accounts, name);
    if (!i) return std::nullopt;
    accounts.erase(accounts.begin() + static_cast<std::ptrdiff_t>(*i));
    if (accounts.empty()) return std::nullopt;
    return *i < accounts.size() ? *i : accounts.size() - 1;
}

bool ToggleAccount(std::vector<MailAccount>& accounts, size_t index) {
    if (index >= accounts.size()) return false;
    accounts[index].enabled = !accounts[index].enabled;
    return true;
}

bool SelectAllAccounts(std::vector<MailAccount>& accounts) {
    bool changed = false;
    for (auto& a : accounts) {
        changed = changed || !a.enabled;
        a.enabled = true;
    }
    return changed;
}

bool UnselectAllAccounts(std::vector<MailAccount>& accounts) {
    bool changed = false;
    for (auto& a : accounts) {
        changed = changed || a.enabled;
        a.enabled = false;
    }
    return changed;
}

bool InvertAccountSelection(std::vector<MailAccount>& accounts) {
    for (auto& a : accounts)
        a.enabled = !a.enabled;
    return !accounts.empty();
}

RunSelection SelectAccountsForRun(const std::vector<MailAccount>& accounts,
                                  const std::optional<std::string>& accountKey) {
    RunSelection out;
    out.check.resize(accounts.size(), false);
    if (!accountKey) {
        for (size_t i = 0; i < accounts.size(); ++i)
            out.check[i] = accounts[i].enabled;
        return out;
    }
    if (*accountKey == kAllAccounts) {
        out.check.assign(accounts.size(), true);
        return out;
    }
    // Names are taken as they stand, like every task value; names cannot begin or end with a blank,
    // so an item with blanks around it is looked up once more without them.
    std::string_view rest = *accountKey;
    for (;;) {
        const size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        if (!item.empty()) {
            bool found = false;
            for (size_t i = 0; i < accounts.size(); ++i) {
                if (accounts[i].name == item || accounts[i].name == platform::Trim(item)) {
                    out.check[i] = true;
                    found = true;
                }
            }
            if (!found) out.unknownNames.emplace_back(item);
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

} // namespace mailchecker
