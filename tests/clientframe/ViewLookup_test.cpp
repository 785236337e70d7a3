// The view base's asynchronous lookups against the system's resolver: a name that resolves, a name
// that cannot exist (the reserved ".invalid" domain) and its socket error report, and the replies a
// view must not take: forged handles, the late reply of a replaced lookup, a lookup cut short by
// Stop, and one still running when the view goes.
#include "ViewTestHost.h"
#include "clientframe/ViewMessages.h"

#include "platform/SocketErrors.h"

#include <gtest/gtest.h>

namespace {

using namespace viewtest;
using clientframe::kPing;

constexpr DWORD kLookupMs = 10000;

class SocketsOn {
public:
    SocketsOn() { ok = WSAStartup(MAKEWORD(1, 1), &data) == 0; }
    ~SocketsOn() {
        if (ok) WSACleanup();
    }
    bool ok = false;
    WSADATA data{};
};

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sockets.ok);
        view = std::make_unique<TestView>(kPing, 0, /*autoFinish=*/false);
        frame = std::make_unique<TestFrame>(kPing);
        ASSERT_TRUE(frame->Create(*view));
        view->SetSilentErrors(true);
    }

    SocketsOn sockets;
    std::unique_ptr<TestView> view;
    std::unique_ptr<TestFrame> frame;
};

TEST_F(LookupTest, LocalhostResolves) {
    ASSERT_EQ(view->GetHostByName("localhost"), 0);
    EXPECT_TRUE(view->Lookup().Pending());
    ASSERT_TRUE(PumpUntil([&] { return !view->hostReplies.empty(); }, kLookupMs));
    PumpFor(100);
    ASSERT_EQ(view->hostReplies.size(), 1u);
    EXPECT_EQ(view->hostReplies[0].error, 0);
    EXPECT_EQ(view->hostReplies[0].address, htonl(INADDR_LOOPBACK));
    EXPECT_FALSE(view->Lookup().Pending());
    EXPECT_EQ(view->PaneText(), "");
}

TEST_F(LookupTest, DottedAddressNeedsNoLookup) {
    EXPECT_EQ(view->GetHostByName("10.1.2.3"), 1);
    EXPECT_EQ(view->LastLookupError(), 0);
    EXPECT_FALSE(view->Lookup().Pending());
}

TEST_F(LookupTest, NameThatCannotExistYieldsTheReportOfTheLookupCall) {
    ASSERT_EQ(view->GetHostByName("no-such-host.invalid"), 0);
    ASSERT_TRUE(PumpUntil([&] { return !view->hostReplies.empty(); }, kLookupMs));
    int error = view->hostReplies[0].error;
    EXPECT_NE(error, 0);
    EXPECT_EQ(view->PaneText(), platform::SocketErrorReport("WSAAsyncGetHostByName", error) + "\r\n");
    EXPECT_NE(view->PaneText().find(
                  "Windows Socket Error:\r\nThe function 'WSAAsyncGetHostByName' returned error "),
              std::string::npos);
}

TEST_F(LookupTest, RepliesWithForeignHandlesAreIgnored) {
    // Forged replies of every kind, carrying an error: nothing is reported, nothing is read.
    const LPARAM failed = WSAMAKEASYNCREPLY(0, WSAHOST_NOT_FOUND);
    for (UINT m : {msg::HostByName, msg::HostByAddr, msg::ServByPort})
        PostMessageW(view->Hwnd(), m, static_cast<WPARAM>(0x7777), failed);
    PumpFor(100);
    EXPECT_TRUE(view->hostReplies.empty());
    EXPECT_EQ(view->PaneText(), "");

    // The outstanding request's handle on the wrong reply message is no answer either.
    ASSERT_EQ(view->GetHostByName("localhost"), 0);
    HANDLE outstanding = view->Lookup().OutstandingHandle();
    SendMessageW(view->Hwnd(), msg::ServByPort, reinterpret_cast<WPARAM>(outstanding), failed);
    SendMessageW(view->Hwnd(), msg::HostByAddr, reinterpret_cast<WPARAM>(outstanding), failed);
    EXPECT_TRUE(view->Lookup().Pending());
    ASSERT_TRUE(PumpUntil([&] { return !view->hostReplies.empty(); }, kLookupMs));
    PumpFor(100);
    ASSERT_EQ(view->hostReplies.size(), 1u);
    EXPECT_EQ(view->hostReplies[0].error, 0);
    EXPECT_EQ(view->PaneText(), "");
}

TEST_F(LookupTest, LateReplyOfAReplacedLookupIsIgnored) {
    ASSERT_EQ(view->GetHostByName("localhost"), 0);
    HANDLE first = view->Lookup().OutstandingHandle();
    // The second lookup replaces the first before its reply is read.
    ASSERT_EQ(view->GetHostByName("no-such-host.invalid"), 0);
    EXPECT_NE(view->Lookup().OutstandingHandle(), first);
    ASSERT_TRUE(PumpUntil([&] { return !view->hostReplies.empty(); }, kLookupMs));
    PumpFor(300); // room for the first lookup's reply, should the system still send it
    ASSERT_EQ(view->hostReplies.size(), 1u);
    EXPECT_NE(view->hostReplies[0].error, 0) << "the answer is the second lookup's";
    // Every buffer kept for a late reply has been let go once that reply came.
    EXPECT_EQ(view->Lookup().AbandonedCount(), 0u);
}

TEST_F(LookupTest, StopCancelsTheQuerysLookup) {
    frame->Type(2001, "10.0.0.1-10.0.0.3");
    frame->Command(33200);
    ASSERT_TRUE(view->IsRunning());
    ASSERT_EQ(view->GetHostByName("localhost"), 0);
    // Stop before any message is read: the lookup's reply may already wait in the queue.
    frame->Command(33201);
    SendMessageW(view->Hwnd(), msg::QueryFinished, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !view->IsRunning(); }, 5000));
    EXPECT_FALSE(view->Lookup().Pending());
    PumpFor(500);
    EXPECT_TRUE(view->hostReplies.empty()) << "a stopped query's lookup answered";
    EXPECT_EQ(view->Lookup().AbandonedCount(), 0u);
}

// Wine's cancel does not stop a request: a view closed during its lookup must leave the buffer
// for the system to write (freeing it would let the late result land in freed memory, which no
// sanitizer sees under Wine).
TEST_F(LookupTest, ViewClosedDuringALookupLeavesItsBufferToTheLateReply) {
    ASSERT_FALSE(clientframe::CAsyncLookup::SystemCancelsLookups()) << "this test is for Wine's cancel";
    const size_t before = clientframe::CAsyncLookup::LeftToLateReplies();
    ASSERT_EQ(view->GetHostByName("localhost"), 0);
    frame.reset();
    view.reset();
    EXPECT_EQ(clientframe::CAsyncLookup::LeftToLateReplies(), before + 1);
    PumpFor(500); // the late reply writes the buffer and finds no window
}

} // namespace
