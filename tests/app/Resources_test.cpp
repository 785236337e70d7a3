// The resources linked into the program, read back the way the frames and the main window read
// them: every kind's menu bar, accelerator table and strings, the context menu 204, the tray menu
// 210 and the icons. They are checked against the kind table the frames build themselves from,
// so a menu, a key or a string that drifts from it shows here.
#include "clientframe/core/ClientKinds.h"
#include "framework/Utf.h"
#include "framework/Win32.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using clientframe::ClientKind;

HINSTANCE Module() {
    return GetModuleHandleW(nullptr);
}

// The string resource, or nothing when it does not exist.
std::optional<std::string> StringResource(UINT id) {
    const wchar_t* text = nullptr;
    const int length = LoadStringW(Module(), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return std::nullopt;
    return fw::ToUtf8(std::wstring_view(text, static_cast<size_t>(length)));
}

struct MenuDeleter {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using MenuPtr = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

MenuPtr LoadMenuResource(UINT id) {
    return MenuPtr(LoadMenuW(Module(), MAKEINTRESOURCEW(id)));
}

struct Item {
    std::string text; // as in the resource, with "&" and "\t"
    UINT id = 0;      // 0 for separators and popups
    HMENU popup = nullptr;
    UINT state = 0;
    bool separator = false;
};

std::vector<Item> Items(HMENU menu) {
    std::vector<Item> items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        std::wstring text(info.cch + 1, L'\0');
        info.dwTypeData = text.data();
        info.cch = static_cast<UINT>(text.size());
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        text.resize(info.cch);
        Item item;
        item.text = fw::ToUtf8(text);
        item.popup = info.hSubMenu;
        item.separator = (info.fType & MFT_SEPARATOR) != 0;
        item.id = item.popup || item.separator ? 0 : info.wID;
        item.state = info.fState;
        items.push_back(std::move(item));
    }
    return items;
}

// The popup of that exact text, or null.
HMENU Popup(HMENU menu, const std::string& text) {
    for (const Item& item : Items(menu))
        if (item.popup && item.text == text) return item.popup;
    return nullptr;
}

std::vector<UINT> CommandsOf(HMENU menu) {
    std::vector<UINT> ids;
    for (const Item& item : Items(menu))
        if (item.id) ids.push_back(item.id);
    return ids;
}

// Every command item of a menu and its popups, with its text.
void CollectAll(HMENU menu, std::vector<Item>& out) {
    for (Item& item : Items(menu)) {
        if (item.popup)
            CollectAll(item.popup, out);
        else if (item.id)
            out.push_back(std::move(item));
    }
}

std::vector<Item> AllCommands(HMENU menu) {
    std::vector<Item> out;
    CollectAll(menu, out);
    return out;
}

bool HasText(HMENU menu, const std::string& text) {
    for (const Item& item : Items(menu)) {
        if (item.text == text) return true;
        if (item.popup && HasText(item.popup, text)) return true;
    }
    return false;
}

// The item text without its mnemonic mark and key hint: "&Ping\tCtrl+1" -> "Ping".
std::string Plain(std::string text) {
    text = text.substr(0, text.find('\t'));
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

bool IsNetworkKind(const ClientKind& kind) {
    return kind.transformCommand != 0;
}

// ---------------------------------------------------------------------------------------------
// Strings

TEST(Resources, KindNameAndFieldStringsMatchTheKindTable) {
    for (const ClientKind& kind : clientframe::AllClientKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        EXPECT_EQ(StringResource(static_cast<UINT>(kind.id)), std::string(kind.name));
        for (const clientframe::AddressField& field : kind.addressFields) {
            EXPECT_EQ(StringResource(static_cast<UINT>(field.controlId)), std::string(field.tip));
            EXPECT_EQ(StringResource(static_cast<UINT>(field.controlId + 1)), std::string(field.label));
        }
        for (const clientframe::SpinField& field : kind.spinFields) {
            EXPECT_EQ(StringResource(static_cast<UINT>(field.editId)), std::string(field.tip));
            EXPECT_EQ(StringResource(static_cast<UINT>(field.editId + 1)), std::string(field.label));
        }
    }
}

// The literal texts, not the macros the table is built from: a changed macro changes the results
// files' headers and the stored settings' version, and must be seen here.
TEST(Resources, ProgramFactStrings) {
    const struct {
        UINT id;
        const char* text;
    } facts[] = {
        {IDS_VERSION, "3.0 beta 1"},
        {IDS_NOTICE, "Network toolkit for administrators. Free to use; no warranty of any kind"},
        {IDS_EMAIL, "feedback@vantorix.example"},
        {IDS_HOMEPAGE, "https://www.vantorix.example/"},
    };
    for (const auto& fact : facts)
        EXPECT_EQ(StringResource(fact.id), std::string(fact.text)) << fact.id;
}

// A command string is "prompt\ntooltip": the status bar shows the first part, tooltips and the
// toolbar customisation the second.
void ExpectPromptAndTip(UINT id) {
    SCOPED_TRACE(id);
    const std::optional<std::string> text = StringResource(id);
    ASSERT_TRUE(text.has_value()) << "no string";
    const size_t brk = text->find('\n');
    ASSERT_NE(brk, std::string::npos) << *text;
    EXPECT_GT(brk, 0u) << *text;
    EXPECT_LT(brk + 1, text->size()) << *text;
    EXPECT_EQ(text->find('\n', brk + 1), std::string::npos) << *text;
}

TEST(Resources, EveryToolbarButtonHasPromptAndTooltip) {
    for (const ClientKind& kind : clientframe::AllClientKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        for (const clientframe::ToolItem& item : clientframe::ToolbarCatalogue(kind.id))
            if (item.type == clientframe::ToolItemType::Button)
                ExpectPromptAndTip(static_cast<UINT>(item.id));
    }
    // The placeholder of an empty bar, and the view button whose tip users know.
    EXPECT_EQ(StringResource(ID_TOOLBAR_PLACEHOLDER),
              std::string("Add buttons here ...\nAdd buttons here ..."));
    const std::string viewButton = StringResource(ID_VIEW_SELECT).value_or("");
    EXPECT_EQ(viewButton.substr(viewButton.find('\n') + 1), "Select a view");
}

TEST(Resources, EveryMenuCommandHasPromptAndTooltip) {
    std::vector<UINT> menus{IDR_ADDRESS_CONTEXT, IDR_TRAY};
    for (const ClientKind& kind : clientframe::AllClientKinds())
        menus.push_back(static_cast<UINT>(kind.id));
    for (UINT id : menus) {
        SCOPED_TRACE(id);
        MenuPtr menu = LoadMenuResource(id);
        ASSERT_TRUE(menu);
        for (const Item& item : AllCommands(menu.get()))
            ExpectPromptAndTip(item.id);
    }
}

// ---------------------------------------------------------------------------------------------
// Menu bars

TEST(Resources, EveryKindMenuHasTheSixPopupsInOrder) {
    const std::vector<std::string> expected{"&File", "&Edit", "&Options", "&View", "&Window", "&Help"};
    for (const ClientKind& kind : clientframe::AllClientKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        MenuPtr menu = LoadMenuResource(static_cast<UINT>(kind.id));
        ASSERT_TRUE(menu);
        std::vector<std::string> texts;
        for (const Item& item : Items(menu.get())) {
            EXPECT_TRUE(item.popup) << item.text;
            texts.push_back(item.text);
        }
        EXPECT_EQ(texts, expected);

        // No command twice in one bar: the check marks and enabling of one would hit both.
        std::set<UINT> seen;
        for (const Item& item : AllCommands(menu.get()))
            EXPECT_TRUE(seen.insert(item.id).second) << "command " << item.id << " twice";
        // Diagnostics is a key only; "&Switch to" is the frame's to insert.
        EXPECT_EQ(seen.count(ID_HELP_DIAGNOSTICS), 0u);
        EXPECT_FALSE(HasText(menu.get(), "&Switch to"));
    }
}

// The kinds in table order that carry a command, with their names.
std::vector<std::pair<UINT, std::string>> KindCommands(int ClientKind::*command) {
    std::vector<std::pair<UINT, std::string>> out;
    for (const ClientKind& kind : clientframe::AllClientKinds())
        if (kind.*command && kind.id <= clientframe::kMailChecker)
            out.emplace_back(static_cast<UINT>(kind.*command), std::string(kind.name));
    return out;
}

std::vector<std::pair<UINT, std::string>> IdsAndNames(HMENU popup) {
    std::vector<std::pair<UINT, std::string>> out;
    for (const Item& item : Items(popup))
        if (item.id) out.emplace_back(item.id, Plain(item.text));
    return out;
}

TEST(Resources, WindowPopupOffersTransformNewAndTheCloseCommands) {
    const auto transforms = KindCommands(&ClientKind::transformCommand);
    const auto news = KindCommands(&ClientKind::newCommand);
    ASSERT_EQ(transforms.size(), 10u);
    ASSERT_EQ(transforms.front().first, 33001u);
    ASSERT_EQ(news.front().first, 32951u);

    for (const ClientKind& kind : clientframe::AllClientKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        MenuPtr menu = LoadMenuResource(static_cast<UINT>(kind.id));
        ASSERT_TRUE(menu);
        HMENU window = Popup(menu.get(), "&Window");
        ASSERT_TRUE(window);

        // "&Switch to" goes after the last "&New" or "&Transform to": New must come last.
        const std::vector<Item> items = Items(window);
        auto position = [&](const std::string& text) {
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].text == text) return static_cast<int>(i);
            return -1;
        };
        const int newAt = position("&New");
        const int transformAt = position("&Transform to");
        ASSERT_GE(newAt, 0);
        EXPECT_EQ(IdsAndNames(items[static_cast<size_t>(newAt)].popup), news);
        if (IsNetworkKind(kind)) {
            ASSERT_GE(transformAt, 0);
            EXPECT_LT(transformAt, newAt);
            EXPECT_EQ(IdsAndNames(items[static_cast<size_t>(transformAt)].popup), transforms);
        } else {
            EXPECT_EQ(transformAt, -1);
            EXPECT_FALSE(HasText(menu.get(), "&Transform to"));
            for (const Item& item : AllCommands(menu.get()))
                EXPECT_FALSE(item.id >= ID_TRANSFORM_PING && item.id <= ID_TRANSFORM_MAILCHECKER)
                    << item.text;
        }
        const std::vector<UINT> direct = CommandsOf(window);
        for (UINT id : {ID_NEW_SCHEDULER, ID_NEW_WINDOWLIST, ID_WINDOW_CLOSE_ALL, ID_WINDOW_CLOSE_CLIENTS,
                        ID_WINDOW_CLOSE_LIKE_THIS})
            EXPECT_NE(std::find(direct.begin(), direct.end(), id), direct.end()) << id;
    }
}

TEST(Resources, ViewPopupEndsWithToolbarsThenStatusBar) {
    for (const ClientKind& kind : clientframe::AllClientKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        MenuPtr menu = LoadMenuResource(static_cast<UINT>(kind.id));
        ASSERT_TRUE(menu);
        HMENU view = Popup(menu.get(), "&View");
        ASSERT_TRUE(view);
        const std::vector<Item> items = Items(view);
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items[items.size() - 2].text, "&Toolbars");
        EXPECT_TRUE(items[items.size() - 2].popup);
        EXPECT_EQ(items.back().text, "&Status Bar");
        EXPECT_EQ(items.back().id, static_cast<UINT>(ID_VIEW_STATUS_BAR));
    }
}

// What each kind's menu must offer beyond the commands every kind has.
struct KindMenu {
    int kind;
    std::vector<UINT> has;
    std::vector<UINT> hasNot;
};

TEST(Resources, EachKindMenuOffersItsOwnCommands) {
    const std::vector<UINT> everyKind{
        ID_FILE_CLOSE,     ID_APP_EXIT,      ID_OPTIONS,       ID_HELP_FINDER,
        ID_HELP_ABOUT,     ID_HELP_HOMEPAGE, ID_HELP_FEEDBACK, ID_HELP_REPORT_PROBLEM,
        ID_VIEW_STATUS_BAR};
    const std::vector<UINT> networkKind{ID_FILE_SAVE,          ID_FILE_PAGE_SETUP, ID_FILE_PRINT,
                                        ID_FILE_PRINT_PREVIEW, ID_EDIT_COPY,       ID_EDIT_SELECT_ALL,
                                        ID_EDIT_CLEAR};
    const std::vector<UINT> addressKind{ID_EDIT_CUT,         ID_EDIT_PASTE,      ID_EDIT_DELETE,
                                        ID_EDIT_SELECT_FILE, ID_EDIT_HOSTS_FILE, ID_EDIT_LMHOSTS_FILE,
                                        ID_CLEAR_HISTORY};
    const std::vector<UINT> textOutput{ID_OPTIONS_CLEAR_OUTPUT, ID_OPTIONS_SESSION_HEADER, ID_OPTIONS_FONT};
    const std::vector<UINT> icmp{
        ID_ICMP_DONT_FRAGMENT,       ID_OPTIONS_RESOLVE_HOSTNAMES, ID_ICMP_RAW_SOCKETS, ID_ICMP_DLL,
        ID_ICMP_BACKGROUND_PRIORITY, ID_ICMP_STATISTICS,           ID_VIEW_NORMAL,      ID_VIEW_ADVANCED,
        ID_VIEW_GRID_LINES};
    auto join = [](std::vector<UINT> a, const std::vector<UINT>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<KindMenu> table{
        {clientframe::kPing, join(icmp, {ID_PING_CONTINUOUS}), {ID_EDIT_FIND}},
        {clientframe::kTraceRoute, icmp, {ID_PING_CONTINUOUS, ID_EDIT_FIND}},
        {clientframe::kFinger, join(textOutput, {ID_OPTIONS_VERBOSE}), {ID_PROTOCOL_UDP}},
        {clientframe::kWhoIs,
         join(textOutput,
              {ID_WHOIS_SMART, ID_WHOIS_DOMAIN_SWEEP, ID_WHOIS_ADD_TO_SMART_LIST, ID_WHOIS_GET_SERVER_LIST}),
         {ID_PROTOCOL_UDP}},
        {clientframe::kQoD, join(textOutput, {ID_PROTOCOL_TCP, ID_PROTOCOL_UDP}), {}},
        {clientframe::kNSLookUp,
         join(textOutput,
              {ID_NSLOOKUP_LOCAL_INFO, ID_OPTIONS_VERBOSE, ID_NSLOOKUP_RECURSION, ID_PROTOCOL_TCP,
               ID_PROTOCOL_UDP, ID_VIEW_NORMAL, ID_VIEW_LIST, ID_VIEW_ADDRESS, ID_VIEW_GRID_LINES}),
         {}},
        {clientframe::kTime,
         join(textOutput, {ID_TIME_SERVICE_TIME, ID_TIME_SERVICE_DAYTIME, ID_TIME_SERVICE_SNTP,
                           ID_PROTOCOL_TCP, ID_PROTOCOL_UDP, ID_TIME_SYNCHRONIZE}),
         {}},
        {clientframe::kPortScanner,
         {ID_OPTIONS_RESOLVE_HOSTNAMES, ID_PORTSCANNER_RESOLVE_SERVICES, ID_VIEW_GRID_LINES},
         {ID_EDIT_FIND}},
        {clientframe::kNetInfo, {ID_VIEW_GRID_LINES}, {ID_EDIT_PASTE, ID_CLEAR_HISTORY}},
        {clientframe::kMailChecker,
         {ID_MAIL_ACCOUNT_LIST, ID_MAIL_MESSAGE_LIST, ID_MAIL_SESSION_LOG, ID_MAIL_MESSAGE_DETAILS,
          ID_MAIL_GET_MESSAGE, ID_MAIL_GET_TOP, ID_MAIL_GET_HEADERS, ID_MAIL_DELETE_MESSAGE,
          ID_MAIL_MARK_READ, ID_MAIL_ACCOUNTS, ID_MAIL_INVERT_SELECTION, ID_MAIL_SELECT_ALL,
          ID_MAIL_UNSELECT_ALL, ID_OPTIONS_SESSION_HEADER, ID_VIEW_GRID_LINES},
         {ID_EDIT_PASTE, ID_CLEAR_HISTORY}},
        {clientframe::kScheduler,
         {ID_REFRESH, ID_SCHEDULER_ADD_TASK, ID_SCHEDULER_PROPERTIES, ID_SCHEDULER_DELETE_TASK,
          ID_SCHEDULER_ENABLE_TASK, ID_SCHEDULER_ENABLE, ID_VIEW_TASK_MANAGER, ID_VIEW_TASK_LOG,
          ID_VIEW_GRID_LINES},
         {ID_FILE_SAVE, ID_FILE_PRINT, ID_EDIT_FIND}},
        {clientframe::kWindowList,
         {ID_REFRESH, ID_WINDOWLIST_SWITCH, ID_WINDOWLIST_CLOSE, ID_WINDOWLIST_ALWAYS_ON_TOP,
          ID_WINDOWLIST_CLOSE_ON_START, ID_WINDOWLIST_CLOSE_ON_SWITCH, ID_VIEW_GRID_LINES},
         {ID_FILE_SAVE, ID_FILE_PRINT, ID_EDIT_FIND}},
    };
    ASSERT_EQ(table.size(), clientframe::AllClientKinds().size());

    for (const KindMenu& row : table) {
        const ClientKind* kind = clientframe::FindClientKind(row.kind);
        ASSERT_TRUE(kind);
        SCOPED_TRACE(std::string(kind->name));
        MenuPtr menu = LoadMenuResource(static_cast<UINT>(row.kind));
        ASSERT_TRUE(menu);
        std::set<UINT> ids;
        for (const Item& item : AllCommands(menu.get()))
            ids.insert(item.id);

        std::vector<UINT> has = join(everyKind, row.has);
        if (IsNetworkKind(*kind)) has = join(has, networkKind);
        // Clients with a field one can type into edit it, use files and keep a history.
        const bool typedInput = std::any_of(kind->addressFields.begin(), kind->addressFields.end(),
                                            [](const clientframe::AddressField& f) { return !f.dropList; });
        if (typedInput) has = join(has, addressKind);
        if (clientframe::HasFindCommands(row.kind)) has = join(has, {ID_EDIT_FIND, ID_EDIT_FIND_NEXT});
        for (UINT id : has)
            EXPECT_EQ(ids.count(id), 1u) << "missing " << id;
        for (UINT id : row.hasNot)
            EXPECT_EQ(ids.count(id), 0u) << "unexpected " << id;
    }
}

// The letter after "&", lower-cased; 0 when the text has none.
char Mnemonic(const std::string& text) {
    const size_t amp = text.find('&');
    if (amp == std::string::npos || amp + 1 >= text.size()) return 0;
    const char c = text[amp + 1];
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Within one popup no two items share a mnemonic, counting the items code adds at run time;
// otherwise the letter only cycles between them instead of choosing.
void ExpectUniqueMnemonics(HMENU popup, std::vector<std::string> added, const std::string& where,
                           bool nested = true) {
    std::vector<std::string> texts = std::move(added);
    for (const Item& item : Items(popup)) {
        if (!item.separator) texts.push_back(item.text);
        if (item.popup && nested) ExpectUniqueMnemonics(item.popup, {}, where + " > " + item.text);
    }
    std::map<char, std::string> seen;
    for (const std::string& text : texts) {
        const char letter = Mnemonic(text);
        EXPECT_NE(letter, 0) << where << ": \"" << text << "\" has no mnemonic";
        if (letter == 0) continue;
        auto [it, fresh] = seen.emplace(letter, text);
        EXPECT_TRUE(fresh) << where << ": \"" << text << "\" and \"" << it->second << "\" share &" << letter;
    }
}

TEST(Resources, MnemonicsAreUniqueWithinEachPopup) {
    for (const ClientKind& kind : clientframe::AllClientKinds()) {
        MenuPtr menu = LoadMenuResource(static_cast<UINT>(kind.id));
        ASSERT_TRUE(menu);
        const std::string name(kind.name);
        ExpectUniqueMnemonics(menu.get(), {}, name);
        // The frame puts "&Switch to" into the Window popup.
        ExpectUniqueMnemonics(Popup(menu.get(), "&Window"), {"&Switch to"}, name + " > &Window (run time)",
                              false);
    }
    MenuPtr context = LoadMenuResource(IDR_ADDRESS_CONTEXT);
    ASSERT_TRUE(context);
    ExpectUniqueMnemonics(GetSubMenu(context.get(), 0), {"&History", "Clear &Recent List", "&Edit File"},
                          "204");
}

// ---------------------------------------------------------------------------------------------
// Accelerators

using KeyFlags = BYTE; // FCONTROL, FSHIFT, FALT (always with FVIRTKEY)
using Key = std::pair<KeyFlags, WORD>;

std::map<Key, WORD> LoadKeys(int kind, std::vector<Key>* duplicates) {
    std::map<Key, WORD> keys;
    HACCEL table = LoadAcceleratorsW(Module(), MAKEINTRESOURCEW(kind));
    if (!table) return keys;
    const int count = CopyAcceleratorTableW(table, nullptr, 0);
    std::vector<ACCEL> entries(static_cast<size_t>(count));
    CopyAcceleratorTableW(table, entries.data(), count); // a loaded table is the module's: not destroyed
    for (const ACCEL& entry : entries) {
        EXPECT_TRUE(entry.fVirt & FVIRTKEY) << "key " << entry.key << " is not a virtual key";
        const Key key{static_cast<KeyFlags>(entry.fVirt & (FCONTROL | FSHIFT | FALT)), entry.key};
        if (!keys.emplace(key, entry.cmd).second && duplicates) duplicates->push_back(key);
    }
    return keys;
}

TEST(Resources, AcceleratorTablesAreExactlyTheKindsKeys) {
    for (const ClientKind& kind : clientframe::AllClientKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        std::map<Key, WORD> expected;
        auto add = [&](KeyFlags flags, WORD key, WORD cmd) { expected[{flags, key}] = cmd; };
        for (int digit = 0; digit <= 9; ++digit) {
            const WORD key = static_cast<WORD>('0' + digit);
            const int order = digit == 0 ? 10 : digit; // 1 ... 9, then 0 for the tenth kind
            add(FCONTROL | FSHIFT, key, static_cast<WORD>(ID_NEW_BUTTON + order));
            if (IsNetworkKind(kind)) add(FCONTROL, key, static_cast<WORD>(ID_TRANSFORM_BUTTON + order));
            if (digit != 0) add(FALT, key, static_cast<WORD>(ID_WINDOW_CLIENT_FIRST + digit - 1));
        }
        add(FCONTROL, VK_F4, ID_FILE_CLOSE);
        add(FALT, VK_F4, ID_APP_EXIT);
        add(0, VK_F9, ID_OPTIONS);
        add(FCONTROL, 'W', ID_NEW_WINDOWLIST);
        add(FCONTROL | FSHIFT, 'D', ID_HELP_DIAGNOSTICS);
        if (IsNetworkKind(kind)) {
            add(0, VK_RETURN, ID_CLIENT_GO);
            add(0, VK_ESCAPE, ID_CLIENT_STOP);
            add(0, VK_F4, ID_OPEN_FIRST_FIELD);
            add(0, VK_F5, ID_OPEN_SECOND_FIELD);
            add(FCONTROL, 'S', ID_FILE_SAVE);
            add(FCONTROL, 'P', ID_FILE_PRINT);
            add(FCONTROL | FSHIFT, 'P', ID_FILE_PRINT_PREVIEW);
        }
        if (clientframe::HasFindCommands(kind.id)) {
            add(FCONTROL, 'F', ID_EDIT_FIND);
            add(0, VK_F3, ID_EDIT_FIND_NEXT);
        }
        if (kind.id == clientframe::kScheduler) {
            add(0, VK_F5, ID_REFRESH);
            add(0, VK_DELETE, ID_SCHEDULER_DELETE_TASK);
        }
        if (kind.id == clientframe::kWindowList) {
            add(0, VK_RETURN, ID_WINDOWLIST_SWITCH);
            add(0, VK_F5, ID_REFRESH);
            add(0, VK_DELETE, ID_WINDOWLIST_CLOSE);
        }

        std::vector<Key> duplicates;
        const std::map<Key, WORD> actual = LoadKeys(kind.id, &duplicates);
        EXPECT_TRUE(duplicates.empty()) << duplicates.size() << " keys bound twice";
        for (const auto& [key, cmd] : expected) {
            auto found = actual.find(key);
            if (found == actual.end())
                ADD_FAILURE() << "no key " << int(key.first) << "+" << key.second;
            else
                EXPECT_EQ(found->second, cmd) << "key " << int(key.first) << "+" << key.second;
        }
        for (const auto& [key, cmd] : actual)
            EXPECT_TRUE(expected.count(key))
                << "extra key " << int(key.first) << "+" << key.second << " -> " << cmd;
    }
}

// "Ctrl+Shift+P", "Alt+F4", "F9", "Enter", "Esc", "Del" -> key; nothing when it cannot be read.
std::optional<Key> ParseKeyHint(const std::string& hint) {
    KeyFlags flags = 0;
    std::string rest = hint;
    for (;;) {
        const size_t plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        const std::string modifier = rest.substr(0, plus);
        if (modifier == "Ctrl")
            flags |= FCONTROL;
        else if (modifier == "Shift")
            flags |= FSHIFT;
        else if (modifier == "Alt")
            flags |= FALT;
        else
            return std::nullopt;
        rest = rest.substr(plus + 1);
    }
    if (rest.size() == 1 && ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= '0' && rest[0] <= '9')))
        return Key{flags, static_cast<WORD>(rest[0])};
    if (rest.size() >= 2 && rest[0] == 'F') {
        const int n = std::atoi(rest.c_str() + 1);
        if (n >= 1 && n <= 12 && std::to_string(n) == rest.substr(1))
            return Key{flags, static_cast<WORD>(VK_F1 + n - 1)};
    }
    if (rest == "Enter") return Key{flags, VK_RETURN};
    if (rest == "Esc") return Key{flags, VK_ESCAPE};
    if (rest == "Del") return Key{flags, VK_DELETE};
    return std::nullopt;
}

TEST(Resources, MenuKeyHintsNameTheKeysThatRunThem) {
    for (const ClientKind& kind : clientframe::AllClientKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        const std::map<Key, WORD> keys = LoadKeys(kind.id, nullptr);
        MenuPtr menu = LoadMenuResource(static_cast<UINT>(kind.id));
        ASSERT_TRUE(menu);
        int hints = 0;
        for (const Item& item : AllCommands(menu.get())) {
            const size_t tab = item.text.find('\t');
            if (tab == std::string::npos) continue;
            ++hints;
            const std::optional<Key> key = ParseKeyHint(item.text.substr(tab + 1));
            ASSERT_TRUE(key.has_value()) << item.text;
            auto found = keys.find(*key);
            ASSERT_NE(found, keys.end()) << item.text << ": no such key";
            EXPECT_EQ(found->second, item.id) << item.text;
        }
        EXPECT_GE(hints, 10) << "the New items alone carry ten";
    }
}

// ---------------------------------------------------------------------------------------------
// Context and tray menus

TEST(Resources, AddressContextMenuHandsDataToTheKindsThatTakeIt) {
    MenuPtr menu = LoadMenuResource(IDR_ADDRESS_CONTEXT);
    ASSERT_TRUE(menu);
    HMENU context = GetSubMenu(menu.get(), 0);
    ASSERT_TRUE(context);
    const std::vector<Item> items = Items(context);
    ASSERT_GE(items.size(), 2u);
    // Report lists enable or grey the first two entries by position.
    EXPECT_EQ(items[0].text, "&Use in ...");
    EXPECT_EQ(items[1].text, "Use as &Query in ...");
    ASSERT_TRUE(items[0].popup && items[1].popup);
    EXPECT_EQ(IdsAndNames(items[0].popup), KindCommands(&ClientKind::useInCommand));
    EXPECT_EQ(IdsAndNames(items[1].popup), KindCommands(&ClientKind::useAsQueryCommand));

    const std::vector<UINT> direct = CommandsOf(context);
    for (UINT id : {ID_EDIT_CUT, ID_CONTEXT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, ID_EDIT_SELECT_ALL,
                    ID_EDIT_SELECT_FILE})
        EXPECT_NE(std::find(direct.begin(), direct.end(), id), direct.end()) << id;
    HMENU copyAnd = Popup(context, "C&opy and ...");
    ASSERT_TRUE(copyAnd);
    EXPECT_EQ(CommandsOf(copyAnd),
              (std::vector<UINT>{ID_CONTEXT_EDIT_HOSTS_FILE, ID_CONTEXT_EDIT_LMHOSTS_FILE}));
    // The frame puts these in front at run time.
    for (const char* runtime : {"&History", "Clear &Recent List", "&Edit File"})
        EXPECT_FALSE(HasText(context, runtime)) << runtime;
}

TEST(Resources, TrayMenuAsTheMainWindowUsesIt) {
    MenuPtr menu = LoadMenuResource(IDR_TRAY);
    ASSERT_TRUE(menu);
    HMENU tray = GetSubMenu(menu.get(), 0);
    ASSERT_TRUE(tray);
    ASSERT_GE(GetMenuItemCount(tray), 2) << "\"&Switch To ...\" goes in at position 1";

    bool closeAllGreyed = false;
    for (const Item& item : Items(tray))
        if (item.id == ID_WINDOW_CLOSE_ALL) closeAllGreyed = (item.state & MFS_GRAYED) != 0;
    EXPECT_TRUE(closeAllGreyed) << "Close All is enabled only while a client runs";

    HMENU scheduler = Popup(tray, "&Scheduler");
    ASSERT_TRUE(scheduler) << "found by its text to check Enable Scheduler";
    const std::vector<UINT> schedulerIds = CommandsOf(scheduler);
    EXPECT_NE(std::find(schedulerIds.begin(), schedulerIds.end(), ID_SCHEDULER_ENABLE), schedulerIds.end());

    std::set<UINT> ids;
    for (const Item& item : AllCommands(tray))
        ids.insert(item.id);
    for (const ClientKind& kind : clientframe::AllClientKinds())
        EXPECT_EQ(ids.count(static_cast<UINT>(kind.newCommand)), 1u) << kind.name;
    for (UINT id : {ID_OPTIONS, ID_HELP_ABOUT, ID_HELP_FINDER, ID_FILE_CLOSE})
        EXPECT_EQ(ids.count(id), 1u) << id;
}

// ---------------------------------------------------------------------------------------------
// Icons

TEST(Resources, IconsCarrySmallAndLargeImages) {
    for (UINT id : {IDI_VANTORIX, IDI_TIME, IDI_MAILCHECKER, IDI_SCHEDULER}) {
        SCOPED_TRACE(id);
        HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
        ASSERT_TRUE(found);
        const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(Module(), found)));
        ASSERT_TRUE(dir);
        const DWORD size = SizeofResource(Module(), found);
        ASSERT_GE(size, 6u);
        const WORD count = static_cast<WORD>(dir[4] | dir[5] << 8);
        ASSERT_EQ(size, 6u + 14u * count); // GRPICONDIR with 14-byte entries
        std::set<int> sizes;
        for (WORD i = 0; i < count; ++i) {
            const BYTE* entry = dir + 6 + 14 * i;
            const WORD bits = static_cast<WORD>(entry[6] | entry[7] << 8);
            EXPECT_EQ(bits, 32) << "alpha-blended images";
            EXPECT_EQ(entry[0], entry[1]) << "square";
            sizes.insert(entry[0]);
        }
        EXPECT_EQ(sizes, (std::set<int>{16, 32}));
        for (int edge : {16, 32}) {
            HANDLE icon = LoadImageW(Module(), MAKEINTRESOURCEW(id), IMAGE_ICON, edge, edge, 0);
            EXPECT_TRUE(icon) << edge;
            if (icon) DestroyIcon(static_cast<HICON>(icon));
        }
    }
}

} // namespace
