// The one asynchronous name, address or service lookup a client view has outstanding at a time
// (WSAAsyncGetHostByName, WSAAsyncGetHostByAddr, WSAAsyncGetServByPort). The system writes the
// result into a buffer of ours and then posts the reply message with the request's handle.
//
// A lookup that is replaced, stopped or abandoned with its window is cancelled, and its reply, should
// one still come, is recognised by its handle and dropped: only the outstanding request's reply is
// ever taken. Each request has a buffer of its own, so a late result never lands in the buffer of a
// newer request. Where the system's cancel really stops a request (Windows) the buffer is freed at
// once; where it does not (Wine's cancel only says yes), the buffer is kept until the late reply
// arrives, and when the window goes first, it is never freed: the late write must find live memory.
//
// Use an object only on the thread of the window the replies go to.
#pragma once

#include "framework/Win32.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace clientframe {

class CAsyncLookup {
public:
    enum class Kind { HostByName, HostByAddr, ServByPort };
    // Room for any result, as the API requires (MAXGETHOSTSTRUCT).
    static constexpr int kBufferBytes = MAXGETHOSTSTRUCT;

    // `cancelIsReliable`: whether a cancelled request is known never to write its buffer again.
    explicit CAsyncLookup(bool cancelIsReliable = SystemCancelsLookups());
    ~CAsyncLookup();
    CAsyncLookup(const CAsyncLookup&) = delete;
    CAsyncLookup& operator=(const CAsyncLookup&) = delete;

    // True unless the system's WSACancelAsyncRequest is known to be a no-op (Wine).
    [[nodiscard]] static bool SystemCancelsLookups();

    // Each starts a lookup whose reply `message` goes to `window`, cancelling any outstanding one
    // first. 0 when started, else the Windows Sockets error of the failed start.
    int StartHostByName(HWND window, UINT message, const std::string& name);
    int StartHostByAddr(HWND window, UINT message, uint32_t addressNetworkOrder);
    int StartServByPort(HWND window, UINT message, int portHostOrder, const char* protocol);

    // Cancels the outstanding lookup, if any; its reply will be dropped.
    void Cancel();
    [[nodiscard]] bool Pending() const noexcept { return m_outstanding != nullptr; }
    [[nodiscard]] HANDLE OutstandingHandle() const noexcept { return m_outstanding; }

    // A reply message arrived. True when it answers the outstanding request of that kind: the
    // request is then complete and Result() holds what the system wrote. False for any other reply
    // (a cancelled or replaced request, a forged handle); such a reply changes nothing we read.
    bool TakeReply(Kind kind, HANDLE handle);
    // The completed request's buffer (a hostent or servent); valid until the next start or Cancel.
    [[nodiscard]] const char* Result() const noexcept { return m_completed ? m_completed->data : nullptr; }

    // Buffers kept for requests whose late reply may still come (for tests and diagnostics).
    [[nodiscard]] size_t AbandonedCount() const noexcept { return m_abandoned.size(); }
    // Buffers left allocated for good, in this process, because their lookup object went while the
    // system could still write them.
    [[nodiscard]] static size_t LeftToLateReplies() noexcept {
        return s_leftToLateReplies.load(std::memory_order_relaxed);
    }

private:
    struct Buffer {
        alignas(8) char data[kBufferBytes];
    };
    int Started(HANDLE handle, Kind kind, std::unique_ptr<Buffer> buffer);

    bool m_cancelIsReliable;
    HANDLE m_outstanding = nullptr;
    Kind m_kind = Kind::HostByName;
    std::unique_ptr<Buffer> m_buffer;    // the outstanding request's
    std::unique_ptr<Buffer> m_completed; // the last completed request's result
    std::map<HANDLE, std::unique_ptr<Buffer>> m_abandoned;
    static std::atomic<size_t> s_leftToLateReplies;
};

} // namespace clientframe
