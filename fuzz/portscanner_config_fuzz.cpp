// Fuzzes the port-scanner configuration reader and everything else that reads the file's text or
// the port field: the engine's lookup, the editor's key list, loading and saving, the payload
// notation and the port field forms. Besides "no crash", it checks the promises callers rely on.
#include "portscanner/core/ConfigEditor.h"
#include "portscanner/core/PortConfig.h"
#include "portscanner/core/PortField.h"
#include "portscanner/core/ScanReport.h"

#include <cstdlib>
#include <string>
#include <string_view>

using namespace portscanner;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckLookup(const PortConfig& cfg, int port) {
    for (Protocol p : {Protocol::Tcp, Protocol::Udp}) {
        ProbeAction a = cfg.GetPortAction(port, p);
        Check(a.payload.size() <= kMaxPayloadBytes);
        Check(a.action == PortAction::SendData || a.payload.empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const PortConfig cfg = PortConfig::Parse(text);
    for (int port : {0, 1, 7, 21, 53, 80, 65535, 65536})
        CheckLookup(cfg, port);
    const std::vector<std::string> keys = ListKeys(text);
    for (const std::string& key : keys) {
        CheckLookup(cfg, LeadingPortNumber(key));
        if (auto e = FindEntry(text, key)) Check(e->key == key);
    }

    // Save an entry into whatever the file holds: the result must read back with the entry.
    std::tm now{};
    const EntryFields typed{"8080/tcp", "SEND DATA", "\"GET\"0d0a"};
    RewriteResult saved = RewriteConfig(text, typed, false, now);
    Check(saved.error.empty());
    Check(FindEntry(saved.text, "8080/tcp").has_value());
    Check(!saved.selectIndex || *saved.selectIndex < saved.keys.size());
    RewriteResult removed = RewriteConfig(saved.text, typed, true, now);
    Check(!FindEntry(removed.text, "8080/tcp").has_value());

    // The payload notation on the raw text, and reply formatting that must decode back.
    const std::string_view head = text.substr(0, 600);
    if (auto payload = DecodePayload(head)) {
        Check(payload->size() <= kMaxPayloadBytes);
        Check(DecodePayload(FormatReplyData(*payload)) == *payload);
    }
    if (auto normalized = NormalizeData(head)) {
        // What the editor writes, the engine reads as the same bytes.
        Check(DecodePayload(*normalized) == ParseData(head, HexDigits::Either).payload);
    }
    const std::string_view reply = text.substr(0, kMaxReplyBytes);
    Check(DecodePayload(FormatReplyData(reply)) == std::string(reply));

    // The port field forms.
    PortFieldResult field = ParsePortField(head);
    Check(field.ports.has_value() != !field.error.empty());
    if (field.ports) {
        PortIterator it(*field.ports);
        uint64_t n = 0;
        while (auto p = it.Next()) {
            Check(p->port >= 1 && (p->tcp || p->udp));
            if (++n > 70000) std::abort();
        }
    }
    PortFieldResult file = ParsePortFile(text, "ports.txt");
    Check(file.ports.has_value() != !file.error.empty());
    return 0;
}
