// The decisions behind Page Setup, Print and Print Preview that need no printer: the margins in
// their three units (twips as stored, hundredths of millimetres as the page-setup dialog shows
// them, device units as a page is drawn in), how many lines a page holds, how a view's output is
// broken into pages, and the texts around each page (header, version, page number).
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clientframe {

// The four page margins, in twips (1/1440 inch) unless a function says otherwise.
struct PrintMargins {
    int left = 1800, top = 1440, right = 1800, bottom = 1440;
    friend bool operator==(const PrintMargins&, const PrintMargins&) = default;
};

// Reads "%d,%d,%d,%d" (the `Printer Margins` setting). Nothing when the text is not four whole
// numbers or a margin is negative.
[[nodiscard]] std::optional<PrintMargins> ParsePrintMargins(std::string_view text);
[[nodiscard]] std::string FormatPrintMargins(const PrintMargins& margins);

// Twips to hundredths of a millimetre (x 2540 / 1440), rounded to the nearest 10: 1800 -> 3180.
[[nodiscard]] int TwipsToHundredthsMm(int twips);
// Hundredths of a millimetre, first rounded to the nearest 10, back to twips (nearest twip).
[[nodiscard]] int HundredthsMmToTwips(int hundredthsMm);
[[nodiscard]] PrintMargins MarginsToHundredthsMm(const PrintMargins& twips);
[[nodiscard]] PrintMargins MarginsFromHundredthsMm(const PrintMargins& hundredthsMm);
// The margins to store after the page-setup dialog's OK: a margin whose shown value came back
// unchanged keeps its stored twips (a dialog merely opened and closed never moves 1800 to 1803);
// a changed one is converted back.
[[nodiscard]] PrintMargins MarginsAfterPageSetup(const PrintMargins& storedTwips,
                                                 const PrintMargins& returnedHundredthsMm);

// What a printer's device context says of its page, in device units.
struct PrinterPage {
    int dpiX = 0, dpiY = 0;                      // pixels per inch
    int physicalWidth = 0, physicalHeight = 0;   // the whole sheet
    int offsetX = 0, offsetY = 0;                // the unprintable edge at the left and at the top
    int printableWidth = 0, printableHeight = 0; // the area the printer can mark
};

// The page as drawn: every position relative to the printable area's origin, as a printer's
// device context counts it. `bodyTop` is the first line's top, `bodyBottom` the last line's limit.
struct PageLayout {
    int left = 0, right = 0, bodyTop = 0, bodyBottom = 0;
    int lineHeight = 0;
    int linesPerPage = 0;
    int headerY = 0; // three line heights above the top margin
    int footerY = 0; // two line heights below the bottom margin
};

struct PageLayoutResult {
    std::optional<PageLayout> layout;
    std::string error; // set when `layout` is not
};

// A margin in twips as device units from the printable area's edge: twips x dpi / 1440 less the
// unprintable offset, never below 0.
[[nodiscard]] int MarginToDevice(int twips, int dpi, int offset);

// Lays a page out for `lineHeight` device units a line (the font's height plus its external
// leading). A margin narrower than the unprintable edge is taken as that edge, so no line falls
// where the printer cannot mark. Refuses, with a message that names the margins, a page on which the margins
// leave no room for one line (or a printer that reports no size), rather than print endless empty pages.
[[nodiscard]] PageLayoutResult LayOutPage(const PrinterPage& page, const PrintMargins& margins,
                                          int lineHeight);

// One printed page: its number (from 1) and its body lines, the header lines of every page first.
struct PrintPage {
    int number = 0;
    std::vector<std::string> lines;
};

// Breaks `body` into pages of `linesPerPage` lines, each page starting with `everyPageHeader`
// (a client's own lines such as "Server: %s", which then leave room for fewer body lines). An
// empty body still gives one page. Nothing when the header alone fills a page: there would be no
// room for the body, and the caller says so (`HeaderFillsPageText`).
[[nodiscard]] std::optional<std::vector<PrintPage>> Paginate(const std::vector<std::string>& everyPageHeader,
                                                             const std::vector<std::string>& body,
                                                             int linesPerPage);
[[nodiscard]] std::string HeaderFillsPageText(int linesPerPage, size_t headerLines);

// The text of a text pane as lines: CR LF, LF and CR each end a line; a last line end adds no
// empty line; tabs are kept.
[[nodiscard]] std::vector<std::string> TextToPrintLines(std::string_view text);

// The left part of each page's header: "%A, %B %d, %Y %H:%M:%S: " and the client kind's name,
// in English whatever the machine's language.
[[nodiscard]] std::string PageHeaderText(const std::tm& now, std::string_view kindName);
// The right part: "Vantorix Version " and the version.
[[nodiscard]] std::string PageVersionText(std::string_view version);
// The footer: "Page %d".
[[nodiscard]] std::string PageFooterText(int number);

// A progress text for the status bar while a job is spooled: "Printing page %d of %d...".
[[nodiscard]] std::string PrintProgressText(int page, int pages);

// Reads the `Printer Font` setting (the view font's fields separated by "," instead of ";") into
// the view font's form "%ld;...;face", so one parser reads both. Nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> PrinterFontAsViewFont(std::string_view printerFont);

} // namespace clientframe

namespace clientframe {

// Where pages are drawn: a printer's device context, a preview's window or a test's recorder.
// Each call says whether it worked; `Text` places a line with its top at `y` and, by `align`, its
// left edge, right edge or centre at `x`.
enum class TextAlign { Left, Right, Centre };
class IPrintTarget {
public:
    virtual ~IPrintTarget() = default;
    virtual bool OpenDocument(std::string_view title) = 0;
    virtual bool OpenPage() = 0;
    virtual bool Text(int x, int y, std::string_view text, TextAlign align) = 0;
    virtual bool ClosePage() = 0;
    virtual bool CloseDocument() = 0;
    // Drops a started job (cancel or failure); nothing of it is printed.
    virtual void Abort() = 0;
};

// What every page carries besides its lines.
struct PageTexts {
    std::string header;  // PageHeaderText: left, at the left margin
    std::string version; // PageVersionText: right, ending at the right margin
};

// Draws one page's texts and lines (not opening or closing it). False when the target failed.
bool DrawPage(IPrintTarget& target, const PageLayout& layout, const PageTexts& texts, const PrintPage& page);

enum class PrintOutcome { Printed, Cancelled, Failed };
struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Printed;
    int pagesPrinted = 0;
    std::string error; // for Failed: what failed and on which page
};

// Spools `pages` as one document. `cancelled` is asked before each page; `progress(page, pages)`
// is told as each page starts. A target that fails stops the job at once: the document is
// aborted (never left open on the printer) and the result says which page failed.
[[nodiscard]] PrintResult RunPrintJob(IPrintTarget& target, std::string_view title, const PageLayout& layout,
                                      const PageTexts& texts, const std::vector<PrintPage>& pages,
                                      const std::function<bool()>& cancelled,
                                      const std::function<void(int, int)>& progress);

} // namespace clientframe
