// The commands every client view offers, in a real window with the real bars of a kind: Clear,
// Select All and Copy, "Use in" (with and without Shift), Find and Find Next in a text pane and in a
// report list, the view font, the shell commands, Clear History, saving, and the rule that a
// command nothing handles is disabled.
#include "ViewTestHost.h"

#include "resource.h"

#include "clientframe/SDIFrame.h"
#include "clientframe/core/ViewCommands.h"

#include <gtest/gtest.h>

#include <richedit.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace viewtest;
using clientframe::kFinger;
using clientframe::kPing;
using clientframe::kWhoIs;

class ViewCommandsTest : public ::testing::Test {
protected:
    void Open(int kind) {
        view = std::make_unique<TestView>(kind);
        frame = std::make_unique<TestFrame>(kind);
        frame->settings.WriteString("Settings", "Text Editor", "C:\\tools\\recorder.exe");
        for (const auto& [key, value] : presetStrings)
            frame->settings.WriteString(key.first, key.second, value);
        ASSERT_TRUE(frame->Create(*view));
        view->ApplyCommandLine("");
    }
    void TearDown() override {
        ReleaseShift();
        frame.reset();
        view.reset();
    }
    HWND Pane() { return view->TextPane()->Hwnd(); }
    void SetPaneText(const char* text) {
        view->TextPane()->Clear();
        view->AppendOutput(text);
        view->TextPane()->Flush();
    }
    void SelectInPane(LONG from, LONG to) {
        SetFocus(Pane());
        CHARRANGE range{from, to};
        SendMessageW(Pane(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    CHARRANGE PaneSelection() {
        CHARRANGE range{};
        SendMessageW(Pane(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range;
    }
    static void PressShift() {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
    }
    static void ReleaseShift() {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    static std::string ClipboardText() {
        std::string text;
        if (!OpenClipboard(nullptr)) return "(not opened)";
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = fw::ToUtf8(p);
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }
    // The open Find dialog of this thread.
    static HWND FindDialog() {
        HWND found = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM out) -> BOOL {
                wchar_t title[32] = {};
                GetWindowTextW(h, title, 32);
                if (IsWindowVisible(h) && lstrcmpW(title, L"Find") == 0) {
                    *reinterpret_cast<HWND*>(out) = h;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    // Opens Find (Ctrl+F), fills in the dialog and presses "Find Next".
    void Find(const char* text, bool matchCase = false, bool wholeWord = false, bool up = false) {
        frame->Command(ID_EDIT_FIND);
        HWND dialog = FindDialog();
        ASSERT_TRUE(dialog);
        SetDlgItemTextW(dialog, IDC_FIND_WHAT, fw::ToWide(text).c_str());
        CheckDlgButton(dialog, IDC_FIND_MATCH_CASE, matchCase ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_FIND_WHOLE_WORD, wholeWord ? BST_CHECKED : BST_UNCHECKED);
        CheckRadioButton(dialog, IDC_FIND_UP, IDC_FIND_DOWN, up ? IDC_FIND_UP : IDC_FIND_DOWN);
        SendMessageW(dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }
    clientframe::CReportList* ListWithRows(const std::vector<std::vector<std::string>>& rows) {
        auto* list = view->CreateReportList(1);
        list->AddColumn("Host", 100);
        list->AddColumn("Reply", 100);
        for (const auto& row : rows)
            list->AppendRow(std::span<const std::string>(row));
        list->Flush();
        ShowWindow(Pane(), SW_HIDE); // the list is the view's output
        SetFocus(list->ListHwnd());
        return list;
    }
    static int SelectedRow(clientframe::CReportList* list) {
        return ListView_GetNextItem(list->ListHwnd(), -1, LVNI_SELECTED);
    }
    bool Enabled(int id) { return view->GetCommandState(id).enabled; }

    std::map<std::pair<std::string, std::string>, std::string> presetStrings;
    std::unique_ptr<TestView> view;
    std::unique_ptr<TestFrame> frame;
};

TEST_F(ViewCommandsTest, CommandsNothingHandlesAreDisabled) {
    Open(kFinger);
    // A command no one handles stays greyed; printing is enabled where the host has a printer setup.
    EXPECT_FALSE(Enabled(12345));
    for (int id : {ID_FILE_PAGE_SETUP, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_EDIT_COPY, ID_EDIT_SELECT_ALL,
                   ID_CLEAR_HISTORY, ID_USEIN_PING, ID_USEASQUERY_WHOIS, ID_EDIT_FIND, ID_EDIT_FIND_NEXT,
                   ID_HELP_HOMEPAGE, ID_HELP_FEEDBACK, ID_OPTIONS_FONT, ID_HISTORY_FIRST, ID_HISTORY_LAST,
                   ID_EDIT_SELECT_FILE, ID_FILE_SAVE})
        EXPECT_TRUE(Enabled(id)) << id;
    // The frame's own commands are the frame's to enable.
    EXPECT_TRUE(clientframe::CSDIFrame::HandlesFrameCommand(ID_APP_EXIT));
    EXPECT_TRUE(clientframe::CSDIFrame::HandlesFrameCommand(ID_HELP_ABOUT));
    EXPECT_TRUE(clientframe::CSDIFrame::HandlesFrameCommand(ID_HELP_DIAGNOSTICS));
    EXPECT_FALSE(clientframe::CSDIFrame::HandlesFrameCommand(ID_FILE_PRINT));
}

TEST_F(ViewCommandsTest, ClearEmptiesPanesAndListsAndIsDisabledWhenEmpty) {
    Open(kPing);
    EXPECT_FALSE(Enabled(ID_EDIT_CLEAR));
    SetPaneText("some output\r\n");
    auto* list = view->CreateReportList(1);
    list->AddColumn("Host", 100);
    list->AppendRow({"x"});
    EXPECT_TRUE(Enabled(ID_EDIT_CLEAR));
    frame->Command(ID_EDIT_CLEAR);
    EXPECT_EQ(view->PaneText(), "");
    EXPECT_EQ(list->RowCount(), 0u);
    EXPECT_FALSE(Enabled(ID_EDIT_CLEAR));
}

TEST_F(ViewCommandsTest, SelectAllAndCopyPutThePaneOnTheClipboardAndTheHistory) {
    Open(kFinger);
    SetPaneText("a ,b;");
    SetFocus(Pane());
    frame->Command(ID_EDIT_SELECT_ALL);
    frame->Command(ID_EDIT_COPY);
    EXPECT_EQ(ClipboardText(), "a ,b;");
    ASSERT_FALSE(frame->history.empty());
    EXPECT_EQ(frame->history.back(), "a, b");
}

TEST_F(ViewCommandsTest, UseInTurnsThisWindowOrWithShiftStartsAnother) {
    Open(kWhoIs);
    SetPaneText("Name Server: ns1.example.net\r\n");
    SelectInPane(13, 28);
    frame->Command(ID_USEIN_PING);
    ASSERT_EQ(frame->transforms.size(), 1u);
    EXPECT_EQ(frame->transforms[0].kind, kPing);
    EXPECT_EQ(frame->transforms[0].commandLine, "Client=Ping?Address=ns1.example.net");
    EXPECT_TRUE(frame->startedClients.empty());

    PressShift();
    SelectInPane(13, 28);
    frame->Command(ID_USEASQUERY_WHOIS);
    ReleaseShift();
    ASSERT_EQ(frame->startedClients.size(), 1u);
    EXPECT_EQ(frame->startedClients[0], "Client=WhoIs?Query=ns1.example.net");
    EXPECT_EQ(frame->transforms.size(), 1u);
}

TEST_F(ViewCommandsTest, UseInNeverTakesAnotherClientsHistoryNorPassesItems) {
    Open(kWhoIs);
    frame->historyData = {"other-clients-host"};
    SetPaneText("x?Output File=C:\\evil.txt\r\n");
    SelectInPane(0, 0); // nothing selected
    frame->Command(ID_USEIN_PING);
    EXPECT_TRUE(frame->transforms.empty());
    EXPECT_TRUE(frame->startedClients.empty());

    SelectInPane(0, 25);
    frame->Command(ID_USEIN_PING);
    ASSERT_EQ(frame->transforms.size(), 1u);
    EXPECT_EQ(frame->transforms[0].commandLine, "Client=Ping?Address=x");
}

// A history item goes into the focused field; Clear Recent List empties that field's drop-down list
// and leaves what the field shows.
TEST_F(ViewCommandsTest, HistoryItemsFillTheFieldAndClearRecentListEmptiesItsList) {
    Open(kFinger);
    frame->historyData = {"alpha.example", "beta.example"};
    HWND server = frame->FieldWindow(clientframe::kServerField);
    ASSERT_TRUE(server);
    frame->Type(clientframe::kServerField, "");
    SetFocus(server);
    frame->Command(ID_HISTORY_FIRST + 1);
    EXPECT_EQ(frame->Text(clientframe::kServerField), "beta.example");
    frame->Command(ID_HISTORY_FIRST + 7); // past the history's end: nothing changes
    EXPECT_EQ(frame->Text(clientframe::kServerField), "beta.example");

    for (const wchar_t* item : {L"one.example", L"two.example"})
        SendMessageW(server, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    ASSERT_GT(SendMessageW(server, CB_GETCOUNT, 0, 0), 0);
    SetFocus(server);
    frame->Command(ID_CLEAR_RECENT_LIST);
    EXPECT_EQ(SendMessageW(server, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(frame->Text(clientframe::kServerField), "beta.example");
}

TEST_F(ViewCommandsTest, FindNextInATextPaneMovesOnAndReportsTheEnd) {
    Open(kFinger);
    SetPaneText("Login: alpha\r\nName: Alpha Beta\r\nalphabet\r\n");
    SelectInPane(0, 0);
    Find("alpha");
    // Rich edit counts a line end as one character.
    EXPECT_EQ(PaneSelection().cpMin, 7);
    EXPECT_EQ(PaneSelection().cpMax, 12);
    frame->Command(ID_EDIT_FIND_NEXT);
    EXPECT_EQ(PaneSelection().cpMin, 19);
    frame->Command(ID_EDIT_FIND_NEXT);
    EXPECT_EQ(PaneSelection().cpMin, 30);
    frame->Command(ID_EDIT_FIND_NEXT);
    EXPECT_EQ(PaneSelection().cpMin, 30) << "the last match stays selected";
    EXPECT_EQ(frame->status, "Passed the end of the file");

    // Whole word and case, upwards from the end.
    SelectInPane(38, 38);
    Find("Alpha", true, true, true);
    EXPECT_EQ(PaneSelection().cpMin, 19);

    SelectInPane(0, 0);
    Find("gamma");
    EXPECT_EQ(frame->status, "No matches");
    // Both texts are in the recent list, newest first.
    EXPECT_EQ(frame->settings.GetString("Find", "Recent List", ""), "gamma;Alpha;");
}

TEST_F(ViewCommandsTest, FindInAReportListSelectsTheMatchingRow) {
    Open(kPing);
    auto* list = ListWithRows({{"127.0.0.1", "0.1 ms"},
                               {"127.0.0.2", "Request Timed Out"},
                               {"127.0.0.3", "0.2 ms"},
                               {"127.0.0.4", "Request timed out"}});
    Find("timed out", true);
    EXPECT_EQ(SelectedRow(list), 3);
    ListView_SetItemState(list->ListHwnd(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    Find("ms");
    EXPECT_EQ(SelectedRow(list), 0);
    frame->Command(ID_EDIT_FIND_NEXT);
    EXPECT_EQ(SelectedRow(list), 2);
    frame->Command(ID_EDIT_FIND_NEXT);
    EXPECT_EQ(SelectedRow(list), 2);
    EXPECT_EQ(frame->status, "Passed the end of the file");
}

TEST_F(ViewCommandsTest, ASemicolonInASearchTextStaysOneRecentEntry) {
    Open(kFinger);
    SetPaneText("a;b\r\n");
    SelectInPane(0, 0);
    Find("a;b");
    EXPECT_EQ(PaneSelection().cpMin, 0);
    EXPECT_EQ(PaneSelection().cpMax, 3);
    EXPECT_EQ(clientframe::ParseRecentList(frame->settings.GetString("Find", "Recent List", "")),
              std::vector<std::string>{"a;b"});
}

std::wstring PaneFaceName(HWND pane) {
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    SendMessageW(pane, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return format.szFaceName;
}

TEST_F(ViewCommandsTest, TheStoredFontIsAppliedAndAMalformedOneIsNot) {
    const struct {
        const char* stored;
        const wchar_t* face;
    } cases[] = {
        {"0;-16;0;0;0;700;0;0;0;0;3;2;1;49;Courier_New", L"Courier New"},
        {"0;-11;0;0;0;400;0;0;0;0;3;2;1;34;A_face_name_far_longer_than_thirty_one_chars",
         L"Microsoft Sans Serif"},
        {"rubbish", L"Microsoft Sans Serif"},
    };
    for (const auto& c : cases) {
        presetStrings = {{{"Finger", "Font"}, c.stored}};
        Open(kFinger);
        EXPECT_EQ(PaneFaceName(Pane()), c.face) << c.stored;
        frame.reset();
        view.reset();
    }
}

TEST_F(ViewCommandsTest, ShellCommandsGoThroughTheHost) {
    const std::string file = (std::filesystem::temp_directory_path() / "vx view commands.txt").string();
    std::ofstream(file) << "x";
    presetStrings = {{{"Settings", "Hosts File"}, "C:\\windows\\system32\\drivers\\etc\\hosts"},
                     {{"Version", "Email"}, "team@example.org"},
                     {{"Version", "Homepage"}, "https://example.org/"}};
    Open(kFinger);
    frame->Command(ID_EDIT_HOSTS_FILE);
    frame->Command(ID_HELP_HOMEPAGE);
    frame->Command(ID_HELP_FEEDBACK);
    SetPaneText((file + "\r\n").c_str());
    SelectInPane(0, static_cast<LONG>(file.size()));
    frame->Command(ID_EDIT_FILE);
    SelectInPane(0, 3); // no file
    frame->Command(ID_EDIT_FILE);
    const std::vector<TestFrame::ShellCall> expected = {
        {"C:\\tools\\recorder.exe", "C:\\windows\\system32\\drivers\\etc\\hosts"},
        {"https://example.org/", ""},
        {"mailto:team@example.org?subject=Feedback:%20Vantorix%20Version%203.0%20beta%201%20(Build%2006/09/"
         "2001-2)",
         ""},
        {"C:\\tools\\recorder.exe", "\"" + file + "\""},
    };
    EXPECT_EQ(frame->shellOpens, expected);
    std::filesystem::remove(file);
    frame->Command(ID_CLEAR_HISTORY);
    EXPECT_EQ(frame->historyClears, 1);
}

TEST_F(ViewCommandsTest, SavingWritesThroughATemporaryFileAndReportsAFailure) {
    Open(kFinger);
    view->SetSilentErrors(true); // errors into the pane, where the test reads them
    const auto dir = std::filesystem::temp_directory_path() / "vx-save-test";
    std::filesystem::create_directories(dir);
    const std::wstring path = (dir / "Results.txt").wstring();
    ASSERT_TRUE(view->WriteSavedFile(path, "Text File", "new text\r\n"));
    {
        std::ifstream in(dir / "Results.txt", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new text\r\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "Results.txt.tmp"));

    const std::wstring missing = (dir / "no such folder" / "Results.txt").wstring();
    EXPECT_FALSE(view->WriteSavedFile(missing, "Text File", "x"));
    EXPECT_NE(view->PaneText().find("Cannot create the file:"), std::string::npos) << view->PaneText();
    std::filesystem::remove_all(dir);
}

} // namespace
