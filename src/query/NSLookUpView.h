// The NSLookUp client's view. For each query it either asks the name server in the "Server" box
// with its own DNS messages over UDP or TCP on port 53 (a zone transfer always over TCP, and a UDP
// answer the server marked truncated is fetched again over TCP), or, with the type of search
// "Use Winsock Function GetHostByX", asks the system resolver. Results appear in three views: the
// text pane (Normal), a list of records (List) and a list of addresses with their host names
// (Address).
//
// Only a reply that carries the query's ID is taken; anything else is set aside and the query keeps
// waiting, so a stale or forged datagram is never shown as the answer. Every query gets a random ID.
//
// Threads: everything on the client's thread; socket events and lookups are window messages.
#pragma once

#include "query/SocketView.h"
#include "query/core/DnsQuery.h"
#include "query/core/DnsText.h"
#include "query/core/DnsTypes.h"
#include "query/core/NSLookUpTask.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

class CNSLookUpView : public query::CSocketView {
public:
    CNSLookUpView();
    ~CNSLookUpView() override;

    void OnInitialUpdate() override;
    void UpdateMenuPopup(HMENU popup) override;

protected:
    void Go() override;
    bool OnPrepareNextQuery(bool first) override;
    void OnStartQuery() override;
    void OnEndQuery() override;
    void OnHostByName(const hostent* host, int error) override;
    void OnHostByAddr(const hostent* host, int error) override;
    int OnSend(char* out) override;
    void OnReceive(int length, const char* data) override;
    [[nodiscard]] bool UsesUdp() const override;
    // Delimited and hosts files hold data lines only.
    [[nodiscard]] bool ResultsTakeSessionText() const override;
    void ProcessCommandLine(const std::string& commandLine) override;
    bool WriteFileHeader(HANDLE file, std::string_view title) override;
    // At the top of every printed page, with an empty line below.
    [[nodiscard]] std::vector<std::string> PrintHeaderLines() override;
    bool OnViewCommand(int id) override;
    [[nodiscard]] bool HandlesCommand(int id) const override;
    // The "Views" button's arrow: "&Normal View", "&List View" and "A&ddress View" under it.
    bool OnToolbarDropDown(int id, const RECT& anchor) override;
    void OnAddressBarNotify(int controlId, int code) override;
    void UpdateAddressLists(bool running) override;
    void SaveSettings() override;
    void OnMaximizedChanged(bool wasMaximized) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // A right-click over list `which` (1 the records, 2 the addresses): a menu with "&Copy" for the
    // cell under the pointer (greyed where there is none), which puts that cell's text on the
    // clipboard.
    void OnListRightClick(int which);
    bool CopyCell(int which, int row, int column);

private:
    // ---- Queries (NSLookUpView.cpp) ------------------------------------------------------------
    [[nodiscard]] bool SystemResolver() const;
    [[nodiscard]] dns::DecodeOptions DecodeOptionsNow() const;
    void ReceiveDatagram(std::span<const uint8_t> message);
    void ReceiveStream(std::span<const uint8_t> chunk);
    // Shows what one message added: text, rows, Address view rows and results-file lines.
    void ShowDecoded(const dns::DecodedReply& reply);
    void ShowResolverOutput(const query::ResolverOutput& output);
    // Text for the pane, and for the results file when its output type is "Text File".
    void ShowText(std::string_view text);
    void AddAddressRow(const std::string& address, const std::string& name);
    void OnResolverReply(const hostent* host, int error);
    // Reports an unknown "Type Of Search" of a command line into the pane and the results file.
    void ReportTypeError();
    [[nodiscard]] uint16_t NewQueryId();

    // ---- Views, settings, menus, saving (NSLookUpViewPanes.cpp) --------------------------------
    void CreateLists();
    void LoadColumns();
    void SaveColumns(bool maximized);
    void ShowView(int view);
    void ApplyGridLines();
    void FillTypeBox();
    void SelectType(const std::string& typeOfSearch);
    // The type box's choice changed: the resolver entry disables the server box and shows
    // "Default DNS Server" in it; any other entry re-enables and empties a disabled one.
    void OnTypeChanged();
    void EnableServerBox(bool running);
    void GetLocalInfo();
    void SaveLists();
    [[nodiscard]] query::NSLookUpHeaderInfo HeaderInfo() const;

    bool m_loaded = false; // settings are written back only after they were read
    bool m_verbose = false;
    bool m_recursionDesired = true;
    bool m_gridLines = false;
    int m_view = query::kNormalView;
    std::string m_typeOfSearch = dns::kSystemResolverSearch;
    // An unknown "Type Of Search" of the last command line; reported by the next run, which ends.
    std::string m_typeError;

    // The current query.
    uint16_t m_queryId = 0;
    bool m_resolverQuery = false; // asked the system resolver, whose reply ends the query
    bool m_tcpRetry = false;      // the UDP answer came back truncated: asking again over TCP
    bool m_answered = false;      // the reply (or the whole zone) has been shown
    std::optional<dns::ZoneTransfer> m_zone;
    dns::TcpReplyBuffer m_stream;
    size_t m_streamBytes = 0;
    std::string m_delimited; // results-file lines for "Semicolon Delimited File" / "Hosts File"
    dns::AddressList m_addresses;

    std::mt19937 m_random;
};
