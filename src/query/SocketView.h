// The base of the clients that talk to one server per query over one Windows Sockets connection
// (Finger, Quote of the Day, WhoIs; NSLookUp and Time build on it too). For every target the view
// base hands it, it resolves the host, opens one asynchronous TCP or UDP socket whose events arrive
// as msg::SocketEvent, has the client compose the request (OnSend), shows every received byte as
// text (OnReceive) and ends the query when the server closes, when one datagram has been read
// (UDP), on an error, on Stop, or - in unattended runs only - after a bounded silence.
//
// It also owns the run's results file ("Output File"), the "Clear Output" and "Session Header"
// flags with their menu items, the protocol choice with its two menu items, and File Save.
//
// Threads: everything on the client's thread; socket events and lookups are window messages.
#pragma once

#include "clientframe/SDIView.h"
#include "framework/Utf.h"
#include "framework/WindowSocket.h"
#include "platform/FileSystem.h"
#include "query/core/QuerySession.h"
#include "query/core/SocketQuery.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace query {

class CSocketView : public clientframe::CSDIView, private IQuerySessionClient {
public:
    explicit CSocketView(int kind);
    ~CSocketView() override;
    CSocketView(const CSocketView&) = delete;
    CSocketView& operator=(const CSocketView&) = delete;

    void UpdateMenuPopup(HMENU popup) override;

protected:
    // ---- View base operations ------------------------------------------------------------------
    // Opens the results file when the task names one (writing the client's header into it), then
    // runs the view base's Go.
    void Go() override;
    void OnRunStarting() override;
    // Ends the query; when the whole run is over, closes the results file.
    void Stop() override;
    void OnHostByName(const hostent* host, int error) override;
    // Writes the session separator, then resolves the host or opens the socket at once.
    void OnStartQuery() override;
    // Closes the socket.
    void OnEndQuery() override;
    bool OnViewCommand(int id) override;
    [[nodiscard]] bool HandlesCommand(int id) const override;
    // Errors of unattended runs go to the output pane instead of a message window nobody closes,
    // and every error that reaches the pane reaches the results file too.
    void ShowError(std::string_view text) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // ---- The client's slots --------------------------------------------------------------------
    // A TCP connection is established: stores the connect time, marks the query active, shows
    // "Connected to h:p" and empties the work buffer.
    virtual void OnConnect();
    // One chunk read from the socket (at most kReceiveChunkBytes, not terminated). The default turns
    // it into lines and shows them (ShowReceivedText).
    virtual void OnReceive(int length, const char* data);
    // Writes the bytes to send into `out` (kOutBufferBytes) and returns their number; a negative
    // number sends nothing. The default sends the current query and CR LF, and refuses a query that
    // does not fit with a line in the output (the query then ends).
    virtual int OnSend(char* out);
    // A datagram from `from` was read: false drops it before OnReceive, and the query goes on
    // waiting for the server's (any host can send to the client's port). The default takes every
    // datagram.
    virtual bool AcceptDatagram(const sockaddr_in& from);
    // The client writes its settings back (at destruction, and when a menu flag changes at once).
    virtual void SaveSettings() {}
    // Whether the next socket is a datagram socket; the protocol setting unless a client knows
    // better for this query (a zone transfer always needs TCP).
    [[nodiscard]] virtual bool UsesUdp() const;
    // The options dialog's page that the "Options" command opens (0: General).
    [[nodiscard]] virtual int OptionsPage() const { return 0; }
    // Whether the results file takes the session's own texts (session separators, error reports,
    // the silence line) beside the reply. A file of data lines (NSLookUp's delimited and hosts
    // files) does not: those texts go to the pane alone, or the file could not be read as data.
    [[nodiscard]] virtual bool ResultsTakeSessionText() const { return true; }

    // ---- For the clients -----------------------------------------------------------------------
    // The current query as sent and shown in the session header (a client may rewrite it before
    // CSocketView::OnStartQuery runs, as Finger does with "/W ").
    [[nodiscard]] const std::string& CurrentQuery() const noexcept { return CurrentTarget().query; }
    [[nodiscard]] const std::string& CurrentHost() const noexcept { return CurrentTarget().host; }
    [[nodiscard]] int CurrentPort() const noexcept { return CurrentTarget().port; }

    [[nodiscard]] const std::string& Protocol() const noexcept { return m_protocol; }
    void SetProtocol(std::string protocol) { m_protocol = std::move(protocol); }
    [[nodiscard]] bool SessionHeader() const noexcept { return m_sessionHeader; }
    void SetSessionHeader(bool on) noexcept { m_sessionHeader = on; }
    // Whether the protocol menu items are offered (Finger and WhoIs speak TCP only).
    void SetProtocolChoice(bool offered) noexcept { m_protocolChoice = offered; }

    [[nodiscard]] bool Active() const noexcept { return m_session.Active(); }
    // Where the current query goes: address and port in network order.
    [[nodiscard]] const sockaddr_in& ServerAddress() const noexcept { return m_server; }
    [[nodiscard]] bool QueryIsUdp() const noexcept { return m_session.IsDatagram(); }
    [[nodiscard]] uint32_t ConnectTime() const noexcept { return m_connectTime; }
    // The current query reached its server (a stream connected, or a datagram sent).
    [[nodiscard]] bool QueryConnected() const noexcept { return m_queryConnected; }
    // The current query's end has been explained already: a socket error or the silence line.
    [[nodiscard]] bool QueryEndExplained() const noexcept { return m_queryEndExplained; }
    // The 1024-byte work buffer and the client's receive count (reply reassembly).
    [[nodiscard]] char* WorkBuffer() noexcept { return m_work.get(); }
    static constexpr size_t kWorkBufferBytes = 1024;
    [[nodiscard]] uint32_t& ReceiveCount() noexcept { return m_receiveCount; }
    [[nodiscard]] uint64_t BytesReceived() const noexcept { return m_bytesReceived; }

    // Text for the output pane that also goes to the results file (the reply itself, and lines
    // that say why a query ended without one). Counts it and shows "Receiving data: N bytes".
    void ShowReceivedText(std::string_view text);
    // Text the client made from replies it parsed (a zone transfer's records), which is data
    // however long, not a flood: all of it goes to the results file when `toResults`, the pane
    // shows whole lines up to the pane's limit of this query and then says where the rest went.
    void ShowParsedText(std::string_view text, bool toResults);
    // Only into the results file, when one is open.
    void WriteResults(std::string_view text);
    // A session text (not reply data) into the results file, when that file takes such texts.
    void WriteSessionText(std::string_view text) {
        if (ResultsTakeSessionText()) WriteResults(text);
    }
    // Ends the current query: posts msg::QueryFinished to the view.
    void FinishQuery();
    // More bytes for the server on the current connection, after the request (a dialogue's next
    // command); what the socket does not take at once follows on its writable notifications.
    // Nothing while the query is not connected or after its end.
    void SendMore(std::string_view bytes);
    // The bytes that went out as the network trace shows them; a client masks there what no trace
    // may hold (a password). Called for every send, traced or not, so a masker sees every byte.
    [[nodiscard]] virtual std::string TracedOutgoing(std::string_view bytes) { return std::string(bytes); }
    // The part of OnStartQuery before the host is resolved: resets the query's state, writes the
    // session separator and starts the idle watch. For a client that answers a query without a
    // socket of this class (NSLookUp's system-resolver mode) instead of CSocketView::OnStartQuery.
    void BeginQuery();
    // Called from OnReceive of a datagram: this datagram is not the answer (a stale or forged
    // reply), so the query keeps waiting for the next one instead of ending with this read.
    void KeepWaiting() noexcept { m_session.KeepWaiting(); }
    // Closes the query's socket and opens a fresh one to the same server, of the type UsesUdp()
    // gives now; the request is composed again (OnSend). For a UDP answer that must be fetched again
    // over TCP.
    void ReopenSocket();
    // Shows the report of a failed socket function and ends the query.
    void ReportSocketError(const char* function, int error);
    // A run nobody watches: a scheduler task, or "Quit Client"/"Quit Vantorix" set.
    [[nodiscard]] bool IsUnattended() const;

    // Reads what every query client keeps in its section besides its own settings: the silence
    // limit of unattended runs ("Unattended Time-out", seconds).
    void ReadCommonSettings(const std::string& section);
    [[nodiscard]] uint32_t IdleLimit() const noexcept { return m_idleLimitSeconds; }

    // A run starts with this field's text: it goes to the top of the field's drop-down list (once)
    // and into the shared address history. Nothing for an empty text.
    void RememberFieldText(int controlId, const std::string& text);
    // Go's handling of the host box: "me" and "myself" (any letter case) become 127.0.0.1, and the
    // text goes to the histories.
    void ReadHostBox();
    // Loads the drop-down lists and the two text-output flags a client keeps in its section.
    void ApplyListSettings(const std::string& hostList, const std::string& queryList, bool clearOutput,
                           bool sessionHeader);

private:
    void OpenSocket();
    void OnSelect(WPARAM wParam, LPARAM lParam);
    void OnIdleTimer();
    void StopIdleTimer();
    void OpenResultsFile();
    void CloseResultsFile();
    void SaveOutput() override;

    // The query session's calls into the view.
    void SessionConnecting() override;
    void SessionConnected(bool datagram) override;
    int SessionCompose(char* out) override;
    bool SessionAccepts(const platform::SocketAddress& from) override;
    void SessionReceived(const char* data, int length) override;
    void SessionTraffic(const char* label, const char* data, int length) override;
    void SessionFailed(const char* function, int error) override;
    void SessionSilent() override;
    void SessionFinished() override;

    // Declared before the socket, which closes through it.
    fw::CSocketEvents m_socketEvents;
    fw::CWindowSocket m_socket;
    QuerySession m_session;
    sockaddr_in m_server{};
    uint32_t m_literal = INADDR_NONE;
    std::unique_ptr<char[]> m_work;
    uint32_t m_connectTime = 0;
    uint64_t m_bytesReceived = 0;
    uint32_t m_receiveCount = 0;
    bool m_replyCapped = false;
    uint64_t m_parsedShown = 0; // bytes of parsed text in the pane this query
    bool m_parsedCapped = false;
    bool m_queryConnected = false;
    bool m_queryEndExplained = false;
    bool m_receivedUnshown = false; // text arrived since the status bar last showed the count
    std::string m_protocol = "TCP";
    bool m_protocolChoice = false;
    bool m_sessionHeader = true;
    LineSplitter m_splitter;
    PaneTextDecoder m_paneDecoder{fw::AnsiToUtf8}; // the pane's view of bytes that are not UTF-8
    PaneLineBreaker m_paneBreaker;
    bool m_idleTimer = false;
    uint32_t m_idleLimitSeconds = kUnattendedIdleSeconds;

    // The results file of the run: written to a temporary file beside the target and renamed over
    // it when the run ends, so an earlier results file survives a run that never finishes.
    platform::ReplacementFile m_results;
    bool m_resultsHasText = false;     // anything after the header
    bool m_resultsLineOpen = false;    // the last line written has no line end yet
    bool m_resultsWriteFailed = false; // said in the pane; the earlier file is kept
    void ResultsWriteFailed();
};

} // namespace query
