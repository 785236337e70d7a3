// Page Setup and Print of every client view: the margins and printer are the program's
// (`CPrinterSetup`), the pages are the view's output with its own header lines, and a job is
// spooled by a worker thread (`CPrintJob`) while the client stays usable.
#include "clientframe/SDIView.h"

#include "resource.h"

#include "clientframe/PrintJob.h"
#include "clientframe/PrintPreview.h"
#include "clientframe/PrinterSetup.h"
#include "clientframe/core/ClientKinds.h"
#include "framework/Utf.h"
#include "platform/GeneralSettings.h"
#include "platform/Text.h"
#include "platform/Trace.h"

namespace clientframe {

namespace {

bool IsShown(HWND hwnd) {
    return hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE);
}

} // namespace

std::vector<std::string> CSDIView::PrintHeaderLines() {
    return {};
}

std::vector<std::string> CSDIView::PrintBodyLines() {
    if (m_textPane && IsShown(m_textPane->Hwnd())) return TextToPrintLines(m_textPane->Text());
    for (CReportList* list : {m_list1.get(), m_list2.get()}) {
        if (!list || !IsShown(list->Hwnd())) continue;
        std::vector<std::string> lines;
        lines.reserve(list->RowCount());
        for (size_t r = 0; r < list->RowCount(); ++r) {
            std::string line;
            for (int c = 0; c < list->ColumnCount(); ++c)
                line.append(c ? "\t" : "").append(list->Cell(r, c));
            lines.push_back(std::move(line));
        }
        return lines;
    }
    return {};
}

void CSDIView::PageSetup() {
    CPrinterSetup* printer = m_host ? m_host->Printer() : nullptr;
    if (!printer) return;
    std::string error;
    if (printer->RunPageSetup(m_host->FrameWindow(), error))
        m_host->PrinterChanged();
    else if (!error.empty())
        ShowError(error);
}

bool CSDIView::PreparePages(HDC dc, const PrinterPage& page, PreparedPrint& prepared, std::string& error) {
    const ClientKind* kind = FindClientKind(m_kind);
    return PreparePrint(dc, page, platform::settings::Read(Settings(), platform::settings::kPrinterFont),
                        m_host->Printer()->Margins(), kind ? kind->name : std::string_view(),
                        PrintHeaderLines(), PrintBodyLines(), prepared, error);
}

void CSDIView::PrintOutput() {
    CPrinterSetup* printer = m_host ? m_host->Printer() : nullptr;
    if (!printer) return;
    HWND owner = m_host->FrameWindow();
    if (m_printJob) {
        // One job at a time; the command offers to cancel the one running.
        if (MessageBoxW(owner, L"A print job is running. Cancel it?", L"Print", MB_YESNO | MB_ICONQUESTION) ==
                IDYES &&
            m_printJob)
            m_printJob->Cancel();
        return;
    }
    std::string error;
    HDC dc = printer->RunPrintDialog(owner, error);
    if (!dc) {
        if (!error.empty()) ShowError(error);
        return;
    }
    PreparedPrint prepared;
    if (!PreparePages(dc, CPrinterSetup::PageOf(dc), prepared, error)) {
        DeleteDC(dc);
        ShowError(error);
        return;
    }
    const ClientKind* kind = FindClientKind(m_kind);
    VX_TRACE("CSDIView::PrintOutput() (%d pages)", static_cast<int>(prepared.pages.size()));
    m_printJob = std::make_unique<CPrintJob>(dc, std::move(prepared),
                                             "Vantorix " + std::string(kind ? kind->name : ""), Hwnd());
    SetStatusText(PrintProgressText(1, m_printJob->PageCount()));
    m_printJob->Start();
}

void CSDIView::ShowPrintPreview() {
    CPrinterSetup* printer = m_host ? m_host->Printer() : nullptr;
    if (!printer) return;
    HDC dc = printer->CreatePrinterDC();
    PrinterPage page = CPrinterSetup::PageOf(dc);
    HDC measure = dc;
    if (!dc || page.dpiX <= 0 || page.physicalWidth <= 0) {
        // No printer: a Letter sheet (8.5 x 11 inches) at 600 dots per inch, measured on the screen.
        page = PrinterPage{600, 600, 5100, 6600, 0, 0, 5100, 6600};
        measure = GetDC(Hwnd());
    }
    PreparedPrint prepared;
    std::string error;
    const bool ok = PreparePages(measure, page, prepared, error);
    if (measure != dc) ReleaseDC(Hwnd(), measure);
    if (dc) DeleteDC(dc);
    if (!ok) {
        ShowError(error);
        return;
    }
    const ClientKind* kind = FindClientKind(m_kind);
    m_preview = std::make_unique<CPrintPreview>(std::move(prepared), page, [this] { PrintOutput(); });
    if (!m_preview->Create(m_host->FrameWindow(), kind ? kind->name : std::string_view())) {
        VX_TRACE("CSDIView::ShowPrintPreview() (#%d: Internal Error)", __LINE__);
        m_preview.reset();
    }
}

void CSDIView::OnPrintProgress(int page, int pages) {
    if (m_printJob) SetStatusText(PrintProgressText(page, pages));
}

void CSDIView::OnPrintFinished() {
    if (!m_printJob) return;
    const PrintResult result = m_printJob->Finish();
    m_printJob.reset();
    VX_TRACE("CSDIView::OnPrintFinished() (%d, %d pages)", static_cast<int>(result.outcome),
             result.pagesPrinted);
    switch (result.outcome) {
    case PrintOutcome::Printed:
        SetStatusText(platform::Format("Printed %d pages", result.pagesPrinted));
        break;
    case PrintOutcome::Cancelled:
        SetStatusText("Printing cancelled");
        break;
    case PrintOutcome::Failed:
        SetStatusText("Printing failed");
        ShowError(result.error);
        break;
    }
}

} // namespace clientframe
