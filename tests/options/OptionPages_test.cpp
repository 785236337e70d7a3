// The General and File Locations pages on their own, and the WhoIs page's defaults: what a typed
// value is stored as, what an empty store shows and stores, the tray-icon question and its answers,
// and the history count clamped when saving as well as when its edit loses the focus.
#include "framework/Utf.h"
#include "options/OptionPage01.h"
#include "options/OptionPage10.h"
#include "platform/MemorySettings.h"
#include "query/OptionPage02.h"
#include "query/core/WhoIsList.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

namespace {

const std::string kProgramDirectory = "C:\\Program Files\\Vantorix\\";

HWND MakeParent() {
    return CreateWindowExW(0, L"STATIC", L"page test", WS_OVERLAPPEDWINDOW, 100, 100, 600, 500, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// An existing file for the filler cases.
std::string ExistingFile() {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    std::wstring path = std::wstring(dir) + L"vxfiller" + std::to_wstring(GetCurrentProcessId()) + L".dat";
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    return fw::ToUtf8(path);
}

template <typename Page> struct Hosted {
    HWND parent = MakeParent();
    std::unique_ptr<Page> page;
    ~Hosted() {
        page.reset();
        DestroyWindow(parent);
    }
};

using Stored = std::variant<int, std::string>;
struct Expect {
    const char* section;
    const char* key;
    Stored value;
};

void ExpectStored(const platform::MemorySettings& s, const Expect& e) {
    auto v = s.Get(e.section, e.key);
    ASSERT_TRUE(v.has_value()) << e.section << "/" << e.key << " was not written";
    if (std::holds_alternative<int>(e.value)) {
        ASSERT_TRUE(std::holds_alternative<int>(*v)) << e.key;
        EXPECT_EQ(std::get<int>(*v), std::get<int>(e.value)) << e.section << "/" << e.key;
    } else {
        ASSERT_TRUE(std::holds_alternative<std::string>(*v)) << e.key;
        EXPECT_EQ(std::get<std::string>(*v), std::get<std::string>(e.value)) << e.section << "/" << e.key;
    }
}

TEST(OptionPages, AnEmptyStoreShowsAndStoresTheDefaults) {
    platform::MemorySettings empty, out;
    Hosted<options::COptionPage01> general;
    general.page = std::make_unique<options::COptionPage01>();
    ASSERT_TRUE(general.page->Create(general.parent, RECT{0, 0, 500, 400}, empty));
    general.page->Save(out);
    Hosted<options::COptionPage10> files;
    files.page = std::make_unique<options::COptionPage10>(out, kProgramDirectory);
    ASSERT_TRUE(files.page->Create(files.parent, RECT{0, 0, 500, 400}, empty));
    files.page->Save(out);
    Hosted<query::COptionPage02> whois;
    whois.page = std::make_unique<query::COptionPage02>();
    ASSERT_TRUE(whois.page->Create(whois.parent, RECT{0, 0, 500, 400}, empty));
    whois.page->Save(out);

    const Expect defaults[] = {
        {"Settings", "Mouse Follows Focus", 0},
        {"Settings", "History Items", 15},
        {"Settings", "Terminate With Last Client", 0},
        {"Time", "Offset", std::string("0:00")},
        {"Settings", "Address Filter", 1},
        {"Settings", "Tray Icon", 1},
        {"Scheduler", "Flash Tray Icon", 0},
        {"MailChecker", "Flash Tray Icon", 1},
        {"Time", "Flash Tray Icon", 1},
        {"Settings", "Left Click On Tray Icon", std::string("Last Active Client")},
        {"Settings", "Text Editor", std::string()},
        {"Settings", "Hosts File", std::string()},
        {"Settings", "LMHosts File", std::string()},
        {"PortScanner", "Data File", kProgramDirectory + "PortScanner.dat"},
        {"Scheduler", "Data File", kProgramDirectory + "Scheduler.dat"},
        {"Settings", "ICMP Data Filler", std::string("0xAA")},
        {"WhoIs", "Smart WhoIs Server List", query::DefaultSmartListText()},
        {"WhoIs", "Domain Sweep List", std::string()},
    };
    for (const Expect& e : defaults)
        ExpectStored(out, e);
    // What the General page shows: the left-click list starts at its first entry, the history
    // count in its edit, and the tray controls are enabled with the tray icon on.
    EXPECT_EQ(general.page->ItemText(IDC_GENERAL_LEFT_CLICK), "Last Active Client");
    EXPECT_EQ(general.page->ItemText(IDC_GENERAL_HISTORY_ITEMS), "15");
    EXPECT_TRUE(IsWindowEnabled(general.page->Item(IDC_GENERAL_FLASH_TIME)));
}

TEST(OptionPages, GeneralPageStoresWhatWasTyped) {
    struct Case {
        const char* what;
        int control;
        const char* typed;
        Expect stored;
        bool valid;
    };
    const Case cases[] = {
        {"history 0", IDC_GENERAL_HISTORY_ITEMS, "0", {"Settings", "History Items", 1}, true},
        {"history 45", IDC_GENERAL_HISTORY_ITEMS, "45", {"Settings", "History Items", 30}, true},
        {"history 7", IDC_GENERAL_HISTORY_ITEMS, "7", {"Settings", "History Items", 7}, true},
        {"offset +1:30", IDC_GENERAL_OFFSET, "+1:30", {"Time", "Offset", std::string("+1:30")}, true},
        {"offset 0:00", IDC_GENERAL_OFFSET, "0:00", {"Time", "Offset", std::string("0:00")}, true},
        {"offset 1:30", IDC_GENERAL_OFFSET, "1:30", {"Time", "Offset", std::string()}, false},
        {"offset 9:99", IDC_GENERAL_OFFSET, "9:99", {"Time", "Offset", std::string()}, false},
        {"offset abc", IDC_GENERAL_OFFSET, "abc", {"Time", "Offset", std::string()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::MemorySettings in, out;
        Hosted<options::COptionPage01> h;
        h.page = std::make_unique<options::COptionPage01>();
        ASSERT_TRUE(h.page->Create(h.parent, RECT{0, 0, 500, 400}, in));
        // Typed into the field, which keeps the focus: OK is pressed without the edit losing it.
        h.page->SetItemText(c.control, c.typed);
        const auto problem = h.page->Validate();
        EXPECT_EQ(!problem.has_value(), c.valid);
        if (problem) {
            EXPECT_EQ(problem->controlId, c.control);
            EXPECT_NE(problem->message.find("Time synchronizer offset"), std::string::npos)
                << problem->message;
            continue; // the dialog saves no page while one is refused
        }
        h.page->Save(out);
        ExpectStored(out, c.stored);
    }
}

TEST(OptionPages, HistoryCountIsClampedWhenItsEditLosesTheFocus) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    static constexpr Case cases[] = {{"0", "1"}, {"45", "30"}, {"7", "7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        platform::MemorySettings in;
        Hosted<options::COptionPage01> h;
        h.page = std::make_unique<options::COptionPage01>();
        ASSERT_TRUE(h.page->Create(h.parent, RECT{0, 0, 500, 400}, in));
        h.page->SetItemText(IDC_GENERAL_HISTORY_ITEMS, c.typed);
        HWND edit = h.page->Item(IDC_GENERAL_HISTORY_ITEMS);
        SendMessageW(h.page->Hwnd(), WM_COMMAND, MAKEWPARAM(IDC_GENERAL_HISTORY_ITEMS, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(edit));
        EXPECT_EQ(h.page->ItemText(IDC_GENERAL_HISTORY_ITEMS), c.shown);
    }
}

TEST(OptionPages, StoredLeftClickTextSelectsByPrefix) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    static constexpr Case cases[] = {
        {"ping", "Ping"}, {"Time", "Time"}, {"T", "TraceRoute"}, {"Nothing", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        platform::MemorySettings in;
        in.WriteString("Settings", "Left Click On Tray Icon", c.stored);
        Hosted<options::COptionPage01> h;
        h.page = std::make_unique<options::COptionPage01>();
        ASSERT_TRUE(h.page->Create(h.parent, RECT{0, 0, 500, 400}, in));
        EXPECT_EQ(h.page->ItemText(IDC_GENERAL_LEFT_CLICK), c.shown);
    }
}

// The message box runs its own loop on this thread; a thread timer fires inside it, finds the box
// by its text and answers it.
struct BoxAnswer {
    static inline int answer = IDNO;
    static inline std::wstring seenText;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM) -> BOOL {
                wchar_t cls[32] = {};
                GetClassNameW(h, cls, 32);
                if (std::wstring(cls) != L"#32770" || !IsWindowVisible(h)) return TRUE;
                HWND text = GetDlgItem(h, 0xFFFF);
                wchar_t buf[512] = {};
                if (text) GetWindowTextW(text, buf, 512);
                seenText = buf;
                PostMessageW(h, WM_COMMAND, static_cast<WPARAM>(answer), 0);
                return FALSE;
            },
            0);
        if (!seenText.empty()) KillTimer(nullptr, id);
    }
};

TEST(OptionPages, UntickingTheTrayIconAsksAndNoKeepsItTicked) {
    struct Case {
        int answer;
        bool ticked;
    };
    static constexpr Case cases[] = {{IDNO, true}, {IDYES, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == IDNO ? "No" : "Yes");
        platform::MemorySettings in;
        Hosted<options::COptionPage01> h;
        h.page = std::make_unique<options::COptionPage01>();
        ASSERT_TRUE(h.page->Create(h.parent, RECT{0, 0, 500, 400}, in));
        ShowWindow(h.parent, SW_SHOW);
        h.page->Activate();
        BoxAnswer::answer = c.answer;
        BoxAnswer::seenText.clear();
        UINT_PTR timer = SetTimer(nullptr, 0, 10, &BoxAnswer::OnTimer);
        // A click: the check box changes, then tells the page.
        SendMessageW(h.page->Item(IDC_GENERAL_TRAY_ICON), BM_CLICK, 0, 0);
        KillTimer(nullptr, timer);
        EXPECT_EQ(fw::ToUtf8(BoxAnswer::seenText), options::COptionPage01::kHideTrayQuestion);
        EXPECT_EQ(h.page->IsChecked(IDC_GENERAL_TRAY_ICON), c.ticked);
        for (int id : {IDC_GENERAL_LEFT_CLICK, IDC_GENERAL_FLASH_SCHEDULER, IDC_GENERAL_FLASH_MAILCHECKER,
                       IDC_GENERAL_FLASH_TIME})
            EXPECT_EQ(IsWindowEnabled(h.page->Item(id)) != FALSE, c.ticked) << id;
    }
}

TEST(OptionPages, FilesPageStoresTheFillerOnlyWhenItIsAByteOrAFile) {
    const std::string existing = ExistingFile();
    struct Case {
        const char* what;
        std::string typed;
        std::string stored;
    };
    const Case cases[] = {
        {"no byte, no file", "0x1G", "0xAA"},
        {"begins 0x10", "0x1", "0x1"},
        {"lower case", "0xaa", "0xaa"},
        {"an existing file", existing, existing},
        {"a missing file", existing + ".missing", "0xAA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::MemorySettings out;
        Hosted<options::COptionPage10> h;
        h.page = std::make_unique<options::COptionPage10>(out, kProgramDirectory);
        ASSERT_TRUE(h.page->Create(h.parent, RECT{0, 0, 500, 400}, out));
        h.page->SetItemText(IDC_FILES_FILLER, c.typed);
        h.page->Save(out);
        ExpectStored(out, {"Settings", "ICMP Data Filler", c.stored});
        // Read back the way the page loads it: the stored value shows as it is.
        Hosted<options::COptionPage10> again;
        again.page = std::make_unique<options::COptionPage10>(out, kProgramDirectory);
        ASSERT_TRUE(again.page->Create(again.parent, RECT{0, 0, 500, 400}, out));
        EXPECT_EQ(again.page->ItemText(IDC_FILES_FILLER), c.stored);
    }
    DeleteFileW(fw::ToWide(existing).c_str());
}

// The file dialog runs its own loop on this thread: a thread timer finds it, notes its title and
// either cancels it or types a name and confirms.
struct FileDialogAnswer {
    static inline std::wstring title;
    static inline std::wstring choose; // empty: Cancel
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM) -> BOOL {
                wchar_t cls[32] = {}, text[256] = {};
                GetClassNameW(h, cls, 32);
                GetWindowTextW(h, text, 256);
                if (std::wstring(cls) != L"#32770" || !IsWindowVisible(h) || !text[0]) return TRUE;
                title = text;
                if (choose.empty()) {
                    PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
                } else {
                    for (int nameId : {0x47c, 0x480}) // the name box: a combo (cmb13) or an edit (edt1)
                        if (HWND name = GetDlgItem(h, nameId)) SetWindowTextW(name, choose.c_str());
                    PostMessageW(h, WM_COMMAND, IDOK, 0);
                }
                return FALSE;
            },
            0);
        if (!title.empty()) KillTimer(nullptr, id);
    }
};

TEST(OptionPages, EachBrowseButtonOpensItsDialogAndAChosenPathIsStoredAtOnce) {
    const std::string existing = ExistingFile();
    struct Case {
        int field;
        const char* title;
        bool choose;
    };
    static constexpr Case cases[] = {
        {IDC_FILES_TEXT_EDITOR, "Locate your Text Editor ...", false},
        {IDC_FILES_HOSTS, "Locate your Hosts File ...", false},
        {IDC_FILES_LMHOSTS, "Locate your LMHosts File ...", false},
        {IDC_FILES_PORTSCANNER, "Locate your PortScanner Configuration File ...", false},
        {IDC_FILES_SCHEDULER, "Locate your Scheduler Configuration File ...", false},
        {IDC_FILES_FILLER, "Locate your Data File ...", false},
        {IDC_FILES_SCHEDULER, "Locate your Scheduler Configuration File ...", true},
        {IDC_FILES_FILLER, "Locate your Data File ...", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        platform::MemorySettings store;
        Hosted<options::COptionPage10> h;
        h.page = std::make_unique<options::COptionPage10>(store, kProgramDirectory);
        ASSERT_TRUE(h.page->Create(h.parent, RECT{0, 0, 500, 400}, store));
        ShowWindow(h.parent, SW_SHOW);
        h.page->Activate();
        const std::string before = h.page->ItemText(c.field);
        FileDialogAnswer::title.clear();
        FileDialogAnswer::choose = c.choose ? fw::ToWide(existing) : std::wstring();
        UINT_PTR timer = SetTimer(nullptr, 0, 20, &FileDialogAnswer::OnTimer);
        const int browse = IDC_FILES_BROWSE_FIRST + (c.field - IDC_FILES_TEXT_EDITOR);
        SendMessageW(h.page->Item(browse), BM_CLICK, 0, 0);
        KillTimer(nullptr, timer);
        EXPECT_EQ(fw::ToUtf8(FileDialogAnswer::title), c.title);
        if (c.choose) {
            EXPECT_EQ(h.page->ItemText(c.field), existing);
            // Stored by the browse itself, before any OK.
            const char* section = c.field == IDC_FILES_SCHEDULER ? "Scheduler" : "Settings";
            const char* key = c.field == IDC_FILES_SCHEDULER ? "Data File" : "ICMP Data Filler";
            EXPECT_EQ(store.GetString(section, key, ""), existing);
        } else {
            EXPECT_EQ(h.page->ItemText(c.field), before);
            EXPECT_FALSE(store.Get("Scheduler", "Data File").has_value())
                << "a cancelled browse stores nothing";
        }
    }
    DeleteFileW(fw::ToWide(existing).c_str());
}

} // namespace
