// A print job of a client view: its pages laid out on the client's thread (`PreparePrint`), then
// spooled by a worker thread of its own so the client's windows stay usable meanwhile. The job
// owns the printer's device context and the font from the moment it is made; the view owns the
// job, and the job's destruction cancels and waits for the worker.
#pragma once

#include "clientframe/core/Printing.h"
#include "clientframe/core/ViewCommands.h"
#include "framework/UniqueHandle.h"
#include "framework/Win32.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace msg {
// Posted by a print job's worker to the view that started it (carry numbers only).
inline constexpr UINT PrintProgress = WM_APP + 0x51; // wParam the page now printing; lParam the pages
inline constexpr UINT PrintFinished = WM_APP + 0x52; // the worker is done: the view reads the result
} // namespace msg

namespace clientframe {

// A view font's fields as a Windows font description, the height as the setting stores it.
[[nodiscard]] LOGFONTW LogFontOf(const ViewFont& font);

// What a printed (or previewed) document is, ready to draw.
struct PreparedPrint {
    PageLayout layout;
    PageTexts texts;
    std::vector<PrintPage> pages;
    fw::UniqueGdiObject font; // the printer font at the device's resolution
};

// Lays out `header` (on every page) and `body` for `page`, measured on `dc` (the printer's, or
// the screen's for a preview without a printer), with the `Printer Font` setting `printerFont`
// (its height in points) and `margins`. False with `error` set when the page has no room (the
// message names the margins).
bool PreparePrint(HDC dc, const PrinterPage& page, std::string_view printerFont, const PrintMargins& margins,
                  std::string_view kindName, const std::vector<std::string>& header,
                  const std::vector<std::string>& body, PreparedPrint& out, std::string& error);

// Draws on a device context with the font selected into it; `TabbedTextOutW` keeps the
// tab-separated columns of report rows apart.
class CGdiPrintTarget final : public IPrintTarget {
public:
    explicit CGdiPrintTarget(HDC dc) : m_dc(dc) {}
    bool OpenDocument(std::string_view title) override;
    bool OpenPage() override;
    bool Text(int x, int y, std::string_view text, TextAlign align) override;
    bool ClosePage() override;
    bool CloseDocument() override;
    void Abort() override;

private:
    HDC m_dc;
};

class CPrintJob {
public:
    // Takes over `dc` (a printer's, deleted by the job) and the prepared pages.
    CPrintJob(HDC dc, PreparedPrint prepared, std::string title, HWND notify);
    ~CPrintJob();
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    void Start();
    // Asks the worker to stop before the next page; the job is aborted, nothing more printed.
    void Cancel() { m_cancel = true; }
    // After msg::PrintFinished: waits for the worker (already ending) and gives its result.
    [[nodiscard]] PrintResult Finish();
    [[nodiscard]] int PageCount() const { return static_cast<int>(m_prepared.pages.size()); }

private:
    void Run() noexcept;

    HDC m_dc;
    PreparedPrint m_prepared;
    std::string m_title;
    HWND m_notify;
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
    PrintResult m_result;
};

} // namespace clientframe
