// The bars built from a user's layout: a stored layout comes back as stored, an empty bar shows its
// placeholder, a field taken off the bars still exists (hidden) and keeps what it holds across a
// rebuild, a hidden bar takes no room, labels follow their flag, and every button has an image.
#include "toolbars/QZFrameBars.h"

#include "clientframe/core/ClientKinds.h"
#include "framework/Utf.h"
#include "platform/MemorySettings.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <vector>

namespace {

using toolbars::BarEntry;
using toolbars::BarLayout;
constexpr int kPing = clientframe::kPing;
constexpr int kHost = clientframe::kHostField;
constexpr int kGo = 33200, kStop = 33201;
constexpr int kWidth = 1000;

// A plain top-level window to hold the bars.
class Frame {
public:
    Frame() {
        m_hwnd = CreateWindowExW(0, L"STATIC", L"Bars", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 80, 80, kWidth,
                                 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~Frame() {
        if (m_hwnd) DestroyWindow(m_hwnd);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    [[nodiscard]] HWND Hwnd() const { return m_hwnd; }

private:
    HWND m_hwnd = nullptr;
};

// The commands of a bar's items in order: 0 for a gap, the field's id for a field slot.
std::vector<int> Items(HWND bar) {
    const fw::CToolBar tb(bar);
    std::vector<int> ids;
    for (int i = 0; i < tb.ButtonCount(); ++i) {
        TBBUTTON item{};
        if (tb.GetItem(i, item)) ids.push_back(item.idCommand);
    }
    return ids;
}

TEST(CustomBars, StoredThreeEntryLayoutIsRestored) {
    platform::MemorySettings store;
    ASSERT_TRUE(store.WriteInt("Ping-Custom", "Bar#1 ID", 400));
    ASSERT_TRUE(store.WriteString("Ping-Custom", "Bar#1 Name", "Mine"));
    ASSERT_TRUE(store.WriteString("Ping-Custom", "Bar#1 Controls", "2001;150;1|0;0;0|33200;0;0"));
    Frame frame;
    ASSERT_TRUE(frame.Hwnd());
    toolbars::CQZFrameBars bars;
    ASSERT_TRUE(bars.Create(frame.Hwnd(), kPing, toolbars::LoadLayout(store, kPing)));
    EXPECT_EQ(bars.BarIds(), std::vector<int>{400});
    EXPECT_EQ(Items(bars.BarWindow(400)), (std::vector<int>{kHost, 0, kGo}));
    EXPECT_EQ(fw::CControl(bars.BarWindow(400)).Text(), "Mine");
    EXPECT_TRUE(bars.FieldLabelShown(kHost));
    EXPECT_EQ(GetParent(bars.FieldWindow(kHost)), bars.BarWindow(400));
    // The spin fields of Ping stand on no bar now, yet exist for the view, hidden.
    HWND tasks = bars.FieldWindow(2050);
    ASSERT_NE(tasks, nullptr);
    EXPECT_FALSE(IsWindowVisible(tasks));
}

TEST(CustomBars, EmptyBarShowsThePlaceholder) {
    Frame frame;
    toolbars::CQZFrameBars bars;
    ASSERT_TRUE(bars.Create(frame.Hwnd(), kPing,
                            {{400, "Standard", true, {{kGo, 0, false}}}, {403, "Empty", true, {}}}));
    EXPECT_EQ(Items(bars.BarWindow(403)), std::vector<int>{ID_TOOLBAR_PLACEHOLDER});
    EXPECT_EQ(Items(bars.BarWindow(400)), std::vector<int>{kGo});
}

TEST(CustomBars, FieldTakenOffKeepsItsTextAndListAcrossRebuilds) {
    Frame frame;
    toolbars::CQZFrameBars bars;
    ASSERT_TRUE(bars.Create(frame.Hwnd(), kPing));
    HWND host = bars.FieldWindow(kHost);
    ASSERT_TRUE(host);
    SendMessageW(host, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"first.example"));
    SendMessageW(host, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"second.example"));
    SetWindowTextW(host, L"typed.example");
    EnableWindow(host, FALSE);

    std::vector<BarLayout> layout = bars.CurrentLayout();
    ASSERT_TRUE(toolbars::RemoveItem(layout, kHost));
    ASSERT_TRUE(bars.SetLayout(layout));
    HWND hidden = bars.FieldWindow(kHost);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(fw::CControl(hidden).Text(), "typed.example");
    EXPECT_EQ(SendMessageW(hidden, CB_GETCOUNT, 0, 0), 2);
    EXPECT_FALSE(IsWindowEnabled(hidden));

    // Back onto the second bar, without its label this time.
    ASSERT_TRUE(toolbars::DropItem(layout, 1, 0, {kHost, 200, false}));
    ASSERT_TRUE(bars.SetLayout(layout));
    HWND back = bars.FieldWindow(kHost);
    ASSERT_TRUE(back);
    EXPECT_EQ(GetParent(back), bars.BarWindow(401));
    EXPECT_EQ(fw::CControl(back).Text(), "typed.example");
    EXPECT_EQ(SendMessageW(back, CB_GETCOUNT, 0, 0), 2);
    EXPECT_FALSE(bars.FieldLabelShown(kHost));
    EXPECT_EQ(bars.FieldWindow(kHost + 1), nullptr); // no label window
    RECT rc;
    GetWindowRect(back, &rc);
    EXPECT_EQ(rc.right - rc.left, 200);
}

TEST(CustomBars, HiddenBarTakesNoRoom) {
    Frame frame;
    toolbars::CQZFrameBars bars;
    ASSERT_TRUE(bars.Create(frame.Hwnd(), kPing));
    const int both = bars.Layout(kWidth);
    ASSERT_TRUE(bars.SetBarVisible(401, false));
    const int one = bars.Layout(kWidth);
    EXPECT_LT(one, both);
    EXPECT_FALSE(IsWindowVisible(bars.BarWindow(401)));
    EXPECT_FALSE(bars.IsBarVisible(401));
    EXPECT_FALSE(bars.SetBarVisible(405, false));
    ASSERT_TRUE(bars.SetBarVisible(401, true));
    EXPECT_EQ(bars.Layout(kWidth), both);
}

TEST(CustomBars, EveryCatalogueButtonHasAnImageAndNoText) {
    for (const clientframe::ClientKind& kind : clientframe::AllClientKinds()) {
        // Every button of the kind on one bar.
        BarLayout all{400, "All", true, {}};
        for (const clientframe::ToolItem& item : clientframe::ToolbarCatalogue(kind.id))
            if (item.type == clientframe::ToolItemType::Button) all.items.push_back({item.id, 0, false});
        Frame frame;
        toolbars::CQZFrameBars bars;
        ASSERT_TRUE(bars.Create(frame.Hwnd(), kind.id, {all}));
        const fw::CToolBar bar(bars.BarWindow(400));
        auto images = reinterpret_cast<HIMAGELIST>(bar.Send(TB_GETIMAGELIST));
        ASSERT_NE(images, nullptr) << kind.name;
        for (int i = 0; i < bar.ButtonCount(); ++i) {
            TBBUTTON item{};
            ASSERT_TRUE(bar.GetItem(i, item));
            EXPECT_GE(item.iBitmap, 0) << kind.name << " " << item.idCommand;
            EXPECT_LT(item.iBitmap, ImageList_GetImageCount(images)) << kind.name << " " << item.idCommand;
            EXPECT_FALSE(item.fsStyle & BTNS_SHOWTEXT) << kind.name << " " << item.idCommand;
        }
    }
}

TEST(CustomBars, ButtonImagesAreDistinctAndTransparent) {
    Frame frame;
    toolbars::CQZFrameBars bars;
    ASSERT_TRUE(bars.Create(frame.Hwnd(), kPing, {{400, "S", true, {{kGo, 0, false}, {kStop, 0, false}}}}));
    const fw::CToolBar bar(bars.BarWindow(400));
    TBBUTTON go{}, stop{};
    ASSERT_TRUE(bar.GetItem(0, go));
    ASSERT_TRUE(bar.GetItem(1, stop));
    EXPECT_NE(go.iBitmap, stop.iBitmap);
    // The corner of Go's cell is background: the mask leaves it out.
    auto images = reinterpret_cast<HIMAGELIST>(bar.Send(TB_GETIMAGELIST));
    // The image list keeps its own bitmaps selected; an icon of the image has copies to read.
    HICON icon = ImageList_GetIcon(images, go.iBitmap, ILD_NORMAL);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    ASSERT_NE(info.hbmMask, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)); // the corner is background: transparent
    EXPECT_EQ(GetPixel(dc, 6, 8), RGB(0, 0, 0));       // the triangle is drawn
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DestroyIcon(icon);
}

} // namespace
