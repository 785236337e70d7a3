#include "query/core/DnsText.h"

#include "platform/Text.h"
#include "query/core/DnsTypes.h"

namespace dns {
namespace {

using platform::Format;

const char* YesNo(bool b) {
    return b ? "Yes" : "No";
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator, bool quote) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += quote ? Quoted(parts[i]) : parts[i];
    }
    return out;
}

// The data part of a record: the pane text of the current form (verbose lines, or the rest of the
// compact line with its line end), the list form and the delimited form.
struct DataForms {
    std::string pane;
    std::string list;
    std::string delimited;
    bool hasDelimited = true;
};

DataForms NameData(const char* label, const std::string& name, bool verbose) {
    return {verbose ? "    " + std::string(label) + "=" + name + "\r\n" : ", " + name + "\r\n", name, name};
}

// Two names shown as "label1=a, label2=b" (verbose) and "a, b" elsewhere.
DataForms NamePairData(const char* label1, const char* label2, const Record& r, bool verbose) {
    const std::string& a = r.names[0];
    const std::string& b = r.names[1];
    std::string list = a + ", " + b;
    std::string pane = verbose ? "    " + std::string(label1) + "=" + a + ", " + label2 + "=" + b + "\r\n"
                               : ", " + list + "\r\n";
    return {std::move(pane), std::move(list), a + ";" + b};
}

DataForms SoaData(const Record& r, bool verbose) {
    const char* ns = r.names[0].c_str();
    const char* mbox = r.names[1].c_str();
    const auto& n = r.numbers;
    // Pane and list show the spans in the current form.
    const std::string refresh = FormatTTL(n[1], verbose), retry = FormatTTL(n[2], verbose),
                      expire = FormatTTL(n[3], verbose), minimum = FormatTTL(n[4], verbose);
    DataForms d;
    d.list = Format("%s, %s (Serial=%u, Refresh=%s, Retry=%s, Expire=%s, Minimum=%s)", ns, mbox, n[0],
                    refresh.c_str(), retry.c_str(), expire.c_str(), minimum.c_str());
    if (verbose)
        d.pane = Format("    Name Server=%s, Mailbox=%s\r\n    Serial=%u\r\n    Refresh=%u (%s)\r\n"
                        "    Retry=%u (%s)\r\n    Expire=%u (%s)\r\n    Minimum TTL=%u (%s)\r\n",
                        ns, mbox, n[0], n[1], refresh.c_str(), n[2], retry.c_str(), n[3], expire.c_str(),
                        n[4], minimum.c_str());
    else
        d.pane = ", " + d.list + "\r\n";
    d.delimited = Format("%s;%s;%u;%u;%u;%u;%u", ns, mbox, n[0], n[1], n[2], n[3], n[4]);
    return d;
}

DataForms RecordData(const Record& r, bool verbose) {
    switch (r.type) {
    case kTypeA: {
        std::string a = Ipv4Text(std::span<const uint8_t, 4>(r.address.data(), 4));
        std::string pane = verbose ? "    IP Address=" + a + "\r\n" : ", " + a + "\r\n";
        std::string delimited = a + ";" + r.name;
        return {std::move(pane), std::move(a), std::move(delimited)};
    }
    case kTypeAAAA: {
        std::string a = Ipv6Text(r.address);
        return {verbose ? "    IPv6 Address=" + a + "\r\n" : ", " + a + "\r\n", a, a};
    }
    case kTypeNS:
        return NameData("Name Server", r.names[0], verbose);
    case kTypeCNAME:
    case kTypeMB:
    case kTypeMG:
    case kTypeMR:
    case kTypePTR:
        return NameData(RecordTypeName(r.type).c_str(), r.names[0], verbose);
    case kTypeSOA:
        return SoaData(r, verbose);
    case kTypeWKS: {
        const std::string a = Ipv4Text(std::span<const uint8_t, 4>(r.address.data(), 4));
        std::string list = a + ", Protocol=" + std::to_string(r.numbers[0]);
        std::string pane = verbose ? "    IP Address=" + list + "\r\n" : ", " + list + "\r\n";
        return {std::move(pane), std::move(list), a + ";" + std::to_string(r.numbers[0])};
    }
    case kTypeHINFO: {
        const std::string cpu = Quoted(r.strings[0]), os = Quoted(r.strings[1]);
        std::string list = cpu + " " + os;
        std::string pane = verbose ? "    CPU=" + cpu + ", OS=" + os + "\r\n" : ", " + list + "\r\n";
        return {std::move(pane), std::move(list), r.strings[0] + ";" + r.strings[1]};
    }
    case kTypeMINFO:
        return NamePairData("RMAILBX", "EMAILBX", r, verbose);
    case kTypeRP:
        return NamePairData("MAILBX-dname", "TXT-dname", r, verbose);
    case kTypeMX: {
        const std::string pref = std::to_string(r.numbers[0]);
        std::string list = pref + ", " + r.names[0];
        std::string pane = verbose ? "    Preference=" + pref + ", Mail Exchange=" + r.names[0] + "\r\n"
                                   : ", " + list + "\r\n";
        return {std::move(pane), std::move(list), pref + ";" + r.names[0]};
    }
    case kTypeTXT: {
        DataForms d;
        for (const auto& s : r.strings)
            d.pane += (verbose ? "    TXT=" : ", ") + Quoted(s) + (verbose ? "\r\n" : "");
        if (!verbose) d.pane += "\r\n";
        d.list = Join(r.strings, ", ", true);
        d.delimited = Join(r.strings, ";", false);
        return d;
    }
    default: {
        DataForms d;
        d.pane = verbose ? Format("    Undefined RR (%u)\r\n", static_cast<unsigned>(r.type)) : "\r\n";
        d.hasDelimited = false;
        return d;
    }
    }
}

void Append(DecodedReply& reply, RecordOutput&& out, uint16_t type) {
    reply.text += out.text;
    reply.rows.push_back(std::move(out.row));
    reply.delimited += out.delimitedLine;
    if (out.address) reply.addresses.push_back(std::move(*out.address));
    reply.lastType = type;
}

std::string HeaderText(const Header& h) {
    return Format("Header:\r\n"
                  "   ID=%u, QR=%s, Opcode=%s, RCODE=%s\r\n"
                  "   Authoritative Answer=%s, Truncation=%s\r\n"
                  "   Recursion Desired=%s, Recursion Available=%s\r\n"
                  "   QDCOUNT=%u, ANCOUNT=%u, NSCOUNT=%u, ARCOUNT=%u\r\n",
                  static_cast<unsigned>(h.id), h.response ? "Response" : "Query", OpcodeName(h.opcode),
                  RcodeName(h.rcode), YesNo(h.authoritative), YesNo(h.truncated), YesNo(h.recursionDesired),
                  YesNo(h.recursionAvailable), static_cast<unsigned>(h.qdCount),
                  static_cast<unsigned>(h.anCount), static_cast<unsigned>(h.nsCount),
                  static_cast<unsigned>(h.arCount));
}

std::string MalformedLine(const Message& msg) {
    return Format("- Malformed reply: %s (offset %u)\r\n", ParseErrorText(msg.error),
                  static_cast<unsigned>(msg.errorOffset));
}

std::string CutShortLine(const Message& msg) {
    return Format("- Reply truncated: %u of %u records received\r\n",
                  static_cast<unsigned>(msg.records.size()), msg.ExpectedRecords());
}

constexpr const char* kServerTruncatedLine =
    "- Reply truncated by the name server; the full answer needs TCP\r\n";

} // namespace

DelimitedOutput DelimitedOutputFor(std::string_view outputType) {
    if (outputType == "Semicolon Delimited File") return DelimitedOutput::Semicolon;
    if (outputType == "Hosts File") return DelimitedOutput::Hosts;
    return DelimitedOutput::None;
}

std::string Ipv4Text(std::span<const uint8_t, 4> b) {
    std::string out;
    for (size_t i = 0; i < 4; ++i) {
        if (i) out += '.';
        out += std::to_string(b[i]);
    }
    return out;
}

std::string Ipv6Text(std::span<const uint8_t, 16> b) {
    std::string out;
    for (size_t i = 0; i < 16; i += 2) {
        if (i) out += ':';
        out += Format("%X", (unsigned{b[i]} << 8) | b[i + 1]);
    }
    return out;
}

RecordOutput FormatRecord(const Record& r, const DecodeOptions& o) {
    RecordOutput out;
    const std::string type = RecordTypeName(r.type);
    DataForms d = RecordData(r, o.verbose);
    if (o.verbose) {
        out.text = Format("- Name=%s\r\n    Type=%s, Class=%u, TTL=%u (%s), RDLENGTH=%u\r\n", r.name.c_str(),
                          type.c_str(), static_cast<unsigned>(r.rclass), r.ttl,
                          FormatTTL(r.ttl, true).c_str(), static_cast<unsigned>(r.rdLength));
        out.text += d.pane;
    } else {
        out.text = "    " + r.name + ", " + type + d.pane;
    }
    if (r.type == kTypeA) out.address = AddressName{d.list, r.name};
    if (o.delimited == DelimitedOutput::Semicolon) {
        out.delimitedLine = r.name + ";" + type;
        if (d.hasDelimited) out.delimitedLine += ";" + d.delimited;
        out.delimitedLine += "\r\n";
    } else if (o.delimited == DelimitedOutput::Hosts && r.type == kTypeA) {
        out.delimitedLine = Format("%-25s%s\r\n", d.list.c_str(), r.name.c_str());
    }
    out.row = {o.server, r.name, type, std::move(d.list)};
    return out;
}

DecodedReply DecodeReply(std::span<const uint8_t> message, const DecodeOptions& o) {
    DecodedReply reply;
    if (message.size() < kHeaderSize) {
        reply.ignored = true;
        return reply;
    }
    const Message msg = ParseMessage(message);
    const Header& h = msg.header;
    reply.serverTruncated = h.truncated;
    std::string& text = reply.text;
    if (o.verbose) {
        text = HeaderText(h);
        if (!msg.questions.empty()) {
            const Question& q = msg.questions.front();
            text += Format("Question:\r\n   Name=%s, QTYPE=%s, QCLASS=%u\r\n", q.name.c_str(),
                           QuestionTypeName(q.type).c_str(), static_cast<unsigned>(q.qclass));
        }
    } else if (h.rcode != 0) {
        // The compact form has no header, and a failed query would otherwise look like an empty
        // answer (or like a list of authority records).
        text = RcodeText(h.rcode);
    }
    const unsigned an = h.anCount, ns = h.nsCount, ar = h.arCount;
    if (an > 0)
        text += "Answer Section:\r\n";
    else if (ns > 0)
        text += "Authority Records Section:\r\n";
    else if (ar > 0)
        text += "Additional Records Section:\r\n";
    else if (text.empty() && !h.truncated && msg.error == ParseError::None)
        text = "No data returned\r\n";

    for (size_t i = 0; i < msg.records.size(); ++i) {
        const Record& r = msg.records[i];
        Append(reply, FormatRecord(r, o), r.type);
        const size_t n = i + 1;
        if (n == an && ns > 0) text += "Authority Records Section:\r\n";
        if (n == an + ns && ar > 0) text += "Additional Records Section:\r\n";
    }

    if (msg.error != ParseError::None && msg.error != ParseError::Truncated) {
        text += MalformedLine(msg);
        reply.failed = true;
    } else if (h.truncated) {
        text += kServerTruncatedLine;
    } else if (msg.error == ParseError::Truncated || msg.records.size() < msg.ExpectedRecords()) {
        text += CutShortLine(msg);
        reply.failed = true;
    }
    return reply;
}

DecodedReply ZoneTransfer::Feed(std::span<const uint8_t> message, const DecodeOptions& o) {
    DecodedReply reply;
    if (m_finished || message.size() < kHeaderSize) {
        reply.ignored = true;
        reply.finished = m_finished;
        return reply;
    }
    const Message msg = ParseMessage(message);
    const bool first = m_messages++ == 0;
    std::string& text = reply.text;
    m_finished = true; // until the records say otherwise
    if (first) text = "Resource records for this zone:\r\n";
    if (msg.header.rcode != 0) {
        text += RcodeText(msg.header.rcode);
        text += first ? std::string("\r\nReceived 1 record\r\n")
                      : Format("\r\nReceived a total of %u records\r\n", m_records);
        reply.failed = true;
        return reply;
    }
    for (const Record& r : msg.records) {
        // A transfer starts with the zone's SOA; anything else means the server sent no zone.
        if (m_records == 0 && r.type != kTypeSOA) {
            text += "- No data returned for this query\r\n";
            return reply;
        }
        Append(reply, FormatRecord(r, o), r.type);
        ++m_records;
        // The second SOA closes the zone; anything after it is not part of the transfer.
        if (r.type == kTypeSOA && ++m_soaRecords == 2) {
            text += Format("\r\nReceived a total of %u records\r\n", m_records);
            return reply;
        }
    }
    if (msg.error != ParseError::None) {
        text += msg.error == ParseError::Truncated ? CutShortLine(msg) : MalformedLine(msg);
        reply.failed = true;
    } else if (msg.records.size() < msg.ExpectedRecords()) {
        text += CutShortLine(msg);
        reply.failed = true;
    } else if (m_records == 0) {
        text += "- No data returned for this query\r\n";
    } else {
        m_finished = false;
    }
    reply.finished = m_finished;
    return reply;
}

std::string RecordRowTextLine(const RecordRow& r) {
    return Format("[%s] Name=%s, Type=%s, Data=%s\r\n", r.server.c_str(), r.name.c_str(), r.type.c_str(),
                  r.data.c_str());
}

std::string RecordRowDelimitedLine(const RecordRow& r) {
    return Format("%s;%s;%s;%s;\r\n", r.server.c_str(), r.name.c_str(), r.type.c_str(), r.data.c_str());
}

std::string AddressRowTextLine(const AddressRow& r) {
    return Format("%s %s\r\n", r.address.c_str(), r.hostnames.c_str());
}

std::string AddressRowDelimitedLine(const AddressRow& r) {
    return Format("%s;%s;\r\n", r.address.c_str(), r.hostnames.c_str());
}

std::string AddressRowHostsLine(const AddressRow& r) {
    if (r.address == "Unavailable" || r.hostnames == "Unavailable") return {};
    return Format("%-25s%s\r\n", r.address.c_str(), r.hostnames.c_str());
}

AddressList::Update AddressList::Add(std::string_view address, std::string_view name) {
    Update u;
    for (u.row = 0; u.row < m_rows.size(); ++u.row) {
        AddressRow& row = m_rows[u.row];
        if (row.address != address) continue;
        // Names are compared as whole entries of the comma list.
        std::string_view rest = row.hostnames;
        while (true) {
            const size_t comma = rest.find(',');
            if (rest.substr(0, comma) == name) return u;
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        if (!row.hostnames.empty()) row.hostnames += ',';
        row.hostnames += name;
        u.changed = true;
        return u;
    }
    m_rows.push_back({std::string(address), std::string(name)});
    u.added = u.changed = true;
    return u;
}

} // namespace dns
