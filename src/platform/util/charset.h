// Conversion between the program's inner UTF-8 texts and the Windows-1252 bytes that the card,
// the files and the reports hold. Every boundary (link, files, GUI) converts through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Windows-1252 bytes to UTF-8. Every byte maps to a character; the five bytes that Windows-1252
// leaves undefined (81h, 8Dh, 8Fh, 90h, 9Dh) map to the control characters of the same number,
// so that a round trip keeps them.
std::string Cp1252ToUtf8(std::string_view cp1252);

// UTF-8 to Windows-1252 bytes. Returns false when the text is not valid UTF-8 or holds a character
// that Windows-1252 cannot hold; `out` then holds the convertible prefix.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);

// True when every character of the UTF-8 text can be written as Windows-1252.
bool IsCp1252Text(std::string_view utf8);

// Number of characters (code points) in a UTF-8 text; an invalid byte counts as one character.
std::size_t Utf8Length(std::string_view utf8);

// The first `maxChars` characters of a UTF-8 text, never splitting a character.
std::string Utf8Cut(std::string_view utf8, std::size_t maxChars);
