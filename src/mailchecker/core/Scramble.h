// The reversible scrambling of the stored mail-account fields: upper-case hexadecimal text of
// 2 + 2n digits for n bytes, a seed byte first. It keeps a casual reader of the registry from
// seeing the password; it is no protection against anyone who wants it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mailchecker {

// The scrambled form of text with a seed drawn from the process's pseudo-random source, so that
// the same text stored twice reads differently.
[[nodiscard]] std::string Scramble(std::string_view text);
// The same with a given seed byte (tests, and anyone who must reproduce a stored form).
[[nodiscard]] std::string ScrambleWithSeed(std::string_view text, uint8_t seed);

// The text of a scrambled form, or nothing when the form is malformed: empty, an odd number of
// characters, or any character other than "0123456789ABCDEF" (lower case included).
[[nodiscard]] std::optional<std::string> Unscramble(std::string_view form);

} // namespace mailchecker
