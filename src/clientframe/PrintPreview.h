// Print Preview: a top-level window of its own (owned by the client's frame, on the client's
// thread) that shows the pages a Print would spool, one at a time, scaled to the window or at
// full size (Zoom), with Previous, Next, Print and Close. The page is the printer's, or 8.5 x 11
// inches when there is no printer.
#pragma once

#include "clientframe/PrintJob.h"
#include "framework/Window.h"

#include <functional>

namespace clientframe {

class CPrintPreview final : public fw::CWindow {
public:
    // `print` is run by the Print button (the view's Print command); the window then closes.
    CPrintPreview(PreparedPrint prepared, PrinterPage page, std::function<void()> print);
    ~CPrintPreview() override;

    bool Create(HWND owner, std::string_view title);
    [[nodiscard]] int CurrentPage() const noexcept { return m_current + 1; }

    // Button ids (the page-turning buttons are disabled at either end).
    static constexpr int kPrint = 100, kPrevious = 101, kNext = 102, kZoom = 103, kClose = 104;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    void Show(int index);
    void LayOutButtons(int width);
    [[nodiscard]] RECT PageRect() const;

    PreparedPrint m_prepared;
    PrinterPage m_page;
    std::string m_title;
    std::function<void()> m_print;
    int m_current = 0;
    bool m_zoomed = false;
    int m_scrollY = 0;
    HWND m_buttons[5]{};
};

} // namespace clientframe
