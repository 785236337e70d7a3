// Reading the wall clock, local calendar conversion, and the seam every clock change goes through.
#include "query/LocalClock.h"

#include "framework/SystemTime.h"
#include "platform/Trace.h"

#include <atomic>

namespace query {

namespace {

uint32_t SystemSetter(const SYSTEMTIME& local, WallTime) {
    // Changing the time needs SE_SYSTEMTIME_NAME, which even an administrator's token holds only
    // disabled; enable it for the call and put it back. Where it is not held, SetLocalTime says so.
    HANDLE token = nullptr;
    TOKEN_PRIVILEGES previous{};
    DWORD previousSize = 0;
    bool adjusted = false;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        TOKEN_PRIVILEGES wanted{};
        wanted.PrivilegeCount = 1;
        wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (LookupPrivilegeValueW(nullptr, L"SeSystemtimePrivilege", &wanted.Privileges[0].Luid))
            adjusted =
                AdjustTokenPrivileges(token, FALSE, &wanted, sizeof(previous), &previous, &previousSize) &&
                GetLastError() == ERROR_SUCCESS;
    }
    SYSTEMTIME copy = local;
    uint32_t error = SetLocalTime(&copy) ? 0 : GetLastError();
    if (error == 0) {
        // The time zone's daylight-saving state is taken from the clock before the change: a second
        // call sets the time right across a change of that state.
        SetLocalTime(&copy);
    }
    if (adjusted) AdjustTokenPrivileges(token, FALSE, &previous, 0, nullptr, nullptr);
    if (token) CloseHandle(token);
    return error;
}

std::atomic<ClockSetter> g_setter{&SystemSetter};

} // namespace

WallTime WallClockNow() {
    FILETIME ft{};
    GetSystemTimeAsFileTime(&ft);
    return WallTimeFromFileTime((uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime);
}

bool LocalSystemTime(WallTime utc, SYSTEMTIME& local) {
    // Before 1601 the FILETIME form would clamp to 1601 instead of failing.
    if (utc.seconds < -kSecondsFrom1601To1970) return false;
    const uint64_t ticks = FileTimeFromWallTime(utc);
    FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME st{};
    if (!FileTimeToSystemTime(&ft, &st)) return false;
    return SystemTimeToTzSpecificLocalTime(nullptr, &st, &local) != 0;
}

LocalCalendar MachineLocalCalendar() {
    return [](int64_t seconds) -> std::optional<std::tm> {
        SYSTEMTIME st{};
        if (!LocalSystemTime(WallTime{seconds, 0}, st)) return std::nullopt;
        return fw::TmFromSystemTime(st);
    };
}

ClockSetter SetClockSetter(ClockSetter setter) noexcept {
    return g_setter.exchange(setter ? setter : &SystemSetter);
}

uint32_t SetLocalClock(WallTime utc) {
    SYSTEMTIME local{};
    if (!LocalSystemTime(utc, local)) {
        VX_TRACE("SetLocalClock() (#%d: no local time for %lld s)", __LINE__,
                 static_cast<long long>(utc.seconds));
        return ERROR_INVALID_PARAMETER;
    }
    const uint32_t error = g_setter.load()(local, utc);
    VX_TRACE("SetLocalClock() (#%d: SetLocalTime %04u-%02u-%02u %02u:%02u:%02u.%03u local, UTC %lld.%03d s, "
             "error %u)",
             __LINE__, local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond,
             local.wMilliseconds, static_cast<long long>(utc.seconds), utc.milliseconds, error);
    return error;
}

} // namespace query
