// The one clipboard writer: the text arrives as Unicode text exactly as given (line ends, letters
// beyond ASCII, an empty text), and replaces what was there before.
#include "framework/Clipboard.h"

#include "framework/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ClipboardText() {
    if (!OpenClipboard(nullptr)) return "<cannot open>";
    std::string text = "<no text>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = fw::ToUtf8(p);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

TEST(Clipboard, TextArrivesAsGiven) {
    static const char* const cases[] = {
        "Socket Stack:\r\nHighest: 2.2",
        "Gr\xC3\xB6\xC3\x9F"
        "e \xE2\x9C\x93 \xD0\x94",
        "",
        "one line",
    };
    for (const char* text : cases) {
        ASSERT_TRUE(fw::CopyTextToClipboard(nullptr, text)) << text;
        EXPECT_EQ(ClipboardText(), text);
    }
}

TEST(Clipboard, ReplacesTheEarlierContent) {
    ASSERT_TRUE(fw::CopyTextToClipboard(nullptr, "a much longer first text"));
    ASSERT_TRUE(fw::CopyTextToClipboard(nullptr, "short"));
    EXPECT_EQ(ClipboardText(), "short");
}

} // namespace
