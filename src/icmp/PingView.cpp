#include "icmp/PingView.h"

#include "resource.h"

#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/TargetInput.h"
#include "platform/FileSystem.h"

using clientframe::kPacketsField;

CPingView::CPingView() : CICMPView(clientframe::kPing, icmp::IcmpMode::Ping) {}

bool CPingView::OnViewCommand(int id) {
    if (id == ID_PING_CONTINUOUS) {
        if (!IsRunning()) {
            m_options.continuous = !m_options.continuous;
            UpdateFieldStates();
        }
        return true;
    }
    return CICMPView::OnViewCommand(id);
}

bool CPingView::HandlesCommand(int id) const {
    switch (id) {
    case ID_PING_CONTINUOUS:
        return true;
    default:
        return CICMPView::HandlesCommand(id);
    }
}

void CPingView::UpdateMenuPopup(HMENU popup) {
    CICMPView::UpdateMenuPopup(popup);
    CheckMenuItem(popup, ID_PING_CONTINUOUS,
                  MF_BYCOMMAND | (m_options.continuous ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(popup, ID_PING_CONTINUOUS, MF_BYCOMMAND | (IsRunning() ? MF_GRAYED : MF_ENABLED));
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
