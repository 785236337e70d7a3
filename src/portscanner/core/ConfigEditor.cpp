#include "portscanner/core/ConfigEditor.h"

#include "platform/TraceFormat.h"
#include "platform/Text.h"

#include <algorithm>

namespace portscanner {
namespace {

constexpr std::string_view kHeaderTitle = "# PortScanner Configuration File";
constexpr std::string_view kHeaderUpdate = "# Last Update: ";

// Pads to the field width; a text that fills the field still gets one blank so that the next
// field stays separate when the line is read again.
void AppendField(std::string& out, std::string_view s, size_t width) {
    out.append(s);
    out.append(s.size() < width ? width - s.size() : 1, ' ');
}

std::string_view KeyOf(std::string_view trimmedLine, std::string_view* rest = nullptr) {
    size_t blank = 0;
    while (blank < trimmedLine.size() && !IsBlank(trimmedLine[blank]))
        ++blank;
    if (rest) *rest = TrimLeftBlanks(trimmedLine.substr(blank));
    return trimmedLine.substr(0, blank);
}

bool IsComment(std::string_view line) {
    return !line.empty() && line.front() == '#';
}

} // namespace

std::string ConfigHeader(const std::tm& localTime) {
    std::string s(kHeaderTitle);
    s += "\r\n";
    s += kHeaderUpdate;
    s += platform::FormatLongDateTime(localTime);
    s += "\r\n#\r\n";
    return s;
}

std::string FormatEntryLine(std::string_view key, std::string_view actionName, std::string_view data) {
    std::string out;
    AppendField(out, key, 12);
    std::string action = "[";
    action.append(actionName);
    action += ']';
    AppendField(out, action, 20);
    out.append(data);
    out += "\r\n";
    return out;
}

bool IsValidKey(std::string_view key) {
    size_t digits = 0;
    const int port = LeadingPortNumber(key, &digits);
    if (digits == 0 || port < 1 || port > 65535) return false;
    std::string_view rest = key.substr(digits);
    return platform::EqualsNoCase(rest, "/tcp") || platform::EqualsNoCase(rest, "/udp");
}

KeyProtocol KeyProtocolOf(std::string_view key) {
    size_t slash = key.find('/');
    if (slash == std::string_view::npos) return KeyProtocol::None;
    std::string_view p = key.substr(slash + 1);
    if (platform::EqualsNoCase(p, "tcp")) return KeyProtocol::Tcp;
    if (platform::EqualsNoCase(p, "udp")) return KeyProtocol::Udp;
    return KeyProtocol::None;
}

std::vector<PortAction> ActionsFor(KeyProtocol protocol) {
    switch (protocol) {
    case KeyProtocol::Tcp:
        return {PortAction::Connect, PortAction::EmptyDatagram, PortAction::SendData, PortAction::SkipPort,
                PortAction::WaitForData};
    case KeyProtocol::Udp:
        return {PortAction::EmptyDatagram, PortAction::SendData, PortAction::SkipPort};
    case KeyProtocol::None:
        break;
    }
    return {};
}

std::vector<std::string> ListKeys(std::string_view fileText) {
    std::vector<std::string> keys;
    for (std::string_view line : SplitConfigLines(fileText)) {
        if (IsComment(line)) continue;
        keys.emplace_back(KeyOf(TrimRight(line)));
    }
    return keys;
}

std::optional<EntryFields> FindEntry(std::string_view fileText, std::string_view key) {
    if (key.empty()) return std::nullopt;
    for (std::string_view line : SplitConfigLines(fileText)) {
        if (IsComment(line)) continue;
        std::string_view rest;
        if (KeyOf(TrimRight(line), &rest) != key) continue;
        const size_t close = rest.find(']');
        std::string_view action = rest.substr(0, close);
        while (!action.empty() && action.front() == '[')
            action.remove_prefix(1);
        EntryFields e;
        e.key.assign(key);
        e.action.assign(action);
        if (close != std::string_view::npos && action == PortActionName(PortAction::SendData))
            e.data.assign(platform::Trim(rest.substr(close + 1)));
        return e;
    }
    return std::nullopt;
}

DataCheck CheckData(std::string_view actionName, std::string_view data) {
    DataCheck c;
    if (actionName != PortActionName(PortAction::SendData)) {
        c.valid = true;
        return c;
    }
    data = platform::Trim(data);
    if (data.empty()) {
        c.error = "SEND DATA needs data to send";
        return c;
    }
    DataParse p = ParseData(data, HexDigits::Either);
    if (p.error != DataError::None) {
        c.error = DescribeDataError(p);
        return c;
    }
    c.valid = true;
    c.normalized = *NormalizeData(data);
    return c;
}

ButtonStates EvaluateButtons(bool fileExists, const EntryFields& typed,
                             const std::optional<EntryFields>& loaded) {
    ButtonStates b;
    if (!fileExists) return b;
    b.fields = true;
    b.data = typed.action == PortActionName(PortAction::SendData);
    if (!IsValidKey(typed.key)) return b;
    const DataCheck data = CheckData(typed.action, typed.data);
    if (!data.valid) return b;
    const std::vector<PortAction> offered = ActionsFor(KeyProtocolOf(typed.key));
    const bool actionOffered = std::any_of(offered.begin(), offered.end(),
                                           [&](PortAction a) { return typed.action == PortActionName(a); });
    if (!actionOffered) return b;
    if (loaded && typed.key == loaded->key) {
        b.remove = true;
        b.update = typed.action != loaded->action || data.normalized != loaded->data;
    } else {
        b.add = true;
    }
    return b;
}

RewriteResult RewriteConfig(std::string_view fileText, const EntryFields& typed, bool remove,
                            const std::tm& localTime) {
    RewriteResult r;
    const std::string key = platform::ToLowerAscii(typed.key);
    const int keyPort = LeadingPortNumber(key);
    const DataCheck data = remove ? DataCheck{true, {}, {}} : CheckData(typed.action, typed.data);
    if (!remove) {
        if (!IsValidKey(key)) {
            r.error = "the key " + key + " is not a port number from 1 to 65535 followed by /tcp or /udp";
            return r;
        }
        if (!PortActionFromName(typed.action)) {
            r.error = "unknown action " + typed.action;
            return r;
        }
        if (!data.valid) {
            r.error = data.error;
            return r;
        }
    }
    const std::string edited = FormatEntryLine(key, typed.action, data.normalized);

    std::optional<std::string> selectKey = key;
    bool selectNextWritten = false;
    bool written = false;
    std::string pendingComments; // comment lines waiting for the entry they stand before

    r.text = ConfigHeader(localTime);
    auto writeKey = [&](std::string_view k, std::string line) {
        r.text += line;
        r.keys.emplace_back(k);
        if (selectNextWritten) {
            selectKey = std::string(k);
            selectNextWritten = false;
        }
    };
    auto flushComments = [&] {
        r.text += pendingComments;
        pendingComments.clear();
    };

    std::vector<std::string_view> lines = SplitConfigLines(fileText);
    size_t i = 0;
    // The old header is regenerated, not kept.
    if (i < lines.size() && TrimRight(lines[i]) == kHeaderTitle) {
        ++i;
        if (i < lines.size() && lines[i].substr(0, kHeaderUpdate.size()) == kHeaderUpdate) ++i;
        if (i < lines.size() && TrimRight(lines[i]) == "#") ++i;
    }
    for (; i < lines.size(); ++i) {
        const std::string_view raw = lines[i];
        if (IsComment(raw)) {
            pendingComments.append(raw);
            pendingComments += "\r\n";
            continue;
        }
        std::string_view rest;
        const std::string lineKey = platform::ToLowerAscii(KeyOf(TrimRight(raw), &rest));
        const int linePort = LeadingPortNumber(lineKey);
        if (remove && lineKey == key) {
            flushComments();
            selectKey.reset();
            selectNextWritten = true;
            continue;
        }
        if (!remove && lineKey == key) {
            flushComments();
            writeKey(key, edited);
            written = true;
            continue;
        }
        if (!remove && !written && keyPort < linePort) {
            writeKey(key, edited);
            written = true;
        }
        flushComments();
        std::string line;
        AppendField(line, lineKey, 12);
        line.append(rest);
        line += "\r\n";
        writeKey(lineKey, std::move(line));
    }
    if (!remove && !written) writeKey(key, edited);
    flushComments();

    if (!r.keys.empty()) {
        auto it = selectKey ? std::find(r.keys.begin(), r.keys.end(), *selectKey) : r.keys.end();
        r.selectIndex = it != r.keys.end() ? static_cast<size_t>(it - r.keys.begin()) : r.keys.size() - 1;
    }
    return r;
}

} // namespace portscanner
