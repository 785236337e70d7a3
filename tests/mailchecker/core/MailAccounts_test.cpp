#include "mailchecker/core/MailAccounts.h"
#include "mailchecker/core/MailSettings.h"
#include "mailchecker/core/Scramble.h"
#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mailchecker::MailAccount;

MailAccount Account(const char* name, bool enabled = true) {
    MailAccount a;
    a.enabled = enabled;
    a.name = name;
    a.host = std::string("pop.") + name + ".test";
    a.port = "110";
    a.user = std::string("user-") + name;
    a.password = std::string("pw|") + name;
    return a;
}

std::string Stored(const platform::MemorySettings& s, const std::string& key) {
    const auto v = s.Get("MailChecker", key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<none>";
}

bool HasValue(const platform::MemorySettings& s, const std::string& key) {
    return s.Get("MailChecker", key).has_value();
}

TEST(MailAccounts, SaveWritesTheStoredFormAndLoadsItBack) {
    platform::MemorySettings s;
    const std::vector<MailAccount> accounts = {Account("home", false), Account("work-pop")};
    ASSERT_TRUE(mailchecker::SaveMailAccounts(s, accounts));
    EXPECT_EQ(s.GetInt("MailChecker", "Accounts", -1), 2);
    const std::string first = Stored(s, "Account 1");
    ASSERT_TRUE(first.starts_with("0|")) << first;
    // Six fields; the last five scrambled, so neither the name nor the password shows.
    EXPECT_EQ(std::count(first.begin(), first.end(), '|'), 5);
    EXPECT_EQ(first.find("home"), std::string::npos);
    EXPECT_EQ(first.find("pw"), std::string::npos);
    EXPECT_TRUE(Stored(s, "Account 2").starts_with("1|"));

    const auto loaded = mailchecker::LoadMailAccounts(s);
    EXPECT_EQ(loaded.accounts, accounts);
    EXPECT_TRUE(loaded.problems.empty());

    // Every save scrambles anew.
    ASSERT_TRUE(mailchecker::SaveMailAccounts(s, accounts));
    ASSERT_TRUE(mailchecker::SaveMailAccounts(s, accounts));
    EXPECT_EQ(mailchecker::LoadMailAccounts(s).accounts, accounts);
}

TEST(MailAccounts, DamagedValuesLoadAsEmptyFieldsAndAreNamed) {
    struct Case {
        std::string value;
        MailAccount expected;
        size_t problems;
    };
    using mailchecker::ScrambleWithSeed;
    const std::string name = ScrambleWithSeed("n", 7), host = ScrambleWithSeed("h", 9);
    MailAccount onlyName;
    onlyName.enabled = true;
    onlyName.name = "n";
    onlyName.port.clear();
    MailAccount nameAndHost = onlyName;
    nameAndHost.host = "h";
    nameAndHost.enabled = false;
    const Case cases[] = {
        // A lower-case form is no scrambled text.
        {"1|" + name + "|" + "0a1b" + "|00|00|00", onlyName, 1},
        // Fields missing at the end.
        {"1|" + name, onlyName, 4},
        // A flag that is neither 1 nor 0 leaves the account unchecked.
        {"yes|" + name + "|" + host + "|00|00|00", nameAndHost, 1},
        // Too many fields.
        {"0|" + name + "|" + host + "|00|00|00|00", nameAndHost, 1},
    };
    for (const auto& c : cases) {
        platform::MemorySettings s;
        s.WriteInt("MailChecker", "Accounts", 1);
        s.WriteString("MailChecker", "Account 1", c.value);
        const auto loaded = mailchecker::LoadMailAccounts(s);
        ASSERT_EQ(loaded.accounts.size(), 1u) << c.value;
        EXPECT_EQ(loaded.accounts[0], c.expected) << c.value;
        EXPECT_EQ(loaded.problems.size(), c.problems) << c.value;
    }
    // A value the count names but that is not there is skipped; a negative or huge count does no harm.
    platform::MemorySettings s;
    s.WriteInt("MailChecker", "Accounts", 2);
    s.WriteString("MailChecker", "Account 2", "1|" + name + "|00|00|00|00");
    const auto loaded = mailchecker::LoadMailAccounts(s);
    ASSERT_EQ(loaded.accounts.size(), 1u);
    EXPECT_EQ(loaded.accounts[0].name, "n");
    EXPECT_EQ(loaded.problems, std::vector<std::string>{"Account 1 is missing"});
    s.WriteInt("MailChecker", "Accounts", -5);
    EXPECT_TRUE(mailchecker::LoadMailAccounts(s).accounts.empty());
    s.WriteInt("MailChecker", "Accounts", 2000000000);
    EXPECT_EQ(mailchecker::LoadMailAccounts(s).accounts.size(), 1u);
}

TEST(MailAccounts, ShrinkingTheListRemovesTheSurplusValues) {
    platform::MemorySettings s;
    ASSERT_TRUE(mailchecker::SaveMailAccounts(s, {Account("a"), Account("b"), Account("c")}));
    ASSERT_TRUE(mailchecker::SaveMailAccounts(s, {Account("b")}));
    EXPECT_EQ(s.GetInt("MailChecker", "Accounts", -1), 1);
    EXPECT_TRUE(HasValue(s, "Account 1"));
    EXPECT_FALSE(HasValue(s, "Account 2"));
    EXPECT_FALSE(HasValue(s, "Account 3"));
    ASSERT_TRUE(mailchecker::SaveMailAccounts(s, {}));
    EXPECT_FALSE(HasValue(s, "Accounts"));
    EXPECT_FALSE(HasValue(s, "Account 1"));
    EXPECT_TRUE(mailchecker::LoadMailAccounts(s).accounts.empty());

    // Values an earlier save left behind past its count (it was cut short before its sweep) go
    // with the next save.
    s.WriteInt("MailChecker", "Accounts", 1);
    for (int i = 1; i <= 4; ++i)
        s.WriteString("MailChecker", "Account " + std::to_string(i), "0|00|00|00|00|00");
    ASSERT_TRUE(mailchecker::SaveMailAccounts(s, {Account("a"), Account("e")}));
    EXPECT_TRUE(HasValue(s, "Account 2"));
    EXPECT_FALSE(HasValue(s, "Account 3"));
    EXPECT_FALSE(HasValue(s, "Account 4"));
}

// A store that stops taking changes after a number of them, as if the program were killed there.
class DyingSettings final : public platform::ISettings {
public:
    DyingSettings(platform::MemorySettings& inner, int changesLeft) : m_inner(inner), m_left(changesLeft) {}
    int GetInt(std::string_view section, std::string_view key, int def) const override {
        return m_inner.GetInt(section, key, def);
    }
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view def) const override {
        return m_inner.GetString(section, key, def);
    }
    bool WriteInt(std::string_view section, std::string_view key, int value) override {
        return Alive() && m_inner.WriteInt(section, key, value);
    }
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) override {
        return Alive() && m_inner.WriteString(section, key, value);
    }
    bool DeleteValue(std::string_view section, std::string_view key) override {
        return Alive() && m_inner.DeleteValue(section, key);
    }
    bool DeleteSection(std::string_view section) override {
        return Alive() && m_inner.DeleteSection(section);
    }

private:
    bool Alive() { return m_left-- > 0; }
    platform::MemorySettings& m_inner;
    int m_left;
};

TEST(MailAccounts, ASaveCutShortLeavesTheOldOrTheNewList) {
    struct Case {
        const char* what;
        std::vector<MailAccount> before, after;
    };
    MailAccount bChanged = Account("b");
    bChanged.password = "new";
    const Case cases[] = {
        {"remove the first", {Account("a"), Account("b"), Account("c")}, {Account("b"), Account("c")}},
        {"remove the middle", {Account("a"), Account("b"), Account("c")}, {Account("a"), Account("c")}},
        {"remove the last", {Account("a"), Account("b"), Account("c")}, {Account("a"), Account("b")}},
        {"remove all", {Account("a"), Account("b")}, {}},
        {"add one", {Account("a")}, {Account("a"), Account("b")}},
        {"add the first", {}, {Account("a")}},
        {"change one", {Account("a"), Account("b"), Account("c")}, {Account("a"), bChanged, Account("c")}},
        {"toggle one", {Account("a"), Account("b")}, {Account("a"), Account("b", false)}},
    };
    for (const auto& c : cases) {
        for (int changes = 0;; ++changes) {
            platform::MemorySettings s;
            ASSERT_TRUE(mailchecker::SaveMailAccounts(s, c.before));
            DyingSettings dying(s, changes);
            const bool done = mailchecker::SaveMailAccounts(dying, c.after);
            const auto loaded = mailchecker::LoadMailAccounts(s).accounts;
            EXPECT_TRUE(loaded == c.before || loaded == c.after) << c.what << ", killed after " << changes;
            if (done) {
                EXPECT_EQ(loaded, c.after) << c.what;
                break;
            }
            ASSERT_LT(changes, 20) << c.what;
        }
    }
}

TEST(MailAccounts, ASaveThatCannotWriteSaysSo) {
    platform::MemorySettings s;
    ASSERT_TRUE(mailchecker::SaveMailAccounts(s, {Account("a")}));
    s.SetReadOnly(true);
    EXPECT_FALSE(mailchecker::SaveMailAccounts(s, {Account("a"), Account("b")}));
    EXPECT_EQ(mailchecker::LoadMailAccounts(s).accounts, std::vector<MailAccount>{Account("a")});
}

TEST(MailAccounts, NameRules) {
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {
        {"home", true},   {"home-pop", true}, {"Work Mail 2", true}, {"a-b-c", true},
        {"", false},      {"a|b", false},     {"a,b", false},        {"what?", false},
        {" lead", false}, {"trail ", false},  {"tab\there", false},  {"line\nend", false},
        {"cr\r", false},
    };
    for (const auto& c : cases) {
        const auto why = mailchecker::CheckAccountName(c.name);
        EXPECT_EQ(!why.has_value(), c.ok) << '"' << c.name << '"';
        if (why) {
            EXPECT_FALSE(why->empty());
        }
    }
    EXPECT_EQ(*mailchecker::CheckAccountName("a|b"), "A profile name cannot contain \"|\", \",\" or \"?\".");
}

TEST(MailAccounts, Ports) {
    struct Case {
        const char* text;
        std::optional<uint16_t> port;
    };
    const Case cases[] = {{"110", 110},
                          {"1", 1},
                          {"65535", 65535},
                          {"0", std::nullopt},
                          {"65536", std::nullopt},
                          {"", std::nullopt},
                          {"11 0", std::nullopt},
                          {"-1", std::nullopt},
                          {"995x", std::nullopt}};
    for (const auto& c : cases) {
        MailAccount a;
        a.port = c.text;
        EXPECT_EQ(mailchecker::AccountPort(a), c.port) << c.text;
    }
}

TEST(MailAccounts, SelectionCommands) {
    std::vector<MailAccount> a = {Account("a", true), Account("b", false), Account("c", true)};
    auto flags = [&] {
        std::string f;
        for (const auto& x : a)
            f += x.enabled ? '1' : '0';
        return f;
    };
    EXPECT_TRUE(mailchecker::InvertAccountSelection(a));
    EXPECT_EQ(flags(), "010");
    EXPECT_TRUE(mailchecker::ToggleAccount(a, 2));
    EXPECT_EQ(flags(), "011");
    EXPECT_FALSE(mailchecker::ToggleAccount(a, 3));
    EXPECT_TRUE(mailchecker::SelectAllAccounts(a));
    EXPECT_EQ(flags(), "111");
    EXPECT_FALSE(mailchecker::SelectAllAccounts(a)) << "nothing changed, nothing to save";
    EXPECT_TRUE(mailchecker::UnselectAllAccounts(a));
    EXPECT_EQ(flags(), "000");
}

TEST(MailAccounts, TheAccountTaskKeyChoosesForOneRun) {
    const std::vector<MailAccount> accounts = {Account("home", true), Account("home-pop", false),
                                               Account("work", false)};
    struct Case {
        const char* commandLine;
        std::vector<bool> check;
        std::vector<std::string> unknown;
    };
    const Case cases[] = {
        {"Client=MailChecker", {true, false, false}, {}},
        {"Account=All Accounts", {true, true, true}, {}},
        {"Account=home-pop", {false, true, false}, {}},
        {"Account=work,home-pop", {false, true, true}, {}},
        {"Account=work, home", {true, false, true}, {}},
        {"Account=nobody,work", {false, false, true}, {"nobody"}},
        {"Account=all accounts", {false, false, false}, {"all accounts"}},
        {"Account", {false, false, false}, {}},
    };
    for (const auto& c : cases) {
        const auto task = mailchecker::ParseMailTask(c.commandLine);
        const auto run = mailchecker::SelectAccountsForRun(accounts, task.account);
        EXPECT_EQ(run.check, c.check) << c.commandLine;
        EXPECT_EQ(run.unknownNames, c.unknown) << c.commandLine;
    }
    EXPECT_EQ(mailchecker::ParseMailTask("Session Header=FALSE").sessionHeader, false);
    EXPECT_EQ(mailchecker::ParseMailTask("Session Header").sessionHeader, true);
    EXPECT_EQ(mailchecker::ParseMailTask("Account=x").sessionHeader, std::nullopt);
}

TEST(MailAccounts, ViewSettings) {
    platform::MemorySettings s;
    auto v = mailchecker::LoadMailCheckerSettings(s, "C:\\Vantorix\\");
    EXPECT_FALSE(v.gridLines);
    EXPECT_TRUE(v.sessionHeader);
    EXPECT_EQ(v.topLines, 10);
    EXPECT_EQ(v.columns1, "109;180;180;40;90;");
    EXPECT_EQ(v.columns2, "299;100;100;100;");
    EXPECT_EQ(v.accountFile, "C:\\Vantorix\\MailChecker.da2");
    EXPECT_EQ(mailchecker::NotifiedListPath(s, "C:\\Vantorix\\"), "C:\\Vantorix\\MailChecker.dat");
    v.topLines = 25;
    v.gridLines = true;
    mailchecker::SaveMailCheckerSettings(s, v);
    EXPECT_EQ(mailchecker::LoadMailCheckerSettings(s, "D:\\").topLines, 25);
    EXPECT_TRUE(mailchecker::LoadMailCheckerSettings(s, "D:\\").gridLines);
    s.WriteInt("MailChecker", "Top Lines", -3);
    EXPECT_EQ(mailchecker::LoadMailCheckerSettings(s, "").topLines, 0);
    EXPECT_EQ(mailchecker::MailSessionHeader("pop.test", 110), "#Querying server pop.test:110\r\n");
}

TEST(MailAccounts, RunOrder) {
    const std::vector<bool> check = {false, true, false, true};
    EXPECT_EQ(mailchecker::NextAccountToCheck(check, std::nullopt), 1u);
    EXPECT_EQ(mailchecker::NextAccountToCheck(check, 1), 3u);
    EXPECT_EQ(mailchecker::NextAccountToCheck(check, 3), std::nullopt);
    EXPECT_EQ(mailchecker::NextAccountToCheck({}, std::nullopt), std::nullopt);
    EXPECT_EQ(mailchecker::NextAccountToCheck({false, false}, std::nullopt), std::nullopt);
    EXPECT_EQ(mailchecker::AccountAddress(Account("home")), "pop.home.test:110");
}

TEST(MailAccounts, AccountPageButtons) {
    const std::vector<MailAccount> accounts = {Account("home")};
    const MailAccount& h = accounts[0];
    struct Case {
        const char* what;
        mailchecker::AccountFields fields;
        bool add, update, remove;
    };
    const Case cases[] = {
        {"no profile", {"", "h", "110", "u", "p"}, false, false, false},
        {"existing, unchanged", {"home", h.host, h.port, h.user, h.password}, false, false, true},
        {"existing, new password", {"home", h.host, h.port, h.user, "other"}, true, true, true},
        {"existing, new port", {"home", h.host, "995", h.user, h.password}, true, true, true},
        {"new, complete", {"work", "h", "110", "u", "p"}, true, false, false},
        {"new, no password", {"work", "h", "110", "u", ""}, false, false, false},
        {"new, no port", {"work", "h", "", "u", "p"}, false, false, false},
        {"new, no host", {"work", "", "110", "u", "p"}, false, false, false},
    };
    for (const auto& c : cases) {
        const auto b = mailchecker::AccountPageButtons(accounts, c.fields);
        EXPECT_EQ(b.addEnabled, c.add) << c.what;
        EXPECT_EQ(b.update, c.update) << c.what;
        EXPECT_EQ(b.removeEnabled, c.remove) << c.what;
    }
}

TEST(MailAccounts, AddUpdateRemove) {
    std::vector<MailAccount> accounts = {Account("a", true)};
    auto c = mailchecker::AddOrUpdateAccount(accounts, {"a", "new.host", "995", "u2", "p2"});
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(c.index, 0u);
    EXPECT_TRUE(accounts[0].enabled) << "an update keeps the flag";
    EXPECT_EQ(accounts[0].host, "new.host");
    EXPECT_EQ(accounts[0].port, "995");
    c = mailchecker::AddOrUpdateAccount(accounts, {"b-c", "h", "110", "u", "p"});
    EXPECT_EQ(c.index, 1u);
    EXPECT_FALSE(accounts[1].enabled) << "a new account waits until it is selected";
    c = mailchecker::AddOrUpdateAccount(accounts, {"x|y", "h", "110", "u", "p"});
    EXPECT_FALSE(c.error.empty());
    EXPECT_EQ(accounts.size(), 2u);
    ASSERT_EQ(mailchecker::AddOrUpdateAccount(accounts, {"c", "h", "110", "u", "p"}).error, "");
    EXPECT_EQ(mailchecker::RemoveAccount(accounts, "b-c"), 1u) << "the next one takes its place";
    EXPECT_EQ(mailchecker::RemoveAccount(accounts, "c"), 0u) << "the last one is selected";
    EXPECT_EQ(mailchecker::RemoveAccount(accounts, "nobody"), std::nullopt);
    EXPECT_EQ(mailchecker::RemoveAccount(accounts, "a"), std::nullopt);
    EXPECT_TRUE(accounts.empty());
}

} // namespace
