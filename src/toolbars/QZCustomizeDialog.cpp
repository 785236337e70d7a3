#include "toolbars/QZCustomizeDialog.h"

#include "clientframe/core/ClientKinds.h"
#include "framework/Utf.h"
#include "toolbars/QZFrameBars.h"
#include "toolbars/core/CustomizeRules.h"
#include "ToolbarResources.h"
#include "resource.h"

#include <commctrl.h>

namespace toolbars {

namespace {

void AddListItem(HWND list, int index, const std::string& text, int image, LPARAM data) {
    std::wstring wide = fw::ToWide(text);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = index;
    item.pszText = wide.data();
    item.iImage = image;
    item.lParam = data;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

LPARAM ItemData(HWND list, int index) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    return SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
}

int Selected(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void Select(HWND list, int index) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// "Commands"

CQZCustomizePage00::CQZCustomizePage00(ICustomizeHost& host)
    : fw::CPage(IDD_CUSTOMIZE_COMMANDS), m_host(host) {}

CQZCustomizePage00::~CQZCustomizePage00() {
    if (m_images) ImageList_Destroy(m_images);
}

void CQZCustomizePage00::Load(const platform::ISettings&) {
    HWND category = Item(IDC_CUSTOMIZE_CATEGORY);
    SendMessageW(category, CB_RESETCONTENT, 0, 0);
    for (const std::string& name : Categories(clientframe::ToolbarCatalogue(m_host.BarKind())))
        SendMessageW(category, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fw::ToWide(name).c_str()));
    SendMessageW(category, CB_SETCURSEL, 0, 0);
    if (!m_images) {
        m_images = CreateButtonImages();
        // The list keeps the image list shared; the page destroys it.
        SendMessageW(Item(IDC_CUSTOMIZE_COMMANDS), LVM_SETIMAGELIST, LVSIL_SMALL,
                     reinterpret_cast<LPARAM>(m_images));
    }
    Refill();
}

void CQZCustomizePage00::Refill() {
    if (!Hwnd()) return;
    const std::string category = ItemText(IDC_CUSTOMIZE_CATEGORY);
    HWND list = Item(IDC_CUSTOMIZE_COMMANDS);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    const int kind = m_host.BarKind();
    int index = 0;
    for (const clientframe::ToolItem& item :
         UnplacedItems(clientframe::ToolbarCatalogue(kind), m_host.Bars(), category)) {
        const CommandText text = SplitCommandText(toolbars::ItemText(kind, item.id));
        AddListItem(list, index++, text.shortName, ButtonImage(item.id), item.id);
    }
    ShowDescription();
}

void CQZCustomizePage00::ShowDescription() {
    HWND list = Item(IDC_CUSTOMIZE_COMMANDS);
    const int selected = Selected(list);
    std::string description;
    if (selected >= 0)
        description =
            SplitCommandText(toolbars::ItemText(m_host.BarKind(), static_cast<int>(ItemData(list, selected))))
                .description;
    SetItemText(IDC_CUSTOMIZE_DESCRIPTION, description);
}

bool CQZCustomizePage00::OnCommand(int id, int code, HWND) {
    if (id == IDC_CUSTOMIZE_CATEGORY && code == CBN_SELCHANGE) {
        Refill();
        return true;
    }
    return false;
}

INT_PTR CQZCustomizePage00::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY && lParam) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr->idFrom == IDC_CUSTOMIZE_COMMANDS && hdr->code == LVN_ITEMCHANGED) ShowDescription();
        return FALSE;
    }
    return fw::CPage::DialogProc(msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// "Toolbars"

CQZCustomizePage01::CQZCustomizePage01(ICustomizeHost& host)
    : fw::CPage(IDD_CUSTOMIZE_TOOLBARS), m_host(host) {}

void CQZCustomizePage01::Load(const platform::ISettings&) {
    Refill();
}

void CQZCustomizePage01::Refill(int selectBar) {
    if (!Hwnd()) return;
    HWND list = Item(IDC_CUSTOMIZE_BARS);
    if (!selectBar) selectBar = SelectedBar();
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    int index = 0;
    for (const BarLayout& bar : m_host.Bars())
        AddListItem(list, index++, bar.name, -1, bar.id);
    const int select = IndexOfBar(selectBar);
    if (select >= 0) Select(list, select);
    const bool any = index > 0;
    EnableItem(IDC_CUSTOMIZE_NEW, FirstFreeBarId(m_host.Bars()).has_value());
    for (int id : {IDC_CUSTOMIZE_RENAME, IDC_CUSTOMIZE_DELETE, IDC_CUSTOMIZE_RESET})
        EnableItem(id, any);
}

int CQZCustomizePage01::SelectedBar() const {
    HWND list = Item(IDC_CUSTOMIZE_BARS);
    const int selected = Selected(list);
    return selected >= 0 ? static_cast<int>(ItemData(list, selected)) : 0;
}

int CQZCustomizePage01::IndexOfBar(int barId) const {
    const std::vector<BarLayout>& bars = m_host.Bars();
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i].id == barId) return static_cast<int>(i);
    return -1;
}

bool CQZCustomizePage01::OnCommand(int id, int code, HWND) {
    if (code != BN_CLICKED) return false;
    HWND list = Item(IDC_CUSTOMIZE_BARS);
    std::vector<BarLayout> bars = m_host.Bars();
    const int bar = SelectedBar();
    switch (id) {
    case IDC_CUSTOMIZE_NEW:
        if (const auto added = NewBar(bars)) {
            m_host.ApplyBars(bars);
            Refill(*added);
            SetFocus(list);
            SendMessageW(list, LVM_EDITLABELW, static_cast<WPARAM>(IndexOfBar(*added)), 0);
        }
        return true;
    case IDC_CUSTOMIZE_RENAME:
        if (bar) {
            SetFocus(list);
            SendMessageW(list, LVM_EDITLABELW, static_cast<WPARAM>(IndexOfBar(bar)), 0);
        }
        return true;
    case IDC_CUSTOMIZE_DELETE:
        if (bar && DeleteBar(bars, bar)) m_host.ApplyBars(bars);
        return true;
    case IDC_CUSTOMIZE_RESET:
        if (bar && ResetBar(bars, m_host.BarKind(), bar)) m_host.ApplyBars(bars);
        return true;
    case IDC_CUSTOMIZE_RESET_ALL:
        m_host.ResetAllBars();
        return true;
    default:
        return false;
    }
}

INT_PTR CQZCustomizePage01::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY && lParam) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr->idFrom == IDC_CUSTOMIZE_BARS && hdr->code == LVN_ENDLABELEDITW) {
            const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
            if (info->item.pszText) {
                std::vector<BarLayout> bars = m_host.Bars();
                const int bar = static_cast<int>(ItemData(hdr->hwndFrom, info->item.iItem));
                if (RenameBar(bars, bar, fw::ToUtf8(info->item.pszText))) {
                    m_host.ApplyBars(bars);
                    // The list shows the name as kept, not as typed.
                    SetWindowLongPtrW(Hwnd(), DWLP_MSGRESULT, FALSE);
                    return TRUE;
                }
            }
        }
        return FALSE;
    }
    return fw::CPage::DialogProc(msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// The dialog

CQZCustomizeDialog::CQZCustomizeDialog(ICustomizeHost& host, const platform::ISettings& settings)
    : fw::CDialog(IDD_CUSTOMIZE), m_host(host), m_settings(settings), m_commands(host), m_toolbars(host) {}

bool CQZCustomizeDialog::Open(HWND frame) {
    m_frame = frame;
    if (!Hwnd() && !CreateModeless(frame)) return false;
    RECT client, own;
    GetClientRect(frame, &client);
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    GetWindowRect(Hwnd(), &own);
    const int x = client.left + ((client.right - client.left) - (own.right - own.left)) / 2;
    const int y = client.top + ((client.bottom - client.top) - (own.bottom - own.top)) / 2;
    SetWindowPos(Hwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(Hwnd(), SW_SHOW);
    return true;
}

bool CQZCustomizeDialog::OnInitDialog() {
    HWND tab = Item(IDC_CUSTOMIZE_TAB);
    const wchar_t* names[] = {L"Commands", L"Toolbars"};
    for (int i = 0; i < 2; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(names[i]);
        SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    RECT area;
    GetClientRect(tab, &area);
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(tab, Hwnd(), reinterpret_cast<POINT*>(&area), 2);
    m_commands.Create(Hwnd(), area, m_settings);
    m_toolbars.Create(Hwnd(), area, m_settings);
    ShowPage(0);
    return true;
}

void CQZCustomizeDialog::ShowPage(int index) {
    m_active = index;
    SendMessageW(Item(IDC_CUSTOMIZE_TAB), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    fw::CPage& shown = index == 0 ? static_cast<fw::CPage&>(m_commands) : m_toolbars;
    fw::CPage& hidden = index == 0 ? static_cast<fw::CPage&>(m_toolbars) : m_commands;
    if (hidden.Hwnd()) hidden.Deactivate();
    if (shown.Hwnd()) shown.Activate();
}

void CQZCustomizeDialog::SwitchPage(bool back) {
    constexpr int kPages = 2;
    ShowPage((m_active + (back ? kPages - 1 : 1)) % kPages);
}

void CQZCustomizeDialog::Refresh() {
    m_commands.Refill();
    m_toolbars.Refill();
}

bool CQZCustomizeDialog::PreTranslateMessage(MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000)) {
        SwitchPage((GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return true;
    }
    return fw::CDialog::PreTranslateMessage(msg);
}

bool CQZCustomizeDialog::OnCommand(int id, int, HWND) {
    if (id == IDHELP) {
        if (m_frame) PostMessageW(m_frame, WM_COMMAND, ID_HELP_FINDER, 0);
        return true;
    }
    return false;
}

INT_PTR CQZCustomizeDialog::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY && lParam) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr->idFrom == IDC_CUSTOMIZE_TAB && hdr->code == TCN_SELCHANGE) {
            ShowPage(static_cast<int>(SendMessageW(hdr->hwndFrom, TCM_GETCURSEL, 0, 0)));
            return TRUE;
        }
    }
    return fw::CDialog::DialogProc(msg, wParam, lParam);
}

} // namespace toolbars
