// Fieldbus descriptor lists and the data-set stamp.
#include "link/fieldbus_lists.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "link/comm_errors.h"
#include "link/protocol.h"
#include "link/transfers.h"
#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/units.h"
#include "state/window_codes.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/utilities.h"

FeldbusListenSatz FeldbusListen[2];
int iFeldbusListenNeuLesen = 1;  // the lists have not been read since the program started

namespace {

// The answer buffers the list readers work on: the transfer's, or those of FELDBUS_LISTEN_LESEN.
char** g_puffer = Antwortpuffer;

// Texts are cut to this many bytes before their trailing blanks go.
constexpr int kTextRohLaenge = 30;

// A missing buffer or a leading 01h means the slot got no value. An empty string counts as
// delivered, so an empty text is valid while an empty number fails later in GanzLesen.
bool Geliefert(int slot) {
    return g_puffer[slot] && g_puffer[slot][0] != '\x01';
}

// An integer at the start of a slot (leading blanks allowed), within 32 bits.
bool GanzLesen(int slot, long* wert) {
    const char* t = g_puffer[slot];
    char* ende = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // value.
    errno = 0;
    long v = std::strtol(t, &ende, 10);
    // Where long has 64 bits the INT32 comparison does the limiting; where it has 32, ERANGE does.
    // Text after the digits is ignored: "12 V" gives 12.
    if (ende == t || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    *wert = v;
    return true;
}

// A device text of a slot as the program's text: cut, trailing blanks removed, ESC as blank,
// code page 437 converted, at most `zeichen` characters.
std::string TextLesen(int slot, std::size_t zeichen) {
    char roh[kTextRohLaenge + 1];
    std::strncpy(roh, g_puffer[slot], kTextRohLaenge);
    // strncpy writes no terminator when the slot holds 30 bytes or more.
    roh[kTextRohLaenge] = '\0';
    std::size_t n = std::strlen(roh);
    while (n > 0 && roh[n - 1] == ' ') roh[--n] = '\0';
    TEXT_UMSETZEN(roh, 0);
    TEXT_UMSETZEN(roh, 2);
    // The first cut counts bytes of the device text; this one counts characters, since one
    // character may take several bytes in UTF-8.
    return Utf8Cut(Cp1252ToUtf8(roh), zeichen);
}

// Reads `anzahl` values from position 20h. False on a transfer failure.
bool Schritt(int command, int anzahl) {
    // Done before every read, because Geliefert judges each slot by its content afterwards.
    ANTWORTPUFFER_FUELLEN(g_puffer, 1);
    return SER_LESE_GRUPPE(command, 0x20, anzahl, g_puffer, nullptr) == 0;
}

// How one list is read: its command, values per step, the limit of its count and a function that
// fills entry `index` from the slots 2.. of a step (false: a value does not parse).
template <typename T>
struct ListenArt {
    int command;
    int werteProSchritt;
    // Exclusive bound on the index: 16 allows indices 0 to 15, so at most 16 entries.
    int grenze;
    bool (*fuellen)(T& eintrag, int index);
};

// Reads in two phases with the same command: a one-value step yields the highest index, then each
// further step yields an index and the fields of that entry, until the highest index has been
// read. Every failure after the mode check leaves the list empty with count 0, so no half-read
// list remains.
template <typename T>
int ListeLesen(FeldbusListe<T>& liste, const ListenArt<T>& art, int mode) {
    if (mode == 0) {
        liste.eintraege.clear();
        liste.anzahl = -1;
        return -1;
    }
    if (mode != 1) return FELDBUS_INTERN;
    liste.eintraege.clear();
    liste.anzahl = 0;
    auto fehler = [&liste](int ergebnis) {
        liste.eintraege.clear();
        liste.anzahl = 0;
        return ergebnis;
    };
    if (!g_puffer[0]) return FELDBUS_INTERN;
    if (!Schritt(art.command, 1)) return fehler(FELDBUS_UEBERTRAGUNGSFEHLER);
    long gemeldet = 0;
    if (!Geliefert(1) || !GanzLesen(1, &gemeldet)) return fehler(FELDBUS_UNGUELTIG);
    // -1 is the card's way to report no entries; the list stays empty with count 0, which is a
    // success.
    if (gemeldet == -1) return 0;
    // A negative count other than -1 is as invalid as one beyond the limit.
    if (gemeldet < 0 || gemeldet >= art.grenze) return fehler(FELDBUS_UNGUELTIG);
    const int hoechster = art.grenze - 1;
    // The card reports the highest index, not a count: 7 makes room for 8 entries.
    liste.eintraege.resize(static_cast<std::size_t>(gemeldet) + 1);
    liste.anzahl = static_cast<int>(gemeldet) + 1;
    long vorher = -1;
    // A card that keeps starting again at index 0 would never end the list: the steps are bounded.
    const int maxSchritte = 2 * (hoechster + 1) + 1;
    for (int schritt = 0;; ++schritt) {
        // With a limit of 16 the bound is 2 * 16 + 1 = 33 steps, enough for a restart at index 0
        // along the way; a 34th is refused.
        if (schritt >= maxSchritte) return fehler(FELDBUS_UNGUELTIG);
        if (!Schritt(art.command, art.werteProSchritt)) return fehler(FELDBUS_UEBERTRAGUNGSFEHLER);
        for (int k = 1; k <= art.werteProSchritt; ++k)
            if (!Geliefert(k)) return fehler(FELDBUS_UNGUELTIG);
        long index = 0;
        // Indices must rise by one, or start over at 0, which overwrites the entries already read.
        // As vorher begins at -1, the first index has to be 0; after 3 only 4 or 0 is accepted.
        if (!GanzLesen(1, &index) || index < 0 || index > hoechster || (index != 0 && index != vorher + 1))
            return fehler(FELDBUS_UNGUELTIG);
        if (index >= static_cast<long>(liste.eintraege.size())) {
            liste.eintraege.resize(static_cast<std::size_t>(index) + 1);
            liste.anzahl = static_cast<int>(index) + 1;
        }
        if (!art.fuellen(liste.eintraege[static_cast<std::size_t>(index)], static_cast<int>(index)))
            return fehler(FELDBUS_UNGUELTIG);
        vorher = index;
        if (index == gemeldet) break;
    }
    return liste.anzahl;
}

bool RealLesen(int slot, double* wert) {
    return bRealLesen(g_puffer[slot], wert);
}

// The narrowing loses nothing, because GanzLesen has already refused values beyond 32 bits. On
// failure the target keeps its old value.
bool Int32Lesen(int slot, std::int32_t* wert) {
    long v = 0;
    if (!GanzLesen(slot, &v)) return false;
    *wert = static_cast<std::int32_t>(v);
    return true;
}

// The unit of a process-data entry given as "-1": the unit of the signal.
std::string SignalEinheit(int index) {
    char text[PARAM_EINHEIT_GROESSE];
    // The operating mode matters only for entries 2 and 5, which may take their unit from another
    // parameter and signal than the rest.
    const int modus = GET_BETRIEBSART();
    if ((index == 2 || index == 5) && IstModus910(modus))
        iGetParamEinheit(text, 10153, 0, 0, GET_SIGNALPARAMETER(3));
    else
        iGetParamEinheit(text, 122, 0, 0, GET_SIGNALPARAMETER(0));
    return text;
}

// Slot 1 holds the index, so the fields start at slot 2: name, unit, integer, real. The unit "-1"
// is a placeholder, replaced by the signal's unit and cut again to the entry's 10 characters.
bool PzdFuellen(FeldbusPzdEintrag& e, int index) {
    e.name = TextLesen(2, 24);
    e.einheit = TextLesen(3, 10);
    if (e.einheit == "-1") e.einheit = Utf8Cut(SignalEinheit(index), 10);
    return Int32Lesen(4, &e.ganz) && RealLesen(5, &e.real);
}

// Any delivered text is a valid name, so this cannot fail.
bool ZustandFuellen(std::string& e, int) {
    e = TextLesen(2, 14);
    return true;
}

bool PaarFuellen(FeldbusWertepaar& e, int) {
    return Int32Lesen(2, &e.a) && Int32Lesen(3, &e.b);
}

bool WertFuellen(std::int32_t& e, int) {
    return Int32Lesen(2, &e);
}

// Looks up parameter 581 on each call. A reader calls it once and keeps the reference, so one read
// stays within one set even if the parameter changes meanwhile.
FeldbusListenSatz& Aktuell() {
    return FeldbusListen[iFeldbusArt()];
}

const char* const kUngueltig[3] = {
    "Die Bus-Konfigdaten der Morvelan-Elektronik sind fehlerhaft!",
    "The Morvelan-Electronic bus configuration values are invalid!",
    "Les valeurs configuration de bus de la Morvelan-éléctronique sont défectueux!"};
const char* const kSpeicher[3] = {"Speicher voll !", "Memory full !", "La mémoire est complète !"};
const char* const kIntern[3] = {"Ein interner Fehler ist aufgetreten !", "A internal error occured !",
                                "Une erreur interne est arrivée !"};

// Answer buffers for the duration of FELDBUS_LISTEN_LESEN, the caller's left intact.
class EigenerPuffer {
  public:
    EigenerPuffer() {
        ANTWORTPUFFER_ANLEGEN(slots_, 1);
        // From here on the list readers work on these slots, since they reach their buffers only
        // through g_puffer.
        g_puffer = slots_;
    }
    ~EigenerPuffer() {
        // Redirected before the slots are released, so g_puffer is not left pointing into this
        // object.
        g_puffer = Antwortpuffer;
        ANTWORTPUFFER_ANLEGEN(slots_, 0);
    }
    // A copy would release the same slots a second time and reset g_puffer too early.
    EigenerPuffer(const EigenerPuffer&) = delete;
    EigenerPuffer& operator=(const EigenerPuffer&) = delete;

  private:
    char* slots_[ANTWORT_SLOTS] = {};
};

}  // namespace

int iFeldbusArt() {
    return iGetParamInt(581, 0) == 1 ? 1 : 0;
}

int FELDBUS_LISTE_90_LESEN(int mode) {
    // Five values per step are the index plus the four fields PzdFuellen takes from slots 2 to 5.
    static const ListenArt<FeldbusPzdEintrag> art{0x90, 5, 16, PzdFuellen};
    return ListeLesen(Aktuell().pzd, art, mode);
}

int FELDBUS_LISTE_91_LESEN(int mode) {
    static const ListenArt<std::string> art{0x91, 2, 8, ZustandFuellen};
    return ListeLesen(Aktuell().zustaende, art, mode);
}

int FELDBUS_LISTE_92_LESEN(int mode) {
    // A limit of 1 leaves index 0 as the only valid one, so this list holds at most one pair.
    static const ListenArt<FeldbusWertepaar> art{0x92, 3, 1, PaarFuellen};
    return ListeLesen(Aktuell().liste92, art, mode);
}

int FELDBUS_LISTE_93_LESEN(int mode) {
    static const ListenArt<std::int32_t> art{0x93, 2, 15, WertFuellen};
    return ListeLesen(Aktuell().liste93, art, mode);
}

int FELDBUS_LISTE_94_LESEN(int mode) {
    static const ListenArt<std::int32_t> art{0x94, 2, 15, WertFuellen};
    return ListeLesen(Aktuell().liste94, art, mode);
}

int FELDBUS_LISTEN_LESEN(int group) {
    iSprachIndex = GET_SPRACHE();
    // Stays in place for a group outside 90h to 94h, which then ends in the internal-error
    // message.
    int ergebnis = FELDBUS_INTERN;
    {
        // The block ends the buffer's life before the message box opens, so g_puffer is back on
        // the transfer's buffers by then.
        EigenerPuffer puffer;
        switch (group) {
            case 0x90:
                ergebnis = FELDBUS_LISTE_90_LESEN(1);
                break;
            case 0x91:
                ergebnis = FELDBUS_LISTE_91_LESEN(1);
                break;
            case 0x92:
                ergebnis = FELDBUS_LISTE_92_LESEN(1);
                break;
            case 0x93:
                ergebnis = FELDBUS_LISTE_93_LESEN(1);
                break;
            case 0x94:
                ergebnis = FELDBUS_LISTE_94_LESEN(1);
                break;
            default:
                break;
        }
    }
    if (ergebnis < FELDBUS_INTERN) ergebnis = FELDBUS_INTERN;
    const int s = iSprachZeile(iSprachIndex);
    const char* text = nullptr;
    if (ergebnis == FELDBUS_UNGUELTIG) text = kUngueltig[s];
    if (ergebnis == FELDBUS_SPEICHER) text = kSpeicher[s];
    if (ergebnis == FELDBUS_INTERN) text = kIntern[s];
    // A transfer error has no text here, so it shows no message and is reported through the return
    // value 1 alone.
    if (text) MELDUNG(MELDUNG_OK, MELDUNG_FEHLER, 1, "", text, -1);
    return ergebnis < 0 ? 1 : 0;
}

void DatensatzName(char* out, int size, const char* dateiname) {
    if (!out || size <= 0) return;
    std::string name = dateiname ? dateiname : "";
    // Without a '.' find returns npos and substr keeps the whole name; a name that starts with '.'
    // becomes empty.
    name = name.substr(0, name.find('.'));
    // "Maschine.par" becomes "Maschin»", while a name of seven characters stays whole.
    if (Utf8Length(name) >= 8) name = Utf8Cut(name, 7) + "»";
    TEXT_KOPIEREN(out, size, name.c_str());
}

int DATENSATZ_INFO_SCHREIBEN(char withName, int types[]) {
    int nummern[4] = {0, 0, 0, 0};
    int typen[4] = {0, 0, 0, 0};
    int n = 0;
    char kartentyp[4];
    KARTENTYP_TEXT(kartentyp);
    for (int i = 0; i < ANZAHL_PARAMETER && ParameterNummern[i] != 0 && n < 4; ++i) {
        // Only parameters whose type entry is 0 qualify; with null `types` none does, and the
        // group is written without extra numbers.
        if (!types || types[i] != 0) continue;
        char klasse[8];
        iGetParamKlasse(klasse, ParameterNummern[i]);
        // The class text must contain both 'm' and the card type. At most four such numbers are
        // collected and passed along with the group write.
        if (std::strchr(klasse, 'm') && std::strstr(klasse, kartentyp)) nummern[n++] = ParameterNummern[i];
    }
    char datum[16], zeit[16];
    vDatumZeitLesen(datum, zeit);
    // Drops every occurrence of one separator, so a time 12:34:56 is compared and stored as
    // 123456.
    auto ohne = [](const char* text, char weg) {
        std::string s;
        for (const char* c = text; *c; ++c)
            if (*c != weg) s += *c;
        return s;
    };
    int aenderungen = 0;
    char gespeichert[PARAM_TEXT_MAX_BYTES];
    const std::string z = ohne(zeit, ':');
    // A stored value that cannot be read counts as changed and is set anew.
    if (iGetParamText(563, 0, gespeichert, sizeof gespeichert) != 0 || z != gespeichert) {
        iSetParamWert(563, 0, z.c_str(), 0, 0.0);
        ++aenderungen;
    }
    const std::string d = ohne(datum, '-');
    if (iGetParamText(562, 0, gespeichert, sizeof gespeichert) != 0 || d != gespeichert) {
        iSetParamWert(562, 0, d.c_str(), 0, 0.0);
        ++aenderungen;
    }
    if (withName) {
        char datei[PARAM_TEXT_MAX_BYTES] = "";
        iGetParamText(643, 0, datei, sizeof datei);
        char name[PARAM_TEXT_MAX_BYTES];
        DatensatzName(name, sizeof name, datei);
        // The name is set only when it differs, but the group is written either way, even if
        // nothing changed.
        if (iGetParamText(561, 0, gespeichert, sizeof gespeichert) != 0 ||
            std::strcmp(name, gespeichert) != 0)
            iSetParamWert(561, 0, name, 0, 0.0);
        return GRUPPEN_SCHREIBEN(0xB6, 1, 0, typen, nummern, n);
    }
    if (aenderungen == 0) return 0;
    // The number of changed values, not which one changed, selects the arguments of the partial
    // write.
    if (aenderungen == 1) return GRUPPEN_SCHREIBEN(0xB6, 1, 0x22, typen, nummern, n);
    return GRUPPEN_SCHREIBEN(0xB6, 2, 0x21, typen, nummern, n);
}
