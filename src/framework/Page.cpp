#include "framework/Page.h"

namespace fw {

bool CPage::Create(HWND parent, const RECT& area, const platform::ISettings& settings) {
    if (!CreateModeless(parent)) return false;
    SetWindowPos(Hwnd(), nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    Load(settings);
    return true;
}

void CPage::Activate() {
    EnableWindow(Hwnd(), TRUE);
    ShowWindow(Hwnd(), SW_SHOW);
    OnActivate();
}

void CPage::Deactivate() {
    ShowWindow(Hwnd(), SW_HIDE);
    EnableWindow(Hwnd(), FALSE);
    OnDeactivate();
}

} // namespace fw
