#include "query/core/DnsTypes.h"

#include "platform/Text.h"

namespace dns {

const std::array<SearchType, kSearchTypeCount> kSearchTypes = {{
    {kSystemResolverSearch, 0},
    {"A - Address", kTypeA},
    {"AAAA - IPv6 address", kTypeAAAA},
    {"ALL - All records", kTypeALL},
    {kZoneTransferSearch, kTypeAXFR},
    {"CNAME - Canonical name for an alias", kTypeCNAME},
    {"HINFO - Host information", kTypeHINFO},
    {"MAILB - Mailbox related records", kTypeMAILB},
    {"MB - Mailbox domain name", kTypeMB},
    {"MG - Mail group member", kTypeMG},
    {"MINFO - Mailbox or mail list information", kTypeMINFO},
    {"MR - Mail rename domain name", kTypeMR},
    {"MX - Mail exchange", kTypeMX},
    {"NS - Authoritative name server", kTypeNS},
    {"PTR - Domain name pointer", kTypePTR},
    {"RP - Responsible Person", kTypeRP},
    {"SOA - Start of a zone of authority", kTypeSOA},
    {"TXT - Text strings", kTypeTXT},
    {"WKS - Well known service description", kTypeWKS},
}};

namespace {

// The mnemonic is the display name up to its first space.
std::string_view MnemonicOf(const SearchType& t) {
    std::string_view name = t.displayName;
    return name.substr(0, name.find(' '));
}

} // namespace

std::optional<size_t> FindSearchType(std::string_view displayName) {
    for (size_t i = 0; i < kSearchTypes.size(); ++i)
        if (displayName == kSearchTypes[i].displayName) return i;
    return std::nullopt;
}

bool IsZoneTransferSearch(std::string_view displayName) {
    return displayName.starts_with("AXFR");
}

std::optional<std::string_view> TypeMnemonic(uint16_t type) {
    if (type == 0) return std::nullopt; // the system-resolver entry names no record type
    for (const auto& t : kSearchTypes)
        if (t.qtype == type) return MnemonicOf(t);
    return std::nullopt;
}

std::string RecordTypeName(uint16_t type) {
    if (auto m = TypeMnemonic(type)) return std::string(*m);
    return platform::Format("UNDEFINED (%u)", static_cast<unsigned>(type));
}

std::string QuestionTypeName(uint16_t type) {
    if (auto m = TypeMnemonic(type)) return std::string(*m);
    return "UNDEFINED";
}

SearchTypeCheck ValidateTypeOfSearch(std::string_view value) {
    SearchTypeCheck check;
    check.index = FindSearchType(value);
    if (check.index) return check;
    // A hand-written task often names the record type alone ("MX") or changes the letter case;
    // point at the entry that was probably meant rather than guessing silently.
    std::string_view trimmed = platform::Trim(value);
    std::string_view hint;
    for (const auto& t : kSearchTypes) {
        if (t.qtype == 0) continue;
        if (platform::EqualsNoCase(trimmed, MnemonicOf(t)) ||
            platform::EqualsNoCase(trimmed, t.displayName)) {
            hint = t.displayName;
            break;
        }
    }
    std::string shown(value);
    check.error = platform::Format("Unknown Type Of Search \"%s\"", shown.c_str());
    if (!hint.empty()) check.error += platform::Format(" (did you mean \"%s\"?)", std::string(hint).c_str());
    return check;
}

const char* OpcodeName(unsigned opcode) {
    switch (opcode) {
    case 0:
        return "QUERY";
    case 1:
        return "IQUERY";
    case 2:
        return "STATUS";
    default:
        return "UNDEFINED";
    }
}

const char* RcodeName(unsigned rcode) {
    switch (rcode) {
    case 0:
        return "NO ERROR";
    case 1:
        return "FORMAT ERROR";
    case 2:
        return "SERVER FAILURE";
    case 3:
        return "NAME ERROR";
    case 4:
        return "NOT IMPLEMENTED";
    case 5:
        return "REFUSED";
    default:
        return "UNDEFINED ERROR";
    }
}

const char* RcodeText(unsigned rcode) {
    switch (rcode) {
    case 1:
        return "- RCODE=FORMAT ERROR: The name server was unable to interpret the query\r\n";
    case 2:
        return "- RCODE=SERVER FAILURE: The name server was unable to process this query due to a problem "
               "with the name server\r\n";
    case 3:
        return "- RCODE=NAME ERROR: The domain name referenced in the query does not exist\r\n";
    case 4:
        return "- RCODE=NOT IMPLEMENTED: The name server does not support the requested kind of query\r\n";
    case 5:
        return "- RCODE=REFUSED: The name server refuses to perform the specified operation\r\n";
    default:
        return "- RCODE=UNDEFINED ERROR\r\n";
    }
}

std::string FormatTTL(uint32_t seconds, bool verbose) {
    struct Unit {
        uint32_t seconds;
        const char* longName;
        const char* shortName;
    };
    static constexpr Unit kUnits[] = {
        {86400, " Day", "d"}, {3600, " Hour", "h"}, {60, " Minute", "m"}, {1, " Second", "s"}};
    std::string out;
    uint32_t rest = seconds;
    for (const auto& u : kUnits) {
        uint32_t n = rest / u.seconds;
        rest %= u.seconds;
        if (n == 0) continue;
        if (verbose && !out.empty()) out += ' ';
        out += std::to_string(n);
        out += verbose ? u.longName : u.shortName;
        if (verbose && n > 1) out += 's';
    }
    return out;
}

} // namespace dns
