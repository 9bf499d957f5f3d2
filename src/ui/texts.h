// Three-language texts: how every text table of the program is held and chosen, the table of the
// general texts shared by all windows, and the start-up and connection failure messages.
#pragma once

#include <cstddef>

// Language index: 0 German, 1 English, 2 French.
constexpr int SPRACHE_DEUTSCH = 0;
constexpr int SPRACHE_ENGLISCH = 1;
constexpr int SPRACHE_FRANZOESISCH = 2;
constexpr int SPRACHEN_ANZAHL = 3;

// One text row: the German, English and French text (UTF-8) and an empty fourth slot.
using TextZeile = const char* const[4];

// The text of a row in the given language. A language outside 0 to 2 reads as German, so a bad
// index never reads past the row; a null row gives "".
const char* pTextWahl(const TextZeile* zeile, int sprache);

// The 30 general texts: rows 0 to 10 button labels, rows 11 to 29 questions, messages and titles.
constexpr int TEXT_ALLG_ANZAHL = 30;
extern const char* const TEXT_ALLG[TEXT_ALLG_ANZAHL][4];

// Row `zeile` of TEXT_ALLG in the given language; "" for a row outside 0 to 29, German for a
// language outside 0 to 2.
const char* pTextAllg(int zeile, int sprache);

// Bytes a buffer of ALLG_FEHLERTEXT needs for every text in every language (UTF-8 and terminator).
constexpr std::size_t ALLG_FEHLERTEXT_GROESSE = 111;

// Copies the message for a failed start-up reading (kind 0) or a broken connection (kind 1) in the
// given language into the buffer (at most `groesse` bytes with the terminator, never splitting a
// character) and returns 1. Returns 0 and leaves the buffer untouched when the kind and code have
// no text, or when the buffer is null or of size 0.
int ALLG_FEHLERTEXT_SPRACHE(char* puffer, std::size_t groesse, int art, int code, int sprache);

// As ALLG_FEHLERTEXT_SPRACHE, in the current language (parameter 61).
int ALLG_FEHLERTEXT(char* puffer, std::size_t groesse, int art, int code);

// The TEXT_ALLG row of the failure message for kind and code, or -1 when the pair has no text.
int iAllgFehlertextZeile(int art, int code);
