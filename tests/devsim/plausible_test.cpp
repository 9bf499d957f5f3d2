// The plausible memory of the simulated card: the device factors it reports read back, through the
// program's own conversion, at the program's values, within their limits and never 0 (the
// characteristic factor 520 of a family-two card is a few millionths).
#include "devsim/plausible.h"

#include "devsim/live_values.h"
#include "devsim/options.h"
#include "devsim/recording.h"
#include "devsim/server.h"
#include "devsim/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "app/defaults.h"
#include "app/ident.h"
#include "link/transfers.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "state/window_codes.h"

namespace {

using devsim::Family;

TEST(SimCardPlausible, DeviceFactorsReadBackAtTheirValues) {
    struct Fall {
        Family family;
        int cardType;
    } faelle[] = {{Family::Qmr, 0}, {Family::Qmr, 2}, {Family::Vl6, 0}, {Family::Vl6, 2}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.family == Family::Vl6 ? "family two" : "family one") + ", card type " +
                     std::to_string(f.cardType));
        devsim::CardConfig config;
        config.family = f.family;
        config.cardType = f.cardType;
        devsim::Card card(config);
        devsim::FillPlausible(card, f.family, f.cardType);

        // The program's data set for the same card, as after its identification.
        ZustandZuruecksetzen();
        SET_VL6_FAMILIE(f.family == Family::Vl6 ? 1 : 0);
        SET_GERAETEKENNUNG(devsim::DefaultIdent(f.family, f.cardType).c_str());
        iSetParamWert(542, 0, devsim::DefaultFirmware(f.family).c_str(), 0, 0.0);
        ASSERT_EQ(KENNUNG_AUSWERTEN(devsim::DefaultTypeText(f.family, f.cardType).c_str(), -1, 0), 0);
        ParameterTypenFuellen();
        PARAMETER_INITIALISIEREN(0);
        char kartentyp[4];
        KARTENTYP_TEXT(kartentyp);

        // The factors by their position; two at one position (34h) share its one text, the later
        // number's, as the card's memory is filled in list order.
        std::map<int, int> faktoren;
        for (int i = 0; i < ANZAHL_PARAMETER && ParameterNummern[i] != 0; ++i) {
            const int nr = ParameterNummern[i];
            char klasse[16];
            iGetParamKlasse(klasse, nr);
            int gruppe = 0;
            const int position = iGetParamLeseBefehl(&gruppe, nr, 0);
            if (gruppe == 0xB1 && position >= 0x20 && klasse[0] == 'f' && std::strstr(klasse, kartentyp))
                faktoren[position] = nr;
        }
        ASSERT_FALSE(faktoren.empty());
        for (const auto& [position, nr] : faktoren) {
            double erwartet = 0, min = 0, max = 0, gelesen = 0;
            iGetParamWert(nr, 0, nullptr, nullptr, &erwartet);
            iGetParamMin(&min, nr, 0);
            iGetParamMax(&max, nr, 0);
            const std::string text = card.Value(0xB1, position);
            ASSERT_EQ(TextZuWert(text.c_str(), nr, 0), 0) << nr << ": '" << text << "'";
            iGetParamWert(nr, 0, nullptr, nullptr, &gelesen);
            iSetParamWert(nr, 0, nullptr, 0, erwartet);
            EXPECT_DOUBLE_EQ(gelesen, erwartet) << nr << ": '" << text << "'";
            EXPECT_GE(gelesen, min) << nr;
            EXPECT_LE(gelesen, max) << nr;
        }
        ZustandZuruecksetzen();
    }
}

// terv-devsim serves its card with the plausible memory: the recorder of an enhanced controller of
// family two holds 250 samples in units of 4 ms, its sample time 306 (10 units) gives 250 samples
// in 10 s, and its supply voltage moves from read to read. A card started in-process is empty
// unless asked.
TEST(SimCardPlausible, ServedCardStartsWithIt) {
    devsim::ProgramOptions programm;
    std::string error;
    ASSERT_TRUE(devsim::ParseOptions({"--family", "vl6", "--card-type", "2"}, programm, error)) << error;
    devsim::ServeOptions o = programm.serve;
    auto sim = devsim::DevSim::Start(o, error);
    ASSERT_TRUE(sim) << error;
    EXPECT_EQ(sim->Value(0xB1, 0x2F), "4");
    EXPECT_EQ(sim->Value(0xB1, 0x30), "250");
    EXPECT_DOUBLE_EQ(std::atof(sim->Value(0x81, 0x25).c_str()), 10.0);
    sim->WithCard([](devsim::Card& c) {
        auto& r = c.Recording();
        r.started = r.running = true;
        r.since = 0;
        EXPECT_EQ(devsim::RecorderTaken(c, r, 5.0 + 1e-6), 125);
        EXPECT_EQ(devsim::RecorderTaken(c, r, 10.0 + 1e-6), 250);
        std::set<std::string> spannungen;
        devsim::Feed(c, devsim::Bytes({0xA2, 0xE0}));
        for (int i = 0; i < 4; ++i) spannungen.insert(devsim::Feed(c, devsim::Bytes({devsim::kLiveSupply})));
        EXPECT_EQ(spannungen.size(), 3u);  // 0, +0.5 and +1 %, then +0.5 % again
    });
    sim.reset();

    o.plausible = false;
    sim = devsim::DevSim::Start(o, error);
    ASSERT_TRUE(sim) << error;
    EXPECT_EQ(sim->Value(0xB1, 0x2F), "0");
    EXPECT_EQ(sim->Value(0xB1, 0x30), "0");
}

}  // namespace
