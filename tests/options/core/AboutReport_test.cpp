// The about report built from fixed facts: every line in its place and format, a failed version
// query and failed probes with their error codes, and no empty line at the end.
#include "options/core/AboutReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using options::AboutFacts;
using options::BuildAboutReport;
using options::ReportRun;
using options::ReportText;
using options::RunFormat;

AboutFacts WorkingMachine() {
    AboutFacts f;
    f.version = "3.0 beta 1";
    f.build = 2;
    f.buildDate = "06/09/2001";
    f.notice = "Free to use";
    f.os.known = true;
    f.os.major = 5;
    f.os.minor = 1;
    f.os.build = 2600;
    f.os.servicePack = "Service Pack 2";
    f.sockets = {1, 1, 2, 2, 32767, 65467, "WinSock 2.0", "Running"};
    f.rawSocket = {true, 0};
    f.ttl = {true, 0};
    f.icmpDll = true;
    f.inetMib1Dll = true;
    return f;
}

const std::string kHeading = "Vantorix Version 3.0 beta 1 Build 2 (06/09/2001)\r\nFree to use\r\n";
const std::string kStack = "Socket Version: 1.1\r\nHighest: 2.2\r\nMaximum Number of Sockets: 32767\r\n"
                           "Maximum UDP Datagram Size: 65467\r\nDescription: WinSock 2.0\r\nRunning\r\n";

TEST(AboutReport, TextOfEachMachine) {
    struct Case {
        const char* name;
        AboutFacts facts;
        std::string text;
    };
    AboutFacts noVersion = WorkingMachine();
    noVersion.os = {};
    noVersion.os.error = 87;
    AboutFacts restricted = WorkingMachine();
    restricted.rawSocket = {false, 10013};
    restricted.ttl = {false, 10038};
    restricted.icmpDll = false;
    restricted.inetMib1Dll = false;
    AboutFacts noServicePack = WorkingMachine();
    noServicePack.os = {true, 0, 10, 0, 19045, ""};

    const Case cases[] = {
        {"working", WorkingMachine(),
         kHeading +
             "\r\nOperating System:\r\nWindows Version 5.1 Build 2600 Service Pack 2\r\n"
             "\r\nSocket Stack:\r\n" +
             kStack +
             "Raw sockets with IPPROTO_ICMP protocol are supported\r\n"
             "setsockopt() (level=IPPROTO_IP,optname=IP_TTL) is supported\r\n"
             "\r\nDLL's:\r\nICMP.DLL is supported\r\nINETMIB1.DLL is supported"},
        {"version query failed", noVersion,
         kHeading + "\r\nOperating System:\r\nGetVersionEx() returned error 87\r\n\r\nSocket Stack:\r\n" +
             kStack +
             "Raw sockets with IPPROTO_ICMP protocol are supported\r\n"
             "setsockopt() (level=IPPROTO_IP,optname=IP_TTL) is supported\r\n"
             "\r\nDLL's:\r\nICMP.DLL is supported\r\nINETMIB1.DLL is supported"},
        {"raw socket refused", restricted,
         kHeading +
             "\r\nOperating System:\r\nWindows Version 5.1 Build 2600 Service Pack 2\r\n"
             "\r\nSocket Stack:\r\n" +
             kStack +
             "Raw sockets are not supported (10013)\r\n"
             "setsockopt() (level=IPPROTO_IP,optname=IP_TTL) is not supported (10038)\r\n"
             "\r\nDLL's:\r\nICMP.DLL is not supported\r\nINETMIB1.DLL is not supported"},
        {"no service pack", noServicePack,
         kHeading + "\r\nOperating System:\r\nWindows Version 10.0 Build 19045 \r\n\r\nSocket Stack:\r\n" +
             kStack +
             "Raw sockets with IPPROTO_ICMP protocol are supported\r\n"
             "setsockopt() (level=IPPROTO_IP,optname=IP_TTL) is supported\r\n"
             "\r\nDLL's:\r\nICMP.DLL is supported\r\nINETMIB1.DLL is supported"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportText(BuildAboutReport(c.facts)), c.text) << c.name;
}

TEST(AboutReport, HeadingIsBoldSectionTitlesBoldUnderlinedFactsPlain) {
    const auto runs = BuildAboutReport(WorkingMachine());
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front(), (ReportRun{RunFormat::Bold, kHeading}));
    std::vector<std::string> titles;
    for (const ReportRun& run : runs) {
        if (run.format == RunFormat::BoldUnderlined) titles.push_back(run.text);
        // Every fact stands in a plain run: none is hidden inside a title or the heading.
        if (run.text.find("supported") != std::string::npos || run.text.find("Windows Version") == 0) {
            EXPECT_EQ(run.format, RunFormat::Plain) << run.text;
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"\r\nOperating System:\r\n", "\r\nSocket Stack:\r\n",
                                                "\r\nDLL's:\r\n"}));
}

TEST(AboutReport, NeverEndsWithALineBreak) {
    AboutFacts f = WorkingMachine();
    for (bool mib : {true, false}) {
        f.inetMib1Dll = mib;
        const std::string text = ReportText(BuildAboutReport(f));
        ASSERT_GE(text.size(), 2u);
        EXPECT_NE(text.back(), '\n') << mib;
        EXPECT_NE(text.back(), '\r') << mib;
    }
}

} // namespace
