// The one whole-file rewrite: what stays after a failure, an abandoned file or a commit, and - on
// POSIX systems - that a writer killed at random moments leaves the old content or the new one,
// never a mix and never nothing. (The Windows implementation's kill test is the end-to-end
// configuration-file test, which kills a rewriting Windows process under Wine.)
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

class FileRewriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                (std::string("vx-rewrite-") + info->name() + "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    [[nodiscard]] std::string PathOf(const char* name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};

TEST_F(FileRewriteTest, WhatStaysAfterEachEnding) {
    enum class Ending { Commit, Abandon, Destroy, WholeFile, MissingFolder };
    struct Case {
        const char* name;
        Ending ending;
        std::string expected; // the target's content afterwards
    };
    const Case cases[] = {
        {"commit replaces the old file", Ending::Commit, "new\r\n"},
        {"abandoned: the old file stays", Ending::Abandon, "old\r\n"},
        {"destroyed uncommitted: the old file stays", Ending::Destroy, "old\r\n"},
        {"whole-file rewrite", Ending::WholeFile, "new\r\n"},
        {"temporary file in a missing folder: the old file stays", Ending::MissingFolder, "old\r\n"},
    };
    for (const Case& c : cases) {
        const std::string target = PathOf("target.txt");
        const std::string temp = PathOf("target.txt.tmp");
        ASSERT_TRUE(platform::WriteFileAtomic(target, temp, "old\r\n")) << c.name;
        switch (c.ending) {
        case Ending::Commit:
        case Ending::Abandon:
        case Ending::Destroy: {
            platform::ReplacementFile file;
            ASSERT_TRUE(file.Open(target, temp)) << c.name;
            ASSERT_TRUE(file.Write("ne")) << c.name;
            ASSERT_TRUE(file.Write("w\r\n")) << c.name;
            if (c.ending == Ending::Commit) {
                EXPECT_TRUE(file.Commit()) << c.name;
            } else if (c.ending == Ending::Abandon) {
                file.Abandon();
            }
            break;
        }
        case Ending::WholeFile:
            EXPECT_TRUE(platform::WriteFileAtomic(target, temp, "new\r\n")) << c.name;
            break;
        case Ending::MissingFolder:
            EXPECT_FALSE(platform::WriteFileAtomic(target, PathOf("missing/target.tmp"), "new\r\n"))
                << c.name;
            break;
        }
        EXPECT_EQ(platform::ReadWholeFile(target), std::optional<std::string>(c.expected)) << c.name;
        EXPECT_FALSE(platform::FileExists(temp)) << c.name << ": the temporary file is left over";
    }
}

#ifndef _WIN32

// Alternates two contents of different sizes, so that a mix or a cut shows as neither.
TEST_F(FileRewriteTest, KilledWriterLeavesTheOldOrTheNewFile) {
    const std::string contentA(700 * 1024, 'a');
    std::string contentB;
    for (int i = 0; contentB.size() < 1024 * 1024; ++i)
        contentB += "line " + std::to_string(i) + "\r\n";
    const std::string target = PathOf("Scheduler.dat");
    const std::string temp = PathOf("Scheduler.tmp");
    // One rewrite's time, so that the kills land anywhere within the first few rewrites.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(platform::WriteFileAtomic(target, temp, contentA));
    const auto rewriteUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    std::uniform_int_distribution<long long> moment(0, 3 * std::max<long long>(rewriteUs, 1000));

    // The kill moments come from a seed that is printed, so a failing run can be repeated with
    // VX_REWRITE_SEED.
    const char* given = std::getenv("VX_REWRITE_SEED");
    const unsigned seed =
        given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("kill moments: seed %u (VX_REWRITE_SEED)\n", seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 30; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            // Start with the content the file does not have, so the first rewrite changes it.
            bool b = platform::ReadWholeFile(target) == contentA;
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(2);
            for (;;) {
                if (!platform::WriteFileAtomic(target, temp, b ? contentB : contentA)) _exit(3);
                b = !b;
            }
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1) << "round " << round;
        close(ready[0]);
        usleep(static_cast<useconds_t>(moment(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": the writer ended by itself, status " << status;
        const std::optional<std::string> now = platform::ReadWholeFile(target);
        ASSERT_TRUE(now.has_value()) << "round " << round << ": the file is gone";
        EXPECT_TRUE(*now == contentA || *now == contentB)
            << "round " << round << ": " << now->size() << " bytes, neither content";
    }
}

#endif

} // namespace
