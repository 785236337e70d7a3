#include "clientframe/PrintJob.h"

#include "clientframe/PrinterSetup.h"
#include "framework/Utf.h"
#include "platform/Trace.h"
#include "platform/Version.h"

#include <ctime>

namespace clientframe {

LOGFONTW LogFontOf(const ViewFont& font) {
    LOGFONTW lf{};
    lf.lfHeight = font.fields[0];
    lf.lfWidth = font.fields[1];
    lf.lfEscapement = font.fields[2];
    lf.lfOrientation = font.fields[3];
    lf.lfWeight = font.fields[4];
    lf.lfItalic = static_cast<BYTE>(font.fields[5]);
    lf.lfUnderline = static_cast<BYTE>(font.fields[6]);
    lf.lfStrikeOut = static_cast<BYTE>(font.fields[7]);
    lf.lfCharSet = static_cast<BYTE>(font.fields[8]);
    lf.lfOutPrecision = static_cast<BYTE>(font.fields[9]);
    lf.lfClipPrecision = static_cast<BYTE>(font.fields[10]);
    lf.lfQuality = static_cast<BYTE>(font.fields[11]);
    lf.lfPitchAndFamily = static_cast<BYTE>(font.fields[12]);
    // The face name fits: the setting's reader refuses a longer one.
    const std::wstring face = fw::ToWide(font.faceName);
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    return lf;
}

bool PreparePrint(HDC dc, const PrinterPage& page, std::string_view printerFont, const PrintMargins& margins,
                  std::string_view kindName, const std::vector<std::string>& header,
                  const std::vector<std::string>& body, PreparedPrint& out, std::string& error) {
    const auto asViewFont = PrinterFontAsViewFont(printerFont);
    LOGFONTW lf = LogFontOf(FontOrDefault(asViewFont ? *asViewFont : std::string_view()));
    // The stored height counts points; the device counts its own pixels.
    const int points = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    lf.lfHeight = -MulDiv(points > 0 ? points : 11, page.dpiY, 72);
    lf.lfWidth = 0;
    out.font.reset(CreateFontIndirectW(&lf));
    HGDIOBJ old = SelectObject(dc, out.font.get());
    TEXTMETRICW tm{};
    const bool measured = GetTextMetricsW(dc, &tm) != FALSE;
    SelectObject(dc, old);
    const int lineHeight = measured ? static_cast<int>(tm.tmHeight + tm.tmExternalLeading) : 0;

    PageLayoutResult laid = LayOutPage(page, margins, lineHeight);
    if (!laid.layout) {
        error = laid.error;
        return false;
    }
    auto pages = Paginate(header, body, laid.layout->linesPerPage);
    if (!pages) {
        error = HeaderFillsPageText(laid.layout->linesPerPage, header.size());
        return false;
    }
    out.layout = *laid.layout;
    out.pages = std::move(*pages);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    out.texts.header = PageHeaderText(local, kindName);
    out.texts.version = PageVersionText(VANTORIX_VERSION_TEXT);
    return true;
}

bool CGdiPrintTarget::OpenDocument(std::string_view title) {
    const std::wstring name = fw::ToWide(title);
    DOCINFOW info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = name.c_str();
    return ::StartDocW(m_dc, &info) > 0;
}

bool CGdiPrintTarget::OpenPage() {
    return ::StartPage(m_dc) > 0;
}

bool CGdiPrintTarget::Text(int x, int y, std::string_view text, TextAlign align) {
    const std::wstring wide = fw::ToWide(text);
    const int n = static_cast<int>(wide.size());
    if (align == TextAlign::Left) {
        SetTextAlign(m_dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
        // A line without tabs that draws nothing measures 0: only a failed call is an error.
        if (wide.find(L'\t') == std::wstring::npos) return TextOutW(m_dc, x, y, wide.c_str(), n) != FALSE;
        SetLastError(0);
        return TabbedTextOutW(m_dc, x, y, wide.c_str(), n, 0, nullptr, x) != 0 || GetLastError() == 0;
    }
    SetTextAlign(m_dc, TA_TOP | TA_NOUPDATECP | (align == TextAlign::Right ? TA_RIGHT : TA_CENTER));
    return TextOutW(m_dc, x, y, wide.c_str(), n) != FALSE;
}

bool CGdiPrintTarget::ClosePage() {
    return ::EndPage(m_dc) > 0;
}

bool CGdiPrintTarget::CloseDocument() {
    return ::EndDoc(m_dc) > 0;
}

void CGdiPrintTarget::Abort() {
    ::AbortDoc(m_dc);
}

CPrintJob::CPrintJob(HDC dc, PreparedPrint prepared, std::string title, HWND notify)
    : m_dc(dc), m_prepared(std::move(prepared)), m_title(std::move(title)), m_notify(notify) {}

CPrintJob::~CPrintJob() {
    m_cancel = true;
    if (m_worker.joinable()) m_worker.join();
    if (m_dc) DeleteDC(m_dc);
}

void CPrintJob::Start() {
    m_worker = std::thread([this] { Run(); });
}

PrintResult CPrintJob::Finish() {
    if (m_worker.joinable()) m_worker.join();
    return m_result;
}

void CPrintJob::Run() noexcept {
    try {
        HGDIOBJ old = SelectObject(m_dc, m_prepared.font.get());
        SetBkMode(m_dc, TRANSPARENT);
        CGdiPrintTarget target(m_dc);
        m_result = RunPrintJob(
            target, m_title, m_prepared.layout, m_prepared.texts, m_prepared.pages,
            [this] { return m_cancel.load(); },
            [this](int page, int pages) {
                PostMessageW(m_notify, msg::PrintProgress, static_cast<WPARAM>(page),
                             static_cast<LPARAM>(pages));
            });
        SelectObject(m_dc, old);
    } catch (...) {
        m_result.outcome = PrintOutcome::Failed;
        m_result.error = "Printing stopped on an internal error.";
        VX_TRACE("CPrintJob::Run() (#%d: Internal Error)", __LINE__);
    }
    PostMessageW(m_notify, msg::PrintFinished, 0, 0);
}

} // namespace clientframe
