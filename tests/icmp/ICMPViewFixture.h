// A fixture for an ICMP client view (Ping, TraceRoute) in a real frame with the kind's real bars,
// hosted by the test frame: open it with a command line, run it to its end, read a column.
#pragma once

#include "../clientframe/ViewTestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace viewtest {

// Opens the protected parts the tests look at.
template <class View> class TestICMPView final : public View {
public:
    using View::CurrentEngine;
    using View::CurrentRun;
    using View::ReportList;
    using View::SpinValue;
    std::vector<std::string> Column(int c) { return ListColumn(ReportList(1), c); }
};

template <class View, int Kind> class ICMPViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    void TearDown() override {
        Close();
        WSACleanup();
    }
    void Open(const std::string& commandLine) {
        view = std::make_unique<TestICMPView<View>>();
        frame = std::make_unique<TestFrame>(Kind);
        ASSERT_TRUE(frame->Create(*view));
        view->OnInitialUpdate();
        view->ApplyCommandLine(commandLine);
    }
    // Closes the view and its frame.
    void Close() {
        frame.reset();
        view.reset();
    }
    bool RunToEnd(DWORD ms = 15000) {
        return PumpUntil([&] { return !view->IsRunning(); }, ms);
    }

    std::unique_ptr<TestICMPView<View>> view;
    std::unique_ptr<TestFrame> frame;
};

} // namespace viewtest
