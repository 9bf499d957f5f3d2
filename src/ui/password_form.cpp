// Scrambling and unscrambling the 23-byte password form.
#include "ui/password_form.h"

#include <ctime>

#include "platform/util/charset.h"

// Converts a password to and from a reversible 23-byte form. Byte 0 names a row of this table and
// is not shifted by it; bytes 1 and 2 hold the length as two digits, and the rest is the text in
// Windows-1252 plus filler. iPasswortWandeln checks the mode and picks the row, Verschluesseln
// builds the form, Entschluesseln reads it back, and both move the bytes with Schieben. Changing a
// table value makes forms written before unreadable or wrong.
const int iPasswortTabelle[PASSWORT_ZEILEN][PASSWORT_FORM_BYTES - 1] = {
    {116, 93, 88, 101, 99, 113, 116, 20, 34, 87, 82, 109, 116, 13, 112, 42, 74, 116, 22, 4, 53, 53},
    {10, 14, 17, 41, 61, 75, 58, 53, 27, 26, 41, 81, 117, 88, 43, 43, 55, 12, 81, 67, 104, 108},
    {63, 52, 11, 27, 74, 32, 5, 26, 13, 11, 25, 33, 89, 98, 37, 40, 89, 33, 21, 80, 16, 116},
    {3, 35, 91, 30, 110, 108, 29, 74, 31, 8, 2, 103, 83, 80, 39, 36, 18, 89, 83, 43, 77, 93},
    {58, 117, 20, 119, 82, 36, 72, 107, 56, 21, 22, 52, 119, 91, 111, 16, 89, 17, 100, 75, 55, 45},
    {29, 15, 117, 78, 7, 67, 25, 56, 23, 23, 108, 11, 15, 101, 114, 38, 1, 104, 84, 103, 41, 87},
    {94, 52, 59, 68, 97, 98, 93, 7, 107, 86, 22, 16, 59, 72, 43, 2, 10, 74, 96, 14, 12, 43},
    {33, 83, 11, 85, 100, 39, 85, 6, 101, 4, 25, 29, 66, 65, 90, 2, 21, 4, 119, 86, 96, 68},
    {115, 18, 115, 40, 112, 17, 54, 36, 14, 50, 13, 28, 31, 26, 110, 29, 13, 39, 17, 72, 50, 114},
    {18, 83, 11, 58, 63, 1, 23, 25, 105, 82, 40, 52, 109, 13, 117, 107, 38, 27, 47, 80, 39, 19},
    {87, 93, 13, 1, 36, 8, 113, 50, 48, 95, 37, 51, 108, 116, 60, 104, 13, 9, 74, 61, 28, 118},
};

namespace {

// Fills the form after the text: 20 printable characters, taken from index n on.
constexpr char kFueller[PASSWORT_MAX_ZEICHEN + 1] = "kQ9sY5nJh2ZlZ1pI9nVl";

// Position p uses column p - 1, as byte 0 has no column. The cast keeps the sum modulo 256, so
// direction -1 exactly undoes direction 1 even after a wrap.
unsigned char Schieben(unsigned char byte, int zeile, int p, int richtung) {
    return static_cast<unsigned char>(byte + richtung * (iPasswortTabelle[zeile][p - 1] + PASSWORT_VERSATZ));
}

// Returns the number of characters, not the UTF-8 bytes written: a stored "ü" gives 1 but two
// bytes of output. On -1 `ausgabe` is unchanged.
int Entschluesseln(std::string& ausgabe, std::string_view eingabe) {
    const std::string_view form = eingabe.substr(0, PASSWORT_FORM_BYTES);
    // A shortened form is accepted if its text is complete: 10 bytes can hold up to 7 characters
    // after the 3 leading bytes. Input beyond 23 bytes is ignored.
    if (form.size() < 4) return -1;
    const int zeile = static_cast<unsigned char>(form[0]) - '0' - PASSWORT_VERSATZ;
    if (zeile < 0 || zeile >= PASSWORT_ZEILEN) return -1;
    std::string bytes(form);
    for (std::size_t p = 1; p < bytes.size(); ++p)
        bytes[p] =
            static_cast<char>(Schieben(static_cast<unsigned char>(bytes[p]), zeile, static_cast<int>(p), -1));
    if (bytes[1] < '0' || bytes[1] > '9' || bytes[2] < '0' || bytes[2] > '9') return -1;
    const int n = (bytes[1] - '0') * 10 + (bytes[2] - '0');
    // The length must stay inside the form: no read past its bytes.
    if (n > PASSWORT_MAX_ZEICHEN || static_cast<std::size_t>(3 + n) > bytes.size()) return -1;
    ausgabe = Cp1252ToUtf8(std::string_view(bytes).substr(3, static_cast<std::size_t>(n)));
    return n;
}

int Verschluesseln(std::string& ausgabe, std::string_view text, int zeile) {
    std::string zeichen;
    // In Windows-1252 each character is one byte, so the size below is the character count. Text
    // it cannot hold is refused.
    if (!Utf8ToCp1252(text, zeichen)) return -1;
    const int s = static_cast<int>(zeichen.size());
    if (s > PASSWORT_MAX_ZEICHEN) return -1;
    std::string form;
    form += static_cast<char>('0' + PASSWORT_VERSATZ + zeile);
    form += static_cast<char>('0' + s / 10);
    form += static_cast<char>('0' + s % 10);
    form += zeichen;
    // This brings each form to full size: 8 characters give the digits 0 and 8 and take 12 filler
    // characters, 3 + 8 + 12 = 23. With 20 characters nothing is added.
    form += std::string_view(kFueller).substr(static_cast<std::size_t>(s));
    for (int p = 1; p < PASSWORT_FORM_BYTES; ++p)
        form[static_cast<std::size_t>(p)] = static_cast<char>(
            Schieben(static_cast<unsigned char>(form[static_cast<std::size_t>(p)]), zeile, p, 1));
    ausgabe = form;
    return PASSWORT_FORM_BYTES;
}

}  // namespace

// Mode -2 decodes; 0 to 10 encode with that table row, and -1 takes the row from the clock.
// Decoding needs no row, since byte 0 carries it.
int iPasswortWandeln(std::string& ausgabe, std::string_view eingabe, int modus) {
    if (modus < -2 || modus > 10) return -1;
    if (modus == -2) return Entschluesseln(ausgabe, eingabe);
    int zeile = modus;
    if (modus == -1) {
        const std::time_t jetzt = std::time(nullptr);
        std::tm ortszeit{};
        localtime_r(&jetzt, &ortszeit);
        // Second 37 gives row 7. The remainder is 0 to 9, so row 10 is used only when asked for by
        // number.
        zeile = ortszeit.tm_sec % 10;
    }
    return Verschluesseln(ausgabe, eingabe, zeile);
}
