// A window procedure that throws: the thunk writes what was thrown to the program trace and answers
// the message as the system's default procedure would, so the exception never reaches the
// dispatcher.
#include "framework/Trace.h"
#include "framework/Window.h"
#include "platform/Trace.h"

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The program's trace as the catch-alls see it: on or off, and what was written.
class RecordingSink final : public platform::ITraceSink {
public:
    bool on = true;
    std::vector<std::string> lines;
    bool ProgramTraceOn() const override { return on; }
    bool NetworkTraceOn() const override { return false; }
    void WriteProgramTrace(std::string_view message) override { lines.emplace_back(message); }
    void WriteNetworkTrace(std::string_view, std::span<const uint8_t>) override {}
};

// Throws from its handler of WM_GETTEXTLENGTH: a std::exception or, with `plain`, an int.
class Thrower final : public fw::CWindow {
public:
    bool plain = false;
    bool Create() {
        const wchar_t* cls = L"VantorixThrowingWindowTest";
        return RegisterWindowClass(cls) && CreateEx(0, cls, L"abcde", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_GETTEXTLENGTH) {
            if (plain) throw 42;
            throw std::runtime_error("handler failed");
        }
        return CWindow::WindowProc(msg, wParam, lParam);
    }
};

TEST(WindowTrace, ThrowingHandlerIsTracedAndAnsweredByTheDefault) {
    struct Case {
        bool plain;
        bool sink;    // without a sink the text goes nowhere, and the answer is the same
        bool traceOn; // the program trace switched off writes nothing either
        const char* traced;
    };
    const Case cases[] = {
        {false, true, true, "CWindow::Thunk(): caught std::runtime_error: handler failed"},
        {true, true, true, "CWindow::Thunk(): caught unknown exception"},
        {false, true, false, nullptr},
        {false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.traced ? c.traced : "nothing traced") +
                                 (c.sink ? "" : ", no sink") + (c.traceOn ? "" : ", trace off");
        RecordingSink sink;
        sink.on = c.traceOn;
        platform::InstallTraceSink(c.sink ? &sink : nullptr);
        Thrower window;
        window.plain = c.plain;
        ASSERT_TRUE(window.Create());
        // The default procedure's answer: the length of the title.
        EXPECT_EQ(SendMessageW(window.Hwnd(), WM_GETTEXTLENGTH, 0, 0), 5) << name;
        platform::InstallTraceSink(nullptr);
        if (c.traced) {
            ASSERT_EQ(sink.lines.size(), 1u) << name;
            EXPECT_EQ(sink.lines[0], c.traced);
        } else {
            EXPECT_TRUE(sink.lines.empty()) << name;
        }
    }
}

} // namespace
