// The printer state the whole program shares: the page margins (twips, stored by the application
// as `Printer Margins` at exit) and the printer the user chose in Page Setup or Print (its
// DEVMODE and DEVNAMES, kept for the life of the process so the next dialog and every page size
// start from it). One object, owned by the application, reached by every client's view through
// its host; each member may be called from any client thread.
#pragma once

#include "clientframe/core/Printing.h"
#include "framework/Win32.h"

#include <mutex>
#include <string>

namespace clientframe {

class CPrinterSetup {
public:
    explicit CPrinterSetup(const PrintMargins& margins = {}) : m_margins(margins) {}
    ~CPrinterSetup();
    CPrinterSetup(const CPrinterSetup&) = delete;
    CPrinterSetup& operator=(const CPrinterSetup&) = delete;

    [[nodiscard]] PrintMargins Margins() const;
    void SetMargins(const PrintMargins& margins);

    // The page-setup dialog owned by `owner`, showing the margins in hundredths of millimetres.
    // After OK the margins and the printer are kept and true is returned; Cancel changes nothing
    // (`error` empty); a dialog that fails says why in `error`.
    bool RunPageSetup(HWND owner, std::string& error);

    // The print dialog owned by `owner`, starting from the kept printer. Returns a device context
    // of the chosen printer that the caller deletes, or null: cancelled (`error` empty) or failed
    // (`error` says why). The choice is kept for the next dialog.
    HDC RunPrintDialog(HWND owner, std::string& error);

    // A device context of the kept printer, or of the default printer; null when there is none.
    // The caller deletes it.
    [[nodiscard]] HDC CreatePrinterDC() const;

    // The page of a printer's device context, as the layout needs it.
    [[nodiscard]] static PrinterPage PageOf(HDC dc);

private:
    // Copies of the kept DEVMODE and DEVNAMES for a dialog to own; null where none is kept.
    void CopyHandles(HGLOBAL& devMode, HGLOBAL& devNames) const;
    // Keeps a dialog's handles (taking them over), freeing the previous ones.
    void KeepHandles(HGLOBAL devMode, HGLOBAL devNames);

    mutable std::mutex m_lock;
    PrintMargins m_margins;
    HGLOBAL m_devMode = nullptr;
    HGLOBAL m_devNames = nullptr;
};

} // namespace clientframe
