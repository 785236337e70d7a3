// Feeds arbitrary server replies to the POP3 dialogue of every operation, cut into chunks at points
// taken from the input, and arbitrary text to the readers of the notified-mail list and the account
// status file. Nothing may crash or read out of bounds; the dialogue may only ever send whole
// commands of its own, never after its end, and never show the password; the reply assembler must
// give the same reply however the bytes are cut; the files must survive a write and re-read.
#include "mailchecker/core/MailDialogue.h"
#include "mailchecker/core/MailFiles.h"
#include "mailchecker/core/Pop3Reply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kPassword = "pw-Zq81x";

void Check(bool ok) {
    if (!ok) std::abort();
}

void Dialogue(std::string_view text, mailchecker::MailOperation op, uint8_t cut) {
    mailchecker::MailRun run({"acct|a", "acct|b"}, {"acct|b"});
    mailchecker::MailSessionParams p;
    p.accountName = "acct";
    p.user = "user";
    p.password = std::string(kPassword);
    p.operation = op;
    p.targetIdentifier = "b";
    p.maxReplyBytes = 4096;
    mailchecker::MailDialogue d(run, p);
    std::string log = d.Connected("host:110").log;
    bool ended = false;
    size_t pos = 0;
    for (size_t i = 0; pos < text.size(); ++i) {
        const size_t n = 1 + (static_cast<size_t>(cut) * (i + 1)) % 97;
        const auto step = d.Feed(text.substr(pos, n));
        pos += n;
        log += step.log;
        if (!step.send.empty()) {
            Check(!ended);
            // One command of ours: ends with its CR LF and holds no other line end.
            Check(step.send.size() >= 6 && step.send.ends_with("\r\n"));
            Check(step.send.find_first_of("\r\n") == step.send.size() - 2);
        }
        if (step.removal)
            Check(op == mailchecker::MailOperation::DeleteMessage && step.removal->identifier == "b");
        if (step.row) Check(op == mailchecker::MailOperation::CheckMail && step.row->number != 0);
        ended = ended || step.end;
    }
    log += d.Closed().log;
    Check(d.Finished());
    Check(log.find(kPassword) == std::string::npos || text.find(kPassword) != std::string_view::npos);
    // The log never runs far past what came in (our commands and lines included), and a flood stops
    // adding to it at the reply limit.
    Check(log.size() <= 4 * text.size() + 8192);
    const auto report = d.Report();
    Check(report.has_value() == (op == mailchecker::MailOperation::CheckMail));
    Check(d.Summary().has_value() == report.has_value());
}

void Assembler(std::string_view text, bool multiLine, uint8_t cut) {
    mailchecker::Pop3ReplyAssembler whole(512), pieces(512);
    whole.Expect(multiLine);
    pieces.Expect(multiLine);
    const auto expected = whole.Feed(text);
    auto got = mailchecker::Pop3ReplyAssembler::Result::NeedMore;
    for (size_t pos = 0, i = 0; pos < text.size(); ++i) {
        const size_t n = 1 + (static_cast<size_t>(cut) + i) % 13;
        got = pieces.Feed(text.substr(pos, n));
        pos += n;
    }
    if (text.empty()) return;
    Check(got == expected);
    if (got == mailchecker::Pop3ReplyAssembler::Result::Complete) {
        Check(whole.StatusLine() == pieces.StatusLine());
        Check(whole.Body() == pieces.Body());
        Check(whole.Body().size() <= whole.Buffered());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const uint8_t cut = size > 0 ? data[0] : 0;

    for (int op = 0; op <= 4; ++op)
        Dialogue(text, static_cast<mailchecker::MailOperation>(op), cut);
    Assembler(text, false, cut);
    Assembler(text, true, cut);

    const auto listing = mailchecker::ParseUidlListing(text);
    for (const auto& e : listing.entries)
        Check(e.number != 0 && e.identifier.find_first_of("\r\n") == std::string::npos);
    (void)mailchecker::ParseListSize(text);
    (void)mailchecker::HeaderValue(text, "From");
    (void)mailchecker::DisplayText(text);

    const auto notified = mailchecker::ParseNotifiedList(text);
    Check(mailchecker::ParseNotifiedList(mailchecker::FormatNotifiedList(notified.entries)).entries ==
          notified.entries);
    auto merged = notified.entries;
    mailchecker::MergeNotifiedReport(merged, {"acct", {"x", "y"}, cut % 2 == 0});
    Check(mailchecker::ParseNotifiedList(mailchecker::FormatNotifiedList(merged)).entries == merged);

    const auto status = mailchecker::ParseAccountStatusFile(text);
    Check(mailchecker::ParseAccountStatusFile(mailchecker::FormatAccountStatusFile(status.entries)).entries ==
          status.entries);
    return 0;
}
