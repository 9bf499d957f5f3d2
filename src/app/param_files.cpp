#include "app/param_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/dataset_info.h"
#include "app/defaults.h"
#include "app/frame_values.h"
#include "app/ident.h"
#include "link/fieldbus_lists.h"
#include "link/special_transfers.h"
#include "link/wait_cursor.h"
#include "platform/gui/gui.h"
#include "platform/util/charset.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/parameters.h"
#include "state/profiles.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "state/window_codes.h"
#include "ui/file_select.h"
#include "ui/list_window.h"
#include "ui/message_box.h"
#include "ui/texts.h"
#include "ui_link/limit_check.h"
#include "ui_link/plausibility.h"

const int AltParameterNummern[] = {
    641,  642,  643,  644,  645,  646,  647,  648,  1,    2,    3,    4,    11,   12,   13,   14,
    31,   32,   33,   34,   35,   36,   111,  112,  41,   42,   43,   44,   45,   46,   21,   22,
    23,   24,   25,   26,   91,   92,   93,   94,   95,   96,   97,   98,   99,   100,  101,  102,
    121,  191,  192,  193,  194,  195,  196,  197,  198,  199,  200,  131,  132,  133,  134,  135,
    136,  137,  138,  139,  140,  141,  122,  123,  151,  171,  211,  501,  502,  503,  521,  522,
    523,  524,  525,  526,  527,  528,  529,  530,  531,  532,  533,  534,  535,  536,  538,  539,
    540,  541,  542,  543,  544,  545,  546,  547,  801,  561,  562,  563,  581,  582,  583,  584,
    585,  1001, 1002, 1003, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1004, 1005, 1015,
    1016, 1017, 1018, 1019, 1022, 1021, 1020, 1023, 51,   52,   53,   54,   55,   56,   81,   82,
    83,   84,   61,   203,  204,  205,  201,  202,  701,  301,  302,  303,  304,  305,  306,  307,
    308,  309,  322,  323,  324,  321,  327,  328,  329,  330,  331,  332,  325,  326,  0};

namespace {

using T3 = const char* const[3];

const char* Wahl(T3& t) {
    return t[Sprache()];
}

T3 kTitelSpeichern = {"Daten speichern unter", "Name of File to Save", "Nom du fichier à enregistrer"};
T3 kTitelLaden = {"Datei laden", "Name of File to Load", "Nom du fichier à charger"};
T3 kAenderungenSpeichern = {"Änderungen speichern?", "Save changes?",
                            "Voulez-vous enregistrer les changements?"};
T3 kNichtGeoeffnet = {"Die gewählte Datei konnte nicht geöffnet werden!",
                      "The selected file could not be opened!", "Le fichier choisi n'a pas pu être ouvert!"};
T3 kKeineDateiVor = {"Die gewählte Datei ist keine ", "The selected file is not a ",
                     "Le fichier choisi n'est pas un fichier "};
T3 kKeineDateiNach = {" Datei!", " file!", "!"};
T3 kAndereFamilie = {
    "Die gewählte Datei entspricht nicht dem aktuellen Gerätetyp!\nWollen Sie trotzdem weiterfahren?",
    "The selected file does not correspond to the current device type!\nWould you like to continue "
    "nevertheless?",
    "Le fichier choisi ne correspond pas avec la type d'appareil actuelle!\nVoulez-vous continuer quand "
    "même?"};
T3 kAndereKonfiguration = {
    "Die gewählte Datei entspricht nicht der aktuellen Konfiguration!\nWollen Sie trotzdem weiterfahren?",
    "The selected file does not correspond to the current configuration!\nWould you like to continue "
    "nevertheless?",
    "Le fichier choisi ne correspond pas avec la configuration actuelle!\nVoulez-vous continuer quand même?"};
T3 kUmbenannt = {"Die Datei wurde vermutlich umbenannt,\nursprünglicher Name:",
                 "This File was presumably renamed,\noriginal name:",
                 "Ce Fichier a été probablement renommé,\nnom d'origine:"};
// The save's own failure: the file, then the system's reason.
T3 kNichtGespeichert = {"Die Datei konnte nicht gespeichert werden:", "The file could not be saved:",
                        "Le fichier n'a pas pu être enregistré:"};

// The last load took a file of the current format that held unreadable lines, or lacked values
// that its version writes.
bool gUnvollstaendig = false;

// A parameter file is a few ten kilobytes; anything far larger is not one.
constexpr std::streamsize kMaxDateiGroesse = 4 * 1024 * 1024;

void Warnung(const std::string& text) {
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", text.c_str(), -1);
}

bool Frage(T3& text) {
    return MELDUNG(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 1, "", Wahl(text), -1) == 2;
}

void KeineDatei(const char* titel) {
    Warnung(std::string(Wahl(kKeineDateiVor)) + titel + Wahl(kKeineDateiNach));
}

// Selects the active parameter set again at scope end.
class SatzMerker {
  public:
    SatzMerker() : satz_(iGetParamSatz()) {}
    ~SatzMerker() { piSetParamSatz(satz_); }
    SatzMerker(const SatzMerker&) = delete;
    SatzMerker& operator=(const SatzMerker&) = delete;

  private:
    int satz_;
};

int Breite(int typ) {
    return (typ == 1 || typ == 3) ? static_cast<int>(sizeof(int)) : static_cast<int>(sizeof(double));
}

// Elements of a parameter's storage: 1 for a text and a single value.
int Elemente(int nr, int typ) {
    if (typ == 0 || typ == 1 || typ == 2) return 1;
    return iGetParamGroesse(typ, nr) / Breite(typ);
}

// The class string of nr holds "p" and the card-type digit of the current ident.
bool Gespeichert(int nr) {
    char klasse[8] = "";
    char kartentyp[4] = "";
    iGetParamKlasse(klasse, nr);
    KARTENTYP_TEXT(kartentyp);
    return std::strchr(klasse, 'p') && std::strstr(klasse, kartentyp);
}

// --- writing --------------------------------------------------------------------------------------

// Significant digits of a real's shortest exact text up to which it came from a text (a file, an
// entry) rather than from a conversion, whose noise fills the 16 or 17 digits of a double.
constexpr int kKurzeStellen = 12;

// The significant digits of a number text (its digits without the leading zeros).
int GueltigeStellen(const std::string& text) {
    int n = 0;
    bool begonnen = false;
    for (const char c : text) {
        if (c == 'e' || c == 'E') break;
        if (c < '0' || c > '9') continue;
        begonnen = begonnen || c != '0';
        if (begonnen) ++n;
    }
    return n;
}

// A real as the shortest fixed-point text that reads back to the same value, with a point; one of
// extreme magnitude, whose fixed-point text would not fit a line, in exponent form (the reader
// takes both).
std::string RealGenau(double wert) {
    char text[400];
    const auto fest = std::to_chars(text, text + sizeof text, wert, std::chars_format::fixed);
    if (fest.ec == std::errc{} && fest.ptr - text <= 40) {
        std::string t(text, fest.ptr);
        if (t.find('.') == std::string::npos) t += ".0";
        return t;
    }
    const auto exponent = std::to_chars(text, text + sizeof text, wert, std::chars_format::scientific);
    return exponent.ec == std::errc{} ? std::string(text, exponent.ptr) : std::string("0.0");
}

// A real of parameter `nr` in fixed-point notation with a point, with the decimals the parameter
// shows, or more where the card's step of the value is finer: a value read from the card (a
// multiple of that step, with the noise of its conversion) is written as the user sees it and
// comes back to the same step. A value those decimals would change keeps its exact text when that
// text is short (a value a file or an entry gave: the steps of this session follow the card's
// scaling, which a file does not hold, so a file saved again holds the value it gave), and also
// when they would move it to another step or change it on a parameter without a step.
std::string RealText(int nr, double wert) {
    if (!std::isfinite(wert)) return RealGenau(wert);
    double faktor = 1.0;
    iGetParamFaktor(&faktor, nr);  // the decimals follow the factor asked last
    int stellen = 0;
    iGetParamNachkomma(&stellen, nr);
    double schritt = 0.0;
    const bool linear = iGetParamFaktorGesamt(&schritt, nr) == 1 && schritt > 0.0 && std::isfinite(schritt);
    if (linear) stellen = std::max(stellen, iNachkommaAusFaktor(schritt));
    stellen = std::clamp(stellen, 1, 15);

    char text[64];
    const auto ende = std::to_chars(text, text + sizeof text, wert, std::chars_format::fixed, stellen);
    if (ende.ec != std::errc{} || ende.ptr - text > 40) return RealGenau(wert);
    const std::string t(text, ende.ptr);
    double zurueck = 0.0;
    std::from_chars(t.data(), t.data() + t.size(), zurueck);
    if (zurueck == wert) return t;
    const std::string genau = RealGenau(wert);
    if (GueltigeStellen(genau) <= kKurzeStellen) return genau;
    if (linear) {
        const double a = wert / schritt, b = zurueck / schritt;
        if (std::abs(a) < 1e15 && std::llround(a) == std::llround(b)) return t;
    }
    return genau;
}

class Schreiber {
  public:
    void Zeile(const std::string& utf8) {
        std::string bytes;
        Utf8ToCp1252(utf8, bytes);  // texts of the data set were checked at entry; a rest is cut
        inhalt_ += bytes;
        inhalt_ += "\r\n";
    }
    void Wert(const std::string& wert, int typ, int nr, int idx) {
        Zeile(wert + " " + std::to_string(typ) + " " + std::to_string(nr) + " " + std::to_string(idx) + "!");
    }
    // The element's line in the selected set and solenoid row.
    void Element(int nr, int typ, int e, int index) {
        int t = -1;
        const void* a = piGetParamAdresse(&t, nr, e);
        if (!a) return;
        if (t == 1 || t == 3)
            Wert(std::to_string(*static_cast<const int*>(a)), t, nr, index);
        else
            Wert(RealText(nr, *static_cast<const double*>(a)), typ, nr, index);
    }
    const std::string& Inhalt() const { return inhalt_; }

  private:
    std::string inhalt_;
};

// Walks every element that a file of the current format holds, in file order, with its parameter
// set and solenoid row selected: f(nr, typ, element, satz, magnet), typ the storage's type of the
// parameter. A parameter with two sets gives set 1 then set 2 per element; the rows of 223 and 224
// follow the solenoids. The selections are restored afterwards. The writer writes these elements,
// and a load expects those of them that a file shows (DateiBefund).
template <typename F>
void DateiElemente(F f) {
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
        const int nr = ParameterNummern[i];
        int typ = -1;
        if (!Gespeichert(nr) || !piGetParamAdresse(&typ, nr, 0)) continue;
        if (typ == 0) {
            f(nr, 0, 0, 0, 0);
            continue;
        }
        const auto elemente = [&](int magnet) {
            const int n = Elemente(nr, typ);
            for (int e = 0; e < n; ++e) {
                if (GET_PARAMETERSATZ_2()) piSetParamSatz(0);
                f(nr, typ, e, 0, magnet);
                int zweiter = 0;
                if (iGetParamSatzAnzahl(nr, &zweiter) > 1) {
                    piSetParamSatz(1);
                    f(nr, typ, e, 1, magnet);
                    piSetParamSatz(0);
                }
            }
        };
        if (nr == 223 || nr == 224) {
            const int magnet = GET_MAGNET();
            for (int m = 0; m < GET_ANZAHL_MAGNETE(); ++m)
                if (SET_MAGNET(m) == 0) elemente(m);
            SET_MAGNET(magnet);
        } else {
            elemente(0);
        }
    }
}

std::string DateiInhalt(const char* title, const char* version) {
    Schreiber s;
    s.Zeile(title);
    s.Zeile(version);
    s.Zeile(GET_VL6_FAMILIE() ? "1" : "0");
    s.Zeile(sKennungDateiform());

    DateiElemente([&s](int nr, int typ, int e, int satz, int) {
        if (typ != 0) {
            s.Element(nr, typ, e, e + satz);
            return;
        }
        char text[PARAM_TEXT_MAX_BYTES] = "";
        iGetParamText(nr, 0, text, sizeof text);
        // A line break inside a text would end its line: it is written as a blank.
        for (char* c = text; *c; ++c)
            if (*c == '\r' || *c == '\n') *c = ' ';
        s.Wert(text, 0, nr, 0);
    });

    if (GET_KARTENTYP() == 2) {
        s.Zeile("PD");
        for (SequenzDaten* kopf : ProfilListen) {
            for (const SequenzDaten* q = kopf; q && q->next != q; q = q->next) {
                // Target position, speed, acceleration, deceleration and stop time are 185 to 189.
                const double werte[] = {q->dZielPosition, q->dGeschwindigkeit, q->dBeschleunigung,
                                        q->dVerzoegerung, q->dStopzeit};
                for (int k = 0; k < 5; ++k) s.Zeile("PD" + RealText(185 + k, werte[k]));
                s.Zeile("PD" + std::to_string(q->iSequenzAusgang));
                // A file of an older version has no sequence-end and profile-end lines.
                if (!ParVersionAlt(version)) {
                    s.Zeile("PD" + std::to_string(q->iSequenzEnde));
                    s.Zeile("PD" + std::to_string(q->iProfilEnde));
                }
            }
            s.Zeile("PDE");
        }
    }
    return s.Inhalt();
}

// --- reading --------------------------------------------------------------------------------------

// What a file shows of the device it was written for, beyond its family and ident. Which elements
// a file holds follows the ident and, for some parameters, capabilities of the device that the file
// does not name (its firmware version, its link): the load evaluates the ident as for the newest
// firmware. A file that holds a line of a parameter decided by a capability (the class rule) shows
// that capability; likewise a second-set line the second set, and an element beyond the first of
// an array its further elements.
struct DateiBefund {
    std::set<int> regeln;
    std::set<int> mehrereElemente;
    bool zweiterSatz = false;
};

// Taken from the value lines in the state the load evaluated.
DateiBefund BefundAus(const ParInhalt& inhalt) {
    DateiBefund b;
    for (const ParWertZeile& z : inhalt.werte) {
        const int position = iParamListenPosition(z.nummer);
        if (position < 0) continue;
        b.regeln.insert(iGetParamKlassenRegel(z.nummer));
        int zweiter = 0;
        if (ParameterTypen[position] != 0 && iGetParamSatzAnzahl(z.nummer, &zweiter) > 1) {
            if (z.index == 1) b.zweiterSatz = true;
        } else if (z.index > 0) {
            b.mehrereElemente.insert(z.nummer);
        }
    }
    return b;
}

// An element of the file description (DateiElemente) that the file should hold: its parameter's
// class is fixed for the ident or its capability shows, and so do its set and element.
bool Erwartet(const DateiBefund& b, int nr, int e, int satz) {
    const int regel = iGetParamKlassenRegel(nr);
    if (regel != 0 && !b.regeln.count(regel)) return false;
    if (satz != 0 && !b.zweiterSatz) return false;
    return e == 0 || b.mehrereElemente.count(nr) != 0;
}

// `Fremd`: something that is no parameter file whatever it holds (a folder, a device, a FIFO, a
// file far too large); it is looked at, never read.
enum class Gelesen { Ok, NichtGeoeffnet, Fremd };

Gelesen DateiLesen(const char* pfad, std::string& bytes) {
    switch (ReadRegularFile(pfad, static_cast<std::size_t>(kMaxDateiGroesse), bytes)) {
        case ReadFileResult::Ok:
            return Gelesen::Ok;
        case ReadFileResult::NotRegular:
        case ReadFileResult::TooLarge:
            return Gelesen::Fremd;
        default:
            return Gelesen::NichtGeoeffnet;
    }
}

// The ident may become the data set's, for the family given: its syntax and a card type the family
// has. The family is selected for the check (its mask decides) and set back. A card type the
// family does not have is refused by the ident evaluation with its own message; any other fault
// makes the file no file of `titel`.
bool KennungFuerFamilie(const std::string& kennung, int familie, const char* titel) {
    const int vorher = GET_VL6_FAMILIE();
    if (vorher != familie) SET_VL6_FAMILIE(familie);
    const bool gut = iKennungPruefen(kennung.c_str()) == 0;
    if (vorher != familie) SET_VL6_FAMILIE(vorher);
    if (!gut && iKennungKartentypPruefen(kennung.c_str(), familie) == 0) KeineDatei(titel);
    return gut;
}

// The text of parameter 643 against the file's actual name; `alt` keeps the file's text when the
// two differ.
void NameVergleichen(const std::string& text, const char* pfad, std::string& alt) {
    char gespeichert[PARAM_TEXT_MAX_BYTES] = "";
    iSetParamWert(643, 0, text.c_str(), 0, 0.0);
    iGetParamText(643, 0, gespeichert, sizeof gespeichert);
    if (std::strcmp(gespeichert, ParDateiName(pfad)) != 0) alt = gespeichert;
}

// One stored element of a file of the current format: parameter, set, solenoid row, element.
using ElementSchluessel = std::tuple<int, int, int, int>;

// What a load of the current format took from the file's value lines, and what it could not read.
struct Uebernahme {
    std::set<ElementSchluessel> gesetzt;
    std::vector<ParZeilenFehler> unlesbar;
};

enum class WertZeile { Gesetzt, Uebergangen, Unlesbar };

// Stores one value line of the current format when the data set has its element. A line of a
// parameter the card type does not store is passed over; a number the dictionary does not know, an
// element the parameter does not have and a value that does not convert cannot be read.
WertZeile WertSetzen(const ParWertZeile& z, const char* pfad, std::string& altName, Uebernahme& u) {
    const int position = iParamListenPosition(z.nummer);
    if (position < 0) return WertZeile::Unlesbar;
    if (!Gespeichert(z.nummer)) return WertZeile::Uebergangen;
    const int typ = ParameterTypen[position];
    int zweiter = 0;
    int element = z.index;
    int satz = 0;
    if (typ != 0 && iGetParamSatzAnzahl(z.nummer, &zweiter) > 1) {
        if (z.index < 0 || z.index > 1) return WertZeile::Unlesbar;
        piSetParamSatz(z.index);
        satz = z.index;
        element = 0;
    }
    if (element < 0 || element >= Elemente(z.nummer, typ)) return WertZeile::Unlesbar;

    int t = -1;
    void* a = piGetParamAdresse(&t, z.nummer, element);
    if (!a) return WertZeile::Uebergangen;
    if (t == 0) {
        if (z.nummer == 643)
            NameVergleichen(z.wert, pfad, altName);
        else
            iSetParamWert(z.nummer, 0, z.wert.c_str(), 0, 0.0);
    } else if (t == 1 || t == 3) {
        int wert = 0;
        double real = 0.0;
        // A real where the storage holds an integer is taken toward zero, as a C reader does.
        if (!ParGanzzahl(z.wert, wert)) {
            if (!ParReal(z.wert, real) || real < -2147483648.0 || real >= 2147483648.0)
                return WertZeile::Unlesbar;
            wert = static_cast<int>(real);
        }
        *static_cast<int*>(a) = wert;
        if (z.nummer == 131) SET_ZUORDNUNG_WERT(wert, 0);
        if (z.nummer == 135) SET_ZUORDNUNG_WERT(wert, 1);
        if (z.nummer == 139) SET_ZUORDNUNG_WERT(wert, 2);
    } else {
        double wert = 0.0;
        if (!ParReal(z.wert, wert)) return WertZeile::Unlesbar;
        *static_cast<double*>(a) = wert;
    }
    const int magnet = (z.nummer == 223 || z.nummer == 224) ? GET_MAGNET() : 0;
    u.gesetzt.insert({z.nummer, satz, magnet, element});
    return WertZeile::Gesetzt;
}

// The value lines in order. The rows of 223 and 224 follow the solenoid count: each index-0 line
// of a run selects the next solenoid; after the run the solenoid selected before it returns. A row
// beyond the solenoids the card has is skipped, not written over another row.
Uebernahme WerteSetzen(const ParInhalt& inhalt, const char* pfad, std::string& altName) {
    Uebernahme u;
    u.unlesbar = inhalt.unlesbar;
    int laufNummer = 0;  // 223 or 224 while in its run
    int vorher = 0;
    int zeile = -1;
    bool zeileGueltig = false;
    for (const ParWertZeile& z : inhalt.werte) {
        if (laufNummer != 0 && z.nummer != laufNummer) {
            SET_MAGNET(vorher);
            laufNummer = 0;
        }
        if (z.nummer == 223 || z.nummer == 224) {
            if (laufNummer == 0) {
                laufNummer = z.nummer;
                vorher = GET_MAGNET();
                zeile = -1;
                zeileGueltig = false;
            }
            if (z.index == 0) zeileGueltig = SET_MAGNET(++zeile) == 0;
            if (!zeileGueltig) continue;
        }
        if (WertSetzen(z, pfad, altName, u) == WertZeile::Unlesbar)
            u.unlesbar.push_back({z.zeile, z.wert + " " + std::to_string(z.typ) + " " +
                                               std::to_string(z.nummer) + " " + std::to_string(z.index) +
                                               "!"});
    }
    if (laufNummer != 0) SET_MAGNET(vorher);
    std::sort(u.unlesbar.begin(), u.unlesbar.end(),
              [](const ParZeilenFehler& x, const ParZeilenFehler& y) { return x.zeile < y.zeile; });
    return u;
}

// --- the list of a damaged file -------------------------------------------------------------------

T3 kLueckenTitel = {" Parameterdatei beschädigt", " Damaged parameter file",
                    " Fichier de paramètres endommagé"};
T3 kLueckenKopf = {
    "Die Datei \"%s\" ist unvollständig oder beschädigt.\nWas fehlt oder nicht lesbar ist, erhält den "
    "Default Wert:",
    "The file \"%s\" is incomplete or damaged.\nWhat is missing or unreadable takes its default value:",
    "Le fichier \"%s\" est incomplet ou endommagé.\nCe qui manque ou est illisible prend sa valeur default:"};
T3 kLueckenSpalten[3] = {{"Parameter", "Parameter", "Paramètre"},
                         {"In der Datei", "In the file", "Dans le fichier"},
                         {"Default Wert", "Default value", "Valeur default"}};
T3 kFehlt = {"fehlt", "missing", "manque"};
T3 kZeile = {"Zeile ", "Line ", "Ligne "};

// A line's text in the list is cut to this many characters.
constexpr std::size_t kLueckenZeichen = 30;

// The rows of the list: the lines that could not be read, in file order, then every element the
// file should hold and did not give, once per parameter element (in list order), with the value
// that now stands in for it.
std::vector<std::vector<std::string>> LueckenZeilen(const Uebernahme& u, const DateiBefund& befund) {
    std::vector<std::vector<std::string>> zeilen;
    for (const ParZeilenFehler& f : u.unlesbar)
        zeilen.push_back({Wahl(kZeile) + std::to_string(f.zeile), Utf8Cut(f.text, kLueckenZeichen), ""});
    std::set<std::pair<int, int>> genannt;
    DateiElemente([&](int nr, int, int e, int satz, int magnet) {
        if (!Erwartet(befund, nr, e, satz)) return;
        if (u.gesetzt.count({nr, satz, magnet, e}) || !genannt.insert({nr, e}).second) return;
        zeilen.push_back({sGrenzwertName(nr, e), Wahl(kFehlt), sGrenzwertDefaultText(nr, e)});
    });
    return zeilen;
}

// Names the file and lists what it lacked or could not give: in a table window of the main window,
// or, when the program runs without a window (or no display can show one), on standard error. The
// user goes on either way.
void LueckenMelden(const std::vector<std::vector<std::string>>& zeilen, const char* pfad) {
    if (zeilen.empty()) return;
    std::string kopf = Wahl(kLueckenKopf);
    kopf.replace(kopf.find("%s"), 2, Utf8Cut(ParDateiName(pfad), 100));
    ListenFenster f;
    f.titel = Wahl(kLueckenTitel);
    f.kopf = kopf;
    f.spalten = {{Wahl(kLueckenSpalten[0]), 230, true},
                 {Wahl(kLueckenSpalten[1]), 190, false},
                 {Wahl(kLueckenSpalten[2]), 150, false}};
    f.zeilen = zeilen;
    const bool warteCursor = GetWaitCursorState() != 0;
    if (warteCursor) SetWaitCursor(0);
    const bool gezeigt = iHauptPanel != 0 && bListenFensterZeigen(f);
    if (warteCursor) SetWaitCursor(1);
    if (gezeigt) return;
    std::fprintf(stderr, "%s\n%s\n", f.titel.c_str(), f.kopf.c_str());
    for (const auto& z : zeilen)
        std::fprintf(stderr, "%s: %s -> %s\n", z[0].c_str(), z[1].c_str(), z[2].c_str());
}

void ProfileSetzen(const ParInhalt& inhalt) {
    iLoescheAlleProfile();
    for (int p = 0; p < PAR_PROFILE; ++p) {
        SequenzDaten* ende = ProfilListen[p];
        for (const ParSequenz& s : inhalt.profile[static_cast<std::size_t>(p)]) {
            SequenzEdit.dZielPosition = s.dZielPosition;
            SequenzEdit.dGeschwindigkeit = s.dGeschwindigkeit;
            SequenzEdit.dBeschleunigung = s.dBeschleunigung;
            SequenzEdit.dVerzoegerung = s.dVerzoegerung;
            SequenzEdit.dStopzeit = s.dStopzeit;
            SequenzEdit.iSequenzAusgang = s.iSequenzAusgang;
            SequenzEdit.iSequenzEnde = s.iSequenzEnde;
            SequenzEdit.iProfilEnde = s.iProfilEnde;
            // The store holds 50 sequences in all: the rest of the block is not read.
            if (!ende || !pSetSequenz(ende)) return;
            ende = ende->next;
        }
    }
}

void NameAusgeben(char* name, int nameLimit, const char* pfad) {
    if (name && nameLimit > 0) TEXT_KOPIEREN(name, nameLimit, ParDateiName(pfad));
}

void UmbenanntMelden(const std::string& altName) {
    Warnung(std::string(Wahl(kUmbenannt)) + " " + altName);
}

enum class Ladung { Geladen, Abgelehnt };

// Step 3.7 on of one file of the current format; `version` is the format this program writes.
Ladung AktuellLaden(const ParInhalt& inhalt, const char* pfad, char* name, int nameLimit, const char* title,
                    const char* version, bool silent, std::string& altName) {
    const std::string aktuell = sKennungDateiform();
    if (!silent) {
        if (inhalt.familie != GET_VL6_FAMILIE()) {
            if (!Frage(kAndereFamilie)) return Ladung::Abgelehnt;
        } else if (inhalt.kennung != aktuell) {
            if (!Frage(kAndereKonfiguration)) return Ladung::Abgelehnt;
        }
    }
    // Checked before anything changes: an ident the evaluation would refuse leaves the data set whole.
    if (!KennungFuerFamilie(inhalt.kennung, inhalt.familie, title)) return Ladung::Abgelehnt;
    const std::string kennungVorher = GET_GERAETEKENNUNG(0);
    const int familieVorher = GET_VL6_FAMILIE();
    const int usbVorher = GET_USB();
    WarteCursor cursor;
    SET_GERAETEKENNUNG(inhalt.kennung.c_str());
    SET_VL6_FAMILIE(inhalt.familie);
    SET_USB(inhalt.familie == 1 ? 1 : 0);
    PARAMETER_INITIALISIEREN(2);
    if (KENNUNG_AUSWERTEN("-1", -1, 0) != KENNUNG_OK) {
        SET_GERAETEKENNUNG(kennungVorher.c_str());
        SET_VL6_FAMILIE(familieVorher);
        SET_USB(usbVorher);
        return Ladung::Abgelehnt;
    }
    vPositionswahlNachDatei(std::any_of(inhalt.werte.begin(), inhalt.werte.end(),
                                        [](const ParWertZeile& z) { return z.nummer == 601; }));
    const Uebernahme uebernahme = WerteSetzen(inhalt, pfad, altName);
    if (GET_KARTENTYP() == 2) ProfileSetzen(inhalt);
    // Named before the drive values and their limit check, with the values that stand in.
    const auto luecken = LueckenZeilen(uebernahme, BefundAus(inhalt));
    LueckenMelden(luecken, pfad);
    // An older version wrote fewer values: what it lacks is no damage, a line it holds that cannot
    // be read (a last line cut in its middle among them) is.
    gUnvollstaendig =
        !uebernahme.unlesbar.empty() || (!luecken.empty() && !ParVersionAelter(inhalt.version, version));
    ANTRIEB_PARAMETER_LESEN();
    SET_DATENVERZEICHNIS(pfad);
    NameAusgeben(name, nameLimit, pfad);
    return Ladung::Geladen;
}

// --- the older format -------------------------------------------------------------------------------

// Elements that a number of the older format takes lines for.
int AltElemente(int nr, int typ) {
    if (nr == 151) return GET_TABELLENWERT(0);
    if (nr == 171) return GET_TABELLENWERT(1);
    return Elemente(nr, typ);
}

// Walks the numbers of the older format that the data set stores; f gets the number, its type, the
// element and the line. Returns false when the file's lines run out.
template <typename F>
bool AltZeilen(const ParInhalt& inhalt, F f) {
    std::size_t zeile = 0;
    for (const int* nr = AltParameterNummern; *nr; ++nr) {
        int typ = -1;
        if (!Gespeichert(*nr) || !piGetParamAdresse(&typ, *nr, 0)) continue;
        const int n = AltElemente(*nr, typ);
        for (int e = 0; e < n; ++e) {
            if (zeile >= inhalt.zeilen.size()) return false;
            if (!f(*nr, typ, e, inhalt.zeilen[zeile++])) return false;
        }
    }
    return true;
}

int AltLaden(char* name, int nameLimit, const char* title, const char* path, bool silent) {
    std::string bytes;
    const Gelesen gelesen = DateiLesen(path, bytes);
    if (gelesen == Gelesen::NichtGeoeffnet) {
        Warnung(Wahl(kNichtGeoeffnet));
        SET_PROGRAMMSTATUS(4);
        return 0;
    }
    const ParInhalt inhalt = gelesen == Gelesen::Ok ? ParDateiZerlegen(bytes, title) : ParInhalt{};
    if (inhalt.art != ParArt::Alt) {
        KeineDatei(title);
        SET_PROGRAMMSTATUS(4);
        return 0;
    }

    const int reglerVorher = GET_REGLER();
    const int familieVorher = GET_VL6_FAMILIE();
    const int korrekturVorher = GET_KENNLINIENKORREKTUR();
    const std::string kennungVorher = sKennungDateiform();
    // `gespeichert`: the file's ident was stored and evaluated; the earlier ident returns in its file
    // form with its own evaluation, which gives back its flags and input kind.
    const auto zuruecksetzen = [&](bool gespeichert) {
        SET_REGLER(reglerVorher);
        if (gespeichert) SET_GERAETEKENNUNG(kennungVorher.c_str());
        SET_VL6_FAMILIE(familieVorher);
        SET_KENNLINIENKORREKTUR(korrekturVorher);
        if (gespeichert) KENNUNG_AUSWERTEN("-1", -1, 0);
        SET_DATEI_ZUGEORDNET(0);
        SET_PROGRAMMSTATUS(4);
        return 0;
    };

    SET_REGLER(inhalt.regler == "1" ? 1 : 0);
    SET_VL6_FAMILIE(0);
    SET_KENNLINIENKORREKTUR(1);
    if (inhalt.kennung != kennungVorher && !Frage(kAndereKonfiguration)) return zuruecksetzen(false);
    if (!KennungFuerFamilie(inhalt.kennung, 0, title)) return zuruecksetzen(false);
    SET_GERAETEKENNUNG(inhalt.kennung.c_str());
    if (KENNUNG_AUSWERTEN("-1", -1, 0) != KENNUNG_OK) return zuruecksetzen(true);

    const int feature42 = GET_FEATURE_42();
    SET_FEATURE_42(0);
    // Every line the walk needs is there and every number parses, before a value is stored.
    const bool vollstaendig = AltZeilen(inhalt, [](int, int typ, int, const std::string& z) {
        int i = 0;
        double r = 0.0;
        if (typ == 0 || z.empty()) return true;
        return (typ == 1 || typ == 3) ? ParGanzzahl(z, i) : ParReal(z, r);
    });
    if (!vollstaendig) {
        SET_FEATURE_42(feature42);
        KeineDatei(title);
        return zuruecksetzen(true);
    }

    std::string altName;
    AltZeilen(inhalt, [&](int nr, int typ, int e, const std::string& z) {
        if (typ == 0) {
            if (nr == 643)
                NameVergleichen(z, path, altName);
            else
                iSetParamWert(nr, 0, z.c_str(), 0, 0.0);
            return true;
        }
        if (z.empty() || e >= Elemente(nr, typ)) return true;
        int t = -1;
        void* a = piGetParamAdresse(&t, nr, e);
        if (!a) return true;
        if (t == 1 || t == 3)
            ParGanzzahl(z, *static_cast<int*>(a));
        else
            ParReal(z, *static_cast<double*>(a));
        return true;
    });

    if (iGrenzwertPruefung("p", 0) != 0) iGrenzwertMeldung(0);
    SET_FEATURE_42(feature42);
    SET_DATENVERZEICHNIS(path);
    NameAusgeben(name, nameLimit, path);
    SET_DATEI_ZUGEORDNET(1);
    SET_KENNLINIENKORREKTUR(korrekturVorher);
    if (!silent && !altName.empty()) UmbenanntMelden(altName);
    return 1;
}

}  // namespace

int iParameterSpeichern(int mode, char* name, int nameLimit, const char* title, const char* version) {
    SatzMerker satz;
    if (!title) title = GET_PROGRAMMTITEL();
    if (!version) version = "";
    const char* dateiName = name ? name : "";

    std::string pfad;
    if (mode == 2) {
        pfad = dateiName;
        iDateiInfoDialog(0, ParDateiName(dateiName));
    } else if (mode == 1 && GET_DATEI_ZUGEORDNET()) {
        pfad = GET_DATENVERZEICHNIS();
        iDateiInfoDialog(0, ParDateiName(pfad.c_str()));
    } else {
        char auswahl[VERZEICHNIS_PUFFER] = "";
        for (;;) {
            if (!iDateiAuswahl(auswahl, sizeof auswahl, Wahl(kTitelSpeichern), 0, 1, nameLimit)) {
                // A cancelled "save as" keeps the data set's file and data path.
                SET_DATEN_GEAENDERT(1);
                SET_PROGRAMMSTATUS(5);
                return 0;
            }
            if (iDateiInfoDialog(1, ParDateiName(auswahl))) break;
        }
        pfad = auswahl;
    }

    bool gespeichert = false;
    std::string grund;
    if (pfad.empty()) {
        grund = "-";
    } else {
        WarteCursor cursor;
        gespeichert = WriteFileAtomic(pfad, DateiInhalt(title, version), &grund);
    }

    SET_DATEI_ZUGEORDNET(gespeichert ? 1 : 0);
    SET_DATEN_GEAENDERT(gespeichert ? 0 : 1);
    if (gespeichert) {
        SET_DATENVERZEICHNIS(pfad.c_str());
        if (GET_ONLINE()) DATENSATZ_INFO_SCHREIBEN(1, ParameterTypen);
        return 1;
    }
    Warnung(std::string(Wahl(kNichtGespeichert)) + "\n" + pfad + "\n" + grund);
    SET_PROGRAMMSTATUS(5);
    return 0;
}

int iParameterLaden(char* name, int nameLimit, const char* title, const char* version, char silent) {
    SatzMerker satz;
    gUnvollstaendig = false;
    if (!title) title = GET_PROGRAMMTITEL();
    if (!version) version = "";
    const auto nichtGeladen = [] {
        SET_DATEI_ZUGEORDNET(0);
        SET_PROGRAMMSTATUS(4);
        return 0;
    };

    if (GET_DATEN_GEAENDERT() && !silent) {
        const int antwort = MELDUNG(MELDUNG_JA_NEIN_ABBRECHEN | MELDUNG_JA_VORGABE, MELDUNG_FRAGE, 1, "",
                                    Wahl(kAenderungenSpeichern), -1);
        if (antwort == 0) return nichtGeladen();
        if (antwort == 2 && !iParameterSpeichern(1, name, nameLimit, title, version)) return nichtGeladen();
    }

    for (;;) {
        char auswahl[VERZEICHNIS_PUFFER] = "";
        std::string pfad;
        if (silent) {
            pfad = name ? name : "";
        } else {
            if (!iDateiAuswahl(auswahl, sizeof auswahl, Wahl(kTitelLaden), 0, 0, nameLimit))
                return nichtGeladen();
            pfad = auswahl;
        }

        std::string bytes;
        Gelesen gelesen;
        {
            WarteCursor cursor;
            gelesen = DateiLesen(pfad.c_str(), bytes);
        }
        if (gelesen == Gelesen::NichtGeoeffnet) {
            Warnung(Wahl(kNichtGeoeffnet));
            return nichtGeladen();
        }
        const ParInhalt inhalt = gelesen == Gelesen::Ok ? ParDateiZerlegen(bytes, title) : ParInhalt{};
        if (inhalt.art == ParArt::Alt) return AltLaden(name, nameLimit, title, pfad.c_str(), silent != 0);

        std::string altName;
        if (inhalt.art == ParArt::Fremd) {
            KeineDatei(title);
        } else if (AktuellLaden(inhalt, pfad.c_str(), name, nameLimit, title, version, silent != 0,
                                altName) == Ladung::Geladen) {
            SET_DATEI_ZUGEORDNET(1);
            if (!silent && !altName.empty()) UmbenanntMelden(altName);
            return 1;
        }
        if (silent) return nichtGeladen();
    }
}

int iParameterUnvollstaendig() {
    return gUnvollstaendig ? 1 : 0;
}

int iParameterLadenAlt(char* name, int nameLimit, const char* title, const char* path) {
    return AltLaden(name, nameLimit, title ? title : GET_PROGRAMMTITEL(), path ? path : "", false);
}
