#include "clientframe/core/TargetSource.h"

#include "FakeTargetFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using clientframe::NextStatus;

// Every target as "text|query" until the end, or the error text prefixed with "error: ".
std::vector<std::string> Walk(clientframe::TargetSource& source) {
    std::vector<std::string> out;
    for (int i = 0; i < 100000; ++i) {
        auto next = source.Next();
        if (next.status == NextStatus::End) break;
        if (next.status == NextStatus::Error) {
            out.push_back("error: " + next.error);
            break;
        }
        out.push_back(next.target.text + "|" + next.target.query);
    }
    return out;
}

const FakeTargetFiles kFiles{
    {"hosts.txt", "# servers\r\nalpha\r\n\r\nbeta:8080 # web\r\n#!END SCAN\r\ngamma\r\n"},
    {"users.txt", "ann\nbob"},
    {"comments.txt", "# nothing here\n\n"},
    {"locked.txt", std::nullopt},
};

TEST(TargetSource, Combinations) {
    const struct {
        const char* address;
        const char* query;
        std::vector<std::string> targets;
    } cases[] = {
        {"host", "", {"host:79|"}},
        {"host", "ann", {"host:79|ann"}},
        {"10.0.0.1-10.0.0.3", "", {"10.0.0.1:79|", "10.0.0.2:79|", "10.0.0.3:79|"}},
        {"10.0.0.255-10.0.1.0", "", {"10.0.0.255:79|", "10.0.1.0:79|"}},
        {"10.0.0.7-10.0.0.7", "", {"10.0.0.7:79|"}},
        {"a, b,,c", "", {"a:79|", "b:79|", "c:79|"}},
        // Every address with every query item, addresses outermost.
        {"a,b", "x,y,z", {"a:79|x", "a:79|y", "a:79|z", "b:79|x", "b:79|y", "b:79|z"}},
        {"10.0.0.1-10.0.0.2",
         "ann, bob",
         {"10.0.0.1:79|ann", "10.0.0.1:79|bob", "10.0.0.2:79|ann", "10.0.0.2:79|bob"}},
        {"hosts.txt", "", {"alpha:79|", "beta:8080|"}},
        {"hosts.txt", "users.txt", {"alpha:79|ann", "alpha:79|bob", "beta:8080|ann", "beta:8080|bob"}},
        {"a:7,b", "users.txt", {"a:7|ann", "a:7|bob", "b:79|ann", "b:79|bob"}},
        {"host:8080", "", {"host:8080|"}},
        {"host:abc", "", {"host:79|"}},
        // The empty field still gives one target, for the view to judge.
        {"", "ann", {":79|ann"}},
        // Errors come from the first call, before any target.
        {"127.0.0.5-127.0.0.1", "", {"error: 127.0.0.5-127.0.0.1 is not a valid address range"}},
        {"host", "10.0.0.9-10.0.0.1", {"error: 10.0.0.9-10.0.0.1 is not a valid range"}},
        {"locked.txt", "", {"error: No valid input data found in locked.txt"}},
        {"comments.txt", "ann", {"error: No valid input data found in comments.txt"}},
        {" , ,", "", {"error: No valid input data found in , ,"}},
        {"host", "comments.txt", {"error: No valid input data found in comments.txt"}},
        {"host", ",,", {"error: No valid input data found in ,,"}},
    };
    for (const auto& c : cases) {
        clientframe::TargetSource source(c.address, c.query, 79, kFiles);
        EXPECT_EQ(Walk(source), c.targets) << "address '" << c.address << "', query '" << c.query << "'";
        // Once ended or failed, it stays ended.
        EXPECT_EQ(source.Next().status, NextStatus::End) << c.address;
        EXPECT_EQ(source.Next().status, NextStatus::End) << c.address;
    }
}

TEST(TargetSource, TargetFields) {
    clientframe::TargetSource source(" beta:8080 ", "ann", 43, kFiles);
    auto next = source.Next();
    ASSERT_EQ(next.status, NextStatus::Target);
    EXPECT_EQ(next.target.address, "beta:8080");
    EXPECT_EQ(next.target.host, "beta");
    EXPECT_EQ(next.target.port, 8080);
    EXPECT_EQ(next.target.text, "beta:8080");
    EXPECT_EQ(next.target.query, "ann");
    EXPECT_TRUE(next.error.empty());
}

TEST(TargetSource, MultiTarget) {
    const struct {
        const char* address;
        const char* query;
        bool multi;
    } cases[] = {
        {"host", "", false},         {"10.0.0.1", "ann", false},      {"a,b", "", true},
        {"host", "ann,bob", true},   {"10.0.0.1-10.0.0.1", "", true}, {"hosts.txt", "", true},
        {"host", "users.txt", true},
    };
    for (const auto& c : cases) {
        clientframe::TargetSource source(c.address, c.query, 79, kFiles);
        EXPECT_EQ(source.IsMultiTarget(), c.multi) << c.address << " / " << c.query;
    }
}

TEST(TargetSource, QueryFileIsReadOncePerRun) {
    const FakeTargetFiles files{{"users.txt", "ann\nbob\n"}};
    clientframe::TargetSource source("10.0.0.1-10.0.0.50", "users.txt", 79, files);
    EXPECT_EQ(Walk(source).size(), 100u);
    EXPECT_EQ(files.Reads(), 1);
}

TEST(TargetSource, RangeToTheTopOfTheAddressSpaceEnds) {
    clientframe::TargetSource source("255.255.255.253-255.255.255.255", "", 0, kFiles);
    EXPECT_EQ(Walk(source),
              (std::vector<std::string>{"255.255.255.253:0|", "255.255.255.254:0|", "255.255.255.255:0|"}));
}

} // namespace
