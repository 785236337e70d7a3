#include "mailchecker/core/MailSettings.h"

#include "platform/CommandLine.h"
#include "mailchecker/core/MailAccounts.h"
#include "platform/Text.h"

namespace mailchecker {

MailCheckerSettings LoadMailCheckerSettings(const platform::ISettings& settings,
                                            std::string_view programDirectory) {
    MailCheckerSettings s;
    s.gridLines = settings.GetInt(kSection, "Grid Lines", 0) != 0;
    s.sessionHeader = settings.GetInt(kSection, "Session Header", 1) != 0;
    // "TOP n -1" is no command a server takes.
    s.topLines = settings.GetInt(kSection, "Top Lines", kDefaultTopLines);
    if (s.topLines < 0) s.topLines = 0;
    s.columns1 = settings.GetString(kSection, "Columns 1", s.columns1);
    s.columns2 = settings.GetString(kSection, "Columns 2", s.columns2);
    s.accountFile = settings.GetString(kSection, "Account File",
                                       std::string(programDirectory) + std::string(kAccountFileName));
    return s;
}

void SaveMailCheckerSettings(platform::ISettings& settings, const MailCheckerSettings& s) {
    settings.WriteInt(kSection, "Grid Lines", s.gridLines ? 1 : 0);
    settings.WriteInt(kSection, "Session Header", s.sessionHeader ? 1 : 0);
    settings.WriteInt(kSection, "Top Lines", s.topLines);
    settings.WriteString(kSection, "Columns 1", s.columns1);
    settings.WriteString(kSection, "Columns 2", s.columns2);
    settings.WriteString(kSection, "Account File", s.accountFile);
}

std::string NotifiedListPath(const platform::ISettings& settings, std::string_view programDirectory) {
    return settings.GetString(kSection, "UIDL File",
                              std::string(programDirectory) + std::string(kNotifiedFileName));
}

MailTask ParseMailTask(std::string_view commandLine) {
    MailTask t;
    t.account = platform::FilterCommandLine(commandLine, "Account");
    if (const auto v = platform::FilterCommandLineInt(commandLine, "Session Header"))
        t.sessionHeader = *v != 0;
    return t;
}

std::string MailSessionHeader(std::string_view host, int port) {
    return "#Querying server " + std::string(host) + ":" + std::to_string(port) + "\r\n";
}

} // namespace mailchecker
