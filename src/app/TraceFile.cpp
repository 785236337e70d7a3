#include "app/TraceFile.h"

#include "platform/TraceFormat.h"
#include "framework/Utf.h"

#include <ctime>

namespace app {

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20)), written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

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

bool CTraceFile::Write(std::string_view text) {
    if (!m_file) {
        std::wstring path = fw::ToWide(m_path);
        fw::UniqueFile f(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!f || !WriteAll(f.get(), platform::FileHeader(LocalTimeNow(), m_title))) return false;
        m_file = std::move(f);
    }
    return WriteAll(m_file.get(), text);
}

} // namespace app
