#include "app/param_reader.h"

#include <strings.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/util/charset.h"

namespace {

constexpr std::size_t kZeichenJeZeile = 99;
constexpr std::size_t kZeichenKennung = 19;
constexpr std::size_t kZeichenAltZeile = 80;
constexpr char kSchutz = 0x17;

// The file's lines, each without its line end (LF, with the CRs before it) and cut to `grenze`
// bytes. A last line without LF counts when it holds anything.
class Zeilen {
  public:
    explicit Zeilen(std::string_view bytes) : rest_(bytes) {}
    bool Naechste(std::string_view& zeile) {
        if (rest_.empty()) return false;
        const std::size_t lf = rest_.find('\n');
        zeile = rest_.substr(0, lf);
        ohneEnde_ = lf == std::string_view::npos;
        rest_ = ohneEnde_ ? std::string_view{} : rest_.substr(lf + 1);
        while (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
        return true;
    }
    // The line just taken was the file's last and had no LF: the file may end inside it.
    bool OhneEnde() const { return ohneEnde_; }

  private:
    std::string_view rest_;
    bool ohneEnde_ = false;
};

std::string_view Kappen(std::string_view zeile, std::size_t grenze) {
    return zeile.substr(0, std::min(zeile.size(), grenze));
}

std::string Utf8(std::string_view cp1252) {
    return Cp1252ToUtf8(cp1252);
}

// A profile-block line: "PD" followed at once by the value.
bool ProfilReal(std::string_view zeile, double& wert) {
    return zeile.size() > 2 && zeile.substr(0, 2) == "PD" && ParReal(zeile.substr(2), wert);
}
bool ProfilGanzzahl(std::string_view zeile, int& wert) {
    return zeile.size() > 2 && zeile.substr(0, 2) == "PD" && ParGanzzahl(zeile.substr(2), wert);
}

// The profile block after its opening line: per profile the sequences up to "PDE". The end of the
// file ends the block between sequences; a damaged line or a sequence cut by the end refuses it.
bool ProfilBlockLesen(Zeilen& zeilen, bool achtZeilen, ParInhalt& inhalt) {
    for (auto& profil : inhalt.profile) {
        for (;;) {
            std::string_view zeile;
            if (!zeilen.Naechste(zeile)) return true;
            zeile = Kappen(zeile, kZeichenJeZeile);
            if (zeile == "PDE") break;
            ParSequenz s;
            std::string_view z[8];
            z[0] = zeile;
            const int anzahl = achtZeilen ? 8 : 6;
            for (int i = 1; i < anzahl; ++i) {
                if (!zeilen.Naechste(z[i])) return false;
                z[i] = Kappen(z[i], kZeichenJeZeile);
            }
            if (!ProfilReal(z[0], s.dZielPosition) || !ProfilReal(z[1], s.dGeschwindigkeit) ||
                !ProfilReal(z[2], s.dBeschleunigung) || !ProfilReal(z[3], s.dVerzoegerung) ||
                !ProfilReal(z[4], s.dStopzeit) || !ProfilGanzzahl(z[5], s.iSequenzAusgang))
                return false;
            if (achtZeilen && (!ProfilGanzzahl(z[6], s.iSequenzEnde) || !ProfilGanzzahl(z[7], s.iProfilEnde)))
                return false;
            profil.push_back(s);
        }
    }
    return true;
}

}  // namespace

void vLeerzeichenSchuetzen(char* line, int length) {
    if (!line) return;
    int blanks = 0;
    for (int i = 0; i < length && line[i]; ++i) blanks += line[i] == ' ' ? 1 : 0;
    for (int i = 0; i < length && line[i] && blanks > 3; ++i) {
        if (line[i] == ' ') {
            line[i] = kSchutz;
            --blanks;
        }
    }
}

void vLeerzeichenZurueck(char* text) {
    if (!text) return;
    for (; *text; ++text)
        if (*text == kSchutz) *text = ' ';
}

bool ParGanzzahl(std::string_view text, int& wert) {
    std::int32_t v = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || fehler != std::errc{} || ende != text.data() + text.size()) return false;
    wert = v;
    return true;
}

bool ParReal(std::string_view text, double& wert) {
    double v = 0.0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || fehler != std::errc{} || ende != text.data() + text.size() || !std::isfinite(v))
        return false;
    wert = v;
    return true;
}

bool ParVersionAelter(std::string_view version, std::string_view than) {
    char v[8] = {};
    char t[8] = {};
    version.copy(v, 7);
    than.copy(t, 7);
    return strncasecmp(v, t, 7) < 0;
}

bool ParVersionAlt(std::string_view version) {
    return ParVersionAelter(version, PAR_VERSION_8_ZEILEN);
}

namespace {

// ParWertZeileZerlegen; `geschlossen` tells whether a "!" closed the fields.
bool WertZeileZerlegen(std::string_view zeile, ParWertZeile& aus, bool& geschlossen) {
    // The line ends at a "!" behind the index; a "!" inside a text value is part of it. Each "!"
    // is tried from the right, then the line without one (a line whose "!" was lost).
    std::size_t ende = zeile.size();
    for (;;) {
        const std::size_t ausruf = ende == 0 ? std::string_view::npos : zeile.rfind('!', ende - 1);
        const std::string_view teil =
            zeile.substr(0, ausruf == std::string_view::npos ? zeile.size() : ausruf);
        std::string puffer(teil);
        vLeerzeichenSchuetzen(puffer.data(), static_cast<int>(puffer.size()));
        const std::size_t b3 = puffer.rfind(' ');
        const std::size_t b2 =
            b3 == std::string::npos || b3 == 0 ? std::string::npos : puffer.rfind(' ', b3 - 1);
        const std::size_t b1 =
            b2 == std::string::npos || b2 == 0 ? std::string::npos : puffer.rfind(' ', b2 - 1);
        ParWertZeile z;
        if (b1 != std::string::npos &&
            ParGanzzahl(std::string_view(puffer).substr(b1 + 1, b2 - b1 - 1), z.typ) &&
            ParGanzzahl(std::string_view(puffer).substr(b2 + 1, b3 - b2 - 1), z.nummer) &&
            ParGanzzahl(std::string_view(puffer).substr(b3 + 1), z.index)) {
            puffer.resize(b1);
            vLeerzeichenZurueck(puffer.data());
            z.wert = std::move(puffer);
            aus = std::move(z);
            geschlossen = ausruf != std::string_view::npos;
            return true;
        }
        if (ausruf == std::string_view::npos) return false;
        ende = ausruf;
    }
}

}  // namespace

bool ParWertZeileZerlegen(std::string_view zeile, ParWertZeile& aus) {
    bool geschlossen = false;
    return WertZeileZerlegen(zeile, aus, geschlossen);
}

ParInhalt ParDateiZerlegen(std::string_view bytes, std::string_view titel) {
    ParInhalt inhalt;
    inhalt.art = ParArt::Fremd;
    if (bytes.find('\0') != std::string_view::npos) return inhalt;

    Zeilen zeilen(bytes);
    std::string_view zeile;
    if (!zeilen.Naechste(zeile)) return inhalt;
    const std::string erste = Utf8(Kappen(zeile, kZeichenJeZeile));

    if (erste == PAR_ALT_TITEL) {
        // The older format: a controller-flag line of at most one character, or none at all.
        std::string_view zweite;
        const bool hatZweite = zeilen.Naechste(zweite);
        if (hatZweite && zweite.size() >= 2) return inhalt;
        inhalt.regler = Utf8(zweite);
        std::string_view kennung;
        if (!hatZweite || !zeilen.Naechste(kennung)) return inhalt;
        inhalt.kennung = Utf8(Kappen(kennung, kZeichenKennung));
        while (zeilen.Naechste(zeile)) inhalt.zeilen.push_back(Utf8(Kappen(zeile, kZeichenAltZeile)));
        inhalt.art = ParArt::Alt;
        return inhalt;
    }
    if (erste != titel) return inhalt;

    std::string_view version, familie, kennung;
    if (!zeilen.Naechste(version) || !zeilen.Naechste(familie) || !zeilen.Naechste(kennung)) return inhalt;
    inhalt.version = Utf8(Kappen(version, kZeichenJeZeile));
    if (familie != "0" && familie != "1") return inhalt;
    inhalt.familie = familie == "1" ? 1 : 0;
    inhalt.kennung = Utf8(Kappen(kennung, kZeichenKennung));

    // The card type of the file's ident decides whether a "PD" line opens the profile block.
    const bool kartentyp2 = inhalt.kennung.size() > 10 && inhalt.kennung[10] == '2';
    int nummer = 4;  // the lines read so far
    while (zeilen.Naechste(zeile)) {
        ++nummer;
        const std::string text = Utf8(Kappen(zeile, kZeichenJeZeile));
        ParWertZeile wert;
        bool geschlossen = false;
        if (WertZeileZerlegen(text, wert, geschlossen)) {
            // A last value line without its "!" and without a line end was cut by the file's end,
            // maybe inside its index: it cannot be read.
            if (!geschlossen && zeilen.OhneEnde()) {
                inhalt.unlesbar.push_back({nummer, text});
                continue;
            }
            wert.zeile = nummer;
            inhalt.werte.push_back(std::move(wert));
            continue;
        }
        const bool profil = text.compare(0, 2, "PD") == 0;
        if (!profil && text.find_first_not_of(" \t") != std::string::npos)
            inhalt.unlesbar.push_back({nummer, text});
        if (!profil || !kartentyp2) continue;
        inhalt.profilBlock = true;
        if (!ProfilBlockLesen(zeilen, !ParVersionAlt(inhalt.version), inhalt)) return ParInhalt{};
        break;
    }
    inhalt.art = ParArt::Aktuell;
    return inhalt;
}

const char* ParDateiName(const char* pfad) {
    if (!pfad) return "";
    const char* strich = std::strrchr(pfad, '/');
    return strich ? strich + 1 : pfad;
}
