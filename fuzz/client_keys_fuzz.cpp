// Fuzzes what reads a client's parameters from outside the program: every client's task-key
// parser (command lines come from other processes, the scheduler's hand-edited file and "Use in"),
// the column-width lists, the old PortScanner data conversion and the settings readers over a
// store holding whatever a hand-edited registry may hold.
// Input: one text, read as a command line, as a width list, as an old data file, and - split into
// lines of "section<TAB>key<TAB>value" - as the settings store.
#include "app/core/SettingsUpgrade.h"
#include "app/core/WindowListSettings.h"
#include "clientframe/core/ColumnWidths.h"
#include "clientframe/core/ParameterLimits.h"
#include "icmp/core/PingSettings.h"
#include "mailchecker/core/MailSettings.h"
#include "platform/MemorySettings.h"
#include "portscanner/core/ScanReport.h"
#include "query/core/NSLookUpTask.h"
#include "query/core/TextClients.h"
#include "query/core/TimeClient.h"
#include "query/core/WhoIsTask.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// A value the spin field of `name` could show.
void CheckLimits(std::string_view name, int value) {
    if (const auto limits = clientframe::LimitsOf(name)) Check(value >= limits->min && value <= limits->max);
}

void CheckIcmp(const icmp::IcmpSettings& s) {
    CheckLimits("Tasks", s.tasks);
    CheckLimits("Timeout", s.timeout);
    CheckLimits("Delay", s.delay);
    CheckLimits("Packets", s.packets);
    CheckLimits("Packet Size", s.packetSize);
    Check(s.EffectiveTasks() >= 1);
}

// Lines of "section<TAB>key<TAB>value": a decimal value is stored as a number, anything else as text.
void Fill(platform::MemorySettings& store, std::string_view text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const size_t a = line.find('\t');
        const size_t b = a == std::string_view::npos ? a : line.find('\t', a + 1);
        if (b != std::string_view::npos) {
            const std::string_view section = line.substr(0, a), key = line.substr(a + 1, b - a - 1);
            const std::string value(line.substr(b + 1));
            char* rest = nullptr;
            const long number = std::strtol(value.c_str(), &rest, 10);
            if (!value.empty() && rest && *rest == '\0' && number >= INT32_MIN && number <= INT32_MAX)
                (void)store.WriteInt(section, key, static_cast<int>(number));
            else
                (void)store.WriteString(section, key, value);
        }
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Task keys of every client kind.
    for (icmp::IcmpMode mode : {icmp::IcmpMode::Ping, icmp::IcmpMode::TraceRoute}) {
        icmp::IcmpSettings s;
        icmp::ApplyIcmpCommandLine(text, mode, s);
        CheckIcmp(s);
    }
    (void)query::ParseFingerTask(text);
    (void)query::ParseQoDTask(text);
    (void)query::ParseWhoIsTask(text);
    (void)query::ParseNSLookUpTask(text);
    (void)query::ParseTimeTask(text);
    (void)mailchecker::ParseMailTask(text);
    app::WindowListSettings windowList;
    windowList.ApplyCommandLine(text);

    // Column widths: one entry per column, a width or -1 (the title's width).
    for (size_t count : {size_t{0}, size_t{1}, size_t{9}}) {
        const auto widths = clientframe::ParseColumnWidths(text, count);
        Check(widths.size() == count);
        for (int w : widths)
            Check(w >= -1);
    }
    (void)query::ParseColumnWidths(text, query::kListColumnsDefault);

    // The old data file: every line of the converted file ends in CR LF.
    const std::string converted = app::ConvertOldPortScannerData(text);
    for (size_t i = 0; i < converted.size(); ++i)
        if (converted[i] == '\n') Check(i > 0 && converted[i - 1] == '\r');

    // The settings readers over a hand-edited store.
    platform::MemorySettings store;
    Fill(store, text);
    for (icmp::IcmpMode mode : {icmp::IcmpMode::Ping, icmp::IcmpMode::TraceRoute})
        CheckIcmp(icmp::LoadIcmpSettings(store, mode));
    (void)portscanner::LoadScannerSettings(store);
    (void)query::LoadFingerSettings(store);
    (void)query::LoadQoDSettings(store);
    (void)query::LoadWhoIsSettings(store);
    (void)query::LoadNSLookUpSettings(store);
    (void)query::LoadTimeSettings(store);
    (void)mailchecker::LoadMailCheckerSettings(store, "C:\\Program\\");
    windowList.Load(store);
    return 0;
}
