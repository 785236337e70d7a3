#include "clientframe/core/ClientKinds.h"

#include "platform/Text.h"

namespace clientframe {

namespace {

constexpr AddressField kHost{kHostField, "Host:", "Hostname or TCP/IP Address\nHost"};
constexpr AddressField kQuery{kQueryField, "Query:", "Query\nQuery"};
constexpr AddressField kPort{kPortField, "Port:", "Port Number or Port Range\nPort"};
constexpr AddressField kTypeOfSearch{kTypeOfSearchField, "Type of Search:", "Type of Search\nType of Search",
                                     true};
constexpr AddressField kInfo{kInfoField, "Info:", "Info\nInfo", true};
constexpr AddressField kServer{kServerField, "Server:", "Servername or TCP/IP Address\nServer"};

constexpr SpinField kTasks{kTasksField, "Tasks", "Tasks:", "The number of simultaneous tasks\nTasks"};
constexpr SpinField kTimeout{kTimeoutField, "Timeout",
                             "Timeout:", "Time in seconds to wait for a response\nTimeout"};
constexpr SpinField kDelay{kDelayField, "Delay",
                           "Delay:", "Time in miliseconds between two ICMP requests\nDelay"};
constexpr SpinField kPackets{kPacketsField, "Packets",
                             "Packets:", "The number of packets to send to a host\nPackets"};
constexpr SpinField kPacketSize{kPacketSizeField, "Packet Size", "Packet Size:",
                                "The length in bytes of the data portion of the ICMP request\nPacket Size"};
constexpr SpinField kStartHop{kStartHopField, "Start Hop",
                              "Start Hop:", "The starting hop number\nStart Hop"};
constexpr SpinField kEndHop{kEndHopField, "End Hop", "End Hop:", "The ending hop number\nEnd Hop"};

constexpr AddressField kHostOnly[] = {kHost};
constexpr AddressField kServerQuery[] = {kServer, kQuery};
constexpr AddressField kServerOnly[] = {kServer};
constexpr AddressField kNSLookUpFields[] = {kServer, kQuery, kTypeOfSearch};
constexpr AddressField kHostPort[] = {kHost, kPort};
constexpr AddressField kInfoOnly[] = {kInfo};

constexpr SpinField kPingSpins[] = {kTasks, kTimeout, kDelay, kPackets, kPacketSize};
constexpr SpinField kTraceRouteSpins[] = {kTasks,      kTimeout,  kDelay, kPackets,
                                          kPacketSize, kStartHop, kEndHop};
constexpr SpinField kPortScannerSpins[] = {kTasks, kTimeout, kDelay};

const ClientKind kKinds[] = {
    {kPing, "Ping", "CPingView", 32951, 33001, 33050, 0, kHostOnly, kPingSpins, "Options"},
    {kTraceRoute, "TraceRoute", "CTraceRouteView", 32952, 33002, 33051, 0, kHostOnly, kTraceRouteSpins,
     "Options"},
    {kFinger, "Finger", "CFingerView", 32953, 33003, 33052, 33102, kServerQuery, {}, {}},
    {kWhoIs, "WhoIs", "CWhoIsView", 32954, 33004, 33053, 33103, kServerQuery, {}, {}},
    {kQoD, "QoD", "CQoDView", 32955, 33005, 33054, 0, kServerOnly, {}, {}},
    {kNSLookUp, "NSLookUp", "CNSLookUpView", 32956, 33006, 33055, 33105, kNSLookUpFields, {}, "DNS Server"},
    {kTime, "Time", "CTimeView", 32957, 33007, 33056, 0, kServerOnly, {}, {}},
    {kPortScanner, "PortScanner", "CPortScannerView", 32958, 33008, 33057, 33107, kHostPort,
     kPortScannerSpins, "Options"},
    {kNetInfo, "NetInfo", "CNetInfoView", 32959, 33009, 0, 0, kInfoOnly, {}, {}},
    {kMailChecker, "MailChecker", "CMailCheckerView", 32960, 33010, 0, 0, {}, {}, {}},
    {kScheduler, "Scheduler", "CSchedulerView", 32968, 0, 0, 0, {}, {}, {}},
    {kWindowList, "WindowList", "CWindowListView", 32969, 0, 0, 0, {}, {}, {}},
};

// Commands named by the catalogue and the default bars.
constexpr int kFileSave = 57603;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintPreview = 57609;
constexpr int kFilePageSetup = 57605;
constexpr int kEditCopy = 57634;
constexpr int kEditCut = 57635;
constexpr int kEditPaste = 57637;
constexpr int kFind = 33308;
constexpr int kFindNext = 33309;
constexpr int kRefresh = 33208;
constexpr int kAddTask = 33338;
constexpr int kDeleteTask = 33339;
constexpr int kViewMenu = 33230;
constexpr int kViewOther = 33217;
constexpr int kGo = 33200;
constexpr int kStop = 33201;
constexpr int kHistory = 33220;
constexpr int kSmartWhoIs = 33305;
constexpr int kDomainSweep = 33311;
constexpr int kSynchronize = 33322;
constexpr int kSwitch = 33209;
constexpr int kClose = 33210;
constexpr int kOptions = 33202;
constexpr int kClientOptions = 33300;
constexpr int kWindowListButton = 32969;
constexpr int kNewScheduler = 32968;
constexpr int kNewButton = 32950;
constexpr int kTransformButton = 33000;
constexpr int kHelpTopics = 57667;
constexpr int kAbout = 33203;

bool IsNetworkClient(int kind) {
    return kind >= kPing && kind <= kMailChecker;
}
bool IsQueryClient(int kind) {
    return kind >= kFinger && kind <= kTime;
}
bool HasHistory(int kind) {
    return IsNetworkClient(kind) && kind != kNetInfo && kind != kMailChecker;
}
bool HasViewMenu(int kind) {
    return kind == kPing || kind == kTraceRoute || kind == kNSLookUp || kind == kMailChecker ||
           kind == kScheduler;
}

// Kinds 151 to 159 take the digits 1 to 9, MailChecker (160) takes 0.
int AcceleratorDigit(int kind) {
    return (kind - kPing + 1) % 10;
}

} // namespace

ParameterLimits SpinField::Limits() const {
    return LimitsOf(parameter).value_or(ParameterLimits{});
}

std::span<const ClientKind> AllClientKinds() {
    return kKinds;
}

const ClientKind* FindClientKind(int id) {
    for (const ClientKind& kind : kKinds)
        if (kind.id == id) return &kind;
    return nullptr;
}

const ClientKind* FindClientKindByName(std::string_view name) {
    for (const ClientKind& kind : kKinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

std::optional<int> KindOfNewCommand(int command) {
    for (const ClientKind& kind : kKinds)
        if (kind.newCommand == command) return kind.id;
    return std::nullopt;
}

std::optional<int> KindOfTransformCommand(int command) {
    if (command == 0) return std::nullopt;
    for (const ClientKind& kind : kKinds)
        if (kind.transformCommand == command) return kind.id;
    return std::nullopt;
}

std::string NewClientCommandLine(int kind) {
    const ClientKind* k = FindClientKind(kind);
    return k ? "Client=" + std::string(k->name) : std::string();
}

std::string NewMenuText(int kind) {
    const ClientKind* k = FindClientKind(kind);
    if (!k || !IsNetworkClient(kind)) return {};
    return platform::Format("%.*s\tCTRL+SHIFT+%d", static_cast<int>(k->name.size()), k->name.data(),
                            AcceleratorDigit(kind));
}

std::string TransformMenuText(int kind) {
    const ClientKind* k = FindClientKind(kind);
    if (!k || !IsNetworkClient(kind)) return {};
    return platform::Format("%.*s\tCTRL+%d", static_cast<int>(k->name.size()), k->name.data(),
                            AcceleratorDigit(kind));
}

std::string FrameTitle(int kind, std::string_view address) {
    const ClientKind* k = FindClientKind(kind);
    std::string title(k ? k->name : std::string_view());
    if (!address.empty()) {
        title += " - ";
        title += address;
    }
    return title;
}

bool HasFindCommands(int kind) {
    return IsQueryClient(kind) || kind == kNetInfo || kind == kMailChecker;
}

int DropDownFieldFor(const ClientKind& kind, bool first) {
    auto has = [&](int id) {
        for (const AddressField& field : kind.addressFields)
            if (field.controlId == id) return true;
        return false;
    };
    const int preferred = first ? kHostField : kQueryField;
    const int other = first ? kServerField : kPortField;
    if (has(preferred)) return preferred;
    if (has(other)) return other;
    return 0;
}

std::vector<ToolItem> ToolbarCatalogue(int kind) {
    const ClientKind* k = FindClientKind(kind);
    if (!k) return {};
    std::vector<ToolItem> items;
    auto button = [&](std::string_view category, int id, bool dropDown = false) {
        items.push_back({category, ToolItemType::Button, id, dropDown, 0});
    };

    if (IsNetworkClient(kind)) {
        for (int id : {kFileSave, kFilePrint, kFilePrintPreview, kFilePageSetup})
            button("File", id);
        for (int id : {kEditCut, kEditCopy, kEditPaste})
            button("Edit", id);
        if (IsQueryClient(kind)) {
            button("Edit", kFind);
            button("Edit", kFindNext);
        }
    } else if (kind == kScheduler) {
        for (int id : {kRefresh, kAddTask, kDeleteTask})
            button("Edit", id);
    } else if (kind == kWindowList) {
        button("Edit", kRefresh);
    }

    if (HasViewMenu(kind)) button("View", kViewMenu, true);
    if (kind == kPing || kind == kScheduler) button("View", kViewOther);

    for (const AddressField& field : k->addressFields)
        items.push_back({"Client", ToolItemType::Combo, field.controlId, false, kComboWidth});
    for (const SpinField& field : k->spinFields)
        items.push_back({"Client", ToolItemType::SpinEdit, field.editId, false, kEditWidth});
    if (IsNetworkClient(kind)) {
        button("Client", kGo);
        button("Client", kStop);
        if (HasHistory(kind)) button("Client", kHistory, true);
        if (kind == kWhoIs) {
            button("Client", kSmartWhoIs);
            button("Client", kDomainSweep);
        }
        if (kind == kTime) button("Client", kSynchronize);
    } else if (kind == kWindowList) {
        button("Client", kSwitch);
        button("Client", kClose);
    }

    button("Options", kOptions);
    if (IsQueryClient(kind)) button("Options", kClientOptions);

    button("Window", kWindowListButton, true);
    button("Window", kNewScheduler);
    button("Window", kNewButton, true);
    button("Window", kTransformButton, true);

    for (int id : {kHelpTopics, kAbout, 33373, 33371, 33372})
        button("Help", id);
    return items;
}

std::vector<DefaultBar> DefaultBars(int kind) {
    const ClientKind* k = FindClientKind(kind);
    if (!k) return {};
    std::vector<DefaultBar> bars;
    DefaultBar standard{kStandardBar, "Standard", {}};
    std::vector<int>& s = standard.items;

    if (kind == kScheduler) {
        s = {kRefresh, 0, kAddTask, kDeleteTask, 0, kViewMenu, kWindowListButton, 0, kOptions, kHelpTopics};
    } else if (kind == kWindowList) {
        s = {kNewButton, 0, kSwitch, kClose, 0, kRefresh, 0, kOptions, kHelpTopics};
    } else {
        // NSLookUp keeps its server on the second bar.
        for (const AddressField& field : k->addressFields)
            if (!(kind == kNSLookUp && field.controlId == kServerField)) s.push_back(field.controlId);
        if (!s.empty()) s.push_back(0);
        s.insert(s.end(), {kGo, kStop, 0});
        if (kind == kWhoIs) s.insert(s.end(), {kSmartWhoIs, kDomainSweep, 0});
        if (kind == kTime) s.insert(s.end(), {kSynchronize, 0});
        if (HasHistory(kind)) s.push_back(kHistory);
        if (HasViewMenu(kind)) s.push_back(kViewMenu);
        s.insert(s.end(), {kWindowListButton, 0, kOptions, kHelpTopics});
    }
    bars.push_back(std::move(standard));

    if (!k->secondBarName.empty()) {
        DefaultBar second{kSecondBar, k->secondBarName, {}};
        if (kind == kNSLookUp) second.items.push_back(kServerField);
        for (const SpinField& field : k->spinFields)
            second.items.push_back(field.editId);
        bars.push_back(std::move(second));
    }
    return bars;
}

} // namespace clientframe
