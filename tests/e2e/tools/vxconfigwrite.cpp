// Test helper for the crash-safety tests: rewrites a stored file or the stored mail accounts over
// and over, the way the program does, alternating two large contents, until it is killed.
//   vxconfigwrite PATH             "PortScanner.dat" as the configuration page writes it
//                                  (WriteConfigFile: "PortScanner.tmp", flushed, renamed over)
//   vxconfigwrite --notified PATH  the notified-mail list as "Mark Mail Read" writes it
//   vxconfigwrite --accounts       the mail accounts as the accounts page and the account popup
//                                  save them (the second content has every flag and server changed)
// The file modes write the two contents to PATH.a and PATH.b first (for comparison); every mode
// prints "writing" once the first whole content is stored, then loops.
//   vxconfigwrite --show-accounts  prints the stored accounts, one "name|enabled|host" line each
#include "framework/RegistryStore.h"
#include "framework/Utf.h"
#include "mailchecker/core/MailAccounts.h"
#include "mailchecker/core/MailFiles.h"
#include "platform/FileSystem.h"
#include "portscanner/PortConfigFile.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string Content(char tag) {
    std::string text = "# PortScanner Configuration File\r\n# Last Update: now\r\n#\r\n";
    for (int port = 1; port <= 20000; ++port) {
        char line[80];
        std::snprintf(line, sizeof line, "%d/tcp%*s[SEND DATA]         \"%c%c%c\"0D0A\r\n", port,
                      port < 10      ? 6
                      : port < 100   ? 5
                      : port < 1000  ? 4
                      : port < 10000 ? 3
                                     : 2,
                      "", tag, tag, tag);
        text += line;
    }
    return text;
}

std::vector<std::string> NotifiedEntries(char tag) {
    std::vector<std::string> entries;
    for (int i = 0; i < 20000; ++i)
        entries.push_back("account" + std::to_string(i % 7) + "|" + std::string(24, tag) + std::to_string(i));
    return entries;
}

std::vector<mailchecker::MailAccount> Accounts(bool second) {
    std::vector<mailchecker::MailAccount> accounts;
    for (int i = 0; i < 12; ++i) {
        mailchecker::MailAccount a;
        a.name = "account" + std::to_string(i);
        a.enabled = second ? i % 2 == 0 : i % 2 == 1;
        a.host = (second ? "pop-b" : "pop-a") + std::to_string(i) + ".test";
        a.user = "user" + std::to_string(i);
        a.password = "secret" + std::to_string(i);
        accounts.push_back(a);
    }
    return accounts;
}

int Loop(const std::function<bool(unsigned long)>& write) {
    if (!write(0)) {
        std::fprintf(stderr, "cannot write the first content\n");
        return 1;
    }
    std::printf("writing\n");
    std::fflush(stdout);
    for (unsigned long n = 1;; ++n)
        if (!write(n)) {
            std::fprintf(stderr, "rewrite %lu failed\n", n);
            return 1;
        }
}

int MailAccounts(bool show) {
    fw::RegistryStore settings("Ostrel", "Vantorix");
    if (show) {
        const mailchecker::LoadedAccounts loaded = mailchecker::LoadMailAccounts(settings);
        for (const mailchecker::MailAccount& a : loaded.accounts)
            std::printf("%s|%d|%s\n", a.name.c_str(), a.enabled ? 1 : 0, a.host.c_str());
        for (const std::string& problem : loaded.problems)
            std::fprintf(stderr, "%s\n", problem.c_str());
        return 0;
    }
    const auto a = Accounts(false), b = Accounts(true);
    return Loop([&](unsigned long n) { return mailchecker::SaveMailAccounts(settings, n % 2 ? b : a); });
}

int NotifiedList(const std::string& path) {
    const auto a = NotifiedEntries('a'), b = NotifiedEntries('b');
    if (!platform::WriteWholeFile(path + ".a", mailchecker::FormatNotifiedList(a)) ||
        !platform::WriteWholeFile(path + ".b", mailchecker::FormatNotifiedList(b))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return Loop([&](unsigned long n) { return mailchecker::WriteNotifiedList(path, n % 2 ? b : a); });
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc >= 2 ? argv[1] : L"";
    if (argc == 2 && (mode == L"--accounts" || mode == L"--show-accounts"))
        return MailAccounts(mode == L"--show-accounts");
    if (argc == 3 && mode == L"--notified") return NotifiedList(fw::ToUtf8(argv[2]));
    if (argc != 2 || mode.starts_with(L"--")) {
        std::fprintf(stderr, "usage: vxconfigwrite PATH | --notified PATH | --accounts | --show-accounts\n");
        return 2;
    }
    const std::string path = fw::ToUtf8(argv[1]);
    const std::string a = Content('a'), b = Content('b');
    if (!platform::WriteWholeFile(path + ".a", a) || !platform::WriteWholeFile(path + ".b", b)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return Loop([&](unsigned long n) { return WriteConfigFile(path, n % 2 ? b : a); });
}
