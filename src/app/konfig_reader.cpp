#include "app/konfig_reader.h"

#include <cctype>

#include "platform/util/charset.h"

namespace {

// The decimal number at the start of a line (blanks before it allowed), 0 without one. The value is
// held up to far beyond 32 bits, so that a huge number stays huge and is refused by its setter.
std::int64_t Zahl(const std::string& zeile) {
    std::size_t i = 0;
    while (i < zeile.size() && (zeile[i] == ' ' || zeile[i] == '\t')) ++i;
    bool negativ = false;
    if (i < zeile.size() && (zeile[i] == '-' || zeile[i] == '+')) negativ = zeile[i++] == '-';
    std::int64_t wert = 0;
    constexpr std::int64_t kGrenze = std::int64_t{1} << 40;
    for (; i < zeile.size() && zeile[i] >= '0' && zeile[i] <= '9'; ++i) {
        if (wert < kGrenze) wert = wert * 10 + (zeile[i] - '0');
    }
    return negativ ? -wert : wert;
}

// The first word of a line (blanks before it skipped), converted from Windows-1252.
std::string Wort(const std::string& zeile) {
    std::size_t a = 0;
    while (a < zeile.size() && std::isspace(static_cast<unsigned char>(zeile[a]))) ++a;
    std::size_t e = a;
    while (e < zeile.size() && zeile[e] != '\0' && !std::isspace(static_cast<unsigned char>(zeile[e]))) ++e;
    return Cp1252ToUtf8(zeile.substr(a, e - a));
}

}  // namespace

void KonfigLeser::Byte(unsigned char c) {
    if (!Weiter()) return;
    // Text holds no control characters but tabs and line ends: a NUL (a UTF-16 file) or another
    // control byte (a binary file) makes the file damaged.
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) text_ = false;
    if (c == '\n') {
        Abschliessen();
        return;
    }
    offen_ = true;
    ++laenge_;
    // One character more than is kept: a CR there may end the line.
    if (aktuell_.size() <= kZeichenJeZeile) aktuell_ += static_cast<char>(c);
}

void KonfigLeser::Abschliessen() {
    if (laenge_ <= kZeichenJeZeile + 1 && !aktuell_.empty() && aktuell_.back() == '\r') aktuell_.pop_back();
    if (aktuell_.size() > kZeichenJeZeile) aktuell_.resize(kZeichenJeZeile);
    zeilen_.push_back(std::move(aktuell_));
    aktuell_.clear();
    laenge_ = 0;
    offen_ = false;
}

bool KonfigLeser::Ende(KonfigWerte& werte) {
    if (offen_ && Weiter()) Abschliessen();
    if (!text_ || zeilen_.size() < 4) return false;
    zeilen_.resize(kZeilen);
    werte.sprache = Zahl(zeilen_[0]);
    werte.comport = Zahl(zeilen_[1]);
    werte.kennung = Wort(zeilen_[2]);
    werte.regler = Zahl(zeilen_[3]);
    werte.usb = Zahl(zeilen_[4]);
    werte.familie = Zahl(zeilen_[5]);
    return true;
}

bool KonfigZerlegen(std::string_view bytes, KonfigWerte& werte) {
    KonfigLeser leser;
    for (std::size_t i = 0; i < bytes.size() && leser.Weiter(); ++i)
        leser.Byte(static_cast<unsigned char>(bytes[i]));
    return leser.Ende(werte);
}
