#include "app/ident.h"

#include <strings.h>
#include <cstring>
#include <string>

#include "link/transfers.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "ui/message_box.h"
#include "ui_link/choice_dialogs.h"
#include "ui_link/plausibility.h"

namespace {

using T3 = const char* const[3];

const char* Wahl(T3& t) {
    return t[iSprachZeile(GET_SPRACHE())];
}

T3 kNichtUnterstuetzt = {
    "Der Typ der angeschlossenen Morvelan-Elektronik wird von\ndieser TERV Software nicht unterstützt!",
    "The type of the connected Morvelan-Electronic is not\nsupported by the loaded TERV Software!",
    "Cette type de la Morvelan-éléctronique connectée n'est pas\nsupportée par ce logiciel TERV!"};
T3 kHardwareFehler = {
    "Die Hardwarekonfiguration der angeschlossenen Morvelan-Elektronik ist fehlerhaft.\nEs ist keine "
    "Kommunikation mit der angeschlossenen Morvelan-Elektronik möglich!",
    "The Hardwareconfiguration of the connected Morvelan-Electronic is not correct.\nThe communication to "
    "the connected Morvelan-Electronic is not possible!",
    "La configuration hardware de la Morvelan-éléctronique connectée n'est pas correcte.\nPas de "
    "communication possible avec la Morvelan-éléctronique connectée!"};
T3 kVersionGeraet = {"Softwareversion der angeschlossenen Morvelan-Elektronik:",
                     "Software version of the connected Morvelan-Electronic:",
                     "Version de logiciel de la Morvelan-éléctronique connectée:"};
T3 kVersionMinimal = {"Von dieser TERV Software minimal unterstützte Softwareversion:",
                      "Minimum supported software version by the loaded TERV Software:",
                      "Minimum pris en charge de la version du logiciel de ce logiciel TERV:"};
T3 kVersionMaximal = {"Von dieser TERV Software maximal unterstützte Softwareversion:",
                      "Maximum supported software version by the loaded TERV Software:",
                      "Maximum pris en charge de la version du logiciel de ce logiciel TERV:"};
T3 kRatZuAlt = {
    "Bitte erkundigen Sie sich nach möglichen Updates für ihre\nangeschlossene Morvelan-Elektronik",
    "Please check for possible updates for your\nconnected Morvelan-Electronic",
    "Veuillez s.v.p. vous renseigner d'éventuelles mises à jour de leurs\nMorvelan-électronique connectée"};
T3 kRatZuNeu = {"Bitte installieren Sie die neuste TERV Software\n",
                "Please install the newest TERV Software\n",
                "Veuillez s.v.p. installer le logiciel TERV le plus nouveau\n"};
// The English text holds a line break where the break of the other two languages stands.
T3 kEingaengeAngepasst = {"Die benutzten Eingänge werden der\nneuen Hardware-Konfiguration angepasst!",
                          "The used inputs will be adapted\nto the new Hardware-Configuration!",
                          "Les entrées usées seront adapté\nau nouveau configuration de l'équipement!"};

// Default idents by card type and family; the solenoid digit can change for the rest of the run.
constexpr char kStandardKennungen[3][2][KENNUNG_ZEICHEN + 1] = {{"011101014A02100H", "MIXXXXXX0A021003"},
                                                                {"011101010A122009", "MMXXXXXX0A122003"},
                                                                {"011101010A122009", "MIMIXX2X0A222003"}};
char gStandardKennungen[3][2][KENNUNG_ZEICHEN + 1];
bool gStandardGeladen = false;

void StandardLaden() {
    if (gStandardGeladen) return;
    std::memcpy(gStandardKennungen, kStandardKennungen, sizeof gStandardKennungen);
    gStandardGeladen = true;
}

constexpr const char* kMinimum = "1.0.0.0";
constexpr const char* kMaximum[2] = {"1.3.0.8", "1.1.3.4"};

// What the last evaluation did with an input-kind "3": the kind it found and the store count of the
// ident it left with "0" in that place. An evaluation of that same ident finds the kind again.
struct EingangsartGedaechtnis {
    int art = 0;
    unsigned stand = 0;
    bool gueltig = false;
};
EingangsartGedaechtnis gEingangsart;

void Meldung(T3& text) {
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", Wahl(text), -1);
}

// The family (the mask of the selected family) has card type `kartentyp`; otherwise the refusal
// is shown.
bool KartentypZulassen(int kartentyp) {
    const char* maske = GET_KENNUNG_MASKE();
    if (kartentyp >= 0 && static_cast<std::size_t>(kartentyp) < std::strlen(maske) && maske[kartentyp] == '1')
        return true;
    Meldung(kNichtUnterstuetzt);
    return false;
}

// Character k of the ident, "\0" past its end.
char Zeichen(const char* kennung, int k) {
    return std::strlen(kennung) > static_cast<std::size_t>(k) ? kennung[k] : '\0';
}

// The option bits of an ident character: its code minus the code of "0".
int Bits(const char* kennung, int k) {
    return static_cast<unsigned char>(Zeichen(kennung, k)) - '0';
}

// v >= x over the first seven characters, byte by byte; a shorter version counts as smaller.
bool Ab(const std::string& v, const char* x) {
    return std::strncmp(v.c_str(), x, 7) >= 0;
}
bool AbOhneGross(const std::string& v, const char* x) {
    return strncasecmp(v.c_str(), x, 7) >= 0;
}
// The first three characters of v compared with those of x.
int Vergleich3(const std::string& v, const char* x, bool ohneGross) {
    return ohneGross ? strncasecmp(v.c_str(), x, 3) : std::strncmp(v.c_str(), x, 3);
}

std::string Firmware() {
    char text[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(542, 0, text, sizeof text);
    return text;
}

void StandardSpeichern(int familie, int kartentyp) {
    SET_GERAETEKENNUNG(pStandardKennung(familie, kartentyp));
}

// The firmware-version dialog: the device's version against a limit, with the advice and the
// address it names in brackets (left out while no address is set).
void VersionFehler(const std::string& version, T3& grenzeText, const char* grenze, T3& rat,
                   const char* vorAdresse, const char* adresse) {
    std::string ratText = Wahl(rat);
    if (adresse && *adresse) ratText += std::string(vorAdresse) + "(" + adresse + ")";
    FIRMWARE_VERSION_FEHLER(Wahl(kVersionGeraet), version.c_str(), Wahl(grenzeText), grenze, ratText.c_str());
}

// The input kind of family one from firmware 1.3.0.1 on: 1 for "3" at character 0, 2 for "3" at
// character 1; that character is then stored as "0". An ident that this evaluation left and that
// has not been stored since keeps the kind found before.
int Eingangsart(bool bedingung) {
    if (!bedingung) {
        gEingangsart = {};
        return 0;
    }
    const char* kennung = GET_GERAETEKENNUNG(0);
    for (int k = 0; k < 2; ++k) {
        if (Zeichen(kennung, k) != '3') continue;
        char neu[KENNUNG_ZEICHEN * 3 + 1];
        std::strncpy(neu, kennung, sizeof neu - 1);
        neu[sizeof neu - 1] = '\0';
        neu[k] = '0';
        SET_GERAETEKENNUNG(neu);
        gEingangsart = {k + 1, iKennungGespeichert(), true};
        return k + 1;
    }
    if (gEingangsart.gueltig && gEingangsart.stand == iKennungGespeichert()) return gEingangsart.art;
    gEingangsart = {};
    return 0;
}

// The position selection (parameter 601) as far as family, card type and firmware allow it; the
// link decides the rest.
bool Positionswahl() {
    return GET_VL6_FAMILIE() == 1 && GET_KARTENTYP() == 0 && Ab(Firmware(), "1.1.1.6");
}

void FlagsSetzen(const char* typeText, bool minus) {
    const bool vl6 = GET_VL6_FAMILIE() == 1;
    const bool qmr = !vl6;
    const std::string v = Firmware();
    const char* kennung = GET_GERAETEKENNUNG(0);
    const int kt = GET_KARTENTYP();
    const int k8 = Bits(kennung, 8);
    const int k14 = Bits(kennung, 14);
    const int k15 = Bits(kennung, 15);
    const char bus = Zeichen(kennung, 9);
    const bool online = GET_ONLINE() == 1;
    const bool typ3Ist2 = std::strlen(typeText) > 3 && typeText[3] == '2';

    SET_FEATURE_60(vl6 && (k15 & 0x20));
    SET_BUSDIAGNOSE(qmr && bus == 'C' && (k8 & 0x08));
    SET_FEATURE_57(Positionswahl() && (!online || typ3Ist2));
    SET_SOLLWERTVORGABE(vl6 && Ab(v, "1.1.1.6"));
    SET_PARAMETERSATZ_2(kt == 2 && Ab(v, "1.1.3.0"));
    SET_FEATURE_59(kt == 2 && Ab(v, "1.1.2.3"));
    SET_ADC_SKALIERUNG(vl6 && Ab(v, "1.1.3.0"));
    SET_PROFILGENERATOR(vl6 && kt == 0 && Ab(v, "1.1.0.9") && (k8 & 0x08));
    SET_FEATURE_53(qmr ? Ab(v, "1.3.0.8") : Ab(v, "1.1.1.6"));
    SET_FEATURE_50(qmr && Ab(v, "1.3.0.5") && (k8 & 0x04));
    SET_WIRKUNGSGRAD_1(qmr && kt == 1 && Ab(v, "1.3.0.4") && (k8 & 0x01));
    SET_WIRKUNGSGRAD_2(qmr && kt == 1 && Ab(v, "1.3.0.4") && (k8 & 0x02));
    SET_FEATURE_51(Ab(v, "1.3.0.6") && GET_WIRKUNGSGRAD_1());
    SET_FEATURE_49(
        qmr && (Ab(v, "1.3.0.5") || (Ab(v, "1.3.0.4") && (GET_WIRKUNGSGRAD_1() || GET_WIRKUNGSGRAD_2()))));
    SET_FEATURE_46(Eingangsart(qmr && Ab(v, "1.3.0.1")));
    kennung = GET_GERAETEKENNUNG(0);
    SET_FEATURE_45(vl6 && Ab(v, "1.1.0.0"));
    SET_FEATURE_44(qmr && Ab(v, "1.2.2.8"));
    SET_FEATURE_43(qmr ? Ab(v, "1.2.2.6") : Ab(v, "1.0.0.0"));
    SET_FEATURE_42(qmr && Ab(v, "1.2.2.5"));
    bool bustyp = false;
    if (bus == 'B' || bus == 'C') {
        bustyp = true;
    } else if (vl6 && ((k15 & 0x20) || (k15 & 0x40))) {
        bustyp = true;
    } else if (vl6 && !minus && typ3Ist2) {
        bustyp = true;
    }
    SET_FEATURE_BUSTYP(bustyp);
    SET_FEATURE_40(qmr ? AbOhneGross(v, "1.2.2.2") : true);
    SET_CLEAR_EEPROM(qmr ? AbOhneGross(v, "1.2.2.2") : true);
    SET_SIGNALAUFZEICHNUNG((k15 & 0x01) != 0);
    SET_FEATURE_52(vl6 && GET_SIGNALAUFZEICHNUNG() && Ab(v, "1.1.0.8"));
    SET_TEMPERATUR(qmr && (k15 & 0x08));
    SET_LVDT(qmr && Ab(v, "1.2.2.8") && (k14 & 0x04));
    SET_REGLER(static_cast<unsigned char>(Zeichen(kennung, 10)) - '0');
    int klo = 0;
    int kk = 0;
    if (vl6) {
        klo = (k15 & 0x02) ? 1 : 0;
    } else if (k15 & 0x02) {
        kk = 1;
    } else if (GET_REGLER() == 0 && (k15 & 0x10)) {
        klo = 1;
    }
    SET_KL_OPTIMIERUNG(klo);
    SET_KENNLINIENKORREKTUR(kk);
    SET_FEATURE_IDENT_BIT2((k15 & 0x04) != 0);
    // Card type 2 of family one has no threshold of its own: it takes that of card type 1.
    SET_STATUS_VERFUEGBAR(qmr ? Vergleich3(v, "1.1", false) >= 0 : true);
    SET_FEATURE_SKALIERUNG(qmr ? v.size() > 1 && Vergleich3(v, kt == 0 ? "1.0" : "1.2", false) >= 0 : true);
    if (kt == 0) SET_FEATURE_VERSTAERKER(qmr ? v.size() > 1 && Vergleich3(v, "1.0", false) >= 0 : true);
}

void ZuordnungenSetzen() {
    const std::string v = Firmware();
    const int positionen = GET_VL6_FAMILIE() == 1 && Ab(v, "1.1.0.0") ? GET_ANZAHL_ZUORDNUNGEN() : 4;
    const int eingaenge = GET_ANZAHL_EINGAENGE(-1);
    for (int i = 0; i < positionen; ++i)
        for (int j = 0; j < eingaenge; ++j) SET_ZUORDNUNG(i, j, ZUORDNUNG_PRUEFEN(j, i, j) ? '1' : '0');
}

// Parameters 132 and 136 count the inputs of both kinds; a value above 3 loses the inputs' count.
bool BenutzteEingaengeAnpassen() {
    bool geaendert = false;
    for (int nr : {132, 136}) {
        const int wert = iGetParamInt(nr, 0);
        if (wert > 3) {
            iSetParamWert(nr, 0, nullptr, wert - GET_ANZAHL_EINGAENGE(-1), 0.0);
            geaendert = true;
        }
    }
    return geaendert;
}

}  // namespace

std::string sKennungDateiform() {
    std::string kennung = GET_GERAETEKENNUNG(0);
    const int art = GET_FEATURE_46();
    if ((art == 1 || art == 2) && kennung.size() >= static_cast<std::size_t>(art)) kennung[art - 1] = '3';
    return kennung;
}

const char* pStandardKennung(int family, int cardType) {
    StandardLaden();
    const int f = family == 1 ? 1 : 0;
    const int k = cardType >= 0 && cardType <= 2 ? cardType : 0;
    return gStandardKennungen[k][f];
}

int iStandardKennungMagnete(int family, int cardType, char digit) {
    StandardLaden();
    if (family < 0 || family > 1 || cardType < 0 || cardType > 2 || digit < '0' || digit > '2') return 1;
    gStandardKennungen[cardType][family][11] = digit;
    return 0;
}

const char* pFirmwareMinimum() {
    return kMinimum;
}

const char* pFirmwareMaximum(int family) {
    return kMaximum[family == 1 ? 1 : 0];
}

void vKennungAuswertungZuruecksetzen() {
    gStandardGeladen = false;
    gEingangsart = {};
}

int iTyptextFamilie(const char* typeText) {
    if (!typeText) return -1;
    if (std::strstr(typeText, "PX8")) return 0;
    if (std::strstr(typeText, "VL6")) return 1;
    return -1;
}

void vPositionswahlNachDatei(int fileHasIt) {
    SET_FEATURE_57(Positionswahl() && fileHasIt);
}

int iKennungKartentypPruefen(const char* kennung, int family) {
    const int typ = (kennung && std::strlen(kennung) > 10 ? kennung[10] : 0) - '0';
    const int vorher = GET_VL6_FAMILIE();
    if (vorher != family) SET_VL6_FAMILIE(family);
    const bool zugelassen = KartentypZulassen(typ < 0 ? 0 : typ);
    if (vorher != family) SET_VL6_FAMILIE(vorher);
    return zugelassen ? 0 : 1;
}

int KENNUNG_AUSWERTEN(const char* typeText, int mode, int notify) {
    if (!typeText) typeText = "";
    const bool minus1 = std::strncmp(typeText, "-1", 2) == 0;
    const bool minus2 = std::strncmp(typeText, "-2", 2) == 0;
    const bool minus = minus1 || minus2;

    // 1. Family and card type.
    int kartentyp = GET_KARTENTYP();
    bool bereichPruefen = false;
    if (minus) {
        // The ident may come from a damaged file: a card type no table has is refused here.
        if (kartentyp > 2) {
            Meldung(kNichtUnterstuetzt);
            return KENNUNG_ABGELEHNT;
        }
    } else {
        const int familie = iTyptextFamilie(typeText);
        if (familie >= 0) {
            SET_VL6_FAMILIE(familie);
        } else {
            if (std::strstr(typeText, "VL7")) {
                VL7_NICHT_UNTERSTUETZT();
            } else {
                Meldung(kNichtUnterstuetzt);
            }
            return KENNUNG_ABGELEHNT;
        }
        if (kartentyp < 0 || kartentyp > 2) kartentyp = 0;
        bereichPruefen = true;
    }
    const int familie = GET_VL6_FAMILIE() == 1 ? 1 : 0;

    // 2. Ident.
    if (mode == 0) {
        StandardSpeichern(familie, kartentyp);
        PARAMETER_LESEN(544, 0, nullptr);
        if (iKennungPruefen(GET_GERAETEKENNUNG(0)) != 0) {
            StandardSpeichern(familie, kartentyp);
            Meldung(kHardwareFehler);
            return KENNUNG_UNGUELTIG;
        }
    } else if (mode == 1) {
        StandardSpeichern(familie, kartentyp);
    }

    // 3. Firmware range.
    if (bereichPruefen && (mode == 0 || mode == 1)) {
        const char* maximum = pFirmwareMaximum(familie);
        if (!GET_ONLINE()) {
            iSetParamWert(542, 0, maximum, 0, 0.0);
        } else {
            const std::string version = Firmware();
            if (Vergleich3(version, kMinimum, true) < 0) {
                VersionFehler(version, kVersionMinimal, kMinimum, kRatZuAlt, " ", pGetVertriebsAdresse());
                return KENNUNG_ABGELEHNT;
            }
            if (Vergleich3(version, maximum, true) > 0 || (familie == 0 && kartentyp == 2)) {
                VersionFehler(version, kVersionMaximal, maximum, kRatZuNeu, "", pGetDownloadAdresse());
                return KENNUNG_ABGELEHNT;
            }
        }
    }

    // 4. "-1" takes the card type again from the ident.
    if (minus1) {
        kartentyp = GET_KARTENTYP();
        if (kartentyp > 2) {
            Meldung(kNichtUnterstuetzt);
            return KENNUNG_ABGELEHNT;
        }
    }

    // 5. Card type against the family's mask.
    if (!minus2 && !KartentypZulassen(kartentyp)) return KENNUNG_ABGELEHNT;

    // 6.
    if (mode == -2) return KENNUNG_OK;

    // 7. to 9.
    FlagsSetzen(typeText, minus);
    ZuordnungenSetzen();
    if (BenutzteEingaengeAnpassen() && notify == 1) Meldung(kEingaengeAngepasst);
    return KENNUNG_OK;
}
