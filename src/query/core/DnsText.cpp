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

// The data part of a record in its four forms.
struct DataForms {
    std::string verbose; // whole lines
    std::string compact; // the rest of the compact line, line end included
    std::string list;
    std::string delimited;
    bool hasDelimited = true;
};

DataForms NameData(const std::string& label, const std::string& name) {
    return {Format("    %s=%s\r\n", label.c_str(), name.c_str()), Format(", %s\r\n", name.c_str()), name,
            name};
}

// Two names shown as "label1=a, label2=b" (verbose) and "a, b" elsewhere.
DataForms NamePairData(const char* label1, const char* label2, const Record& r) {
    const char* a = r.names[0].c_str();
    const char* b = r.names[1].c_str();
    return {Format("    %s=%s, %s=%s\r\n", label1, a, label2, b), Format(", %s, %s\r\n", a, b),
            Format("%s, %s", a, b), r.names[0] + ";" + r.names[1]};
}

DataForms SoaData(const Record& r, bool verbose) {
    const char* ns = r.names[0].c_str();
    const char* mbox = r.names[1].c_str();
    const auto& n = r.numbers;
    auto ttl = [&n](size_t i, bool v) { return FormatTTL(n[i], v); };
    DataForms d;
    d.verbose = Format(
        "    Name Server=%s, Mailbox=%s\r\n    Serial=%u\r\n    Refresh=%u (%s)\r\n    Retry=%u (%s)\r\n"
        "    Expire=%u (%s)\r\n    Minimum TTL=%u (%s)\r\n",
        ns, mbox, n[0], n[1], ttl(1, true).c_str(), n[2], ttl(2, true).c_str(), n[3], ttl(3, true).c_str(),
        n[4], ttl(4, true).c_str());
    d.compact =
        Format(", %s, %s (Serial=%u, Refresh=%s, Retry=%s, Expire=%s, Minimum=%s)\r\n", ns, mbox, n[0],
               ttl(1, false).c_str(), ttl(2, false).c_str(), ttl(3, false).c_str(), ttl(4, false).c_str());
    // The list shows the spans the way the output pane would.
    d.list = Format("%s, %s (Serial=%u, Refresh=%s, Retry=%s, Expire=%s, Minimum=%s)", ns, mbox, n[0],
                    ttl(1, verbose).c_str(), ttl(2, verbose).c_str(), ttl(3, verbose).c_str(),
                    ttl(4, verbose).c_str());
    d.delimited = Format("%s;%s;%u;%u;%u;%u;%u", ns, mbox, n[0], n[1], n[2], n[3], n[4]);
    return d;
}

DataForms RecordData(const Record& r, bool verbose) {
    switch (r.type) {
    case kTypeA: {
        const std::string a = Ipv4Text(std::span<const uint8_t, 4>(r.address.data(), 4));
        return {Format("    IP Address=%s\r\n", a.c_str()), Format(", %s\r\n", a.c_str()), a,
                a + ";" + r.name};
    }
    case kTypeAAAA: {
        const std::string a = Ipv6Text(r.address);
        return {Format("    IPv6 Address=%s\r\n", a.c_str()), Format(", %s\r\n", a.c_str()), a, a};
    }
    case kTypeNS:
        return NameData("Name Server", r.names[0]);
    case kTypeCNAME:
    case kTypeMB:
    case kTypeMG:
    case kTypeMR:
    case kTypePTR:
        return NameData(RecordTypeName(r.type), r.names[0]);
    case kTypeSOA:
        return SoaData(r, verbose);
    case kTypeWKS: {
        const std::string a = Ipv4Text(std::span<const uint8_t, 4>(r.address.data(), 4));
        const unsigned proto = r.numbers[0];
        return {Format("    IP Address=%s, Protocol=%u\r\n", a.c_str(), proto),
                Format(", %s, Protocol=%u\r\n", a.c_str(), proto),
                Format("%s, Protocol=%u", a.c_str(), proto), Format("%s;%u", a.c_str(), proto)};
    }
    case kTypeHINFO: {
        const std::string cpu = Quoted(r.strings[0]), os = Quoted(r.strings[1]);
        return {"    CPU=" + cpu + ", OS=" + os + "\r\n", ", " + cpu + " " + os + "\r\n", cpu + " " + os,
                r.strings[0] + ";" + r.strings[1]};
    }
    case kTypeMINFO:
        return NamePairData("RMAILBX", "EMAILBX", r);
    case kTypeRP:
        return NamePairData("MAILBX-dname", "TXT-dname", r);
    case kTypeMX: {
        const unsigned pref = r.numbers[0];
        const char* ex = r.names[0].c_str();
        return {Format("    Preference=%u, Mail Exchange=%s\r\n", pref, ex), Format(", %u, %s\r\n", pref, ex),
                Format("%u, %s", pref, ex), Format("%u;%s", pref, ex)};
    }
    case kTypeTXT: {
        DataForms d;
        for (const auto& s : r.strings) {
            d.verbose += "    TXT=" + Quoted(s) + "\r\n";
            d.compact += ", " + Quoted(s);
        }
        d.compact += "\r\n";
        d.list = Join(r.strings, ", ", true);
        d.delimited = Join(r.strings, ";", false);
        return d;
    }
    default: {
        DataForms d;
        d.verbose = Format("    Undefined RR (%u)\r\n", static_cast<unsigned>(r.type));
        d.compact = "\r\n";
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
    return Format("%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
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
        out.text += d.verbose;
    } else {
        out.text = Format("    %s, %s", r.name.c_str(), type.c_str()) + d.compact;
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
