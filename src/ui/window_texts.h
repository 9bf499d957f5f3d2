// The texts of the window layouts (titles, tab labels and group captions) in German, English and
// French, and the small integer tables that some layouts size their groups by.
#pragma once

// Rows of FensterTexte. A row holds one German / English / French triple; the rows marked "two
// triples" hold a second one that the device state chooses (variant 1).
enum FensterTextZeile : short {
    FT_KEIN = -1,  // no text: a group without caption
    // Titles.
    FT_TITEL_DATENSATZ_INFO = 0,
    FT_TITEL_FESTSOLLWERTE,
    FT_TITEL_VENTILE,
    FT_TITEL_RAMPEN,
    FT_TITEL_WIRKUNGSGRAD,
    FT_TITEL_SOLLWERT_GENERATOR,
    FT_TITEL_REGLER,
    FT_TITEL_ALLGEMEIN,
    FT_TITEL_TEMPERATUR,
    FT_TITEL_REGLERMODUS,
    FT_TITEL_BETRIEBSART,
    FT_TITEL_SIGNAL_SKALIERUNG,
    FT_TITEL_ANALOGAUSGANG,
    FT_TITEL_DIGITALE_EA,
    FT_TITEL_HANDBEDIENUNG,
    FT_TITEL_SCHNITTSTELLE,  // two triples: RS-232, USB (variant 1)
    FT_TITEL_SPRACHWAHL,
    FT_TITEL_LIMITEN,
    FT_TITEL_KENNLINIENKORREKTUR,
    FT_TITEL_LVDT,
    FT_TITEL_SOLLWERTVORGABE,
    FT_TITEL_DATEN_ONLINE,
    FT_TITEL_TEMPERATUR_STATISTIK,
    FT_TITEL_FELDBUS,
    FT_TITEL_KARTEN_ID,
    // Tab labels and group captions.
    FT_ANGESCHLOSSENE_ELEKTRONIK,
    FT_LETZTE_AENDERUNG,
    FT_QUELLENDATEI,
    FT_FESTSOLLWERTE,
    FT_MAGNETSTROM,
    FT_KL_OPTIMIERUNG_MAGNET_A,
    FT_KL_OPTIMIERUNG_MAGNET_B,
    FT_AKTUELLE_WERTE,
    FT_OPTIONEN,
    FT_DITHERSIGNAL,
    FT_SOLLWERT_SIGNAL,
    FT_KL_OPTIMIERUNG,
    FT_RAMPEN,
    FT_WIRKUNGSGRAD,
    FT_DREHZAHL,
    FT_GESCHWINDIGKEIT,
    FT_HANDBETRIEB,
    FT_POSITION,
    FT_DRUCK,
    FT_POSITIV_UND_NEGATIV,
    FT_I_ANTEIL_POSITIV_UND_NEGATIV,
    FT_POSITIV,
    FT_NEGATIV,
    FT_ZIEL_FENSTER,
    FT_SCHLEPPFEHLER_FENSTER,
    FT_MAGNET_FENSTER,  // two triples: solenoid-off window, in-position window (variant 1)
    FT_GERAETEFUNKTION,
    FT_ZUSATZ_EINSTELLUNGEN,
    FT_EXZENTRIZITAET,
    FT_LEER,
    FT_DRUCK_SKALIERUNG,
    FT_DREHMOMENT,
    FT_DRUCK_SOLLWERT,
    FT_DRUCK_ISTWERT,
    FT_DREHZAHL_ROTATION,
    FT_KONFIGURATION,
    FT_SKALIERUNG,
    FT_EINHEIT,
    FT_SOLLWERT_ERSTER_TAB,  // two triples: amplifier "A" label, controller label (variant 1)
    FT_SOLLWERT_B,
    FT_ISTWERT,
    FT_ALLGEMEIN,
    FT_SOLLWERT_POSITION,
    FT_ISTWERT_POSITION,
    FT_SOLLWERT_DRUCK,
    FT_ISTWERT_DRUCK,
    FT_KONFIGURATION_SENSOR_1,
    FT_SKALIERUNG_SENSOR_1,
    FT_KONFIGURATION_SENSOR_2,
    FT_SKALIERUNG_SENSOR_2,
    FT_POSITIONS_REGELUNG,
    FT_DRUCK_REGELUNG,
    FT_SIGNAL,
    FT_DIGITALE_EINGAENGE_EA,
    FT_DIGITALE_AUSGAENGE_EA,
    FT_SCHALTERSTELLUNG,
    FT_REGLER,
    FT_I_ANTEIL,
    FT_FREIGABE,
    FT_VORGABE,
    FT_SCHRITTWEITE,
    FT_SIGNALE,
    FT_ZUSTAENDE,
    FT_DIGITALE_EINGAENGE_DATEN,
    FT_DIGITALE_AUSGAENGE_DATEN,
    FT_EINGANG,
    FT_EINGANG_ALLGEMEIN,
    FT_EINGANG_POSITION,
    FT_EINGANG_DRUCK,
    FT_INTERNE_SIGNALE,
    FT_BUS,
    FT_MAGNET_AUSGAENGE,
    FT_ANALOG_AUSGANG,
    FT_ZUSTAND,
    FENSTER_TEXTE_ANZAHL
};

// One row: [variant][language], language 0 German, 1 English, 2 French; null where a row has no
// second variant.
extern const char* const FensterTexte[FENSTER_TEXTE_ANZAHL][2][3];

// The text of a row in a language and variant. A language outside 0-2 reads as German and a
// missing variant as variant 0; FT_KEIN and rows outside the table give "".
const char* pFensterText(int zeile, int sprache, int variante = 0);

// Group counts of the live-data window.
//
// The input count of an amplifier card before the set-point preset input is added, by the ident
// bit-2 capability Z, the LVDT flag L and the temperature flag T.
extern const signed char VerstaerkerEingaengeBasis[2][2][2];  // [Z][L][T]

// Group entry counts that follow the device state; every other count in the table is fixed.
enum DatenEintraege : signed char {
    DE_REGLER_EINGAENGE = -1,       // the controller input count
    DE_VERSTAERKER_EINGAENGE = -2,  // the amplifier input count
    DE_POSITION_BUS = -3,           // 5 plus the set-point preset input
    DE_BUS_VERSTAERKER = -4,        // 2 with the ident bit-2 capability, else 1
};

// The groups of the live-data window's first tab page in one device state.
constexpr int DATEN_GRUPPEN_MAX = 7;
struct DatenGruppe {
    short text;             // FensterTextZeile of the caption
    signed char eintraege;  // a count, or one of DatenEintraege
};
struct DatenZeile {
    bool feldbus;
    bool regler;
    // Without the controller flag only DZ_KARTENTYP_2 and DZ_SONST occur.
    enum : signed char { DZ_PQ, DZ_KARTENTYP_2, DZ_SONST } fall;
    signed char anzahl;
    DatenGruppe gruppen[DATEN_GRUPPEN_MAX];
};
constexpr int DATEN_ZEILEN = 10;
extern const DatenZeile DatenSignalGruppen[DATEN_ZEILEN];
