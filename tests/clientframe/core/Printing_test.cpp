#include "clientframe/core/Printing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using clientframe::PrinterPage;
using clientframe::PrintMargins;

TEST(PrintMargins, TwipsToHundredthsOfMillimetreRoundToTen) {
    const struct {
        int twips, hundredthsMm;
    } cases[] = {
        {1800, 3180},                                           // 3175 rounded up
        {1440, 2540},     {0, 0}, {720, 1270}, {1, 0}, {3, 10}, // 5.29 -> 10
        {567, 1000},                                            // 1000.1
        {100000, 176390},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::TwipsToHundredthsMm(c.twips), c.hundredthsMm) << c.twips;
}

TEST(PrintMargins, HundredthsOfMillimetreRoundToTenThenToTwips) {
    const struct {
        int hundredthsMm, twips;
    } cases[] = {
        {3180, 1803}, {2540, 1440}, {2544, 1440}, {2545, 1446}, {0, 0}, {4, 0}, {1000, 567},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::HundredthsMmToTwips(c.hundredthsMm), c.twips) << c.hundredthsMm;
}

TEST(PrintMargins, UnchangedDialogValuesKeepTheStoredTwips) {
    const PrintMargins stored{1800, 1440, 1800, 1440};
    // Opened and closed with OK: nothing moves.
    EXPECT_EQ(clientframe::MarginsAfterPageSetup(stored, clientframe::MarginsToHundredthsMm(stored)), stored);
    // Only the changed margin is converted back.
    EXPECT_EQ(clientframe::MarginsAfterPageSetup(stored, {3180, 2540, 1000, 2540}),
              (PrintMargins{1800, 1440, 567, 1440}));
    // A value the dialog returned unrounded but equal after rounding is unchanged too.
    EXPECT_EQ(clientframe::MarginsAfterPageSetup(stored, {3176, 2540, 3180, 2540}), stored);
}

TEST(PrintMargins, SettingTextIsReadStrictly) {
    const struct {
        const char* text;
        bool ok;
        PrintMargins margins;
    } cases[] = {
        {"1800,1440,1800,1440", true, {1800, 1440, 1800, 1440}},
        {"0,0,0,0", true, {0, 0, 0, 0}},
        {"1,2,3", false, {}},
        {"1,2,3,4,5", false, {}},
        {"1,2,x,4", false, {}},
        {"1,-2,3,4", false, {}},
        {"", false, {}},
        {" 1,2,3,4", false, {}},
    };
    for (const auto& c : cases) {
        auto parsed = clientframe::ParsePrintMargins(c.text);
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*parsed, c.margins) << c.text;
            EXPECT_EQ(clientframe::FormatPrintMargins(*parsed), c.text);
        }
    }
}

TEST(PrintLayout, MarginsBecomeDeviceUnitsLessTheUnprintableEdge) {
    const struct {
        int twips, dpi, offset, device;
    } cases[] = {
        {1440, 600, 0, 600}, {1440, 600, 25, 575}, {1800, 300, 0, 375}, {100, 600, 100, 0}, // never negative
        {0, 600, 30, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::MarginToDevice(c.twips, c.dpi, c.offset), c.device)
            << c.twips << " at " << c.dpi << " less " << c.offset;
}

// A Letter sheet at 600 dpi with a quarter-inch unprintable edge all round.
constexpr PrinterPage kLetter600{600, 600, 5100, 6600, 150, 150, 4800, 6300};

TEST(PrintLayout, LinesPerPageFromTheMarginsAndLineHeight) {
    const struct {
        PrintMargins margins;
        int lineHeight, lines;
    } cases[] = {
        {{1800, 1440, 1800, 1440}, 100, 54}, // 11 in - 2 in = 9 in = 5400 units
        {{1800, 1440, 1800, 1440}, 99, 54},  // 5400 / 99 = 54.5
        {{0, 0, 0, 0}, 100, 63},             // only the printable 10.5 in
        {{1440, 7200, 1440, 7200}, 600, 1},  // 1 inch left between the margins
    };
    for (const auto& c : cases) {
        auto r = clientframe::LayOutPage(kLetter600, c.margins, c.lineHeight);
        ASSERT_TRUE(r.layout) << r.error;
        EXPECT_EQ(r.layout->linesPerPage, c.lines) << c.lineHeight;
    }
}

TEST(PrintLayout, PositionsAreRelativeToThePrintableArea) {
    auto r = clientframe::LayOutPage(kLetter600, {1800, 1440, 1440, 1440}, 100);
    ASSERT_TRUE(r.layout);
    EXPECT_EQ(r.layout->left, 750 - 150);
    EXPECT_EQ(r.layout->right, 5100 - 150 - 600);
    EXPECT_EQ(r.layout->bodyTop, 600 - 150);
    EXPECT_EQ(r.layout->bodyBottom, 450 + 54 * 100);
    EXPECT_EQ(r.layout->headerY, 450 - 300);
    EXPECT_EQ(r.layout->footerY, 6600 - 150 - 600 + 200);
}

TEST(PrintLayout, NoRoomForALineIsRefusedNamingTheMargins) {
    const struct {
        const char* name;
        PrintMargins margins;
        int lineHeight;
    } cases[] = {
        {"margins meet", {1800, 7920, 1800, 7920}, 100},
        {"margins overlap", {1800, 9000, 1800, 9000}, 100},
        {"font taller than the room", {1800, 7200, 1800, 7200}, 700},
        {"zero line height", {1800, 1440, 1800, 1440}, 0},
        {"left passes right", {6200, 1440, 6200, 1440}, 100},
    };
    for (const auto& c : cases) {
        auto r = clientframe::LayOutPage(kLetter600, c.margins, c.lineHeight);
        EXPECT_FALSE(r.layout) << c.name;
        const std::string named = "(left " + std::to_string(c.margins.left) + ", top " +
                                  std::to_string(c.margins.top) + ", right " +
                                  std::to_string(c.margins.right) + ", bottom " +
                                  std::to_string(c.margins.bottom) + " twips)";
        EXPECT_NE(r.error.find(named), std::string::npos) << c.name << ": " << r.error;
    }
    auto none = clientframe::LayOutPage(PrinterPage{}, {}, 100);
    EXPECT_FALSE(none.layout);
    EXPECT_FALSE(none.error.empty());
}

std::vector<std::string> Numbered(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back("row " + std::to_string(i));
    return lines;
}

TEST(Paginate, BodyIsBrokenIntoFullPagesEachWithTheHeader) {
    const struct {
        int headerLines, bodyLines, linesPerPage;
        std::vector<size_t> bodyPerPage;
    } cases[] = {
        {0, 0, 10, {0}},
        {0, 10, 10, {10}},
        {0, 11, 10, {10, 1}},
        {3, 200, 50, {47, 47, 47, 47, 12}},
        {4, 6, 5, {1, 1, 1, 1, 1, 1}},
        {2, 0, 5, {0}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> header;
        for (int i = 0; i < c.headerLines; ++i)
            header.push_back("Header " + std::to_string(i));
        const auto body = Numbered(c.bodyLines);
        auto pages = clientframe::Paginate(header, body, c.linesPerPage);
        ASSERT_TRUE(pages) << c.bodyLines;
        ASSERT_EQ(pages->size(), c.bodyPerPage.size()) << c.bodyLines << " in " << c.linesPerPage;
        std::vector<std::string> rejoined;
        for (size_t p = 0; p < pages->size(); ++p) {
            const auto& page = (*pages)[p];
            EXPECT_EQ(page.number, static_cast<int>(p) + 1);
            ASSERT_EQ(page.lines.size(), header.size() + c.bodyPerPage[p]) << "page " << p + 1;
            EXPECT_TRUE(std::equal(header.begin(), header.end(), page.lines.begin())) << "page " << p + 1;
            rejoined.insert(rejoined.end(), page.lines.begin() + static_cast<long>(header.size()),
                            page.lines.end());
        }
        EXPECT_EQ(rejoined, body) << "every row printed once, in order";
    }
}

TEST(Paginate, HeaderThatFillsThePageIsRefused) {
    EXPECT_FALSE(clientframe::Paginate({"a", "b", "c"}, Numbered(5), 3));
    EXPECT_FALSE(clientframe::Paginate({}, Numbered(5), 0));
    EXPECT_FALSE(clientframe::Paginate({}, Numbered(5), -4));
    EXPECT_NE(clientframe::HeaderFillsPageText(3, 3).find("3 header lines"), std::string::npos);
}

TEST(TextToPrintLines, EachLineEndEndsOneLine) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"x\ty", {"x\ty"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::TextToPrintLines(c.text), c.lines) << c.text;
}

TEST(PageTexts, HeaderVersionAndFooter) {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 3;
    t.tm_wday = 4;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    EXPECT_EQ(clientframe::PageHeaderText(t, "Ping"), "Thursday, December 03, 2026 09:05:07: Ping");
    EXPECT_EQ(clientframe::PageVersionText("2.1"), "Vantorix Version 2.1");
    EXPECT_EQ(clientframe::PageFooterText(12), "Page 12");
    EXPECT_EQ(clientframe::PrintProgressText(2, 5), "Printing page 2 of 5...");
}

TEST(PrinterFont, CommaFieldsReadAsTheViewFontsForm) {
    EXPECT_EQ(clientframe::PrinterFontAsViewFont("0,-11,0,0,0,400,0,0,0,0,3,2,1,34,Microsoft_Sans_Serif"),
              "0;-11;0;0;0;400;0;0;0;0;3;2;1;34;Microsoft_Sans_Serif");
    // A comma in the face name stays the name's.
    EXPECT_EQ(clientframe::PrinterFontAsViewFont("0,-11,0,0,0,400,0,0,0,0,3,2,1,34,A,B"),
              "0;-11;0;0;0;400;0;0;0;0;3;2;1;34;A,B");
    EXPECT_FALSE(clientframe::PrinterFontAsViewFont("0,-11,0"));
}

} // namespace

namespace {

using clientframe::PrintOutcome;
using clientframe::TextAlign;

// Records every call; fails the chosen call (by name, counted from 1) and every later one.
class RecordingTarget final : public clientframe::IPrintTarget {
public:
    std::string failCall; // "StartDoc", "StartPage", "Text", "EndPage", "EndDoc" or empty
    int failAt = 1;
    std::vector<std::string> calls;
    struct Placed {
        int x, y;
        std::string text;
        TextAlign align;
    };
    std::vector<Placed> texts;

    bool OpenDocument(std::string_view) override { return Call("StartDoc"); }
    bool OpenPage() override { return Call("StartPage"); }
    bool Text(int x, int y, std::string_view text, TextAlign align) override {
        texts.push_back({x, y, std::string(text), align});
        return Call("Text");
    }
    bool ClosePage() override { return Call("EndPage"); }
    bool CloseDocument() override { return Call("EndDoc"); }
    void Abort() override { calls.push_back("Abort"); }

    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }

private:
    bool Call(const std::string& name) {
        calls.push_back(name);
        return !(name == failCall && Count(name) >= failAt);
    }
};

clientframe::PageLayout SmallLayout() {
    clientframe::PageLayout l;
    l.left = 100;
    l.right = 900;
    l.bodyTop = 300;
    l.lineHeight = 50;
    l.linesPerPage = 3;
    l.bodyBottom = 450;
    l.headerY = 150;
    l.footerY = 550;
    return l;
}

TEST(RunPrintJob, EachPageCarriesHeaderVersionLinesAndNumber) {
    RecordingTarget target;
    const auto pages = *clientframe::Paginate({"Server: s"}, Numbered(3), 3);
    std::vector<std::pair<int, int>> progress;
    auto r =
        clientframe::RunPrintJob(target, "Ping", SmallLayout(), {"When: Ping", "Vantorix Version 1"}, pages,
                                 {}, [&](int page, int total) { progress.emplace_back(page, total); });
    EXPECT_EQ(r.outcome, PrintOutcome::Printed);
    EXPECT_EQ(r.pagesPrinted, 2);
    EXPECT_EQ(target.Count("StartPage"), 2);
    EXPECT_EQ(target.Count("EndDoc"), 1);
    EXPECT_EQ(target.Count("Abort"), 0);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // Page 2: header left at the left margin, version right at the right margin, the every-page
    // line then the third row, "Page 2" centred below the body.
    const std::vector<std::tuple<int, int, std::string, TextAlign>> page2{
        {100, 150, "When: Ping", TextAlign::Left}, {900, 150, "Vantorix Version 1", TextAlign::Right},
        {100, 300, "Server: s", TextAlign::Left},  {100, 350, "row 3", TextAlign::Left},
        {500, 550, "Page 2", TextAlign::Centre},
    };
    ASSERT_GE(target.texts.size(), page2.size());
    for (size_t i = 0; i < page2.size(); ++i) {
        const auto& got = target.texts[target.texts.size() - page2.size() + i];
        const auto& [x, y, text, align] = page2[i];
        EXPECT_EQ(got.text, text);
        EXPECT_EQ(got.x, x) << text;
        EXPECT_EQ(got.y, y) << text;
        EXPECT_EQ(got.align, align) << text;
    }
}

TEST(RunPrintJob, APrinterFailingMidJobStopsAbortsAndSaysWhere) {
    const struct {
        const char* call;
        int at;
        int printed;
        const char* says;
    } cases[] = {
        {"StartDoc", 1, 0, "did not accept"},
        {"StartPage", 2, 1, "page 2"},
        {"Text", 7, 1, "page 2"},
        {"EndPage", 1, 0, "page 1"},
        {"EndPage", 3, 2, "page 3"},
        {"EndDoc", 1, 3, "end of the document"},
    };
    const auto pages = *clientframe::Paginate({}, Numbered(9), 3);
    for (const auto& c : cases) {
        RecordingTarget target;
        target.failCall = c.call;
        target.failAt = c.at;
        auto r = clientframe::RunPrintJob(target, "t", SmallLayout(), {"h", "v"}, pages, {}, {});
        const std::string name = std::string(c.call) + " #" + std::to_string(c.at);
        EXPECT_EQ(r.outcome, PrintOutcome::Failed) << name;
        EXPECT_EQ(r.pagesPrinted, c.printed) << name;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << name << ": " << r.error;
        // Stopped at once: nothing after the failed call but the abort of a started document.
        const bool started = std::string(c.call) != "StartDoc";
        EXPECT_EQ(target.calls.back(), started ? "Abort" : "StartDoc") << name;
        EXPECT_EQ(target.Count("Abort"), started ? 1 : 0) << name;
    }
}

TEST(RunPrintJob, CancelStopsBeforeTheNextPageAndAborts) {
    RecordingTarget target;
    const auto pages = *clientframe::Paginate({}, Numbered(9), 3);
    int asked = 0;
    auto r = clientframe::RunPrintJob(target, "t", SmallLayout(), {"h", "v"}, pages,
                                      [&] { return ++asked > 1; }, {});
    EXPECT_EQ(r.outcome, PrintOutcome::Cancelled);
    EXPECT_EQ(r.pagesPrinted, 1);
    EXPECT_EQ(target.Count("StartPage"), 1);
    EXPECT_EQ(target.Count("EndDoc"), 0);
    EXPECT_EQ(target.calls.back(), "Abort");
}

} // namespace
