// Column widths of the report-list clients are kept in two sets, one for a maximized frame: each
// client, made by the program's own view factory in a real frame, lays its first list out with the
// set of the frame's state, switches sets when the frame is maximized or restored, and stores the
// widths the user gave in one state under that state's key only (by the time the client closes).
#include "../clientframe/ViewTestHost.h"

#include "app/ViewFactory.h"
#include "clientframe/core/ClientKinds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <string>

namespace {

using namespace viewtest;

constexpr char kRestored[] = "201;102;103;104;105;106;107;108;109;";
constexpr char kMaximized[] = "401;202;203;204;205;206;207;208;209;";

struct Case {
    int kind;
    const char* section;
};

constexpr Case kCases[] = {
    {clientframe::kPing, "Ping"},         {clientframe::kTraceRoute, "TraceRoute"},
    {clientframe::kNetInfo, "NetInfo"},   {clientframe::kPortScanner, "PortScanner"},
    {clientframe::kNSLookUp, "NSLookUp"}, {clientframe::kScheduler, "Scheduler"},
};

// The list view of the view's first report list (its control, or the list inside it).
HWND FirstList(HWND view) {
    HWND control = GetDlgItem(view, clientframe::kReportList1Id);
    if (!control) return nullptr;
    wchar_t cls[64] = {};
    GetClassNameW(control, cls, 64);
    if (lstrcmpiW(cls, WC_LISTVIEWW) == 0) return control;
    return FindWindowExW(control, nullptr, WC_LISTVIEWW, nullptr);
}

int FirstWidth(HWND view) {
    return static_cast<int>(SendMessageW(FirstList(view), LVM_GETCOLUMNWIDTH, 0, 0));
}

std::string Stored(TestFrame& frame, const char* section, bool maximized) {
    return frame.settings.GetString(section, maximized ? "Columns 1 (Maximized)" : "Columns 1", "");
}

TEST(MaximizedColumns, EachStateHasItsOwnWidths) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.section);
        std::unique_ptr<clientframe::CSDIView> view = app::CreateClientView(c.kind);
        ASSERT_TRUE(view);
        auto frame = std::make_unique<TestFrame>(c.kind);
        frame->settings.WriteString(c.section, "Columns 1", kRestored);
        frame->settings.WriteString(c.section, "Columns 1 (Maximized)", kMaximized);
        ASSERT_TRUE(frame->Create(*view));
        view->OnInitialUpdate();
        ASSERT_TRUE(FirstList(view->Hwnd()));
        EXPECT_EQ(FirstWidth(view->Hwnd()), 201);

        ShowWindow(frame->Hwnd(), SW_MAXIMIZE);
        ASSERT_TRUE(IsZoomed(frame->Hwnd()));
        EXPECT_EQ(FirstWidth(view->Hwnd()), 401);

        // The user widens the first column while maximized; restoring keeps that for the next
        // maximized window and shows the restored set again.
        SendMessageW(FirstList(view->Hwnd()), LVM_SETCOLUMNWIDTH, 0, 450);
        ShowWindow(frame->Hwnd(), SW_RESTORE);
        EXPECT_EQ(FirstWidth(view->Hwnd()), 201);

        // A minimized frame is neither state: coming back maximized shows the maximized set.
        ShowWindow(frame->Hwnd(), SW_MINIMIZE);
        ShowWindow(frame->Hwnd(), SW_MAXIMIZE);
        EXPECT_EQ(FirstWidth(view->Hwnd()), 450);
        ShowWindow(frame->Hwnd(), SW_RESTORE);

        HWND viewWindow = view->Hwnd();
        EXPECT_EQ(FirstWidth(viewWindow), 201);
        DestroyWindow(frame->Hwnd());
        EXPECT_EQ(Stored(*frame, c.section, false).substr(0, 4), "201;");
        EXPECT_EQ(Stored(*frame, c.section, true).substr(0, 4), "450;");
        frame.reset();
        view.reset();
    }
}

} // namespace
