#include "mailchecker/core/MailFiles.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using mailchecker::AccountStatus;
using mailchecker::NotifiedReport;

class TempDir {
public:
    TempDir() {
        m_path = std::filesystem::temp_directory_path() /
                 ("vx-mail-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++s_count));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    [[nodiscard]] std::string File(const char* name) const { return (m_path / name).string(); }
    [[nodiscard]] size_t Entries() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(m_path), {}));
    }

private:
    static inline int s_count = 0;
    std::filesystem::path m_path;
};

TEST(NotifiedList, ReadsEntriesAndSkipsWhatIsNone) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> entries;
        size_t skipped;
    };
    const Case cases[] = {
        {"empty file", "", {}, 0},
        {"LF lines", "home|a\nhome|b\n", {"home|a", "home|b"}, 0},
        {"last line without LF", "home|a\nwork|b", {"home|a", "work|b"}, 0},
        {"CR LF lines", "home|a\r\nwork|b\r\n", {"home|a", "work|b"}, 0},
        {"empty lines", "\n\nhome|a\n\n", {"home|a"}, 0},
        {"no bar, no account", "junk\n|id\nhome|a\n", {"home|a"}, 2},
        {"twice", "home|a\nhome|a\nhome|b\n", {"home|a", "home|b"}, 0},
        {"bars in the identifier", "home|a|b\n", {"home|a|b"}, 0},
        {"a name with dashes", "home-pop|x\n", {"home-pop|x"}, 0},
        {"a CR inside", "ho\rme|a\nhome|b\r\r\n", {}, 2},
    };
    for (const auto& c : cases) {
        const auto l = mailchecker::ParseNotifiedList(c.text);
        EXPECT_EQ(l.entries, c.entries) << c.what;
        EXPECT_EQ(l.skipped, c.skipped) << c.what;
    }
    EXPECT_EQ(mailchecker::FormatNotifiedList({"home|a", "bad\nline|x", "", "work|b"}), "home|a\nwork|b\n");
}

TEST(NotifiedList, FileRoundTripThroughATemporaryFile) {
    TempDir dir;
    const std::string path = dir.File("MailChecker.dat");
    EXPECT_TRUE(mailchecker::ReadNotifiedList(path).entries.empty()) << "a missing file is an empty list";
    const std::vector<std::string> entries = {"home|1a2b", "home-pop|<id@x>", "work|z"};
    ASSERT_TRUE(mailchecker::WriteNotifiedList(path, entries));
    EXPECT_EQ(platform::ReadWholeFile(path), "home|1a2b\nhome-pop|<id@x>\nwork|z\n");
    EXPECT_EQ(mailchecker::ReadNotifiedList(path).entries, entries);
    ASSERT_TRUE(mailchecker::WriteNotifiedList(path, {"work|z"}));
    EXPECT_EQ(mailchecker::ReadNotifiedList(path).entries, std::vector<std::string>{"work|z"});
    EXPECT_EQ(dir.Entries(), 1u) << "no temporary file is left";
    // A folder that does not exist: the write fails and says so.
    EXPECT_FALSE(mailchecker::WriteNotifiedList(dir.File("none/MailChecker.dat"), entries));
}

TEST(NotifiedList, MergingAReport) {
    const std::vector<std::string> before = {"home|a", "home|gone", "home-pop|p1", "work|w"};
    struct Case {
        const char* what;
        NotifiedReport report;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a complete check replaces the account's entries",
         {"home", {"a", "new"}, true},
         {"home-pop|p1", "work|w", "home|a", "home|new"}},
        {"an account whose name holds a dash is its own",
         {"home-pop", {"p2"}, true},
         {"home|a", "home|gone", "work|w", "home-pop|p2"}},
        {"a check that ended early only adds",
         {"home", {"a", "new"}, false},
         {"home|a", "home|gone", "home-pop|p1", "work|w", "home|new"}},
        {"an empty complete check clears the account",
         {"work", {}, true},
         {"home|a", "home|gone", "home-pop|p1"}},
        {"an empty incomplete check changes nothing", {"work", {}, false}, before},
        {"a new account",
         {"other", {"o", "o"}, true},
         {"home|a", "home|gone", "home-pop|p1", "work|w", "other|o"}},
    };
    for (const auto& c : cases) {
        auto list = before;
        mailchecker::MergeNotifiedReport(list, c.report);
        EXPECT_EQ(list, c.after) << c.what;
    }
}

// After a check is merged, the next check of an unchanged mailbox finds nothing new.
TEST(NotifiedList, ASecondCheckFindsNothingNew) {
    std::vector<std::string> notified;
    mailchecker::MergeNotifiedReport(notified, {"home-pop", {"a", "b"}, true});
    const std::unordered_set<std::string> known(notified.begin(), notified.end());
    EXPECT_FALSE(mailchecker::IsNewMessage(known, "home-pop", "a"));
    EXPECT_FALSE(mailchecker::IsNewMessage(known, "home-pop", "b"));
    EXPECT_TRUE(mailchecker::IsNewMessage(known, "home-pop", "c")) << "delivered between checks";
    EXPECT_TRUE(mailchecker::IsNewMessage(known, "home", "a")) << "another account";
    EXPECT_TRUE(mailchecker::IsNewMessage(known, "home-pop", ""));
}

TEST(AccountStatusFile, ReadsLinesFromTheEnd) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<AccountStatus> entries;
        size_t problems;
    };
    const Case cases[] = {
        {"empty", "", {}, 0},
        {"lines", "home|2|5|12000\r\nwork|0|0|0\r\n", {{"home", 2, 5, 12000}, {"work", 0, 0, 0}}, 0},
        {"LF only, no end", "home|1|1|10\nwork|0|3|9", {{"home", 1, 1, 10}, {"work", 0, 3, 9}}, 0},
        {"an old name holding a bar", "a|b|1|2|3\r\n", {{"a|b", 1, 2, 3}}, 0},
        {"a mailbox past 4 GB", "big|0|1|5000000000\r\n", {{"big", 0, 1, 5000000000ull}}, 0},
        {"too few fields", "home|1|2\r\nwork|1|1|1\r\n", {{"work", 1, 1, 1}}, 1},
        {"no name", "|1|2|3\r\n", {}, 1},
        {"negative", "home|-1|2|3\r\n", {}, 1},
        {"not a number", "home|1|x|3\r\nhome|1|2|3 \r\n", {}, 2},
        {"overflow", "home|1|2|99999999999999999999\r\n", {}, 1},
        {"blank lines", "\r\n\r\nhome|1|2|3\r\n", {{"home", 1, 2, 3}}, 0},
        {"a CR in the name", "ho\rme|1|2|3\r\n", {}, 1},
    };
    for (const auto& c : cases) {
        const auto f = mailchecker::ParseAccountStatusFile(c.text);
        EXPECT_EQ(f.entries, c.entries) << c.what;
        EXPECT_EQ(f.problems.size(), c.problems) << c.what;
    }
}

TEST(AccountStatusFile, RoundTripAndUpdates) {
    TempDir dir;
    const std::string path = dir.File("MailChecker.da2");
    EXPECT_TRUE(mailchecker::ReadAccountStatusFile(path).entries.empty());
    std::vector<AccountStatus> entries = {{"home", 2, 5, 12000}, {"home-pop", 0, 1, 7}};
    ASSERT_TRUE(mailchecker::WriteAccountStatusFile(path, entries));
    EXPECT_EQ(platform::ReadWholeFile(path), "home|2|5|12000\r\nhome-pop|0|1|7\r\n");
    EXPECT_EQ(mailchecker::ReadAccountStatusFile(path).entries, entries);
    EXPECT_EQ(dir.Entries(), 1u);

    mailchecker::AccountSummary s;
    s.name = "home-pop";
    s.newMessages = 3;
    s.messages = 4;
    s.mailboxBytes = 99;
    mailchecker::UpdateAccountStatus(entries, s);
    s.name = "work";
    mailchecker::UpdateAccountStatus(entries, s);
    EXPECT_EQ(entries, (std::vector<AccountStatus>{
                           {"home", 2, 5, 12000}, {"home-pop", 3, 4, 99}, {"work", 3, 4, 99}}));

    // A name that cannot be a line is left out rather than breaking the file.
    EXPECT_EQ(mailchecker::FormatAccountStatusFile({{"bad\nname", 1, 1, 1}, {"ok", 0, 0, 0}}),
              "ok|0|0|0\r\n");

    // Only configured accounts fill the account list.
    mailchecker::MailAccount home, other;
    home.name = "home";
    other.name = "other";
    EXPECT_EQ(mailchecker::ConfiguredStatus(entries, {other, home}),
              (std::vector<AccountStatus>{{"home", 2, 5, 12000}}));
}

// Two MailChecker windows end their runs at the same moment: each rewrite must land whole, and a
// reader between them sees one window's file or the other's, never a mix or a missing file.
TEST(AccountStatusFile, WindowsWritingAtOnceEachLandWhole) {
    TempDir dir;
    const std::string path = dir.File("MailChecker.da2");
    std::vector<std::vector<AccountStatus>> forms;
    for (uint64_t w = 0; w < 3; ++w) {
        std::vector<AccountStatus> form;
        for (uint64_t i = 0; i < 200; ++i)
            form.push_back({"account" + std::to_string(i), w, i, w * 1000 + i});
        forms.push_back(form);
    }
    ASSERT_TRUE(mailchecker::WriteAccountStatusFile(path, forms[0]));
    std::atomic<int> failedWrites{0}, badReads{0};
    std::vector<std::thread> threads;
    for (size_t w = 0; w < forms.size(); ++w)
        threads.emplace_back([&, w] {
            for (int round = 0; round < 100; ++round) {
                if (!mailchecker::WriteAccountStatusFile(path, forms[w])) ++failedWrites;
                const auto read = mailchecker::ReadAccountStatusFile(path).entries;
                if (std::find(forms.begin(), forms.end(), read) == forms.end()) ++badReads;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failedWrites.load(), 0);
    EXPECT_EQ(badReads.load(), 0);
    EXPECT_EQ(dir.Entries(), 1u) << "a temporary file was left behind";
}

} // namespace
