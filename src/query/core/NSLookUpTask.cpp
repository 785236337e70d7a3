// NSLookUp: settings, task keys, header lines, column widths and the system-resolver texts.
#include "query/core/NSLookUpTask.h"

#include "platform/CommandLine.h"
#include "platform/TraceFormat.h"
#include "platform/Text.h"
#include "query/core/DnsTypes.h"
#include "query/core/TextClients.h"

namespace query {

namespace {

constexpr const char* kSection = "NSLookUp";
constexpr int kMaxColumnWidth = 10000;

std::string Line(const char* label, std::string_view value) {
    return platform::Format("%s: %.*s", label, static_cast<int>(value.size()), value.data());
}

std::string Joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}

} // namespace

int NextView(int view) {
    return view == kNormalView ? kListView : view == kListView ? kAddressView : kNormalView;
}

NSLookUpSettings LoadNSLookUpSettings(const platform::ISettings& settings) {
    NSLookUpSettings s;
    s.hostList = settings.GetString(kSection, "Host List", "");
    s.queryList = settings.GetString(kSection, "Query List", "");
    s.typeOfSearch = settings.GetString(kSection, "Type Of Search", dns::kSystemResolverSearch);
    // A stored type the table does not know (an older or edited value) falls back to the default
    // rather than leaving the drop-down list without a choice.
    if (!dns::FindSearchType(s.typeOfSearch)) s.typeOfSearch = dns::kSystemResolverSearch;
    s.verbose = settings.GetInt(kSection, "Verbose", 0) != 0;
    s.clearOutput = settings.GetInt(kSection, "Clear Output", 1) != 0;
    s.sessionHeader = settings.GetInt(kSection, "Session Header", 1) != 0;
    s.protocol = settings.GetString(kSection, "Protocol", "UDP");
    s.recursionDesired = settings.GetInt(kSection, "Recursion Desired", 1) != 0;
    s.gridLines = settings.GetInt(kSection, "Grid Lines", 0) != 0;
    s.view = settings.GetInt(kSection, "View", kNormalView);
    if (s.view < kNormalView || s.view > kAddressView) s.view = kNormalView;
    return s;
}

void SaveNSLookUpSettings(platform::ISettings& settings, const NSLookUpSettings& s) {
    settings.WriteString(kSection, "Host List", s.hostList);
    settings.WriteString(kSection, "Query List", s.queryList);
    settings.WriteString(kSection, "Type Of Search", s.typeOfSearch);
    settings.WriteInt(kSection, "Verbose", s.verbose ? 1 : 0);
    settings.WriteInt(kSection, "Clear Output", s.clearOutput ? 1 : 0);
    settings.WriteInt(kSection, "Session Header", s.sessionHeader ? 1 : 0);
    settings.WriteString(kSection, "Protocol", s.protocol);
    settings.WriteInt(kSection, "Recursion Desired", s.recursionDesired ? 1 : 0);
    settings.WriteInt(kSection, "Grid Lines", s.gridLines ? 1 : 0);
    settings.WriteInt(kSection, "View", s.view);
}

std::vector<int> ParseColumnWidths(std::string_view text, std::string_view defaults) {
    auto split = [](std::string_view s) {
        std::vector<std::string_view> parts;
        while (!s.empty()) {
            size_t semi = s.find(';');
            parts.push_back(s.substr(0, semi));
            if (semi == std::string_view::npos) break;
            s.remove_prefix(semi + 1);
        }
        return parts;
    };
    auto number = [](std::string_view s) -> std::optional<int> {
        s = platform::Trim(s);
        if (s.empty() || s.size() > 6) return std::nullopt;
        int v = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        if (v == 0 || v > kMaxColumnWidth) return std::nullopt;
        return v;
    };
    const auto fallback = split(defaults);
    const auto given = split(text);
    std::vector<int> widths;
    for (size_t i = 0; i < fallback.size(); ++i) {
        std::optional<int> w = i < given.size() ? number(given[i]) : std::nullopt;
        widths.push_back(w ? *w : number(fallback[i]).value_or(100));
    }
    return widths;
}

NSLookUpTask ParseNSLookUpTask(std::string_view commandLine) {
    NSLookUpTask t;
    t.server = platform::FilterCommandLine(commandLine, "Server");
    t.query = platform::FilterCommandLine(commandLine, "Query");
    t.typeOfSearch = platform::FilterCommandLine(commandLine, "Type Of Search");
    t.protocol = platform::FilterCommandLine(commandLine, "Protocol");
    t.verbose = TaskFlag(commandLine, "Verbose");
    t.clearOutput = TaskFlag(commandLine, "Clear Output");
    t.sessionHeader = TaskFlag(commandLine, "Session Header");
    return t;
}

bool IsSystemResolverSearch(std::string_view typeOfSearch) {
    return typeOfSearch == dns::kSystemResolverSearch;
}

std::string EffectiveProtocol(std::string_view typeOfSearch, std::string_view protocol) {
    if (dns::IsZoneTransferSearch(typeOfSearch)) return "TCP";
    return std::string(protocol);
}

std::string NSLookUpFileHeader(const std::tm& now, std::string_view title, const NSLookUpHeaderInfo& info) {
    std::string out = platform::FileHeader(now, title);
    if (title == "Hosts File") return out;
    const bool resolver = IsSystemResolverSearch(info.typeOfSearch);
    if (!resolver) out += Line("Server", info.server) + "\r\n";
    out += Line("Query", info.query) + "\r\n";
    out += Line("Type of Search", info.typeOfSearch) + "\r\n";
    if (!resolver) {
        out += Line("Protocol", info.protocol) + "\r\n";
        out += Line("Verbose", YesNo(info.verbose)) + "\r\n";
        out += Line("Recursion Desired", YesNo(info.recursionDesired)) + "\r\n";
    }
    out += "\r\n";
    if (info.view == kAddressView && title == "Semicolon Delimited File") out += "Address;Hostname;\r\n";
    return out;
}

std::vector<std::string> NSLookUpPrintHeader(const NSLookUpHeaderInfo& info) {
    return {Line("Server", info.server),
            Line("Query", info.query),
            Line("Type of Search", info.typeOfSearch),
            Line("Protocol", info.protocol),
            Line("Verbose", YesNo(info.verbose)),
            Line("Recursion Desired", YesNo(info.recursionDesired))};
}

ResolverOutput FormatResolverAnswer(const ResolverAnswer& a, dns::DelimitedOutput output) {
    ResolverOutput out;
    out.text = "Hostname: " + a.officialName + "\r\n";
    for (const auto& address : a.addresses)
        out.text += "IP Address: " + address + "\r\n";
    for (const auto& alias : a.aliases)
        out.text += "Alias: " + alias + "\r\n";
    const std::string addresses = Joined(a.addresses, ", ");
    out.row = {std::string("<") + kDefaultDnsServer + ">", a.officialName, "A", addresses};
    out.addressRow = {addresses, a.officialName};
    if (output == dns::DelimitedOutput::Semicolon)
        out.delimited =
            platform::Format("%s;%s;A;%s\r\n", kDefaultDnsServer, a.officialName.c_str(), addresses.c_str());
    else if (output == dns::DelimitedOutput::Hosts)
        out.delimited = platform::Format("%-25s%s\r\n", addresses.c_str(), a.officialName.c_str());
    return out;
}

ResolverOutput FormatResolverFailure(std::string_view query, bool reverse, dns::DelimitedOutput output) {
    ResolverOutput out;
    const std::string q(query);
    out.text = reverse ? "Hostname: Unavailable\r\nIP Address: " + q + "\r\n"
                       : "Hostname: " + q + "\r\nIP Address: Unavailable\r\n";
    out.row = {std::string("<") + kDefaultDnsServer + ">", q, "A", "Unavailable"};
    out.addressRow = {"Unavailable", q};
    if (output == dns::DelimitedOutput::Semicolon)
        out.delimited = platform::Format("%s;%s;A;Unavailable\r\n", kDefaultDnsServer, q.c_str());
    return out;
}

} // namespace query
