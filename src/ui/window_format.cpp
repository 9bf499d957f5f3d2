// The window layout record, its allocation and reset, and the layout of every window code: fixed
// layouts as constant data, the layouts that follow the device state as small functions.
#include "ui/window_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/text_buffer.h"
#include "ui/texts.h"
#include "ui/window_texts.h"

namespace {

// Button sets, as bits.
enum : unsigned char {
    // Each button has its own bit, so a set is the OR of its buttons and Knoepfe can test each one
    // separately.
    KNOPF_OK = 1,
    KNOPF_ABBRECHEN = 2,
    KNOPF_HILFE = 4,
    KNOPF_OAH = KNOPF_OK | KNOPF_ABBRECHEN | KNOPF_HILFE,
    KNOPF_OA = KNOPF_OK | KNOPF_ABBRECHEN,
    KNOPF_OH = KNOPF_OK | KNOPF_HILFE,
};

// TEXT_ALLG rows of the button labels.
constexpr int ALLG_OK = 2;
constexpr int ALLG_ABBRECHEN = 3;
constexpr int ALLG_HILFE = 4;

// Controller modes with their own layouts (parameter 41).
constexpr int MODUS_PQ = -9;
constexpr int MODUS_WECHSEL = -10;

// `zeichen` counts the terminator, as the FENSTER_..._ZEICHEN constants do, so at most zeichen - 1
// characters are copied. The byte size N is deduced from the field and limits the copy as well: a
// caption field holds 99 characters in 3 * 99 + 1 = 298 bytes. Pass the character constant that
// belongs to the field, not its byte size.
template <std::size_t N>
void Kopieren(char (&ziel)[N], const char* text, int zeichen) {
    TextKopierenBegrenzt(ziel, N, text, static_cast<std::size_t>(zeichen - 1));
}

// Writes the fields of one layout in one language. Groups are appended page by page: each call of
// Gruppe takes the next group number of its page and sets that page's group count.
class Schreiber {
  public:
    // Keeps only the pointer; the record stays the caller's and must outlive the writer. Use a new
    // writer for each layout, because the group counters are never set back.
    Schreiber(FensterFormat* format, int sprache) : f_(format), sprache_(sprache) {}

    void Titel(int zeile, int variante = 0) {
        Kopieren(f_->sText[0], pFensterText(zeile, sprache_, variante), FENSTER_TEXT_ZEICHEN);
    }
    void TabText(int seite, int zeile, int variante = 0) {
        // Page 0 is refused because sText[0] holds the window title, which Titel writes.
        if (seite < 1 || seite > FENSTER_TABS) return;
        Kopieren(f_->sText[seite], pFensterText(zeile, sprache_, variante), FENSTER_TEXT_ZEICHEN);
    }
    // Writes the labels of tab pages 1, 2, ... without touching the tab count; `erstesVariante`
    // chooses the variant of the first label.
    void TabTexte(std::initializer_list<int> zeilen, int erstesVariante = 0) {
        int seite = 1;
        for (int zeile : zeilen) {
            // The variant applies to page 1 only; the later labels take variant 0.
            TabText(seite, zeile, seite == 1 ? erstesVariante : 0);
            ++seite;
        }
    }
    // Sets the tab count (at most 5); with tab pages, page 0 holds no groups.
    void TabAnzahl(int anzahl) {
        f_->iAnzahlTabs = std::clamp(anzahl, 0, FENSTER_TABS);
        // Must run before any group is added to page 0, because Gruppe(0, ...) would raise that
        // count again. The layouts with tab pages therefore number their groups from page 1.
        if (f_->iAnzahlTabs > 0) f_->iAnzahlGruppen[0] = 0;
    }
    void Tabs(std::initializer_list<int> zeilen, int erstesVariante = 0) {
        // The labels are written before the count, and both come from the same list, so they
        // cannot disagree for up to 5 labels.
        TabTexte(zeilen, erstesVariante);
        TabAnzahl(static_cast<int>(zeilen.size()));
    }
    void TabPanels(std::initializer_list<int> panels) {
        int t = 0;
        for (int p : panels) {
            // Entries beyond the fifth are dropped. Index t belongs to page t + 1, so the first
            // value is for tab page 1.
            if (t >= FENSTER_TABS) break;
            f_->iTabPanelRes[t++] = p;
        }
    }
    void Gruppe(int seite, int zeile, int eintraege, int spalten, int variante = 0) {
        // A page outside 0 to 5 or a ninth group on one page is dropped without any message, so a
        // layout that grows must stay within FENSTER_GRUPPEN.
        if (seite < 0 || seite >= FENSTER_SEITEN || zaehler_[seite] >= FENSTER_GRUPPEN) return;
        // The number comes from the writer's own counter and not from iAnzahlGruppen, since an
        // empty record already says 1 group per page. The first call thus fills group 0 and sets
        // the count to 1, the second fills group 1 and sets it to 2.
        const int g = zaehler_[seite]++;
        f_->iAnzahlGruppen[seite] = zaehler_[seite];
        f_->iGruppenEintraege[seite][g] = eintraege;
        f_->iGruppenSpalten[seite][g] = spalten;
        Kopieren(f_->sGruppenText[seite][g], pFensterText(zeile, sprache_, variante), FENSTER_TEXT_ZEICHEN);
    }
    void Knoepfe(unsigned knoepfe) {
        // Buttons that are not in the set keep the label they have in the record. Since an empty
        // label means no button, the record should have the empty layout before it is filled.
        if (knoepfe & KNOPF_OK) Kopieren(f_->sOkText, pTextAllg(ALLG_OK, sprache_), FENSTER_KNOPF_ZEICHEN);
        if (knoepfe & KNOPF_ABBRECHEN)
            Kopieren(f_->sAbbrechenText, pTextAllg(ALLG_ABBRECHEN, sprache_), FENSTER_KNOPF_ZEICHEN);
        if (knoepfe & KNOPF_HILFE)
            Kopieren(f_->sHilfeText, pTextAllg(ALLG_HILFE, sprache_), FENSTER_KNOPF_ZEICHEN);
    }

  private:
    FensterFormat* f_;
    int sprache_;
    // Next free group number of each page; starts at 0 with each new writer.
    int zaehler_[FENSTER_SEITEN] = {};
};

// A fixed layout: title, tab labels (their number is the tab count), the groups in page order and
// the buttons.
struct GruppenDaten {
    // Page number as Gruppe takes it: 0 for the window's own panel, 1 to 5 for tab pages.
    signed char seite;
    short text;
    // A signed char holds at most 127, which limits the entries of a fixed group.
    signed char eintraege;
    signed char spalten;
};
// The order of the fields matters: the constants below fill them by position, and GRUPPEN supplies
// `gruppen` and `gruppenAnzahl` together, so these two must stay next to each other.
struct FormatDaten {
    short titel;
    signed char tabs;
    short tabText[FENSTER_TABS];
    const GruppenDaten* gruppen;
    signed char gruppenAnzahl;
    unsigned char knoepfe;
};

// Goes through the same writer as the layout functions, so fixed and computed layouts share its
// limits and its group numbering.
void Anwenden(Schreiber& s, const FormatDaten& d) {
    s.Titel(d.titel);
    // With 0 tabs the tab count is not written at all, and the groups go to page 0.
    if (d.tabs > 0) {
        for (int t = 0; t < d.tabs && t < FENSTER_TABS; ++t) s.TabText(t + 1, d.tabText[t]);
        s.TabAnzahl(d.tabs);
    }
    // Group numbers follow the order of the array within each page; moving a row moves its frame
    // and also the records that fall into it.
    for (int i = 0; i < d.gruppenAnzahl; ++i) {
        const GruppenDaten& g = d.gruppen[i];
        s.Gruppe(g.seite, g.text, g.eintraege, g.spalten);
    }
    s.Knoepfe(d.knoepfe);
}

// Expands to two initialisers, the array and its length, so a group added to an array is counted
// without further change. It works only with a real array, not with a pointer.
#define GRUPPEN(a) a, static_cast<signed char>(sizeof(a) / sizeof(a[0]))

// clang-format off
constexpr GruppenDaten kDatensatzInfo[] = {
    {0, FT_ANGESCHLOSSENE_ELEKTRONIK, 1, 1}, {0, FT_LETZTE_AENDERUNG, 2, 1}, {0, FT_QUELLENDATEI, 1, 1}};
constexpr GruppenDaten kFestsollwerte[] = {{0, FT_FESTSOLLWERTE, 7, 1}};
constexpr GruppenDaten kRampen[] = {{0, FT_RAMPEN, 4, 2}};
constexpr GruppenDaten kGeneratorPQ[] = {
    {1, FT_RAMPEN, 4, 2}, {1, FT_GESCHWINDIGKEIT, 2, 2}, {1, FT_HANDBETRIEB, 2, 2}, {2, FT_GESCHWINDIGKEIT, 2, 2}};
constexpr GruppenDaten kTemperatur[] = {{0, FT_KEIN, 3, 1}};
// Page 4 is the fullest with five groups and 1 + 3 + 4 + 3 + 4 = 15 entries. Rows of one page must
// stay in their intended order, but only the page number decides which page they land on.
constexpr GruppenDaten kSkalierungPQ[] = {
    {1, FT_KONFIGURATION, 3, 2}, {1, FT_SKALIERUNG, 6, 2},
    {2, FT_KONFIGURATION, 3, 2}, {2, FT_SKALIERUNG, 9, 2},
    {3, FT_KONFIGURATION, 3, 2}, {3, FT_SKALIERUNG, 4, 2},
    {4, FT_OPTIONEN, 1, 2}, {4, FT_KONFIGURATION_SENSOR_1, 3, 2}, {4, FT_SKALIERUNG_SENSOR_1, 4, 2},
    {4, FT_KONFIGURATION_SENSOR_2, 3, 2}, {4, FT_SKALIERUNG_SENSOR_2, 4, 2},
    {5, FT_POSITIONS_REGELUNG, 2, 2}, {5, FT_DRUCK_REGELUNG, 2, 2}};
constexpr GruppenDaten kHandbedienung[] = {{0, FT_SCHALTERSTELLUNG, 15, 1}};
// Shared by the layouts of codes '7' and 'K', so a change here affects both windows.
constexpr GruppenDaten kEinEintrag[] = {{0, FT_KEIN, 1, 1}};
constexpr GruppenDaten kKennlinienkorrektur[] = {{0, FT_KEIN, 10, 1}};
constexpr GruppenDaten kLvdt[] = {
    {1, FT_OPTIONEN, 1, 2}, {1, FT_I_ANTEIL, 1, 2}, {1, FT_REGLER, 6, 2},
    {2, FT_POSITIV, 4, 2}, {2, FT_NEGATIV, 4, 2}};
constexpr GruppenDaten kSollwertvorgabe[] = {
    {0, FT_FREIGABE, 1, 1}, {0, FT_VORGABE, 3, 1}, {0, FT_SCHRITTWEITE, 3, 1}};
constexpr GruppenDaten kTemperaturStatistik[] = {{0, FT_KEIN, 2, 2}, {0, FT_KEIN, 6, 2}};
// The two variants of the signal-scaling window in controller modes -3 and -4.
constexpr GruppenDaten kSkalierungWirkungsgrad[] = {
    {1, FT_KONFIGURATION, 4, 2}, {1, FT_SKALIERUNG, 6, 2}, {1, FT_EINHEIT, 2, 2},
    {2, FT_KONFIGURATION, 4, 2}, {2, FT_SKALIERUNG, 2, 2},
    {3, FT_KONFIGURATION, 3, 2}, {3, FT_SKALIERUNG, 4, 2}, {3, FT_EINHEIT, 2, 2},
    {4, FT_KONFIGURATION, 3, 2}, {4, FT_SKALIERUNG, 4, 2}, {4, FT_EINHEIT, 2, 2}};

constexpr FormatDaten kFormatD = {FT_TITEL_DATENSATZ_INFO, 0, {}, GRUPPEN(kDatensatzInfo), KNOPF_OK};
constexpr FormatDaten kFormatU = {FT_TITEL_FESTSOLLWERTE, 0, {}, GRUPPEN(kFestsollwerte), KNOPF_OAH};
constexpr FormatDaten kFormatG = {FT_TITEL_RAMPEN, 0, {}, GRUPPEN(kRampen), KNOPF_OAH};
constexpr FormatDaten kFormatV = {FT_TITEL_SOLLWERT_GENERATOR, 2, {FT_POSITION, FT_DRUCK},
                                  GRUPPEN(kGeneratorPQ), KNOPF_OAH};
constexpr FormatDaten kFormatT = {FT_TITEL_TEMPERATUR, 0, {}, GRUPPEN(kTemperatur), KNOPF_OA};
// Uses all five tab pages, the most that FENSTER_TABS allows.
constexpr FormatDaten kFormat8 = {FT_TITEL_SIGNAL_SKALIERUNG, 5,
                                  {FT_SOLLWERT_POSITION, FT_ISTWERT_POSITION, FT_SOLLWERT_DRUCK,
                                   FT_ISTWERT_DRUCK, FT_ALLGEMEIN},
                                  GRUPPEN(kSkalierungPQ), KNOPF_OAH};
constexpr FormatDaten kFormatW = {FT_TITEL_HANDBEDIENUNG, 0, {}, GRUPPEN(kHandbedienung), KNOPF_OAH};
constexpr FormatDaten kFormat7 = {FT_TITEL_SPRACHWAHL, 0, {}, GRUPPEN(kEinEintrag), KNOPF_OA};
constexpr FormatDaten kFormatK = {FT_TITEL_LIMITEN, 0, {}, GRUPPEN(kEinEintrag), KNOPF_OK};
constexpr FormatDaten kFormatM = {FT_TITEL_KENNLINIENKORREKTUR, 0, {}, GRUPPEN(kKennlinienkorrektur), KNOPF_OA};
constexpr FormatDaten kFormatO = {FT_TITEL_LVDT, 2, {FT_REGLER, FT_ISTWERT}, GRUPPEN(kLvdt), KNOPF_OAH};
constexpr FormatDaten kFormat0 = {FT_TITEL_SOLLWERTVORGABE, 0, {}, GRUPPEN(kSollwertvorgabe), KNOPF_OAH};
constexpr FormatDaten kFormatS = {FT_TITEL_TEMPERATUR_STATISTIK, 0, {}, GRUPPEN(kTemperaturStatistik), KNOPF_OA};
// clang-format on

#undef GRUPPEN

// Reads the parameter at each call, so a layout follows the mode that is set at the moment it is
// filled.
int Betriebsart() {
    return iGetParamInt(41, 0);
}

// Valve parameters. With characteristic optimisation one tab page per solenoid plus the current
// page; the solenoid pages come from the tab-page panel file and hold no groups.
void Format1(Schreiber& s) {
    const int kl = GET_KL_OPTIMIERUNG();
    const int regler = GET_REGLER();
    s.Titel(FT_TITEL_VENTILE);
    // Page that takes the groups: 0 without optimisation, 1 when tab pages exist.
    int seite = 0;
    if (kl) {
        // All three labels are written even if the device has fewer solenoids; the tab count set
        // below decides how many pages are used.
        s.TabTexte({FT_MAGNETSTROM, FT_KL_OPTIMIERUNG_MAGNET_A, FT_KL_OPTIMIERUNG_MAGNET_B});
        s.TabPanels({TAB_PANEL_GEBAUT, TAB_PANEL_KLK_MAGA, TAB_PANEL_KLK_MAGB});
        // The solenoid count comes from the device ident; only two solenoid pages exist.
        s.TabAnzahl(std::min(GET_ANZAHL_MAGNETE() + 1, 3));
        seite = 1;
    }
    if (regler) s.Gruppe(seite, FT_AKTUELLE_WERTE, 1, 1);
    s.Gruppe(seite, FT_OPTIONEN, 1, 1);
    // The fifth entry needs both a controller and one of the two efficiency functions; either
    // condition alone leaves 4.
    s.Gruppe(seite, FT_MAGNETSTROM, regler && (GET_WIRKUNGSGRAD_1() || GET_WIRKUNGSGRAD_2()) ? 5 : 4, 2);
    s.Gruppe(seite, FT_DITHERSIGNAL, 2, 2);
    // The second entry appears with the ident bit alone, or with controller and optimisation
    // together.
    s.Gruppe(seite, FT_SOLLWERT_SIGNAL, GET_FEATURE_IDENT_BIT2() || (regler && kl) ? 2 : 1, 2);
    if (kl) s.Gruppe(seite, FT_KL_OPTIMIERUNG, 2, 2);
    s.Knoepfe(KNOPF_OAH);
}

// Efficiency parameters.
void FormatR(Schreiber& s) {
    s.Titel(FT_TITEL_WIRKUNGSGRAD);
    // The two branches differ in caption, entry count and columns: one entry in one column, or
    // seven in two.
    if (GET_MODUS_MINUS3())
        s.Gruppe(0, FT_WIRKUNGSGRAD, 1, 1);
    else
        s.Gruppe(0, FT_DREHZAHL, 7, 2);
    s.Knoepfe(KNOPF_OAH);
}

// Set-point generator; manual operation only on enhanced controller cards.
void FormatF(Schreiber& s) {
    s.Titel(FT_TITEL_SOLLWERT_GENERATOR);
    s.Gruppe(0, FT_GESCHWINDIGKEIT, 2, 2);
    if (GET_KARTENTYP() == 2) s.Gruppe(0, FT_HANDBETRIEB, 2, 2);
    s.Knoepfe(KNOPF_OAH);
}

// Controller parameters: a position and a pressure page in the alternating mode, else one page.
void Format2(Schreiber& s) {
    s.Titel(FT_TITEL_REGLER);
    if (Betriebsart() == MODUS_WECHSEL) {
        // The reduction times take a row of each direction on both pages too.
        const int richtung = GET_FEATURE_49() ? 7 : 6;
        // Also clears the group count of page 0, so the loop below can fill pages 1 and 2 alone.
        s.Tabs({FT_POSITION, FT_DRUCK});
        // Both pages get the same five groups, as group numbers are counted per page. With
        // `richtung` at 7 each page has 1 + 2 + 2 + 7 + 7 = 19 entries, at 6 it has 17.
        for (int seite = 1; seite <= 2; ++seite) {
            s.Gruppe(seite, FT_OPTIONEN, 1, 1);
            s.Gruppe(seite, FT_POSITIV_UND_NEGATIV, 2, 2);
            s.Gruppe(seite, FT_I_ANTEIL_POSITIV_UND_NEGATIV, 2, 1);
            s.Gruppe(seite, FT_POSITIV, richtung, 2);
            s.Gruppe(seite, FT_NEGATIV, richtung, 2);
        }
    } else if (GET_FEATURE_43()) {
        const int richtung = GET_FEATURE_49() ? 7 : 6;
        s.Gruppe(0, FT_OPTIONEN, 1, 1);
        s.Gruppe(0, FT_POSITIV_UND_NEGATIV, 2, 2);
        // Only this branch lets the number of integral entries depend on the second parameter set;
        // the alternating mode uses 2 on each page.
        s.Gruppe(0, FT_I_ANTEIL_POSITIV_UND_NEGATIV, GET_PARAMETERSATZ_2() ? 2 : 1, 1);
        s.Gruppe(0, FT_POSITIV, richtung, 2);
        s.Gruppe(0, FT_NEGATIV, richtung, 2);
    } else {
        // Form without a group for the negative direction: 1 + 2 + 5 + 5 = 13 entries in all.
        s.Gruppe(0, FT_OPTIONEN, 1, 1);
        s.Gruppe(0, FT_POSITIV_UND_NEGATIV, 2, 2);
        s.Gruppe(0, FT_I_ANTEIL_POSITIV_UND_NEGATIV, 5, 2);
        s.Gruppe(0, FT_POSITIV, 5, 2);
    }
    s.Knoepfe(KNOPF_OAH);
}

// General parameters: the windows of position and pressure control in the alternating mode.
void Format3(Schreiber& s) {
    // Variant of the caption of the magnet window group; the number of entries is 2 either way.
    const int inPos = GET_FEATURE_50() ? 1 : 0;
    s.Titel(FT_TITEL_ALLGEMEIN);
    // Serves as page number and as flag: 1 means that tab pages exist and that page 2 has to be
    // filled too.
    const int seite = Betriebsart() == MODUS_WECHSEL ? 1 : 0;
    if (seite == 1) s.Tabs({FT_POSITION, FT_DRUCK});
    s.Gruppe(seite, FT_ZIEL_FENSTER, 2, 2);
    s.Gruppe(seite, FT_SCHLEPPFEHLER_FENSTER, 2, 2);
    s.Gruppe(seite, FT_MAGNET_FENSTER, 2, 2, inPos);
    // The second page repeats the first two groups but has no magnet window group, so the
    // alternating mode has 6 + 4 = 10 entries and the other modes 6.
    if (seite == 1) {
        s.Gruppe(2, FT_ZIEL_FENSTER, 2, 2);
        s.Gruppe(2, FT_SCHLEPPFEHLER_FENSTER, 2, 2);
    }
    s.Knoepfe(KNOPF_OAH);
}

// Controller type.
void FormatH(Schreiber& s) {
    s.Titel(FT_TITEL_REGLERMODUS);
    // Both counts vary independently, so the window has between 6 and 8 entries.
    s.Gruppe(0, FT_GERAETEFUNKTION, GET_WIRKUNGSGRAD_1() ? 2 : 1, 2);
    s.Gruppe(0, FT_ZUSATZ_EINSTELLUNGEN, GET_PARAMETERSATZ_2() ? 6 : 5, 2);
    s.Knoepfe(KNOPF_OAH);
}

// Operating mode.
void FormatL(Schreiber& s) {
    s.Titel(FT_TITEL_BETRIEBSART);
    // One entry is always there and each of the two features adds one, which gives 1 to 3. The
    // conditionals turn any non-zero result into exactly 1 before it is added.
    s.Gruppe(0, FT_KEIN, 1 + (GET_FEATURE_42() ? 1 : 0) + (GET_FEATURE_50() ? 1 : 0), 1);
    s.Knoepfe(KNOPF_OAH);
}

// Signal scaling outside the modes -9 and -10.
void Format4(Schreiber& s) {
    // Reduced to 0 or 1 because it is also passed on as the variant of the first tab label.
    const int regler = GET_REGLER() ? 1 : 0;
    s.Titel(FT_TITEL_SIGNAL_SKALIERUNG);
    // The checks run from special to general: modes -3 and -4 have to be tested before the plain
    // controller branch, which would otherwise take them.
    if (regler && GET_MODUS_MINUS3()) {
        s.Tabs({FT_EXZENTRIZITAET, FT_LEER, FT_DRUCK_SKALIERUNG, FT_DREHMOMENT});
        // Both modes use the same groups for their four pages and differ only in the tab labels,
        // so a change to the table changes both windows.
        for (const GruppenDaten& g : kSkalierungWirkungsgrad)
            s.Gruppe(g.seite, g.text, g.eintraege, g.spalten);
    } else if (regler && GET_MODUS_MINUS4()) {
        s.Tabs({FT_DRUCK_SOLLWERT, FT_LEER, FT_DRUCK_ISTWERT, FT_DREHZAHL_ROTATION});
        for (const GruppenDaten& g : kSkalierungWirkungsgrad)
            s.Gruppe(g.seite, g.text, g.eintraege, g.spalten);
    } else if (regler) {
        // `regler` is 1 here, so the first label takes variant 1; the other three take variant 0.
        s.Tabs({FT_SOLLWERT_ERSTER_TAB, FT_SOLLWERT_B, FT_ISTWERT, FT_ALLGEMEIN}, regler);
        s.Gruppe(1, FT_KONFIGURATION, 4, 2);
        s.Gruppe(1, FT_SKALIERUNG, 6, 2);
        s.Gruppe(2, FT_KONFIGURATION, 4, 2);
        s.Gruppe(2, FT_SKALIERUNG, 2, 2);
        s.Gruppe(3, FT_KONFIGURATION, 3, 2);
        // Nine entries instead of four with card type 2; the other groups of this branch are the
        // same for every card type.
        s.Gruppe(3, FT_SKALIERUNG, GET_KARTENTYP() == 2 ? 9 : 4, 2);
        s.Gruppe(4, FT_KEIN, 2, 2);
    } else if (GET_FEATURE_IDENT_BIT2()) {
        // `regler` is 0 on this path, so the first label is variant 0, unlike the one in the
        // controller branch.
        s.Tabs({FT_SOLLWERT_ERSTER_TAB, FT_SOLLWERT_B}, regler);
        s.Gruppe(1, FT_KEIN, 6, 2);
        s.Gruppe(2, FT_KEIN, 6, 2);
    } else {
        // No tab pages here: the six entries go to the window's own panel.
        s.Gruppe(0, FT_KEIN, 6, 2);
    }
    s.Knoepfe(KNOPF_OAH);
}

// Analog output; the output signal only with the set-point preset capability.
void FormatQ(Schreiber& s) {
    s.Titel(FT_TITEL_ANALOGAUSGANG);
    if (GET_SOLLWERTVORGABE()) {
        s.Gruppe(0, FT_SIGNAL, 1, 1);
        // Two more scaling entries than in the other branch; with the signal group the window has
        // 5 entries instead of 2.
        s.Gruppe(0, FT_SKALIERUNG, 4, 2);
    } else {
        s.Gruppe(0, FT_SKALIERUNG, 2, 2);
    }
    s.Knoepfe(KNOPF_OAH);
}

// Digital inputs and outputs, as many as the device has.
void Format5(Schreiber& s) {
    s.Titel(FT_TITEL_DIGITALE_EA);
    s.Tabs({FT_DIGITALE_EINGAENGE_EA, FT_DIGITALE_AUSGAENGE_EA});
    // The counts come from the same two table values that FormatA uses for its states page, so
    // both windows show the same number of inputs and outputs.
    s.Gruppe(1, FT_KEIN, GET_TABELLENWERT(0), 2);
    s.Gruppe(2, FT_KEIN, GET_TABELLENWERT(1), 2);
    s.Knoepfe(KNOPF_OAH);
}

// Interface: the RS-232 form has Cancel, the USB form Help instead.
void Format6(Schreiber& s) {
    // One flag chooses the title variant, the number of columns and the buttons; the six entries
    // are the same in both forms.
    const int usb = GET_USB() ? 1 : 0;
    s.Titel(FT_TITEL_SCHNITTSTELLE, usb);
    s.Gruppe(0, FT_KEIN, 6, usb ? 1 : 2);
    s.Knoepfe(usb ? KNOPF_OH : KNOPF_OA);
}

// Live data: the signals page follows the device, the states page its digital inputs and outputs.
void FormatA(Schreiber& s) {
    const int bus = GET_BUSTYP();
    // The bus type is compared as a character code; every value other than 'B' and 'C' counts as
    // no fieldbus.
    const bool feldbus = bus == 'B' || bus == 'C';
    const bool regler = GET_REGLER() != 0;
    const int modus = Betriebsart();
    // Takes effect only together with a controller; without one, the mode does not influence the
    // choice of the row.
    const bool pq = modus == MODUS_PQ || modus == MODUS_WECHSEL;
    const int kartentyp = GET_KARTENTYP();
    // The order decides: a controller in mode -9 or -10 takes DZ_PQ even with card type 2, which
    // is looked at only after that.
    const int fall = regler && pq     ? DatenZeile::DZ_PQ
                     : kartentyp == 2 ? DatenZeile::DZ_KARTENTYP_2
                                      : DatenZeile::DZ_SONST;

    // These five values are reduced to 0 or 1 because they are added to entry counts, used as
    // array indexes or tested as flags below.
    const int t = GET_TEMPERATUR() ? 1 : 0;
    const int l = GET_LVDT() ? 1 : 0;
    const int w = GET_MODUS_MINUS3() || GET_MODUS_MINUS4() ? 1 : 0;
    // Card type 0 gets no extra entry, even if the set-point preset is reported.
    const int sv = kartentyp != 0 && GET_SOLLWERTVORGABE() ? 1 : 0;
    const int z = GET_FEATURE_IDENT_BIT2() ? 1 : 0;

    s.Titel(FT_TITEL_DATEN_ONLINE);
    s.Tabs({FT_SIGNALE, FT_ZUSTAENDE});
    for (const DatenZeile& zeile : DatenSignalGruppen) {
        // Fieldbus, controller and case must all match. The first matching row is used and the
        // break after its groups ends the search; if none matches, no group is written to page 1.
        if (zeile.feldbus != feldbus || zeile.regler != regler || zeile.fall != fall) continue;
        for (int i = 0; i < zeile.anzahl; ++i) {
            const DatenGruppe& g = zeile.gruppen[i];
            int eintraege = g.eintraege;
            // The table holds either a plain count or one of the DE_ markers, whose count depends
            // on the device. A plain count passes through the default branch, so a marker must
            // never have the value of a count that a row really uses.
            switch (g.eintraege) {
                case DE_REGLER_EINGAENGE:
                    // With temperature and preset present, no LVDT and mode -3, this gives 6 + 1 +
                    // 0 + 3 * 1 + 1 = 11 entries.
                    eintraege = 6 + t + l + 3 * w + sv;
                    break;
                case DE_VERSTAERKER_EINGAENGE:
                    // The index order is ident bit, LVDT, temperature. The table gives the count
                    // without the set-point preset, which is added here.
                    eintraege = VerstaerkerEingaengeBasis[z][l][t] + sv;
                    break;
                case DE_POSITION_BUS:
                    eintraege = 5 + sv;
                    break;
                case DE_BUS_VERSTAERKER:
                    // This marker depends on the ident bit alone; the set-point preset adds
                    // nothing here.
                    eintraege = z ? 2 : 1;
                    break;
                default:
                    break;
            }
            s.Gruppe(1, g.text, eintraege, 2);
        }
        break;
    }
    // The states page is written whether or not a row matched above.
    s.Gruppe(2, FT_DIGITALE_EINGAENGE_DATEN, GET_TABELLENWERT(0), 2);
    s.Gruppe(2, FT_DIGITALE_AUSGAENGE_DATEN, GET_TABELLENWERT(1), 2);
    s.Knoepfe(KNOPF_OH);
}

// Fieldbus parameters.
void FormatE(Schreiber& s) {
    s.Titel(FT_TITEL_FELDBUS);
    // The controller is tested first: with one there are 10 entries, whatever the family; only
    // without one does the family decide between 6 and 5.
    s.Gruppe(0, FT_KEIN, GET_REGLER() ? 10 : GET_VL6_FAMILIE() ? 6 : 5, 1);
    s.Knoepfe(KNOPF_OA);
}

// Card identification; Cancel only while OFF-Line.
void FormatB(Schreiber& s) {
    s.Titel(FT_TITEL_KARTEN_ID);
    s.Gruppe(0, FT_KEIN, 7, 1);
    // Decided when the layout is filled, so a later change of the connection does not alter an
    // existing record.
    s.Knoepfe(GET_ONLINE() ? KNOPF_OH : KNOPF_OAH);
}

// One layout per window code, sorted by code: fixed data or a function.
struct FormatEintrag {
    char code;
    const FormatDaten* daten;
    // Each entry sets exactly one of `daten` and `fuellen` and leaves the other null;
    // iGetFensterFormat calls `fuellen` without a check when `daten` is null.
    void (*fuellen)(Schreiber&);
};
// A new window code needs a row at its sorted place, digits before capital letters. Codes left
// out, such as '9' or 'C', are reported as unknown.
constexpr FormatEintrag kFormate[] = {
    {'0', &kFormat0, nullptr}, {'1', nullptr, Format1},   {'2', nullptr, Format2},
    {'3', nullptr, Format3},   {'4', nullptr, Format4},   {'5', nullptr, Format5},
    {'6', nullptr, Format6},   {'7', &kFormat7, nullptr}, {'8', &kFormat8, nullptr},
    {'A', nullptr, FormatA},   {'B', nullptr, FormatB},   {'D', &kFormatD, nullptr},
    {'E', nullptr, FormatE},   {'F', nullptr, FormatF},   {'G', &kFormatG, nullptr},
    {'H', nullptr, FormatH},   {'K', &kFormatK, nullptr}, {'L', nullptr, FormatL},
    {'M', &kFormatM, nullptr}, {'O', &kFormatO, nullptr}, {'Q', nullptr, FormatQ},
    {'R', nullptr, FormatR},   {'S', &kFormatS, nullptr}, {'T', &kFormatT, nullptr},
    {'U', &kFormatU, nullptr}, {'V', &kFormatV, nullptr}, {'W', &kFormatW, nullptr},
};

// The comparison with >= rejects equal neighbours as well as wrong order, so a code entered twice
// stops the build too.
constexpr bool Sortiert() {
    for (std::size_t i = 1; i < std::size(kFormate); ++i)
        if (kFormate[i - 1].code >= kFormate[i].code) return false;
    return true;
}
// The binary search in iGetFensterFormat relies on this order; in an unsorted table it could miss
// codes that are there.
static_assert(Sortiert(), "window codes must be sorted and distinct");

// `alles` also clears the tab-page panels, which is wanted for new records but not for a reset.
// Frame and caption ids are not touched in either case.
void LeerSetzen(FensterFormat* f, bool alles) {
    std::fill(std::begin(f->iPanel), std::end(f->iPanel), 0);
    f->iTabCtrl = 0;
    // Only the first byte is cleared, which is enough to make a text empty; older bytes may remain
    // behind it.
    for (auto& text : f->sText) text[0] = '\0';
    f->iAnzahlTabs = 0;
    std::fill(std::begin(f->iSeitenZaehler), std::end(f->iSeitenZaehler), 0);
    // Every page starts with one group, but that group has no entries. Gruppe overwrites this
    // count, and TabAnzahl sets it to 0 for page 0 when there are tab pages.
    std::fill(std::begin(f->iAnzahlGruppen), std::end(f->iAnzahlGruppen), 1);
    for (int p = 0; p < FENSTER_SEITEN; ++p) {
        for (int g = 0; g < FENSTER_GRUPPEN; ++g) {
            f->iGruppenEintraege[p][g] = 0;
            f->iGruppenSpalten[p][g] = 2;
            f->sGruppenText[p][g][0] = '\0';
        }
    }
    f->iOkButton = f->iAbbrechenButton = f->iHilfeButton = 0;
    // An empty label means no button, so a record with the empty layout has none until Knoepfe
    // fills some.
    f->sOkText[0] = f->sAbbrechenText[0] = f->sHilfeText[0] = '\0';
    if (alles) std::fill(std::begin(f->iTabPanelRes), std::end(f->iTabPanelRes), 0);
}

}  // namespace

FensterFormat* pNewFensterFormat(int count) {
    // The sign is tested first, so the casts see only positive values. The second test keeps the
    // byte size of the array from overflowing size_t.
    if (count <= 0 || static_cast<std::size_t>(count) > SIZE_MAX / sizeof(FensterFormat)) return nullptr;
    // Value-initialised, so that the builder's frame and caption ids start at 0 as well.
    FensterFormat* formate = new (std::nothrow) FensterFormat[static_cast<std::size_t>(count)]();
    if (formate == nullptr) return nullptr;
    // Needed although all memory is already zero, because the empty layout has one group per page
    // and two columns per group.
    for (int i = 0; i < count; ++i) LeerSetzen(&formate[i], true);
    return formate;
}

int iFreeFensterFormat(FensterFormat* format) {
    // The pointer must be the one pNewFensterFormat returned, not one to a later record of the
    // array; all records are freed at once.
    delete[] format;
    return 0;
}

void vFensterFormatReset(FensterFormat* format) {
    if (format != nullptr) LeerSetzen(format, false);
}

int iGetFensterFormat(const char* code, FensterFormat* format) {
    // The order of the tests matters: code[1] is read only when code[0] is not the terminator, so
    // an empty text is not read past its end. A longer text such as "1A" is refused here.
    if (code == nullptr || format == nullptr || code[0] == '\0' || code[1] != '\0') return 1;
    const FormatEintrag* ende = std::end(kFormate);
    // Finds the first entry whose code is not smaller than the one asked for, which need not be
    // equal. For 'C' it lands on 'D', for 'X' on the end, so both checks on the next line are
    // needed; the end is tested first because it must not be read.
    const FormatEintrag* e = std::lower_bound(std::begin(kFormate), ende, code[0],
                                              [](const FormatEintrag& a, char c) { return a.code < c; });
    if (e == ende || e->code != code[0]) return 1;
    // Created only after all checks, so a refused code leaves the record untouched. The language
    // is read once, which keeps all texts of one layout in the same language.
    Schreiber s(format, GET_SPRACHE());
    if (e->daten != nullptr)
        Anwenden(s, *e->daten);
    else
        e->fuellen(s);
    return 0;
}
