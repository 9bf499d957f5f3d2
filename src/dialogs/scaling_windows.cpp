// The two signal-scaling windows on the configuration frame. Both take an edit through the same
// rules, each with rows of its own: texts checked for the card's character set, reals clamped and
// the reference pairs kept in order, list values refused where the window's check says so, the
// assignment class and the used input of the edited signal adapted, the offset and setpoint
// scaling of a new signal type reset where the mode asks for it; after the write the dependent
// values are adapted, the offset step renewed and the reference-scaling values re-sent
// (scaling_adaptation.h). OK asks whether the values in the reference unit are to be sent again
// once a reference value changed; Cancel re-reads the resolution values then.
#include "dialogs/scaling_windows.h"

#include <string>
#include <vector>

#include "dialogs/konfig_frame.h"
#include "dialogs/scaling_adaptation.h"
#include "link/profile_transfer.h"
#include "link/search.h"
#include "link/special_transfers.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui_link/plausibility.h"

namespace {

constexpr const char* kNichtGefunden = "Fenster 'Konfiguration_Sollwert Skalierung' nicht gefunden!";
constexpr int kHilfeVl6 = 7820;
constexpr int kHilfeQmr = 22;
// Help of the reference question on family QMR (none on VL6).
constexpr int kFrageHilfeQmr = 27;
// Width of the value controls on cards with the wide layout.
constexpr int kBreiteWeit = 120;
constexpr int kStandardKapazitaet = 41;
constexpr int kPqKapazitaet = 49;
constexpr int kSensorTypBreite = 200;
constexpr int kModusPq = -9;
constexpr int kModusWechsel = -10;
// Operating mode "Sollwert unipolar (2-Mag einzeln)": the two command values share the inputs.
constexpr int kBetriebsartEinzeln = 3;

constexpr TextZeile kReferenzFrage = {
    "Durch das Verändern der Parameter 'Min. Reference' oder 'Max. Reference'\nmüssen einige Werte auf der "
    "angeschlossenen Karte angepasst werden!\nSoll diese Änderung ausgeführt werden?",
    "Because the parameter 'min reference' or 'max reference'\nhas been changed, some values on the "
    "connected card must be adapted!\nWould you like to start this process?",
    "Le paramètre 'min reference' resp. 'max reference'\na subi une modification. Par conséquent, quelques "
    "valeurs de la carte raccordée\ndoivent être adaptées. Voulez-vous démarrer le processus?",
    ""};
constexpr TextZeile kEinheitFrage = {
    "Durch das Verändern dieser Einheit müssen alle\nParameter mit dieser Einheit von Hand angepasst "
    "werden.\nSoll die Änderung ausgeführt werden?",
    "If this unit is changed, all parameters having this unit\nhave to be manually adapted.\nWould you like "
    "to change the unit?",
    "Grâce à la modification de cette unité, tous les paramètres\navec cette unité doit être adapter à la "
    "main.\nVoulez-vous faire la modification?",
    ""};
constexpr TextZeile kZeichenFehler = {
    "Der Text enthält ein Zeichen, das die Karte nicht speichern kann!\nDer Text wurde nicht übernommen.",
    "The text holds a character that the card cannot store!\nThe text was not taken over.",
    "Le texte contient un caractère que la carte ne peut pas enregistrer!\nLe texte n'a pas été repris.", ""};

// The assignment slot of a signal's type or used-input parameter, -1 for every other number.
int SlotVon(int nr) {
    switch (nr) {
        case 131:
        case 132:
            return SLOT_EINGANG_A;
        case 135:
        case 136:
            return SLOT_EINGANG_B;
        case 139:
        case 140:
            return SLOT_ISTWERT;
        case 10131:
        case 10132:
            return SLOT_DRUCK_SOLL;
        case 10139:
        case 10140:
            return SLOT_DRUCK_IST_1;
        case 10146:
        case 10147:
            return SLOT_DRUCK_IST_2;
        default:
            return -1;
    }
}

bool Enthaelt(std::initializer_list<int> liste, int nr) {
    for (int n : liste)
        if (n == nr) return true;
    return false;
}

// What an entry takes part in.
struct Merkmale {
    bool zuordnung = false;  // a signal type: its slot gets the class of the new type
    bool benutzt = false;    // a used input: adapted to its signal's type
    bool paar = false;       // a member of a reference pair
    bool paarMin = false;    // the minimum of its pair (the maximum follows it in the list)
    bool abhaengig = false;  // a new value is first checked against the other signals
};

// What both windows do; each names its own rows.
class SkalierungDialog : public KonfigFensterDialog {
  public:
    SkalierungDialog(const KonfigFenster& fenster, SkalierungsFenster art)
        : KonfigFensterDialog(fenster), art_(art) {}

    void Vorbereiten() override {
        merkmale_.assign(static_cast<std::size_t>(ParDialog.iAnzahl), Merkmale{});
        for (int i = 0; i < ParDialog.iAnzahl; ++i)
            merkmale_[static_cast<std::size_t>(i)] = MerkmaleVon(ParFenster.pEintraege[i].iNummer);
        Seiten();
    }

    // OK first makes sure that no two signals share an input unless the user keeps it so.
    void Ok(ModalZustand& zustand) override {
        if ((GET_PARAMETER_121() == kBetriebsartEinzeln || EingaengePruefenBeiOk()) &&
            iEingangZuordnungPruefen(1, 2, AktiverEingang()) != 0)
            return;
        KonfigFensterDialog::Ok(zustand);
    }

    // Cancel as the frame's; once reference values changed, the card's resolution values are read
    // again after the discard command succeeded (or after a forced close, which sends none).
    void Abbrechen(ModalZustand& zustand) override {
        const bool geaendert = GET_DATEN_GEAENDERT() != 0;
        const bool online = GET_ONLINE() != 0;
        KonfigFensterDialog::Abbrechen(zustand);
        const bool verworfen = zustand.iErzwungen || (online && GET_ONLINE());
        if (geaendert && referenzGeaendert_ && verworfen && ANTRIEB_PARAMETER_LESEN() != 0)
            OFFLINE_SCHALTEN();
    }

  protected:
    virtual Merkmale MerkmaleVon(int nr) const = 0;
    // Visibility and dimming of the tab pages and the window's own control sizes.
    virtual void Seiten() {}
    // The slot of the page in use, from the panel of the last event taken as it came.
    virtual int AktiverEingang() const = 0;
    virtual bool EingaengePruefenBeiOk() const = 0;
    // A list value the window refuses (the old value stays): true when refused.
    virtual bool Verweigert(int nr, int alt, int neu) = 0;
    // The displayed units, whose change makes the fieldbus lists stale.
    virtual bool Einheit(int nr) const = 0;
    // With a new signal type in `slot`: the parameter written again as it stands and the one set to
    // its default and written, 0 none; only when the mode asks for it.
    virtual void Ruecksetzen(int slot, int& senden, int& zuruecksetzen) const = 0;
    // The offset entry whose step follows signal type `nr`, 0 none.
    virtual int OffsetNach(int nr) const = 0;
    // The mode in which the reference-scaling values are re-sent.
    virtual bool NeuSendenModus() const = 0;
    bool Abloesend() const { return abloesend_; }
    void SetAbloesend(bool wert) { abloesend_ = wert; }

    bool Einlesen(int i) override {
        ParamEintrag& e = ParFenster.pEintraege[i];
        if (!e.pWert[0]) return false;
        if (e.iTyp == PARAM_TYP_TEXT) return TextEinlesen(e);
        if (e.iTyp != PARAM_TYP_INT) return KonfigFensterDialog::Einlesen(i);
        int* wert = static_cast<int*>(e.pWert[0]);
        alt_ = *wert;
        KonfigFensterDialog::Einlesen(i);
        if (*wert != alt_ && Verweigert(e.iNummer, alt_, *wert)) {
            *wert = alt_;
            Auffrischen(false);
            return false;
        }
        if (Einheit(e.iNummer)) vKonfigFeldbusListenGeaendert();
        return true;
    }

    void NachEinlesen(int i, int& /*erster*/, int& werte) override {
        const ParamEintrag& e = ParFenster.pEintraege[i];
        const Merkmale& m = merkmale_[static_cast<std::size_t>(i)];
        if (e.iTyp == PARAM_TYP_REAL && m.paar) PaarPruefen(i, m.paarMin);
        if (e.iTyp != PARAM_TYP_INT) return;
        // The slot of the edited signal: an event handed over from another page must not give its
        // class or its input to the signal of the page in use.
        const int slot = SlotVon(e.iNummer);
        const int neu = *static_cast<const int*>(e.pWert[0]);
        if (m.zuordnung) {
            SET_ZUORDNUNG_WERT(neu, slot);
            // Only a type that really changed resets the scaling: the control is handed over
            // unchanged when the user moves on to another page or to OK.
            int senden = 0, zuruecksetzen = 0;
            Ruecksetzen(slot, senden, zuruecksetzen);
            if (neu != alt_ && (senden != 0 || zuruecksetzen != 0)) NeuSetzen(senden, zuruecksetzen);
        }
        if ((m.zuordnung || m.benutzt) && iEingangZuordnungPruefen(2, 1, slot) != 0) werte = 2;
    }

    // A write after a failed reset write of this pass is not made.
    int Schreiben(int erster, int werte) override {
        if (ParDialog.iKomFehler != 0) return ParDialog.iKomFehler;
        return KonfigFensterDialog::Schreiben(erster, werte);
    }

    void NachSchreiben(int i, int /*werte*/) override {
        const int nr = ParFenster.pEintraege[i].iNummer;
        if (bSkalierungAnpassen(art_, nr, ParDialog.iFensterNummern, ParDialog.iAnzahl, abloesend_))
            referenzGeaendert_ = true;
        if (const int offset = OffsetNach(nr)) OffsetSchritt(offset);
        vSkalierungNeuSenden(art_, NeuSendenModus(), nr, referenzGeaendert_);
        Auffrischen(true);
        if (nr == 122) FokusWeiter(i);
    }

    // Once a reference value changed and the card is there: the values in the reference unit and
    // the profiles go again, if the user wants it so; else the window stays open.
    int OkRegel(bool& offenLassen) override {
        if (!GET_ONLINE() || !referenzGeaendert_) return 0;
        if (MELDUNG(MELDUNG_JA_NEIN_HILFE, MELDUNG_FRAGE, 0, "", pKonfigText(kReferenzFrage),
                    iParHilfeId(0, kFrageHilfeQmr)) != 2) {
            offenLassen = true;
            return 0;
        }
        int ergebnis = SKALIERTE_PARAMETER_SENDEN(2, 1);
        if (ergebnis == 0) ergebnis = PROFILDATEN_UEBERTRAGEN(1);
        return ergebnis < 0 ? 0 : ergebnis;  // nothing to send counts as sent
    }

    static int Eintrag(int nr) {
        for (int i = 0; i < ParDialog.iAnzahl; ++i)
            if (ParFenster.pEintraege[i].iNummer == nr) return i;
        return -1;
    }
    // The index of the tab-page panel `panel` (1 the first page), 0 another panel.
    static int Seite(int panel) {
        const FensterFormat* f = ParFenster.pFormat;
        for (int t = 1; t <= f->iAnzahlTabs; ++t)
            if (panel != 0 && f->iPanel[t] == panel) return t;
        return 0;
    }
    static void SeiteSetzen(int index, int attribut, int wert) {
        const FensterFormat* f = ParFenster.pFormat;
        if (index < f->iAnzahlTabs) SetTabPageAttribute(f->iPanel[0], f->iTabCtrl, index, attribut, wert);
    }

  private:
    // Shows the values of the data set again (`fuellen`: with the entries' attributes filled anew),
    // keeping a value the page exchange has set aside for the next pass.
    static void Auffrischen(bool fuellen) {
        const AusstehendenWertHalten halten;
        fuellen ? vKonfigFuellenUndAnzeigen() : vKonfigAnzeigen();
    }

    // A text goes to the card as Windows-1252 and is cut to its parameter's length.
    static bool TextEinlesen(ParamEintrag& e) {
        std::string text;
        GetCtrlVal(e.iPanel, e.iCtrl, &text);
        if (!IsCp1252Text(text)) {
            MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 0, "", pKonfigText(kZeichenFehler), 0);
            Auffrischen(false);
            SetActiveCtrl(e.iPanel, e.iCtrl);
            return false;
        }
        iSetParamWert(e.iNummer, 0, text.c_str(), 0, 0.0);
        return true;
    }

    // The minimum of a pair below its maximum: a value that breaks it is reported and moved one
    // display step beyond its partner, within its own limits.
    void PaarPruefen(int i, bool minimum) {
        const ParamEintrag* e = ParFenster.pEintraege;
        const int partner = minimum ? i + 1 : i - 1;
        if (partner < 0 || partner >= ParDialog.iAnzahl || !e[partner].pWert[0] ||
            e[partner].iNummer != e[i].iNummer + (minimum ? 1 : -1))
            return;
        char name[PARAM_NAME_GROESSE] = "", partnerName[PARAM_NAME_GROESSE] = "";
        iGetParamName(name, sizeof name, e[i].iNummer, 0, 0);
        iGetParamName(partnerName, sizeof partnerName, e[partner].iNummer, 0, 0);
        double schritt = 0.0;
        iGetParamAnzeigeFaktor(&schritt, e[i].iNummer);
        auto* wert = static_cast<double*>(e[i].pWert[0]);
        *wert = dGrenzePruefen(e[i].iPanel, e[i].iCtrl, e[i].iNummer, 0, &ParDialog.iBereichsFehler,
                               *static_cast<const double*>(e[partner].pWert[0]), minimum ? 1 : 0, schritt,
                               name, partnerName, 0);
    }

    // Walks the list in order: `senden` is written as it stands, `zuruecksetzen` gets its default
    // and is written; each write's result becomes the pass's.
    static void NeuSetzen(int senden, int zuruecksetzen) {
        for (int k = 0; k < ParDialog.iAnzahl; ++k) {
            const ParamEintrag& e = ParFenster.pEintraege[k];
            if (!e.pWert[0] || (e.iNummer != senden && e.iNummer != zuruecksetzen)) continue;
            if (e.iNummer == zuruecksetzen) iGetParamDefault(e.pWert[0], e.iNummer, 0);
            ParDialog.iKomFehler =
                GRUPPEN_SCHREIBEN(e.iSchreibBefehl, 1, e.iSchreibPos, ParDialog.iFensterTypen,
                                  ParDialog.iFensterNummern, ParDialog.iAnzahl);
        }
    }

    // The offset's display step, rounding and control increment follow the new signal type.
    static void OffsetSchritt(int nr) {
        const int i = Eintrag(nr);
        if (i < 0) return;
        ParamEintrag& e = ParFenster.pEintraege[i];
        iGetParamAnzeigeFaktor(&e.dInkrement, nr);
        e.iRundung = iGetParamFaktorGesamt(&e.dRaster, nr);
        if (e.iCtrl > 0) SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_INCR_VALUE, e.dInkrement);
    }

    // After a new displayed unit the free unit text beside it is next, when it is on that page.
    static void FokusWeiter(int i) {
        if (i + 1 >= ParDialog.iAnzahl) return;
        const ParamEintrag& e = ParFenster.pEintraege[i];
        const ParamEintrag& n = ParFenster.pEintraege[i + 1];
        if (n.iCtrl > 0 && n.iPanel == e.iPanel) SetActiveCtrl(e.iPanel, n.iCtrl);
    }

    SkalierungsFenster art_;
    std::vector<Merkmale> merkmale_;
    bool abloesend_ = false;
    bool referenzGeaendert_ = false;
    int alt_ = 0;  // the list value before the edit being taken
};

class StandardDialog : public SkalierungDialog {
  public:
    explicit StandardDialog(const KonfigFenster& fenster)
        : SkalierungDialog(fenster, SkalierungsFenster::Standard) {}

  protected:
    Merkmale MerkmaleVon(int nr) const override {
        Merkmale m;
        // In mode -3 the inputs are not assigned by this window.
        const bool zuordnen = GET_MODUS_MINUS3() == 0;
        const bool gesteuert = GET_REGLERART() == 0;
        m.zuordnung = zuordnen && (nr == 131 || nr == 139 || (gesteuert && nr == 135));
        m.benutzt = zuordnen && (nr == 132 || nr == 140 || (gesteuert && nr == 136));
        m.paar = Enthaelt({195, 196, 199, 200, 1203, 1204}, nr);
        m.paarMin = Enthaelt({195, 199, 1203}, nr);
        return m;
    }

    // Page 2 (command value B) only with the second command value, usable in operating mode 3
    // alone; pages 3 and 4 only on controllers, the feedback page usable in closed-loop modes.
    void Seiten() override {
        if (ParFenster.pFormat->iAnzahlTabs < 1) return;
        const int b = GET_FEATURE_IDENT_BIT2() ? 1 : 0;
        SeiteSetzen(1, ATTR_VISIBLE, b);
        if (b) SeiteSetzen(1, ATTR_DIMMED, GET_PARAMETER_121() == kBetriebsartEinzeln ? 0 : 1);
        const int regler = GET_REGLER() ? 1 : 0;
        SeiteSetzen(2, ATTR_VISIBLE, regler);
        SeiteSetzen(3, ATTR_VISIBLE, regler);
        if (regler) SeiteSetzen(2, ATTR_DIMMED, GET_REGLERART() == 0 ? 1 : 0);
    }

    int AktiverEingang() const override {
        switch (Seite(KonfigDialog.iAktivesPanel)) {
            case 2:
                return SLOT_EINGANG_B;
            case 3:
                return SLOT_ISTWERT;
            default:
                return SLOT_EINGANG_A;
        }
    }
    bool EingaengePruefenBeiOk() const override { return GET_REGLERART() != 0; }

    // In mode -3 the unit of the third page is changed only after the user confirmed that the
    // values in that unit are then to be adapted by hand.
    bool Verweigert(int nr, int /*alt*/, int /*neu*/) override {
        if (nr != 126 || GET_MODUS_MINUS3() == 0) return false;
        return MELDUNG(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 0, "", pKonfigText(kEinheitFrage), 0) != 2;
    }
    bool Einheit(int nr) const override { return nr == 122 || nr == 124 || nr == 126; }

    // Open-loop modes: a new type of command value A or B sends its offset again and resets its
    // setpoint scaling.
    void Ruecksetzen(int slot, int& senden, int& zuruecksetzen) const override {
        if (GET_REGLERART() != 0) return;
        if (slot == SLOT_EINGANG_A) {
            senden = 1;
            zuruecksetzen = 191;
        } else if (slot == SLOT_EINGANG_B) {
            senden = 3;
            zuruecksetzen = 192;
        }
    }
    int OffsetNach(int nr) const override {
        if (GET_REGLERART() != 0) return 0;
        return nr == 131 ? 1 : nr == 135 ? 3 : 0;
    }
    bool NeuSendenModus() const override { return GET_REGLERART() != 0; }
};

class PqDialog : public SkalierungDialog {
  public:
    explicit PqDialog(const KonfigFenster& fenster) : SkalierungDialog(fenster, SkalierungsFenster::Pq) {
        // A controller in the alternating control (-10); in mode -9 the position loop is open.
        SetAbloesend(GET_REGLERART() != 0 && iGetParamInt(41, 0) != kModusPq);
        pruefen_ = iGetParamInt(41, 0) == kModusWechsel;
    }

  protected:
    Merkmale MerkmaleVon(int nr) const override {
        Merkmale m;
        m.zuordnung = Enthaelt({131, 139, 10131, 10139, 10146}, nr);
        m.benutzt = Enthaelt({132, 140, 10132, 10140, 10147}, nr);
        m.paar = Enthaelt({195, 196, 199, 200, 10136, 10137, 10144, 10145, 10151, 10152}, nr);
        m.paarMin = Enthaelt({195, 199, 10136, 10144, 10151}, nr);
        m.abhaengig = pruefen_ && Enthaelt({131, 139, 10131, 10138}, nr);
        return m;
    }

    // The position feedback page is usable in the alternating control only; the sensor choice
    // gets room for its long texts.
    void Seiten() override {
        if (ParFenster.pFormat->iAnzahlTabs >= 2) SeiteSetzen(1, ATTR_DIMMED, Abloesend() ? 0 : 1);
        const int i = Eintrag(10138);
        if (i >= 0 && ParFenster.pEintraege[i].iCtrl > 0)
            SetCtrlAttribute(ParFenster.pEintraege[i].iPanel, ParFenster.pEintraege[i].iCtrl, ATTR_WIDTH,
                             kSensorTypBreite);
    }

    int AktiverEingang() const override {
        switch (Seite(KonfigDialog.iAktivesPanel)) {
            case 2:
                return SLOT_ISTWERT;
            case 3:
                return SLOT_DRUCK_SOLL;
            case 4:
                return SLOT_DRUCK_IST_1;
            default:
                return SLOT_EINGANG_A;
        }
    }
    bool EingaengePruefenBeiOk() const override { return Abloesend(); }

    // In mode -10 the signal types and the sensor type must agree with the other signals.
    bool Verweigert(int nr, int /*alt*/, int neu) override {
        if (!pruefen_ || !Enthaelt({131, 139, 10131, 10138}, nr)) return false;
        return iParamAbhaengigkeitPruefen(nr, neu, 1) != 0;
    }
    bool Einheit(int nr) const override { return nr == 122 || nr == 10153; }

    // Mode -9: any new signal type sends the offset again and resets the setpoint scaling.
    void Ruecksetzen(int /*slot*/, int& senden, int& zuruecksetzen) const override {
        if (Abloesend()) return;
        senden = 1;
        zuruecksetzen = 191;
    }
    int OffsetNach(int nr) const override { return !Abloesend() && nr == 131 ? 1 : 0; }
    bool NeuSendenModus() const override { return Abloesend() || iGetParamInt(41, 0) == kModusPq; }

  private:
    bool pruefen_ = false;
};

KonfigFenster Fenster(const char* code, int kapazitaet) {
    return {code, kapazitaet, kNichtGefunden, GET_FEATURE_46() ? kBreiteWeit : 0, kHilfeVl6, kHilfeQmr, 0};
}

}  // namespace

void vKonfigSollwertSkalierung() {
    StandardDialog dialog(Fenster("4", kStandardKapazitaet));
    vKonfigFenster(dialog);
}

void vKonfigSollwertSkalierungPQ() {
    PqDialog dialog(Fenster("8", kPqKapazitaet));
    vKonfigFenster(dialog);
}
