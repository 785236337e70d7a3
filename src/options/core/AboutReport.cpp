#include "options/core/AboutReport.h"

#include "platform/Text.h"

namespace options {

std::vector<ReportRun> BuildAboutReport(const AboutFacts& f) {
    std::vector<ReportRun> runs;
    auto add = [&runs](RunFormat format, std::string text) { runs.push_back({format, std::move(text)}); };

    add(RunFormat::Bold, platform::Format("%s Version %s Build %d (%s)\r\n%s\r\n", f.program.c_str(),
                                          f.version.c_str(), f.build, f.buildDate.c_str(), f.notice.c_str()));

    add(RunFormat::BoldUnderlined, "\r\nOperating System:\r\n");
    if (f.os.known)
        add(RunFormat::Plain, platform::Format("Windows Version %u.%u Build %u %s\r\n", f.os.major,
                                               f.os.minor, f.os.build, f.os.servicePack.c_str()));
    else
        add(RunFormat::Plain, platform::Format("GetVersionEx() returned error %lu\r\n", f.os.error));

    add(RunFormat::BoldUnderlined, "\r\nSocket Stack:\r\n");
    const auto& s = f.sockets;
    // The stack's vendor-information field is not filled by the current socket library and may
    // point anywhere: it is never read, let alone printed.
    add(RunFormat::Plain,
        platform::Format("Socket Version: %d.%d\r\nHighest: %d.%d\r\nMaximum Number of Sockets: %d\r\n"
                         "Maximum UDP Datagram Size: %d\r\nDescription: %s\r\n%s\r\n",
                         s.versionMajor, s.versionMinor, s.highMajor, s.highMinor, s.maxSockets,
                         s.maxUdpDatagram, s.description.c_str(), s.systemStatus.c_str()));
    add(RunFormat::Plain,
        f.rawSocket.ok ? std::string("Raw sockets with IPPROTO_ICMP protocol are supported\r\n")
                       : platform::Format("Raw sockets are not supported (%d)\r\n", f.rawSocket.error));
    add(RunFormat::Plain,
        f.ttl.ok
            ? std::string("setsockopt() (level=IPPROTO_IP,optname=IP_TTL) is supported\r\n")
            : platform::Format("setsockopt() (level=IPPROTO_IP,optname=IP_TTL) is not supported (%d)\r\n",
                               f.ttl.error));

    add(RunFormat::BoldUnderlined, "\r\nDLL's:\r\n");
    add(RunFormat::Plain, f.icmpDll ? "ICMP.DLL is supported\r\n" : "ICMP.DLL is not supported\r\n");
    add(RunFormat::Plain,
        f.inetMib1Dll ? "INETMIB1.DLL is supported\r\n" : "INETMIB1.DLL is not supported\r\n");

    // The last line break goes: the report ends with its last line, not with an empty one.
    std::string& last = runs.back().text;
    if (last.size() >= 2 && last.compare(last.size() - 2, 2, "\r\n") == 0) last.resize(last.size() - 2);
    return runs;
}

std::string ReportText(const std::vector<ReportRun>& runs) {
    std::string text;
    for (const auto& run : runs)
        text += run.text;
    return text;
}

} // namespace options
