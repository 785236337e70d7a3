// The application object: the process's start hook, its message loop and its end hook.
// A program derives one object, creates it once, and calls WinMain from wWinMain.
#pragma once

#include "framework/Win32.h"

#include <string>

namespace fw {

class CApp {
public:
    CApp() = default;
    virtual ~CApp() = default;
    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

    // InitInstance; when it succeeds, the message loop; then ExitInstance, whose value is returned.
    int WinMain(HINSTANCE instance, const wchar_t* commandLine);

    [[nodiscard]] HINSTANCE Instance() const noexcept { return m_instance; }
    // The program's arguments, without the program name (as wWinMain receives them).
    [[nodiscard]] const std::wstring& CommandLine() const noexcept { return m_commandLine; }

protected:
    // False ends the process at once (ExitInstance still runs).
    virtual bool InitInstance() = 0;
    // Returns the process exit code.
    virtual int ExitInstance() { return m_exitCode; }
    // Lets a window's accelerators or dialog navigation take a message first; true = consumed.
    virtual bool PreTranslateMessage(MSG& msg);
    // Runs the loop until WM_QUIT; the quit code becomes the exit code.
    virtual int Run();

    void SetExitCode(int code) noexcept { m_exitCode = code; }

private:
    HINSTANCE m_instance = nullptr;
    std::wstring m_commandLine;
    int m_exitCode = 0;
};

} // namespace fw
