// The two signal-scaling windows, driven by the scripted user against the simulated card: the
// layouts over devices, the reference pairs kept in order, a new displayed unit and a new signal
// type with what they adapt, reset and re-send, the refusals of the alternating control, the second
// pressure sensor's own slot, a control handed over unchanged by the page exchange, OK with the
// reference question, Cancel and the forced close, bad input, and the pictures in German and English.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "dialogs/scaling_windows.h"
#include "konfig_fixture.h"
#include "link/transfers.h"
#include "platform/util/charset.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/names.h"
#include "ui/input.h"
#include "ui_link/plausibility.h"

namespace {

void Bit2() {
    SET_FEATURE_IDENT_BIT2(1);
}
void Wirkungsgrad1() {
    SET_WIRKUNGSGRAD_1(1);
}
void Wirkungsgrad2() {
    SET_WIRKUNGSGRAD_2(1);
}

// Controller modes of the cases: open loop, closed loop, the eccentricity and pressure/speed
// control, pQ control and the alternating control.
constexpr int kOffen = 3;
constexpr int kGeregelt = 4;
constexpr int kProfil = 7;

class Skalierung : public KonfigTest {
  protected:
    // Every parameter either window can show.
    static constexpr std::initializer_list<int> kAlle = {
        131,   132,   133,   134,   191,   1,     135,   136,   137,   138,   192,   3,     197,
        198,   199,   200,   139,   140,   141,   193,   194,   195,   196,   1191,  1192,  1193,
        1194,  1195,  142,   143,   144,   1201,  1202,  1203,  1204,  122,   123,   124,   125,
        126,   127,   10131, 10132, 10133, 10134, 10135, 10136, 10137, 10138, 10139, 10140, 10141,
        10142, 10143, 10144, 10145, 10146, 10147, 10148, 10149, 10150, 10151, 10152, 10153, 10154};

    // A card of `typ` in controller mode `modus` with `faehigkeiten`; the card holds the data set.
    void Karte(int typ, int modus, void (*faehigkeiten)() = nullptr) {
        Konfig(typ, devsim::Family::Vl6, {}, faehigkeiten);
        SetzeInt(41, modus);
        InGrenzen();
        KlassenNachSignaltyp();
        EigeneEingaenge();
        Halten();
        SET_DATEN_GEAENDERT(0);
        boxen->Leeren();
    }
    // OK, with Yes to the question whether the values in the reference unit are to be sent again
    // (asked once a reference value changed).
    // Where not every signal can have an input of its own, OK asks first whether to keep a shared
    // input: Yes there too.
    void OkJa() {
        Tun([this]() {
            const bool pruefen = GET_PARAMETER_121() == 3 || (GET_REGLERART() != 0 && Int(41) != -9);
            const bool deutsch = GET_SPRACHE() == 0;
            if (pruefen && iEingangZuordnungPruefen(1, 0, SLOT_EINGANG_A) != 0)
                boxen->Antwort(TASTE_JA, deutsch ? "Wollen Sie dies beibehalten?" : "Would you retain this?");
            boxen->Antwort(TASTE_JA, deutsch ? kReferenzFrage : "some values on the connected card");
        });
        Ok();
    }
    static constexpr const char* kReferenzFrage = "müssen einige Werte auf der angeschlossenen Karte";
    // Each signal on an input of its own that suits its type, so that OK finds no shared input.
    static void EigeneEingaenge() {
        const std::pair<int, int> signale[] = {{132, SLOT_EINGANG_A},     {140, SLOT_ISTWERT},
                                               {10132, SLOT_DRUCK_SOLL},  {10140, SLOT_DRUCK_IST_1},
                                               {10147, SLOT_DRUCK_IST_2}, {136, SLOT_EINGANG_B}};
        std::vector<int> belegt;
        for (const auto& [nr, slot] : signale) {
            if (!KlasseHat(nr)) continue;
            for (int start = 0; start < 8; ++start) {
                SetzeInt(nr, start);
                iEingangZuordnungPruefen(2, 0, slot);
                if (std::find(belegt.begin(), belegt.end(), Int(nr)) == belegt.end()) break;
            }
            belegt.push_back(Int(nr));
        }
    }
    void Halten() { KarteHaeltDatensatz(Alle()); }
    static std::vector<int> Alle() {
        std::vector<int> v = Vorhandene();
        for (int nr : kAlle)
            if (KlasseHat(nr) && std::find(v.begin(), v.end(), nr) == v.end()) v.push_back(nr);
        return v;
    }
    static void Oeffnen() {
        AusMenue([]() {
            const int modus = Int(41);
            if (modus == -9 || modus == -10)
                vKonfigSollwertSkalierungPQ();
            else
                vKonfigSollwertSkalierung();
        });
    }
    // Opens the window and checks that every scripted step ran and the window closed.
    void Lauf() {
        Oeffnen();
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(GET_DIALOG_OFFEN(), 0);
    }

    static double Min(int nr) {
        double m = 0.0;
        iGetParamMin(&m, nr, 0);
        return m;
    }
    static double Max(int nr) {
        double m = 0.0;
        iGetParamMax(&m, nr, 0);
        return m;
    }
    static double Schritt(int nr) {
        double s = 0.0;
        iGetParamAnzeigeFaktor(&s, nr);
        return s;
    }
    // The value at `anteil` of the range of `nr`, on its display step.
    static double Raster(int nr, double anteil) {
        return dRundeAufRaster(Min(nr) + (Max(nr) - Min(nr)) * anteil, Schritt(nr), 1, Min(nr), Max(nr));
    }
    static std::string Name(int nr) {
        char n[PARAM_NAME_GROESSE] = "";
        iGetParamName(n, sizeof n, nr, 0, 0);
        return n;
    }
    // What the control of `nr` shows.
    static double Gezeigt(int nr) {
        const ParamEintrag* e = Eintrag(nr);
        double v = 0.0;
        if (e && e->iCtrl > 0) GetCtrlVal(e->iPanel, e->iCtrl, &v);
        return v;
    }
    static int GezeigtInt(int nr) {
        const ParamEintrag* e = Eintrag(nr);
        int v = -1;
        if (e && e->iCtrl > 0) GetCtrlVal(e->iPanel, e->iCtrl, &v);
        return v;
    }
    // A value of the list of `nr` other than the stored one for which `passt` holds.
    static int AndereWahl(int nr, const std::function<bool(int)>& passt = nullptr) {
        const ParamEintrag* e = Eintrag(nr);
        if (!e) return -1;
        for (int k = 0; k < e->iAuswahlAnzahl && k < PARAM_AUSWAHL_MAX; ++k) {
            const int v = e->iAuswahlWert[k];
            if (e->sAuswahlText[k][0] != '\0' && v != Int(nr) && (!passt || passt(v))) return v;
        }
        return -1;
    }
    // Picks such a value in the control of `nr`; returns it through `neu`.
    void AnderesWaehlen(int nr, int* neu, std::function<bool(int)> passt = nullptr) {
        Tun([=]() {
            *neu = AndereWahl(nr, passt);
            ASSERT_GE(*neu, 0) << "no other choice for " << nr;
            const ParamEintrag* e = Eintrag(nr);
            ASSERT_TRUE(e && e->iCtrl > 0) << nr;
            EXPECT_EQ(ScriptSetValue(e->iPanel, e->iCtrl, *neu), 0) << nr;
        });
    }
    // The user clicks into the page holding `nr`, with its control focused: the page's pair is
    // remembered for the exchange.
    void Hineinklicken(int nr) {
        Tun([=]() {
            const ParamEintrag* e = Eintrag(nr);
            ASSERT_TRUE(e && e->iCtrl > 0) << nr;
            for (int t = 1; t <= ParFenster.pFormat->iAnzahlTabs; ++t)
                if (ParFenster.pFormat->iPanel[t] == e->iPanel)
                    SetActiveTabPage(Fenster(), ParFenster.pFormat->iTabCtrl, t - 1);
            ScriptFocus(e->iPanel, e->iCtrl);
            EXPECT_EQ(ScriptClick(e->iPanel, 0, EVENT_LEFT_CLICK), 0);
        });
    }

    // The card's exchanges since the last Protokoll() call.
    std::vector<devsim::ExchangeStep> Schritte() {
        return sim->WithCard([](devsim::Card& c) { return c.Steps(); });
    }
    void Protokoll() {
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    }
    // Index of the first exchange of `art` with `code` addressing `position` from `ab` on; -1 none.
    static int Suche(const std::vector<devsim::ExchangeStep>& s, devsim::ExchangeStep::Kind art, int code,
                     int position = -1, int ab = 0) {
        for (std::size_t k = static_cast<std::size_t>(std::max(ab, 0)); k < s.size(); ++k)
            if (s[k].kind == art && s[k].code == code &&
                (position < 0 || (s[k].first <= position && position <= s[k].last)))
                return static_cast<int>(k);
        return -1;
    }
    static int Geschrieben(const std::vector<devsim::ExchangeStep>& s, int nr, int ab = 0) {
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, nr, 0);
        return Suche(s, devsim::ExchangeStep::Kind::Write, gruppe, position, ab);
    }
    static int Gelesen(const std::vector<devsim::ExchangeStep>& s, int nr, int ab = 0) {
        int gruppe = 0;
        const int position = iGetParamLeseBefehl(&gruppe, nr, 0);
        return Suche(s, devsim::ExchangeStep::Kind::Read, gruppe, position, ab);
    }
    static int Befehl(const std::vector<devsim::ExchangeStep>& s, int code, int ab = 0) {
        return Suche(s, devsim::ExchangeStep::Kind::Command, code, -1, ab);
    }
};

// The window a device gets: entries, tab pages with their labels, which pages are shown and which
// dimmed.
TEST_P(Skalierung, LayoutsOverDevices) {
    struct Seite {
        const char* label;
        int sichtbar;
        int gedimmt;
    };
    struct Fall {
        const char* was;
        int typ, modus;
        void (*faehigkeiten)();
        int eintraege;
        std::vector<Seite> seiten;
    };
    const Fall faelle[] = {
        {"amplifier", 0, 0, nullptr, 6, {}},
        {"amplifier with command value B", 0, 0, Bit2, 12, {{"Sollwert A", 1, 0}, {"Sollwert B", 1, 1}}},
        {"basic controller, closed loop",
         1,
         kGeregelt,
         nullptr,
         25,
         {{"Sollwert", 1, 0}, {"Sollwert B", 0, -1}, {"Istwert", 1, 0}, {"Allgemein", 1, 0}}},
        {"enhanced controller, open loop",
         2,
         kOffen,
         nullptr,
         30,
         {{"Sollwert", 1, 0}, {"Sollwert B", 0, -1}, {"Istwert", 1, 1}, {"Allgemein", 1, 0}}},
        {"eccentricity control",
         2,
         -3,
         Wirkungsgrad1,
         41,
         {{"Exzentrizität", 1, 0}, {"", 0, -1}, {"Druck", 1, 0}, {"Drehmoment", 1, 0}}},
        {"pressure/speed control",
         2,
         -4,
         Wirkungsgrad2,
         41,
         {{"Druck Sollwert", 1, 0}, {"", 0, -1}, {"Druck Istwert", 1, 0}, {"Drehzahl", 1, 0}}},
        {"pQ control",
         2,
         -9,
         nullptr,
         47,
         {{"Sollwert Position", 1, 0},
          {"Istwert Position", 1, 1},
          {"Sollwert Druck", 1, 0},
          {"Istwert Druck", 1, 0},
          {"Allgemein", 1, 0}}},
        {"alternating control",
         2,
         -10,
         nullptr,
         47,
         {{"Sollwert Position", 1, 0},
          {"Istwert Position", 1, 0},
          {"Sollwert Druck", 1, 0},
          {"Istwert Druck", 1, 0},
          {"Allgemein", 1, 0}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Karte(f.typ, f.modus, f.faehigkeiten);
        Tun([&]() {
            EXPECT_EQ(ParDialog.iAnzahl, f.eintraege);
            const FensterFormat* format = ParFenster.pFormat;
            ASSERT_EQ(format->iAnzahlTabs, static_cast<int>(f.seiten.size()));
            for (std::size_t t = 0; t < f.seiten.size(); ++t) {
                std::string label;
                int sichtbar = -1, gedimmt = -1;
                const int k = static_cast<int>(t);
                GetTabPageAttribute(Fenster(), format->iTabCtrl, k, ATTR_LABEL_TEXT, &label);
                GetTabPageAttribute(Fenster(), format->iTabCtrl, k, ATTR_VISIBLE, &sichtbar);
                GetTabPageAttribute(Fenster(), format->iTabCtrl, k, ATTR_DIMMED, &gedimmt);
                EXPECT_EQ(label, f.seiten[t].label) << "page " << t + 1;
                EXPECT_EQ(sichtbar, f.seiten[t].sichtbar) << "page " << t + 1;
                if (f.seiten[t].gedimmt >= 0) {
                    EXPECT_EQ(gedimmt, f.seiten[t].gedimmt) << "page " << t + 1;
                }
            }
        });
        Abbrechen();
        Lauf();
    }
}

// Each reference pair: a minimum at or above its maximum, or a maximum at or below its minimum, is
// refused with the message naming both: the value before is shown again and kept, on the card too,
// and nothing one step beside the partner (a value nobody typed) is written. One test per pair and typed
// value (the minimum or the maximum), each on a card of its own, so that each stays short on a busy machine.
struct PaarFall {
    int modus;
    int min, max;
};

class SkalierungPaar : public Skalierung {
  protected:
    void Geordnet(const PaarFall& f, bool minimumTippen) {
        Karte(2, f.modus);
        if (f.modus < 0) SetzeInt(10138, 1);  // the second sensor's values in use
        const double unten = Raster(f.min, 0.25);
        const double oben = Raster(f.max, 0.5);
        Real(f.min, unten);
        Real(f.max, oben);
        Halten();
        const int nr = minimumTippen ? f.min : f.max;
        const int partner = minimumTippen ? f.max : f.min;
        const double partnerWert = minimumTippen ? oben : unten;
        const double vorher = minimumTippen ? unten : oben;
        const std::size_t ab = Schreibzugriffe().size();
        Tippen(nr, partnerWert);  // equal: not allowed
        Tun([&]() {
            EXPECT_NEAR(Wert(nr), vorher, 1e-9);
            EXPECT_NEAR(Gezeigt(nr), vorher, 1e-9);
            EXPECT_NEAR(Wert(partner), partnerWert, 1e-9);
            EXPECT_EQ(Schreibzugriffe().size(), ab) << Liste(Schreibzugriffe());
        });
        OkJa();
        Lauf();
        const std::string text = "'" + Name(nr) + "' " +
                                 (minimumTippen ? "muss kleiner sein als" : "muss grösser sein als") + " '" +
                                 Name(partner) + "'";
        EXPECT_EQ(boxen->Anzahl(text), 1) << text;
        KarteGleichDatensatz({nr, partner});
    }
};

TEST_P(SkalierungPaar, FeedbackReferencePairMinimumTyped) {
    Geordnet({kGeregelt, 195, 196}, true);
}
TEST_P(SkalierungPaar, FeedbackReferencePairMaximumTyped) {
    Geordnet({kGeregelt, 195, 196}, false);
}
TEST_P(SkalierungPaar, CommandValueReferencePairMinimumTyped) {
    Geordnet({kGeregelt, 199, 200}, true);
}
TEST_P(SkalierungPaar, CommandValueReferencePairMaximumTyped) {
    Geordnet({kGeregelt, 199, 200}, false);
}
TEST_P(SkalierungPaar, PressureCommandValueReferencePairMinimumTyped) {
    Geordnet({-9, 10136, 10137}, true);
}
TEST_P(SkalierungPaar, PressureCommandValueReferencePairMaximumTyped) {
    Geordnet({-9, 10136, 10137}, false);
}
TEST_P(SkalierungPaar, FirstPressureSensorReferencePairMinimumTyped) {
    Geordnet({-9, 10144, 10145}, true);
}
TEST_P(SkalierungPaar, FirstPressureSensorReferencePairMaximumTyped) {
    Geordnet({-9, 10144, 10145}, false);
}
TEST_P(SkalierungPaar, SecondPressureSensorReferencePairMinimumTyped) {
    Geordnet({-9, 10151, 10152}, true);
}
TEST_P(SkalierungPaar, SecondPressureSensorReferencePairMaximumTyped) {
    Geordnet({-9, 10151, 10152}, false);
}
TEST_P(SkalierungPaar, CommandValueReferencePairInAlternatingControlMinimumTyped) {
    Geordnet({-10, 199, 200}, true);
}
TEST_P(SkalierungPaar, CommandValueReferencePairInAlternatingControlMaximumTyped) {
    Geordnet({-10, 199, 200}, false);
}

// A correction stops at the value's own limit: with the maximum at its own minimum, the minimum
// cannot go one step below it and stays at its own lower limit.
TEST_P(SkalierungPaar, CorrectionStopsAtTheValuesOwnLimit) {
    Karte(2, kGeregelt);
    Real(199, Min(199));
    Real(200, Min(199));
    Halten();
    Tippen(199, Raster(199, 0.5));
    Tun([]() { EXPECT_NEAR(Wert(199), Min(199), 1e-9); });
    Abbrechen();  // hands the control over once more, with the same message
    Lauf();
    EXPECT_GE(boxen->Anzahl("muss kleiner sein als"), 1);
}

INSTANTIATE_TEST_SUITE_P(Rs232, SkalierungPaar, ::testing::Values(Weg::Rs232), WegName);

// A new position unit cuts each reference value above its new maximum, in the table's order, one
// notice each, each written alone and on the card; the fieldbus lists become stale; the focus goes
// to the free unit text. The pressure unit checks the second sensor only with two sensors.
struct EinheitFall {
    int modus;
    int einheit;
    int sensoren;  // 10138
    std::vector<int> abhaengige;
};

class SkalierungEinheit : public Skalierung {
  protected:
    void Schneidet(const EinheitFall& f) {
        Karte(2, f.modus);
        if (f.sensoren >= 0) SetzeInt(10138, f.sensoren);
        // Every value of both pressure sensors far up, so that any unit's maximum lies below.
        for (int nr : {199, 200, 195, 196, 1193, 10136, 10137, 10144, 10145, 10151, 10152})
            if (KlasseHat(nr)) Real(nr, 1.0e7);
        Halten();
        int neu = -1;
        AnderesWaehlen(f.einheit, &neu);
        Tun([&]() {
            EXPECT_EQ(iFeldbusListenNeuLesen, 2);
            if (f.einheit == 122) {
                const int i = Index(122);
                const ParamEintrag& naechster = ParFenster.pEintraege[i + 1];
                EXPECT_EQ(naechster.iNummer, 123);
                EXPECT_EQ(GetActiveCtrl(naechster.iPanel), naechster.iCtrl);
            }
        });
        OkJa();
        Lauf();
        const auto m = boxen->Meldungen();
        std::vector<std::string> texte;
        for (const auto& k : m)
            if (k.text.rfind("Der Parameter '", 0) == 0) texte.push_back(k.text);
        ASSERT_EQ(texte.size(), f.abhaengige.size());
        for (std::size_t k = 0; k < texte.size(); ++k) {
            const int nr = f.abhaengige[k];
            EXPECT_EQ(texte[k], "Der Parameter '" + Name(nr) + "' wird angepasst!");
            EXPECT_LE(Wert(nr), Max(nr)) << nr;
            EXPECT_GT(Wert(nr), Max(nr) - 2 * std::max(Schritt(nr), 1e-9)) << nr;
        }
        EXPECT_EQ(iFeldbusListenNeuLesen, 1);
        std::vector<int> geprueft = f.abhaengige;
        geprueft.push_back(f.einheit);
        KarteGleichDatensatz(geprueft);
    }
};

TEST_P(SkalierungEinheit, PositionUnitInTheStandardWindow) {
    Schneidet({kGeregelt, 122, -1, {199, 200, 195, 196, 1193}});
}
TEST_P(SkalierungEinheit, PositionUnitInThePqWindow) {
    Schneidet({-10, 122, 0, {199, 200, 195, 196, 1193}});
}
TEST_P(SkalierungEinheit, PressureUnitWithOneSensor) {
    Schneidet({-9, 10153, 0, {10136, 10137, 10144, 10145}});
}
TEST_P(SkalierungEinheit, PressureUnitWithTwoSensors) {
    Schneidet({-10, 10153, 1, {10136, 10137, 10144, 10145, 10151, 10152}});
}

INSTANTIATE_TEST_SUITE_P(Rs232, SkalierungEinheit, ::testing::Values(Weg::Rs232), WegName);

// A new signal type by mode: what is reset and re-sent, in which order it is written, and which
// interface values are brought into the new type's range.
struct SignalFall {
    int typ, modus;
    int nr;
    bool zuruecksetzen;         // 1 written, 191 at its default and written, before the signal type
    bool offsetSchritt;         // 1's control gets the display step of the new type
    bool neuSenden;             // the reference-scaling values re-sent and the resolution values read
    std::vector<int> geprueft;  // interface values checked against the new type's limits
};

class SkalierungSignaltyp : public Skalierung {
  protected:
    void NeuerTyp(const SignalFall& f) {
        constexpr double kWeitUnten = -1000.0;
        Karte(f.typ, f.modus);
        Real(191, Raster(191, 0.3));
        // The interface values the rule checks far below any type's range; in mode -9 also those of
        // the position command value, which that mode does not check.
        for (int nr : f.geprueft) Real(nr, kWeitUnten);
        if (f.modus == -9) {
            Real(197, kWeitUnten);
            Real(198, kWeitUnten);
        }
        Halten();
        const double alt191 = Wert(191);
        Tun([this]() { Protokoll(); });
        int neu = -1;
        AnderesWaehlen(f.nr, &neu, [](int v) { return v != kProfil; });
        Tun([&]() {
            const auto s = Schritte();
            const int typ = Geschrieben(s, f.nr);
            ASSERT_GE(typ, 0);
            EXPECT_EQ(Int(f.nr), neu);
            if (f.zuruecksetzen) {
                double standard = 0.0;
                iGetParamDefault(&standard, 191, 0);
                EXPECT_EQ(Wert(191), standard);
                const int offset = Geschrieben(s, 1);
                const int skalierung = Geschrieben(s, 191);
                EXPECT_GE(offset, 0);
                EXPECT_GT(skalierung, offset);
                EXPECT_GT(typ, skalierung);
            } else {
                EXPECT_EQ(Wert(191), alt191);
                EXPECT_EQ(Geschrieben(s, 1), -1);
                EXPECT_EQ(Geschrieben(s, 191), -1);
            }
            if (f.offsetSchritt) {
                const ParamEintrag* e = Eintrag(1);
                ASSERT_TRUE(e && e->iCtrl > 0);
                double inkrement = 0.0;
                GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_INCR_VALUE, &inkrement);
                EXPECT_NEAR(inkrement, Schritt(1), 1e-12);
            }
            EXPECT_EQ(Gelesen(s, 526, typ) >= 0, f.neuSenden);
            // The checked values: one notice each, minimum first, each within the new limits.
            std::vector<std::string> erwartet;
            for (int nr : f.geprueft) {
                erwartet.push_back("Der Parameter '" + Name(nr) + "' wird angepasst!");
                EXPECT_GE(Wert(nr), Min(nr)) << nr;
                EXPECT_LE(Wert(nr), Max(nr)) << nr;
                EXPECT_GE(Geschrieben(s, nr, typ), 0) << nr;
            }
            std::vector<std::string> texte;
            for (const auto& k : boxen->Meldungen())
                if (k.text.rfind("Der Parameter '", 0) == 0) texte.push_back(k.text);
            EXPECT_EQ(texte, erwartet);
        });
        OkJa();
        Lauf();
        std::vector<int> geschrieben = f.geprueft;
        for (int nr : {f.nr, 1, 191}) geschrieben.push_back(nr);
        KarteGleichDatensatz(geschrieben);
    }
};

TEST_P(SkalierungSignaltyp, AmplifierCommandValueA) {
    NeuerTyp({0, 0, 131, true, true, false, {}});
}
TEST_P(SkalierungSignaltyp, OpenLoopControllerCommandValue) {
    NeuerTyp({2, kOffen, 131, true, true, false, {}});
}
TEST_P(SkalierungSignaltyp, ClosedLoopControllerFeedback) {
    NeuerTyp({2, kGeregelt, 139, false, false, true, {193, 194}});
}
TEST_P(SkalierungSignaltyp, ClosedLoopControllerCommandValue) {
    NeuerTyp({2, kGeregelt, 131, false, false, true, {197, 198}});
}
TEST_P(SkalierungSignaltyp, PqControlPositionCommandValue) {
    NeuerTyp({2, -9, 131, true, true, true, {}});
}
TEST_P(SkalierungSignaltyp, PqControlPressureCommandValue) {
    NeuerTyp({2, -9, 10131, true, false, true, {10134, 10135}});
}
TEST_P(SkalierungSignaltyp, PqControlFirstPressureSensor) {
    NeuerTyp({2, -9, 10139, true, false, true, {10142, 10143}});
}
TEST_P(SkalierungSignaltyp, AlternatingControlPositionCommandValue) {
    NeuerTyp({2, -10, 131, false, false, true, {197, 198}});
}

INSTANTIATE_TEST_SUITE_P(Rs232, SkalierungSignaltyp, ::testing::Values(Weg::Rs232), WegName);

// In the alternating control the signal and sensor types must agree with the others: a refused
// choice shows the check's message, keeps the old value in the data set and the control, writes
// nothing and leaves the modified mark. In pQ control the same choices are taken.
struct WahlFall {
    int modus;
    int nr131, nr10131;
    int nr, wert;
    bool verweigert;
};

class SkalierungWahl : public Skalierung {
  protected:
    void Waehle(const WahlFall& f) {
        Karte(2, f.modus);
        SetzeInt(131, f.nr131);
        SetzeInt(10131, f.nr10131);
        SetzeInt(139, 0);
        SetzeInt(10138, 0);
        KlassenNachSignaltyp();
        Halten();
        SET_DATEN_GEAENDERT(0);
        const int alt = Int(f.nr);
        Tun([this]() { Protokoll(); });
        Waehlen(f.nr, f.wert);
        Tun([&]() {
            EXPECT_EQ(Int(f.nr), f.verweigert ? alt : f.wert);
            EXPECT_EQ(GezeigtInt(f.nr), f.verweigert ? alt : f.wert);
            EXPECT_EQ(GET_DATEN_GEAENDERT(), f.verweigert ? 0 : 1);
            EXPECT_EQ(Geschrieben(Schritte(), f.nr) >= 0, !f.verweigert);
        });
        Abbrechen();
        Lauf();
        EXPECT_EQ(boxen->MitKnoepfen() > 0, f.verweigert);
    }
};

TEST_P(SkalierungWahl, AlternatingControlRefusesCommandValueLeavingProfile) {
    Waehle({-10, kProfil, kProfil, 131, 0, true});  // while 10131 is Profile
}
TEST_P(SkalierungWahl, AlternatingControlRefusesPressureCommandValueToProfile) {
    Waehle({-10, 0, 0, 10131, kProfil, true});  // while 131 is not
}
TEST_P(SkalierungWahl, AlternatingControlRefusesTwoSensorsWithAnAnalogPosition) {
    Waehle({-10, 0, 0, 10138, 1, true});
}
TEST_P(SkalierungWahl, AlternatingControlTakesTwoSensorsWithAProfilePosition) {
    Waehle({-10, kProfil, 0, 10138, 1, false});
}
TEST_P(SkalierungWahl, PqControlTakesTwoSensorsWithAnAnalogPosition) {
    Waehle({-9, 0, 0, 10138, 1, false});
}

INSTANTIATE_TEST_SUITE_P(Rs232, SkalierungWahl, ::testing::Values(Weg::Rs232), WegName);

// The class a signal type asks of its input.
int KlasseVon(int typ) {
    int klassen[ZUORDNUNG_SLOTS];
    vZuordnungWerteLesen(klassen);
    SET_ZUORDNUNG_WERT(typ, ZUORDNUNG_SLOTS - 1);
    const int klasse = GET_ZUORDNUNG_WERT(ZUORDNUNG_SLOTS - 1);
    vZuordnungWerteSetzen(klassen);
    return klasse;
}

// The second pressure sensor works on slot 5: its used input follows its type, the first sensor's
// input and slot 4 stay; the first sensor works on slot 4 and leaves slot 5 alone.
TEST_P(Skalierung, SecondPressureSensorOnItsOwnSlot) {
    boxen->Erlaubt("wird angepasst!");  // the adaptations that the edits bring
    struct Fall {
        int typNr, eingangNr, slot;
        int andererEingang, andererSlot;
    };
    const Fall faelle[] = {{10146, 10147, 5, 10140, 4}, {10139, 10140, 4, 10147, 5}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.typNr);
        Karte(2, -9);
        SetzeInt(10138, 1);
        Halten();
        const int andererEingang = Int(f.andererEingang);
        const int andereKlasse = GET_ZUORDNUNG_WERT(f.andererSlot);
        int neu = -1;
        // A type of another class than the other sensor's, so that a write to the wrong slot shows.
        AnderesWaehlen(f.typNr, &neu, [&](int v) { return v != kProfil && KlasseVon(v) != andereKlasse; });
        Tun([&]() {
            EXPECT_EQ(GET_ZUORDNUNG_WERT(f.slot), KlasseVon(neu));
            EXPECT_EQ(GET_ZUORDNUNG_WERT(f.andererSlot), andereKlasse);
            EXPECT_EQ(Int(f.andererEingang), andererEingang);
            EXPECT_EQ(iEingangZuordnungPruefen(2, 0, f.slot), 0) << "the used input fits the new type";
        });
        OkJa();
        Lauf();
        KarteGleichDatensatz({f.typNr, f.eingangNr, f.andererEingang});
    }
}

// A signal-type control that the page exchange hands over unchanged (the user clicked into its page,
// then changed a used input on another page and pressed OK) is written again as it stands: the
// slots of the other signals, their used inputs and the setpoint scaling stay as they are.
TEST_P(Skalierung, HandedOverSignalTypeChangesNothingElse) {
    struct Fall {
        const char* was;
        int typ, modus;
        void (*faehigkeiten)();
        int operation;  // 121
        int erst;       // the signal type clicked at first
        int dann;       // the value changed then
        int slot;       // its slot when it is a used input
        int seite;      // its page
    };
    const Fall faelle[] = {
        {"pQ control", 2, -9, nullptr, 1, 131, 10140, SLOT_DRUCK_IST_1, 3},
        {"amplifier with command value B", 0, 0, Bit2, 3, 131, 137, -1, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Karte(f.typ, f.modus, f.faehigkeiten);
        SetzeInt(121, f.operation);
        Real(191, Raster(191, 0.3));
        Halten();
        const double alt191 = Wert(191);
        int klassen[ZUORDNUNG_SLOTS];
        vZuordnungWerteLesen(klassen);
        std::vector<std::pair<int, int>> eingaenge;
        for (int nr : {131, 132, 136, 140, 10132, 10140, 10147})
            if (nr != f.dann && KlasseHat(nr)) eingaenge.emplace_back(nr, Int(nr));
        Hineinklicken(f.erst);
        Seite(f.seite);
        int neu = -1;
        // An input that suits the signal and that no other signal uses.
        AnderesWaehlen(f.dann, &neu, [&](int v) {
            if (f.slot < 0) return true;
            const int alt = Int(f.dann);
            SetzeInt(f.dann, v);
            const bool passt =
                iEingangZuordnungPruefen(2, 0, f.slot) == 0 && iEingangZuordnungPruefen(1, 0, f.slot) == 0;
            SetzeInt(f.dann, alt);
            return passt;
        });
        OkJa();
        Lauf();
        EXPECT_EQ(Int(f.dann), neu);
        EXPECT_EQ(Wert(191), alt191);
        int danach[ZUORDNUNG_SLOTS];
        vZuordnungWerteLesen(danach);
        for (int s = 0; s < EINGANG_SLOTS; ++s) EXPECT_EQ(danach[s], klassen[s]) << "slot " << s;
        for (const auto& [nr, wert] : eingaenge) EXPECT_EQ(Int(nr), wert) << nr;
        EXPECT_EQ(Befehle(0xA4), 1);
        KarteGleichDatensatz(Alle());
    }
}

// OK after an adaptation while ON-Line asks the reference question: No keeps the window open with
// nothing sent; Yes sends the values in reference units, the profiles, then keeps. One test for
// each controller mode and one OFF-Line, so that each stays short on a busy machine.
class SkalierungReferenzfrage : public Skalierung {
  protected:
    void Fragen(int modus) {
        boxen->Erlaubt("wird angepasst!");  // the adaptations that the edits bring
        SCOPED_TRACE(modus);
        Karte(2, modus);
        Real(199, 1.0e7);
        Halten();
        int neu = -1;
        AnderesWaehlen(122, &neu);
        Tun([this]() {
            Protokoll();
            boxen->Antwort(TASTE_NEIN, kReferenzFrage);
        });
        Ok();
        Tun([this]() {
            EXPECT_EQ(boxen->Anzahl(kReferenzFrage), 1);
            const auto s = Schritte();
            EXPECT_EQ(Befehl(s, 0xA4), -1) << "nothing sent after No";
            EXPECT_EQ(Geschrieben(s, 21), -1) << "nothing sent after No";
            EXPECT_EQ(iFeldbusListenNeuLesen, 2);
            boxen->Antwort(TASTE_JA, kReferenzFrage);
        });
        Ok();
        Lauf();
        EXPECT_EQ(boxen->Anzahl(kReferenzFrage), 2);
        const auto s = Schritte();
        const int einheiten = Geschrieben(s, 21);
        const int behalten = Befehl(s, 0xA4);
        EXPECT_GE(einheiten, 0);
        EXPECT_GT(behalten, einheiten);
        EXPECT_EQ(iFeldbusListenNeuLesen, 1);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
        EXPECT_EQ(GET_ONLINE(), 1);
    }
};

INSTANTIATE_TEST_SUITE_P(Rs232, SkalierungReferenzfrage, ::testing::Values(Weg::Rs232), WegName);

TEST_P(SkalierungReferenzfrage, OkAsksTheReferenceQuestionInMode10) {
    Fragen(-10);
}
TEST_P(SkalierungReferenzfrage, OkAsksTheReferenceQuestionClosedLoop) {
    Fragen(kGeregelt);
}
TEST_P(Skalierung, OkAsksNoReferenceQuestionOffLine) {
    OfflineErlaubt();
    boxen->Erlaubt("wird angepasst!");  // the adaptations that the edit brings
    // OFF-Line there is no question; A4h returns -1 and the window closes.
    Karte(2, -10);
    Real(199, 1.0e7);
    Halten();
    SET_ONLINE(0);
    int neu = -1;
    AnderesWaehlen(122, &neu);
    Ok();
    Lauf();
    EXPECT_EQ(boxen->Anzahl(kReferenzFrage), 0);
    EXPECT_EQ(Int(122), neu);
}

// OK with the data set not marked modified closes without any command, also in the alternating
// control whose input check then runs.
TEST_P(Skalierung, OkWithoutChangesSendsNothing) {
    for (int modus : {-10, kGeregelt, 0}) {
        Karte(modus == 0 ? 0 : 2, modus);
        Tun([this]() { Protokoll(); });
        Ok();
        Lauf();
        EXPECT_EQ(Befehl(Schritte(), 0xA4), -1);
    }
}

// Cancel and the forced close after an adaptation and a new sensor type: the values shown at
// opening and slots 0 to 5 come back, A5h unless forced, the resolution values are read again, and
// the card holds the data set.
TEST_P(Skalierung, CancelPutsEverythingBack) {
    boxen->Erlaubt("wird angepasst!");  // the adaptations that the edits bring
    for (bool erzwungen : {false, true}) {
        SCOPED_TRACE(erzwungen ? "forced" : "Cancel");
        Karte(2, -10);
        Real(199, 1.0e7);
        Halten();
        const double alt199 = Wert(199);
        const int alt122 = Int(122), alt10139 = Int(10139), alt10140 = Int(10140);
        int klassen[ZUORDNUNG_SLOTS];
        vZuordnungWerteLesen(klassen);
        iFeldbusListenNeuLesen = 0;
        int neu = -1;
        AnderesWaehlen(122, &neu);
        int typ = -1;
        AnderesWaehlen(10139, &typ, [](int v) { return v != kProfil; });
        Tun([this]() {
            EXPECT_NE(Wert(199), 1.0e7);
            Protokoll();
        });
        if (erzwungen)
            Tun([]() { SET_DIALOGE_SCHLIESSEN(1); });
        else
            Abbrechen();
        Lauf();
        EXPECT_EQ(Wert(199), alt199);
        EXPECT_EQ(Int(122), alt122);
        EXPECT_EQ(Int(10139), alt10139);
        EXPECT_EQ(Int(10140), alt10140);
        int danach[ZUORDNUNG_SLOTS];
        vZuordnungWerteLesen(danach);
        for (int s = 0; s < EINGANG_SLOTS; ++s) EXPECT_EQ(danach[s], klassen[s]) << "slot " << s;
        const auto s = Schritte();
        const int verwerfen = Befehl(s, 0xA5);
        EXPECT_EQ(verwerfen >= 0, !erzwungen);
        EXPECT_GT(Gelesen(s, 526, std::max(verwerfen, 0)), verwerfen);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
        EXPECT_EQ(iFeldbusListenNeuLesen, 0);
        EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
        if (!erzwungen) KarteGleichDatensatz(Alle());
    }
}

// In mode -3 the unit of the first page asks first: No leaves value, control, mark and card alone;
// Yes takes the unit.
TEST_P(Skalierung, UnitQuestionInEccentricityControl) {
    for (int antwort : {TASTE_NEIN, TASTE_JA}) {
        SCOPED_TRACE(antwort == TASTE_JA ? "Yes" : "No");
        Karte(2, -3, Wirkungsgrad1);
        const int alt = Int(126);
        Tun([this, antwort]() {
            Protokoll();
            boxen->Antwort(antwort, "Einheit");
        });
        int neu = -1;
        AnderesWaehlen(126, &neu);
        Tun([&]() {
            const bool ja = antwort == TASTE_JA;
            EXPECT_EQ(Int(126), ja ? neu : alt);
            EXPECT_EQ(GezeigtInt(126), ja ? neu : alt);
            EXPECT_EQ(GET_DATEN_GEAENDERT(), ja ? 1 : 0);
            EXPECT_EQ(Geschrieben(Schritte(), 126) >= 0, ja);
            EXPECT_EQ(iFeldbusListenNeuLesen, ja ? 2 : 0);
        });
        Abbrechen();
        Lauf();
        EXPECT_EQ(boxen->Anzahl("Durch das Verändern dieser Einheit"), 1);
    }
}

// Input the window must handle: a real beyond its limits, a reference pair out of order from a
// file, a signal type and a used input outside their ranges, unit texts the card cannot hold or
// that are too long.
class SkalierungEingabe : public Skalierung {};

// A real beyond its maximum: the setting range is shown and the value refused; the card keeps its.
TEST_P(SkalierungEingabe, RealBeyondItsMaximum) {
    Karte(2, kGeregelt);
    Sprache(1);
    const double vorher = Wert(197);
    Tippen(197, Max(197) + 1000.0);
    Tun([vorher]() { EXPECT_NEAR(Wert(197), vorher, 1e-9); });
    OkJa();
    Lauf();
    EXPECT_EQ(boxen->Anzahl("Setting range:"), 1);
    KarteGleichDatensatz({197});
}

// A pair out of order from a file shows as it stands; an edit that leaves it out of order is refused
// with the pair's message, which OK gives again while the pair stays out of order.
TEST_P(SkalierungEingabe, PairOutOfOrderFromAFile) {
    Karte(2, kGeregelt);
    const double hoch = Raster(199, 0.6);
    const double tief = Raster(200, 0.4);
    Real(199, hoch);
    Real(200, tief);
    Halten();
    Tun([&]() {
        EXPECT_NEAR(Gezeigt(199), hoch, 1e-6);
        EXPECT_NEAR(Gezeigt(200), tief, 1e-6);
    });
    Tippen(200, Raster(200, 0.45));
    Tun([&]() { EXPECT_NEAR(Wert(200), tief, 1e-9); });
    OkJa();
    Lauf();
    EXPECT_EQ(boxen->Anzahl("muss grösser sein als"), 2);
}

// A signal type above 7 and a used input outside its range: the window opens, and a new type
// moves the input into the range.
TEST_P(SkalierungEingabe, SignalTypeAndUsedInputOutsideTheirRanges) {
    boxen->Erlaubt("wird angepasst!");  // the adaptations that the edits bring
    Karte(0, 0);
    SetzeInt(131, 9);
    SetzeInt(132, 99);
    Halten();
    Waehlen(131, 2);
    Tun([]() { EXPECT_EQ(iEingangZuordnungPruefen(2, 0, SLOT_EINGANG_A), 0); });
    OkJa();
    Lauf();
    EXPECT_EQ(Int(131), 2);
    EXPECT_NE(Int(132), 99);
    KarteGleichDatensatz({131, 132});
}

// Unit texts: a character outside Windows-1252 is refused with a message, a text too long for
// its parameter is cut to it.
TEST_P(SkalierungEingabe, UnitTexts) {
    Karte(2, kGeregelt);
    Sprache(0);
    SetzeInt(122, 5);  // the own unit, whose text is then editable
    const int laenge = iGetParamTextLaenge(123) - 1;
    ASSERT_GT(laenge, 0);
    const std::string lang(static_cast<std::size_t>(laenge) + 5, 'x');
    for (const std::string& text : {std::string("m\xE2\x86\x92s"), lang}) {
        Tun([text]() {
            const ParamEintrag* e = Eintrag(123);
            ASSERT_TRUE(e && e->iCtrl > 0);
            EXPECT_EQ(ScriptShowTabPage(e->iPanel), 0);
            ScriptSetValue(e->iPanel, e->iCtrl, std::string_view(text));
        });
    }
    Tun([laenge, lang]() {
        char t[256] = "";
        iGetParamWert(123, 0, t, nullptr, nullptr);
        EXPECT_GT(std::string(t).size(), 0u);
        EXPECT_LE(Utf8Length(t), static_cast<std::size_t>(laenge));
        EXPECT_EQ(std::string(t), lang.substr(0, std::string(t).size()));
    });
    OkJa();
    Lauf();
    EXPECT_EQ(boxen->Anzahl("Der Text enthält ein Zeichen"), 1);
}

INSTANTIATE_TEST_SUITE_P(Rs232, SkalierungEingabe, ::testing::Values(Weg::Rs232), WegName);

// The windows in German and English, every tab page; one test per window and language.
struct BildFall {
    const char* name;
    int typ, modus;
    void (*faehigkeiten)();
};

class SkalierungBilder : public Skalierung {
  protected:
    void Bilder(const BildFall& f, int sprache) {
        Karte(f.typ, f.modus, f.faehigkeiten);
        SetzeInt(10138, 1);
        Sprache(sprache);
        Tun([&, sprache]() {
            const int seiten = ParFenster.pFormat->iAnzahlTabs;
            for (int t = 0; t < std::max(seiten, 1); ++t) {
                if (seiten > 0) SetActiveTabPage(Fenster(), ParFenster.pFormat->iTabCtrl, t);
                const char* aus = std::getenv("TERV_TEST_OUTPUT");
                if (!aus) continue;
                std::filesystem::create_directories(aus);
                const std::string datei = std::string(aus) + "/" + f.name + "_" + std::to_string(t + 1) +
                                          (sprache == 0 ? "_de" : "_en") + ".png";
                EXPECT_EQ(ScriptGrabPanel(Fenster(), datei), 0);
            }
        });
        Abbrechen();
        Lauf();
    }
    static constexpr BildFall kVerstaerker = {"konfig_skalierung_verstaerker", 0, 0, Bit2};
    static constexpr BildFall kRegler = {"konfig_skalierung_regler", 2, kGeregelt, nullptr};
    static constexpr BildFall kExzentrizitaet = {"konfig_skalierung_minus3", 2, -3, Wirkungsgrad1};
    static constexpr BildFall kAbloesend = {"konfig_skalierung_pq", 2, -10, nullptr};
};

TEST_P(SkalierungBilder, AmplifierGerman) {
    Bilder(kVerstaerker, 0);
}
TEST_P(SkalierungBilder, AmplifierEnglish) {
    Bilder(kVerstaerker, 1);
}
TEST_P(SkalierungBilder, ControllerGerman) {
    Bilder(kRegler, 0);
}
TEST_P(SkalierungBilder, ControllerEnglish) {
    Bilder(kRegler, 1);
}
TEST_P(SkalierungBilder, EccentricityControlGerman) {
    Bilder(kExzentrizitaet, 0);
}
TEST_P(SkalierungBilder, EccentricityControlEnglish) {
    Bilder(kExzentrizitaet, 1);
}
TEST_P(SkalierungBilder, AlternatingControlGerman) {
    Bilder(kAbloesend, 0);
}
TEST_P(SkalierungBilder, AlternatingControlEnglish) {
    Bilder(kAbloesend, 1);
}

INSTANTIATE_TEST_SUITE_P(Rs232, SkalierungBilder, ::testing::Values(Weg::Rs232), WegName);

INSTANTIATE_TEST_SUITE_P(Rs232, Skalierung, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
