// The reversible scrambled form of a password of at most 20 characters: 23 bytes, the first naming
// one of eleven key rows, then the length as two digits, the text and a filler, every byte but the
// first shifted by its key-row value. The form is no protection (its key is part of the program):
// stored passwords are salted hashes (password_store.h); the form is kept for what reads it.
#pragma once

#include <string>
#include <string_view>

constexpr int PASSWORT_FORM_BYTES = 23;
constexpr int PASSWORT_MAX_ZEICHEN = 20;
constexpr int PASSWORT_ZEILEN = 11;
// The key table (one row of shifts per form, element p-1 shifts byte p) and the character offset.
extern const int iPasswortTabelle[PASSWORT_ZEILEN][PASSWORT_FORM_BYTES - 1];
constexpr int PASSWORT_VERSATZ = 7;

// Mode -2 unscrambles the form in `eingabe` (its first 23 bytes; a shifted byte may be 0, so the form
// is taken by its length, never as a terminated text) into the UTF-8 text `ausgabe` and returns its
// length in characters. Mode -1 scrambles the UTF-8 text with a key row taken from the clock, modes
// 0 to 10 with that row; `ausgabe` receives the 23 bytes and 23 is returned. Returns -1, `ausgabe`
// untouched, for another mode, a text of more than 20 characters or with a character that
// Windows-1252 cannot hold, and a form of fewer than 4 bytes, with a row outside 0 to 10, a length
// field that is not two digits or a length longer than the bytes that follow.
int iPasswortWandeln(std::string& ausgabe, std::string_view eingabe, int modus);
