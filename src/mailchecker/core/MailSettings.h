// The MailChecker view's own settings (section "MailChecker") and its task keys.
#pragma once

#include "platform/Settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace mailchecker {

inline constexpr std::string_view kAccountFileName = "MailChecker.da2";
inline constexpr std::string_view kNotifiedFileName = "MailChecker.dat";
inline constexpr int kDefaultTopLines = 10;

struct MailCheckerSettings {
    bool gridLines = false;
    bool sessionHeader = true;
    int topLines = kDefaultTopLines;             // body lines of Get Message Top, never negative
    std::string columns1 = "109;180;180;40;90;"; // message list
    std::string columns2 = "299;100;100;100;";   // account list
    std::string accountFile;                     // the account status file
};

// programDirectory ends with its separator; the account file defaults to it + "MailChecker.da2".
[[nodiscard]] MailCheckerSettings LoadMailCheckerSettings(const platform::ISettings& settings,
                                                          std::string_view programDirectory);
void SaveMailCheckerSettings(platform::ISettings& settings, const MailCheckerSettings& s);

// "MailChecker"/"UIDL File": the notified-mail list, by default program directory + "MailChecker.dat".
[[nodiscard]] std::string NotifiedListPath(const platform::ISettings& settings,
                                           std::string_view programDirectory);

// The MailChecker's task keys; an absent key is nothing.
struct MailTask {
    std::optional<std::string> account; // "All Accounts" or names separated by ","
    std::optional<bool> sessionHeader;
};
[[nodiscard]] MailTask ParseMailTask(std::string_view commandLine);

// "#Querying server %s:%d\r\n": written to a task's output file before each account.
[[nodiscard]] std::string MailSessionHeader(std::string_view host, int port);

} // namespace mailchecker
