// The about report: the program's heading, the operating system, the socket stack, the raw-socket
// and time-to-live probe and the two optional system libraries, as runs of text each with its
// character format. The about dialog gathers the facts (AboutFacts) and shows the runs; everything
// the report says is decided here.
#pragma once

#include <string>
#include <vector>

namespace options {

struct AboutFacts {
    // The heading: "<program> Version <version> Build <build> (<build date>)" and the notice.
    std::string program = "Vantorix";
    std::string version;
    int build = 0;
    std::string buildDate;
    std::string notice; // string resource 206

    struct OperatingSystem {
        bool known = false; // false: the version query failed with `error`
        unsigned long error = 0;
        unsigned major = 0, minor = 0, build = 0;
        std::string servicePack; // may be empty
    } os;

    // What the socket library reported when the program started it.
    struct SocketStack {
        int versionMajor = 0, versionMinor = 0; // in use
        int highMajor = 0, highMinor = 0;       // the highest the stack supports
        int maxSockets = 0;
        int maxUdpDatagram = 0;
        std::string description;
        std::string systemStatus;
    } sockets;

    // A probe: success, or the socket error it failed with.
    struct Probe {
        bool ok = false;
        int error = 0;
    };
    Probe rawSocket; // a raw socket of the Internet family with protocol ICMP
    Probe ttl;       // the IP-level time-to-live option set on that socket

    bool icmpDll = false;     // "ICMP.DLL" could be loaded
    bool inetMib1Dll = false; // "INETMIB1.DLL" could be loaded
};

enum class RunFormat { Plain, Bold, BoldUnderlined };

struct ReportRun {
    RunFormat format = RunFormat::Plain;
    std::string text;

    friend bool operator==(const ReportRun&, const ReportRun&) = default;
};

// The report in the order it is shown. Lines end in CR LF; the last run does not end with one, so
// the report never ends with an empty line.
[[nodiscard]] std::vector<ReportRun> BuildAboutReport(const AboutFacts& facts);
// The runs' texts one after the other: the plain text that "Copy Info" puts on the clipboard.
[[nodiscard]] std::string ReportText(const std::vector<ReportRun>& runs);

} // namespace options
