// The NSLookUp client without a socket: its settings, task keys, the lines above a results file or
// a printed page, the column widths of its two lists, and the texts of the system-resolver mode
// ("Use Winsock Function GetHostByX"). The DNS messages themselves are in DnsQuery/DnsText.
#pragma once

#include "platform/Settings.h"
#include "query/core/DnsText.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace query {

inline constexpr int kDnsPort = 53;

// The three views of the client.
enum NSLookUpViewKind : int {
    kNormalView = 1,  // the text pane
    kListView = 2,    // one row per record
    kAddressView = 3, // one row per address with its host names
};
// The "Views" button steps 1, 2, 3, 1; anything else starts again at the Normal view.
[[nodiscard]] int NextView(int view);

inline constexpr const char* kListColumnsDefault = "150;150;100;199;";
inline constexpr const char* kAddressColumnsDefault = "300;299;";

// Registry section "NSLookUp".
struct NSLookUpSettings {
    std::string hostList;
    std::string queryList;
    std::string typeOfSearch = "Use Winsock Function GetHostByX";
    bool verbose = false;
    bool clearOutput = true;
    bool sessionHeader = true;
    std::string protocol = "UDP";
    bool recursionDesired = true;
    bool gridLines = false;
    int view = kNormalView; // 1 to 3; a stored value outside reads as the Normal view
};
[[nodiscard]] NSLookUpSettings LoadNSLookUpSettings(const platform::ISettings& settings);
void SaveNSLookUpSettings(platform::ISettings& settings, const NSLookUpSettings& s);

// Column widths, kept under "Columns 1" (the record list) or "Columns 2" (the address list) with
// clientframe::ColumnsKey: numbers each closed by ";". A missing, empty, negative or absurd entry
// takes the default's width, so a damaged value can never make a column vanish or swallow the screen.
[[nodiscard]] std::vector<int> ParseColumnWidths(std::string_view text, std::string_view defaults);

// The client's own task keys; an absent key leaves its setting as it is. "Type Of Search" is taken
// as given: the view checks it with dns::ValidateTypeOfSearch.
struct NSLookUpTask {
    std::optional<std::string> server;
    std::optional<std::string> query;
    std::optional<std::string> typeOfSearch;
    std::optional<std::string> protocol;
    std::optional<bool> verbose;
    std::optional<bool> clearOutput;
    std::optional<bool> sessionHeader;
};
[[nodiscard]] NSLookUpTask ParseNSLookUpTask(std::string_view commandLine);

// What the results-file header and the printed page show.
struct NSLookUpHeaderInfo {
    std::string server;
    std::string query;
    std::string typeOfSearch;
    std::string protocol; // as the query uses it (a zone transfer always goes over TCP)
    bool verbose = false;
    bool recursionDesired = true;
    int view = kNormalView;
};
// The common header with `title`, then (except for "Hosts File") the client's lines and an empty
// line; the Address view's semicolon file adds its column line "Address;Hostname;".
[[nodiscard]] std::string NSLookUpFileHeader(const std::tm& now, std::string_view title,
                                             const NSLookUpHeaderInfo& info);
[[nodiscard]] std::vector<std::string> NSLookUpPrintHeader(const NSLookUpHeaderInfo& info);

// The query a zone transfer or the system resolver needs goes over TCP / no socket at all.
[[nodiscard]] bool IsSystemResolverSearch(std::string_view typeOfSearch);
// The protocol a query of this type uses: a zone transfer always TCP, else the chosen one.
[[nodiscard]] std::string EffectiveProtocol(std::string_view typeOfSearch, std::string_view protocol);

// ---- System-resolver mode ------------------------------------------------------------------------

inline constexpr const char* kDefaultDnsServer = "Default DNS Server";

// A resolver answer: the official name, its IPv4 addresses (dotted) and aliases.
struct ResolverAnswer {
    std::string officialName;
    std::vector<std::string> addresses;
    std::vector<std::string> aliases;
};

// What one resolver answer adds to each output.
struct ResolverOutput {
    std::string text;
    dns::RecordRow row;
    dns::AddressRow addressRow;
    std::string delimited; // results-file lines for the task's output type
};
[[nodiscard]] ResolverOutput FormatResolverAnswer(const ResolverAnswer& answer, dns::DelimitedOutput output);
// A failed lookup of `query`; `reverse` when the query was a dotted address.
[[nodiscard]] ResolverOutput FormatResolverFailure(std::string_view query, bool reverse,
                                                   dns::DelimitedOutput output);

} // namespace query
