// The local computer's MIB-II counters (ICMP, IP, TCP, UDP groups) for the NetInfo client. They
// are read through the system's MIB-II extension agent (INETMIB1.DLL, loaded at run time, one SNMP
// GET per group); where that library or its query entry point is missing, the query fails, or the
// agent does not serve a group's objects (Wine's agent has no IP group), the group is taken from
// the IP Helper's statistics calls instead.
//
// Threads: one object per view, used on the view's thread only.
#pragma once

#include "framework/UniqueHandle.h"
#include "framework/Win32.h"
#include "icmp/core/NetInfoTables.h"

#include <snmp.h>

#include <string>

namespace icmp {

enum class CounterSource { None, Agent, IpHelper };

struct CounterReading {
    CounterSource source = CounterSource::None;
    ObjectValues values; // every object of the group when source is not None
    // Why the agent gave no answer ("" when it answered), and why the IP Helper gave none ("" when
    // it answered or was not asked).
    std::string agentFailure;
    std::string ipHelperFailure;
};

class CMibCounters {
public:
    // Loads the agent library (by this name: tests name one that does not exist) and starts it.
    // Failures are remembered and traced; Read then falls back.
    explicit CMibCounters(const wchar_t* library = L"INETMIB1.DLL");
    ~CMibCounters();
    CMibCounters(const CMibCounters&) = delete;
    CMibCounters& operator=(const CMibCounters&) = delete;

    // The group's counters: from the agent, else from the IP Helper.
    [[nodiscard]] CounterReading Read(InfoGroup group) const;
    // The agent alone (no fallback); its failure text when it cannot answer.
    [[nodiscard]] CounterReading ReadFromAgent(InfoGroup group) const;
    [[nodiscard]] static CounterReading ReadFromIpHelper(InfoGroup group);

    [[nodiscard]] bool AgentLoaded() const noexcept { return m_query != nullptr; }

private:
    fw::UniqueModule m_library;
    PFNSNMPEXTENSIONINIT m_init = nullptr;
    PFNSNMPEXTENSIONQUERY m_query = nullptr;
    FARPROC m_initEx = nullptr, m_trap = nullptr; // looked up, never called
    HANDLE m_trapEvent = nullptr;                 // the agent's; it is not ours to close
    std::string m_loadFailure;
};

// The text of a reading that has no values: the agent's failure, then the IP Helper's.
[[nodiscard]] std::string NoCountersText(const CounterReading& reading);

} // namespace icmp
