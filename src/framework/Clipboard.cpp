#include "framework/Clipboard.h"

#include "framework/Utf.h"

#include <cstring>
#include <string>

namespace fw {

bool CopyTextToClipboard(HWND owner, std::string_view utf8) {
    const std::wstring text = ToWide(utf8);
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    void* p = GlobalLock(memory);
    if (!p) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(p, text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    // Once set, the memory is the system's; only a refused one is still ours to free.
    if (!ok) GlobalFree(memory);
    return ok;
}

} // namespace fw
