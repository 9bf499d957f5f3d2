// Bounded copy of UTF-8 texts into fixed buffers.
#pragma once

#include <cstddef>

// Copies `in` (null counts as empty) into `out` of `outSize` bytes: at most `maxZeichen` characters
// and at most outSize - 1 bytes, never splitting a UTF-8 character, always NUL-terminated.
// Returns the number of bytes copied; nothing is written when outSize is 0.
std::size_t TextKopierenBegrenzt(char* out, std::size_t outSize, const char* in,
                                 std::size_t maxZeichen = static_cast<std::size_t>(-1));
