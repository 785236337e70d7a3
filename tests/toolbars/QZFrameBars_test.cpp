// The default bars of every client kind, built in a real (hidden) top-level window: the right bars
// with the right items in the right order, fields of the right class and style, up-downs bound to
// their edits with the parameter limits, a layout in which nothing overlaps or leaves its bar and
// which stays put when repeated, and field notifications that reach the frame.
#include "toolbars/QZFrameBars.h"

#include "clientframe/core/ClientKinds.h"
#include "framework/Utf.h"
#include "framework/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using namespace clientframe;

constexpr int kClientWidth = 1100;

// Stands in for the client frame: a plain top-level window that records the commands it receives.
class TestFrame final : public fw::CWindow {
public:
    struct Command {
        int id;
        int code;
        HWND from;
    };

    bool Create() {
        const wchar_t* cls = L"VantorixBarsTestFrame";
        if (!RegisterWindowClass(cls, 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1))) return false;
        return CreateEx(0, cls, L"Bars", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 60, 60, kClientWidth + 40,
                        400, nullptr, nullptr);
    }
    bool Received(int id, int code) const {
        return std::any_of(commands.begin(), commands.end(),
                           [&](const Command& c) { return c.id == id && c.code == code; });
    }

    std::vector<Command> commands;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND)
            commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return Default(msg, wParam, lParam);
    }
};

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}
bool IsClass(HWND hwnd, const wchar_t* cls) {
    return lstrcmpiW(ClassOf(hwnd).c_str(), cls) == 0;
}
LONG_PTR StyleOf(HWND hwnd) {
    return GetWindowLongPtrW(hwnd, GWL_STYLE);
}
bool HasStyle(HWND hwnd, LONG_PTR bits) {
    return (StyleOf(hwnd) & bits) == bits;
}

// A window's rectangle in the client coordinates of `frame`.
RECT RectInFrame(HWND hwnd, HWND frame) {
    return fw::CControl(hwnd).RectIn(frame);
}
RECT ItemRectInFrame(const fw::CToolBar& bar, int index, HWND frame) {
    RECT rc = bar.ItemRect(index);
    MapWindowPoints(bar.Hwnd(), frame, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RECT& x, const RECT& y) { return EqualRect(&x, &y) != FALSE; });
}
std::string Show(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
           "," + std::to_string(r.bottom) + ")";
}

std::vector<HWND> ToolBarChildren(HWND frame) {
    std::vector<HWND> found;
    for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsClass(child, TOOLBARCLASSNAMEW)) found.push_back(child);
    return found;
}

const ToolItem* CatalogueItem(const std::vector<ToolItem>& catalogue, int id) {
    for (const ToolItem& item : catalogue)
        if (item.id == id) return &item;
    return nullptr;
}

// Which bar a field stands on in the kind's default layout.
int DefaultBarOf(int kind, int controlId) {
    for (const DefaultBar& bar : DefaultBars(kind))
        if (std::find(bar.items.begin(), bar.items.end(), controlId) != bar.items.end()) return bar.id;
    return 0;
}

class BarsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        kind = FindClientKind(GetParam());
        ASSERT_NE(kind, nullptr);
        ASSERT_TRUE(frame.Create()) << "CreateWindowEx error " << GetLastError();
        ASSERT_TRUE(bars.Create(frame.Hwnd(), kind->id));
        height = bars.Layout(kClientWidth);
    }
    void TearDown() override {
        bars.Destroy();
        frame.Destroy();
    }

    // Every window of every field: label, control and (spin fields) up-down, keyed by control id.
    std::map<int, std::vector<HWND>> FieldWindows() const {
        std::map<int, std::vector<HWND>> windows;
        for (int id : bars.FieldIds()) {
            for (int part : {id + 1, id, id + 2})
                if (HWND hwnd = bars.FieldWindow(part)) windows[id].push_back(hwnd);
        }
        return windows;
    }
    std::map<int, RECT> FieldRects() const {
        std::map<int, RECT> rects;
        for (const auto& [id, windows] : FieldWindows())
            for (HWND hwnd : windows)
                rects[GetDlgCtrlID(hwnd)] = RectInFrame(hwnd, frame.Hwnd());
        return rects;
    }

    static BYTE ItemState(const fw::CToolBar& bar, int index) {
        TBBUTTON item{};
        return bar.GetItem(index, item) ? item.fsState : 0;
    }
    // The bar's visible items (hidden gaps left out) by row, each row in order of x: index and
    // rectangle in the frame's coordinates.
    std::map<int, std::vector<std::pair<int, RECT>>> Rows(const fw::CToolBar& bar) const {
        std::map<int, std::vector<std::pair<int, RECT>>> rows;
        for (int i = 0; i < bar.ButtonCount(); ++i) {
            if (ItemState(bar, i) & TBSTATE_HIDDEN) continue;
            const RECT rc = ItemRectInFrame(bar, i, frame.Hwnd());
            rows[rc.top].push_back({i, rc});
        }
        for (auto& [top, items] : rows)
            std::sort(items.begin(), items.end(),
                      [](const auto& a, const auto& b) { return a.second.left < b.second.left; });
        return rows;
    }
    size_t RowsOf(const fw::CToolBar& bar) const { return Rows(bar).size(); }

    // Lays the bars out `width` wide and checks what every width must give: the bars stacked over
    // the whole width from the top, their heights adding up to the height returned; every button
    // and every window of every field whole, inside [0, width) and inside that height (unless a
    // single item is wider than the width: then it starts at the left edge); fields in their
    // slots; no two of them overlapping; no row starting or ending with a gap. Returns the
    // rectangles of the bars, the visible items and the field windows, to compare layouts.
    std::vector<RECT> CheckLayout(int width) {
        const int total = bars.Layout(width);
        std::vector<RECT> snapshot;
        EXPECT_GT(total, 0);
        EXPECT_LT(total, 4000);
        int top = 0;
        // Buttons and field windows, with the field they belong to (0 for a button): an edit and
        // its up-down share a border, the other tests check a field's own windows.
        struct Solid {
            std::string name;
            RECT rc;
            int field;
        };
        std::vector<Solid> solid;
        for (int id : bars.BarIds()) {
            SCOPED_TRACE("bar " + std::to_string(id));
            const fw::CToolBar bar(bars.BarWindow(id));
            const RECT barRect = RectInFrame(bar.Hwnd(), frame.Hwnd());
            snapshot.push_back(barRect);
            EXPECT_EQ(barRect.left, 0);
            EXPECT_EQ(barRect.right, width);
            EXPECT_EQ(barRect.top, top);
            EXPECT_GT(barRect.bottom, barRect.top);
            top = barRect.bottom;
            for (const auto& [rowTop, items] : Rows(bar)) {
                for (const auto& [index, rc] : items) {
                    snapshot.push_back(rc);
                    TBBUTTON item{};
                    EXPECT_TRUE(bar.GetItem(index, item));
                    const std::string name = "item " + std::to_string(item.idCommand) + " " + Show(rc);
                    EXPECT_GT(rc.right, rc.left) << name;
                    EXPECT_GE(rc.top, barRect.top) << name;
                    EXPECT_LE(rc.bottom, barRect.bottom) << name;
                    EXPECT_GE(rc.left, 0) << name;
                    if (items.size() > 1 || rc.right - rc.left <= width) {
                        EXPECT_LE(rc.right, width) << name;
                    }
                    // Field slots stand for their fields' windows, checked below.
                    if (!(item.fsStyle & BTNS_SEP)) solid.push_back({name, rc, 0});
                }
                const auto isGap = [&](int index) {
                    TBBUTTON item{};
                    return bar.GetItem(index, item) && (item.fsStyle & BTNS_SEP) && item.idCommand == 0;
                };
                EXPECT_FALSE(isGap(items.front().first)) << "row at " << rowTop << " starts with a gap";
                EXPECT_FALSE(isGap(items.back().first)) << "row at " << rowTop << " ends with a gap";
            }
        }
        EXPECT_EQ(top, total);

        for (const auto& [id, parts] : FieldWindows()) {
            const fw::CToolBar bar(GetParent(bars.FieldWindow(id)));
            const int index = bar.CommandToIndex(id);
            EXPECT_FALSE(ItemState(bar, index) & TBSTATE_HIDDEN) << id;
            const RECT slot = ItemRectInFrame(bar, index, frame.Hwnd());
            const RECT barRect = RectInFrame(bar.Hwnd(), frame.Hwnd());
            const bool fitsTheWidth = slot.right - slot.left <= width;
            for (HWND part : parts) {
                const RECT rc = RectInFrame(part, frame.Hwnd());
                snapshot.push_back(rc);
                const std::string name = "field window " + std::to_string(GetDlgCtrlID(part)) + " " +
                                         Show(rc) + " slot " + Show(slot);
                EXPECT_GT(rc.right, rc.left) << name;
                EXPECT_GE(rc.left, slot.left) << name;
                EXPECT_LE(rc.right, slot.right) << name;
                EXPECT_GE(rc.top, barRect.top) << name;
                EXPECT_LE(rc.bottom, barRect.bottom) << name;
                EXPECT_GE(rc.left, 0) << name;
                if (fitsTheWidth) {
                    EXPECT_LE(rc.right, width) << name;
                }
                solid.push_back({name, rc, id});
            }
        }
        for (size_t a = 0; a < solid.size(); ++a)
            for (size_t b = a + 1; b < solid.size(); ++b) {
                if (solid[a].field && solid[a].field == solid[b].field) continue;
                EXPECT_FALSE(Overlap(solid[a].rc, solid[b].rc)) << solid[a].name << " / " << solid[b].name;
            }
        return snapshot;
    }

    const ClientKind* kind = nullptr;
    TestFrame frame;
    toolbars::CQZFrameBars bars;
    int height = 0;
};

TEST_P(BarsTest, BarsHoldTheDefaultItemsInOrder) {
    const std::vector<DefaultBar> expected = DefaultBars(kind->id);
    const std::set<int> twoBars = {kPing, kTraceRoute, kNSLookUp, kPortScanner};
    std::vector<int> expectedIds{kStandardBar};
    if (twoBars.count(kind->id)) expectedIds.push_back(kSecondBar);
    ASSERT_EQ(bars.BarIds(), expectedIds);
    EXPECT_EQ(ToolBarChildren(frame.Hwnd()).size(), expectedIds.size());

    const std::vector<ToolItem> catalogue = ToolbarCatalogue(kind->id);
    for (const DefaultBar& want : expected) {
        SCOPED_TRACE("bar " + std::to_string(want.id));
        const fw::CToolBar bar(bars.BarWindow(want.id));
        ASSERT_TRUE(bar);
        EXPECT_EQ(GetDlgCtrlID(bar.Hwnd()), want.id);
        EXPECT_EQ(bar.Text(), want.name);
        EXPECT_TRUE(HasStyle(bar.Hwnd(), TBSTYLE_FLAT | TBSTYLE_TOOLTIPS));
        ASSERT_EQ(bar.ButtonCount(), static_cast<int>(want.items.size()));
        for (size_t i = 0; i < want.items.size(); ++i) {
            const int id = want.items[i];
            SCOPED_TRACE("item " + std::to_string(i) + " id " + std::to_string(id));
            TBBUTTON item{};
            ASSERT_TRUE(bar.GetItem(static_cast<int>(i), item));
            EXPECT_EQ(item.idCommand, id);
            const ToolItem* entry = id ? CatalogueItem(catalogue, id) : nullptr;
            // Gaps and field slots are separators; buttons are buttons, split where the catalogue says.
            const bool separator = !entry || entry->type != ToolItemType::Button;
            EXPECT_EQ((item.fsStyle & BTNS_SEP) != 0, separator);
            if (!separator) {
                EXPECT_EQ((item.fsStyle & BTNS_DROPDOWN) != 0, entry->dropDown);
                EXPECT_TRUE(bar.IsButtonEnabled(id));
            }
        }
    }

    // Go and Stop on every network client's first bar, nowhere on the Scheduler and Window List.
    const fw::CToolBar standard(bars.BarWindow(kStandardBar));
    const bool client = kind->id >= kPing && kind->id <= kMailChecker;
    EXPECT_EQ(standard.CommandToIndex(33200) >= 0, client);
    EXPECT_EQ(standard.CommandToIndex(33201) >= 0, client);
}

TEST_P(BarsTest, EveryFieldOfTheKindExistsOnItsBar) {
    std::vector<int> expected;
    for (const AddressField& f : kind->addressFields)
        expected.push_back(f.controlId);
    for (const SpinField& f : kind->spinFields)
        expected.push_back(f.editId);
    std::vector<int> actual = bars.FieldIds();
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
    for (int id : expected) {
        HWND control = bars.FieldWindow(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(GetDlgCtrlID(control), id);
        EXPECT_EQ(GetParent(control), bars.BarWindow(DefaultBarOf(kind->id, id))) << id;
    }
    EXPECT_EQ(bars.FieldWindow(1999), nullptr);
    EXPECT_EQ(bars.FieldWindow(33200), nullptr);
}

TEST_P(BarsTest, AddressFieldsAreCombosWithLabelsAndTips) {
    for (const AddressField& f : kind->addressFields) {
        SCOPED_TRACE(f.controlId);
        HWND combo = bars.FieldWindow(f.controlId);
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(IsClass(combo, L"ComboBox"));
        const LONG_PTR style = StyleOf(combo);
        EXPECT_TRUE(HasStyle(combo, WS_TABSTOP | WS_VISIBLE));
        // A combo box hands its scroll bar style on to its list, which shows the bar once the
        // entries outgrow it.
        const fw::CComboBox box(combo);
        for (int i = 0; i < 40; ++i)
            box.AddString("entry " + std::to_string(i));
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(GetComboBoxInfo(combo, &info));
        EXPECT_TRUE(HasStyle(info.hwndList, WS_VSCROLL));
        box.ResetContent();
        if (f.dropList) {
            EXPECT_EQ(style & 0x3, CBS_DROPDOWNLIST);
        } else {
            EXPECT_EQ(style & 0x3, CBS_DROPDOWN);
            EXPECT_TRUE(style & CBS_AUTOHSCROLL);
        }
        const RECT rc = RectInFrame(combo, frame.Hwnd());
        EXPECT_EQ(rc.right - rc.left, kComboWidth);

        HWND label = bars.FieldWindow(f.controlId + 1);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(IsClass(label, L"Static"));
        EXPECT_EQ(fw::CControl(label).Text(), f.label);

        const std::string tip(f.tip.substr(0, f.tip.find('\n')));
        EXPECT_EQ(bars.FieldTip(f.controlId), tip);
        const fw::CToolBar bar(GetParent(combo));
        EXPECT_EQ(bar.ControlTip(combo), tip);
        if (HWND edit = fw::CComboBox(combo).EditWindow()) {
            EXPECT_EQ(bar.ControlTip(edit), tip);
        }
    }
}

TEST_P(BarsTest, SpinFieldsAreEditsWithBoundUpDownsAndTheParameterLimits) {
    for (const SpinField& f : kind->spinFields) {
        SCOPED_TRACE(std::string(f.parameter));
        HWND edit = bars.FieldWindow(f.editId);
        HWND upDown = bars.FieldWindow(f.UpDownId());
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(upDown, nullptr);
        EXPECT_TRUE(IsClass(edit, L"Edit"));
        // (An edit draws a WS_BORDER itself and takes the bit out of its style, so it cannot be
        // read back.)
        EXPECT_TRUE(HasStyle(edit, WS_TABSTOP | ES_AUTOHSCROLL));
        EXPECT_TRUE(IsClass(upDown, UPDOWN_CLASSW));
        EXPECT_EQ(GetDlgCtrlID(upDown), f.editId + 2);
        EXPECT_TRUE(HasStyle(upDown, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY));

        const fw::CUpDown spin(upDown);
        EXPECT_EQ(spin.Buddy(), edit);
        const auto limits = LimitsOf(f.parameter);
        ASSERT_TRUE(limits.has_value());
        int low = -1, high = -1;
        spin.GetRange(low, high);
        EXPECT_EQ(low, limits->min);
        EXPECT_EQ(high, limits->max);

        // The up-down writes plain digits into the edit: "65536", never "65,536", which would read
        // back as 65.
        for (int value : {limits->max, limits->min}) {
            spin.SetPos(value);
            EXPECT_EQ(fw::CControl(edit).Text(), std::to_string(value));
        }

        // The up-down sits at the edit's right edge (sharing a border), and together they take
        // about the field's width: the edit gives up the up-down's room.
        const RECT e = RectInFrame(edit, frame.Hwnd());
        const RECT u = RectInFrame(upDown, frame.Hwnd());
        EXPECT_LE(u.left, e.right) << Show(e) << " " << Show(u);
        EXPECT_GE(u.left, e.right - 4) << Show(e) << " " << Show(u);
        EXPECT_GE(u.right - e.left, kEditWidth - 4) << Show(e) << " " << Show(u);
        EXPECT_LE(u.right - e.left, kEditWidth + 2) << Show(e) << " " << Show(u);
        EXPECT_EQ(u.top, e.top);

        EXPECT_EQ(bars.FieldTip(f.editId), std::string(f.tip.substr(0, f.tip.find('\n'))));
        const fw::CToolBar bar(GetParent(edit));
        EXPECT_EQ(bar.ControlTip(edit), bars.FieldTip(f.editId));
        EXPECT_EQ(bar.ControlTip(upDown), bars.FieldTip(f.editId));
    }
}

TEST_P(BarsTest, LayoutStacksTheBarsAndNothingOverlaps) {
    ASSERT_GT(height, 0);
    int top = 0;
    std::map<int, RECT> barRects;
    for (int id : bars.BarIds()) {
        const RECT rc = RectInFrame(bars.BarWindow(id), frame.Hwnd());
        EXPECT_EQ(rc.top, top) << id;
        EXPECT_EQ(rc.left, 0);
        EXPECT_EQ(rc.right, kClientWidth);
        EXPECT_GT(rc.bottom, rc.top);
        barRects[id] = rc;
        top = rc.bottom;
    }
    EXPECT_EQ(top, height);

    // Each field stays inside its own slot and inside its bar's height, and within the width.
    const auto windows = FieldWindows();
    for (const auto& [id, parts] : windows) {
        SCOPED_TRACE(id);
        const fw::CToolBar bar(GetParent(bars.FieldWindow(id)));
        const RECT slot = ItemRectInFrame(bar, bar.CommandToIndex(id), frame.Hwnd());
        const RECT barRect = RectInFrame(bar.Hwnd(), frame.Hwnd());
        for (HWND part : parts) {
            const RECT rc = RectInFrame(part, frame.Hwnd());
            SCOPED_TRACE(std::to_string(GetDlgCtrlID(part)) + " " + Show(rc) + " slot " + Show(slot) +
                         " bar " + Show(barRect));
            EXPECT_GE(rc.left, slot.left);
            EXPECT_LE(rc.right, slot.right);
            EXPECT_GE(rc.top, barRect.top);
            EXPECT_LE(rc.bottom, barRect.bottom);
            EXPECT_LE(rc.right, kClientWidth);
        }
        // The label stands clear of its control and up-down.
        const RECT label = RectInFrame(parts.front(), frame.Hwnd());
        for (size_t i = 1; i < parts.size(); ++i)
            EXPECT_FALSE(Overlap(label, RectInFrame(parts[i], frame.Hwnd())));
    }

    // No two fields meet, and no field covers a button.
    for (const auto& [a, partsA] : windows) {
        for (const auto& [b, partsB] : windows) {
            if (a >= b) continue;
            for (HWND pa : partsA)
                for (HWND pb : partsB) {
                    const RECT ra = RectInFrame(pa, frame.Hwnd()), rb = RectInFrame(pb, frame.Hwnd());
                    EXPECT_FALSE(Overlap(ra, rb)) << GetDlgCtrlID(pa) << " " << Show(ra) << " / "
                                                  << GetDlgCtrlID(pb) << " " << Show(rb);
                }
        }
    }
    const auto rects = FieldRects();
    for (int barId : bars.BarIds()) {
        const fw::CToolBar bar(bars.BarWindow(barId));
        for (int i = 0; i < bar.ButtonCount(); ++i) {
            TBBUTTON item{};
            ASSERT_TRUE(bar.GetItem(i, item));
            if (item.fsStyle & BTNS_SEP) continue;
            const RECT button = ItemRectInFrame(bar, i, frame.Hwnd());
            EXPECT_GT(button.right, button.left) << item.idCommand;
            for (const auto& [id, rc] : rects)
                EXPECT_FALSE(Overlap(button, rc))
                    << item.idCommand << " " << Show(button) << " / " << id << " " << Show(rc);
        }
    }

    // Laying out again (the frame gets WM_SIZE often) moves nothing: no field creeps or narrows.
    // A narrower frame may wrap a bar but never makes the bars lower.
    EXPECT_EQ(bars.Layout(kClientWidth), height);
    EXPECT_GE(bars.Layout(kClientWidth - 300), height);
    EXPECT_EQ(bars.Layout(kClientWidth), height);
    for (const auto& [id, rc] : FieldRects()) {
        const RECT before = rects.at(id);
        EXPECT_TRUE(EqualRect(&rc, &before)) << id << " " << Show(before) << " -> " << Show(rc);
    }
}

// The bars wrap to the frame's width: at the default width (about 615), at a narrow 400 and at a
// wide 1200 every button and field is whole and inside the width and the bars' height, nothing
// overlaps, no row starts or ends with a gap; wide bars are single rows again after a narrow
// layout; a width too small for any item still ends, one item per row.
TEST_P(BarsTest, LayoutWrapsTheBarsToTheWidth) {
    const auto wide = CheckLayout(1200);
    for (int id : bars.BarIds()) {
        const fw::CToolBar bar(bars.BarWindow(id));
        EXPECT_EQ(RowsOf(bar), 1u) << id;
        // One row is as high as the bars were before they could wrap.
        const RECT rc = RectInFrame(bar.Hwnd(), frame.Hwnd());
        EXPECT_EQ(rc.bottom - rc.top, bar.RowHeight() + 2) << id;
    }

    for (int width : {615, 400, 40, 0, 615, 1200}) {
        SCOPED_TRACE("width " + std::to_string(width));
        const auto snapshot = CheckLayout(width);
        // Laying out again at the same width moves nothing.
        EXPECT_TRUE(SameRects(CheckLayout(width), snapshot));
        if (width == 400) {
            // Buttons keep working on the rows a wrap made: a click on the last plain button of
            // each bar reaches the frame.
            for (int id : bars.BarIds()) {
                const fw::CToolBar bar(bars.BarWindow(id));
                for (int i = bar.ButtonCount() - 1; i >= 0; --i) {
                    TBBUTTON item{};
                    ASSERT_TRUE(bar.GetItem(i, item));
                    if (item.fsStyle & (BTNS_SEP | BTNS_DROPDOWN)) continue;
                    const RECT rc = bar.ItemRect(i);
                    const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
                    bar.Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
                    bar.Send(WM_LBUTTONUP, 0, at);
                    EXPECT_TRUE(frame.Received(item.idCommand, BN_CLICKED)) << item.idCommand;
                    break;
                }
            }
        }
        if (width == 0) {
            // Nothing fits: every button and field stands on a row of its own.
            for (int id : bars.BarIds()) {
                const fw::CToolBar bar(bars.BarWindow(id));
                int visible = 0;
                for (int i = 0; i < bar.ButtonCount(); ++i)
                    if (!(ItemState(bar, i) & TBSTATE_HIDDEN)) ++visible;
                EXPECT_EQ(RowsOf(bar), static_cast<size_t>(visible)) << id;
            }
        }
        if (width == 1200) {
            EXPECT_TRUE(SameRects(snapshot, wide));
        }
    }

    // A button its owner hid stays hidden through the wrapping and leaves no hole in its row.
    const fw::CToolBar standard(bars.BarWindow(kStandardBar));
    const int last = standard.ButtonCount() - 1;
    TBBUTTON item{};
    ASSERT_TRUE(standard.GetItem(last, item));
    ASSERT_FALSE(item.fsStyle & BTNS_SEP);
    standard.Send(TB_HIDEBUTTON, static_cast<WPARAM>(item.idCommand), MAKELPARAM(TRUE, 0));
    for (int width : {400, 1200}) {
        SCOPED_TRACE("hidden button, width " + std::to_string(width));
        CheckLayout(width);
        EXPECT_TRUE(ItemState(standard, last) & TBSTATE_HIDDEN);
        const auto rows = Rows(standard);
        ASSERT_FALSE(rows.empty());
        const RECT end = rows.rbegin()->second.back().second;
        const RECT before = ItemRectInFrame(standard, last - 1, frame.Hwnd());
        EXPECT_TRUE(EqualRect(&end, &before)) << Show(end) << " " << Show(before);
    }
}

TEST_P(BarsTest, FieldsAreEnabledAndDisabledTogether) {
    for (bool enabled : {false, true}) {
        bars.SetFieldsEnabled(enabled);
        for (const auto& [id, parts] : FieldWindows()) {
            EXPECT_EQ(IsWindowEnabled(bars.FieldWindow(id)) != FALSE, enabled) << id;
            if (HWND upDown = bars.FieldWindow(id + 2)) {
                EXPECT_EQ(IsWindowEnabled(upDown) != FALSE, enabled) << id;
            }
        }
    }
}

// The buttons whose state follows the view: every command button, no separator or field slot; a
// state set is the state read back, on the bar that has the button.
TEST_P(BarsTest, ButtonStatesAreSetOnTheirButtons) {
    const std::vector<int> commands = bars.ButtonCommands();
    for (int command : commands) {
        EXPECT_NE(command, 0);
        EXPECT_EQ(bars.FieldWindow(command), nullptr) << command;
    }
    if (kind->addressFields.empty() && kind->spinFields.empty()) return;
    ASSERT_NE(std::find(commands.begin(), commands.end(), 33200), commands.end()) << "Go";
    for (bool enabled : {false, true})
        for (bool checked : {true, false}) {
            bars.SetButtonState(33200, enabled, checked);
            for (int barId : bars.BarIds()) {
                const fw::CToolBar bar(bars.BarWindow(barId));
                if (bar.CommandToIndex(33200) < 0) continue;
                EXPECT_EQ(bar.IsButtonEnabled(33200), enabled);
                EXPECT_EQ(bar.IsButtonChecked(33200), checked);
            }
        }
}

TEST_P(BarsTest, FieldNotificationsAndButtonClicksReachTheFrame) {
    for (const SpinField& f : kind->spinFields) {
        fw::CControl(bars.FieldWindow(f.editId)).SetText("7");
        EXPECT_TRUE(frame.Received(f.editId, EN_CHANGE)) << f.editId;
    }
    for (const AddressField& f : kind->addressFields) {
        HWND edit = fw::CComboBox(bars.FieldWindow(f.controlId)).EditWindow();
        if (f.dropList) {
            EXPECT_EQ(edit, nullptr);
            continue;
        }
        ASSERT_NE(edit, nullptr) << f.controlId;
        SendMessageW(edit, WM_CHAR, L'a', 1);
        EXPECT_TRUE(frame.Received(f.controlId, CBN_EDITCHANGE)) << f.controlId;
    }

    // A click on the first button of the first bar arrives as its command.
    const fw::CToolBar bar(bars.BarWindow(kStandardBar));
    for (int i = 0; i < bar.ButtonCount(); ++i) {
        TBBUTTON item{};
        ASSERT_TRUE(bar.GetItem(i, item));
        if (item.fsStyle & (BTNS_SEP | BTNS_DROPDOWN)) continue;
        const RECT rc = bar.ItemRect(i);
        const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        bar.Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
        bar.Send(WM_LBUTTONUP, 0, at);
        EXPECT_TRUE(frame.Received(item.idCommand, BN_CLICKED)) << item.idCommand;
        break;
    }
}

std::vector<int> AllKindIds() {
    std::vector<int> ids;
    for (const ClientKind& k : AllClientKinds())
        ids.push_back(k.id);
    return ids;
}

INSTANTIATE_TEST_SUITE_P(AllKinds, BarsTest, ::testing::ValuesIn(AllKindIds()),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(FindClientKind(param.param)->name);
                         });

// Life cycle: an unknown kind builds nothing, a second Create replaces the bars (a transform), and
// Destroy leaves the frame bare.
TEST(BarsLifecycle, UnknownKindTransformAndDestroy) {
    TestFrame frame;
    ASSERT_TRUE(frame.Create());
    toolbars::CQZFrameBars bars;

    EXPECT_FALSE(bars.Create(frame.Hwnd(), 150));
    EXPECT_FALSE(bars.Create(nullptr, kPing));
    EXPECT_TRUE(bars.BarIds().empty());
    EXPECT_EQ(bars.Layout(kClientWidth), 0);
    EXPECT_TRUE(ToolBarChildren(frame.Hwnd()).empty());

    ASSERT_TRUE(bars.Create(frame.Hwnd(), kPing));
    EXPECT_EQ(bars.Kind(), kPing);
    EXPECT_NE(bars.FieldWindow(2050), nullptr);
    ASSERT_TRUE(bars.Create(frame.Hwnd(), kNSLookUp));
    EXPECT_EQ(bars.Kind(), kNSLookUp);
    EXPECT_EQ(ToolBarChildren(frame.Hwnd()).size(), 2u);
    EXPECT_EQ(bars.FieldWindow(2050), nullptr);
    EXPECT_EQ(bars.FieldWindow(kHostField), nullptr);
    EXPECT_NE(bars.FieldWindow(kTypeOfSearchField), nullptr);
    EXPECT_EQ(fw::CControl(bars.BarWindow(kSecondBar)).Text(), "DNS Server");
    EXPECT_GT(bars.Layout(kClientWidth), 0);

    bars.Destroy();
    EXPECT_TRUE(ToolBarChildren(frame.Hwnd()).empty());
    EXPECT_EQ(bars.FieldWindow(kTypeOfSearchField), nullptr);
    EXPECT_EQ(bars.Layout(kClientWidth), 0);

    // Bars whose frame went first: Destroy must not touch the dead handles.
    ASSERT_TRUE(bars.Create(frame.Hwnd(), kWindowList));
    frame.Destroy();
    bars.Destroy();
    EXPECT_TRUE(bars.BarIds().empty());
}

TEST(FrameStatusBar, DocksAtTheBottomOverTheWholeWidth) {
    TestFrame frame;
    ASSERT_TRUE(frame.Create());
    const fw::CStatusBar status = toolbars::CreateFrameStatusBar(frame.Hwnd());
    ASSERT_TRUE(status);
    EXPECT_TRUE(IsClass(status.Hwnd(), STATUSCLASSNAMEW));
    EXPECT_EQ(GetDlgCtrlID(status.Hwnd()), toolbars::kStatusBarId);

    SetWindowPos(frame.Hwnd(), nullptr, 0, 0, 700, 300, SWP_NOMOVE | SWP_NOZORDER);
    const int height = status.Reposition();
    EXPECT_GT(height, 0);
    RECT client{};
    GetClientRect(frame.Hwnd(), &client);
    const RECT rc = RectInFrame(status.Hwnd(), frame.Hwnd());
    EXPECT_EQ(rc.bottom, client.bottom);
    EXPECT_EQ(rc.bottom - rc.top, height);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.right, client.right);

    EXPECT_TRUE(status.SetPartText(0, "Ready"));
    EXPECT_EQ(status.PartText(0), "Ready");
}

} // namespace
