// The Time client's view: asks a time server for the current time with Time (RFC 868, port 37,
// TCP or UDP), Daytime (RFC 867, port 13, TCP or UDP) or SNTP (port 123, UDP), shows the server's
// time, how far the local clock is off and the round trip, and with "Synchronize Local Clock" on
// sets the local clock from a reply that passes every check (through LocalClock.h). It uses the
// host box only.
#pragma once

#include "query/SocketView.h"
#include "query/core/SntpPacket.h"
#include "query/core/TimeProtocol.h"

#include <string>

class CTimeView : public query::CSocketView {
public:
    CTimeView();
    ~CTimeView() override;

    void OnInitialUpdate() override;
    void UpdateMenuPopup(HMENU popup) override;
    // Go needs a host; the Synchronize button follows its menu item (checked, and grey for Daytime).
    [[nodiscard]] CommandState GetCommandState(int id) const override;

protected:
    void Go() override;
    void Stop() override;
    void OnStartQuery() override;
    void OnEndQuery() override;
    void ProcessCommandLine(const std::string& commandLine) override;
    bool WriteFileHeader(HANDLE file, std::string_view title) override;
    // At the top of every printed page, with an empty line below.
    [[nodiscard]] std::vector<std::string> PrintHeaderLines() override;
    bool OnViewCommand(int id) override;
    [[nodiscard]] bool HandlesCommand(int id) const override;
    void SaveSettings() override;

    void OnConnect() override;
    int OnSend(char* out) override;
    void OnReceive(int length, const char* data) override;
    bool AcceptDatagram(const sockaddr_in& from) override;

private:
    void OnTimeBytes(int length, const uint8_t* data);
    void OnSntpReply(int length, const uint8_t* data);
    // Sets the clock to `target` (UTC) and reports how it went.
    void ApplyClock(query::WallTime target, const std::string& successText);
    [[nodiscard]] uint32_t ReplyMilliseconds() const;

    // Settings.
    query::TimeService m_service = query::TimeService::Time;
    std::string m_protocolSetting = "TCP"; // the user's choice; SNTP queries use UDP whatever it says
    bool m_synchronize = false;
    bool m_loaded = false;     // settings are written back only after they were read
    std::string m_serviceNote; // a task named a service that does not exist: said at the next run

    // The run and its current query.
    bool m_timeRunning = false; // the main window was told that a time query runs
    query::TimeService m_runService = query::TimeService::Time;
    query::TimeReplyBuffer m_timeReply;
    query::NtpTimestamp m_sntpSent; // our request's transmit time, which the reply must echo
    uint32_t m_sentTick = 0;        // when the UDP request left
    bool m_replyHandled = false;    // one reply per query is used
    bool m_gotDatagram = false;     // a datagram from the server arrived (maybe an empty one)
    bool m_connected = false;       // the TCP connection was established
    int m_ignoredDatagrams = 0;
};
