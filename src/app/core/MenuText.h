// Texts of menu items built from user data (addresses in the history menu, client titles in the
// window menus): long texts are cut, and an "&" shows as itself instead of marking a mnemonic.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Texts longer than this many characters are cut and "..." follows.
inline constexpr size_t kMenuTextChars = 40;

// The first maxChars characters (UTF-8 sequences are kept whole), followed by "..." when the text
// was longer.
[[nodiscard]] std::string CutWithEllipsis(std::string_view text, size_t maxChars = kMenuTextChars);

// The text cut as above, with every "&" doubled so that the menu shows it.
[[nodiscard]] std::string MenuItemText(std::string_view text);

// The longest prefix of at most maxBytes bytes that does not end inside a UTF-8 sequence.
[[nodiscard]] std::string_view CutUtf8Bytes(std::string_view text, size_t maxBytes);

} // namespace app
