// Text forms of DNS replies for the NSLookUp client: the output pane text (verbose or compact), the
// rows of the record list, the Address view updates and the lines of the semicolon-delimited and
// hosts-file results. Also the state of a zone transfer spread over several TCP messages.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "query/core/DnsMessage.h"

namespace dns {

// Which results-file lines decoding adds, from the task's "Output Type".
enum class DelimitedOutput {
    None,      // "Text File" (the pane text goes to the file) or no file
    Semicolon, // "Semicolon Delimited File"
    Hosts,     // "Hosts File": A records only
};
[[nodiscard]] DelimitedOutput DelimitedOutputFor(std::string_view outputType);

struct DecodeOptions {
    bool verbose = false;
    std::string server; // Server column of the record list
    DelimitedOutput delimited = DelimitedOutput::None;
};

// One row of the List view.
struct RecordRow {
    std::string server, name, type, data;
};

// An A record seen in a reply: the Address view adds the name to the row of the address.
struct AddressName {
    std::string address, name;
};

// What one record adds to each output.
struct RecordOutput {
    std::string text; // verbose lines, or one compact line
    RecordRow row;
    std::string delimitedLine;          // empty when the output type adds nothing for this record
    std::optional<AddressName> address; // A records
};
[[nodiscard]] RecordOutput FormatRecord(const Record& record, const DecodeOptions& options);

// Dotted decimal of the first four bytes; 16-bit groups in upper-case hexadecimal joined by ":".
[[nodiscard]] std::string Ipv4Text(std::span<const uint8_t, 4> bytes);
[[nodiscard]] std::string Ipv6Text(std::span<const uint8_t, 16> bytes);

// Everything one received message adds to the outputs, in order.
struct DecodedReply {
    std::string text;
    std::vector<RecordRow> rows;
    std::string delimited; // results-file lines, CR LF each
    std::vector<AddressName> addresses;
    uint16_t lastType = 0;        // type of the last record decoded, 0 when none
    bool ignored = false;         // under 12 bytes: nothing was written
    bool failed = false;          // a malformed or cut-short message; an error line was written
    bool serverTruncated = false; // TC: the full answer needs TCP
    bool finished = true;         // the query has its answer (a zone transfer may need more messages)
};

// Decodes the reply to an ordinary query: verbose header and question, section titles, each record,
// and a closing error line when the message is malformed or cut short.
[[nodiscard]] DecodedReply DecodeReply(std::span<const uint8_t> message, const DecodeOptions& options);

// A zone transfer arrives as a series of TCP messages, each with one or many records, starting and
// ending with the zone's SOA record. Feed each message in turn until finished is set.
class ZoneTransfer {
public:
    [[nodiscard]] DecodedReply Feed(std::span<const uint8_t> message, const DecodeOptions& options);
    [[nodiscard]] bool Finished() const { return m_finished; }
    [[nodiscard]] unsigned Messages() const { return m_messages; }
    [[nodiscard]] unsigned Records() const { return m_records; }

private:
    unsigned m_messages = 0;
    unsigned m_records = 0;
    unsigned m_soaRecords = 0;
    bool m_finished = false;
};

// Lines of a saved or printed record list: "[%s] Name=%s, Type=%s, Data=%s\r\n" and "%s;%s;%s;%s;\r\n".
[[nodiscard]] std::string RecordRowTextLine(const RecordRow& row);
[[nodiscard]] std::string RecordRowDelimitedLine(const RecordRow& row);

// One row of the Address view: an address and the names seen for it, joined by ",".
struct AddressRow {
    std::string address, hostnames;
};

// Lines of a saved or printed Address view: "%s %s\r\n", "%s;%s;\r\n" and the hosts-file line
// "%-25s%s\r\n", which is empty for rows whose address or name is "Unavailable".
[[nodiscard]] std::string AddressRowTextLine(const AddressRow& row);
[[nodiscard]] std::string AddressRowDelimitedLine(const AddressRow& row);
[[nodiscard]] std::string AddressRowHostsLine(const AddressRow& row);

// The rows of the Address view. Each address has one row; each name is listed once.
class AddressList {
public:
    struct Update {
        size_t row = 0;
        bool added = false;   // a new row at the end
        bool changed = false; // the row's host names changed (always with added)
    };
    Update Add(std::string_view address, std::string_view name);
    [[nodiscard]] const std::vector<AddressRow>& Rows() const { return m_rows; }
    void Clear() { m_rows.clear(); }

private:
    std::vector<AddressRow> m_rows;
};

} // namespace dns
