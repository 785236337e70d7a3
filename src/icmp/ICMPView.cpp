// The ICMP view base: the run, its engine and the echo tasks. Rows, columns, lookups, commands and
// results files are in ICMPViewList.cpp.
#include "icmp/ICMPView.h"

#include "icmp/EngineMessages.h"
#include "clientframe/ViewMessages.h"
#include "framework/SystemTime.h"
#include "framework/Utf.h"
#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/TargetInput.h"
#include "icmp/core/EchoReply.h"
#include "icmp/core/ReplyTexts.h"
#include "platform/Text.h"

#include <ipexport.h>

#include <algorithm>
#include <cstring>

namespace icmp {

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerMs = 50;
constexpr int kPingTtl = 64;

std::string Dotted(const uint8_t* b) {
    return platform::Format("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
}

} // namespace

CICMPView::CICMPView(int kind, IcmpMode mode) : CSDIView(kind), m_mode(mode) {
    SetLookupSpansQueries(true);
    SetClearOutputOnGo(true);
}

CICMPView::~CICMPView() {
    Destroy();
}

int CICMPView::Tasks() const {
    return SpinValue(clientframe::kTasksField);
}
int CICMPView::Timeout() const {
    return SpinValue(clientframe::kTimeoutField);
}
int CICMPView::Delay() const {
    return SpinValue(clientframe::kDelayField);
}
int CICMPView::Packets() const {
    return SpinValue(clientframe::kPacketsField);
}
int CICMPView::PacketSize() const {
    return SpinValue(clientframe::kPacketSizeField);
}
int CICMPView::StartHop() const {
    return m_mode == IcmpMode::TraceRoute ? SpinValue(clientframe::kStartHopField) : 1;
}
int CICMPView::EndHop() const {
    return m_mode == IcmpMode::TraceRoute ? SpinValue(clientframe::kEndHopField) : 30;
}

// ---------------------------------------------------------------------------------------------
// Run

void CICMPView::Go() {
    if (IsRunning() || m_lookupOutsideRun) return;
    // The values the engine is made with: a number typed but not confirmed counts.
    const int focused = GetFocusedControl();
    if (focused >= clientframe::kTasksField && focused <= clientframe::kEndHopField)
        OnSpinFieldChange(focused, true);
    ReadAddressBar();
    if (IsMyself(AddressFieldText())) {
        SetFieldText(clientframe::kHostField, "127.0.0.1");
        ReadAddressBar();
    }
    if (!AddressFieldText().empty()) AddHistoryData(AddressFieldText());
    if (!ICMPStartup()) return;
    if (!SetTimer(Hwnd(), kTimerId, kTimerMs, nullptr)) {
        ShowError("Cannot start a timeout timer");
        ICMPShutdown();
        return;
    }
    m_timerRunning = true;
    // Rows are identified by task keys, which start again at 0: old rows go.
    if (auto* list = ReportList(1)) list->DeleteAllRows();
    m_rowKeys.clear();
    m_runActive = true;
    CSDIView::Go();
}

void CICMPView::Stop() {
    m_finishPosted = false;
    // What the last echoes showed is shown before the run's end says more.
    FlushDisplay();
    CSDIView::Stop();
    if (m_lookupOutsideRun && !m_runActive) {
        // The double-clicked row's lookup has ended: its task goes.
        m_lookupOutsideRun = false;
        m_tasks.clear();
        m_resolveQueue.clear();
        m_activeTasks = 0;
        // The base has just enabled every field; Tasks (ICMP.DLL) and Packets (Continuous) follow
        // their options again, or what is typed there would be ignored.
        if (!m_viewDestroying) UpdateFieldStates();
        return;
    }
    if (IsRunning() || !m_runActive) return; // the run goes on, or there was none
    m_runActive = false;
    if (!m_viewDestroying) WriteRunEndResults();
    ICMPShutdown();
    if (!m_viewDestroying) {
        FlushDisplay();
        UpdateFieldStates();
    }
}

bool CICMPView::ICMPStartup() {
    m_tasksCreated = 0;
    m_activeTasks = 0;
    m_stop = false;
    m_hostPassStarted = false;
    m_totals = RunTotals{};
    m_cacheName.clear();
    m_cacheAddress.clear();
    m_endHop = EndHop();
    m_tasks.clear();
    m_slotKeys.clear();
    m_activeKeys.clear();
    m_resolveQueue.clear();
    m_deferredStart.clear();
    m_sendQueue.clear();

    // The clock source is fixed for the whole run: a change of the diagnostics switch applies
    // from the next run on, never to echoes already in flight.
    m_clock = fw::CurrentClockSource();
    EngineParameters p;
    p.clock = m_clock;
    p.view = Hwnd();
    p.clientIndex = Host() ? Host()->ClientIndex() : 1;
    p.implementation = m_options.implementation;
    p.mode = m_mode == IcmpMode::TraceRoute ? EngineMode::TraceRoute : EngineMode::Ping;
    p.timeoutSeconds = Timeout();
    p.dataLength = PacketSize();
    p.dataFiller = Settings().GetString("Settings", "ICMP Data Filler", "0xAA");
    p.dontFragment = m_options.dontFragment;
    // The engine outlives the run: its thread, window and socket are made once for the view (the
    // start of a thread and its window was most of a short trace's time). Only another transport
    // needs another engine.
    if (m_engine && m_engine->Implementation() != p.implementation) RetireEngine();
    if (!m_engine) {
        auto engine = std::make_unique<CICMPThread>(p);
        if (!engine->Start(THREAD_PRIORITY_NORMAL)) {
            ShowError("Unable to start ICMP thread");
            return false;
        }
        m_engine = std::move(engine);
    }
    m_engine->SetPriority(m_options.backgroundPriority ? THREAD_PRIORITY_LOWEST
                                                       : THREAD_PRIORITY_TIME_CRITICAL);
    m_run = m_engine->BeginRun(p);
    if (m_run == 0) {
        RetireEngine();
        ShowError("Unable to start ICMP thread");
        return false;
    }
    ShowSummary();
    FlushDisplay(); // the last run's figures go at once
    return true;
}

void CICMPView::RetireEngine() {
    if (!m_engine) return;
    m_engine->PostQuit();
    m_finishedEngines.push_back(std::move(m_engine));
    m_run = 0;
}

void CICMPView::ICMPShutdown() {
    m_totals.allTimes.clear();
    m_resolveQueue.clear();
    m_deferredStart.clear();
    CancelLookup();
    // The engine stays for the next run; what it still has of this one is dropped.
    if (m_engine) m_engine->EndRun();
    m_run = 0;
    CollectEngines(false);
    if (m_timerRunning) KillTimer(Hwnd(), kTimerId);
    m_timerRunning = false;
    m_tasks.clear();
    m_slotKeys.clear();
    m_activeKeys.clear();
}

void CICMPView::CollectEngines(bool wait) {
    // An engine blocked in IcmpSendEcho ends only after its time-out; it is collected later.
    for (bool ended = true; ended;) {
        ended = false;
        for (auto it = m_finishedEngines.begin(); it != m_finishedEngines.end();) {
            if ((*it)->WaitEnded(wait ? INFINITE : 50)) {
                it = m_finishedEngines.erase(it);
                ended = true;
            } else {
                ++it;
            }
        }
    }
}

bool CICMPView::OnPrepareNextQuery(bool first) {
    if (first) m_hostPassStarted = false;
    while (!m_stop) {
        const uint32_t limit = IsRawSockets(m_options.implementation) ? static_cast<uint32_t>(Tasks()) : 1u;
        if (m_activeTasks >= limit) return true;
        std::string host;
        if (m_mode == IcmpMode::Ping || !m_hostPassStarted) {
            const bool firstPass = !m_hostPassStarted;
            m_hostPassStarted = true;
            if (CSDIView::OnPrepareNextQuery(firstPass))
                host = CurrentTarget().host;
            else
                m_stop = true;
        }
        if (m_mode == IcmpMode::TraceRoute &&
            m_tasksCreated + static_cast<uint32_t>(StartHop()) > static_cast<uint32_t>(m_endHop)) {
            // Said once: a run whose first hop lies beyond its last would end without a word.
            if (m_tasksCreated == 0)
                ShowError(platform::Format("Start Hop %d is beyond End Hop %d: there is no hop to trace.",
                                           StartHop(), m_endHop));
            m_stop = true;
        }
        if (m_stop) break;
        if (m_mode == IcmpMode::TraceRoute && host.empty()) host = CurrentTarget().host;

        Task& task = CreateTask();
        if (clientframe::ParseDottedAddress(host)) {
            task.address = host;
            if (m_mode == IcmpMode::Ping) PrepareLookup(task);
            StartTask(task);
        } else {
            task.hostName = host;
            PrepareLookup(task);
            if (task.resolving) {
                m_deferredStart.insert(task.key);
                if (m_mode == IcmpMode::TraceRoute) return true;
            } else {
                StartTask(task);
            }
        }
    }
    return m_activeTasks > 0;
}

// ---------------------------------------------------------------------------------------------
// Tasks

CICMPView::Task* CICMPView::FindTask(uint32_t key) {
    auto it = m_tasks.find(key);
    return it == m_tasks.end() ? nullptr : &it->second;
}

CICMPView::Task* CICMPView::FindTaskBySlot(uint32_t slot) {
    // Keys grow without bound in a continuous run; the engine knows only their low 16 bits.
    auto it = m_slotKeys.find(SequenceOf(slot));
    return it == m_slotKeys.end() ? nullptr : FindTask(it->second);
}

CICMPView::Task& CICMPView::CreateTask() {
    const uint32_t key = m_tasksCreated++;
    Task& task = m_tasks[key];
    task.key = key;
    task.row = key;
    task.active = true;
    m_slotKeys[SequenceOf(key)] = key;
    m_activeKeys.insert(key);
    ++m_activeTasks;
    return task;
}

TaskState CICMPView::StateOf(const Task& task) const {
    TaskState s;
    s.mode = m_mode;
    s.view = m_options.mode;
    s.multipleHosts = SeveralHosts();
    s.sent = task.sent;
    s.received = task.received;
    s.tasksCreated = m_tasksCreated;
    s.packets = static_cast<uint32_t>(Packets());
    return s;
}

int CICMPView::NumberOf(const Task& task) const {
    return m_mode == IcmpMode::TraceRoute ? StartHop() + static_cast<int>(task.key)
                                          : static_cast<int>(task.key) + 1;
}

void CICMPView::StartTask(Task& taskIn) {
    Task* task = &taskIn;
    if (!task->active) return;
    if (task->endPending) {
        EndTask(*task);
        return;
    }
    if (task->address == kUnavailable) {
        EnsureRow(task->key);
        SetCell(task->key, kColNumber, std::to_string(NumberOf(*task)));
        SetCell(task->key, kColAddress, task->address);
        SetCell(task->key, kColHostname, task->hostName);
        EndTask(*task);
        return;
    }
    const TaskState state = StateOf(*task);
    if (IsTaskFinished(state) && !(m_options.continuous && m_mode == IcmpMode::Ping)) {
        EndTask(*task);
        return;
    }
    if (NextEchoInNewRow(state)) {
        const std::string address = task->address, hostName = task->hostName;
        const uint32_t oldKey = task->key;
        Task& next = CreateTask(); // may move nothing: std::map keeps its elements in place
        next.address = address;
        next.hostName = hostName;
        if (Task* old = FindTask(oldKey)) EndTask(*old);
        if (next.hostName.empty()) PrepareLookup(next);
        task = &next;
    }
    if (m_mode == IcmpMode::Ping) {
        EnsureRow(task->key);
        SetCell(task->key, kColNumber, std::to_string(NumberOf(*task)));
        SetCell(task->key, kColAddress, task->address);
        if (m_options.resolve) SetCell(task->key, kColHostname, task->hostName);
    }
    if (SendsAtOnce(Delay(), task->sent, SeveralHosts(), task->key)) {
        QueueSendEcho(task->key);
        return;
    }
    ShowStatus(platform::Format("Waiting for %d ms", Delay()));
    task->delayStart = fw::ProgramClock(m_clock);
    task->delayPending = true;
}

void CICMPView::EndTask(Task& task) {
    if (!task.active) return;
    if (task.resolving) {
        task.endPending = true;
        return;
    }
    task.active = false;
    task.endPending = false;
    task.delayPending = false;
    task.awaitingReply = false;
    m_activeKeys.erase(task.key);
    if (m_activeTasks > 0) --m_activeTasks;
    // One Stop refills every free place: tasks that end together need one message, not one each.
    if (!m_finishPosted) m_finishPosted = msg::PostQueryFinished(Hwnd());
}

void CICMPView::QueueSendEcho(uint32_t key) {
    m_sendQueue.push_back(key);
    // Echoes due together leave back to back, in one message.
    if (!m_sendEchoPosted) m_sendEchoPosted = engine_msg::PostSendEcho(Hwnd(), key);
}

void CICMPView::OnSendEchoes() {
    m_sendEchoPosted = false;
    std::vector<uint32_t> keys;
    keys.swap(m_sendQueue);
    for (uint32_t key : keys)
        OnICMPSendEcho(key);
}

void CICMPView::ShowStatus(std::string text) {
    // Shown at the next tick: a sweep would otherwise repaint the status bar at every echo.
    m_status = std::move(text);
    m_statusDirty = true;
}

void CICMPView::FlushDisplay() {
    if (m_statusDirty) SetStatusText(m_status);
    m_statusDirty = false;
    if (m_summaryDirty && m_summary) SetWindowTextW(m_summary, fw::ToWide(SummaryText()).c_str());
    m_summaryDirty = false;
}

void CICMPView::OnICMPSendEcho(uint32_t key) {
    Task* task = m_runActive ? FindTask(key) : nullptr;
    if (!task || !task->active || !m_engine) return;
    task->delayPending = false;
    CountEchoSent(*task, m_totals);
    ICMPStatistics(*task);
    // A TraceRoute hop that has answered shows its router, while its echoes still go to the
    // destination: the destination stays as it was set from the first address.
    if (m_mode == IcmpMode::Ping || task->received == 0)
        if (auto a = clientframe::ParseDottedAddress(task->address)) task->destination = AddressBytes(*a);
    m_engine->PostStart(key);
}

void CICMPView::ICMPTimeout(Task& task) {
    if (!m_runActive || !task.active) return;
    task.awaitingReply = false;
    if (m_mode == IcmpMode::TraceRoute) {
        if (NumberOf(task) > m_endHop) {
            DeleteRowOf(task.key);
            RemoveStatistics(task, m_totals);
            EndTask(task);
            return;
        }
        EnsureRow(task.key);
        SetCell(task.key, kColNumber, std::to_string(NumberOf(task)));
    }
    if (task.messageType.empty()) {
        task.messageType = kRequestTimedOut;
        SetCell(task.key, kColMessageType, task.messageType);
    }
    ICMPStatistics(task);
    StartTask(task);
}

void CICMPView::ICMPStatistics(Task& task) {
    if (m_options.mode == ViewMode::Advanced) {
        SetCell(task.key, kColPackets, PacketsCell(task));
        SetCell(task.key, kColLoss, LossCell(task));
    }
    ShowSummary();
}

void CICMPView::OnTimer() {
    FlushDisplay();
    if (!m_runActive) return;
    const uint32_t now = fw::ProgramClock(m_clock);
    const uint32_t delayUnits = static_cast<uint32_t>(Delay()) * 10u;
    const uint32_t timeoutUnits = static_cast<uint32_t>(Timeout()) * 10000u;
    // A copy: a time-out may end tasks and start new ones.
    const std::vector<uint32_t> keys(m_activeKeys.begin(), m_activeKeys.end());
    for (uint32_t key : keys) {
        Task* task = FindTask(key);
        if (!task || !task->active) continue;
        if (task->delayPending) {
            if (now - task->delayStart > delayUnits) {
                task->delayPending = false;
                QueueSendEcho(key);
            }
        } else if (task->awaitingReply && now - task->sendTime > timeoutUnits) {
            ICMPTimeout(*task);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The engine's messages

bool CICMPView::IsCurrentEngine(const CICMPThread* engine) const {
    return m_engine && engine == m_engine.get();
}

LRESULT CICMPView::OnICMPThreadError(const CICMPThread* engine, const std::string* text) {
    if (!IsCurrentEngine(engine) || !text) return 1;
    ShowError(*text);
    OnCommand(33201); // the stop request
    return 0;
}

LRESULT CICMPView::OnICMPThreadGetData(ICMPEchoRecord& r) {
    Task* task = FindTask(r.slot);
    if (!task || !task->active) return 1;
    r.address = sockaddr_in{};
    r.address.sin_family = AF_INET;
    std::memcpy(&r.address.sin_addr, task->destination.data(), 4);
    r.ttl = m_mode == IcmpMode::TraceRoute ? NumberOf(*task) : kPingTtl;
    r.sequence = task->key;
    r.identifierLow = task->sendCounter;
    return 0;
}

LRESULT CICMPView::OnICMPThreadSend(ICMPEchoRecord& r) {
    Task* task = FindTask(r.slot);
    if (!task || !task->active) return 1;
    ShowStatus(SentStatusText(m_mode, task->address, NumberOf(*task), SeveralHosts(), task->sent, Packets()));
    task->awaitingReply = true;
    task->sendTime = fw::ProgramClock(m_clock);
    return 0;
}

LRESULT CICMPView::OnICMPThreadReceive(ICMPEchoRecord& r) {
    Task* task = FindTaskBySlot(r.slot);
    if (!task || !task->active) return 0;
    if (task->endPending) {
        EndTask(*task);
        return 0;
    }
    // Only an echo that is out can be answered: a duplicate or a reply after its time-out is
    // not counted a second time.
    if (!task->awaitingReply) return 0;
    if (r.result == 0) {
        ICMPTimeout(*task);
        return 0;
    }
    if (!IsSequenceOf(task->key, r.sequence)) return 0;

    const bool raw = IsRawSockets(m_options.implementation);
    const bool received = r.size > 0 && r.data;
    IcmpDatagram datagram{};
    const ICMP_ECHO_REPLY* reply = nullptr;
    uint32_t type = 0;
    if (received && raw) {
        const ParsedDatagram parsed = ParseIcmpDatagram(
            std::span<const uint8_t>(static_cast<const uint8_t*>(r.data), static_cast<size_t>(r.size)));
        if (parsed.status != ReplyStatus::Matched) return 0;
        datagram = parsed.datagram;
        type = datagram.type;
    } else if (received) {
        reply = static_cast<const ICMP_ECHO_REPLY*>(r.data);
        type = reply->Status;
    }
    if (received && SeveralHosts() && type != 0) {
        // Several hosts: only echo replies count. An error message leaves the echo outstanding
        // until its time-out, which then shows it as unanswered; ending the task on the error
        // would leave its row without any message.
        return 0;
    }
    if (!received) {
        task->awaitingReply = false;
        if (m_mode == IcmpMode::TraceRoute) {
            if (NumberOf(*task) > m_endHop) {
                DeleteRowOf(task->key);
                RemoveStatistics(*task, m_totals);
                EndTask(*task);
                return 0;
            }
            EnsureRow(task->key);
            SetCell(task->key, kColNumber, std::to_string(NumberOf(*task)));
        }
        task->messageType =
            raw ? GetSocketError(r.result) : GetICMPDLLReplyType(static_cast<uint32_t>(r.result));
        SetCell(task->key, kColMessageType, task->messageType);
        ICMPStatistics(*task);
        StartTask(*task);
        return 0;
    }

    if (!CountReply(*task, m_totals, r.elapsed)) return 0;
    if (m_mode == IcmpMode::TraceRoute) {
        const int hop = NumberOf(*task);
        if (type == 0 && hop < m_endHop) {
            m_endHop = hop;
            for (auto& [key, other] : m_tasks) {
                if (NumberOf(other) <= m_endHop) continue;
                DeleteRowOf(key);
                RemoveStatistics(other, m_totals);
                EndTask(other);
            }
        }
        EnsureRow(task->key);
        SetCell(task->key, kColNumber, std::to_string(hop));
    }
    uint8_t source[4] = {};
    if (raw)
        std::memcpy(source, datagram.source.data(), 4);
    else
        std::memcpy(source, &reply->Address, 4);
    task->address = Dotted(source);
    SetCell(task->key, kColAddress, task->address);
    if (task->hostName.empty()) PrepareLookup(*task);
    if (m_options.resolve) SetCell(task->key, kColHostname, task->hostName);
    if (task->messageType.empty() || task->messageType == kRequestTimedOut) {
        task->messageType = raw ? GetICMPReplyType(datagram.type, datagram.code) : GetICMPDLLReplyType(type);
        SetCell(task->key, kColMessageType, task->messageType);
    }
    task->ttlText = std::to_string(raw ? datagram.ttl : reply->Options.Ttl);
    SetCell(task->key, kColTtl, task->ttlText);
    SetCell(task->key, kColTime, FormatTime(r.elapsed));
    if (m_options.mode == ViewMode::Advanced) SetCell(task->key, kColMinAvgMax, MinAvgMaxCell(*task));
    ICMPStatistics(*task);
    StartTask(*task);
    return 0;
}

LRESULT CICMPView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case engine_msg::Error:
        return OnICMPThreadError(engine_msg::ErrorMessage::Engine(lParam),
                                 engine_msg::ErrorMessage::Data(wParam));
    case engine_msg::Verify: {
        const uint32_t* run = engine_msg::VerifyMessage::Data(wParam);
        return IsCurrentEngine(engine_msg::VerifyMessage::Engine(lParam)) && m_runActive && run &&
                       *run == m_run
                   ? 0
                   : 1;
    }
    case engine_msg::GetData:
    case engine_msg::EchoLeaving:
    case engine_msg::Receive: {
        // The three carry the same record; GetDataMessage reads any of them.
        ICMPEchoRecord* record = engine_msg::GetDataMessage::Data(wParam);
        if (!IsCurrentEngine(engine_msg::GetDataMessage::Engine(lParam)) || !record || !m_runActive ||
            record->run != m_run)
            return 1;
        if (message == engine_msg::GetData) return OnICMPThreadGetData(*record);
        if (message == engine_msg::EchoLeaving) return OnICMPThreadSend(*record);
        return OnICMPThreadReceive(*record);
    }
    case engine_msg::GetDataBatch:
    case engine_msg::EchoLeavingBatch: {
        auto* records = engine_msg::GetDataBatchMessage::Data(wParam);
        if (!IsCurrentEngine(engine_msg::GetDataBatchMessage::Engine(lParam)) || !records) return 1;
        for (ICMPEchoRecord& record : *records) {
            if (!m_runActive || record.run != m_run) {
                record.run = 0;
                continue;
            }
            const LRESULT answer =
                message == engine_msg::GetDataBatch ? OnICMPThreadGetData(record) : OnICMPThreadSend(record);
            if (answer != 0) record.run = 0; // this echo is not wanted
        }
        return 0;
    }
    case engine_msg::ReceiveBatch: {
        const auto* records = engine_msg::ReceiveBatchMessage::Data(wParam);
        if (!IsCurrentEngine(engine_msg::ReceiveBatchMessage::Engine(lParam)) || !records) return 1;
        // A record is taken while its run is the one in progress: an answer early in the batch
        // may end the run, and the rest are then an ended run's.
        for (const ICMPEchoRecord& record : *records) {
            if (!m_runActive || record.run != m_run) continue;
            ICMPEchoRecord r = record;
            OnICMPThreadReceive(r);
        }
        return 0;
    }
    case engine_msg::SendEcho:
        OnSendEchoes();
        return 0;
    case WM_TIMER:
        if (wParam == kTimerId) OnTimer();
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        auto* list = ReportList(1);
        if (header && list && header->hwndFrom == list->ListHwnd()) {
            if (header->code == static_cast<UINT>(NM_RCLICK)) {
                OnListRightClick();
                return 0;
            }
            if (header->code == static_cast<UINT>(NM_DBLCLK)) {
                OnListDoubleClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
                return 0;
            }
        }
        return CSDIView::WindowProc(message, wParam, lParam);
    }
    case WM_DESTROY: {
        m_viewDestroying = true;
        if (m_settingsLoaded) {
            SaveIcmpSettings(Settings(), m_mode, CurrentSettings());
        }
        SaveColumns(ColumnsMaximized());
        LRESULT result = CSDIView::WindowProc(message, wParam, lParam);
        // Engines still running are ended now, however long their last echo takes.
        RetireEngine();
        for (auto& engine : m_finishedEngines)
            engine->PostQuit();
        CollectEngines(true);
        return result;
    }
    default:
        return CSDIView::WindowProc(message, wParam, lParam);
    }
}

} // namespace icmp
