// The characteristic-correction, limit-values and LVDT windows, driven by the scripted user against
// the simulated card, with the analog-output, digital and manual-operation windows (on a card that
// has them) in the table of the common paths: the password of each service window (cancelled,
// wrong then right, the other password, a new one set in the settings file), an edit on the card at
// once (a real typed beyond its limits is clamped), OK, Cancel, the forced close, a failed keep
// command and a card that stops answering; the limit values opened OFF-Line; the layout of the
// LVDT option; the windows in German and English.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

#include "dialogs/service_windows.h"
#include "kennwort_fixture.h"
#include "konfig_fixture.h"
#include "link/transfers.h"
#include "state/names.h"
#include "ui/input.h"
#include "ui/window_callbacks.h"

namespace {

constexpr double kListe = std::numeric_limits<double>::quiet_NaN();

// The card-type-0 card of family VL6 with the manual-operation parameters (601).
void Handbedienung() {
    SET_FEATURE_57(1);
}
// A controller of family QMR whose ident marks characteristic correction and LVDT.
constexpr const char* kServiceKennung = "011101010A122042";

struct Dienst {
    const char* name;
    void (*oeffnen)();
    const char* kennwort;  // null: no password
    int kartentyp;
    devsim::Family familie;
    void (*faehigkeiten)();
    const char* kennung;  // null: the card type's default
    int nr;               // the parameter edited
    int element;          // its element
    double tippen;        // the real typed; kListe picks another list value
    bool abbrechen;       // the window has a Cancel button
};

const Dienst kKennlinie = {"characteristic correction",
                           vKonfigKennlinienKorrektur,
                           "Kurve",
                           1,
                           devsim::Family::Qmr,
                           nullptr,
                           kServiceKennung,
                           211,
                           3,
                           555.0,
                           true};
const Dienst kLimiten = {"limit values", vKonfigLimiten,  "Geheim", 1, devsim::Family::Qmr,
                         nullptr,        kServiceKennung, 801,      0, 3000.0,
                         false};
const Dienst kLvdt = {"LVDT", vKonfigLVDT, "Geheim", 1,   devsim::Family::Qmr, nullptr, kServiceKennung,
                      353,    0,           30.0,     true};
const Dienst kLvdtListe = {"LVDT option", vKonfigLVDT,     "Geheim", 1, devsim::Family::Qmr,
                           nullptr,       kServiceKennung, 352,      0, kListe,
                           true};
// A card of family VL6 with the set-point preset, which gives the analog output its signal.
void Analogausgang() {
    SET_SOLLWERTVORGABE(1);
}
const Dienst kAnalogausgang = {"analog output",
                               vKonfigAnalogausgang,
                               nullptr,
                               2,
                               devsim::Family::Vl6,
                               Analogausgang,
                               nullptr,
                               1197,
                               0,
                               12.5,
                               true};
const Dienst kDigEinAus = {"digital inputs and outputs",
                           vKonfigDigEinAus,
                           nullptr,
                           2,
                           devsim::Family::Vl6,
                           nullptr,
                           nullptr,
                           171,
                           2,
                           kListe,
                           true};
const Dienst kHandbedienung = {"manual operation",
                               vKonfigHandbedienung,
                               nullptr,
                               0,
                               devsim::Family::Vl6,
                               Handbedienung,
                               nullptr,
                               601,
                               4,
                               kListe,
                               true};

class ServiceFenster : public KonfigTest {
  protected:
    void SetUp() override {
        KonfigTest::SetUp();
        kennwort_.emplace();
        kennwort_->Datei({{"sServicePasswort", "Geheim"}, {"sKennlinienPasswort", "Kurve"}});
    }
    void TearDown() override {
        KonfigTest::TearDown();
        kennwort_.reset();
    }

    // The service windows' pictures in one language (a test per language, so that each stays short
    // on a busy machine).
    void Bilder(int sprache) {
        const std::string kuerzel = sprache == 0 ? "de" : "en";
        for (const Dienst* f : {&kKennlinie, &kLimiten, &kLvdt, &kHandbedienung}) {
            SCOPED_TRACE(f->name);
            Karte(*f);
            Sprache(sprache);
            if (f->kennwort) Kennwort(f->kennwort);
            std::string name = std::string("konfig_") + f->name + "_" + kuerzel;
            for (char& c : name)
                if (c == ' ') c = '_';
            Bild(name);
            if (f == &kLvdt) {
                Seite(1);
                Bild(name + "_2");
            }
            Ok();
            AusMenue([&]() { f->oeffnen(); });
            EXPECT_EQ(boxen->OffeneAktionen(), 0);
        }
    }

    // The card of window `f`, ON-Line, holding and having kept the data set of what `f` edits.
    void Karte(const Dienst& f) {
        Konfig(f.kartentyp, f.familie, f.kennung ? f.kennung : "", f.faehigkeiten);
        ASSERT_TRUE(KlasseHat(f.nr)) << f.nr;
        KarteHaeltElemente(f.nr);
        // Not in the state 'Disable': these windows do not look at it.
        SET_STATUSBYTE(1, 0x00);
        SET_DATEN_GEAENDERT(0);
        boxen->Vergessen();
    }
    // Every element of `nr` on the card as in the data set, kept.
    void KarteHaeltElemente(int nr) {
        for (int k = 0; k < Elemente(nr); ++k) {
            int gruppe = 0;
            const int position = iGetParamSchreibBefehl(&gruppe, nr, k);
            const std::string wert = DrahtElement(nr, k);
            sim->WithCard([&](devsim::Card& c) { c.SetValueInSet(0, gruppe, position, wert); });
        }
        sim->WithCard([](devsim::Card& c) { devsim::Keep(c); });
    }
    std::string KartenElement(int nr, int k) {
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, nr, k);
        return KartenWert(0, gruppe, position);
    }
    static int Elemente(int nr) {
        int typ = -1;
        piGetParamAdresse(&typ, nr, 0);
        if (typ == 3) return iGetParamGroesse(typ, nr) / static_cast<int>(sizeof(int));
        if (typ == 4) return iGetParamGroesse(typ, nr) / static_cast<int>(sizeof(double));
        return 1;
    }
    static std::string DrahtElement(int nr, int k) {
        char t[48];
        WertZuText(t, nr, k);
        return t;
    }
    static double Element(int nr, int k) {
        int i = 0;
        double d = 0;
        iGetParamWert(nr, k, nullptr, &i, &d);
        int typ = -1;
        piGetParamAdresse(&typ, nr, k);
        return typ == 1 || typ == 3 ? i : d;
    }
    // The write of element k of `nr` with the data set's value, as the card's trace shows it.
    static std::string GeschriebenElement(int nr, int k) {
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, nr, k);
        char t[16];
        std::snprintf(t, sizeof t, "%02X/%02X '", gruppe, position);
        return std::string(t) + DrahtElement(nr, k) + "'";
    }

    void Kennwort(const std::string& text, bool falsch = false) {
        KennwortHelfer::Tippen(*boxen, text, falsch);
    }
    // Makes the edit of `f` in the open window: the real typed, or another value of the list. The
    // value expected in the data set comes back through `neu`.
    void Bearbeiten(const Dienst& f, double* neu) {
        if (!std::isnan(f.tippen)) {
            // A value beyond its limits is refused (its message) and nothing is written; then the
            // limit itself, brought onto the step, is typed and taken.
            Tippen(f.nr, f.tippen, f.element);
            Tun([f, neu]() {
                const ParamEintrag* e = Eintrag(f.nr, f.element);
                ASSERT_TRUE(e && e->iCtrl > 0);
                *neu = e->iRundung == 1 ? dRundeAufRaster(e->dMax, e->dRaster, 1, e->dMin, e->dMax) : e->dMax;
                EXPECT_NE(*neu, Element(f.nr, f.element)) << "the refused value was taken";
                EXPECT_EQ(ScriptSetValue(e->iPanel, e->iCtrl, *neu), 0);
            });
            return;
        }
        Tun([f, neu]() {
            const ParamEintrag* e = Eintrag(f.nr, f.element);
            ASSERT_TRUE(e && e->iCtrl > 0);
            const int alt = *static_cast<int*>(e->pWert[0]);
            int wert = alt;
            for (int k = 0; k < e->iAuswahlAnzahl && k < PARAM_AUSWAHL_MAX; ++k)
                if (e->sAuswahlText[k][0] != '\0' && e->iAuswahlWert[k] != alt) wert = e->iAuswahlWert[k];
            ASSERT_NE(wert, alt) << "no other value in the list of " << f.nr;
            *neu = wert;
            EXPECT_EQ(ScriptSetValue(e->iPanel, e->iCtrl, wert), 0);
        });
    }

    // The ways out of a window: OK, Cancel, a close-all request, OK with a failed keep.
    enum Ende { kOk, kAbbrechen, kErzwungen, kOkFehler };
    // An edit in window `f`, then each of the ways out `enden` (see EditThen*).
    void JederWegHinaus(const Dienst* f, std::initializer_list<Ende> enden);

    std::optional<KennwortHelfer> kennwort_;
};

// An edit reaches the card at once (a real beyond its limits refused first, with the message naming
// the setting range, then its limit typed); OK keeps it with A4h once and leaves the mark set; Cancel puts
// data set and card back with A5h and keeps a mark set before the window opened; a close-all request closes
// without A5h (the limit values restore nothing at all); a failed A4h switches OFF-Line and the
// window still closes.
// Two tests per window, the failed keep (with its waits for the card's echo) apart, so that the runs
// go in parallel.
void ServiceFenster::JederWegHinaus(const Dienst* f, std::initializer_list<Ende> enden) {
    for (Ende ende : enden) {
        if (ende == kAbbrechen && !f->abbrechen) continue;
        for (int vorherGeaendert : {0, 1}) {
            if (vorherGeaendert && ende != kAbbrechen) continue;
            SCOPED_TRACE(testing::Message() << f->name << " way out " << ende << " mark " << vorherGeaendert);
            Karte(*f);
            SET_DATEN_GEAENDERT(vorherGeaendert);
            const double alt = Element(f->nr, f->element);
            double neu = alt;
            if (f->kennwort) Kennwort(f->kennwort);
            Bearbeiten(*f, &neu);
            Tun([&]() {
                EXPECT_NEAR(Element(f->nr, f->element), neu, 1e-9);
                EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
                const auto w = Schreibzugriffe();
                ASSERT_FALSE(w.empty());
                EXPECT_EQ(w.back(), GeschriebenElement(f->nr, f->element));
                EXPECT_EQ(KartenElement(f->nr, f->element), DrahtElement(f->nr, f->element));
                // No status check in these windows: OK is usable outside 'Disable', no hint line.
                EXPECT_EQ(OkGedimmt(), 0);
                EXPECT_EQ(KonfigDialog.iHinweisCtrl, 0);
            });
            switch (ende) {
                case kOk:
                    Ok();
                    break;
                case kAbbrechen:
                    Abbrechen();
                    break;
                case kErzwungen:
                    Tun([]() { SET_DIALOGE_SCHLIESSEN(1); });
                    break;
                case kOkFehler:
                    Tun([this]() {
                        // The echo of A4h that does not come and the resets' pauses at twice real
                        // time; the card's other answers in the failure path keep half a second.
                        SetClockSpeed(2);
                        sim->SetFaults({Fehler("no-echo:code=A4")});
                    });
                    Ok();
                    break;
            }
            AusMenue([&]() { f->oeffnen(); });
            SetClockSpeed(1);
            sim->SetFaults({});
            EXPECT_EQ(boxen->OffeneAktionen(), 0);
            EXPECT_EQ(boxen->Anzahl("Einstellbereich"), std::isnan(f->tippen) ? 0 : 1);
            const bool behalten = ende != kAbbrechen && (ende != kErzwungen || f == &kLimiten);
            EXPECT_NEAR(Element(f->nr, f->element), behalten ? neu : alt, 1e-9);
            if (ende != kOkFehler) {
                EXPECT_EQ(Befehle(0xA4), ende == kOk ? 1 : 0);
            }
            EXPECT_EQ(Befehle(0xA5), ende == kAbbrechen ? 1 : 0);
            EXPECT_EQ(GET_DATEN_GEAENDERT(), ende == kAbbrechen ? vorherGeaendert : behalten ? 1 : 0);
            EXPECT_EQ(GET_ONLINE(), ende == kOkFehler ? 0 : 1);
            EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
            EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
            EXPECT_EQ(ParFenster.pEintraege, nullptr);
            if (ende == kOk || ende == kAbbrechen) {
                EXPECT_EQ(KartenElement(f->nr, f->element), DrahtElement(f->nr, f->element));
            }
        }
    }
}
#define WEGE_HINAUS(Fenster, dienst)                              \
    TEST_P(ServiceFenster, EditThenOkCancelOrCloseAll##Fenster) { \
        JederWegHinaus(&dienst, {kOk, kAbbrechen, kErzwungen});   \
    }                                                             \
    TEST_P(ServiceFenster, EditThenOkWithAFailedKeep##Fenster) {  \
        VerbindungsfehlerErlaubt();                               \
        JederWegHinaus(&dienst, {kOkFehler});                     \
    }
WEGE_HINAUS(CharacteristicCorrection, kKennlinie)
WEGE_HINAUS(LimitValues, kLimiten)
WEGE_HINAUS(Lvdt, kLvdt)
WEGE_HINAUS(LvdtOption, kLvdtListe)
WEGE_HINAUS(ManualOperation, kHandbedienung)
WEGE_HINAUS(AnalogOutput, kAnalogausgang)
WEGE_HINAUS(DigitalInputsAndOutputs, kDigEinAus)
#undef WEGE_HINAUS

// Each of the ten reals of the characteristic correction is brought onto its step before it is
// written; one beyond its limits is refused with the range message and not written, the element
// keeping its value.
TEST_P(ServiceFenster, CorrectionValuesSteppedBeforeTheWriteAndRefusedBeyondTheLimits) {
    Karte(kKennlinie);
    Kennwort("Kurve");
    const double getippt[10] = {-500.0, -399.96, -12.345, 0.5, 0.04, 1.26, 99.99, 250.5, 399.96, 1e6};
    double vorher[10];
    for (int k = 0; k < 10; ++k) vorher[k] = Element(211, k);
    for (int k = 0; k < 10; ++k) Tippen(211, getippt[k], k);
    Tun([&]() {
        const auto w = Schreibzugriffe();
        std::size_t n = 0;
        for (int k = 0; k < 10; ++k) {
            SCOPED_TRACE(k);
            const ParamEintrag* e = Eintrag(211, k);
            ASSERT_TRUE(e);
            const double v = Element(211, k);
            if (getippt[k] < e->dMin || getippt[k] > e->dMax) {
                EXPECT_EQ(v, vorher[k]);
                continue;
            }
            if (e->iRundung == 1 && e->dRaster > 0) {
                EXPECT_NEAR(std::remainder(v, e->dRaster), 0.0, 1e-9);
            }
            EXPECT_NEAR(v, getippt[k], e->dRaster > 0 ? e->dRaster : 1e-9);
            ASSERT_LT(n, w.size()) << Liste(w);
            EXPECT_EQ(w[n++], GeschriebenElement(211, k));
        }
        EXPECT_EQ(n, w.size()) << Liste(w);
    });
    Ok();
    vKonfigKennlinienKorrektur();
    EXPECT_EQ(boxen->Anzahl("Einstellbereich"), 2);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(KartenElement(211, k), DrahtElement(211, k)) << "element " << k;
}

// Each window asks its own password: Cancel opens nothing and changes no flag; a wrong entry of any
// length or script is refused and the dialog asks again; the other service password does not open
// the characteristic correction; a password set anew in the settings file replaces the old one.
TEST_P(ServiceFenster, Passwords) {
    const std::string lang(300, 'x');
    const std::string schrift = "Пароль密碼كلمة";
    struct Fall {
        const Dienst* f;
        std::vector<std::string> falsch;
        const char* richtig;  // null: Cancel
        const char* neu;      // set in the settings file first, or null
    };
    const Fall faelle[] = {
        {&kKennlinie, {}, nullptr, nullptr},
        {&kLimiten, {}, nullptr, nullptr},
        {&kLvdt, {}, nullptr, nullptr},
        {&kKennlinie, {"Geheim", lang}, "kURVE", nullptr},
        {&kLimiten, {"Kurve", schrift}, "GEHEIM", nullptr},
        {&kLvdt, {"Kurve", "Geheim!"}, "geheim", nullptr},
        {&kLimiten, {"Geheim"}, "Dienst2", "Dienst2"},
        {&kKennlinie, {"Kurve"}, "Linie7", "Linie7"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.f->name << " " << (fall.richtig ? fall.richtig : "Cancel"));
        kennwort_->Datei({{"sServicePasswort", "Geheim"}, {"sKennlinienPasswort", "Kurve"}});
        if (fall.neu) {
            std::string fehler;
            ASSERT_TRUE(bPasswortSetzen(fall.f == &kKennlinie ? sKennlinienPasswort : sServicePasswort,
                                        fall.neu, &fehler, HashKosten::Minimal))
                << fehler;
        }
        Karte(*fall.f);
        SET_ONLINE(0);
        SET_DATEN_GEAENDERT(1);
        SET_DIALOGE_SCHLIESSEN(fall.richtig ? 0 : 1);
        for (const std::string& w : fall.falsch) Kennwort(w, true);
        if (fall.richtig) {
            Kennwort(fall.richtig);
            Tun([]() { EXPECT_EQ(GET_DIALOG_OFFEN(), 1); });
            Ok();
        } else {
            KennwortHelfer::Abbrechen(*boxen);
        }
        AusMenue([&]() { fall.f->oeffnen(); });
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->Anzahl("ungültig"), static_cast<int>(fall.falsch.size()));
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
        EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
        EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
        EXPECT_EQ(GetWaitCursorState(), 0);
        EXPECT_EQ(ParFenster.pEintraege, nullptr);
        // Nothing typed is shown anywhere: no box names an entry.
        for (const auto& k : boxen->Kaesten())
            for (const std::string& w : fall.falsch)
                if (!w.empty()) {
                    EXPECT_EQ(k.text.find(w), std::string::npos);
                }
    }
}

// Opened OFF-Line, the limit values count as ON-Line while open: the edit and the keep command reach
// the card, and the program is OFF-Line again afterwards, also after a forced close.
TEST_P(ServiceFenster, LimitValuesOpenedOffLineReachTheCard) {
    for (bool erzwungen : {false, true}) {
        SCOPED_TRACE(erzwungen ? "forced close" : "OK");
        Karte(kLimiten);
        SET_ONLINE(0);
        Kennwort("Geheim");
        Tun([]() { EXPECT_EQ(GET_ONLINE(), 1); });
        Tippen(801, 2200.0);
        double neu = 0;
        Tun([&]() { neu = Wert(801); });
        if (erzwungen)
            Tun([]() { SET_DIALOGE_SCHLIESSEN(1); });
        else
            Ok();
        AusMenue([&]() { vKonfigLimiten(); });
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_NEAR(neu, 2200.0, 3.0);
        EXPECT_NEAR(Wert(801), neu, 1e-9);
        EXPECT_EQ(KartenElement(801, 0), DrahtElement(801, 0));
        EXPECT_EQ(Befehle(0xA4), erzwungen ? 0 : 1);
        EXPECT_EQ(Befehle(0xA5), 0);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    }
}

// A card that stops answering: the failure is reported once (the link's message and its retry
// question), the program goes OFF-Line, later edits and OK or Cancel show nothing more and still
// close the window; the value stays in the data set.
TEST_P(ServiceFenster, CardStopsAnswering) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        SetClockSpeed(1);  // the card answers on the real clock until it falls silent
        Karte(kLvdt);
        const double alt = Wert(351);
        Kennwort("Geheim");
        Tun([this]() {
            SetClockSpeed(4);  // nothing that must come is waited for from here on
            sim->SetFaults({Fehler("silent:onward")});
        });
        Tippen(351, 2.0);
        int gemeldet = 0;
        Tun([&]() {
            EXPECT_EQ(GET_ONLINE(), 0);
            gemeldet = boxen->MitKnoepfen();
            EXPECT_GE(gemeldet, 1);
        });
        Tippen(354, 3.0);
        ok ? Ok() : Abbrechen();
        AusMenue(vKonfigLVDT);
        sim->SetFaults({});
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->MitKnoepfen(), gemeldet);
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_NEAR(Wert(351), ok ? 2.0 : alt, 1e-9);
        EXPECT_EQ(ParFenster.pEintraege, nullptr);
    }
}

// The windows with tab pages take each event as it comes: a click into a page writes nothing, so OK
// after it alone sends nothing and leaves the data set unmarked; an edit on each page is written
// once each, and OK keeps them with one A4h.
TEST_P(ServiceFenster, TabPagesWriteEachEditOnce) {
    // The first usable control on tab page `seite`.
    const auto aufSeite = [](int seite) {
        for (int i = 0; i < ParDialog.iAnzahl; ++i) {
            const ParamEintrag& e = ParFenster.pEintraege[i];
            if (e.iCtrl > 0 && !e.bGesperrt && e.iPanel == ParFenster.pFormat->iPanel[seite] &&
                (e.iTyp == PARAM_TYP_REAL || e.iAuswahlAnzahl > 1))
                return i;
        }
        return -1;
    };
    // Another value in entry i's control, as the user enters it: a list's other choice, a real
    // inside its limits.
    const auto aendern = [](int i) {
        const ParamEintrag& e = ParFenster.pEintraege[i];
        if (e.iTyp == PARAM_TYP_REAL) {
            EXPECT_EQ(ScriptSetValue(e.iPanel, e.iCtrl, e.dMin + (e.dMax - e.dMin) * 0.37), 0);
            return;
        }
        const int alt = *static_cast<int*>(e.pWert[0]);
        int wert = alt;
        for (int k = 0; k < e.iAuswahlAnzahl && k < PARAM_AUSWAHL_MAX; ++k)
            if (e.sAuswahlText[k][0] != '\0' && e.iAuswahlWert[k] != alt) wert = e.iAuswahlWert[k];
        ASSERT_NE(wert, alt) << e.iNummer;
        EXPECT_EQ(ScriptSetValue(e.iPanel, e.iCtrl, wert), 0);
    };
    for (const Dienst* f : {&kDigEinAus, &kLvdt}) {
        SCOPED_TRACE(f->name);
        // A click into page 1 and OK.
        Karte(*f);
        if (f->kennwort) Kennwort(f->kennwort);
        Tun([&]() {
            const int i = aufSeite(1);
            ASSERT_GE(i, 0);
            const ParamEintrag& e = ParFenster.pEintraege[i];
            ScriptFocus(e.iPanel, e.iCtrl);
            EXPECT_EQ(ScriptClick(e.iPanel, 0, EVENT_LEFT_CLICK), 0);
        });
        Ok();
        AusMenue([&]() { f->oeffnen(); });
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_TRUE(Schreibzugriffe().empty()) << Liste(Schreibzugriffe());
        EXPECT_EQ(Befehle(0xA4), 0);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);

        // One edit on page 1, one on page 2, OK.
        Karte(*f);
        if (f->kennwort) Kennwort(f->kennwort);
        std::vector<std::string> stellen;
        for (int seite : {1, 2}) {
            Seite(seite - 1);
            Tun([&, seite]() {
                const int i = aufSeite(seite);
                ASSERT_GE(i, 0) << seite;
                const ParamEintrag& e = ParFenster.pEintraege[i];
                char t[16];
                std::snprintf(t, sizeof t, "%02X/%02X '", e.iSchreibBefehl, e.iSchreibPos);
                stellen.push_back(t);
                aendern(i);
            });
        }
        Ok();
        AusMenue([&]() { f->oeffnen(); });
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        const auto w = Schreibzugriffe();
        ASSERT_EQ(stellen.size(), 2u);
        for (const std::string& stelle : stellen)
            EXPECT_EQ(std::count_if(w.begin(), w.end(),
                                    [&](const std::string& s) { return s.rfind(stelle, 0) == 0; }),
                      1)
                << stelle << Liste(w);
        EXPECT_EQ(Befehle(0xA4), 1);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    }
}

// The LVDT option shows its full name from 30 pixels in, and its list starts 30 past the measured
// name and is 150 wide.
TEST_P(ServiceFenster, LvdtOptionLayout) {
    for (int sprache : {0, 1}) {
        Karte(kLvdt);
        Sprache(sprache);
        Kennwort("Geheim");
        Tun([]() {
            const ParamEintrag* e = Eintrag(352);
            ASSERT_TRUE(e && e->iCtrl > 0);
            char name[PARAM_NAME_GROESSE] = {};
            iGetParamName(name, 352, 0, 0);
            std::string label, schrift;
            GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_LABEL_TEXT, &label);
            GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_TEXT_FONT, &schrift);
            EXPECT_EQ(label, name);
            int links = 0, breite = 0, labelLinks = 0;
            GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_LEFT, &links);
            GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_WIDTH, &breite);
            GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_LABEL_LEFT, &labelLinks);
            EXPECT_EQ(labelLinks, 30);
            EXPECT_EQ(links, iTextBreite(name, schrift.empty() ? nullptr : schrift.c_str(), 0) + 30);
            EXPECT_EQ(breite, 150);
        });
        Abbrechen();
        AusMenue(vKonfigLVDT);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
}

// An element of 601 that its list does not hold (from a file or a card) is shown without harm and
// is not written when another element is edited; OK keeps it as it was.
TEST_P(ServiceFenster, ManualOperationValueOutsideItsList) {
    Karte(kHandbedienung);
    SetzeInt(601, 40, 2);
    double neu = 0;
    Bearbeiten(kHandbedienung, &neu);
    Ok();
    AusMenue([&]() { vKonfigHandbedienung(); });
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(Int(601, 2), 40);
    EXPECT_EQ(Int(601, 4), static_cast<int>(neu));
    const auto w = Schreibzugriffe();
    ASSERT_EQ(w.size(), 1u) << Liste(w);
    EXPECT_EQ(w[0], GeschriebenElement(601, 4));
}

TEST_P(ServiceFenster, PicturesInGerman) {
    Bilder(0);
}

TEST_P(ServiceFenster, PicturesInEnglish) {
    Bilder(1);
}

INSTANTIATE_TEST_SUITE_P(Rs232, ServiceFenster, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
