#include "mailchecker/core/MailFiles.h"

#include "platform/FileSystem.h"

#include <unordered_set>

namespace mailchecker {
namespace {

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

bool HoldsLineEnd(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// The decimal number after the last "|" of text, which loses it and its "|".
std::optional<uint64_t> TakeNumber(std::string_view& text) {
    const size_t bar = text.rfind('|');
    if (bar == std::string_view::npos) return std::nullopt;
    const std::string_view digits = text.substr(bar + 1);
    if (digits.empty() || digits.size() > 20) return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto d = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - d) / 10) return std::nullopt;
        value = value * 10 + d;
    }
    text = text.substr(0, bar);
    return value;
}

} // namespace

NotifiedList ParseNotifiedList(std::string_view text) {
    NotifiedList out;
    std::unordered_set<std::string_view> seen;
    for (const std::string_view line : Lines(text)) {
        if (line.empty()) continue;
        const size_t bar = line.find('|');
        if (bar == std::string_view::npos || bar == 0 || HoldsLineEnd(line)) {
            ++out.skipped;
            continue;
        }
        if (seen.insert(line).second) out.entries.emplace_back(line);
    }
    return out;
}

std::string FormatNotifiedList(const std::vector<std::string>& entries) {
    std::string text;
    for (const auto& e : entries) {
        if (e.empty() || HoldsLineEnd(e)) continue;
        text.append(e).append("\n");
    }
    return text;
}

NotifiedList ReadNotifiedList(const std::string& path) {
    const auto text = platform::ReadWholeFile(path);
    return text ? ParseNotifiedList(*text) : NotifiedList{};
}

bool WriteNotifiedList(const std::string& path, const std::vector<std::string>& entries) {
    return platform::WriteFileAtomic(path, path + ".tmp", FormatNotifiedList(entries));
}

void MergeNotifiedReport(std::vector<std::string>& list, const NotifiedReport& report) {
    const std::string prefix = report.account + "|";
    if (report.complete) std::erase_if(list, [&](const std::string& e) { return e.starts_with(prefix); });
    std::unordered_set<std::string> present(list.begin(), list.end());
    for (const auto& id : report.identifiers) {
        std::string entry = NotifiedEntry(report.account, id);
        if (present.insert(entry).second) list.push_back(std::move(entry));
    }
}

AccountStatusFile ParseAccountStatusFile(std::string_view text) {
    AccountStatusFile out;
    size_t number = 0;
    for (const std::string_view line : Lines(text)) {
        ++number;
        if (line.empty()) continue;
        std::string_view rest = line;
        const auto bytes = TakeNumber(rest);
        const auto messages = bytes ? TakeNumber(rest) : std::nullopt;
        const auto newMessages = messages ? TakeNumber(rest) : std::nullopt;
        if (!newMessages || rest.empty() || HoldsLineEnd(rest)) {
            out.problems.push_back("line " + std::to_string(number) + " is not \"name|new|messages|bytes\"");
            continue;
        }
        out.entries.push_back({std::string(rest), *newMessages, *messages, *bytes});
    }
    return out;
}

std::string FormatAccountStatusFile(const std::vector<AccountStatus>& entries) {
    std::string text;
    for (const auto& e : entries) {
        if (e.name.empty() || HoldsLineEnd(e.name)) continue;
        text.append(e.name)
            .append("|")
            .append(std::to_string(e.newMessages))
            .append("|")
            .append(std::to_string(e.messages))
            .append("|")
            .append(std::to_string(e.mailboxBytes))
            .append("\r\n");
    }
    return text;
}

AccountStatusFile ReadAccountStatusFile(const std::string& path) {
    const std::lock_guard hold(MailDataLock());
    const auto text = platform::ReadWholeFile(path);
    return text ? ParseAccountStatusFile(*text) : AccountStatusFile{};
}

bool WriteAccountStatusFile(const std::string& path, const std::vector<AccountStatus>& entries) {
    // Two MailChecker windows ending their runs together would share the temporary file.
    const std::lock_guard hold(MailDataLock());
    return platform::WriteFileAtomic(path, path + ".tmp", FormatAccountStatusFile(entries));
}

std::vector<AccountStatus> ConfiguredStatus(const std::vector<AccountStatus>& entries,
                                            const std::vector<MailAccount>& accounts) {
    std::vector<AccountStatus> out;
    for (const auto& e : entries)
        if (FindAccount(accounts, e.name)) out.push_back(e);
    return out;
}

void UpdateAccountStatus(std::vector<AccountStatus>& entries, const AccountSummary& summary) {
    const AccountStatus line{summary.name, summary.newMessages, summary.messages, summary.mailboxBytes};
    for (auto& e : entries) {
        if (e.name == summary.name) {
            e = line;
            return;
        }
    }
    entries.push_back(line);
}

} // namespace mailchecker
