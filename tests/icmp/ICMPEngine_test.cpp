// The echo engine against the kernel's loopback answers, over raw sockets and the system ICMP
// library: what it asks the view for, what it sends, what it hands back, and how it treats absurd
// sizes, filler files that are missing or empty, and a view that no longer wants its echoes.
#include "icmp/EngineMessages.h"
#include "framework/Window.h"
#include "icmp/ICMPThread.h"
#include "icmp/core/EchoReply.h"

#include <gtest/gtest.h>

#include <ipexport.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Stands in for the ICMP view: answers the engine's messages and records what they carried.
class FakeView final : public fw::CWindow {
public:
    bool Create() {
        const wchar_t* cls = L"VantorixFakeIcmpView";
        return RegisterWindowClass(cls) && CreateEx(0, cls, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    }
    LRESULT verifyAnswer = 0;
    int getData = 0, sends = 0, receives = 0, batches = 0;
    std::vector<uint32_t> verifiedRuns;  // the run each Verify named
    std::vector<uint32_t> receivedRuns;  // the run of each answer
    std::vector<uint32_t> receivedSlots; // the slot of each answer
    std::vector<uint8_t> sent;           // the data part of the last echo that left
    std::vector<uint8_t> received;       // the last received datagram or reply buffer
    icmp::ICMPEchoRecord lastReceive{};
    std::string error;

protected:
    // False when the view no longer wants the echo (as verifyAnswer says).
    bool GetData(icmp::ICMPEchoRecord& r) {
        if (verifyAnswer) return false;
        ++getData;
        r.address.sin_family = AF_INET;
        r.address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        r.ttl = 64;
        r.sequence = r.slot;
        r.identifierLow = 7;
        return true;
    }
    void Leaving(const icmp::ICMPEchoRecord& r) {
        ++sends;
        const auto* p = static_cast<const uint8_t*>(r.data);
        // Raw sockets hand the whole ICMP message, the library only the data.
        const size_t header = raw ? 8 : 0;
        sent.assign(p + header, p + header + static_cast<size_t>(r.size));
    }
    void Received(const icmp::ICMPEchoRecord& r) {
        ++receives;
        lastReceive = r;
        receivedRuns.push_back(r.run);
        receivedSlots.push_back(r.slot);
        received.assign(static_cast<const uint8_t*>(r.data), static_cast<const uint8_t*>(r.data) + r.size);
    }
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
        namespace em = icmp::engine_msg;
        icmp::ICMPEchoRecord* r = em::GetDataMessage::Data(w);
        switch (m) {
        case em::Verify:
            verifiedRuns.push_back(*em::VerifyMessage::Data(w));
            return verifyAnswer;
        case em::GetData:
            return GetData(*r) ? 0 : 1;
        case em::EchoLeaving:
            Leaving(*r);
            return 0;
        case em::GetDataBatch:
        case em::EchoLeavingBatch:
            // The raw socket's echoes ordered together: each record as its single message.
            for (icmp::ICMPEchoRecord& record : *em::GetDataBatchMessage::Data(w)) {
                if (m == em::EchoLeavingBatch)
                    Leaving(record);
                else if (!GetData(record))
                    record.run = 0; // refused
            }
            return 0;
        case em::Receive:
            Received(*r);
            return 0;
        case em::ReceiveBatch:
            ++batches;
            for (const icmp::ICMPEchoRecord& record : *em::ReceiveBatchMessage::Data(w))
                Received(record);
            return 0;
        case em::Error:
            error = *em::ErrorMessage::Data(w);
            return 0;
        default:
            return Default(m, w, l);
        }
    }

public:
    bool raw = true;
    DWORD receiveCostMs = 0;
};

void Pump(DWORD ms, const FakeView& view, int receives) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms && view.receives < receives) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&m);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::string TempFile(const char* name, const std::string& bytes) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    char path[MAX_PATH * 2];
    std::snprintf(path, sizeof(path), "%lsvx_%s", dir, name);
    if (FILE* f = std::fopen(path, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

class IcmpEngine : public ::testing::Test {
protected:
    void SetUp() override {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        ASSERT_TRUE(view.Create());
    }
    void TearDown() override { WSACleanup(); }

    // One echo of the task key with a fresh engine; returns once it answered or after 5 s.
    void Echo(const char* implementation, int dataLength, const std::string& filler, uint32_t key,
              DWORD waitMs = 5000) {
        icmp::EngineParameters p;
        p.view = view.Hwnd();
        p.clientIndex = 0x1234; // only its low byte travels
        p.implementation = implementation;
        p.timeoutSeconds = 2;
        p.dataLength = dataLength;
        p.dataFiller = filler;
        view.raw = p.implementation == "Raw Sockets";
        icmp::CICMPThread engine(p);
        ASSERT_TRUE(engine.Start(THREAD_PRIORITY_NORMAL));
        ASSERT_NE(engine.BeginRun(p), 0u);
        ASSERT_TRUE(engine.PostStart(key));
        Pump(waitMs, view, 1);
        // Anything more (a second copy, our own request) would arrive now.
        Pump(200, view, 2);
        engine.PostQuit();
        EXPECT_TRUE(engine.WaitEnded(10000));
    }

    FakeView view;
};

TEST_F(IcmpEngine, RawSocketEchoOfLoopback) {
    Echo("Raw Sockets", 32, "0x41", 65536 + 5);
    ASSERT_EQ(view.error, "");
    EXPECT_EQ(view.getData, 1);
    EXPECT_EQ(view.sent, std::vector<uint8_t>(32, 'A'));
    // Exactly one answer: our own request, which loopback also shows the socket, is no answer.
    ASSERT_EQ(view.receives, 1);
    const auto& r = view.lastReceive;
    EXPECT_EQ(r.size, 20 + 8 + 32);
    EXPECT_EQ(r.result, r.size);
    EXPECT_EQ(r.slot, 5u); // the key's low 16 bits
    EXPECT_TRUE(icmp::IsSequenceOf(65536 + 5, r.sequence));
    EXPECT_EQ(r.identifierHigh, 0x34);
    EXPECT_EQ(r.identifierLow, 7);
    const auto parsed = icmp::ParseIcmpDatagram(view.received);
    ASSERT_EQ(parsed.status, icmp::ReplyStatus::Matched);
    EXPECT_EQ(parsed.datagram.type, 0);
    EXPECT_EQ(parsed.datagram.source, (std::array<uint8_t, 4>{127, 0, 0, 1}));
}

TEST_F(IcmpEngine, LibraryEchoOfLoopback) {
    Echo("ICMP.DLL", 33, "0x41", 3);
    ASSERT_EQ(view.error, "");
    ASSERT_EQ(view.receives, 1);
    EXPECT_EQ(view.sent, std::vector<uint8_t>(33, 'A'));
    const auto& r = view.lastReceive;
    EXPECT_EQ(r.result, 1); // one reply
    EXPECT_EQ(r.size, 33 + 28);
    EXPECT_EQ(r.slot, 3u);
    const auto* reply = reinterpret_cast<const ICMP_ECHO_REPLY*>(view.received.data());
    EXPECT_EQ(reply->Status, 0u);
    EXPECT_EQ(reply->Address, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(reply->DataSize, 33);
}

TEST_F(IcmpEngine, FillerFiles) {
    struct Case {
        const char* name;
        std::string filler;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"a 3-byte file, Packet Size 8", TempFile("three.bin", "XYZ"), {'X', 'Y', 'Z', 0, 0, 0, 0, 0}},
        {"an empty file", TempFile("empty.bin", ""), std::vector<uint8_t>(8, 0)},
        {"a file that is missing: the default byte", "C:\\no\\such\\dir\\filler.bin",
         std::vector<uint8_t>(8, 0xAA)},
        {"a byte that is no number: the default byte", "0xZZ", std::vector<uint8_t>(8, 0xAA)},
    };
    for (const Case& c : cases) {
        for (const char* implementation : {"Raw Sockets", "ICMP.DLL"}) {
            view.sent.clear();
            view.receives = 0;
            Echo(implementation, 8, c.filler, 1);
            EXPECT_EQ(view.sent, c.data) << c.name << " / " << implementation;
            EXPECT_EQ(view.receives, 1) << c.name << " / " << implementation;
        }
    }
}

TEST_F(IcmpEngine, PacketSizeBeyondOneDatagramIsAnErrorOfTheRow) {
    Echo("Raw Sockets", 65536, "0xAA", 1);
    ASSERT_EQ(view.receives, 1);
    EXPECT_EQ(view.lastReceive.size, 0);
    EXPECT_EQ(view.lastReceive.result, WSAEMSGSIZE); // "Message too long"

    view.receives = 0;
    Echo("ICMP.DLL", 65536, "0xAA", 1);
    ASSERT_EQ(view.receives, 1);
    EXPECT_EQ(view.lastReceive.size, 0);
    EXPECT_EQ(view.lastReceive.result, 11009); // "Packet too Big"
}

TEST_F(IcmpEngine, AnEchoTheViewNoLongerWantsIsAbandoned) {
    view.verifyAnswer = 1;
    for (const char* implementation : {"Raw Sockets", "ICMP.DLL"}) {
        Echo(implementation, 32, "0xAA", 1, 500);
        EXPECT_EQ(view.getData, 0) << implementation;
        EXPECT_EQ(view.sends, 0) << implementation;
        EXPECT_EQ(view.receives, 0) << implementation;
    }
}

} // namespace

namespace {

// Pumps until the view has had `receives` answers, or ms have passed.
bool PumpUntilReceived(const FakeView& view, int receives, DWORD ms) {
    Pump(ms, view, receives);
    return view.receives >= receives;
}

} // namespace

// One engine serves run after run: every answer names the run it belongs to, an order of a run that
// has ended is dropped, the new run's filler is used, and no answer of either run is lost or doubled.
TEST_F(IcmpEngine, OneEngineServesRunAfterRun) {
    struct Case {
        const char* implementation;
        int echoes;
    };
    for (const Case c : {Case{"Raw Sockets", 40}, Case{"ICMP.DLL", 3}}) {
        FakeView view; // a fresh one per case
        ASSERT_TRUE(view.Create());
        view.raw = std::string(c.implementation) == "Raw Sockets";
        icmp::EngineParameters p;
        p.view = view.Hwnd();
        p.clientIndex = 9;
        p.implementation = c.implementation;
        p.timeoutSeconds = 2;
        p.dataLength = 16;
        p.dataFiller = "0x41";
        icmp::CICMPThread engine(p);
        ASSERT_TRUE(engine.Start(THREAD_PRIORITY_NORMAL)) << c.implementation;

        uint32_t runs[2] = {};
        for (int round = 0; round < 2; ++round) {
            p.dataFiller = round == 0 ? "0x41" : "0x42";
            runs[round] = engine.BeginRun(p);
            ASSERT_NE(runs[round], 0u) << c.implementation;
            const int before = view.receives;
            for (int key = 0; key < c.echoes; ++key)
                ASSERT_TRUE(engine.PostStart(static_cast<uint32_t>(key)));
            ASSERT_TRUE(PumpUntilReceived(view, before + c.echoes, 10000))
                << c.implementation << " run " << round << ": " << view.receives - before << " of "
                << c.echoes;
            Pump(200, view, before + c.echoes + 1); // a copy would arrive now
            EXPECT_EQ(view.receives - before, c.echoes) << c.implementation << " run " << round;
            std::vector<uint32_t> slots(view.receivedSlots.begin() + before, view.receivedSlots.end());
            std::sort(slots.begin(), slots.end());
            for (int key = 0; key < c.echoes; ++key)
                EXPECT_EQ(slots[static_cast<size_t>(key)], static_cast<uint32_t>(key)) << c.implementation;
            for (size_t i = static_cast<size_t>(before); i < view.receivedRuns.size(); ++i)
                EXPECT_EQ(view.receivedRuns[i], runs[round]) << c.implementation << " answer " << i;
            EXPECT_EQ(view.sent, std::vector<uint8_t>(16, round == 0 ? 'A' : 'B')) << c.implementation;
            engine.EndRun();
            // An order after the end belongs to no run: the engine does not even ask the view.
            const int asked = view.getData;
            ASSERT_TRUE(engine.PostStart(0));
            Pump(300, view, view.receives + 1);
            EXPECT_EQ(view.getData, asked) << c.implementation << " run " << round;
        }
        EXPECT_NE(runs[0], runs[1]);
        for (uint32_t run : view.verifiedRuns)
            EXPECT_TRUE(run == runs[0] || run == runs[1]) << c.implementation;
        engine.PostQuit();
        EXPECT_TRUE(engine.WaitEnded(10000));
    }
}

// A hundred echoes at once to a view that is slow with each answer (as one that repaints per answer
// is): the engine empties the socket while the view works, so no answer is lost to a full buffer.
TEST_F(IcmpEngine, AHundredEchoesAtOnceToASlowViewLoseNoAnswer) {
    view.raw = true;
    view.receiveCostMs = 3;
    icmp::EngineParameters p;
    p.view = view.Hwnd();
    p.implementation = "Raw Sockets";
    p.dataLength = 1400; // each datagram takes room in the socket's buffer
    icmp::CICMPThread engine(p);
    ASSERT_TRUE(engine.Start(THREAD_PRIORITY_NORMAL));
    ASSERT_NE(engine.BeginRun(p), 0u);
    constexpr int kEchoes = 100;
    for (int key = 0; key < kEchoes; ++key)
        ASSERT_TRUE(engine.PostStart(static_cast<uint32_t>(key)));
    EXPECT_TRUE(PumpUntilReceived(view, kEchoes, 20000)) << view.receives << " of " << kEchoes;
    std::vector<uint32_t> slots = view.receivedSlots;
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(std::unique(slots.begin(), slots.end()) - slots.begin(), kEchoes);
    engine.PostQuit();
    EXPECT_TRUE(engine.WaitEnded(10000));
}
