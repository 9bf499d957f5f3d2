// Set-up of the configuration-window tests: a simulated card whose ident the program has evaluated
// (capabilities and permitted inputs as at start-up), the data set at its defaults with the
// assignment classes of its signal types, the card holding and keeping that data set, the card in
// the state 'Disable', the fieldbus lists read.
#pragma once

#include <string>
#include <vector>

#include "app/frame_values.h"
#include "app/hooks.h"
#include "app/ident.h"
#include "devsim/card.h"
#include "devsim/plausible.h"
#include "dialogs/konfig_frame.h"
#include "dialogs/konfig_menu.h"
#include "link/fieldbus_lists.h"
#include "link/special_transfers.h"
#include "par_fixture.h"
#include "state/device_ident.h"
#include "ui/texts.h"
#include "ui_link/limit_check.h"

class KonfigTest : public ParFensterTest {
  protected:
    // What the configuration windows show and change, and what their rules touch.
    static constexpr std::initializer_list<int> kKonfig = {
        121, 251, 252, 131, 132,   133,   134,   135,   136,   191,   1,     11,   12,
        13,  14,  41,  42,  43,    44,    45,    46,    47,    48,    1198,  1199, 1200,
        197, 198, 199, 200, 10131, 10132, 10133, 10134, 10135, 10136, 10137, 10138};

    void SetUp() override {
        ParFensterTest::SetUp();
        iFeldbusListenNeuLesen = 0;
        // The re-send after a mode change checks the data set for the new mode; the list of its
        // corrections (shown and tested by the limit check's own suite) is not shown here.
        SET_GRENZWERT_PRUEFUNG_P([] { iGrenzwertPruefung("p", 0); });
    }
    void TearDown() override {
        vHooksSetzen();
        vKennungAuswertungZuruecksetzen();
        dFaktorPegel = 0.0;  // derived when the card's plausible memory was computed
        ParFensterTest::TearDown();
    }

    // A card of `kartentyp` (its default ident, or `kennung`), ON-Line, evaluated as at start-up;
    // `faehigkeiten` then sets capabilities of the device a test needs.
    void Konfig(int kartentyp, devsim::Family familie = devsim::Family::Vl6, const std::string& kennung = {},
                void (*faehigkeiten)() = nullptr) {
        devsim::ServeOptions o;
        o.card.ident = kennung;
        o.card.family = familie;
        o.card.cardType = kartentyp;
        {
            // The card's memory within the limits of the program's defaults (drive factors
            // included); computing it starts the program's state afresh.
            devsim::Card muster(o.card);
            devsim::FillPlausible(muster, familie, kartentyp, kennung);
            o.memoryText = muster.DumpMemory();
        }
        Sprache(0);
        Geraet(familie, kartentyp, o);
        if (!kennung.empty()) SET_GERAETEKENNUNG(kennung.c_str());
        iSetParamWert(542, 0, devsim::DefaultFirmware(familie).c_str(), 0, 0.0);
        ASSERT_EQ(KENNUNG_AUSWERTEN(devsim::DefaultTypeText(familie, kartentyp).c_str(), -1, 0), 0);
        if (faehigkeiten) faehigkeiten();
        ParameterTypenFuellen();
        AlleDefaults();
        KlassenNachSignaltyp();
        InGrenzen();
        SET_STATUSBYTE(1, 0x01);
        KarteHaeltDatensatz(Vorhandene());
        SET_DATEN_GEAENDERT(0);
        boxen->Vergessen();
    }
    // Every value of the data set within its limits, so that a check of the whole data set (as the
    // re-send after a mode change makes) finds nothing: a default outside a limit that follows the
    // device becomes that limit.
    static void InGrenzen() {
        for (int k = 0; k < 3 && iGrenzwertPruefung("p", 0) != 0; ++k) {
            for (const auto& z : GrenzwertListe) {
                const double v = std::atof((z.sMinWert.empty() ? z.sMaxWert : z.sMinWert).c_str());
                iSetParamWert(z.iParamNummer, z.iElement, nullptr, static_cast<int>(v), v);
            }
        }
    }
    // The assignment classes of the signal types stored now.
    static void KlassenNachSignaltyp() {
        for (int s = 0; s < 6; ++s) SET_ZUORDNUNG_WERT(GET_ANALOGAUSGANG_PARAM(s), s);
    }
    // The parameters of kKonfig that the card type has.
    static std::vector<int> Vorhandene() {
        std::vector<int> v;
        for (int nr : kKonfig)
            if (KlasseHat(nr)) v.push_back(nr);
        return v;
    }
    void KarteHaeltDatensatz(const std::vector<int>& nummern) {
        for (int nr : nummern) ParFensterTest::KarteHaeltDatensatz({nr});
    }
    void KarteGleichDatensatz(const std::vector<int>& nummern) {
        for (int nr : nummern) ParFensterTest::KarteGleichDatensatz({nr});
    }
    static int Int(int nr, int element = 0) { return iGetParamInt(nr, element); }
    static void SetzeInt(int nr, int v, int element = 0) { iSetParamWert(nr, element, nullptr, v, 0.0); }

    // "C5/20 '...'": the write of `nr` with the data set's value, as the card's trace shows it.
    static std::string Geschrieben(int nr) {
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, nr, 0);
        char t[16];
        std::snprintf(t, sizeof t, "%02X/%02X '", gruppe, position);
        return std::string(t) + Draht(nr) + "'";
    }
    // Index of the first write of `nr` (element `element`) in `w`, -1 none.
    static int Stelle(const std::vector<std::string>& w, int nr, int element = 0) {
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, nr, element);
        char t[16];
        std::snprintf(t, sizeof t, "%02X/%02X '", gruppe, position);
        for (std::size_t k = 0; k < w.size(); ++k)
            if (w[k].rfind(t, 0) == 0) return static_cast<int>(k);
        return -1;
    }
    // What the hint line shows.
    static std::string Hinweis() {
        std::string t;
        if (KonfigDialog.iHinweisCtrl > 0) GetCtrlVal(Fenster(), KonfigDialog.iHinweisCtrl, &t);
        return t;
    }
    static int OkGedimmt() {
        int d = 0;
        GetCtrlAttribute(Fenster(), ParFenster.pFormat->iOkButton, ATTR_DIMMED, &d);
        return d;
    }
    // Grabs the window in German and in English (the language of the window is taken at opening,
    // so the English picture comes from a second opening by `oeffnen`).
    void Sprache(int sprache) { iSetParamWert(61, 0, nullptr, sprache, 0.0); }
};
