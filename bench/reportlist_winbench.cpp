// Appending rows to a report list in a visible window, as a run fills a client's output: time and
// memory for one way of adding rows per process run (the figures of one run do not disturb the
// next). Reports; never fails on a figure.
//   reportlist_winbench MODE [ROWS]     ROWS defaults to 100000
// Modes:
//   batched    CReportList, rows appended one by one, shown in batches (the view's way)
//   bulk       CReportList, all rows handed over at once (AppendRows)
//   unbatched  CReportList with batching off: the control learns every row at once
//   classic    a plain list-view control, one inserted item per row, redraw on
//   noredraw   a plain list-view control, one inserted item per row, redraw off while adding
// Rows arrive between the thread's other messages: every 1000 rows the queue is emptied, as the
// client's loop would between two replies.
#include "clientframe/ReportList.h"
#include "framework/Controls.h"
#include "framework/Utf.h"

#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 4;

double NowMs() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

struct Memory {
    double workingSetMb = 0;
    double privateMb = 0;
};

Memory MemoryNow() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    K32GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc));
    return {static_cast<double>(pmc.WorkingSetSize) / 1048576.0,
            static_cast<double>(pmc.PagefileUsage) / 1048576.0};
}

void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// A row as a Ping or port scan would show it.
std::vector<std::string> Row(int i) {
    char host[32], time[16], ttl[8];
    std::snprintf(host, sizeof host, "10.%d.%d.%d", (i >> 16) & 255, (i >> 8) & 255, i & 255);
    std::snprintf(time, sizeof time, "%d.%d ms", i % 97, i % 10);
    std::snprintf(ttl, sizeof ttl, "%d", 64 - i % 30);
    return {host, time, ttl, "Reply received"};
}

class Parent final : public fw::CWindow {
public:
    bool Create() {
        const wchar_t* cls = L"VantorixReportListBench";
        if (!RegisterWindowClass(cls, 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1))) return false;
        return CreateEx(0, cls, L"Report list bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 120,
                        120, 700, 500, nullptr, nullptr);
    }
};

HWND CreatePlainList(HWND parent) {
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0,
                                680, 460, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    for (int c = 0; c < kColumns; ++c) {
        wchar_t title[16];
        std::swprintf(title, 16, L"Column %d", c + 1);
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = 150;
        col.pszText = title;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    return list;
}

void InsertPlainRow(HWND list, int index, const std::vector<std::string>& cells) {
    std::wstring first = fw::ToWide(cells[0]);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = first.data();
    int row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (int c = 1; c < kColumns; ++c) {
        std::wstring text = fw::ToWide(cells[static_cast<size_t>(c)]);
        LVITEMW sub{};
        sub.iSubItem = c;
        sub.pszText = text.data();
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: reportlist_winbench batched|bulk|unbatched|classic|noredraw [ROWS]\n");
        return 2;
    }
    std::wstring mode = argv[1];
    int rows = argc >= 3 ? _wtoi(argv[2]) : 100000;
    if (rows <= 0) rows = 100000;
    fw::InitCommonControlsOnce();
    Parent parent;
    if (!parent.Create()) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    clientframe::CReportList list;
    HWND plain = nullptr;
    bool ours = mode == L"batched" || mode == L"bulk" || mode == L"unbatched";
    if (ours) {
        if (!list.Create(parent.Hwnd(), 1000)) return 1;
        MoveWindow(list.Hwnd(), 0, 0, 680, 460, TRUE);
        for (int c = 0; c < kColumns; ++c)
            list.AddColumn("Column " + std::to_string(c + 1), 150);
        list.SetBatching(mode != L"unbatched");
    } else if (mode == L"classic" || mode == L"noredraw") {
        plain = CreatePlainList(parent.Hwnd());
    } else {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }
    UpdateWindow(parent.Hwnd());
    Pump();

    // The rows' texts are made before the clock starts: only adding them is measured.
    std::vector<std::vector<std::string>> data;
    data.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        data.push_back(Row(i));
    Memory before = MemoryNow();
    double t0 = NowMs();
    if (mode == L"bulk") {
        list.AppendRows(data);
    } else {
        if (mode == L"noredraw") SendMessageW(plain, WM_SETREDRAW, FALSE, 0);
        for (int i = 0; i < rows; ++i) {
            if (ours)
                list.AppendRow(data[static_cast<size_t>(i)]);
            else
                InsertPlainRow(plain, i, data[static_cast<size_t>(i)]);
            if (i % 1000 == 999) Pump();
        }
        if (mode == L"noredraw") {
            SendMessageW(plain, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(plain, nullptr, TRUE);
        }
    }
    if (ours) list.Flush();
    HWND shown = ours ? list.ListHwnd() : plain;
    SendMessageW(shown, LVM_ENSUREVISIBLE, static_cast<WPARAM>(rows - 1), FALSE);
    UpdateWindow(parent.Hwnd());
    Pump();
    double ms = NowMs() - t0;
    Memory after = MemoryNow();
    int count = static_cast<int>(SendMessageW(shown, LVM_GETITEMCOUNT, 0, 0));
    std::printf(
        "%-10ls rows %7d  %9.1f ms  %7.2f us/row  working set +%7.1f MB  private +%7.1f MB  (shown %d)\n",
        mode.c_str(), rows, ms, ms * 1000.0 / rows, after.workingSetMb - before.workingSetMb,
        after.privateMb - before.privateMb, count);
    return count == rows ? 0 : 1;
}
