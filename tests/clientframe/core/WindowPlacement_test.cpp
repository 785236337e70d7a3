#include "clientframe/core/WindowPlacement.h"

#include "platform/MemorySettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using clientframe::PlacementRect;
using clientframe::WindowPlacement;

const std::vector<PlacementRect> kOneScreen{{0, 0, 1920, 1080}};
const clientframe::ScreenSize kScreen{1920, 1080};

WindowPlacement Placement(int left, int top, int right, int bottom, int show = 1) {
    WindowPlacement p;
    p.showCommand = show;
    p.normal = {left, top, right, bottom};
    return p;
}

TEST(WindowPlacement, Defaults) {
    EXPECT_EQ(clientframe::FormatPlacement(clientframe::DefaultPlacement(151)),
              "0;1;-1;-1;-1;-1;5;5;630;410");
    EXPECT_EQ(clientframe::FormatPlacement(clientframe::DefaultPlacement(161)),
              "0;1;-1;-1;-1;-1;5;5;630;410");
    EXPECT_EQ(clientframe::FormatPlacement(clientframe::DefaultPlacement(199)),
              "0;1;-1;-1;-1;-1;5;5;560;380");
}

TEST(WindowPlacement, RoundTrip) {
    const char* texts[] = {
        "0;1;-1;-1;-1;-1;5;5;630;410",
        "2;3;-32000;-32000;-8;-8;100;120;900;700",
        "0;2;0;0;0;0;-1900;10;-1200;500",
        "7;11;2147483647;-2147483648;0;0;1;2;3;4",
    };
    for (const char* text : texts) {
        auto parsed = clientframe::ParsePlacement(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(clientframe::FormatPlacement(*parsed), text);
    }
    WindowPlacement p = Placement(10, 20, 300, 400, 3);
    p.flags = 2;
    p.maxX = -4;
    EXPECT_EQ(clientframe::ParsePlacement(clientframe::FormatPlacement(p)), p);
}

TEST(WindowPlacement, AcceptedForms) {
    const struct {
        const char* text;
        PlacementRect normal;
    } cases[] = {
        {"0, 1, -1, -1, -1, -1, 7, 8, 500, 400", {7, 8, 500, 400}},
        {"0;1;-1;-1;-1;-1; 7;8 ;500;400", {7, 8, 500, 400}},
        {"0;1;-1;-1;-1;-1;7;8;500;400\r\n", {7, 8, 500, 400}},
        {"0;1;-1;-1;-1;-1;+7;8;500;400", {7, 8, 500, 400}},
    };
    for (const auto& c : cases) {
        auto parsed = clientframe::ParsePlacement(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->normal, c.normal) << c.text;
    }
}

TEST(WindowPlacement, MalformedFallsBackToDefault) {
    const char* texts[] = {
        "",
        ";",
        "0;1;-1;-1;-1;-1;5;5;630",            // nine numbers
        "0;1;-1;-1;-1;-1;5;5;630;410;7",      // eleven
        "0;1;-1;-1;-1;-1;5;5;630;410;",       // a trailing separator is an empty eleventh
        "0;1;-1;-1;-1;-1;5;5;630;4x0",        // not a number
        "0;1;-1;-1;-1;-1;5;;630;410",         // empty number
        "0,1,-1,-1,-1,-1,5,5,630,410",        // "," alone is no separator
        "0;1;-1;-1;-1;-1;5;5;630;2147483648", // beyond int
        "0;1;-1;-1;-1;-1;5;5;630;99999999999999999999",
        "0;1;-1;-1;-1;-1;-;5;630;410",
        "abc",
        "0;0;-1;-1;-1;-1;5;5;630;410",  // hidden for good
        "0;12;-1;-1;-1;-1;5;5;630;410", // no such show command
        "8;1;-1;-1;-1;-1;5;5;630;410",  // unknown flags
        "-1;1;-1;-1;-1;-1;5;5;630;410",
        "0;1;-1;-1;-1;-1;630;5;5;410",       // right before left
        "0;1;-1;-1;-1;-1;5;410;630;410",     // no height
        "0;1;-1;-1;-1;-1;3000;5;3600;410",   // right of the only screen
        "0;1;-1;-1;-1;-1;-700;5;0;410",      // ends where the screen begins
        "0;1;-1;-1;-1;-1;5;-2000;630;-1500", // above it
    };
    for (int kind : {151, 199}) {
        for (const char* text : texts) {
            EXPECT_EQ(clientframe::StoredPlacement(text, kind, kOneScreen),
                      clientframe::DefaultPlacement(kind))
                << text;
        }
    }
}

TEST(WindowPlacement, ScreensDecide) {
    const std::vector<PlacementRect> twoScreens{{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}};
    const char* left = "0;1;-1;-1;-1;-1;-1200;10;-600;500";
    EXPECT_EQ(clientframe::StoredPlacement(left, 151, twoScreens).normal,
              (PlacementRect{-1200, 10, -600, 500}));
    EXPECT_EQ(clientframe::StoredPlacement(left, 151, kOneScreen), clientframe::DefaultPlacement(151));
    // Partly on the screen is enough.
    const char* edge = "0;1;-1;-1;-1;-1;1900;1000;2500;1600";
    EXPECT_EQ(clientframe::StoredPlacement(edge, 151, kOneScreen).normal,
              (PlacementRect{1900, 1000, 2500, 1600}));
    // Without screens to check against, a well-formed value is kept.
    EXPECT_EQ(clientframe::StoredPlacement(left, 151, {}).normal, (PlacementRect{-1200, 10, -600, 500}));
}

TEST(WindowPlacement, CommandLineOverrides) {
    const WindowPlacement stored = Placement(100, 50, 700, 450); // 600 x 400
    const struct {
        const char* line;
        PlacementRect normal;
    } cases[] = {
        {"", {100, 50, 700, 450}},
        {"Client=Ping?Address=host", {100, 50, 700, 450}},
        // The stored width and height follow the new corner.
        {"TopLeftX=10", {10, 50, 610, 450}},
        {"TopLeftY=200", {100, 200, 700, 600}},
        {"TopLeftX=10?TopLeftY=20", {10, 20, 610, 420}},
        {"TopLeftX=10?BottomRightX=300", {10, 50, 300, 450}},
        {"BottomRightX=800?BottomRightY=900", {100, 50, 800, 900}},
        {"TopLeftX=1?TopLeftY=2?BottomRightX=3?BottomRightY=4", {1, 2, 3, 4}},
        // Integer lookups: a bare key is 1, text is 0.
        {"TopLeftX", {1, 50, 601, 450}},
        {"TopLeftX=left", {0, 50, 600, 450}},
        {"TopLeftX=-50", {0, 50, 600, 450}},
        {"topleftx=10", {100, 50, 700, 450}},
        // Held within the screen.
        {"TopLeftX=5000", {1920, 50, 2520, 450}},
        {"BottomRightY=5000", {100, 50, 700, 1080}},
        // A far edge that is not past the near one keeps the stored size.
        {"TopLeftX=500?BottomRightX=400", {500, 50, 1100, 450}},
        {"TopLeftY=300?BottomRightY=300", {100, 300, 700, 700}},
    };
    for (const auto& c : cases) {
        WindowPlacement result = clientframe::ApplyPlacementOverrides(stored, c.line, kScreen);
        EXPECT_EQ(result.normal, c.normal) << c.line;
        EXPECT_EQ(result.showCommand, stored.showCommand);
    }
    // An unmeasured screen does not pull the corners to zero.
    EXPECT_EQ(clientframe::ApplyPlacementOverrides(stored, "TopLeftX=5000", {}).normal,
              (PlacementRect{5000, 50, 5600, 450}));
}

TEST(WindowPlacement, ThroughSettings) {
    platform::MemorySettings settings;
    // Nothing stored: the default, then the overrides.
    auto p = clientframe::LoadWindowPlacement(settings, 199, "TopLeftX=10", kOneScreen, kScreen);
    EXPECT_EQ(p.normal, (PlacementRect{10, 5, 565, 380}));

    EXPECT_TRUE(clientframe::SaveWindowPlacement(settings, 151, Placement(40, 30, 840, 630, 3)));
    auto raw = settings.Get("Ping", "Windowplacement");
    ASSERT_TRUE(raw);
    EXPECT_EQ(std::get<std::string>(*raw), "0;3;-1;-1;-1;-1;40;30;840;630");
    p = clientframe::LoadWindowPlacement(settings, 151, "", kOneScreen, kScreen);
    EXPECT_EQ(p, Placement(40, 30, 840, 630, 3));
    // Each kind keeps its own.
    EXPECT_EQ(clientframe::LoadWindowPlacement(settings, 152, "", kOneScreen, kScreen),
              clientframe::DefaultPlacement(152));

    settings.WriteString("Ping", "Windowplacement", "garbage");
    EXPECT_EQ(clientframe::LoadWindowPlacement(settings, 151, "", kOneScreen, kScreen),
              clientframe::DefaultPlacement(151));
    settings.WriteInt("Ping", "Windowplacement", 5); // stored with the wrong type
    EXPECT_EQ(clientframe::LoadWindowPlacement(settings, 151, "", kOneScreen, kScreen),
              clientframe::DefaultPlacement(151));

    EXPECT_FALSE(clientframe::SaveWindowPlacement(settings, 42, Placement(1, 1, 2, 2)));
    settings.SetReadOnly(true);
    EXPECT_FALSE(clientframe::SaveWindowPlacement(settings, 151, Placement(1, 1, 2, 2)));
}

} // namespace
