// Small text helpers shared by portable code: printf-style formatting into std::string, trimming,
// ASCII case folding and splitting. Text inside the program is UTF-8.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// printf-style formatting. The result is cut at maxBytes - 1 bytes when maxBytes is not 0,
// the way a fixed buffer of maxBytes would cut it.
[[nodiscard]] std::string FormatV(size_t maxBytes, const char* fmt, va_list args);
[[nodiscard]] std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
[[nodiscard]] std::string FormatCapped(size_t maxBytes, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));

[[nodiscard]] std::string_view Trim(std::string_view s);
// Length of the UTF-8 sequence starting at s[i], or 0 when the bytes there are not one (overlong
// forms, UTF-16 surrogates and code points past U+10FFFF are not text). A sequence cut short by
// the end of `s` is 0 too; Utf8SequenceCut says whether that is all that is wrong with it.
[[nodiscard]] size_t Utf8SequenceLength(std::string_view s, size_t i);
[[nodiscard]] bool Utf8SequenceCut(std::string_view s, size_t i);
[[nodiscard]] std::string ToLowerAscii(std::string_view s);
[[nodiscard]] bool EqualsNoCase(std::string_view a, std::string_view b);

// Splits text into lines at LF, CR LF or a lone CR; a final line without a line end is kept,
// a final line end does not add an empty line.
[[nodiscard]] std::vector<std::string_view> SplitLines(std::string_view text);
// The entries of a ";"-separated list such as the settings keep ("a;b;;c;"): empty entries are left
// out.
[[nodiscard]] std::vector<std::string> SplitList(std::string_view list);

} // namespace platform
