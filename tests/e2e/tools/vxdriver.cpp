// Test driver for end-to-end tests: finds Vantorix's windows under the same wineserver and talks to
// them the way the system or another instance would. Exit code 0 = the condition holds.
//   vxdriver wait TITLE MS          a top-level window titled TITLE appears within MS
//   vxdriver gone TITLE MS          no such window remains within MS
//   vxdriver count TITLE            prints how many top-level windows carry TITLE
//   vxdriver close TITLE            posts WM_CLOSE to every such window
//   vxdriver copydata TITLE TAG TEXT [noterm]   sends WM_COPYDATA (TEXT in UTF-8, with its zero
//                                   unless noterm) and prints the reply
//   vxdriver list CLASS             prints the titles of the top-level windows of a window class
//   vxdriver command TITLE ID [N]   posts WM_COMMAND ID to the first window titled TITLE (N times)
//   vxdriver post TITLE MSG W L     posts a message (numbers in decimal or 0x hex)
//   vxdriver send TITLE MSG W L     sends it and waits (10 s at most) until the window has handled
//                                   it: what a check after it sees includes the message's effect
//   vxdriver shot TITLE FILE.bmp    brings the window to the front and saves what the screen shows
//                                   of it as a 24-bit BMP
//   vxdriver timenew CMD N          N times: posts New command CMD to the main window, measures
//                                   until one more frame exists, closes it; prints the median ms
//   vxdriver rect TITLE             prints "left top right bottom visible" of the first such window
//   vxdriver text TITLE CLASS [N]   prints the text of the N-th window (0 first, the default) of
//                                   CLASS inside the first window titled TITLE (a client's text
//                                   pane: RICHEDIT50W)
//   vxdriver cells TITLE N           prints the rows of the N-th list view (0 first) inside the first
//                                   window titled TITLE, cells separated by tabs
//   vxdriver selected TITLE N       prints the selected row (-1: none) of the N-th list view
//   vxdriver select TITLE N ROW     selects and focuses a row of the N-th list view, as a user's
//                                   selection does (the list notifies its parent)
//   vxdriver clickrow TITLE N ROW   brings the window to the front and clicks the middle of a row
//                                   of its N-th list view with the mouse
//   vxdriver hwnd TITLE             prints the handle of the first window titled TITLE
//   vxdriver topmost TITLE          prints 1 when that window stays on top of others, else 0
//   vxdriver button TITLE COMMAND   prints the state of a tool bar button of the first window titled
//                                   TITLE: "enabled|disabled checked|unchecked"
//   vxdriver timerun TITLE FIELD N  N times: posts Go to the first window titled TITLE and measures
//                                   until its control FIELD (disabled during a run) is enabled
//                                   again; prints each time and the median in ms
//   vxdriver reg delete             removes Vantorix's settings key (and everything under it)
//   vxdriver reg dword|sz SECTION NAME VALUE   sets a value of the section's key
//   vxdriver reg query SECTION NAME  prints the value's data (a number as 0x hex, as reg.exe
//                                   does), nothing when it is missing
//                                   (one process instead of reg.exe, which starts far slower)
//   vxdriver settext TITLE ID TEXT  sets the text of control ID (anywhere inside the first window
//                                   titled TITLE; an editable combo box's edit included)
//   vxdriver press TITLE ID         clicks button ID (posted: a message box it opens does not
//                                   block the driver)
//   vxdriver click TITLE ID         clicks button ID and returns once the click was handled (sent:
//                                   never for a button that opens a message box)
//   vxdriver check TITLE ID 0|1     clicks check box ID when its state differs
//   vxdriver choose TITLE ID TEXT   selects the item TEXT of combo box ID and sends its parent
//                                   CBN_SELCHANGE, as a choice with the mouse does
//   vxdriver items TITLE ID         prints the items of combo box ID, one a line
//   vxdriver settime TITLE ID T     sets date and time picker ID to T: "HH:MM:SS" (today) or
//                                   "MM/DD/YYYY"
//                                   (controls by ID: a visible one first, since a wizard's pages
//                                   share ids)
//   vxdriver read TITLE ID          prints the control's text; a check box's "checked"/"unchecked";
//                                   a tab control's selected index; then " disabled" when it is
//   vxdriver focus TITLE            prints "ID CLASS" of the control with the keyboard focus in the
//                                   thread of the first window titled TITLE
//   vxdriver keys TITLE KEYS        brings that window to the front and types KEYS: a key ("tab",
//                                   "enter", "escape", "delete", "end", "f3", "f5", a letter or digit)
//                                   after optional "ctrl+" and "shift+" ("ctrl+shift+tab", "ctrl+w")
//   vxdriver timeopen TITLE CMD WANTED N   N times: posts WM_COMMAND CMD to the first window titled
//                                   TITLE, measures until a visible window titled WANTED exists,
//                                   closes it and waits until it is gone; prints each time and the
//                                   median in ms
//   vxdriver front                  prints the title of the window in front
//   vxdriver clipboard              prints the clipboard's text
//   vxdriver panesel TITLE [FROM TO]  selects FROM..TO in the first rich edit of that window, or
//                                   prints its selection "FROM TO TEXT"
//   vxdriver paneface TITLE         prints the face name of that rich edit's default format
//   vxdriver fieldsel TITLE ID FROM TO   selects FROM..TO in the edit of combo box ID
//   vxdriver shiftsend TITLE MSG W L  sends the message while Shift is held down (a real key)
//   vxdriver keepalive TITLE        holds a hidden window until killed: keeps Wine's desktop
//                                   process (and so every later window creation) warm for a test run
#include "framework/Utf.h"
#include "framework/Win32.h"

#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// One snapshot of the top-level windows (EnumWindows copies the list before it calls back), with
// the text as the window manager holds it: walking with FindWindowEx while hundreds of frames are
// created or activated skipped some and visited others twice, and GetWindowText sends a message
// that a busy client thread may not answer for a long time.
struct TopLevel {
    HWND hwnd;
    std::wstring cls;
    std::wstring title;
};

std::vector<TopLevel> TopLevelWindows() {
    std::vector<TopLevel> all;
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            wchar_t cls[256] = {}, text[512] = {};
            GetClassNameW(h, cls, 256);
            InternalGetWindowText(h, text, 512);
            reinterpret_cast<std::vector<TopLevel>*>(lp)->push_back({h, cls, text});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

std::vector<HWND> FindAll(const std::wstring& title) {
    std::vector<HWND> found;
    for (const TopLevel& w : TopLevelWindows())
        if (_wcsicmp(w.title.c_str(), title.c_str()) == 0) found.push_back(w.hwnd);
    return found;
}

bool WaitFor(const std::wstring& title, DWORD ms, bool present) {
    DWORD start = GetTickCount();
    for (;;) {
        if (FindAll(title).empty() != present) return true;
        if (GetTickCount() - start > ms) return false;
        Sleep(20);
    }
}

// Between two looks of a timing loop: a millisecond's sleep (Wine's Sleep is exact to about that)
// rather than Sleep(0), whose busy spin took one of the two cores from the program being timed.
void PollPause() {
    Sleep(1);
}

int ListClass(const std::wstring& cls) {
    for (const TopLevel& w : TopLevelWindows())
        if (_wcsicmp(w.cls.c_str(), cls.c_str()) == 0) std::printf("%s\n", fw::ToUtf8(w.title).c_str());
    return 0;
}

long long Number(const wchar_t* s) {
    return std::wcstoll(s, nullptr, 0);
}

int Screenshot(HWND h, const std::wstring& path) {
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(h);
    RedrawWindow(h, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    Sleep(400);
    RECT rc;
    GetWindowRect(h, &rc);
    int w = rc.right - rc.left, hgt = rc.bottom - rc.top;
    if (w <= 0 || hgt <= 0) return 1;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = hgt; // bottom-up, as BMP files store rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, hgt, screen, rc.left, rc.top, SRCCOPY);
    GdiFlush();
    DWORD stride = static_cast<DWORD>((w * 3 + 3) & ~3), size = stride * static_cast<DWORD>(hgt);
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
    fh.bfSize = fh.bfOffBits + size;
    int rcode = 1;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        DWORD n = 0;
        bool ok = WriteFile(f, &fh, sizeof(fh), &n, nullptr) &&
                  WriteFile(f, &bi.bmiHeader, sizeof(bi.bmiHeader), &n, nullptr) &&
                  WriteFile(f, bits, size, &n, nullptr);
        CloseHandle(f);
        rcode = ok ? 0 : 1;
    }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return rcode;
}

size_t CountClass(const wchar_t* cls) {
    size_t n = 0;
    HWND h = nullptr;
    while ((h = FindWindowExW(nullptr, h, cls, nullptr)) != nullptr)
        ++n;
    return n;
}

int TimeNewClient(int command, int rounds) {
    HWND main = FindWindowW(nullptr, L"VantorixWnd");
    if (!main || rounds <= 0) return 1;
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        size_t before = CountClass(L"VantorixFrame");
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        PostMessageW(main, WM_COMMAND, static_cast<WPARAM>(command), 0);
        HWND created = nullptr;
        for (int spin = 0; spin < 200000 && !created; ++spin) {
            if (CountClass(L"VantorixFrame") > before) {
                HWND h = nullptr;
                while ((h = FindWindowExW(nullptr, h, L"VantorixFrame", nullptr)) != nullptr)
                    if (IsWindowVisible(h)) created = h;
            }
            if (!created) PollPause();
        }
        QueryPerformanceCounter(&t1);
        if (!created) return 1;
        ms.push_back(static_cast<double>(t1.QuadPart - t0.QuadPart) * 1000.0 /
                     static_cast<double>(freq.QuadPart));
        PostMessageW(created, WM_COMMAND, 32700, 0);
        for (int spin = 0; spin < 1000 && CountClass(L"VantorixFrame") > before; ++spin)
            Sleep(5);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.2f\n", ms[ms.size() / 2]);
    return 0;
}

struct NthSearch {
    const wchar_t* cls;
    int wanted;
    HWND found;
};

BOOL CALLBACK MatchNth(HWND h, LPARAM p) {
    auto* s = reinterpret_cast<NthSearch*>(p);
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    if (lstrcmpiW(name, s->cls) != 0 || s->wanted-- > 0) return TRUE;
    s->found = h;
    return FALSE;
}

int PrintText(const std::wstring& title, const std::wstring& cls, int which) {
    auto all = FindAll(title);
    if (all.empty()) return 1;
    NthSearch search{cls.c_str(), which, nullptr};
    EnumChildWindows(all.front(), &MatchNth, reinterpret_cast<LPARAM>(&search));
    HWND h = search.found;
    if (!h) return 1;
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length)) return 1;
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                             5000, &got))
        return 1;
    text.resize(got);
    std::printf("%s\n", fw::ToUtf8(text).c_str());
    return 0;
}

HWND FindListView(const std::wstring& title, int which) {
    auto all = FindAll(title);
    if (all.empty()) return nullptr;
    NthSearch search{WC_LISTVIEWW, which, nullptr};
    EnumChildWindows(all.front(), &MatchNth, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Memory in the process of another program's window, for messages that carry a pointer.
class RemoteBuffer {
public:
    RemoteBuffer(HWND window, size_t size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (m_process) m_remote = VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        if (m_remote) VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
        if (m_process) CloseHandle(m_process);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    [[nodiscard]] bool Ok() const { return m_remote != nullptr; }
    [[nodiscard]] LPARAM Address() const { return reinterpret_cast<LPARAM>(m_remote); }
    bool Write(const void* data, size_t size) const {
        SIZE_T n = 0;
        return WriteProcessMemory(m_process, m_remote, data, size, &n) && n == size;
    }
    bool Read(void* data, size_t size, size_t offset = 0) const {
        SIZE_T n = 0;
        return ReadProcessMemory(m_process, static_cast<const char*>(m_remote) + offset, data, size, &n) &&
               n == size;
    }

private:
    HANDLE m_process = nullptr;
    void* m_remote = nullptr;
};

int PrintSelectedRow(const std::wstring& title, int which) {
    HWND list = FindListView(title, which);
    if (!list) return 1;
    DWORD_PTR row = 0;
    if (!SendMessageTimeoutW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, SMTO_NORMAL, 5000,
                             &row))
        return 1;
    std::printf("%d\n", static_cast<int>(static_cast<LRESULT>(row)));
    return 0;
}

int SelectRow(const std::wstring& title, int which, int row) {
    HWND list = FindListView(title, which);
    if (!list) return 1;
    RemoteBuffer remote(list, sizeof(LVITEMW));
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    if (!remote.Ok() || !remote.Write(&item, sizeof(item))) return 1;
    DWORD_PTR ok = 0;
    return SendMessageTimeoutW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), remote.Address(),
                               SMTO_NORMAL, 5000, &ok) &&
                   ok
               ? 0
               : 1;
}

// A real click (SendInput) on the middle of a row: the list sees the mouse as a user's.
int ClickRow(const std::wstring& title, int which, int row) {
    auto all = FindAll(title);
    HWND list = FindListView(title, which);
    if (!list) return 1;
    RemoteBuffer remote(list, sizeof(RECT));
    RECT rc{};
    rc.left = LVIR_BOUNDS;
    DWORD_PTR ok = 0;
    if (!remote.Ok() || !remote.Write(&rc, sizeof(rc)) ||
        !SendMessageTimeoutW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), remote.Address(), SMTO_NORMAL,
                             5000, &ok) ||
        !ok || !remote.Read(&rc, sizeof(rc)))
        return 1;
    POINT at{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ClientToScreen(list, &at);
    SetForegroundWindow(all.front());
    for (DWORD start = GetTickCount(); GetForegroundWindow() != all.front() && GetTickCount() - start < 5000;)
        Sleep(10);
    if (!SetCursorPos(at.x, at.y)) return 1;
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return SendInput(2, inputs, sizeof(INPUT)) == 2 ? 0 : 1;
}

// The list view lives in another process: its item text is read through a buffer allocated there.
int PrintCells(const std::wstring& title, int which) {
    HWND list = FindListView(title, which);
    if (!list) return 1;
    constexpr int kChars = 4096;
    RemoteBuffer remote(list, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    if (!remote.Ok()) return 1;
    auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    std::vector<wchar_t> text(kChars);
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < columns; ++c) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iSubItem = c;
            item.pszText = reinterpret_cast<LPWSTR>(remote.Address() + static_cast<LPARAM>(sizeof(LVITEMW)));
            item.cchTextMax = kChars;
            remote.Write(&item, sizeof(item));
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(r), remote.Address());
            remote.Read(text.data(), kChars * sizeof(wchar_t), sizeof(LVITEMW));
            text.back() = L'\0';
            if (c) line += '\t';
            line += fw::ToUtf8(text.data());
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

int KeepAlive(const std::wstring& title) {
    HWND h = CreateWindowExW(0, L"STATIC", title.c_str(), WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (!h) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}

struct IdSearch {
    int id;
    HWND found;
};

// The first visible control with the id, else the first hidden one: a wizard's pages repeat ids,
// and only the shown page's control is the one a user would reach.
BOOL CALLBACK MatchId(HWND h, LPARAM p) {
    auto* s = reinterpret_cast<IdSearch*>(p);
    if (GetDlgCtrlID(h) != s->id) return TRUE;
    if (IsWindowVisible(h)) {
        s->found = h;
        return FALSE;
    }
    if (!s->found) s->found = h;
    return TRUE;
}

// Times runs of a client: posts Go to the frame and measures until its field `fieldId` (disabled
// while a run is active) is enabled again. Prints each time and the median in ms.
int TimeRuns(const std::wstring& title, int fieldId, int rounds) {
    auto all = FindAll(title);
    if (all.empty() || rounds <= 0) return 1;
    IdSearch search{fieldId, nullptr};
    EnumChildWindows(all.front(), &MatchId, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    constexpr WPARAM kGo = 33200;
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        PostMessageW(all.front(), WM_COMMAND, kGo, 0);
        // The run has begun when the field goes grey; a run over before the first look is not
        // missed for long: at most 2 s are spent waiting for it.
        for (DWORD start = GetTickCount(); IsWindowEnabled(search.found) && GetTickCount() - start < 2000;)
            PollPause();
        for (DWORD start = GetTickCount(); !IsWindowEnabled(search.found) && GetTickCount() - start < 120000;)
            PollPause();
        QueryPerformanceCounter(&t1);
        ms.push_back(static_cast<double>(t1.QuadPart - t0.QuadPart) * 1000.0 /
                     static_cast<double>(freq.QuadPart));
        std::printf("%.2f ", ms.back());
        Sleep(200);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("median %.2f\n", ms[ms.size() / 2]);
    return 0;
}

// The state of a tool bar button of the first window titled TITLE: "enabled"/"disabled" and
// "checked"/"unchecked" (tool bar state messages carry no pointers, so they cross processes).
int PrintButton(const std::wstring& title, int command) {
    auto all = FindAll(title);
    if (all.empty()) return 1;
    for (int n = 0;; ++n) {
        NthSearch search{TOOLBARCLASSNAMEW, n, nullptr};
        EnumChildWindows(all.front(), &MatchNth, reinterpret_cast<LPARAM>(&search));
        if (!search.found) return 1;
        if (SendMessageW(search.found, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0) < 0) continue;
        const bool enabled =
            SendMessageW(search.found, TB_ISBUTTONENABLED, static_cast<WPARAM>(command), 0) != 0;
        const bool checked =
            SendMessageW(search.found, TB_ISBUTTONCHECKED, static_cast<WPARAM>(command), 0) != 0;
        std::printf("%s %s\n", enabled ? "enabled" : "disabled", checked ? "checked" : "unchecked");
        return 0;
    }
}

HWND FindControl(const std::wstring& title, int id) {
    auto all = FindAll(title);
    if (all.empty()) return nullptr;
    IdSearch search{id, nullptr};
    EnumChildWindows(all.front(), &MatchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring ClassOf(HWND h) {
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    return cls;
}

bool IsCheckBox(HWND h) {
    if (_wcsicmp(ClassOf(h).c_str(), L"Button") != 0) return false;
    const LONG type = GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
           type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
}

int ReadControl(HWND h) {
    if (!h) return 1;
    std::string out;
    DWORD_PTR r = 0;
    if (IsCheckBox(h)) {
        SendMessageTimeoutW(h, BM_GETCHECK, 0, 0, SMTO_NORMAL, 5000, &r);
        out = r == BST_CHECKED ? "checked" : "unchecked";
    } else if (_wcsicmp(ClassOf(h).c_str(), WC_TABCONTROLW) == 0) {
        SendMessageTimeoutW(h, TCM_GETCURSEL, 0, 0, SMTO_NORMAL, 5000, &r);
        out = std::to_string(static_cast<long long>(static_cast<LRESULT>(r)));
    } else {
        wchar_t text[4096] = {};
        if (!SendMessageTimeoutW(h, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &r))
            return 1;
        out = fw::ToUtf8(text);
    }
    if (!IsWindowEnabled(h)) out += " disabled";
    std::printf("%s\n", out.c_str());
    return 0;
}

int PrintFocus(const std::wstring& title) {
    auto all = FindAll(title);
    if (all.empty()) return 1;
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(all.front(), nullptr), &info) || !info.hwndFocus) return 1;
    std::printf("%d %s\n", GetDlgCtrlID(info.hwndFocus), fw::ToUtf8(ClassOf(info.hwndFocus)).c_str());
    return 0;
}

// Real key strokes (SendInput) into the window in front, so the program sees them as typed,
// modifier state included.
int TypeKeys(const std::wstring& title, const std::wstring& chord) {
    auto all = FindAll(title);
    if (all.empty()) return 1;
    SetForegroundWindow(all.front());
    for (DWORD start = GetTickCount(); GetForegroundWindow() != all.front() && GetTickCount() - start < 5000;)
        Sleep(10);
    std::vector<WORD> keys;
    if (chord.find(L"ctrl+") != std::wstring::npos) keys.push_back(VK_CONTROL);
    if (chord.find(L"shift+") != std::wstring::npos) keys.push_back(VK_SHIFT);
    const std::wstring last =
        chord.substr(chord.rfind(L'+') == std::wstring::npos ? 0 : chord.rfind(L'+') + 1);
    if (last == L"tab")
        keys.push_back(VK_TAB);
    else if (last == L"enter")
        keys.push_back(VK_RETURN);
    else if (last == L"escape")
        keys.push_back(VK_ESCAPE);
    else if (last == L"delete")
        keys.push_back(VK_DELETE);
    else if (last == L"end")
        keys.push_back(VK_END);
    else if (last == L"f5")
        keys.push_back(VK_F5);
    else if (last == L"f3")
        keys.push_back(VK_F3);
    else if (last.size() == 1 && iswalnum(last[0]))
        keys.push_back(static_cast<WORD>(towupper(last[0])));
    else
        return 2;
    std::vector<INPUT> inputs;
    for (WORD k : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = k;
        inputs.push_back(in);
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = *it;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size() ? 0 : 1;
}

// The first rich edit of the window titled `title`.
HWND FindPane(const std::wstring& title) {
    auto all = FindAll(title);
    if (all.empty()) return nullptr;
    NthSearch search{L"RICHEDIT50W", 0, nullptr};
    EnumChildWindows(all.front(), &MatchNth, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Prints the pane's selection: "start end text" (positions as the control counts them).
int PrintPaneSelection(const std::wstring& title) {
    HWND pane = FindPane(title);
    if (!pane) return 1;
    RemoteBuffer range(pane, sizeof(CHARRANGE));
    if (!range.Ok()) return 1;
    DWORD_PTR r = 0;
    CHARRANGE sel{};
    if (!SendMessageTimeoutW(pane, EM_EXGETSEL, 0, range.Address(), SMTO_NORMAL, 5000, &r) ||
        !range.Read(&sel, sizeof(sel)))
        return 1;
    const size_t chars = sel.cpMax > sel.cpMin ? static_cast<size_t>(sel.cpMax - sel.cpMin) : 0;
    RemoteBuffer text(pane, (chars + 1) * sizeof(wchar_t));
    std::wstring selected(chars + 1, L'\0');
    if (!text.Ok() || !SendMessageTimeoutW(pane, EM_GETSELTEXT, 0, text.Address(), SMTO_NORMAL, 5000, &r) ||
        !text.Read(selected.data(), selected.size() * sizeof(wchar_t)))
        return 1;
    selected.resize(chars);
    std::printf("%ld %ld %s\n", sel.cpMin, sel.cpMax, fw::ToUtf8(selected).c_str());
    return 0;
}

// Prints the face name of the pane's default character format.
int PrintPaneFace(const std::wstring& title) {
    HWND pane = FindPane(title);
    if (!pane) return 1;
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    RemoteBuffer remote(pane, sizeof(format));
    DWORD_PTR r = 0;
    if (!remote.Ok() || !remote.Write(&format, sizeof(format)) ||
        !SendMessageTimeoutW(pane, EM_GETCHARFORMAT, SCF_DEFAULT, remote.Address(), SMTO_NORMAL, 5000, &r) ||
        !remote.Read(&format, sizeof(format)))
        return 1;
    std::printf("%s\n", fw::ToUtf8(format.szFaceName).c_str());
    return 0;
}

// Sends a message while Shift is held down (a real key stroke, as a user holding it would).
int SendWithShift(const std::wstring& title, UINT message, WPARAM w, LPARAM l) {
    auto all = FindAll(title);
    if (all.empty()) return 1;
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = VK_SHIFT;
    INPUT up = down;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    if (SendInput(1, &down, sizeof(INPUT)) != 1) return 1;
    for (DWORD start = GetTickCount(); GetAsyncKeyState(VK_SHIFT) >= 0 && GetTickCount() - start < 5000;)
        PollPause();
    DWORD_PTR result = 0;
    const bool sent = SendMessageTimeoutW(all.front(), message, w, l, SMTO_NORMAL, 10000, &result);
    SendInput(1, &up, sizeof(INPUT));
    return sent ? 0 : 1;
}

int TimeOpen(const std::wstring& title, int command, const std::wstring& wanted, int rounds) {
    auto all = FindAll(title);
    if (all.empty() || rounds <= 0) return 1;
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        if (!WaitFor(wanted, 10000, false)) return 1;
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        PostMessageW(all.front(), WM_COMMAND, static_cast<WPARAM>(command), 0);
        HWND shown = nullptr;
        for (DWORD start = GetTickCount(); !shown && GetTickCount() - start < 20000;) {
            for (HWND h : FindAll(wanted))
                if (IsWindowVisible(h)) shown = h;
            if (!shown) PollPause();
        }
        QueryPerformanceCounter(&t1);
        if (!shown) return 1;
        ms.push_back(static_cast<double>(t1.QuadPart - t0.QuadPart) * 1000.0 /
                     static_cast<double>(freq.QuadPart));
        std::printf("%.2f ", ms.back());
        PostMessageW(shown, WM_CLOSE, 0, 0);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("median %.2f\n", ms[ms.size() / 2]);
    return 0;
}

int PrintClipboard() {
    if (!OpenClipboard(nullptr)) return 1;
    int rc = 1;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            std::printf("%s\n", fw::ToUtf8(text).c_str());
            GlobalUnlock(data);
            rc = 0;
        }
    }
    CloseClipboard();
    return rc;
}

int Registry(int argc, wchar_t** argv) {
    const std::wstring root = L"Software\\Ostrel\\Vantorix";
    const std::wstring op = argv[2];
    if (op == L"delete") {
        LSTATUS rc = RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
        if (rc == ERROR_SUCCESS) rc = RegDeleteKeyW(HKEY_CURRENT_USER, root.c_str());
        return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND ? 0 : 1;
    }
    if (argc < 5) return 2;
    const std::wstring key = root + L"\\" + argv[3];
    if ((op == L"dword" || op == L"sz") && argc >= 6) {
        HKEY h = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h,
                            nullptr) != ERROR_SUCCESS)
            return 1;
        LSTATUS rc;
        if (op == L"dword") {
            DWORD v = static_cast<DWORD>(Number(argv[5]));
            rc = RegSetValueExW(h, argv[4], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof(v));
        } else {
            const std::wstring text = argv[5];
            rc = RegSetValueExW(h, argv[4], 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        }
        RegCloseKey(h);
        return rc == ERROR_SUCCESS ? 0 : 1;
    }
    if (op == L"query") {
        DWORD type = 0, size = 0;
        const wchar_t* name = *argv[4] ? argv[4] : nullptr;
        if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY, &type, nullptr, &size) !=
            ERROR_SUCCESS)
            return 0;
        std::vector<BYTE> data(size + sizeof(wchar_t));
        if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            return 0;
        if (type == REG_DWORD) {
            DWORD v = 0;
            std::memcpy(&v, data.data(), sizeof(v));
            std::printf("0x%lx\n", static_cast<unsigned long>(v));
        } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
            std::printf("%s\n", fw::ToUtf8(reinterpret_cast<const wchar_t*>(data.data())).c_str());
        }
        return 0;
    }
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wstring(argv[1]) == L"front") {
        wchar_t text[512] = {};
        InternalGetWindowText(GetForegroundWindow(), text, 512);
        std::printf("%s\n", fw::ToUtf8(text).c_str());
        return 0;
    }
    if (argc == 2 && std::wstring(argv[1]) == L"clipboard") return PrintClipboard();
    if (argc < 3) {
        std::fprintf(stderr, "usage: vxdriver wait|gone|count|close|copydata TITLE ...\n");
        return 2;
    }
    std::wstring cmd = argv[1], title = argv[2];
    if (cmd == L"wait" && argc >= 4) return WaitFor(title, static_cast<DWORD>(_wtoi(argv[3])), true) ? 0 : 1;
    if (cmd == L"gone" && argc >= 4) return WaitFor(title, static_cast<DWORD>(_wtoi(argv[3])), false) ? 0 : 1;
    if (cmd == L"keepalive") return KeepAlive(title);
    if (cmd == L"reg") return Registry(argc, argv);
    if (cmd == L"list") return ListClass(title);
    if (cmd == L"text" && argc >= 4)
        return PrintText(title, argv[3], argc >= 5 ? static_cast<int>(Number(argv[4])) : 0);
    if (cmd == L"cells" && argc >= 4) return PrintCells(title, _wtoi(argv[3]));
    if (cmd == L"rect") {
        auto all = FindAll(title);
        if (all.empty()) return 1;
        RECT rc;
        GetWindowRect(all.front(), &rc);
        std::printf("%ld %ld %ld %ld %d\n", rc.left, rc.top, rc.right, rc.bottom,
                    IsWindowVisible(all.front()) ? 1 : 0);
        return 0;
    }
    if (cmd == L"selected" && argc >= 4) return PrintSelectedRow(title, _wtoi(argv[3]));
    if (cmd == L"select" && argc >= 5) return SelectRow(title, _wtoi(argv[3]), _wtoi(argv[4]));
    if (cmd == L"clickrow" && argc >= 5) return ClickRow(title, _wtoi(argv[3]), _wtoi(argv[4]));
    if (cmd == L"hwnd" || cmd == L"topmost") {
        auto all = FindAll(title);
        if (all.empty()) return 1;
        if (cmd == L"hwnd")
            std::printf("%p\n", static_cast<void*>(all.front()));
        else
            std::printf("%d\n", (GetWindowLongPtrW(all.front(), GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0);
        return 0;
    }
    if (cmd == L"button" && argc >= 4) return PrintButton(title, static_cast<int>(Number(argv[3])));
    if (cmd == L"timerun" && argc >= 5)
        return TimeRuns(title, static_cast<int>(Number(argv[3])), static_cast<int>(Number(argv[4])));
    if (cmd == L"timenew" && argc >= 4)
        return TimeNewClient(static_cast<int>(Number(argv[2])), static_cast<int>(Number(argv[3])));
    if (cmd == L"shot" && argc >= 4) {
        auto all = FindAll(title);
        return all.empty() ? 1 : Screenshot(all.front(), argv[3]);
    }
    if ((cmd == L"command" && argc >= 4) || (cmd == L"post" && argc >= 6)) {
        auto all = FindAll(title);
        if (all.empty()) return 1;
        UINT m = cmd == L"command" ? WM_COMMAND : static_cast<UINT>(Number(argv[3]));
        WPARAM w = static_cast<WPARAM>(cmd == L"command" ? Number(argv[3]) : Number(argv[4]));
        LPARAM l = cmd == L"command" ? 0 : static_cast<LPARAM>(Number(argv[5]));
        // Many posts from one process: a Wine process start costs far more than a post.
        long long times = cmd == L"command" && argc >= 5 ? Number(argv[4]) : 1;
        for (long long i = 0; i < times; ++i)
            if (!PostMessageW(all.front(), m, w, l)) return 1;
        return 0;
    }
    if (cmd == L"send" && argc >= 6) {
        auto all = FindAll(title);
        if (all.empty()) return 1;
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(all.front(), static_cast<UINT>(Number(argv[3])),
                                 static_cast<WPARAM>(Number(argv[4])), static_cast<LPARAM>(Number(argv[5])),
                                 SMTO_NORMAL, 10000, &result))
            return 1;
        std::printf("%lld\n", static_cast<long long>(result));
        return 0;
    }
    if (cmd == L"settext" && argc >= 5) {
        HWND h = FindControl(title, static_cast<int>(Number(argv[3])));
        DWORD_PTR r = 0;
        return h && SendMessageTimeoutW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]), SMTO_NORMAL,
                                        5000, &r)
                   ? 0
                   : 1;
    }
    if (cmd == L"choose" && argc >= 5) {
        // Selects the combo box item with that text and tells the parent, as a user's choice would.
        HWND h = FindControl(title, static_cast<int>(Number(argv[3])));
        if (!h) return 1;
        // The system carries the string of CB_FINDSTRINGEXACT across processes, as it does WM_SETTEXT's.
        DWORD_PTR at = 0;
        if (!SendMessageTimeoutW(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(argv[4]), SMTO_NORMAL, 5000, &at) ||
            static_cast<LRESULT>(at) == CB_ERR)
            return 1;
        DWORD_PTR r = 0;
        SendMessageTimeoutW(h, CB_SETCURSEL, at, 0, SMTO_NORMAL, 5000, &r);
        return SendMessageTimeoutW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), CBN_SELCHANGE),
                                   reinterpret_cast<LPARAM>(h), SMTO_NORMAL, 5000, &r)
                   ? 0
                   : 1;
    }
    if (cmd == L"items" && argc >= 4) {
        // Prints the items of combo box ID, one a line.
        HWND h = FindControl(title, static_cast<int>(Number(argv[3])));
        if (!h) return 1;
        DWORD_PTR count = 0;
        if (!SendMessageTimeoutW(h, CB_GETCOUNT, 0, 0, SMTO_NORMAL, 5000, &count)) return 1;
        for (int i = 0; i < static_cast<int>(static_cast<LRESULT>(count)); ++i) {
            wchar_t text[512] = {};
            DWORD_PTR r = 0;
            if (SendMessageTimeoutW(h, CB_GETLBTEXTLEN, i, 0, SMTO_NORMAL, 5000, &r) &&
                static_cast<LRESULT>(r) >= 0 && static_cast<LRESULT>(r) < 512)
                SendMessageTimeoutW(h, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &r);
            std::printf("%s\n", fw::ToUtf8(text).c_str());
        }
        return 0;
    }
    if (cmd == L"settime" && argc >= 5) {
        // A date and time picker set to "HH:MM:SS" (today's date) or "MM/DD/YYYY".
        HWND h = FindControl(title, static_cast<int>(Number(argv[3])));
        if (!h) return 1;
        SYSTEMTIME st{};
        GetLocalTime(&st);
        int a = 0, b = 0, c = 0;
        if (swscanf(argv[4], L"%d:%d:%d", &a, &b, &c) == 3) {
            st.wHour = static_cast<WORD>(a);
            st.wMinute = static_cast<WORD>(b);
            st.wSecond = static_cast<WORD>(c);
        } else if (swscanf(argv[4], L"%d/%d/%d", &a, &b, &c) == 3) {
            st.wMonth = static_cast<WORD>(a);
            st.wDay = static_cast<WORD>(b);
            st.wYear = static_cast<WORD>(c);
        } else {
            return 2;
        }
        st.wMilliseconds = 0;
        RemoteBuffer remote(h, sizeof st);
        if (!remote.Ok() || !remote.Write(&st, sizeof st)) return 1;
        DWORD_PTR r = 0;
        return SendMessageTimeoutW(h, DTM_SETSYSTEMTIME, GDT_VALID, remote.Address(), SMTO_NORMAL, 5000,
                                   &r) &&
                       r
                   ? 0
                   : 1;
    }
    if (cmd == L"click" && argc >= 4) {
        // Sent: what the click does (a wizard's next page) has happened when the driver ends.
        HWND h = FindControl(title, static_cast<int>(Number(argv[3])));
        DWORD_PTR r = 0;
        return h && SendMessageTimeoutW(h, BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &r) ? 0 : 1;
    }
    if (cmd == L"press" && argc >= 4) {
        HWND h = FindControl(title, static_cast<int>(Number(argv[3])));
        return h && PostMessageW(h, BM_CLICK, 0, 0) ? 0 : 1;
    }
    if (cmd == L"check" && argc >= 5) {
        HWND h = FindControl(title, static_cast<int>(Number(argv[3])));
        if (!h) return 1;
        DWORD_PTR state = 0;
        SendMessageTimeoutW(h, BM_GETCHECK, 0, 0, SMTO_NORMAL, 5000, &state);
        if ((state == BST_CHECKED) == (Number(argv[4]) != 0)) return 0;
        return PostMessageW(h, BM_CLICK, 0, 0) ? 0 : 1;
    }
    if (cmd == L"read" && argc >= 4)
        return ReadControl(FindControl(title, static_cast<int>(Number(argv[3]))));
    if (cmd == L"focus") return PrintFocus(title);
    if (cmd == L"panesel" && argc >= 5) {
        HWND pane = FindPane(title);
        DWORD_PTR r = 0;
        return pane && SendMessageTimeoutW(pane, EM_SETSEL, static_cast<WPARAM>(Number(argv[3])),
                                           static_cast<LPARAM>(Number(argv[4])), SMTO_NORMAL, 5000, &r)
                   ? 0
                   : 1;
    }
    if (cmd == L"panesel") return PrintPaneSelection(title);
    if (cmd == L"paneface") return PrintPaneFace(title);
    if (cmd == L"fieldsel" && argc >= 6) {
        HWND h = FindControl(title, static_cast<int>(Number(argv[3])));
        DWORD_PTR r = 0;
        return h && SendMessageTimeoutW(h, CB_SETEDITSEL, 0, MAKELPARAM(Number(argv[4]), Number(argv[5])),
                                        SMTO_NORMAL, 5000, &r)
                   ? 0
                   : 1;
    }
    if (cmd == L"shiftsend" && argc >= 6)
        return SendWithShift(title, static_cast<UINT>(Number(argv[3])), static_cast<WPARAM>(Number(argv[4])),
                             static_cast<LPARAM>(Number(argv[5])));
    if (cmd == L"timeopen" && argc >= 6)
        return TimeOpen(title, static_cast<int>(Number(argv[3])), argv[4], static_cast<int>(Number(argv[5])));
    if (cmd == L"keys" && argc >= 4) return TypeKeys(title, argv[3]);
    if (cmd == L"count") {
        std::printf("%u\n", static_cast<unsigned>(FindAll(title).size()));
        return 0;
    }
    if (cmd == L"close") {
        auto all = FindAll(title);
        for (HWND h : all)
            PostMessageW(h, WM_CLOSE, 0, 0);
        return all.empty() ? 1 : 0;
    }
    if (cmd == L"copydata" && argc >= 5) {
        auto all = FindAll(title);
        if (all.empty()) return 1;
        std::string text = argc >= 5 ? fw::ToUtf8(argv[4]) : std::string();
        bool noterm = argc >= 6 && std::wstring(argv[5]) == L"noterm";
        COPYDATASTRUCT cds{};
        cds.dwData = static_cast<ULONG_PTR>(_wtoi(argv[3]));
        cds.cbData = static_cast<DWORD>(text.size() + (noterm ? 0 : 1));
        cds.lpData = text.data();
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(all.front(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL,
                                 5000, &result))
            return 1;
        std::printf("%lu\n", static_cast<unsigned long>(result));
        return 0;
    }
    std::fprintf(stderr, "vxdriver: unknown command\n");
    return 2;
}
