#include "icmp/MibCounters.h"

#include "platform/Trace.h"
#include "framework/Utf.h"
#include "platform/Text.h"

#include <iphlpapi.h>

#include <cstring>
#include <mutex>

namespace icmp {

namespace {

// The request list: identifiers and the list itself in the SNMP utility allocator's memory, as the
// agent may free or replace what it is given. Everything is released when the list goes.
class CVarBindList {
public:
    CVarBindList(int mibGroup, const std::vector<int>& objects) {
        const UINT n = static_cast<UINT>(objects.size());
        m_list.list = static_cast<SnmpVarBind*>(SnmpUtilMemAlloc(n * sizeof(SnmpVarBind)));
        if (!m_list.list) return;
        std::memset(m_list.list, 0, n * sizeof(SnmpVarBind));
        m_list.len = n;
        for (UINT i = 0; i < n; ++i) {
            const auto id = RequestIdentifier(mibGroup, objects[i]);
            SnmpVarBind& bind = m_list.list[i];
            bind.name.ids = static_cast<UINT*>(SnmpUtilMemAlloc(kRequestIdLength * sizeof(UINT)));
            if (!bind.name.ids) {
                m_complete = false;
                continue;
            }
            for (size_t k = 0; k < kRequestIdLength; ++k)
                bind.name.ids[k] = id[k];
            bind.name.idLength = kRequestIdLength;
            bind.value.asnType = ASN_NULL;
        }
    }
    ~CVarBindList() {
        for (UINT i = 0; m_list.list && i < m_list.len; ++i) {
            SnmpVarBind& bind = m_list.list[i];
            if (bind.name.ids) SnmpUtilMemFree(bind.name.ids);
            FreeValue(bind.value);
        }
        if (m_list.list) SnmpUtilMemFree(m_list.list);
    }
    CVarBindList(const CVarBindList&) = delete;
    CVarBindList& operator=(const CVarBindList&) = delete;

    [[nodiscard]] bool Complete() const noexcept { return m_list.list && m_complete; }
    [[nodiscard]] SnmpVarBindList* Get() noexcept { return &m_list; }

private:
    static void FreeValue(AsnAny& value) {
        switch (value.asnType) {
        case ASN_OCTETSTRING:
        case ASN_SEQUENCE:
        case ASN_IPADDRESS:
        case ASN_OPAQUE:
            if (value.asnValue.string.dynamic && value.asnValue.string.stream)
                SnmpUtilMemFree(value.asnValue.string.stream);
            break;
        case ASN_OBJECTIDENTIFIER:
            if (value.asnValue.object.ids) SnmpUtilMemFree(value.asnValue.object.ids);
            break;
        default:
            break;
        }
        value.asnType = ASN_NULL;
    }

    SnmpVarBindList m_list{};
    bool m_complete = true;
};

// A 32-bit number of any of the types the agent gives counters as.
std::optional<uint32_t> NumberOf(const AsnAny& value) {
    switch (value.asnType) {
    case ASN_INTEGER32:
        return static_cast<uint32_t>(value.asnValue.number);
    case ASN_COUNTER32:
        return value.asnValue.counter;
    case ASN_GAUGE32:
        return value.asnValue.gauge;
    case ASN_TIMETICKS:
        return value.asnValue.ticks;
    case ASN_UINTEGER32:
        return value.asnValue.unsigned32;
    default:
        return std::nullopt;
    }
}

std::string DottedName(int mibGroup, int object) {
    std::string text;
    for (uint32_t part : RequestIdentifier(mibGroup, object))
        text += (text.empty() ? "" : ".") + std::to_string(part);
    return text;
}

// The agent library keeps its tables in process-wide state and was made for a service that calls
// it from one place; NetInfo clients run on threads of their own. Each call into it holds this lock,
// and nothing else is done while it is held (no trace: the trace lock is never taken inside it).
std::mutex& AgentLock() {
    static std::mutex lock;
    return lock;
}

std::string IpHelperFailure(const char* call, DWORD error) {
    return platform::Format("%s() failed (Error %lu)", call, static_cast<unsigned long>(error));
}

} // namespace

CMibCounters::CMibCounters(const wchar_t* library) {
    // A system library: from the system directory only, never a copy planted beside the program
    // (systems without that search flag refuse it as a parameter, and search as before).
    m_library.reset(LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (!m_library && GetLastError() == ERROR_INVALID_PARAMETER) m_library.reset(LoadLibraryW(library));
    if (!m_library) {
        const DWORD error = GetLastError();
        m_loadFailure = platform::Format("Unable to load %s (Error %lu)", fw::ToUtf8(library).c_str(),
                                         static_cast<unsigned long>(error));
        VX_TRACE("CMibCounters::CMibCounters() (#%d: %s)", __LINE__, m_loadFailure.c_str());
        return;
    }
    struct Entry {
        const char* name;
        FARPROC* slot;
    };
    const Entry entries[] = {{"SnmpExtensionInit", reinterpret_cast<FARPROC*>(&m_init)},
                             {"SnmpExtensionInitEx", &m_initEx},
                             {"SnmpExtensionTrap", &m_trap},
                             {"SnmpExtensionQuery", reinterpret_cast<FARPROC*>(&m_query)}};
    for (const Entry& e : entries) {
        *e.slot = GetProcAddress(m_library.get(), e.name);
        if (!*e.slot) VX_TRACE("CMibCounters::CMibCounters() (#%d: no %s)", __LINE__, e.name);
    }
    if (!m_query) {
        m_loadFailure =
            platform::Format("Unable to locate SnmpExtensionQuery in %s", fw::ToUtf8(library).c_str());
        return;
    }
    // The agent is started once; an agent that refuses to start is still asked (its query then
    // decides), as the library keeps no other state we could check.
    // The supported view it names is left alone: some agents hand out their own static identifier.
    AsnObjectIdentifier supportedView{};
    BOOL started = TRUE;
    if (m_init) {
        std::lock_guard<std::mutex> hold(AgentLock());
        started = m_init(GetTickCount(), &m_trapEvent, &supportedView);
    }
    if (!started) VX_TRACE("CMibCounters::CMibCounters() (#%d: SnmpExtensionInit failed)", __LINE__);
}

CMibCounters::~CMibCounters() = default;

CounterReading CMibCounters::ReadFromAgent(InfoGroup group) const {
    CounterReading reading;
    if (!m_query) {
        reading.agentFailure = m_loadFailure;
        return reading;
    }
    const InfoGroupTable& table = GroupTable(group);
    const std::vector<int> objects = RequestObjects(group);
    CVarBindList list(table.mibGroup, objects);
    if (!list.Complete()) {
        reading.agentFailure = "SnmpUtilMemAlloc() failed";
        return reading;
    }
    AsnInteger32 errorStatus = 0, errorIndex = 0;
    BOOL ok = FALSE;
    {
        std::lock_guard<std::mutex> hold(AgentLock());
        ok = m_query(SNMP_PDU_GET, list.Get(), &errorStatus, &errorIndex);
    }
    // A query that answers with an error status has answered nothing: its values are not counters.
    if (!ok || errorStatus != SNMP_ERRORSTATUS_NOERROR) {
        reading.agentFailure = QueryFailedText(errorStatus, errorIndex);
        return reading;
    }
    const SnmpVarBindList* answer = list.Get();
    for (UINT i = 0; i < answer->len; ++i) {
        const SnmpVarBind& bind = answer->list[i];
        if (!bind.name.ids) continue;
        auto object =
            ObjectOfIdentifier(std::span<const UINT>(bind.name.ids, bind.name.idLength), table.mibGroup);
        auto number = NumberOf(bind.value);
        if (object && number) reading.values[*object] = *number;
    }
    if (auto missing = FirstMissingObject(group, reading.values)) {
        reading.agentFailure = platform::Format("SnmpExtensionQuery() gave no value for %s",
                                                DottedName(table.mibGroup, *missing).c_str());
        reading.values.clear();
        return reading;
    }
    reading.source = CounterSource::Agent;
    return reading;
}

CounterReading CMibCounters::ReadFromIpHelper(InfoGroup group) {
    CounterReading reading;
    DWORD error = ERROR_INVALID_PARAMETER;
    const char* call = "";
    switch (group) {
    case InfoGroup::Icmp: {
        call = "GetIcmpStatistics";
        MIB_ICMP s{};
        if ((error = GetIcmpStatistics(&s)) == NO_ERROR) {
            const MIBICMPSTATS* sides[] = {&s.stats.icmpInStats, &s.stats.icmpOutStats};
            IcmpCounters c;
            for (int side = 0; side < 2; ++side) {
                const MIBICMPSTATS& m = *sides[side];
                (side ? c.out : c.in) = {m.dwMsgs,        m.dwErrors,     m.dwDestUnreachs,  m.dwTimeExcds,
                                         m.dwParmProbs,   m.dwSrcQuenchs, m.dwRedirects,     m.dwEchos,
                                         m.dwEchoReps,    m.dwTimestamps, m.dwTimestampReps, m.dwAddrMasks,
                                         m.dwAddrMaskReps};
            }
            reading.values = ObjectsOf(c);
        }
        break;
    }
    case InfoGroup::Ip: {
        call = "GetIpStatistics";
        MIB_IPSTATS s{};
        if ((error = GetIpStatistics(&s)) == NO_ERROR)
            reading.values = ObjectsOf(
                IpCounters{s.dwForwarding,   s.dwDefaultTTL,    s.dwInReceives,      s.dwInHdrErrors,
                           s.dwInAddrErrors, s.dwForwDatagrams, s.dwInUnknownProtos, s.dwInDiscards,
                           s.dwInDelivers,   s.dwOutRequests,   s.dwRoutingDiscards, s.dwOutDiscards,
                           s.dwOutNoRoutes,  s.dwReasmTimeout,  s.dwReasmReqds,      s.dwReasmOks,
                           s.dwReasmFails,   s.dwFragOks,       s.dwFragFails,       s.dwFragCreates});
        break;
    }
    case InfoGroup::Tcp: {
        call = "GetTcpStatistics";
        MIB_TCPSTATS s{};
        if ((error = GetTcpStatistics(&s)) == NO_ERROR)
            reading.values =
                ObjectsOf(TcpCounters{s.dwRtoAlgorithm, s.dwRtoMin, s.dwRtoMax, s.dwMaxConn, s.dwActiveOpens,
                                      s.dwPassiveOpens, s.dwAttemptFails, s.dwEstabResets, s.dwCurrEstab,
                                      s.dwInSegs, s.dwOutSegs, s.dwRetransSegs, s.dwInErrs, s.dwOutRsts});
        break;
    }
    case InfoGroup::Udp: {
        call = "GetUdpStatistics";
        MIB_UDPSTATS s{};
        if ((error = GetUdpStatistics(&s)) == NO_ERROR)
            reading.values =
                ObjectsOf(UdpCounters{s.dwInDatagrams, s.dwNoPorts, s.dwInErrors, s.dwOutDatagrams});
        break;
    }
    }
    if (error == NO_ERROR)
        reading.source = CounterSource::IpHelper;
    else
        reading.ipHelperFailure = IpHelperFailure(call, error);
    return reading;
}

CounterReading CMibCounters::Read(InfoGroup group) const {
    CounterReading reading = ReadFromAgent(group);
    if (reading.source != CounterSource::None) return reading;
    VX_TRACE("CMibCounters::Read() (#%d: %s group through the IP Helper: %s)", __LINE__,
             GroupTable(group).mibName, reading.agentFailure.c_str());
    CounterReading fallback = ReadFromIpHelper(group);
    fallback.agentFailure = std::move(reading.agentFailure);
    return fallback;
}

std::string NoCountersText(const CounterReading& reading) {
    std::string text = reading.agentFailure;
    if (!reading.ipHelperFailure.empty()) text += (text.empty() ? "" : "\r\n") + reading.ipHelperFailure;
    return text;
}

} // namespace icmp
