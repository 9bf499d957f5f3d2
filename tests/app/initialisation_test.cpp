// The initialisation against the simulated card: the reading in its order, its checks and
// questions, and every failure ending OFF-Line on a new data set with program status 2.
#include "app/initialisation.h"

#include "spine_fixture.h"
#include "state/device_ident.h"

namespace {

using devsim::Family;

// A family-two enhanced controller with CANopen: every group in the order of the reading, the
// control bytes 40h, C0h and 00h around it, control byte 1 sent as 0 and stored so.
TEST_F(SpineTest, ReadingOfAnEnhancedControllerInOrder) {
    std::string ident = devsim::DefaultIdent(Family::Vl6, 2);
    ident[9] = 'C';
    Karte(Family::Vl6, 2, ident);
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    SET_STEUERBYTE(1, 1);  // Local Control shown before
    // The curve points not in use read as 0 and are corrected; the corrections are sent.
    boxen->Antwort(TASTE_JA, "characteristic correction");
    INITIALISIERUNG(1, 0);
    const auto s = Schritte();
    EXPECT_EQ(
        InFolge(s, {"read B2 20-23",  "read B2 23-23",  "cmd AA 00 40",   "read DB",     "read D5",
                    "read B1",        "read B3",        "write 83 20-20", "read D0",     "read DC",
                    "write 83 20-20", "read D1",        "read D3",        "read DA",     "write 83 20-20",
                    "write C9 20-20", "read D9",        "write C9 20-20", "read D9",     "read 81",
                    "read DF",        "read 85",        "read B5",        "read B7",     "read B2 24-24",
                    "write 8A 20-20", "write 8A 21-21", "cmd AA 00 C0",   "cmd AA 00 00"}),
        "")
        << Liste(s);
    EXPECT_EQ(s.back(), "cmd AA 00 00");
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(GET_PROGRAMMSTATUS(), 0);
    EXPECT_EQ(iInitialisierungErgebnis(), 0);
    EXPECT_EQ(GET_STEUERBYTE(1), 0);
    EXPECT_EQ(sim->WithCard([](devsim::Card& c) { return c.Control(0); }), 0);
    EXPECT_EQ(std::string(GET_GERAETEKENNUNG(0)), ident);
}

}  // namespace
