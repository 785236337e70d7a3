// A window procedure that throws: the thunk hands the trace hook what was thrown and answers the
// message as the system's default procedure would, so the exception never reaches the dispatcher.
#include "framework/Trace.h"
#include "framework/Window.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_traced;

void Record(const char* text) noexcept {
    try {
        g_traced.emplace_back(text);
    } catch (...) {
    }
}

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
        bool hooked; // without a hook the text goes nowhere, and the answer is the same
        const char* traced;
    };
    const Case cases[] = {
        {false, true, "CWindow::Thunk(): caught std::runtime_error: handler failed"},
        {true, true, "CWindow::Thunk(): caught unknown exception"},
        {false, false, nullptr},
    };
    const fw::TraceHook before = fw::SetTraceHook(nullptr);
    for (const Case& c : cases) {
        const std::string name = c.traced ? c.traced : "no hook";
        g_traced.clear();
        fw::SetTraceHook(c.hooked ? &Record : nullptr);
        Thrower window;
        window.plain = c.plain;
        ASSERT_TRUE(window.Create());
        // The default procedure's answer: the length of the title.
        EXPECT_EQ(SendMessageW(window.Hwnd(), WM_GETTEXTLENGTH, 0, 0), 5) << name;
        if (c.traced) {
            ASSERT_EQ(g_traced.size(), 1u) << name;
            EXPECT_EQ(g_traced[0], c.traced);
        } else {
            EXPECT_TRUE(g_traced.empty());
        }
    }
    fw::SetTraceHook(before);
}

} // namespace
