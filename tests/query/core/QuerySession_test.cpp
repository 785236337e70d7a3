// The query state machine driven through a scripted socket: each case feeds notifications, clock
// ticks and arriving bytes, and compares what the client was told and what went out.
#include "query/core/QuerySession.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::SocketAddress;
using platform::SocketEvent;
using platform::SocketIo;
using platform::SocketKind;

constexpr SocketAddress kServer{0x7F00004F, 79};
constexpr SocketAddress kStranger{0x7F000002, 79};

// What one Receive call finds.
struct Arrival {
    SocketIo::Status status = SocketIo::Status::Done;
    std::string data; // Done: the bytes (empty: the peer closed, or an empty datagram)
    SocketAddress from = kServer;
    int error = 0;
};
Arrival Bytes(std::string data, SocketAddress from = kServer) {
    return {SocketIo::Status::Done, std::move(data), from, 0};
}
Arrival PeerClosed() {
    return {SocketIo::Status::Done, {}, kServer, 0};
}
Arrival Failure(int error) {
    return {SocketIo::Status::Failed, {}, kServer, error};
}

// What one Send call takes: a number of bytes, or -1 (would block), or -2 (fails with 10054).
constexpr int kBlock = -1;
constexpr int kFail = -2;

class FakeSocket final : public platform::IAsyncSocket {
public:
    platform::SocketFailure openFailure;
    int connectError = 0;
    std::deque<Arrival> arrivals;
    std::deque<int> sendRoom; // empty: every send takes all
    std::string sent;
    int opens = 0;

    platform::SocketFailure Open(SocketKind kind, const SocketAddress& to) override {
        Close();
        arrivals.clear(); // a new socket has heard nothing yet
        ++opens;
        m_kind = kind;
        m_to = to;
        if (openFailure) return openFailure;
        m_open = true;
        return {};
    }
    int Connect() override { return connectError; }
    SocketIo Send(std::span<const char> bytes) override {
        int room = static_cast<int>(bytes.size());
        if (!sendRoom.empty()) {
            room = sendRoom.front();
            sendRoom.pop_front();
        }
        if (room == kBlock) return {SocketIo::Status::WouldBlock, 0, 0};
        if (room == kFail) return {SocketIo::Status::Failed, 0, 10054};
        room = std::min(room, static_cast<int>(bytes.size()));
        sent.append(bytes.data(), static_cast<size_t>(room));
        return {SocketIo::Status::Done, room, 0};
    }
    SocketIo Receive(std::span<char> buffer, SocketAddress* from) override {
        if (arrivals.empty()) return {SocketIo::Status::WouldBlock, 0, 0};
        Arrival a = std::move(arrivals.front());
        arrivals.pop_front();
        if (from) *from = a.from;
        if (a.status != SocketIo::Status::Done) return {a.status, 0, a.error};
        const size_t n = std::min(a.data.size(), buffer.size());
        std::copy_n(a.data.data(), n, buffer.data());
        return {SocketIo::Status::Done, static_cast<int>(n), 0};
    }
    void Close() override { m_open = false; }
    bool IsOpen() const override { return m_open; }

private:
    bool m_open = false;
    SocketKind m_kind = SocketKind::Stream;
    SocketAddress m_to;
};

// Records what the session tells it; repeats of one entry are counted ("recv x *64").
class FakeClient final : public query::IQuerySessionClient {
public:
    query::QuerySession* session = nullptr;
    std::string request = "q\r\n";
    std::string finishOn, keepWaitingOn, reopenOn; // received texts that make the client act
    std::string answerOn, answer;                  // a received text the client answers with SendMore(answer)
    SocketAddress acceptFrom = kServer;

    std::string Log() const {
        std::string out;
        for (const auto& [entry, count] : m_log) {
            if (!out.empty()) out += ';';
            out += entry;
            if (count > 1) out += " *" + std::to_string(count);
        }
        return out;
    }

    void SessionConnecting() override { Note("connecting"); }
    void SessionConnected(bool datagram) override { Note(datagram ? "ready udp" : "connected"); }
    int SessionCompose(char* out) override {
        Note("compose");
        std::copy(request.begin(), request.end(), out);
        return static_cast<int>(request.size());
    }
    bool SessionAccepts(const SocketAddress& from) override { return from == acceptFrom; }
    void SessionReceived(const char* data, int length) override {
        const std::string text(data, static_cast<size_t>(length));
        Note("recv " + text);
        if (text == finishOn) session->Finish();
        if (text == keepWaitingOn) session->KeepWaiting();
        if (text == reopenOn) session->Reopen(SocketKind::Stream);
        if (text == answerOn) session->SendMore(answer, 0);
    }
    void SessionTraffic(const char* label, const char*, int length) override {
        if (std::string(label).ends_with("out")) Note("out " + std::to_string(length));
    }
    void SessionFailed(const char* function, int error) override {
        Note(std::string("failed ") + function + " " + std::to_string(error));
    }
    void SessionSilent() override { Note("silent"); }
    void SessionFinished() override { Note("finished"); }

private:
    void Note(std::string entry) {
        if (!m_log.empty() && m_log.back().first == entry)
            ++m_log.back().second;
        else
            m_log.emplace_back(std::move(entry), 1);
    }
    std::vector<std::pair<std::string, int>> m_log;
};

// One step: bytes that arrive, then a notification at `at` ms, or a clock tick, or the owner's
// Finish (Stop, or a lookup that failed).
struct Step {
    enum class Kind { Event, Tick, Finish };
    std::vector<Arrival> arrive;
    Kind kind = Kind::Event;
    SocketEvent event = SocketEvent::Read;
    int error = 0;
    uint32_t at = 0;
};
Step On(SocketEvent event, std::vector<Arrival> arrive = {}, uint32_t at = 0) {
    return {std::move(arrive), Step::Kind::Event, event, 0, at};
}
Step Failed(SocketEvent event, int error, std::vector<Arrival> arrive = {}) {
    return {std::move(arrive), Step::Kind::Event, event, error, 0};
}
Step Tick(uint32_t at) {
    return {{}, Step::Kind::Tick, SocketEvent::Read, 0, at};
}
Step Finish() {
    return {{}, Step::Kind::Finish, SocketEvent::Read, 0, 0};
}

std::vector<Arrival> operator+(std::vector<Arrival> a, const std::vector<Arrival>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Arrival> Many(const std::string& data, int count) {
    return std::vector<Arrival>(static_cast<size_t>(count), Bytes(data));
}

struct Case {
    const char* name;
    SocketKind kind = SocketKind::Stream;
    std::vector<Step> steps;
    std::string log;
    std::string sent = "q\r\n";
    // Variations of the script and the client.
    platform::SocketFailure openFailure{};
    int connectError = 0;
    std::deque<int> sendRoom{};
    std::string request = "q\r\n";
    uint32_t idleLimitMs = 0;
    std::string finishOn{}, keepWaitingOn{}, reopenOn{};
    int opens = 1;
    std::string answerOn{}, answer{};
};

using enum SocketEvent;

TEST(QuerySession, Cases) {
    const std::vector<Case> cases = {
        {.name = "reply then close",
         .steps = {On(Connect), On(Write), On(Read, {Bytes("hel"), Bytes("lo")}), On(Close, {PeerClosed()})},
         .log = "connecting;connected;compose;out 3;recv hel;recv lo;finished"},
        {.name = "connect refused",
         .steps = {Failed(Connect, 10061), On(Write), On(Close)},
         .log = "connecting;failed connect 10061;finished",
         .sent = ""},
        {.name = "socket cannot be made",
         .steps = {On(Connect), On(Write)},
         .log = "failed socket 10024;finished",
         .sent = "",
         .openFailure = {"socket", 10024}},
        {.name = "connect call fails at once",
         .steps = {On(Connect)},
         .log = "connecting;failed connect 10049;finished",
         .sent = "",
         .connectError = 10049},
        {.name = "partial send goes on where it stopped",
         .steps = {On(Connect), On(Write), On(Write), On(Write), On(Write), On(Write)},
         .log = "connecting;connected;compose;out 2;out 1;out 3",
         .sent = "abcdef",
         .sendRoom = {2, kBlock, 1, 10},
         .request = "abcdef"},
        {.name = "failed send is reported",
         .steps = {On(Connect), On(Write), On(Write)},
         .log = "connecting;connected;compose;failed send 10054;finished",
         .sent = "",
         .sendRoom = {kFail}},
        {.name = "empty request over a stream sends nothing, once",
         .steps = {On(Connect), On(Write), On(Write), On(Read, {Bytes("t")})},
         .log = "connecting;connected;compose;recv t",
         .sent = "",
         .request = ""},
        {.name = "reply split over reads and notifications",
         .steps = {On(Connect), On(Write), On(Read, {Bytes("a\r")}), On(Read), On(Read, {Bytes("\nb")}),
                   On(Close, {PeerClosed()})},
         .log = "connecting;connected;compose;out 3;recv a\r;recv \nb;finished"},
        {.name = "one read notification reads at most 64 chunks",
         .steps = {On(Connect), On(Read, Many("x", 70)), Finish()},
         .log = "connecting;connected;recv x *64;finished",
         .sent = ""},
        {.name = "the next read notification reads the rest",
         .steps = {On(Connect), On(Read, Many("x", 70)), On(Read), On(Read)},
         .log = "connecting;connected;recv x *70",
         .sent = ""},
        {.name = "the close reads everything left, past the chunk limit",
         .steps = {On(Connect), On(Close, Many("x", 70) + std::vector<Arrival>{PeerClosed()})},
         .log = "connecting;connected;recv x *70;finished",
         .sent = ""},
        {.name = "peer's close seen by a read waits for the close notification",
         .steps = {On(Connect), On(Read, {Bytes("a"), PeerClosed()}), On(Close, {PeerClosed()})},
         .log = "connecting;connected;recv a;finished",
         .sent = ""},
        {.name = "close mid-reply delivers what waited",
         .steps = {On(Connect), On(Read, {Bytes("1")}), On(Close, {Bytes("2"), Bytes("3")})},
         .log = "connecting;connected;recv 1;recv 2;recv 3;finished",
         .sent = ""},
        {.name = "reset keeps what arrived before it",
         .steps = {On(Connect), Failed(Close, 10054, {Bytes("abc")})},
         .log = "connecting;connected;recv abc;finished",
         .sent = ""},
        {.name = "failed read notification ends silently",
         .steps = {On(Connect), Failed(Read, 10054)},
         .log = "connecting;connected;finished",
         .sent = ""},
        {.name = "failed receive after the connection ends silently",
         .steps = {On(Connect), On(Read, {Bytes("a"), Failure(10054), Bytes("b")})},
         .log = "connecting;connected;recv a;finished",
         .sent = ""},
        {.name = "at most one end: nothing after the client ends the query",
         .steps = {On(Connect), On(Read, {Bytes("stop"), Bytes("more")}), Failed(Close, 10054), Finish(),
                   On(Write)},
         .log = "connecting;connected;recv stop;finished",
         .sent = "",
         .finishOn = "stop"},
        {.name = "silence ends an unattended query once",
         .steps = {On(Connect, {}, 10), Tick(999), Tick(1000), Tick(5000), Finish()},
         .log = "connecting;connected;silent;finished",
         .sent = "",
         .idleLimitMs = 1000},
        {.name = "what comes and goes restarts the silence",
         .steps = {On(Connect), On(Write, {}, 400), On(Read, {Bytes("a")}, 900), Tick(1899), Tick(1900)},
         .log = "connecting;connected;compose;out 3;recv a;silent;finished",
         .idleLimitMs = 1000},
        {.name = "interactive queries have no silence limit",
         .steps = {On(Connect), Tick(4000000000u)},
         .log = "connecting;connected",
         .sent = ""},
        {.name = "silence after the end says nothing",
         .steps = {Failed(Connect, 10061), Tick(2000)},
         .log = "connecting;failed connect 10061;finished",
         .sent = "",
         .idleLimitMs = 1000},
        {.name = "datagram answer ends the query",
         .kind = SocketKind::Datagram,
         .steps = {On(Write), On(Read, {Bytes("ans")})},
         .log = "ready udp;compose;out 3;recv ans;finished"},
        {.name = "empty datagram request still goes out",
         .kind = SocketKind::Datagram,
         .steps = {On(Write)},
         .log = "ready udp;compose;out 0",
         .sent = "",
         .request = ""},
        {.name = "a stranger's datagram is dropped and the query waits on",
         .kind = SocketKind::Datagram,
         .steps = {On(Write), On(Read, {Bytes("x", kStranger)}), On(Read, {Bytes("y")})},
         .log = "ready udp;compose;out 3;recv y;finished"},
        {.name = "a dialogue answers the greeting with its next command",
         .steps = {On(Connect), On(Write), On(Read, {Bytes("+OK hi\r\n")}), On(Write)},
         .log = "connecting;connected;compose;recv +OK hi\r\n;out 8",
         .sent = "USER u\r\n",
         .request = "",
         .answerOn = "+OK hi\r\n",
         .answer = "USER u\r\n"},
        {.name = "a next command the socket takes in part goes on at the writable notification",
         .steps = {On(Connect), On(Write), On(Read, {Bytes("+OK")}), On(Write)},
         .log = "connecting;connected;compose;recv +OK;out 3;out 5",
         .sent = "USER u\r\n",
         .sendRoom = {3},
         .request = "",
         .answerOn = "+OK",
         .answer = "USER u\r\n"},
        {.name = "a next command longer than the send buffer goes out whole",
         .steps = {On(Connect), On(Write), On(Read, {Bytes("+OK")})},
         .log = "connecting;connected;compose;recv +OK;out 516;out 84",
         .sent = std::string(598, 'x') + "\r\n",
         .request = "",
         .answerOn = "+OK",
         .answer = std::string(598, 'x') + "\r\n"},
        {.name = "nothing is sent before the connection is up",
         .steps = {On(Read, {Bytes("+OK")})},
         .log = "connecting;recv +OK",
         .sent = "",
         .request = "",
         .answerOn = "+OK",
         .answer = "USER u\r\n"},
        {.name = "a datagram set aside keeps the query waiting",
         .kind = SocketKind::Datagram,
         .steps = {On(Read, {Bytes("old")}), On(Read, {Bytes("new")})},
         .log = "ready udp;recv old;recv new;finished",
         .sent = "",
         .keepWaitingOn = "old"},
        {.name = "failed datagram receive is reported",
         .kind = SocketKind::Datagram,
         .steps = {On(Read, {Failure(10054)})},
         .log = "ready udp;failed recvfrom 10054;finished",
         .sent = ""},
        {.name = "reopen over a stream stops reading the old socket and asks again",
         .kind = SocketKind::Datagram,
         .steps = {On(Write), On(Read, {Bytes("tc"), Bytes("late")}), On(Connect), On(Write),
                   On(Close, {Bytes("full"), PeerClosed()})},
         .log = "ready udp;compose;out 3;recv tc;connecting;connected;compose;out 3;recv full;finished",
         .sent = "q\r\nq\r\n",
         .reopenOn = "tc",
         .opens = 2},
    };
    for (const Case& c : cases) {
        FakeSocket socket;
        FakeClient client;
        query::QuerySession session(socket, client);
        client.session = &session;
        socket.openFailure = c.openFailure;
        socket.connectError = c.connectError;
        socket.sendRoom = c.sendRoom;
        client.request = c.request;
        client.finishOn = c.finishOn;
        client.keepWaitingOn = c.keepWaitingOn;
        client.reopenOn = c.reopenOn;
        client.answerOn = c.answerOn;
        client.answer = c.answer;

        session.Begin(c.idleLimitMs, 0);
        session.Open(c.kind, kServer);
        for (const Step& step : c.steps) {
            for (const Arrival& a : step.arrive)
                socket.arrivals.push_back(a);
            switch (step.kind) {
            case Step::Kind::Event:
                session.OnEvent(step.event, step.error, step.at);
                break;
            case Step::Kind::Tick:
                session.OnTick(step.at);
                break;
            case Step::Kind::Finish:
                session.Finish();
                break;
            }
        }
        EXPECT_EQ(client.Log(), c.log) << c.name;
        EXPECT_EQ(socket.sent, c.sent) << c.name;
        EXPECT_EQ(socket.opens, c.opens) << c.name;
        session.End();
        EXPECT_FALSE(socket.IsOpen()) << c.name;
    }
}

} // namespace
