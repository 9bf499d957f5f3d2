/*
 * Shows the temperature statistics of the card in a parameter window and, for a user who gave the
 * service password, lets them be cleared. RunTempMessStat prepares the window, reads group DDh
 * into the data set, loads the reset pattern from the settings file and then leaves control to the
 * modal loop with a TempStatDialog. Reading, display and reset all work on the same data set
 * entries, so a reset overwrites them for the write and afterwards must refill them from the card
 * or from its own copy.
 */
#include "operation/temp_statistics.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "dialogs/param_frame.h"
#include "link/search.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "platform/util/files.h"
#include "state/addressing.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/message_box.h"
#include "ui/param_windows.h"
#include "ui/password_dialog.h"
#include "ui/texts.h"

namespace {

constexpr const char* kCode = "S";
// Sizes both the parameter storage and the copy taken in Zuruecksetzen, so a window with more
// entries needs this raised first.
constexpr int kEintraege = 9;
constexpr int kGruppe = 0xDD;
constexpr int kBefehl = 321;  // 1 in the pattern asks the card to clear; 0 in memory afterwards

constexpr int kTextReset = 10;
constexpr int kTextOk = 2;
constexpr int kTextSchliessen = 9;

const TextZeile kFrage = {
    "Achtung: Alle Werte werden unwiderruflich gelöscht! Wollen Sie weiterfahren?",
    "Attention: All values will be deleted irrevocable! Would you like to continue?",
    "Attention: Toutes les valeurs seront effacé irrévocablement! Voulez vous continuez?", ""};
const TextZeile kOhneMuster = {
    "Reset gesperrt: kein Reset-Muster eingestellt (ResetMuster in tempstat.kon).",
    "Reset dimmed: no reset pattern set (ResetMuster in tempstat.kon).",
    "Reset désactivé: aucun modèle de reset défini (ResetMuster dans tempstat.kon).", ""};

// A plain function so that it can be handed to bParLayout as a callback.
void WartezeigerAus() {
    SetWaitCursor(0);
}

// Reads the statistics with both transfer marks set: group DDh carries all twelve values. Returns
// the read's result.
int StatistikLesen() {
    // This mark covers just the one read; the second is set by RunTempMessStat for the whole life
    // of the window, so the read after a reset has it too.
    SET_UEBERTRAGUNG_AKTIV(1);
    const int r = GRUPPEN_LESEN(kGruppe, 1, 0, nullptr, nullptr, 0);  // the data set's lists
    SET_UEBERTRAGUNG_AKTIV(0);
    return r;
}

// An entry that is not real or has no storage reads as 0.0, and Setzen leaves such an entry alone.
double Wert(const ParamEintrag& e) {
    return e.iTyp == PARAM_TYP_REAL && e.pWert[0] ? *static_cast<const double*>(e.pWert[0]) : 0.0;
}
void Setzen(ParamEintrag& e, double v) {
    if (e.iTyp == PARAM_TYP_REAL && e.pWert[0]) *static_cast<double*>(e.pWert[0]) = v;
}

class TempStatDialog : public ParFensterDialog {
  public:
    explicit TempStatDialog(const double* muster) : muster_(muster) {}

    // The Reset button.
    void Ok(ModalZustand& /*zustand*/) override {
        const int panel = ParFenster.pFormat->iPanel[0];
        const int antwort =
            MELDUNG(MELDUNG_JA_NEIN, MELDUNG_WARNUNG, 1, "", pTextWahl(&kFrage, ParDialog.iSprache), -1);
        // Only answer 2 starts the reset; without a pattern nothing is written, whatever the
        // answer.
        if (antwort == 2 && muster_) Zuruecksetzen();
        SetActiveCtrl(panel, ParFenster.pFormat->iAbbrechenButton);
    }
    // The closing button (OK or Close) and the close-all request.
    void Abbrechen(ModalZustand& zustand) override { zustand.iEnde = 1; }
    // The values are the card's: nothing is edited here.
    void Ereignis(ModalZustand& /*zustand*/) override {}
    // Zuruecksetzen leaves a failed write's result in iKomFehler; clearing it here makes one
    // failure switch to OFF-Line once.
    void DurchlaufEnde(ModalZustand& /*zustand*/) override {
        if (ParDialog.iKomFehler != 0) {
            OFFLINE_SCHALTEN();
            ParDialog.iKomFehler = 0;
        }
    }

  private:
    void Zuruecksetzen() {
        ParamEintrag* e = ParFenster.pEintraege;
        const int n = ParDialog.iAnzahl;
        double vorher[kEintraege] = {};
        for (int i = 0; i < n; ++i) vorher[i] = Wert(e[i]);
        int waechter = 0;
        // The command entry takes 1 without using up a pattern value. If it stood third, the
        // entries would get muster_[0], muster_[1], 1, muster_[2] and so on; once the pattern is
        // used up, muster_[0] is repeated.
        for (int i = 0; i < n; ++i)
            Setzen(e[i],
                   e[i].iNummer == kBefehl ? 1.0 : muster_[waechter < TEMPSTAT_WAECHTER ? waechter++ : 0]);
        int gruppe = 0;
        // The write covers n values from the first entry's position, so the window's entries must
        // follow each other in the group as they do here.
        const int position = iGetParamSchreibBefehl(&gruppe, e[0].iNummer, 0);
        const int r =
            GRUPPEN_SCHREIBEN(gruppe, n, position, ParDialog.iFensterTypen, ParDialog.iFensterNummern, n);
        ParDialog.iKomFehler = r;
        bool gelesen = false;
        if (r == 0) {
            for (int i = 0; i < n; ++i)
                if (e[i].iNummer == kBefehl) Setzen(e[i], 0.0);
            gelesen = StatistikLesen() == 0;
        }
        // The guard numbers are no statistics: when the write or the read-back failed (the link has
        // reported it), the values read before go back into the data set.
        if (!gelesen)
            for (int i = 0; i < n; ++i) Setzen(e[i], vorher[i]);
        vParAnzeigen("p");
    }

    const double* muster_;
};

}  // namespace

// The first line that begins with the key decides, and the key must start the line with no blank
// before the equals sign. On false the caller's array is unchanged, because the numbers are
// collected in werte first.
bool bTempStatMusterLesen(double muster[TEMPSTAT_WAECHTER]) {
    const std::string pfad = SettingsFilePath(TEMPSTAT_DATEI);
    if (pfad.empty()) return false;
    // Only a regular file of a settings file's size: a FIFO or a device in its place is never read.
    constexpr std::size_t kMaxGroesse = 64 * 1024;
    std::string bytes;
    if (ReadRegularFile(pfad, kMaxGroesse, bytes) != ReadFileResult::Ok) return false;
    std::istringstream datei(bytes);
    std::string zeile;
    const std::string schluessel = std::string(TEMPSTAT_MUSTER) + "=";
    while (std::getline(datei, zeile)) {
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (zeile.rfind(schluessel, 0) != 0) continue;
        std::istringstream zahlen(zeile.substr(schluessel.size()));
        double werte[TEMPSTAT_WAECHTER];
        for (double& w : werte) {
            std::string wort;
            if (!(zahlen >> wort)) return false;
            char* ende = nullptr;
            w = std::strtod(wort.c_str(), &ende);
            // The whole word must be a number: "12x" leaves "x" and is refused, as are "nan",
            // "inf" and a value too large for a double.
            if (*ende != '\0' || !std::isfinite(w)) return false;
        }
        std::string rest;
        // Anything after the last expected number, even a remark, refuses the pattern.
        if (zahlen >> rest) return false;
        for (int i = 0; i < TEMPSTAT_WAECHTER; ++i) muster[i] = werte[i];
        return true;
    }
    return false;
}

void RunTempMessStat() {
    if (!bParSpeicherAnlegen(kEintraege)) {
        vParFensterSchliessen();
        return;
    }
    // 2 means view only, 1 means the Reset button is offered.
    int zugang = 2;
    if (GET_TEMPERATUR_MENUE()) {
        if (iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, ParDialog.iSprache) != 1) {
            vParFensterSchliessen();
            return;
        }
        zugang = 1;
    }
    vParFensterOeffnen();
    SetWaitCursor(1);
    ParDialog.iAnzahl = iParWaehlen(kCode, "e", 0);
    vParFuellen(kCode, 0, ParDialog.iAnzahl);
    if (!bParLayout(kCode, "Fenster 'Temperatur-Messung Statistik' nicht gefunden!", WartezeigerAus)) {
        vParFensterSchliessen();
        return;
    }
    // Set before the first read, and only after the last early return, so those paths need not
    // clear it.
    SET_UEBERTRAGUNG_2(1);
    StatistikLesen();
    vParAufbauen(-1);
    FensterFormat& f = *ParFenster.pFormat;
    const int panel = f.iPanel[0];
    double muster[TEMPSTAT_WAECHTER] = {};
    // The file is read only when a reset is offered.
    const bool mitMuster = zugang == 1 && bTempStatMusterLesen(muster);
    if (zugang == 1) {
        SetCtrlAttribute(panel, f.iOkButton, ATTR_VISIBLE, 1);
        SetCtrlAttribute(panel, f.iOkButton, ATTR_LABEL_TEXT, pTextAllg(kTextReset, ParDialog.iSprache));
        // The condition groups as (online and pattern) ? 0 : 1, so Reset is dimmed if either is
        // lacking.
        SetCtrlAttribute(panel, f.iOkButton, ATTR_DIMMED, GET_ONLINE() && mitMuster ? 0 : 1);
        if (!mitMuster) iFensterTextHinzufuegen(&f, pTextWahl(&kOhneMuster, ParDialog.iSprache));
        SetCtrlAttribute(panel, f.iAbbrechenButton, ATTR_LABEL_TEXT, pTextAllg(kTextOk, ParDialog.iSprache));
        SetActiveCtrl(panel, f.iAbbrechenButton);
    } else {
        SetCtrlAttribute(panel, f.iOkButton, ATTR_VISIBLE, 0);
        SetCtrlAttribute(panel, f.iAbbrechenButton, ATTR_LABEL_TEXT,
                         pTextAllg(kTextSchliessen, ParDialog.iSprache));
    }
    vParAnzeigen("p");
    vParSichern();
    WartezeigerAus();
    // The dialog keeps only the pointer, so muster must outlive the loop; null stands for no
    // pattern.
    TempStatDialog dialog(mitMuster ? muster : nullptr);
    vParSchleife(dialog);
    vParFensterSchliessen();
    SET_UEBERTRAGUNG_2(0);
}
