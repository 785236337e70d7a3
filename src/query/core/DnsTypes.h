// The NSLookUp type-of-search table and the small texts shared by the DNS query builder and the reply
// decoder: record type mnemonics, RCODE texts, time spans. Pure functions, callable from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dns {

// Record types the program names or decodes (RFC 1035, RFC 3596).
enum RecordType : uint16_t {
    kTypeA = 1,
    kTypeNS = 2,
    kTypeCNAME = 5,
    kTypeSOA = 6,
    kTypeMB = 7,
    kTypeMG = 8,
    kTypeMR = 9,
    kTypeWKS = 11,
    kTypePTR = 12,
    kTypeHINFO = 13,
    kTypeMINFO = 14,
    kTypeMX = 15,
    kTypeTXT = 16,
    kTypeRP = 17,
    kTypeAAAA = 28,
    kTypeAXFR = 252,
    kTypeMAILB = 253,
    kTypeALL = 255,
};

struct SearchType {
    const char* displayName;
    uint16_t qtype; // 0 for the system-resolver entry, which sends no DNS message
};

inline constexpr size_t kSearchTypeCount = 19;
// The entries of the "Type of Search" drop-down, in the order the list shows them. Entry 0 asks the
// system resolver instead of a name server.
extern const std::array<SearchType, kSearchTypeCount> kSearchTypes;

inline constexpr const char* kSystemResolverSearch = "Use Winsock Function GetHostByX";
inline constexpr const char* kZoneTransferSearch = "AXFR - Transfer of an entire zone";

// Index of the entry whose display name equals the text exactly, or nullopt.
[[nodiscard]] std::optional<size_t> FindSearchType(std::string_view displayName);

// True for the zone transfer entry (and anything else that begins with "AXFR").
[[nodiscard]] bool IsZoneTransferSearch(std::string_view displayName);

// The mnemonic of a record type as the table names it ("MX"), or nullopt for a type it does not name.
[[nodiscard]] std::optional<std::string_view> TypeMnemonic(uint16_t type);
// Mnemonic, or "UNDEFINED (%d)" with the number: how a record's type is written.
[[nodiscard]] std::string RecordTypeName(uint16_t type);
// Mnemonic, or "UNDEFINED": how a question's QTYPE is written.
[[nodiscard]] std::string QuestionTypeName(uint16_t type);

// Outcome of checking a "Type Of Search" value handed in by a command line. A hidden or scheduled
// run cannot answer a message box, so an unknown value becomes a text the caller writes to its
// output (and results file) before ending the run.
struct SearchTypeCheck {
    std::optional<size_t> index; // set when the value is a display name of the table
    std::string error;           // set otherwise; one line without line end
};
[[nodiscard]] SearchTypeCheck ValidateTypeOfSearch(std::string_view value);

// Opcode and RCODE names of the verbose header ("QUERY", "NAME ERROR", ...).
[[nodiscard]] const char* OpcodeName(unsigned opcode);
[[nodiscard]] const char* RcodeName(unsigned rcode);
// The explanatory line of a non-zero RCODE, "- RCODE=...\r\n".
[[nodiscard]] const char* RcodeText(unsigned rcode);

// A span of seconds as days, hours, minutes and seconds, leaving out zero parts: verbose
// "1 Day 2 Hours 5 Seconds", compact "1d2h5s". Zero gives an empty text.
[[nodiscard]] std::string FormatTTL(uint32_t seconds, bool verbose);

} // namespace dns
