#include "portscanner/core/ScanReport.h"

#include "platform/MemorySettings.h"
#include "portscanner/core/PortConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace portscanner;

namespace {

TEST(ReplyData, Formatting) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"220 ready\r\n", "\"220 ready\"0D0A"},
        {"abcd", "61626364"},   // four printable bytes are too few for quotes
        {"abcde", "\"abcde\""}, // five are enough
        {"\r\nabcd\r\n", "0D0A616263640D0A"},
        {std::string("\x00\xFF\x7F\x80", 4), "00FF7F80"},
        {std::string("SSH-2.0-OpenSSH\r\n\x00", 18), "\"SSH-2.0-OpenSSH\"0D0A00"},
        {"say \"hello world\" now", "7361792022\"hello world\"22206E6F77"}, // a quote is never quoted
        {"ab\"cdefg", "616222\"cdefg\""},
        {"\x1b[0mhello", "1B\"[0mhello\""},
        {"~~~~~\x7f", "\"~~~~~\"7F"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FormatReplyData(bytes), text) << text;
}

// Whatever a peer sends, its Data text is valid SEND DATA that decodes to the same bytes, so a
// reply can be pasted into the configuration.
TEST(ReplyData, DecodesBackToTheReply) {
    std::mt19937 rng(1);
    const std::string alphabets[] = {std::string("ab \"\r\n"), std::string("HELO mail.example\r\n")};
    for (int round = 0; round < 500; ++round) {
        const size_t n = rng() % (kMaxReplyBytes + 1);
        std::string bytes;
        for (size_t i = 0; i < n; ++i) {
            if (round % 3 == 0)
                bytes += static_cast<char>(rng() % 256);
            else
                bytes += alphabets[round % 2][rng() % alphabets[round % 2].size()];
        }
        const std::string text = FormatReplyData(bytes);
        ASSERT_EQ(DecodePayload(text), bytes) << text;
    }
}

TEST(ReplyData, LongRepliesAreCutAt256Bytes) {
    ReplyBuffer buffer;
    EXPECT_EQ(buffer.Append(std::string(200, 'a')), 200u);
    EXPECT_FALSE(buffer.Full());
    EXPECT_EQ(buffer.Room(), 56u);
    EXPECT_EQ(buffer.Append(std::string(100, '\xFF')), 56u);
    EXPECT_TRUE(buffer.Full());
    EXPECT_EQ(buffer.Append("more"), 0u);
    ASSERT_EQ(buffer.Bytes().size(), kMaxReplyBytes);
    const std::string text = FormatReplyData(buffer.Bytes());
    EXPECT_EQ(text, "\"" + std::string(200, 'a') + "\"" + std::string(112, 'F'));
    EXPECT_EQ(DecodePayload(text), buffer.Bytes());
    // 256 bytes that are all hex: the longest Data text there is.
    EXPECT_EQ(FormatReplyData(std::string(256, '\x01')).size(), 512u);
    buffer.Clear();
    EXPECT_EQ(buffer.Room(), kMaxReplyBytes);
}

TEST(ResultRows, Lines) {
    const ResultRow row{"127.0.0.1", "localhost", PortCell(25), "tcp", "smtp", "\"220 mail ESMTP\"0D0A"};
    EXPECT_EQ(FormatResultLine(row, OutputType::Text),
              "127.0.0.1 (localhost): Port=25, protocol=tcp, service=smtp, data=\"220 mail ESMTP\"0D0A\r\n");
    EXPECT_EQ(FormatResultLine(row, OutputType::SemicolonDelimited),
              "127.0.0.1;localhost;25;tcp;smtp;\"220 mail ESMTP\"0D0A\r\n");
    const ResultRow bare{"10.0.0.1", "", "53", "udp", "", ""};
    EXPECT_EQ(FormatResultLine(bare, OutputType::Text),
              "10.0.0.1 (): Port=53, protocol=udp, service=, data=\r\n");
    EXPECT_EQ(FormatResultLine(bare, OutputType::SemicolonDelimited), "10.0.0.1;;53;udp;;\r\n");

    const std::pair<const char*, OutputType> types[] = {
        {"Semicolon Delimited File", OutputType::SemicolonDelimited},
        {"Text File", OutputType::Text},
        {"Hosts File", OutputType::Text},
        {"semicolon delimited file", OutputType::Text},
        {"", OutputType::Text}};
    for (auto [name, type] : types)
        EXPECT_EQ(OutputTypeFromName(name), type) << name;
    EXPECT_STREQ(OutputTypeName(OutputType::SemicolonDelimited), "Semicolon Delimited File");
    EXPECT_STREQ(OutputTypeName(OutputType::Text), "Text File");
}

TEST(ResultRows, ReportParameters) {
    ReportParameters p;
    p.host = "127.0.0.1";
    p.port = "21,80";
    EXPECT_EQ(FormatReportParameters(p, OutputType::Text), "Host: 127.0.0.1\r\n"
                                                           "Port: 21,80\r\n"
                                                           "Tasks: 5\r\n"
                                                           "Timeout: 5 secs\r\n"
                                                           "Delay: 500 ms\r\n"
                                                           "Resolve Hostnames: Yes\r\n"
                                                           "Resolve Services: Yes\r\n");
    p.hostForm = FieldForm::Range;
    p.host = "10.0.0.1-10.0.0.9";
    p.portForm = FieldForm::File;
    p.port = "C:\\ports.txt";
    p.tasks = 100;
    p.timeoutSeconds = 30;
    p.delayMs = 0;
    p.resolveHostnames = false;
    p.resolveServices = false;
    EXPECT_EQ(FormatReportParameters(p, OutputType::SemicolonDelimited),
              "Host Address Range: 10.0.0.1-10.0.0.9\r\n"
              "Port Input File: C:\\ports.txt\r\n"
              "Tasks: 100\r\n"
              "Timeout: 30 secs\r\n"
              "Delay: 0 ms\r\n"
              "Resolve Hostnames: No\r\n"
              "Resolve Services: No\r\n"
              "Address;Host;Port;Protocol;Service;Data;\r\n");
    p.hostForm = FieldForm::File;
    p.portForm = FieldForm::Range;
    const std::string s = FormatReportParameters(p, OutputType::Text);
    EXPECT_EQ(s.substr(0, 17), "Host Input File: ");
    EXPECT_NE(s.find("\r\nPort Range: "), std::string::npos);

    EXPECT_EQ(ScanningStatusText(80, true, "127.0.0.1"), "Scanning port 80/tcp on 127.0.0.1");
    EXPECT_EQ(ScanningStatusText(53, false, "10.0.0.1"), "Scanning port 53/udp on 10.0.0.1");
    EXPECT_EQ(ResolvingStatusText("www.example"), "Resolving www.example");
}

TEST(ScannerSettingsTest, DefaultsClampAndRoundTrip) {
    platform::MemorySettings store;
    ScannerSettings d = LoadScannerSettings(store);
    EXPECT_EQ(d.tasks, 5);
    EXPECT_EQ(d.timeoutSeconds, 5);
    EXPECT_EQ(d.delayMs, 500);
    EXPECT_TRUE(d.resolveHostnames);
    EXPECT_TRUE(d.resolveServices);
    EXPECT_FALSE(d.gridLines);
    EXPECT_EQ(d.columns, "100;150;40;60;120;129;");
    EXPECT_EQ(ConfigFilePath(store, "C:\\Vantorix\\"), "C:\\Vantorix\\PortScanner.dat");

    const std::tuple<const char*, int, int> clamps[] = {
        {"Tasks", 0, 1},     {"Tasks", 1000, 100}, {"Timeout", -5, 1},
        {"Timeout", 31, 30}, {"Delay", -1, 0},     {"Delay", 1000000, 99999},
    };
    for (auto [key, stored, used] : clamps) {
        platform::MemorySettings s;
        s.WriteInt("PortScanner", key, stored);
        ScannerSettings v = LoadScannerSettings(s);
        const int got = std::string(key) == "Tasks"     ? v.tasks
                        : std::string(key) == "Timeout" ? v.timeoutSeconds
                                                        : v.delayMs;
        EXPECT_EQ(got, used) << key << "=" << stored;
    }

    ScannerSettings v;
    v.tasks = 100;
    v.timeoutSeconds = 1;
    v.delayMs = 0;
    v.resolveHostnames = false;
    v.resolveServices = false;
    v.gridLines = true;
    v.hostList = "a;b;";
    v.queryList = "1-1024;";
    v.columns = "1;2;3;4;5;6;";
    ASSERT_TRUE(SaveScannerSettings(store, v));
    EXPECT_EQ(store.GetInt("PortScanner", "Resolve Service", -1), 0);
    ScannerSettings back = LoadScannerSettings(store);
    EXPECT_EQ(back.tasks, 100);
    EXPECT_EQ(back.timeoutSeconds, 1);
    EXPECT_EQ(back.delayMs, 0);
    EXPECT_FALSE(back.resolveHostnames);
    EXPECT_FALSE(back.resolveServices);
    EXPECT_TRUE(back.gridLines);
    EXPECT_EQ(back.hostList, "a;b;");
    EXPECT_EQ(back.queryList, "1-1024;");
    EXPECT_EQ(back.columns, "1;2;3;4;5;6;");
    store.SetReadOnly(true);
    EXPECT_FALSE(SaveScannerSettings(store, v));
}

TEST(TaskParametersTest, KeysValuesAndLimits) {
    const std::pair<const char*, int> values[] = {{"", 1},      {"TRUE", 1}, {"true", 0},
                                                  {"FALSE", 0}, {"0", 0},    {"42", 42},
                                                  {"4x", 0},    {"-3", 0},   {"99999999999999", 2147483647}};
    for (auto [text, value] : values)
        EXPECT_EQ(TaskValueAsInt(text), value) << text;

    const std::map<std::string, std::string> given = {
        {"Address", "myself"},
        {"Port", "1-1024"},
        {"Tasks", "500"},
        {"Timeout", "0"},
        {"Delay", "TRUE"},
        {"Resolve Hostnames", "FALSE"},
        {"Resolve Services", ""},
        {"Output File", "C:\\r_%yyyymmdd%.txt"},
        {"Output Type", "Semicolon Delimited File"},
    };
    auto lookup = [&](std::string_view key) -> std::optional<std::string> {
        auto it = given.find(std::string(key));
        if (it == given.end()) return std::nullopt;
        return it->second;
    };
    TaskParameters t = ReadTaskParameters(lookup);
    EXPECT_EQ(t.address, "myself");
    EXPECT_EQ(t.port, "1-1024");
    EXPECT_EQ(t.tasks, 100);
    EXPECT_EQ(t.timeoutSeconds, 1);
    EXPECT_EQ(t.delayMs, 1);
    EXPECT_EQ(t.resolveHostnames, false);
    EXPECT_EQ(t.resolveServices, true);
    EXPECT_EQ(t.outputFile, "C:\\r_%yyyymmdd%.txt");
    EXPECT_EQ(t.outputType, OutputType::SemicolonDelimited);

    ScannerSettings run;
    run.gridLines = true;
    ApplyTaskParameters(t, run);
    EXPECT_EQ(run.tasks, 100);
    EXPECT_EQ(run.timeoutSeconds, 1);
    EXPECT_EQ(run.delayMs, 1);
    EXPECT_FALSE(run.resolveHostnames);
    EXPECT_TRUE(run.gridLines);

    // Keys that are not given leave the settings alone.
    TaskParameters none = ReadTaskParameters([](std::string_view) { return std::optional<std::string>(); });
    ScannerSettings untouched;
    ApplyTaskParameters(none, untouched);
    EXPECT_EQ(untouched.tasks, 5);
    EXPECT_EQ(untouched.delayMs, 500);
    EXPECT_FALSE(none.address);
    EXPECT_FALSE(none.outputType);
}

} // namespace
