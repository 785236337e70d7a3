#include "clientframe/core/TargetInput.h"

#include "FakeTargetFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using clientframe::InputForm;

std::vector<std::string> AllItems(clientframe::InputItems& items) {
    std::vector<std::string> out;
    // Bounded, so a walk that never ends fails instead of hanging.
    for (int i = 0; i < 100000; ++i) {
        auto item = items.Next();
        if (!item) break;
        out.push_back(*item);
    }
    return out;
}

std::vector<std::string> AllLines(std::string text) {
    clientframe::HostFileLines lines(std::move(text));
    std::vector<std::string> out;
    while (auto line = lines.Next())
        out.emplace_back(*line);
    return out;
}

TEST(TargetInput, ParseDottedAddress) {
    const struct {
        const char* text;
        std::optional<uint32_t> address;
    } cases[] = {
        {"10.0.0.1", 0x0A000001},
        {" 10.0.0.1\t", 0x0A000001},
        {"0.0.0.0", 0},
        {"255.255.255.255", 0xFFFFFFFF},
        {"010.001.000.009", 0x0A010009}, // leading zeros are decimal, not octal
        // Short forms: the last part fills the remaining bytes.
        {"10.1", 0x0A000001},
        {"10.0.258", 0x0A000102},
        {"1.16777215", 0x01FFFFFF},
        {"1024", 1024},
        {"4294967295", 0xFFFFFFFF},
        // Not addresses.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"256.0.0.1", std::nullopt},
        {"1.2.3.256", std::nullopt},
        {"10.0.65536", std::nullopt},
        {"1.16777216", std::nullopt},
        {"4294967296", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2", std::nullopt},
        {".1.2.3", std::nullopt},
        {"1.2.3.", std::nullopt},
        {"10. 0.0.1", std::nullopt},
        {"1.2.3.-4", std::nullopt},
        {"0x0A.0.0.1", std::nullopt},
        {"host", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::ParseDottedAddress(c.text), c.address) << c.text;
}

TEST(TargetInput, FormatDottedAddress) {
    EXPECT_EQ(clientframe::FormatDottedAddress(0x0A000001), "10.0.0.1");
    EXPECT_EQ(clientframe::FormatDottedAddress(0), "0.0.0.0");
    EXPECT_EQ(clientframe::FormatDottedAddress(0xFFFFFFFF), "255.255.255.255");
    EXPECT_EQ(clientframe::FormatDottedAddress(0xC0A80A7F), "192.168.10.127");
}

TEST(TargetInput, Classification) {
    const FakeTargetFiles files{{"hosts.txt", "a\n"}, {"10.0.0.9", "b\n"}, {"my-hosts", "c\n"}};
    const struct {
        const char* text;
        InputForm form;
        bool multi;
        const char* kept; // the text the input keeps
        uint32_t start = 0, end = 0;
    } cases[] = {
        {"10.0.0.1", InputForm::Single, false, "10.0.0.1"},
        {"  10.0.0.1 ", InputForm::Single, false, "10.0.0.1"},
        // An address is never looked up as a file, even when such a file exists.
        {"10.0.0.9", InputForm::Single, false, "10.0.0.9"},
        {"10.0.0.1-10.0.0.3", InputForm::Range, true, "10.0.0.1-10.0.0.3", 0x0A000001, 0x0A000003},
        {"10.0.0.1 - 10.0.0.3", InputForm::Range, true, "10.0.0.1 - 10.0.0.3", 0x0A000001, 0x0A000003},
        {"10.0.0.7-10.0.0.7", InputForm::Range, true, "10.0.0.7-10.0.0.7", 0x0A000007, 0x0A000007},
        {"127.0.0.5-127.0.0.1", InputForm::Range, true, "127.0.0.5-127.0.0.1", 0x7F000005, 0x7F000001},
        {"1-1024", InputForm::Range, true, "1-1024", 1, 1024},
        {"10.0.0.1-10.0.0.2-10.0.0.3", InputForm::List, false, "10.0.0.1-10.0.0.2-10.0.0.3"},
        {"10.0.0.1-host", InputForm::List, false, "10.0.0.1-host"},
        {"hosts.txt", InputForm::File, true, "hosts.txt"},
        {" hosts.txt ", InputForm::File, true, "hosts.txt"},
        {"my-hosts", InputForm::File, true, "my-hosts"},
        {"missing.txt", InputForm::List, false, "missing.txt"},
        {"www.example.com", InputForm::List, false, "www.example.com"},
        {"host-name", InputForm::List, false, "host-name"},
        {"a, b,,c", InputForm::List, true, "a, b,,c"},
        {"10.0.0.1,10.0.0.2", InputForm::List, true, "10.0.0.1,10.0.0.2"},
        {"1.2.3.4.5", InputForm::List, false, "1.2.3.4.5"},
        {"", InputForm::List, false, ""},
        {"   ", InputForm::List, false, ""},
    };
    for (const auto& c : cases) {
        auto input = clientframe::ClassifyInput(c.text, files);
        EXPECT_EQ(input.form, c.form) << "'" << c.text << "'";
        EXPECT_EQ(input.multiTarget, c.multi) << "'" << c.text << "'";
        EXPECT_EQ(input.text, c.kept) << "'" << c.text << "'";
        if (c.form == InputForm::Range) {
            EXPECT_EQ(input.rangeStart, c.start) << c.text;
            EXPECT_EQ(input.rangeEnd, c.end) << c.text;
        }
    }
}

TEST(TargetInput, ItemsOfEachForm) {
    const FakeTargetFiles files{{"hosts.txt", "# my hosts\nalpha\n\nbeta # second\n"}};
    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"10.0.0.1-10.0.0.3", {"10.0.0.1", "10.0.0.2", "10.0.0.3"}},
        {"10.0.0.255-10.0.1.0", {"10.0.0.255", "10.0.1.0"}},
        {"10.0.0.7-10.0.0.7", {"10.0.0.7"}},
        // The top of the address space ends the range instead of wrapping to 0.0.0.0.
        {"255.255.255.254-255.255.255.255", {"255.255.255.254", "255.255.255.255"}},
        {"255.255.255.255-255.255.255.255", {"255.255.255.255"}},
        {"0.0.0.0-0.0.0.1", {"0.0.0.0", "0.0.0.1"}},
        // A reversed range yields nothing (the target source reports it).
        {"127.0.0.5-127.0.0.1", {}},
        {"10.0.0.1", {"10.0.0.1"}},
        {"a, b,,c", {"a", "b", "c"}},
        {",a,", {"a"}},
        {" , ,, ", {}},
        {"solo", {"solo"}},
        {" host:8080 ", {"host:8080"}},
        // An empty field has one empty item: a Finger query may be empty.
        {"", {""}},
        {"hosts.txt", {"alpha", "beta"}},
    };
    for (const auto& c : cases) {
        clientframe::InputItems items(clientframe::ClassifyInput(c.text, files), files);
        EXPECT_EQ(AllItems(items), c.items) << "'" << c.text << "'";
        // A restart yields the same items again.
        items.Restart();
        EXPECT_EQ(AllItems(items), c.items) << "restarted '" << c.text << "'";
    }
}

TEST(TargetInput, HostFileLines) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> items;
    } cases[] = {
        {"comments and blank lines skipped", "# list\n\nalpha\n#beta\n\n\ngamma\n", {"alpha", "gamma"}},
        {"host followed by a comment",
         "alpha # the first\nbeta\t# the second\ngamma#third\n",
         {"alpha", "beta", "gamma"}},
        {"hosts-file lines give the address",
         "127.0.0.1 localhost\n10.0.0.2\tserver alias\n",
         {"127.0.0.1", "10.0.0.2"}},
        {"CR LF line ends", "# list\r\nalpha\r\n\r\nbeta # x\r\n", {"alpha", "beta"}},
        {"LF line ends", "alpha\nbeta\n", {"alpha", "beta"}},
        {"lone CR line ends", "alpha\rbeta\r", {"alpha", "beta"}},
        {"no final newline", "alpha\nbeta", {"alpha", "beta"}},
        {"no final newline after CR LF", "alpha\r\nbeta", {"alpha", "beta"}},
        {"end marker stops reading", "alpha\n#!END SCAN\nbeta\n", {"alpha"}},
        {"end marker with trailing blanks and CR LF", "alpha\r\n#!END SCAN \t\r\nbeta\r\n", {"alpha"}},
        {"end marker as the last line without newline", "alpha\n#!END SCAN", {"alpha"}},
        {"a longer marker is only a comment", "alpha\n#!END SCANNER\nbeta\n", {"alpha", "beta"}},
        {"an indented marker is only a comment", "alpha\n  #!END SCAN\nbeta\n", {"alpha", "beta"}},
        {"indented hosts are kept", "  alpha\n\tbeta # c\n   \n", {"alpha", "beta"}},
        {"byte-order mark skipped",
         "\xEF\xBB\xBF"
         "alpha\nbeta\n",
         {"alpha", "beta"}},
        {"byte-order mark before a comment", "\xEF\xBB\xBF# list\nalpha\n", {"alpha"}},
        {"a NUL ends the item", std::string("alpha\0junk\nbeta\n", 16), {"alpha", "beta"}},
        {"only comments", "# a\n# b\n", {}},
        {"empty file", "", {}},
        {"only line ends", "\r\n\n\r", {}},
        {"marker first", "#!END SCAN\nalpha\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AllLines(c.text), c.items) << c.what;
}

TEST(TargetInput, HostFileLinesRestartAfterEndMarker) {
    clientframe::HostFileLines lines("alpha\n#!END SCAN\nbeta\n");
    EXPECT_EQ(lines.Next(), "alpha");
    EXPECT_EQ(lines.Next(), std::nullopt);
    EXPECT_EQ(lines.Next(), std::nullopt);
    lines.Restart();
    EXPECT_EQ(lines.Next(), "alpha");
}

TEST(TargetInput, FileIsReadOnceAndKeptForRestarts) {
    const FakeTargetFiles files{{"hosts.txt", "alpha\nbeta\n"}};
    clientframe::InputItems items(clientframe::ClassifyInput("hosts.txt", files), files);
    EXPECT_EQ(files.Reads(), 0); // classification only asks whether the file exists
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(AllItems(items), (std::vector<std::string>{"alpha", "beta"}));
        items.Restart();
    }
    EXPECT_EQ(files.Reads(), 1);
}

TEST(TargetInput, UnreadableFileHasNoItems) {
    const FakeTargetFiles files{{"locked.txt", std::nullopt}};
    clientframe::InputItems items(clientframe::ClassifyInput("locked.txt", files), files);
    EXPECT_EQ(items.Input().form, InputForm::File);
    EXPECT_EQ(items.Next(), std::nullopt);
    items.Restart();
    EXPECT_EQ(items.Next(), std::nullopt);
}

TEST(TargetInput, SplitHostPort) {
    const struct {
        const char* target;
        const char* host;
        int port;
    } cases[] = {
        {"host:8080", "host", 8080},   {"host:abc", "host", 43},
        {"host", "host", 43},          {"host: 8080 ", "host", 8080},
        {"host :79", "host", 79},      {"host:1", "host", 1},
        {"host:65535", "host", 65535}, {"host:0", "host", 43},
        {"host:65536", "host", 43},    {"host:99999999999999999999", "host", 43},
        {"host:-1", "host", 43},       {"host:+80", "host", 43},
        {"host:80x", "host", 43},      {"host:", "host", 43},
        {"host:80:90", "host", 43},    {":80", "", 80},
        {"10.0.0.1:7", "10.0.0.1", 7}, {"", "", 43},
    };
    for (const auto& c : cases) {
        auto hp = clientframe::SplitHostPort(c.target, 43);
        EXPECT_EQ(hp.host, c.host) << c.target;
        EXPECT_EQ(hp.port, c.port) << c.target;
    }
}

TEST(TargetInput, DiskFiles) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("vantorix_targets_" + std::to_string(std::random_device()()));
    fs::create_directories(dir);
    const std::string hosts = (dir / "hosts.txt").string();
    const std::string huge = (dir / "huge.txt").string();
    std::ofstream(hosts, std::ios::binary) << "alpha\r\nbeta\r\n";
    std::ofstream(huge, std::ios::binary) << "alpha\n";
    // Sparse on most file systems, so this costs no disk space.
    fs::resize_file(huge, clientframe::DiskTargetFiles::kMaxBytes + 1);

    const auto& files = clientframe::DiskFiles();
    EXPECT_TRUE(files.Exists(hosts));
    EXPECT_FALSE(files.Exists(dir.string())); // a folder is no target file
    EXPECT_FALSE(files.Exists((dir / "missing.txt").string()));
    EXPECT_EQ(files.Read(hosts), "alpha\r\nbeta\r\n");
    EXPECT_EQ(files.Read((dir / "missing.txt").string()), std::nullopt);
    EXPECT_EQ(files.Read(huge), std::nullopt);

    clientframe::InputItems items(clientframe::ClassifyInput(hosts, files), files);
    EXPECT_EQ(AllItems(items), (std::vector<std::string>{"alpha", "beta"}));
    fs::remove_all(dir);
}

} // namespace
