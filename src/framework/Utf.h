// UTF-8 inside the program, UTF-16 at the Win32 boundary; and, for received bytes that are not
// UTF-8, the system's ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace fw {

[[nodiscard]] std::wstring ToWide(std::string_view utf8);
[[nodiscard]] std::string ToUtf8(std::wstring_view wide);
// Bytes in the system's ANSI code page (a Latin-1 server reply, say) as UTF-8.
[[nodiscard]] std::string AnsiToUtf8(std::string_view bytes);

} // namespace fw
