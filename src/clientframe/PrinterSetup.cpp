#include "clientframe/PrinterSetup.h"

#include "platform/Text.h"
#include "platform/Trace.h"

#include <cderr.h>
#include <commdlg.h>

#include <cstring>

namespace clientframe {

namespace {

HGLOBAL CopyGlobal(HGLOBAL source) {
    if (!source) return nullptr;
    const SIZE_T size = GlobalSize(source);
    const void* from = GlobalLock(source);
    if (!from) return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (void* to = copy ? GlobalLock(copy) : nullptr) {
        std::memcpy(to, from, size);
        GlobalUnlock(copy);
    } else if (copy) {
        GlobalFree(copy);
        copy = nullptr;
    }
    GlobalUnlock(source);
    return copy;
}

void FreeGlobal(HGLOBAL& handle) {
    if (handle) GlobalFree(handle);
    handle = nullptr;
}

} // namespace

CPrinterSetup::~CPrinterSetup() {
    FreeGlobal(m_devMode);
    FreeGlobal(m_devNames);
}

PrintMargins CPrinterSetup::Margins() const {
    std::lock_guard lock(m_lock);
    return m_margins;
}

void CPrinterSetup::SetMargins(const PrintMargins& margins) {
    std::lock_guard lock(m_lock);
    m_margins = margins;
}

void CPrinterSetup::CopyHandles(HGLOBAL& devMode, HGLOBAL& devNames) const {
    std::lock_guard lock(m_lock);
    devMode = CopyGlobal(m_devMode);
    devNames = CopyGlobal(m_devNames);
}

void CPrinterSetup::KeepHandles(HGLOBAL devMode, HGLOBAL devNames) {
    std::lock_guard lock(m_lock);
    if (devMode != m_devMode) FreeGlobal(m_devMode);
    if (devNames != m_devNames) FreeGlobal(m_devNames);
    m_devMode = devMode;
    m_devNames = devNames;
}

bool CPrinterSetup::RunPageSetup(HWND owner, std::string& error) {
    error.clear();
    // The dialog runs without the lock: another client may print meanwhile.
    const PrintMargins stored = Margins();
    const PrintMargins shown = MarginsToHundredthsMm(stored);
    PAGESETUPDLGW psd{};
    psd.lStructSize = sizeof(psd);
    psd.hwndOwner = owner;
    psd.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    psd.rtMargin = {shown.left, shown.top, shown.right, shown.bottom};
    CopyHandles(psd.hDevMode, psd.hDevNames);
    if (!PageSetupDlgW(&psd)) {
        if (DWORD err = CommDlgExtendedError())
            error = err == PDERR_NODEFAULTPRN || err == PDERR_NODEVICES
                        ? std::string("No printer is installed.")
                        : platform::Format("The page setup dialog failed (error 0x%lx).",
                                           static_cast<unsigned long>(err));
        FreeGlobal(psd.hDevMode);
        FreeGlobal(psd.hDevNames);
        return false;
    }
    const PrintMargins returned{static_cast<int>(psd.rtMargin.left), static_cast<int>(psd.rtMargin.top),
                                static_cast<int>(psd.rtMargin.right), static_cast<int>(psd.rtMargin.bottom)};
    SetMargins(MarginsAfterPageSetup(stored, returned));
    KeepHandles(psd.hDevMode, psd.hDevNames);
    return true;
}

HDC CPrinterSetup::RunPrintDialog(HWND owner, std::string& error) {
    error.clear();
    PRINTDLGW pd{};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = owner;
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
    pd.nCopies = 1;
    CopyHandles(pd.hDevMode, pd.hDevNames);
    if (!PrintDlgW(&pd)) {
        const DWORD err = CommDlgExtendedError();
        FreeGlobal(pd.hDevMode);
        FreeGlobal(pd.hDevNames);
        if (err == PDERR_NODEFAULTPRN || err == PDERR_NODEVICES)
            error = "No printer is installed.";
        else if (err)
            error =
                platform::Format("The print dialog failed (error 0x%lx).", static_cast<unsigned long>(err));
        return nullptr;
    }
    KeepHandles(pd.hDevMode, pd.hDevNames);
    if (!pd.hDC) error = "The printer cannot be opened.";
    return pd.hDC;
}

HDC CPrinterSetup::CreatePrinterDC() const {
    HGLOBAL devMode = nullptr, devNames = nullptr;
    CopyHandles(devMode, devNames);
    HDC dc = nullptr;
    if (devNames) {
        if (auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames))) {
            const auto* base = reinterpret_cast<const wchar_t*>(names);
            const auto* mode = devMode ? static_cast<const DEVMODEW*>(GlobalLock(devMode)) : nullptr;
            dc = CreateDCW(base + names->wDriverOffset, base + names->wDeviceOffset, nullptr, mode);
            if (mode) GlobalUnlock(devMode);
            GlobalUnlock(devNames);
        }
    }
    FreeGlobal(devMode);
    FreeGlobal(devNames);
    if (dc) return dc;
    // No printer chosen yet (or it is gone): the default printer, without a dialog.
    PRINTDLGW pd{};
    pd.lStructSize = sizeof(pd);
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    if (!PrintDlgW(&pd)) pd.hDC = nullptr;
    FreeGlobal(pd.hDevMode);
    FreeGlobal(pd.hDevNames);
    return pd.hDC;
}

PrinterPage CPrinterSetup::PageOf(HDC dc) {
    PrinterPage page;
    if (!dc) return page;
    page.dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    page.dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    page.physicalWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
    page.physicalHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
    page.offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    page.offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    page.printableWidth = GetDeviceCaps(dc, HORZRES);
    page.printableHeight = GetDeviceCaps(dc, VERTRES);
    return page;
}

} // namespace clientframe
