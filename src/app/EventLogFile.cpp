#include "app/EventLogFile.h"

#include "framework/FileWrite.h"
#include "framework/Utf.h"

#include <vector>

namespace app {

bool CEventLogFile::Open() {
    std::wstring path = fw::ToWide(m_path);
    fw::UniqueFile f(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(f.get(), &size) || size.QuadPart < 0) return false;
    // The log is bounded by its size setting (kilobytes in a 32-bit value), so it is read whole;
    // a file larger than any bound is read only as far as 64 MB.
    std::vector<uint8_t> content(static_cast<size_t>(std::min<LONGLONG>(size.QuadPart, 64LL << 20)));
    DWORD got = 0;
    if (!content.empty() &&
        !ReadFile(f.get(), content.data(), static_cast<DWORD>(content.size()), &got, nullptr))
        return false;
    content.resize(got);
    m_position = platform::FindRingWritePosition(content);
    m_file = std::move(f);
    return true;
}

bool CEventLogFile::Append(const platform::EventRecord& record, uint64_t maxBytes) {
    if (!m_file && !Open()) return false;
    m_position = platform::RingWritePosition(m_position, maxBytes);
    LARGE_INTEGER pos;
    pos.QuadPart = static_cast<LONGLONG>(m_position);
    auto bytes = platform::EncodeEventRecord(record);
    if (!SetFilePointerEx(m_file.get(), pos, nullptr, FILE_BEGIN) ||
        !fw::WriteAll(m_file.get(),
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return false;
    m_position += platform::kEventRecordSize;
    return true;
}

} // namespace app
