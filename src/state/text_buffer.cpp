/*
 * Copies UTF-8 text into a bounded buffer one whole character at a time.
 */
#include "state/text_buffer.h"

#include <cstring>

std::size_t TextKopierenBegrenzt(char* out, std::size_t outSize, const char* in, std::size_t maxZeichen) {
    if (!out || outSize == 0) return 0;
    if (!in) in = "";
    std::size_t n = 0;
    std::size_t zeichen = 0;
    while (in[n] != '\0' && zeichen < maxZeichen) {
        // Length of the character starting here; continuation bytes of a broken sequence count singly.
        unsigned char c = static_cast<unsigned char>(in[n]);
        std::size_t laenge = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 1;
        std::size_t k = 1;
        while (k < laenge && (static_cast<unsigned char>(in[n + k]) & 0xC0) == 0x80) ++k;
        // One byte stays reserved for the terminator, and a character that does not fit whole ends
        // the copy: with outSize 3, "a°C" leaves only "a".
        if (n + k > outSize - 1) break;
        n += k;
        ++zeichen;
    }
    // memmove allows source and destination to overlap.
    if (in != out) std::memmove(out, in, n);
    out[n] = '\0';
    return n;
}
