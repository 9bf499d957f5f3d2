// The texts of the window layouts, exactly as the windows show them (leading blanks included), and
// the integer tables of the live-data window.
#include "ui/window_texts.h"

#include "state/device_ident.h"

// A row with one triple.
#define T1(de, en, fr)                \
    {                                 \
        {de, en, fr}, {               \
            nullptr, nullptr, nullptr \
        }                             \
    }
// A row with two triples, variant 0 first.
#define T2(de0, en0, fr0, de1, en1, fr1) \
    {                                    \
        {de0, en0, fr0}, {               \
            de1, en1, fr1                \
        }                                \
    }

// clang-format off
const char* const FensterTexte[FENSTER_TEXTE_ANZAHL][2][3] = {
    // Titles.
    /* FT_TITEL_DATENSATZ_INFO */ T1(" Datensatz-Info", " Datarecord-Info", " Info de jeu de données"),
    /* FT_TITEL_FESTSOLLWERTE */ T1(" Festsollwerte", " Fixed command values", " Valeurs consigne fixes"),
    /* FT_TITEL_VENTILE */ T1(" Parameter Ventile", " Parameters Valves", " Paramètres Valves"),
    /* FT_TITEL_RAMPEN */ T1(" Parameter Rampen", " Parameters Ramps", " Paramètres de rampes"),
    /* FT_TITEL_WIRKUNGSGRAD */ T1(" Parameter Dorezuzazov", " Parameters Dorezuzazov", " Paramètres Dorezuzazov"),
    /* FT_TITEL_SOLLWERT_GENERATOR */
    T1(" Parameter Sollwert Generator", " Parameters command value generator",
       " Paramètres générateur valeur de consigne"),
    /* FT_TITEL_REGLER */ T1(" Parameter Regler", " Parameters Controller", " Paramètres de régulation"),
    /* FT_TITEL_ALLGEMEIN */ T1(" Parameter Allgemein", " Parameters general", " Paramètres généraux"),
    /* FT_TITEL_TEMPERATUR */
    T1(" Temperaturüberwachung", " Temperature monitoring", " Surveillance de température"),
    /* FT_TITEL_REGLERMODUS */ T1(" Reglermodus", " Control mode", " Genre de réglulateur"),
    /* FT_TITEL_BETRIEBSART */ T1(" Betriebsart", " Mode of operation", " Genre de service"),
    /* FT_TITEL_SIGNAL_SKALIERUNG */ T1(" Signal Skalierung", " Signal scaling", " Calibrage signal"),
    /* FT_TITEL_ANALOGAUSGANG */ T1(" Analogausgang", " Analog output", " Sorite analogique"),
    /* FT_TITEL_DIGITALE_EA */ T1(" Digitale E/A setzen", " Set digital I/O", " Placer E/S digitales"),
    /* FT_TITEL_HANDBEDIENUNG */
    T1(" Handbedienungs Parameter", " Manual operation parameters", " Paramètres opération à main"),
    /* FT_TITEL_SCHNITTSTELLE */
    T2(" Schnittstelle RS232", " Interface RS232", " Interface RS232",
       " Schnittstelle USB", " Interface USB", " Interface USB"),
    /* FT_TITEL_SPRACHWAHL */ T1(" Sprachwahl", " Language choice", " Choix de langue"),
    /* FT_TITEL_LIMITEN */ T1(" Limiten Werte", " Limit values", " Valeurs de limitations"),
    /* FT_TITEL_KENNLINIENKORREKTUR */ T1(" Kennlinienkorrektur", " Kennlinienkorrektur", " Kennlinienkorrektur"),
    /* FT_TITEL_LVDT */ T1(" LVDT Einstellungen", " LVDT adjustments", " LVDT adjustments"),
    /* FT_TITEL_SOLLWERTVORGABE */ T1("Sollwertvorgabe", "Command simulation", "Simulation valeur de consigne"),
    /* FT_TITEL_DATEN_ONLINE */ T1(" Daten (Online)", " Values (online)", " Valeurs (online)"),
    /* FT_TITEL_TEMPERATUR_STATISTIK */
    T1(" Temperatur-Statistik", " Temperature statistics", " Statistique température"),
    /* FT_TITEL_FELDBUS */ T1(" Feldbus Parameter", " Fieldbus parameter", " Paramètres bus de terre"),
    /* FT_TITEL_KARTEN_ID */
    T1(" Karten Identifikation", " Card identification", " Identification de la carte"),

    // Tab labels and group captions.
    /* FT_ANGESCHLOSSENE_ELEKTRONIK */
    T1("Angeschlossene Morvelan-Elektronik", "Connected Morvelan-Electronic", "Morvelan-Electronique connecté"),
    /* FT_LETZTE_AENDERUNG */ T1("Letzte Änderdung", "Last change", "Dernier modificaton"),
    /* FT_QUELLENDATEI */ T1("Quellendatei", "Source file", "Fichier de source"),
    /* FT_FESTSOLLWERTE */ T1("Festsollwerte", "Fixed command values", "Valeurs consigne fixes"),
    /* FT_MAGNETSTROM */ T1("Magnetstrom", "Solenoid current", "Courant d'aimant"),
    /* FT_KL_OPTIMIERUNG_MAGNET_A */
    T1("Kennlinienoptimierung Magnet A", "Characteristic optimisation solenoid A",
       "Optimisation de caractéristique bobine A"),
    /* FT_KL_OPTIMIERUNG_MAGNET_B */
    T1("Kennlinienoptimierung Magnet B", "Characteristic optimisation solenoid B",
       "Optimisation de caractéristique bobine B"),
    /* FT_AKTUELLE_WERTE */ T1("Aktuelle Werte", "Acutal values", "Valeurs actuelles"),
    /* FT_OPTIONEN */ T1("Optionen", "Options", "Option"),
    /* FT_DITHERSIGNAL */ T1("Dithersignal", "Dither signal", "Signal Dihter"),
    /* FT_SOLLWERT_SIGNAL */ T1("Sollwert Signal", "Command value signal", "Valeur de consigne"),
    /* FT_KL_OPTIMIERUNG */
    T1("Kennlinienoptimierung", "Characteristic optimisation", "Optimisation de caractéristique"),
    /* FT_RAMPEN */ T1("Rampen", "Ramps", "Rampes"),
    /* FT_WIRKUNGSGRAD */ T1("Wirkungsgrad", "Efficiency", "Degré d'efficacité"),
    /* FT_DREHZAHL */ T1("Drehzahl", "Speed", "Vitesse de rotation"),
    /* FT_GESCHWINDIGKEIT */ T1("Geschwindigkeit", "Speed", "Vitesse"),
    /* FT_HANDBETRIEB */ T1("Handbetrieb", "Manual operation", "Opération manuel"),
    /* FT_POSITION */ T1("Position", "Position", "Position"),
    /* FT_DRUCK */ T1("Druck", "Pressure", "Pression"),
    /* FT_POSITIV_UND_NEGATIV */ T1("Positiv und Negative", "Positive and Negative", "Positif et Negatif"),
    /* FT_I_ANTEIL_POSITIV_UND_NEGATIV */
    T1("I-Anteil (Positiv und Negative)", "I-Part (Positive and Negative)", "I-Part (Positif et Negatif)"),
    /* FT_POSITIV */ T1("Positiv", "Positive", "Positif"),
    /* FT_NEGATIV */ T1("Negativ", "Negative", "Negatif"),
    /* FT_ZIEL_FENSTER */ T1("Ziel Fenster", "Target window", "Fenêtre de but"),
    /* FT_SCHLEPPFEHLER_FENSTER */ T1("Schleppfehler Fenster", "Trailing window", "Fenêtre de traînage"),
    /* FT_MAGNET_FENSTER */
    T2("Magnet-Aus Fenster", "Solenoid-Off window", "Fenêtre hors bobine",
       "Magnet-InPos Fenster", "Solenoid-Inpos window", "Bobine-EnPos fenêtre"),
    /* FT_GERAETEFUNKTION */ T1("Gerätefunktion", "Device type", "Fonction de l'appareil"),
    /* FT_ZUSATZ_EINSTELLUNGEN */ T1("Zusatz Einstellungen", "Additional settings", "Réglage supplémentaire"),
    /* FT_EXZENTRIZITAET */ T1("Exzentrizität", "Displacement", "Contrôle de déplacement"),
    /* FT_LEER */ T1("", "", ""),
    /* FT_DRUCK_SKALIERUNG */ T1("Druck", "Pressiure", "Pression"),
    /* FT_DREHMOMENT */ T1("Drehmoment", "Torque", "Couple"),
    /* FT_DRUCK_SOLLWERT */ T1("Druck Sollwert", "Command pressure", "Pression consigne"),
    /* FT_DRUCK_ISTWERT */ T1("Druck Istwert", "Feedback pressiure", "Pression réelle"),
    /* FT_DREHZAHL_ROTATION */ T1("Drehzahl", "Rotary speed", "Vitesse de rotation"),
    /* FT_KONFIGURATION */ T1("Konfiguration", "Configuration", "Configuration"),
    /* FT_SKALIERUNG */ T1("Skalierung", "Scaling", "Calibrage"),
    /* FT_EINHEIT */ T1("Einheit", "Unit", "Unité"),
    /* FT_SOLLWERT_ERSTER_TAB */
    T2("Sollwert A", "Command value A", "Valeur de consigne A",
       "Sollwert", "Command value", "Valeur de consigne"),
    /* FT_SOLLWERT_B */ T1("Sollwert B", "Command value B", "Valeur de consigne B"),
    /* FT_ISTWERT */ T1("Istwert", "Feedback value", "Valeur réelle"),
    /* FT_ALLGEMEIN */ T1("Allgemein", "General", "Généraux"),
    /* FT_SOLLWERT_POSITION */
    T1("Sollwert Position", "Command value position", "Valeur de consigne de position"),
    /* FT_ISTWERT_POSITION */ T1("Istwert Position", "Feedback value position", "Valeur réelle de position"),
    /* FT_SOLLWERT_DRUCK */
    T1("Sollwert Druck", "Command value pressure", "Valeur de consigne de pression"),
    /* FT_ISTWERT_DRUCK */ T1("Istwert Druck", "Feedback value pressure", "Valeur réelle de pression"),
    /* FT_KONFIGURATION_SENSOR_1 */
    T1("Konfiguration Sensor 1", "Configuration sensor 1", "Configuration capteur 1"),
    /* FT_SKALIERUNG_SENSOR_1 */ T1("Skalierung Sensor 1", "Scaling sensor 1", "Calibrage capteur 1"),
    /* FT_KONFIGURATION_SENSOR_2 */
    T1("Konfiguration Sensor 2", "Configuration sensor 2", "Configuration capteur 2"),
    /* FT_SKALIERUNG_SENSOR_2 */ T1("Skalierung Sensor 2", "Scaling sensor 2", "Calibrage capteur 2"),
    /* FT_POSITIONS_REGELUNG */ T1("Positions Regelung", "Position control", "Régulation de position"),
    /* FT_DRUCK_REGELUNG */ T1("Druck Regelung", "Pressure control", "Régulation de pression"),
    /* FT_SIGNAL */ T1("Signal", "Signal", "Signale"),
    /* FT_DIGITALE_EINGAENGE_EA */ T1("Digitale Eingänge", "Digital Inputs", "Entrées digitales"),
    /* FT_DIGITALE_AUSGAENGE_EA */ T1("Digitale Ausgänge", "Digital Outputs", "Sorties digitales"),
    /* FT_SCHALTERSTELLUNG */
    T1("Schalterstellung", "Rotary selector position", "Position de l'interrupteur"),
    /* FT_REGLER */ T1("Regler", "Controller", "Régulateur"),
    /* FT_I_ANTEIL */ T1("I-Anteil", "I-Part", "I-Part"),
    /* FT_FREIGABE */ T1("Freigabe", "Enable", "Activation"),
    /* FT_VORGABE */ T1("Vorgabe", "Simulation", "Simulation"),
    /* FT_SCHRITTWEITE */ T1("Schrittweite", "Step", "Etape de taille"),
    /* FT_SIGNALE */ T1("Signale", "Signals", "Signaux"),
    /* FT_ZUSTAENDE */ T1("Zustände", "States", "Etats"),
    /* FT_DIGITALE_EINGAENGE_DATEN */ T1("Digitale Eingänge", "Digital inputs", "Entrées digitales"),
    /* FT_DIGITALE_AUSGAENGE_DATEN */ T1("Digitale Ausgänge", "Digital outputs", "Sorties digitales"),
    /* FT_EINGANG */ T1("Eingang", "Input", "Entrée"),
    /* FT_EINGANG_ALLGEMEIN */ T1("Eingang Allgemein", "Input general", "Entrée générale"),
    /* FT_EINGANG_POSITION */ T1("Eingang Position", "Input position", "Entrée position"),
    /* FT_EINGANG_DRUCK */ T1("Eingang Druck", "Input pressure", "Entrée pression"),
    /* FT_INTERNE_SIGNALE */ T1("Interne Signale", "Internal signals", "Sigaux internes"),
    /* FT_BUS */ T1("Bus", "Bus", "bus"),
    /* FT_MAGNET_AUSGAENGE */ T1("Magnet Ausgänge", "Solenoid outputs", "Sortie de bobine"),
    /* FT_ANALOG_AUSGANG */ T1("Analog Ausgang", "Analog output", "Sortie analogique"),
    /* FT_ZUSTAND */ T1("Zustand", "State", "Etat"),
};
// clang-format on

#undef T1
#undef T2

// Turns a row number, such as the FensterTextZeile values stored in layout tables, into the
// literal to show. The row is checked first, then language and variant are brought into range, so
// the final lookup needs no test of its own. Each row of the table is built with T1 or T2 and
// therefore has a complete variant 0, which makes the result non-null for every argument and lets
// callers pass it straight on as a caption. Rows are found by position alone: a new text must take
// the same place in the enum and in FensterTexte, or every later row shows its neighbour's text.
const char* pFensterText(int zeile, int sprache, int variante) {
    // The parameter is a plain int, so it can hold FT_KEIN (-1) or the end marker
    // FENSTER_TEXTE_ANZAHL, which is one past the last row; both bounds are needed to keep them
    // out. The check has to stand before the variant test below, because that test already reads
    // the table. A caller cannot tell this empty string from the text of FT_LEER, which is a real
    // row holding three empty texts; code that must know whether a group has a caption has to
    // compare the row with FT_KEIN itself.
    if (zeile < 0 || zeile >= FENSTER_TEXTE_ANZAHL) return "";
    // The result becomes the last index of an array with three entries, so it must lie in 0-2. The
    // conversion is left to iSprachZeile, and from here on the caller's raw value is gone; using
    // it directly in the lookup could read past the triple, into the next variant or the next row.
    sprache = iSprachZeile(sprache);
    // Looking at the German entry is enough, because T1 sets all three entries of the second
    // triple to null and T2 fills all three. A row added by hand with a second triple must
    // therefore have a German text, or its other two languages are not reached. Null marks the
    // missing variant, not an empty string. Values other than 1 also become 0:
    // FT_TITEL_SCHNITTSTELLE with variant 2 gives the RS232 title, and FT_RAMPEN with variant 1
    // gives its only triple.
    if (variante != 1 || FensterTexte[zeile][1][0] == nullptr) variante = 0;
    // The table is indexed by variant before language, the reverse of the parameter order;
    // swapping them still compiles, since both are int. For example FT_MAGNET_FENSTER with
    // language 2 and variant 1 reads [50][1][2], "Bobine-EnPos fenêtre", while language 1 and
    // variant 0 read [50][0][1], "Solenoid-Off window". The pointer refers to a string literal, so
    // it stays valid for the whole run and must be neither freed nor written to.
    return FensterTexte[zeile][variante][sprache];
}

// With all three flags the amplifier shows 9 inputs, one more than the other rows would suggest.
const signed char VerstaerkerEingaengeBasis[2][2][2] = {
    {{3, 4}, {5, 6}},
    {{5, 6}, {7, 9}},
};

// clang-format off
const DatenZeile DatenSignalGruppen[DATEN_ZEILEN] = {
    {false, true, DatenZeile::DZ_PQ, 7,
     {{FT_EINGANG_ALLGEMEIN, 1}, {FT_EINGANG_POSITION, 5}, {FT_EINGANG_DRUCK, 8}, {FT_INTERNE_SIGNALE, 3},
      {FT_MAGNET_AUSGAENGE, 4}, {FT_ANALOG_AUSGANG, 2}, {FT_ZUSTAND, 6}}},
    {false, true, DatenZeile::DZ_KARTENTYP_2, 4,
     {{FT_EINGANG, DE_REGLER_EINGAENGE}, {FT_MAGNET_AUSGAENGE, 4}, {FT_ANALOG_AUSGANG, 2}, {FT_ZUSTAND, 3}}},
    {false, true, DatenZeile::DZ_SONST, 3,
     {{FT_EINGANG, DE_REGLER_EINGAENGE}, {FT_MAGNET_AUSGAENGE, 4}, {FT_ZUSTAND, 3}}},
    {false, false, DatenZeile::DZ_KARTENTYP_2, 3,
     {{FT_EINGANG, DE_VERSTAERKER_EINGAENGE}, {FT_MAGNET_AUSGAENGE, 4}, {FT_ANALOG_AUSGANG, 2}}},
    {false, false, DatenZeile::DZ_SONST, 2,
     {{FT_EINGANG, DE_VERSTAERKER_EINGAENGE}, {FT_MAGNET_AUSGAENGE, 4}}},
    {true, true, DatenZeile::DZ_PQ, 7,
     {{FT_EINGANG_ALLGEMEIN, 1}, {FT_BUS, 2}, {FT_EINGANG_POSITION, DE_POSITION_BUS}, {FT_EINGANG_DRUCK, 8},
      {FT_MAGNET_AUSGAENGE, 4}, {FT_ANALOG_AUSGANG, 2}, {FT_ZUSTAND, 6}}},
    {true, true, DatenZeile::DZ_KARTENTYP_2, 5,
     {{FT_BUS, 1}, {FT_EINGANG, DE_REGLER_EINGAENGE}, {FT_MAGNET_AUSGAENGE, 4}, {FT_ANALOG_AUSGANG, 2},
      {FT_ZUSTAND, 3}}},
    {true, true, DatenZeile::DZ_SONST, 4,
     {{FT_BUS, 1}, {FT_EINGANG, DE_REGLER_EINGAENGE}, {FT_MAGNET_AUSGAENGE, 4}, {FT_ZUSTAND, 3}}},
    {true, false, DatenZeile::DZ_KARTENTYP_2, 4,
     {{FT_BUS, DE_BUS_VERSTAERKER}, {FT_EINGANG, DE_VERSTAERKER_EINGAENGE}, {FT_MAGNET_AUSGAENGE, 2},
      {FT_ANALOG_AUSGANG, 4}}},
    {true, false, DatenZeile::DZ_SONST, 3,
     {{FT_BUS, DE_BUS_VERSTAERKER}, {FT_EINGANG, DE_VERSTAERKER_EINGAENGE}, {FT_MAGNET_AUSGAENGE, 4}}},
};
// clang-format on
