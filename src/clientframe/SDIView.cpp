// The view base: creation, message dispatch, output panes and their layout, settings, title,
// errors, history and the asynchronous lookups. The run cycle is in SDIViewRun.cpp, the address
// bar in SDIViewFields.cpp.
#include "clientframe/SDIView.h"

#include "clientframe/ViewMessages.h"
#include "platform/GeneralSettings.h"
#include "platform/SocketErrors.h"
#include "clientframe/FindDlg.h"
#include "clientframe/PrintJob.h"
#include "clientframe/PrintPreview.h"
#include "clientframe/PrinterSetup.h"
#include "clientframe/MessageWindow.h"
#include "clientframe/core/ClientKinds.h"
#include "clientframe/core/HistoryText.h"
#include "clientframe/core/ViewCommands.h"
#include "framework/Controls.h"
#include "framework/Utf.h"
#include "platform/Trace.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>

namespace clientframe {

namespace {

constexpr wchar_t kViewClass[] = L"VantorixView";
constexpr int kContextMenu = 204;
constexpr int kTextLeftMargin = 4;
constexpr int kTextTopMargin = 2;

bool IsVisible(HWND hwnd) {
    return hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE);
}

} // namespace

CSDIView::CSDIView(int kind) : m_kind(kind) {}

CSDIView::~CSDIView() {
    // The window goes while the members it uses still exist.
    Destroy();
}

bool CSDIView::Create(IViewHost& host, HWND parent, int id) {
    m_host = &host;
    m_addressFilter = platform::settings::Read(Settings(), platform::settings::kAddressFilter) != 0;
    m_horizontalScrollBar =
        platform::settings::Read(Settings(), platform::settings::kHorizontalScrollBar) != 0;
    if (const ClientKind* kind = FindClientKind(m_kind))
        m_fontSetting =
            Settings().GetString(kind->name, platform::settings::kFontKey, std::string(kDefaultFontSetting));
    if (!RegisterWindowClass(kViewClass, 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)))
        return false;
    return CreateEx(0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void CSDIView::OnInitialUpdate() {
    if (m_host) m_host->FollowFocus();
}

// ---------------------------------------------------------------------------------------------
// Panes

bool CSDIView::CreateOutputPanes() {
    return CreateTextPane();
}

bool CSDIView::CreateTextPane() {
    if (m_textPane) return true;
    auto pane = std::make_unique<CMyRichEditCtrl>();
    if (!pane->Create(Hwnd(), kTextPaneId, m_horizontalScrollBar)) return false;
    m_textPane = std::move(pane);
    ApplyFont();
    return true;
}

bool CSDIView::CreateSecondText() {
    if (m_secondText) return true;
    auto pane = std::make_unique<CMyRichEditCtrl>();
    if (!pane->Create(Hwnd(), kSecondTextId, m_horizontalScrollBar)) return false;
    ShowWindow(pane->Hwnd(), SW_HIDE);
    m_secondText = std::move(pane);
    ApplyFont();
    return true;
}

CReportList* CSDIView::CreateReportList(int which) {
    auto& slot = which == 2 ? m_list2 : m_list1;
    if (!slot) {
        auto list = std::make_unique<CReportList>();
        if (!list->Create(Hwnd(), which == 2 ? kReportList2Id : kReportList1Id)) return nullptr;
        slot = std::move(list);
    }
    RECT rc;
    GetClientRect(Hwnd(), &rc);
    LayoutPanes(rc.right, rc.bottom);
    return slot.get();
}

bool CSDIView::CreateStatusPane() {
    if (m_statusPane) return true;
    m_statusPane = CreateWindowExW(
        0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 0, 0, Hwnd(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusPaneId)), GetModuleHandleW(nullptr), nullptr);
    if (!m_statusPane) return false;
    SendMessageW(m_statusPane, WM_SETFONT, reinterpret_cast<WPARAM>(fw::DefaultGuiFont()), FALSE);
    return true;
}

bool CSDIView::FrameMaximized() const {
    HWND frame = m_host ? m_host->FrameWindow() : nullptr;
    return frame && IsZoomed(frame);
}

bool CSDIView::TakeFrameState() {
    m_columnsMaximized = FrameMaximized();
    return m_columnsMaximized;
}

void CSDIView::SetStatusPaneText(std::string_view text) {
    if (m_statusPane) SetWindowTextW(m_statusPane, fw::ToWide(text).c_str());
}

void CSDIView::LayoutPanes(int width, int height) {
    int bottom = height;
    if (IsVisible(m_statusPane)) {
        int h = fw::MeasureText(fw::DefaultGuiFont(), "Ag").cy + 4;
        bottom = std::max(0, height - h);
        MoveWindow(m_statusPane, kTextLeftMargin, bottom + 2, std::max(0, width - kTextLeftMargin), h - 2,
                   TRUE);
    }
    for (CMyRichEditCtrl* pane : {m_textPane.get(), m_secondText.get()}) {
        if (!pane || !pane->Hwnd()) continue;
        MoveWindow(pane->Hwnd(), 0, 0, width, bottom, TRUE);
        pane->SetTextMargins(kTextLeftMargin, kTextTopMargin);
    }
    for (CReportList* list : {m_list1.get(), m_list2.get()})
        if (list && list->Hwnd()) MoveWindow(list->Hwnd(), 0, 0, width, bottom, TRUE);
}

void CSDIView::OnSize(int width, int height) {
    LayoutPanes(width, height);
    // A minimized frame is neither state: its widths wait for the state it comes back in.
    HWND frame = m_host ? m_host->FrameWindow() : nullptr;
    if (!frame || IsIconic(frame)) return;
    const bool maximized = FrameMaximized();
    if (maximized == m_columnsMaximized) return;
    const bool was = m_columnsMaximized;
    m_columnsMaximized = maximized;
    OnMaximizedChanged(was);
}

void CSDIView::AppendText(CMyRichEditCtrl& control, std::string_view text) {
    control.AppendText(text);
}

void CSDIView::AppendOutput(std::string_view text) {
    if (m_textPane) AppendText(*m_textPane, text);
}

void CSDIView::EnableOutput(bool enable) {
    if (enable) SetStatusText("");
    if (m_textPane) m_textPane->Enable(enable);
    if (m_secondText) m_secondText->Enable(enable);
}

void CSDIView::SetStatusText(std::string_view text) {
    if (m_host) m_host->SetStatusText(text);
}

// ---------------------------------------------------------------------------------------------
// Settings, printer, title

void CSDIView::RunInBackground() {
    OnUpdateSettings();
}

void CSDIView::OnUpdateSettings() {
    m_addressFilter = platform::settings::Read(Settings(), platform::settings::kAddressFilter) != 0;
    m_horizontalScrollBar =
        platform::settings::Read(Settings(), platform::settings::kHorizontalScrollBar) != 0;
    for (CMyRichEditCtrl* pane : {m_textPane.get(), m_secondText.get()})
        if (pane) pane->SetHorizontalScroll(m_horizontalScrollBar);
}

void CSDIView::OnChangePrinter() {
    m_pageSize.reset();
}

SIZE CSDIView::PageSize() const {
    if (m_pageSize) return *m_pageSize;
    SIZE size{12240, 15840}; // 8.5 x 11 inches when there is no printer
    CPrinterSetup* printer = m_host ? m_host->Printer() : nullptr;
    if (HDC dc = printer ? printer->CreatePrinterDC() : nullptr) {
        const PrinterPage page = CPrinterSetup::PageOf(dc);
        if (page.dpiX > 0 && page.dpiY > 0 && page.physicalWidth > 0 && page.physicalHeight > 0)
            size = {MulDiv(page.physicalWidth, 1440, page.dpiX),
                    MulDiv(page.physicalHeight, 1440, page.dpiY)};
        DeleteDC(dc);
    }
    m_pageSize = size;
    return size;
}

std::string CSDIView::AddressText() const {
    return NormaliseHistoryText(m_addressText);
}

void CSDIView::UpdateTitle() {
    if (!m_host) return;
    m_host->SetTitle(FrameTitle(m_kind, AddressText()));
}

// ---------------------------------------------------------------------------------------------
// Errors, history, main window

void CSDIView::ShowError(std::string_view text) {
    if (m_runInBackground || m_silentErrors || IsMultiTarget()) {
        if (m_textPane) {
            AppendOutput(std::string(text) + "\r\n");
            return;
        }
    }
    if (!ShowMessageWindow(m_host ? m_host->FrameWindow() : Hwnd(), text))
        VX_TRACE("CSDIView::ShowError() (#%d: Internal Error)", __LINE__);
}

void CSDIView::AddHistoryData(std::string_view text) const {
    if (m_host) m_host->AddHistory(NormaliseHistoryText(text));
}

std::string CSDIView::GetHistoryData(int position) const {
    if (position < 0 || !m_host) return {};
    return m_host->HistoryEntry(position).value_or(std::string());
}

bool CSDIView::WriteFileHeader(HANDLE, std::string_view) {
    return true;
}

// ---------------------------------------------------------------------------------------------
// Asynchronous lookups

int CSDIView::GetHostByName(const std::string& name) {
    m_lookupStartError = 0;
    if (ParseDottedAddress(name)) return 1;
    m_lookupStartError = m_lookup.StartHostByName(Hwnd(), msg::HostByName, name);
    return m_lookupStartError == 0 ? 0 : 1;
}

int CSDIView::GetHostByAddr(uint32_t addressNetworkOrder) {
    m_lookupStartError = 0;
    if (addressNetworkOrder == INADDR_NONE) return 1;
    m_lookupStartError = m_lookup.StartHostByAddr(Hwnd(), msg::HostByAddr, addressNetworkOrder);
    return m_lookupStartError == 0 ? 0 : 1;
}

int CSDIView::GetServByPort(int port, const char* protocol) {
    m_lookupStartError = m_lookup.StartServByPort(Hwnd(), msg::ServByPort, port, protocol);
    return m_lookupStartError == 0 ? 0 : 1;
}

void CSDIView::OnLookupReply(CAsyncLookup::Kind kind, HANDLE handle, LPARAM lParam) {
    if (!m_lookup.TakeReply(kind, handle)) return; // a cancelled or replaced lookup's late reply
    int error = WSAGETASYNCERROR(lParam);
    const char* data = error ? nullptr : m_lookup.Result();
    switch (kind) {
    case CAsyncLookup::Kind::HostByName:
        OnHostByName(reinterpret_cast<const hostent*>(data), error);
        break;
    case CAsyncLookup::Kind::HostByAddr:
        OnHostByAddr(reinterpret_cast<const hostent*>(data), error);
        break;
    case CAsyncLookup::Kind::ServByPort:
        OnServByPort(reinterpret_cast<const servent*>(data), error);
        break;
    }
}

void CSDIView::OnHostByName(const hostent*, int error) {
    if (error) ShowError(platform::SocketErrorReport("WSAAsyncGetHostByName", error));
}

void CSDIView::OnHostByAddr(const hostent*, int error) {
    if (error) ShowError(platform::SocketErrorReport("WSAAsyncGetHostByAddr", error));
}

void CSDIView::OnServByPort(const servent*, int error) {
    if (error) ShowError(platform::SocketErrorReport("WSAAsyncGetServByPort", error));
}

// ---------------------------------------------------------------------------------------------
// Messages

void CSDIView::OnContextMenu(POINT screen) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kContextMenu));
    if (!menu) return;
    if (HMENU popup = GetSubMenu(menu, 0)) {
        HWND owner = m_host && m_host->FrameWindow() ? m_host->FrameWindow() : GetAncestor(Hwnd(), GA_ROOT);
        TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
    }
    DestroyMenu(menu);
}

LRESULT CSDIView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (!CreateOutputPanes()) VX_TRACE("CSDIView::OnCreate() (#%d: Internal Error)", __LINE__);
        return 0;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFOCUS:
        if (m_textPane && IsVisible(m_textPane->Hwnd()))
            SetFocus(m_textPane->Hwnd());
        else if (m_list1 && IsVisible(m_list1->Hwnd()))
            SetFocus(m_list1->ListHwnd());
        return 0;
    case WM_RBUTTONUP: {
        POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(Hwnd(), &pt);
        OnContextMenu(pt);
        return 0;
    }
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_COMMAND:
        // Commands of the context menus arrive at the frame; anything sent here directly is
        // treated the same way.
        OnFrameCommand(wParam, lParam);
        return 0;
    case msg::QueryFinished:
        Stop();
        return 0;
    case msg::HostByName:
        OnLookupReply(CAsyncLookup::Kind::HostByName, reinterpret_cast<HANDLE>(wParam), lParam);
        return 0;
    case msg::HostByAddr:
        OnLookupReply(CAsyncLookup::Kind::HostByAddr, reinterpret_cast<HANDLE>(wParam), lParam);
        return 0;
    case msg::ServByPort:
        OnLookupReply(CAsyncLookup::Kind::ServByPort, reinterpret_cast<HANDLE>(wParam), lParam);
        return 0;
    case msg::SettingsChanged:
        OnUpdateSettings();
        return 0;
    case msg::PrinterChanged:
        OnChangePrinter();
        return 0;
    case msg::PrintProgress:
        OnPrintProgress(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case msg::PrintFinished:
        OnPrintFinished();
        return 0;
    case msg::MailMarkedRead:
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

} // namespace clientframe
