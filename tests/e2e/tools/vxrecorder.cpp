// A stand-in for a program the user configures (the text editor): it appends the command line it
// was started with, one line, to "recorder.txt" beside itself and ends, so a test can see what the
// shell was asked to start.
#include "framework/Utf.h"
#include "framework/Win32.h"

#include <string>

int wmain(int, wchar_t**) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"recorder.txt";
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    const std::string line = fw::ToUtf8(GetCommandLineW()) + "\r\n";
    DWORD written = 0;
    const bool ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                    written == line.size();
    CloseHandle(file);
    return ok ? 0 : 1;
}
