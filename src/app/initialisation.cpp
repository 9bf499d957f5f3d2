/*
 * Brings the program and a connected device to a common state: it optionally prepares the local
 * data, searches the device, reads its parameters group by group and has the values checked
 * against their limits. One reading pass evaluates the ident first, because the capability flags
 * set there decide which of the later groups are read. Steps hand on one result number, and a
 * nonzero value skips most of the remaining transfers. The entry function repeats a pass that
 * ended with 1 if the user agrees. Any other nonzero final result ends OFF-Line with a new data
 * set, and the number stays available to callers.
 */
#include "app/initialisation.h"

#include <cstring>
#include <string>

#include "app/defaults.h"
#include "app/frame_hooks.h"
#include "app/ident.h"
#include "app/konfig.h"
#include "link/comm_errors.h"
#include "link/commands.h"
#include "link/profile_transfer.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/special_transfers.h"
#include "link/transfers.h"
#include "link/transport.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/profiles.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "ui/message_box.h"
#include "ui/modeless.h"
#include "ui/texts.h"
#include "ui_link/limit_check.h"

namespace {

// The texts stand in the order German, English, French, with the fourth left empty; T() picks one
// by the current language.
constexpr TextZeile kLaeuft = {"Die Initialisierung läuft. Bitte warten!",
                               "The initialisation is running. Please wait!",
                               "L'initialisation est en courant. Veuillez s.v.p. attendre!", ""};
constexpr TextZeile kKennlinie = {
    "Einige Parameter der Kennlinienkorrektur waren ausserhalb der Toleranz\nund wurden angepasst. "
    "Sollen die geänderten Parameter auf der\nangeschlossenen Morvelan-Elektronik aktualisiert werden?",
    "Some characteristic correction parameters were outside the tolerance and\nthey were set to default "
    "settings. Do you want to update the changed\nparameter on the connected Morvelan-Electronic?",
    "Quelques paramètres de correction de caractéristique sont dehors de la\ntolerance et ils sont mis à "
    "default valeurs. Voulez-vous actualiser les\nparamètres changés sur la Morvelan-éléctronique connectée",
    ""};
constexpr TextZeile kAufzeichnung = {
    "Einige Parameter der Signalaufzeichnung waren ausserhalb der Toleranz\nund wurden angepasst. Sollen "
    "die geänderten Parameter auf der\nangeschlossenen Morvelan-Elektronik aktualisiert werden?",
    "Some signal recording parameters were outside the tolerance and they\nwere set to default settings. "
    "Do you want to update the changed\nparameter on the connected Morvelan-Electronic?",
    "Quelques paramètres d'enregistrement du signal sont dehors de la tolerance\net ils sont mis à default "
    "valeurs. Voulez-vous actualiser les paramètres\nchangés sur la Morvelan-éléctronique connectée?",
    ""};
constexpr TextZeile kGeraetetyp = {
    "Eventuell ist nicht der richtige Gerätetyp eingestellt.\nMit dem Menupunkt 'Datei_Neu' können Sie den "
    "Gerätetyp\nder angeschlossenen Morvelan-Elektronik wählen.",
    "Possibly the selected device type is not correct.\nWith the menu item 'File_New' the device type for "
    "the\nconnected Morvelan-Electronic can be selected.",
    "Eventuel le type d'appareil n'est pas correct.\nVous pouvez choisi le type d'appareil pour "
    "la\nMorvelan-éléctronique connectée avec le menu 'Fichier_Nouveau'.",
    ""};

// Indices into the general text table, used with pTextAllg for the card-type question and the
// solenoid notice.
constexpr int kAllgAndererTyp = 26;
constexpr int kAllgMagnetanzahl = 27;

// Written only near the end of INITIALISIERUNG, so during a run it still holds the previous run's
// result.
int gErgebnis = 0;

const char* T(const TextZeile& zeile) {
    return pTextWahl(&zeile, GET_SPRACHE());
}

// A result of 2 means Yes; the callers compare with that value and treat everything else as No.
int Frage(const char* text, int symbol) {
    return MELDUNG(MELDUNG_JA_NEIN, symbol, 1, "", text, -1);
}

// The link's repeat question ("Übertragungsfehler! ... wiederholen?"): Yes only repeats the read.
// Not asked over a line that is gone.
int Wiederholen() {
    return iWiederholenFrage(GET_SPRACHE());
}

// A whole group read into the data set.
int Lesen(int gruppe) {
    return GRUPPEN_LESEN(gruppe, 1, 0, nullptr, nullptr, 0);
}

// Checks class "p" of a group just read; corrections are listed with the question whether to send
// them. 0 when nothing was corrected or the corrections were sent, else the check's value.
int GruppePruefen(const char* klasse, int gruppe) {
    // The class comes from the caller: "p" for the groups DBh and D5h, "l" with group 0 after B3h.
    // A result of 1 from the message means that the corrections were sent, so the pass goes on as
    // if nothing had been corrected.
    const int c = iGrenzwertPruefung(klasse, gruppe);
    if (c == 0) return 0;
    return iGrenzwertMeldung(1) == 1 ? 0 : c;
}

// Writes parameter 20001 after selecting the set.
int SatzWaehlen(int satz) {
    piSetParamSatz(satz);
    return PARAMETER_SCHREIBEN(20001, 0, nullptr);
}

// Sets bit 40h (start) or 80h (end) in control byte 2 and writes the control bytes; after the end
// bit both bits are cleared in a second write.
int SteuerbytesBeginn() {
    return STEUERBYTES_SENDEN(0, GET_STEUERBYTE(2) | 0x40);
}
int SteuerbytesEnde() {
    int r = STEUERBYTES_SENDEN(0, GET_STEUERBYTE(2) | 0x80);
    // C0h is 40h and 80h together, so C5h becomes 05h and the other bits stay. This write follows
    // only when the one with the end bit succeeded.
    if (r == 0) r = STEUERBYTES_SENDEN(0, GET_STEUERBYTE(2) & ~0xC0);
    return r;
}

int* Typen() {
    return ParameterTypen;
}
int* Nummern() {
    // The cast only serves the transfer call's parameter type; the number table must not be
    // written through this pointer.
    return const_cast<int*>(ParameterNummern);
}

// One reading pass; returns its result.
int Lesedurchgang(int mode, char noshow) {
    // Results with a meaning of their own: 4 ident refused or invalid, 5 factor check failed, 6
    // other card type declined, 7 characteristic corrections not sent. The caller answers 1 with
    // the repeat question; other values end its loop.
    int e = 0;
    FORTSCHRITT(1, T(kLaeuft), 0, 0);
    // Copied before the evaluation below, which replaces the stored ident; both comparisons
    // further down need the old one.
    const std::string kennungVorher = GET_GERAETEKENNUNG(0);

    e = GRUPPEN_LESEN(0xB2, 4, 0x20, nullptr, nullptr, 0);
    if (e == 0) {
        char typ[PARAM_TEXT_MAX_BYTES] = "";
        iGetParamText(541, 0, typ, sizeof typ);
        // Must come before every step that asks for a capability, since it sets the flags. Mode 0
        // makes it read the ident from the card itself, and its refusals 1 and 2 both become 4.
        if (KENNUNG_AUSWERTEN(typ, 0, 0) != 0) e = 4;
    }
    // Character 10 of the ident is the card-type digit: an old '2' gives 2, and a device evaluated
    // as type 1 then raises the question. The length test keeps a short or empty ident from being
    // indexed.
    if (e == 0 && kennungVorher.size() > 10 && kennungVorher[10] - '0' != GET_KARTENTYP() && !noshow) {
        if (Frage(pTextAllg(kAllgAndererTyp, GET_SPRACHE()), MELDUNG_FRAGE) != 2) {
            // The old ident has to be stored first, because "-1" takes the card type from the
            // ident; mode 1 then stores the default ident for it.
            SET_GERAETEKENNUNG(kennungVorher.c_str());
            KENNUNG_AUSWERTEN("-1", 1, 0);
            e = 6;
        }
    }
    // Character 11 is the solenoid digit. A difference is only reported and the reading continues
    // with the device's ident.
    if (e == 0 && mode == 0 && !noshow && kennungVorher.size() > 11 &&
        kennungVorher[11] != GET_GERAETEKENNUNG(0)[11])
        MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", pTextAllg(kAllgMagnetanzahl, GET_SPRACHE()), -1);
    // A nonzero return replaces whatever result stood before, including 4 or 6, so the caller then
    // asks about repeating.
    if (FORTSCHRITT(2, nullptr, 25, 0)) e = 1;

    if (e == 0 && GET_STATUS_VERFUEGBAR()) e = SteuerbytesBeginn();
    if (FORTSCHRITT(2, nullptr, 50, 0)) e = 1;

    if (e == 0) e = Lesen(0xDB);
    if (e == 0) e = GruppePruefen("p", 0xDB);
    if (FORTSCHRITT(2, nullptr, 75, 0)) e = 1;

    if (e == 0) e = Lesen(0xD5);
    if (e == 0) e = GruppePruefen("p", 0xD5);
    FORTSCHRITT(3, nullptr, 0, e != 0);

    if (e == 0) {
        e = Lesen(0xB1);
        // Runs even when the read failed; the check and RunSigAufz follow only after a successful
        // read.
        vFaktorPegelSetzen();
        if (e == 0) {
            if (iGrenzwertPruefung("f", 0) != 0) {
                iGrenzwertMeldung(0);
                e = 5;
            } else {
                RunSigAufz(1);
            }
        }
    }
    if (e == 0) e = Lesen(0xB3);
    if (e == 0) e = GruppePruefen("l", 0);
    // With two parameter sets, set 0 is selected on the card and in the program before D0h is
    // read, so that the group belongs to a known set.
    if (e == 0 && GET_PARAMETERSATZ_2()) e = SatzWaehlen(0);
    if (e == 0) {
        SET_UEBERTRAGUNG_AKTIV(1);
        SET_UEBERTRAGUNG_2(0);
        e = GRUPPEN_LESEN(0xD0, -1, 0, nullptr, nullptr, 0);
        // Not tied to the result, so the transfer flag is also cleared after a failed read.
        SET_UEBERTRAGUNG_AKTIV(0);
    }
    if (e == 0 && GET_PARAMETERSATZ_2()) {
        e = SatzWaehlen(1);
        for (int g : {0xD1, 0xD3, 0xDA})
            if (e == 0) e = Lesen(g);
        // Goes back to set 0 even if a group of set 1 failed, so later steps do not work on set 1;
        // its own result is not used.
        SatzWaehlen(0);
    }
    if (e == 0 && GET_KL_OPTIMIERUNG()) {
        e = MAGNETWEISE_UEBERTRAGEN(1, Typen(), Nummern());
        if (e == 0) {
            if (iGrenzwertPruefung("p", 0xD2) != 0) iGrenzwertMeldung(2);
            // The D9h values exist per solenoid, so each one is selected before its check. The
            // results are added up so that one question covers all solenoids.
            int summe = 0;
            for (int s = 0; s < GET_ANZAHL_MAGNETE(); ++s) {
                SET_MAGNET(s);
                summe += iGrenzwertPruefung("p", 0xD9);
            }
            if (summe != 0) {
                if (Frage(T(kKennlinie), MELDUNG_INFO) == 2) {
                    // The take-over command is sent only after the write succeeded. A failed write
                    // leaves the pass result at 0.
                    if (MAGNETWEISE_UEBERTRAGEN(0, Typen(), Nummern()) == 0) KARTE_BEFEHL(BEF_UEBERNEHMEN);
                } else {
                    e = 7;
                }
            }
        }
    }
    if (e == 0 && GET_SIGNALAUFZEICHNUNG()) {
        e = AUFZEICHNUNG_PARAMETER_UEBERTRAGEN(1);
        if (e == 0 && iGrenzwertPruefung("p", 0x81) != 0) {
            if (Frage(T(kAufzeichnung), MELDUNG_INFO) == 2) {
                if (AUFZEICHNUNG_PARAMETER_UEBERTRAGEN(0) == 0) KARTE_BEFEHL(BEF_UEBERNEHMEN);
            } else {
                e = 1;
            }
        }
    }
    if (e == 0 && GET_KARTENTYP() == 2) {
        e = PROFILDATEN_UEBERTRAGEN(0);
        // A negative result clears all profiles and lets the pass continue without them; a
        // positive one stays an error.
        if (e < 0) {
            iLoescheAlleProfile();
            e = 0;
        }
    }
    if (e == 0 && GET_SOLLWERTVORGABE()) e = Lesen(0x85);
    if (e == 0 && GET_FEATURE_57()) e = Lesen(0x89);
    if (e == 0) e = Lesen(0xB5);
    if (e == 0 && GET_BUSTYP() != 'A') {
        e = Lesen(0xB7);
    } else {
        // Reached for bus type 'A' and also after any earlier error, so address and baud rate are
        // then set to these fixed values.
        SET_BUSADRESSE(-1, 0);
        SET_BUSBAUDRATE(1, 0);
    }
    if (e == 0) e = PARAMETER_LESEN(545, 0, nullptr);
    if (e == 0 && GET_PARAMETERSATZ_2()) {
        PARAMETER_SCHREIBEN(901, 0, nullptr);
        PARAMETER_SCHREIBEN(902, 0, nullptr);
    }
    if (e == 0 && GET_STATUS_VERFUEGBAR()) e = SteuerbytesEnde();
    return e;
}

}  // namespace

int iInitialisierungErgebnis() {
    return gErgebnis;
}

// Mode 0 reads a device without searching for it, mode 1 prepares the local data, searches and
// reads, mode 2 only prepares. `noshow` suppresses the card-type question, the solenoid notice and
// the menu update, but not the messages of the limit checks.
void INITIALISIERUNG(int mode, char noshow) {
    SET_ONLINE(1);
    const int warteCursor = GetWaitCursorState();
    SetWaitCursor(1);
    int e = 0;

    if (mode == 1 || mode == 2) {
        vInitProfile();
        KONFIG_LESEN();
        ParameterTypenFuellen();
        PARAMETER_INITIALISIEREN(0);
        vSigAufzPufferAnlegen();
    }
    HILFEDATEIEN_SETZEN();

    if (mode == 0 || mode == 1) {
        if (GET_DEMO()) {
            NEUER_DATENSATZ(0, 0);
        } else {
            bool weiter = true;
            if (mode == 1) {
                // Searches until a device answers or the user declines; declining leaves 1 as the
                // result and skips the reading.
                while (GERAET_SUCHEN(0, 1) != 0) {
                    if (Wiederholen() != 2) {
                        OFFLINE_SCHALTEN();
                        e = 1;
                        weiter = false;
                        break;
                    }
                }
            }
            if (weiter && !noshow) vMenueAktualisieren(1);
            // A failed reading is repeated from its start after Yes to the question asked here.
            vWiederholfrageBeimAufrufer(1);
            while (weiter) {
                e = Lesedurchgang(mode, noshow);
                if (e == 1) {
                    if (Wiederholen() != 2) {
                        OFFLINE_SCHALTEN();
                        NEUER_DATENSATZ(0, 0);
                        break;
                    }
                    // Before another pass the program is put ON-Line again and the card is reset;
                    // the pass then starts over with the ident.
                    SET_ONLINE(1);
                    KARTE_RESET(0);
                    continue;
                }
                SET_ONLINE(1);
                SET_INKONSISTENZ_BESTAETIGT(0);
                break;
            }
            // Every way out of the loop arrives here, so the repeat question is always handed
            // back.
            vWiederholfrageBeimAufrufer(0);
            if (weiter && e == 0) {
                const int c = iGrenzwertPruefung("p", 0);
                if (c != 0) {
                    // The offset keeps these results above 6: a check value of 2 gives 8. Sending
                    // the corrections sets the result back to 0.
                    e = 6 + c;
                    SET_UEBERTRAGUNG_AKTIV(1);
                    if (iGrenzwertMeldung(1) == 1) e = 0;
                    SET_UEBERTRAGUNG_AKTIV(0);
                }
            }
        }
    }

    // Negative transfer results are folded into 1 before storing, for example -3 becomes 1, so
    // callers of iInitialisierungErgebnis see no negative value.
    if (e < 0) e = 1;
    gErgebnis = e;
    if (e != 0) {
        // Result 4 is left out because the ident evaluation has already shown its own message.
        char text[ALLG_FEHLERTEXT_GROESSE] = "";
        // A line that is gone was said once as the program went OFF-Line.
        if (e != 4 && !bLeitungWeg() && ALLG_FEHLERTEXT(text, sizeof text, 0, e)) {
            const bool vl6 = GET_VL6_FAMILIE() != 0;
            MELDUNG(MELDUNG_OK_HILFE, MELDUNG_WARNUNG, 1, "", text,
                    vl6 ? HILFE_KOMMUNIKATION_VL6 : HILFE_KOMMUNIKATION_QMR);
            if (mode != 0)
                MELDUNG(MELDUNG_OK_HILFE, MELDUNG_INFO, 1, "", T(kGeraetetyp),
                        vl6 ? HILFE_GERAETETYP_VL6 : HILFE_GERAETETYP_QMR);
        }
        // Runs for every nonzero result, also when no message was shown, so a partly read data set
        // does not remain in use.
        OFFLINE_SCHALTEN();
        NEUER_DATENSATZ(0, 0);
        SET_PROGRAMMSTATUS(2);
    }
    // Restores the state found at entry instead of switching the cursor off, so a caller that had
    // already set it keeps it.
    SetWaitCursor(warteCursor);
}
