// UTF-8 inside the program, UTF-16 at the Win32 boundary: the only two conversions.
#pragma once

#include <string>
#include <string_view>

namespace fw {

[[nodiscard]] std::wstring ToWide(std::string_view utf8);
[[nodiscard]] std::string ToUtf8(std::wstring_view wide);

} // namespace fw
