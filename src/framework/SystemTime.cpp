#include "framework/SystemTime.h"

#include "platform/TimeStamp.h"

#include <atomic>

namespace fw {

namespace {
std::atomic<bool> g_highResolution{true};

int64_t CounterFrequency() {
    static const int64_t frequency = [] {
        LARGE_INTEGER f{};
        return QueryPerformanceFrequency(&f) && f.QuadPart > 0 ? f.QuadPart : int64_t{1000};
    }();
    return frequency;
}
} // namespace

std::tm LocalTimeNow() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return TmFromSystemTime(st);
}

std::tm TmFromSystemTime(const SYSTEMTIME& st) {
    std::tm t{};
    t.tm_year = st.wYear - 1900;
    t.tm_mon = st.wMonth - 1;
    t.tm_mday = st.wDay;
    t.tm_wday = st.wDayOfWeek;
    t.tm_hour = st.wHour;
    t.tm_min = st.wMinute;
    t.tm_sec = st.wSecond;
    return t;
}

ClockSource CurrentClockSource() noexcept {
    return g_highResolution.load() && CounterFrequency() > 1000 ? ClockSource::PerformanceCounter
                                                                : ClockSource::TickCount;
}

uint32_t ProgramClock(ClockSource source) {
    const int64_t frequency = CounterFrequency();
    LARGE_INTEGER counter{};
    if (source == ClockSource::PerformanceCounter && frequency > 1000 && QueryPerformanceCounter(&counter))
        return platform::CounterToTimeStamp(static_cast<uint64_t>(counter.QuadPart),
                                            static_cast<uint64_t>(frequency));
    return platform::TicksToTimeStamp(GetTickCount());
}

void UseHighResolutionClock(bool on) noexcept {
    g_highResolution.store(on);
}

} // namespace fw
