#include "icmp/PingView.h"

#include "app/Vantorix.h"
#include "clientframe/core/TargetInput.h"
#include "framework/Utf.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kHostField = 2001;
constexpr int kTasksField = 2050;
constexpr int kTimeoutField = 2053;
constexpr int kDelayField = 2056;
constexpr int kPacketsField = 2059;
constexpr int kPacketSizeField = 2062;
constexpr int kCmdGo = 33200;
constexpr int kCmdContinuous = 33375;

} // namespace

CPingView::CPingView() : CICMPView(151, icmp::IcmpMode::Ping) {}

void CPingView::ApplySettings(const icmp::PingSettings& s) {
    m_options.resolve = s.resolve;
    m_options.dontFragment = s.dontFragment;
    m_options.gridLines = s.gridLines;
    m_options.continuous = s.continuous;
    m_options.backgroundPriority = s.backgroundPriority;
    m_options.savedTasks = s.tasks;
    SetSpinValue(kTasksField, s.EffectiveTasks());
    SetSpinValue(kTimeoutField, s.timeout);
    SetSpinValue(kDelayField, s.delay);
    SetSpinValue(kPacketsField, s.packets);
    SetSpinValue(kPacketSizeField, s.packetSize);
    m_options.implementation = s.implementation;
    if (s.mode != m_options.mode || (ReportList(1) && ReportList(1)->ColumnCount() == 0)) {
        m_options.mode = s.mode;
        LoadColumns(true);
    }
    if (auto* list = ReportList(1))
        SendMessageW(list->ListHwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES,
                     s.gridLines ? LVS_EX_GRIDLINES : 0);
    UpdateFieldStates();
}

icmp::PingSettings CPingView::SettingsNow() const {
    icmp::PingSettings s;
    s.implementation = m_options.implementation;
    // With ICMP.DLL the field shows the forced 1; the user's choice is the saved value.
    s.tasks = icmp::IsRawSockets(m_options.implementation) ? Tasks() : m_options.savedTasks;
    s.timeout = Timeout();
    s.delay = Delay();
    s.packets = Packets();
    s.packetSize = PacketSize();
    s.resolve = m_options.resolve;
    s.dontFragment = m_options.dontFragment;
    s.gridLines = m_options.gridLines;
    s.continuous = m_options.continuous;
    s.backgroundPriority = m_options.backgroundPriority;
    s.mode = m_options.mode;
    return s;
}

icmp::PingSettings CPingView::CurrentSettings() {
    icmp::PingSettings s = SettingsNow();
    ReadListsFromFields();
    s.hostList = HostList();
    return s;
}

void CPingView::OnInitialUpdate() {
    CICMPView::OnInitialUpdate();
    icmp::PingSettings s;
    if (auto* application = app::AppIfAny()) s = icmp::LoadPingSettings(application->Settings());
    SetHostList(s.hostList);
    UpdateAddressLists(false);
    ApplySettings(s);
    m_loaded = true;
}

void CPingView::ProcessCommandLine(const std::string& commandLine) {
    icmp::PingSettings s = CurrentSettings();
    icmp::ApplyPingCommandLine(commandLine, s);
    ApplySettings(s);
    CICMPView::ProcessCommandLine(commandLine);
    // Started by a command line with Activate: the run begins once the window is up.
    if (ActivateFlag()) PostMessageW(Hwnd(), WM_COMMAND, kCmdGo, 0);
}

void CPingView::Go() {
    if (IsRunning()) return;
    ReadAddressBar();
    if (icmp::IsMyself(AddressFieldText())) {
        SetFieldText(kHostField, "127.0.0.1");
        ReadAddressBar();
    }
    if (!AddressFieldText().empty()) AddHistoryData(AddressFieldText());
    CICMPView::Go();
}

bool CPingView::OnViewCommand(int id) {
    if (id == kCmdContinuous) {
        if (!IsRunning()) {
            m_options.continuous = !m_options.continuous;
            UpdateFieldStates();
        }
        return true;
    }
    return CICMPView::OnViewCommand(id);
}

void CPingView::UpdateMenuPopup(HMENU popup) {
    CICMPView::UpdateMenuPopup(popup);
    CheckMenuItem(popup, kCmdContinuous, MF_BYCOMMAND | (m_options.continuous ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(popup, kCmdContinuous, MF_BYCOMMAND | (IsRunning() ? MF_GRAYED : MF_ENABLED));
}

void CPingView::UpdateFieldStates() {
    CICMPView::UpdateFieldStates();
    if (!Host() || IsRunning()) return;
    for (int id : {kPacketsField, kPacketsField + 2})
        if (HWND field = Host()->FieldWindow(id)) EnableWindow(field, !m_options.continuous);
}

std::vector<std::string> CPingView::HeaderParameterLines() const {
    const auto input = clientframe::ClassifyInput(AddressFieldText(), clientframe::DiskFiles());
    const icmp::HostInput kind = input.form == clientframe::InputForm::File    ? icmp::HostInput::InputFile
                                 : input.form == clientframe::InputForm::Range ? icmp::HostInput::AddressRange
                                                                               : icmp::HostInput::Host;
    return icmp::ParameterLines(icmp::HeaderParameters(SettingsNow(), AddressFieldText(), kind));
}

LRESULT CPingView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY && m_loaded) {
        if (auto* application = app::AppIfAny())
            icmp::SavePingSettings(application->Settings(), CurrentSettings());
    }
    return CICMPView::WindowProc(message, wParam, lParam);
}
