// The NSLookUp client's queries: the DNS message over UDP or TCP (the switch to TCP for a truncated
// answer, zone transfers), the reply-ID rule, the system-resolver mode, task keys and the results
// file. Views, settings, menus and saving are in NSLookUpViewPanes.cpp.
#include "query/NSLookUpView.h"

#include "framework/FileWrite.h"
#include "framework/SystemTime.h"
#include "clientframe/core/ClientKinds.h"
#include "platform/Text.h"
#include "query/core/DnsTypes.h"

#include <cstring>

namespace {

std::span<const uint8_t> Bytes(const char* data, int length) {
    return {reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(length > 0 ? length : 0)};
}

} // namespace

CNSLookUpView::CNSLookUpView() : CSocketView(clientframe::kNSLookUp) {
    SetProtocolChoice(true);
    SetProtocol("UDP");
    std::random_device device;
    std::seed_seq seed{device(), device(), static_cast<unsigned>(GetTickCount()),
                       static_cast<unsigned>(GetCurrentThreadId())};
    m_random.seed(seed);
}

CNSLookUpView::~CNSLookUpView() {
    Destroy();
}

uint16_t CNSLookUpView::NewQueryId() {
    // A reply is only taken when it carries this ID: a predictable one would let a stranger's
    // datagram pass for the answer.
    return static_cast<uint16_t>(m_random() & 0xFFFFu);
}

bool CNSLookUpView::SystemResolver() const {
    return query::IsSystemResolverSearch(m_typeOfSearch);
}

bool CNSLookUpView::UsesUdp() const {
    if (m_tcpRetry || dns::IsZoneTransferSearch(m_typeOfSearch)) return false;
    return CSocketView::UsesUdp();
}

dns::DecodeOptions CNSLookUpView::DecodeOptionsNow() const {
    dns::DecodeOptions o;
    o.verbose = m_verbose;
    o.server = CurrentHost();
    o.delimited = dns::DelimitedOutputFor(OutputType());
    return o;
}

// ---------------------------------------------------------------------------------------------
// Run

void CNSLookUpView::Go() {
    if (IsRunning()) return;
    std::string type = FieldText(clientframe::kTypeOfSearchField);
    if (!type.empty()) m_typeOfSearch = type;
    if (SystemResolver()) {
        SetFieldText(clientframe::kServerField, query::kDefaultDnsServer);
    } else {
        ReadHostBox();
    }
    RememberFieldText(clientframe::kQueryField, FieldText(clientframe::kQueryField));
    SetDefaultPort(query::kDnsPort);
    // The Address view's rows follow the list the run starts with.
    if (ClearOutputOnGo()) m_addresses.Clear();
    CSocketView::Go();
}

bool CNSLookUpView::OnPrepareNextQuery(bool first) {
    if (first && !m_typeError.empty()) {
        ReportTypeError();
        return false; // the run ends at once, as an unattended run does after its last query
    }
    return CSocketView::OnPrepareNextQuery(first);
}

void CNSLookUpView::ReportTypeError() {
    std::string line = m_typeError + "\r\n";
    if (TextPane() && !TextPane()->EndsWithLineEnd()) line = "\r\n" + line;
    AppendOutput(line);
    WriteSessionText(line);
    m_typeError.clear(); // said once; the type box's own entry applies to the next run
}

void CNSLookUpView::OnStartQuery() {
    m_delimited.clear();
    m_zone.reset();
    m_stream.Clear();
    m_streamBytes = 0;
    m_tcpRetry = false;
    m_answered = false;
    m_resolverQuery = SystemResolver();
    if (!m_resolverQuery) {
        if (dns::IsZoneTransferSearch(m_typeOfSearch)) m_zone.emplace();
        CSocketView::OnStartQuery();
        return;
    }
    BeginQuery();
    const std::string& q = CurrentQuery();
    SetStatusText("Resolving " + q);
    if (dns::ParseDottedAddress(q)) {
        if (GetHostByAddr(inet_addr(q.c_str())) != 0)
            ReportSocketError("WSAAsyncGetHostByAddr",
                              LastLookupError() ? LastLookupError() : WSAGetLastError());
    } else if (GetHostByName(q) != 0) {
        ReportSocketError("WSAAsyncGetHostByName", LastLookupError() ? LastLookupError() : WSAGetLastError());
    }
}

void CNSLookUpView::OnEndQuery() {
    if (!m_resolverQuery && !m_answered && !QueryIsUdp() && QueryConnected()) {
        // Say how a query over TCP ended without its whole reply, instead of leaving a silently
        // incomplete answer; a socket error or the silence line has said it already.
        const auto bytes = static_cast<unsigned long long>(m_streamBytes);
        if (m_zone && m_zone->Messages() > 0)
            ShowText(
                platform::Format("- The zone transfer ended before its closing SOA record (%u records)\r\n",
                                 m_zone->Records()));
        else if (StopRequested())
            ShowText(bytes > 0 ? platform::Format(
                                     "- Stopped after %llu bytes, before the reply was complete\r\n", bytes)
                               : std::string("- Stopped before the server replied\r\n"));
        else if (QueryEndExplained()) {
        } else if (bytes > 0)
            ShowText(platform::Format(
                "- The connection closed after %llu bytes, before the reply was complete\r\n", bytes));
        else
            ShowText("- The server closed the connection without sending a reply\r\n");
    }
    if (!m_delimited.empty() && dns::DelimitedOutputFor(OutputType()) != dns::DelimitedOutput::None)
        WriteResults(m_delimited);
    m_delimited.clear();
    CSocketView::OnEndQuery();
}

// ---------------------------------------------------------------------------------------------
// DNS messages

int CNSLookUpView::OnSend(char* out) {
    if (m_resolverQuery) return -1;
    m_queryId = NewQueryId();
    dns::QueryRequest request;
    request.id = m_queryId;
    request.name = CurrentQuery();
    request.typeOfSearch = m_typeOfSearch;
    request.recursionDesired = m_recursionDesired;
    request.tcp = !QueryIsUdp();
    dns::BuiltQuery built = dns::BuildQuery(request);
    if (built.error != dns::QueryError::None) {
        if (built.error == dns::QueryError::UndefinedType)
            ShowError(built.errorText); // a message box only where someone can answer it
        else
            ShowText(built.errorText + "\r\n");
        m_answered = true;
        FinishQuery();
        return -1;
    }
    std::memcpy(out, built.bytes.data(), built.bytes.size());
    return static_cast<int>(built.bytes.size());
}

void CNSLookUpView::OnReceive(int length, const char* data) {
    if (length <= 0 || !data || m_answered) return;
    if (QueryIsUdp())
        ReceiveDatagram(Bytes(data, length));
    else
        ReceiveStream(Bytes(data, length));
}

void CNSLookUpView::ReceiveDatagram(std::span<const uint8_t> message) {
    switch (dns::MatchReply(message, m_queryId)) {
    case dns::ReplyMatch::Ours:
        break;
    case dns::ReplyMatch::TooShort:
        KeepWaiting(); // not a DNS message at all
        return;
    case dns::ReplyMatch::OtherId:
        KeepWaiting();
        SetStatusText(platform::Format("Ignored a reply with ID %u, waiting for ID %u",
                                       (unsigned{message[0]} << 8) | message[1], unsigned{m_queryId}));
        return;
    }
    dns::Header header;
    if (dns::ParseHeader(message, header) && header.truncated && !m_tcpRetry) {
        // The server had more than fits a datagram: ask again over TCP rather than show a part of
        // the answer as if it were all of it.
        m_tcpRetry = true;
        SetStatusText("The answer was truncated, asking again over TCP");
        ReopenSocket();
        return;
    }
    m_answered = true;
    ShowDecoded(dns::DecodeReply(message, DecodeOptionsNow()));
}

void CNSLookUpView::ReceiveStream(std::span<const uint8_t> chunk) {
    if (!m_stream.Append(chunk)) {
        m_answered = true;
        ShowError(dns::kReceiveBufferErrorText);
        FinishQuery();
        return;
    }
    m_streamBytes += chunk.size();
    std::vector<uint8_t> message;
    while (m_stream.TakeMessage(message)) {
        // Messages that are not ours (too short, another ID) are passed over; the stream goes on.
        if (dns::MatchReply(message, m_queryId) != dns::ReplyMatch::Ours) continue;
        if (m_zone) {
            dns::DecodedReply reply = m_zone->Feed(message, DecodeOptionsNow());
            ShowDecoded(reply);
            if (!reply.finished) continue;
        } else {
            ShowDecoded(dns::DecodeReply(message, DecodeOptionsNow()));
        }
        m_answered = true;
        FinishQuery();
        return;
    }
    if (m_stream.Size() > 0) SetStatusText(dns::ReceivingStatusText(m_streamBytes));
}

bool CNSLookUpView::ResultsTakeSessionText() const {
    return dns::DelimitedOutputFor(OutputType()) == dns::DelimitedOutput::None;
}

void CNSLookUpView::ShowText(std::string_view text) {
    if (text.empty()) return;
    const bool textFile = dns::DelimitedOutputFor(OutputType()) == dns::DelimitedOutput::None;
    if (m_zone)
        ShowParsedText(text, textFile); // a transfer's records: all of them, however many
    else if (textFile)
        ShowReceivedText(text); // the pane and a "Text File" results file
    else
        AppendOutput(text);
}

void CNSLookUpView::AddAddressRow(const std::string& address, const std::string& name) {
    dns::AddressList::Update u = m_addresses.Add(address, name);
    clientframe::CReportList* list = ReportList(2);
    if (!list || !u.changed) return;
    const std::string& names = m_addresses.Rows()[u.row].hostnames;
    if (u.added && u.row == list->RowCount())
        list->AppendRow({address, names});
    else if (u.row < list->RowCount())
        list->SetCell(u.row, 1, names);
}

void CNSLookUpView::ShowDecoded(const dns::DecodedReply& reply) {
    if (reply.ignored) return;
    ShowText(reply.text);
    if (clientframe::CReportList* list = ReportList(1))
        for (const auto& row : reply.rows)
            list->AppendRow({row.server, row.name, row.type, row.data});
    for (const auto& a : reply.addresses)
        AddAddressRow(a.address, a.name);
    m_delimited += reply.delimited;
}

// ---------------------------------------------------------------------------------------------
// System resolver

void CNSLookUpView::ShowResolverOutput(const query::ResolverOutput& out) {
    ShowText(out.text);
    if (clientframe::CReportList* list = ReportList(1))
        list->AppendRow({out.row.server, out.row.name, out.row.type, out.row.data});
    AddAddressRow(out.addressRow.address, out.addressRow.hostnames);
    m_delimited += out.delimited;
}

void CNSLookUpView::OnResolverReply(const hostent* host, int error) {
    const dns::DelimitedOutput output = dns::DelimitedOutputFor(OutputType());
    const bool reverse = dns::ParseDottedAddress(CurrentQuery()).has_value();
    if (error || !host || !host->h_name) {
        ShowResolverOutput(query::FormatResolverFailure(CurrentQuery(), reverse, output));
    } else {
        query::ResolverAnswer answer;
        answer.officialName = host->h_name;
        if (host->h_addrtype == AF_INET && host->h_length == 4 && host->h_addr_list)
            for (char** a = host->h_addr_list; *a; ++a) {
                const auto* b = reinterpret_cast<const uint8_t*>(*a);
                answer.addresses.push_back(platform::Format("%u.%u.%u.%u", b[0], b[1], b[2], b[3]));
            }
        if (host->h_aliases)
            for (char** alias = host->h_aliases; *alias; ++alias)
                answer.aliases.emplace_back(*alias);
        ShowResolverOutput(query::FormatResolverAnswer(answer, output));
    }
    m_answered = true;
    FinishQuery();
}

void CNSLookUpView::OnHostByName(const hostent* host, int error) {
    if (m_resolverQuery)
        OnResolverReply(host, error);
    else
        CSocketView::OnHostByName(host, error); // the name server's address
}

void CNSLookUpView::OnHostByAddr(const hostent* host, int error) {
    if (m_resolverQuery) OnResolverReply(host, error);
}

// ---------------------------------------------------------------------------------------------
// Task parameters and the results file

void CNSLookUpView::ProcessCommandLine(const std::string& commandLine) {
    CSocketView::ProcessCommandLine(commandLine); // the base fills "Server" and "Query" too
    query::NSLookUpTask task = query::ParseNSLookUpTask(commandLine);
    if (task.typeOfSearch) {
        // A hidden or scheduled client cannot answer a message box: an unknown type is reported
        // in the output (and the results file) by the run, which then ends.
        dns::SearchTypeCheck check = dns::ValidateTypeOfSearch(*task.typeOfSearch);
        if (check.index) {
            m_typeError.clear();
            SelectType(dns::kSearchTypes[*check.index].displayName);
        } else {
            m_typeError = check.error;
        }
    }
    if (task.protocol) SetProtocol(*task.protocol);
    if (task.verbose) m_verbose = *task.verbose;
    if (task.clearOutput) SetClearOutputOnGo(*task.clearOutput);
    if (task.sessionHeader) SetSessionHeader(*task.sessionHeader);
    if (ActivateFlag())
        Go();
    else if (!m_typeError.empty())
        ReportTypeError();
}

query::NSLookUpHeaderInfo CNSLookUpView::HeaderInfo() const {
    query::NSLookUpHeaderInfo info;
    info.server = FieldText(clientframe::kServerField);
    info.query = FieldText(clientframe::kQueryField);
    info.typeOfSearch = m_typeOfSearch;
    info.protocol = query::EffectiveProtocol(m_typeOfSearch, Protocol());
    info.verbose = m_verbose;
    info.recursionDesired = m_recursionDesired;
    info.view = m_view;
    return info;
}

std::vector<std::string> CNSLookUpView::PrintHeaderLines() {
    auto lines = query::NSLookUpPrintHeader(HeaderInfo());
    lines.emplace_back();
    return lines;
}

bool CNSLookUpView::WriteFileHeader(HANDLE file, std::string_view title) {
    return fw::WriteAll(file, query::NSLookUpFileHeader(fw::LocalTimeNow(), title, HeaderInfo()));
}
