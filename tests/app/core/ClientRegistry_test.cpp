#include "app/core/ClientRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kPing = 151, kTraceRoute = 152, kFinger = 153, kScheduler = 161, kWindowList = 199;

// Adds a client that must fit.
void Add(app::ClientRegistry& registry, int kind, bool background = false) {
    ASSERT_TRUE(registry.Add(kind, background).has_value()) << kind;
}

TEST(StartRequest, FromCommandLine) {
    const struct {
        const char* line;
        std::optional<int> kind;
        bool background;
    } cases[] = {
        {"Client=Ping?Address=host", kPing, false},
        {"\"Client=Ping?Address=host\"", kPing, false},
        {"Client=TraceRoute", kTraceRoute, false},
        {"Client=Finger", kFinger, false},
        {"Client=WhoIs", 154, false},
        {"Client=QoD", 155, false},
        {"Client=NSLookUp", 156, false},
        {"Client=Time", 157, false},
        {"Client=PortScanner", 158, false},
        {"Client=NetInfo", 159, false},
        {"Client=MailChecker", 160, false},
        {"Client=Scheduler", kScheduler, false},
        {"Client=WindowList", kWindowList, false},
        {"Client=Ping?Run In Background", kPing, true},
        {"Client=Ping?Run In Background=TRUE", kPing, true},
        {"Client=Ping?Run In Background=1", kPing, true},
        {"Client=Ping?Run In Background=FALSE", kPing, false},
        {"Client=Ping?run in background=TRUE", kPing, false},
        // Names compare exactly; anything else starts nothing.
        {"Client=ping", std::nullopt, false},
        {"Client=PING", std::nullopt, false},
        {"Client= Ping", std::nullopt, false},
        {"Client=Ping ", std::nullopt, false},
        {"Client=Window List", std::nullopt, false},
        {"Client=", std::nullopt, false},
        {"Client", std::nullopt, false},
        {"client=Ping", std::nullopt, false},
        {"Address=host", std::nullopt, false},
        {"", std::nullopt, false},
        {"\"", std::nullopt, false},
        {"Client=Ping", kPing, false},
    };
    for (const auto& c : cases) {
        auto request = app::ParseStartRequest(c.line);
        ASSERT_EQ(request.has_value(), c.kind.has_value()) << c.line;
        if (!request) continue;
        EXPECT_EQ(request->kind, *c.kind) << c.line;
        EXPECT_EQ(request->background, c.background) << c.line;
    }
}

TEST(StartRequest, CopyDataBlock) {
    using namespace std::string_literals;
    const struct {
        std::string block;
        std::optional<std::string> line;
    } cases[] = {
        {"Client=Finger\0"s, "Client=Finger"},
        {"Client=Finger\0garbage"s, "Client=Finger"},
        {"Client=Finger"s, std::nullopt}, // no terminating zero
        {"\0"s, std::nullopt},
        {""s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::CommandLineFromCopyData(c.block), c.line) << c.block;
}

TEST(ClientRegistry, IndexesAreTheSmallestFree) {
    app::ClientRegistry registry;
    EXPECT_EQ(registry.UniqueClientIndex(), 1);
    EXPECT_EQ(registry.Add(kPing, false), 1);
    EXPECT_EQ(registry.Add(kPing, false), 2);
    EXPECT_EQ(registry.Add(kPing, false), 3);
    EXPECT_TRUE(registry.Remove(2));
    EXPECT_FALSE(registry.Remove(2));
    EXPECT_EQ(registry.Add(kFinger, false), 2);
    // A reused index goes to the tail of the list.
    ASSERT_EQ(registry.Records().size(), 3u);
    EXPECT_EQ(registry.Records()[2].index, 2);
    EXPECT_EQ(registry.Records()[2].kind, kFinger);
}

TEST(ClientRegistry, The256thClientIsRefused) {
    app::ClientRegistry registry;
    for (int i = 1; i <= 255; ++i)
        ASSERT_EQ(registry.Add(kPing, false), i);
    EXPECT_EQ(registry.UniqueClientIndex(), std::nullopt);
    EXPECT_EQ(registry.Add(kPing, false), std::nullopt);
    EXPECT_EQ(registry.Add(kWindowList, false), std::nullopt);
    EXPECT_EQ(registry.Records().size(), 255u);
    EXPECT_EQ(registry.WindowListIndex(), 0); // a refused Window List is not tracked
    registry.Remove(17);
    EXPECT_EQ(registry.Add(kPing, false), 17);
}

TEST(ClientRegistry, TracksWindowListSchedulerAndActive) {
    app::ClientRegistry registry;
    Add(registry, kPing, false);
    Add(registry, kWindowList, false);
    Add(registry, kScheduler, false);
    EXPECT_EQ(registry.WindowListIndex(), 2);
    EXPECT_EQ(registry.SchedulerIndex(), 3);
    EXPECT_TRUE(registry.SetActive(3, kScheduler));
    EXPECT_EQ(registry.ActiveClientIndex(), 3);
    EXPECT_EQ(registry.LastActiveKind(), kScheduler);

    registry.Remove(3);
    EXPECT_EQ(registry.SchedulerIndex(), 0);
    EXPECT_EQ(registry.ActiveClientIndex(), 0);
    EXPECT_EQ(registry.LastActiveKind(), kScheduler); // remembered beyond the client
    registry.Remove(2);
    EXPECT_EQ(registry.WindowListIndex(), 0);
    registry.Remove(1);
    EXPECT_TRUE(registry.Empty());
}

TEST(ClientRegistry, UnknownIndexesAreIgnored) {
    app::ClientRegistry registry;
    Add(registry, kPing, false);
    EXPECT_FALSE(registry.SetTitle(9, "x"));
    EXPECT_FALSE(registry.SetWindow(9, 0x100));
    EXPECT_FALSE(registry.SetThread(0, 0x200));
    EXPECT_FALSE(registry.SetBusy(-1, true));
    EXPECT_FALSE(registry.SetActive(9, kPing));
    EXPECT_FALSE(registry.SetActive(1, 150)); // not a kind
    EXPECT_EQ(registry.ActiveClientIndex(), 0);
    EXPECT_FALSE(registry.Remove(0));
    EXPECT_EQ(registry.Find(9), nullptr);
    EXPECT_EQ(registry.FindByThread(0), nullptr); // a record without a thread yet is not found by 0
    EXPECT_EQ(registry.ActivatableWindow(9), std::nullopt);
    EXPECT_EQ(registry.IndexForWindowCommand(32711), std::nullopt);
    EXPECT_EQ(registry.Records().size(), 1u);
}

TEST(ClientRegistry, RecordUpdatesAndActivation) {
    app::ClientRegistry registry;
    Add(registry, kPing, false);
    Add(registry, kPing, true);
    registry.SetThread(1, 0x10);
    registry.SetThread(2, 0x20);
    EXPECT_EQ(registry.ActivatableWindow(1), std::nullopt); // window not reported yet
    registry.SetWindow(1, 0x1000);
    registry.SetWindow(2, 0x2000);
    registry.SetTitle(1, "Ping - host");
    registry.SetBusy(1, true);

    EXPECT_EQ(registry.FindByThread(0x20)->index, 2);
    EXPECT_EQ(registry.Find(1)->title, "Ping - host");
    EXPECT_TRUE(registry.Find(1)->busy);
    EXPECT_EQ(registry.ActivatableWindow(1), 0x1000u);
    EXPECT_EQ(registry.ActivatableWindow(2), std::nullopt); // in the background

    // A frame transformed in place reports its new kind on activation.
    EXPECT_TRUE(registry.SetActive(1, kTraceRoute));
    EXPECT_EQ(registry.Find(1)->kind, kTraceRoute);
    EXPECT_EQ(registry.Records()[0].index, 1); // same place in the list

    EXPECT_EQ(registry.IndexForWindowCommand(32710), 1);
    EXPECT_EQ(registry.IndexForWindowCommand(32711), 2);
    EXPECT_EQ(registry.IndexForWindowCommand(32719), std::nullopt);
    EXPECT_EQ(registry.IndexForWindowCommand(32709), std::nullopt);
}

TEST(ClientRegistry, CloseFilters) {
    app::ClientRegistry registry;
    for (int kind : {kPing, kWindowList, kFinger, kPing, kScheduler, kTraceRoute})
        Add(registry, kind, false);
    const struct {
        int filter;
        std::vector<int> indexes;
    } cases[] = {
        {app::kCloseAll, {1, 2, 3, 4, 5, 6}},
        {app::kCloseAllButWindowList, {1, 3, 4, 5, 6}},
        {kPing, {1, 4}},
        {kWindowList, {2}},
        {kScheduler, {5}},
        {160, {}},
        {42, {}},
        {-1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(registry.ClientsToClose(c.filter), c.indexes) << c.filter;
}

std::vector<std::string> Texts(const std::vector<app::WindowMenuItem>& items) {
    std::vector<std::string> texts;
    for (const auto& item : items)
        texts.push_back(item.text);
    return texts;
}

std::vector<int> Commands(const std::vector<app::WindowMenuItem>& items) {
    std::vector<int> commands;
    for (const auto& item : items)
        commands.push_back(item.command);
    return commands;
}

TEST(ClientRegistry, WindowMenuListsFiveThenMore) {
    app::ClientRegistry registry;
    for (int i = 1; i <= 7; ++i) {
        Add(registry, kPing, false);
        registry.SetTitle(i, "Ping - h" + std::to_string(i));
    }
    // From the tray: no accelerator texts.
    auto tray = registry.WindowListMenu(0);
    EXPECT_EQ(Texts(tray), (std::vector<std::string>{"Ping - h1", "Ping - h2", "Ping - h3", "Ping - h4",
                                                     "Ping - h5", "More ..."}));
    EXPECT_EQ(Commands(tray), (std::vector<int>{32710, 32711, 32712, 32713, 32714, 32719}));

    // From client 2: it is left out, the others carry their list position.
    auto own = registry.WindowListMenu(2);
    EXPECT_EQ(Texts(own),
              (std::vector<std::string>{"Ping - h1\tALT+1", "Ping - h3\tALT+3", "Ping - h4\tALT+4",
                                        "Ping - h5\tALT+5", "Ping - h6\tALT+6", "More ...\tCTRL+W"}));
    EXPECT_EQ(Commands(own), (std::vector<int>{32710, 32712, 32713, 32714, 32715, 32719}));

    // Exactly five others: no "More ...".
    registry.Remove(7);
    EXPECT_EQ(registry.WindowListMenu(6).size(), 5u);
    EXPECT_EQ(registry.WindowListMenu(0).back().text, "More ...");
    registry.Remove(6);
    EXPECT_EQ(registry.WindowListMenu(0).size(), 5u);
}

TEST(ClientRegistry, WindowMenuTexts) {
    app::ClientRegistry registry;
    Add(registry, kPing, false);
    registry.SetTitle(1, "WhoIs - " + std::string(40, 'x'));
    Add(registry, kFinger, false); // no title reported yet
    Add(registry, kPing, true);    // in the background
    registry.SetTitle(3, "Ping - hidden");
    Add(registry, kPing, false);
    registry.SetTitle(4, "Ping - AT&T");
    EXPECT_EQ(
        Texts(registry.WindowListMenu(0)),
        (std::vector<std::string>{"WhoIs - " + std::string(32, 'x') + "...", "Finger", "Ping - AT&&T"}));
    EXPECT_EQ(Commands(registry.WindowListMenu(0)), (std::vector<int>{32710, 32711, 32713}));

    app::ClientRegistry alone;
    Add(alone, kPing, false);
    EXPECT_TRUE(alone.WindowListMenu(1).empty());
}

TEST(ClientRegistry, WindowMenuStopsWhereCommandsRunOut) {
    // Nine background clients push the visible ones past the last window command (32718).
    app::ClientRegistry registry;
    for (int i = 0; i < 9; ++i)
        Add(registry, kPing, true);
    Add(registry, kFinger, false);
    registry.SetTitle(10, "Finger");
    auto items = registry.WindowListMenu(0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].command, 32719);
    EXPECT_EQ(items[0].text, "More ...");

    registry.Remove(1);
    items = registry.WindowListMenu(0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].command, 32718);
    EXPECT_EQ(items[0].text, "Finger");
    EXPECT_EQ(registry.IndexForWindowCommand(32718), 10);
}

TEST(ClientRegistry, WindowListRows) {
    app::ClientRegistry registry;
    Add(registry, kPing, false);
    registry.SetTitle(1, "Ping - host");
    Add(registry, kWindowList, false);
    registry.SetTitle(2, "WindowList");
    Add(registry, 158, true);
    registry.SetTitle(3, "PortScanner - 10.0.0.1");
    registry.SetActive(1, kPing);
    auto rows = registry.WindowListRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "Ping - host");
    EXPECT_EQ(rows[0].index, 1);
    EXPECT_EQ(rows[1].text, "PortScanner - Running in background");
    EXPECT_EQ(rows[1].index, 3);
    EXPECT_EQ(registry.ActiveClientIndex(), 1);
}

TEST(ClientRegistry, TrayLeftClick) {
    app::ClientRegistry registry;
    const struct {
        const char* setting;
        bool activate;
        int kind;
    } idle[] = {
        {"Last Active Client", false, kWindowList},
        {"Ping", false, kPing},
        {"Scheduler", false, kScheduler},
        {"ping", false, kWindowList},
        {"", false, kWindowList},
    };
    for (const auto& c : idle) {
        auto action = registry.TrayLeftClick(c.setting);
        EXPECT_EQ(action.activateActive, c.activate) << c.setting;
        EXPECT_EQ(action.kind, c.kind) << c.setting;
    }

    Add(registry, kFinger, false);
    registry.SetActive(1, kFinger);
    EXPECT_TRUE(registry.TrayLeftClick("Last Active Client").activateActive);
    EXPECT_FALSE(registry.TrayLeftClick("Finger").activateActive);
    registry.Remove(1);
    auto action = registry.TrayLeftClick("Last Active Client");
    EXPECT_FALSE(action.activateActive);
    EXPECT_EQ(action.kind, kFinger);

    registry.SetLastActiveKind(12345); // a stored value that is no kind
    EXPECT_EQ(registry.LastActiveKind(), kWindowList);
    registry.SetLastActiveKind(157);
    EXPECT_EQ(registry.TrayLeftClick("Last Active Client").kind, 157);
}

} // namespace
