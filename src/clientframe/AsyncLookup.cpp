#include "clientframe/AsyncLookup.h"

namespace clientframe {

CAsyncLookup::CAsyncLookup(bool cancelIsReliable) : m_cancelIsReliable(cancelIsReliable) {}

CAsyncLookup::~CAsyncLookup() {
    Cancel();
    if (!m_cancelIsReliable) {
        // The window is going; late replies will find no one to free their buffers, and the
        // system may still write them. Leaving them allocated is the only safe end.
        for (auto& [handle, buffer] : m_abandoned) {
            static_cast<void>(buffer.release());
            s_leftToLateReplies.fetch_add(1, std::memory_order_relaxed);
        }
    }
}

std::atomic<size_t> CAsyncLookup::s_leftToLateReplies{0};

bool CAsyncLookup::SystemCancelsLookups() {
    static const bool reliable = [] {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return !(ntdll && GetProcAddress(ntdll, "wine_get_version"));
    }();
    return reliable;
}

void CAsyncLookup::Cancel() {
    if (!m_outstanding) return;
    WSACancelAsyncRequest(m_outstanding);
    // After the call a real cancel leaves the buffer alone (cancelled, or already written when the
    // request had completed); otherwise the reply will still come and releases it.
    if (!m_cancelIsReliable) m_abandoned[m_outstanding] = std::move(m_buffer);
    m_buffer.reset();
    m_outstanding = nullptr;
}

int CAsyncLookup::Started(HANDLE handle, Kind kind, std::unique_ptr<Buffer> buffer) {
    if (!handle) return WSAGetLastError();
    // A handle the system gives again is no longer that of an abandoned request.
    m_abandoned.erase(handle);
    m_outstanding = handle;
    m_kind = kind;
    m_buffer = std::move(buffer);
    return 0;
}

int CAsyncLookup::StartHostByName(HWND window, UINT message, const std::string& name) {
    Cancel();
    auto buffer = std::make_unique<Buffer>();
    HANDLE h = WSAAsyncGetHostByName(window, message, name.c_str(), buffer->data, kBufferBytes);
    return Started(h, Kind::HostByName, std::move(buffer));
}

int CAsyncLookup::StartHostByAddr(HWND window, UINT message, uint32_t addressNetworkOrder) {
    Cancel();
    auto buffer = std::make_unique<Buffer>();
    HANDLE h = WSAAsyncGetHostByAddr(window, message, reinterpret_cast<const char*>(&addressNetworkOrder),
                                     sizeof(addressNetworkOrder), AF_INET, buffer->data, kBufferBytes);
    return Started(h, Kind::HostByAddr, std::move(buffer));
}

int CAsyncLookup::StartServByPort(HWND window, UINT message, int portHostOrder, const char* protocol) {
    Cancel();
    auto buffer = std::make_unique<Buffer>();
    HANDLE h = WSAAsyncGetServByPort(window, message, htons(static_cast<u_short>(portHostOrder)), protocol,
                                     buffer->data, kBufferBytes);
    return Started(h, Kind::ServByPort, std::move(buffer));
}

bool CAsyncLookup::TakeReply(Kind kind, HANDLE handle) {
    if (handle && handle == m_outstanding && kind == m_kind) {
        m_completed = std::move(m_buffer);
        m_outstanding = nullptr;
        return true;
    }
    // The reply of an abandoned request comes after its last write: its buffer can go now.
    if (handle != m_outstanding) m_abandoned.erase(handle);
    return false;
}

} // namespace clientframe
