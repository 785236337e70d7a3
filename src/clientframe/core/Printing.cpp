#include "clientframe/core/Printing.h"

#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace clientframe {

namespace {

// a / b rounded to the nearest whole number, halves away from zero (b > 0).
int64_t RoundedDiv(int64_t a, int64_t b) {
    return a >= 0 ? (a * 2 + b) / (b * 2) : -((-a * 2 + b) / (b * 2));
}

bool ReadInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<PrintMargins> ParsePrintMargins(std::string_view text) {
    std::array<int, 4> v{};
    size_t start = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        size_t comma = i + 1 < v.size() ? text.find(',', start) : text.size();
        if (comma == std::string_view::npos) return std::nullopt;
        if (!ReadInt(text.substr(start, comma - start), v[i]) || v[i] < 0) return std::nullopt;
        start = comma + 1;
    }
    return PrintMargins{v[0], v[1], v[2], v[3]};
}

std::string FormatPrintMargins(const PrintMargins& m) {
    return platform::Format("%d,%d,%d,%d", m.left, m.top, m.right, m.bottom);
}

int TwipsToHundredthsMm(int twips) {
    // Nearest 10 hundredths of twips x 2540 / 1440 is the nearest whole number of twips x 254 / 1440.
    return static_cast<int>(RoundedDiv(int64_t{twips} * 254, 1440) * 10);
}

int HundredthsMmToTwips(int hundredthsMm) {
    const int64_t rounded = RoundedDiv(hundredthsMm, 10) * 10;
    return static_cast<int>(RoundedDiv(rounded * 1440, 2540));
}

PrintMargins MarginsToHundredthsMm(const PrintMargins& t) {
    return {TwipsToHundredthsMm(t.left), TwipsToHundredthsMm(t.top), TwipsToHundredthsMm(t.right),
            TwipsToHundredthsMm(t.bottom)};
}

PrintMargins MarginsFromHundredthsMm(const PrintMargins& h) {
    return {HundredthsMmToTwips(h.left), HundredthsMmToTwips(h.top), HundredthsMmToTwips(h.right),
            HundredthsMmToTwips(h.bottom)};
}

PrintMargins MarginsAfterPageSetup(const PrintMargins& stored, const PrintMargins& returned) {
    const PrintMargins shown = MarginsToHundredthsMm(stored);
    auto pick = [](int storedTwips, int shownValue, int returnedValue) {
        return RoundedDiv(returnedValue, 10) * 10 == shownValue ? storedTwips
                                                                : HundredthsMmToTwips(returnedValue);
    };
    return {pick(stored.left, shown.left, returned.left), pick(stored.top, shown.top, returned.top),
            pick(stored.right, shown.right, returned.right),
            pick(stored.bottom, shown.bottom, returned.bottom)};
}

int MarginToDevice(int twips, int dpi, int offset) {
    const int64_t device = int64_t{twips} * dpi / 1440 - offset;
    return device > 0 ? static_cast<int>(device) : 0;
}

PageLayoutResult LayOutPage(const PrinterPage& page, const PrintMargins& m, int lineHeight) {
    PageLayoutResult result;
    if (page.dpiX <= 0 || page.dpiY <= 0 || page.physicalWidth <= 0 || page.physicalHeight <= 0) {
        result.error = "The printer reports no page size; nothing can be printed.";
        return result;
    }
    const int left = MarginToDevice(m.left, page.dpiX, page.offsetX);
    const int top = MarginToDevice(m.top, page.dpiY, page.offsetY);
    // The right and bottom margins are measured from the far edges of the sheet.
    const int printableWidth =
        page.printableWidth > 0 ? page.printableWidth : page.physicalWidth - page.offsetX;
    const int printableHeight =
        page.printableHeight > 0 ? page.printableHeight : page.physicalHeight - page.offsetY;
    const int right = std::min(printableWidth, page.physicalWidth - page.offsetX -
                                                   static_cast<int>(int64_t{m.right} * page.dpiX / 1440));
    const int bottom = std::min(printableHeight, page.physicalHeight - page.offsetY -
                                                     static_cast<int>(int64_t{m.bottom} * page.dpiY / 1440));
    const int lines = lineHeight > 0 ? (bottom - top) / lineHeight : 0;
    if (lines <= 0 || right <= left) {
        result.error = platform::Format(
            "The page has no room for a line of text between the margins (left %d, top %d, right %d, "
            "bottom %d twips). Make the margins or the printer font smaller in Page Setup.",
            m.left, m.top, m.right, m.bottom);
        return result;
    }
    PageLayout layout;
    layout.left = left;
    layout.right = right;
    layout.bodyTop = top;
    layout.bodyBottom = top + lines * lineHeight;
    layout.lineHeight = lineHeight;
    layout.linesPerPage = lines;
    layout.headerY = top - 3 * lineHeight;
    layout.footerY = bottom + 2 * lineHeight;
    result.layout = layout;
    return result;
}

std::optional<std::vector<PrintPage>> Paginate(const std::vector<std::string>& header,
                                               const std::vector<std::string>& body, int linesPerPage) {
    if (linesPerPage <= 0 || header.size() >= static_cast<size_t>(linesPerPage)) return std::nullopt;
    const size_t room = static_cast<size_t>(linesPerPage) - header.size();
    std::vector<PrintPage> pages;
    size_t next = 0;
    do {
        PrintPage page;
        page.number = static_cast<int>(pages.size()) + 1;
        page.lines = header;
        const size_t end = std::min(body.size(), next + room);
        page.lines.insert(page.lines.end(), body.begin() + static_cast<std::ptrdiff_t>(next),
                          body.begin() + static_cast<std::ptrdiff_t>(end));
        next = end;
        pages.push_back(std::move(page));
    } while (next < body.size());
    return pages;
}

std::string HeaderFillsPageText(int linesPerPage, size_t headerLines) {
    return platform::Format("A page holds %d lines, and the %d header lines leave no room for the output. "
                            "Make the margins or the printer font smaller in Page Setup.",
                            linesPerPage, static_cast<int>(headerLines));
}

std::vector<std::string> TextToPrintLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string PageHeaderText(const std::tm& now, std::string_view kindName) {
    static constexpr std::array<const char*, 7> kDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
    static constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
    const char* day = now.tm_wday >= 0 && now.tm_wday < 7 ? kDays[static_cast<size_t>(now.tm_wday)] : "?";
    const char* month = now.tm_mon >= 0 && now.tm_mon < 12 ? kMonths[static_cast<size_t>(now.tm_mon)] : "?";
    return platform::Format("%s, %s %02d, %d %02d:%02d:%02d: ", day, month, now.tm_mday, now.tm_year + 1900,
                            now.tm_hour, now.tm_min, now.tm_sec) +
           std::string(kindName);
}

std::string PageVersionText(std::string_view version) {
    return "Vantorix Version " + std::string(version);
}

std::string PageFooterText(int number) {
    return platform::Format("Page %d", number);
}

std::string PrintProgressText(int page, int pages) {
    return platform::Format("Printing page %d of %d...", page, pages);
}

std::optional<std::string> PrinterFontAsViewFont(std::string_view printerFont) {
    // The first fourteen separators are the numbers'; a comma after them belongs to the face name.
    std::string out(printerFont);
    int commas = 0;
    for (char& c : out) {
        if (c != ',') continue;
        c = ';';
        if (++commas == 14) break;
    }
    if (commas < 14) return std::nullopt;
    return out;
}

} // namespace clientframe

namespace clientframe {

bool DrawPage(IPrintTarget& target, const PageLayout& layout, const PageTexts& texts, const PrintPage& page) {
    if (!target.Text(layout.left, layout.headerY, texts.header, TextAlign::Left)) return false;
    if (!target.Text(layout.right, layout.headerY, texts.version, TextAlign::Right)) return false;
    int y = layout.bodyTop;
    for (const std::string& line : page.lines) {
        if (!line.empty() && !target.Text(layout.left, y, line, TextAlign::Left)) return false;
        y += layout.lineHeight;
    }
    return target.Text((layout.left + layout.right) / 2, layout.footerY, PageFooterText(page.number),
                       TextAlign::Centre);
}

PrintResult RunPrintJob(IPrintTarget& target, std::string_view title, const PageLayout& layout,
                        const PageTexts& texts, const std::vector<PrintPage>& pages,
                        const std::function<bool()>& cancelled,
                        const std::function<void(int, int)>& progress) {
    PrintResult result;
    auto fail = [&](const char* step, int page) {
        target.Abort();
        result.outcome = PrintOutcome::Failed;
        result.error =
            page > 0
                ? platform::Format("The printer failed at %s of page %d; the job was stopped.", step, page)
                : platform::Format("The printer failed at %s; nothing was printed.", step);
        return result;
    };
    if (!target.OpenDocument(title)) {
        result.outcome = PrintOutcome::Failed;
        result.error = "The printer did not accept the job; nothing was printed.";
        return result;
    }
    const int total = static_cast<int>(pages.size());
    for (const PrintPage& page : pages) {
        if (cancelled && cancelled()) {
            target.Abort();
            result.outcome = PrintOutcome::Cancelled;
            return result;
        }
        if (progress) progress(page.number, total);
        if (!target.OpenPage()) return fail("the start", page.number);
        if (!DrawPage(target, layout, texts, page)) return fail("a line", page.number);
        if (!target.ClosePage()) return fail("the end", page.number);
        ++result.pagesPrinted;
    }
    if (!target.CloseDocument()) return fail("the end of the document", 0);
    return result;
}

} // namespace clientframe
