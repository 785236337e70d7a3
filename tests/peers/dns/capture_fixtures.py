#!/usr/bin/env python3
"""Captures replies of the test DNS server (tests/peers/peers.sh, peer "dns") as C++ byte arrays
for the codec's tests: tests/query/core/DnsCaptured.h. Run once after the zone changes:

    . tests/peers/peers.sh; peer_start dns
    python3 tests/peers/dns/capture_fixtures.py 127.0.0.53 > tests/query/core/DnsCaptured.h
"""
import socket
import struct
import sys

QUERIES = [  # fixture name, query name, QTYPE
    ("A", "www.vantorix.test", 1), ("AAAA", "v6.vantorix.test", 28), ("CNAME", "alias.vantorix.test", 5),
    ("HINFO", "host.vantorix.test", 13), ("MB", "mbox.vantorix.test", 7), ("MG", "group.vantorix.test", 8),
    ("MINFO", "list.vantorix.test", 14), ("MR", "renamed.vantorix.test", 9), ("MX", "vantorix.test", 15),
    ("NS", "vantorix.test", 2), ("PTR", "80.0.0.127.IN-ADDR.ARPA", 12), ("RP", "admin.vantorix.test", 17),
    ("SOA", "vantorix.test", 6), ("TXT", "info.vantorix.test", 16), ("WKS", "wks.vantorix.test", 11),
    ("ALL_SPF", "spf.vantorix.test", 255), ("NXDOMAIN", "nothing.vantorix.test", 1),
    ("TTL", "ttl.vantorix.test", 1), ("BIG_TXT_UDP", "big.vantorix.test", 16),
]
ID = 0x8A5B  # at or above 0x8000: the text must show it unsigned


def query(name, qtype):
    q = struct.pack(">HHHHHH", ID, 0x0100, 1, 0, 0, 0)
    for label in name.split("."):
        q += bytes([len(label)]) + label.encode()
    return q + b"\0" + struct.pack(">HH", qtype, 1)


def main():
    server = sys.argv[1] if len(sys.argv) > 1 else "127.0.0.53"
    out = ["// Replies of the test DNS server (tests/peers/dns zones, BIND 9), captured once with",
           "// tests/peers/dns/capture_fixtures.py: real bytes, compression as the server wrote it.",
           "#pragma once", "", "#include <cstdint>", "#include <vector>", "", "namespace dnstest::captured {", "",
           "inline constexpr uint16_t kId = 0x%04X;" % ID, ""]
    for fixture, name, qtype in QUERIES:
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.settimeout(3)
        s.sendto(query(name, qtype), (server, 53))
        data, _ = s.recvfrom(4096)
        s.close()
        out.append("// %s, QTYPE %d" % (name, qtype))
        out.append("inline const std::vector<uint8_t> k%s = {" % fixture)
        for i in range(0, len(data), 16):
            out.append("    " + ", ".join("0x%02X" % b for b in data[i:i + 16]) + ",")
        out.append("};")
        out.append("")
    out.append("} // namespace dnstest::captured")
    print("\n".join(out))


if __name__ == "__main__":
    main()
