#include "app/TraceFile.h"

#include "platform/TraceFormat.h"
#include "framework/FileWrite.h"
#include "framework/SystemTime.h"
#include "framework/Utf.h"

#include <ctime>

namespace app {

bool CTraceFile::Write(std::string_view text) {
    if (!m_file) {
        std::wstring path = fw::ToWide(m_path);
        fw::UniqueFile f(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!f || !fw::WriteAll(f.get(), platform::FileHeader(fw::LocalTimeNow(), m_title))) return false;
        m_file = std::move(f);
    }
    return fw::WriteAll(m_file.get(), text);
}

} // namespace app
