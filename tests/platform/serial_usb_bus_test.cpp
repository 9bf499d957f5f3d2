// The link over the bridge chip on the modelled full-speed bus (serial_usb_bus_model.h): the chip
// code a real bridge runs, with the bus's frames and the card's paced line behind it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "devsim/server.h"
#include "link/protocol.h"
#include "link/transport.h"
#include "platform/util/clock.h"
#include "serial_usb_bus_model.h"
#include "state/program_state.h"

namespace {

// A paced card on the modelled bus, the link open on it.
struct AmBus {
    AmBus() {
        unsetenv("TERV_USB_BRIDGES");
        std::string error;
        devsim::ServeOptions options;
        options.pace = true;
        options.hurry = 50;  // the time-outs of a card that stays silent pass quickly
        sim = devsim::DevSim::Start(options, error);
        if (!sim) {
            ADD_FAILURE() << error;
            return;
        }
        bus = std::make_unique<UsbBusModel>(sim->Path());
        ZustandZuruecksetzen();
        LinkZuruecksetzen();
        std::uint32_t n = 0;
        SI_GetNumDevices(&n);
        USB_SET_GERAETENUMMER(0);
        SET_USB(1);
        ok = n == 1 && bus->chip->Ok() && SER_SCHNITTSTELLE(1) == 0 &&
             ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 1) == 0;
    }
    ~AmBus() {
        SER_SCHNITTSTELLE(0);
        ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 0);
        LinkZuruecksetzen();
        SET_USB(0);
    }
    std::unique_ptr<devsim::DevSim> sim;
    std::unique_ptr<UsbBusModel> bus;
    bool ok = false;
};

// Per byte and per value text the link asks the bus only for the request and its answer: a clean
// exchange costs no purge, neither before a byte nor after a text.
TEST(UsbBusLink, ACleanGroupReadCostsNoPurge) {
    AmBus b;
    ASSERT_TRUE(b.ok);
    for (int k = 0; k < 4; ++k) b.sim->SetValue(0xD5, 0x20 + k, std::to_string(10 + k));
    const UsbBusCounts vorher = b.bus->chip->Counts();
    ASSERT_EQ(SER_LESE_GRUPPE(0xD5, 0x20, 4, Antwortpuffer, nullptr), 0);
    const UsbBusCounts nachher = b.bus->chip->Counts();
    for (int k = 0; k < 4; ++k) EXPECT_STREQ(Antwortpuffer[1 + k], std::to_string(10 + k).c_str());
    EXPECT_EQ(nachher.purges - vorher.purges, 0);
    EXPECT_EQ(nachher.controls - vorher.controls, 0);
    // D5, F1 pos F0 per value, F2: one bulk-out each.
    EXPECT_EQ(nachher.bulkOuts - vorher.bulkOuts, 1 + 4 * 3 + 1);
}

// A stray byte that reaches the bridge between two exchanges, equal to the echo that the next
// request awaits, never passes for that echo: the command to a card that stays silent fails, and
// one to a card that answers takes the card's own echo. The byte arrives some frames before the
// request (a byte that reaches the chip in the very frame of the request is on the bus with it).
TEST(UsbBusLink, StrayByteBetweenExchangesIsNoEcho) {
    struct Fall {
        double abstand;  // program seconds from the stray byte to the request
        bool stumm;      // the card does not answer the request
    };
    for (const Fall f :
         {Fall{0.003, true}, Fall{0.010, true}, Fall{0.100, true}, Fall{0.003, false}, Fall{0.100, false}}) {
        SCOPED_TRACE("gap " + std::to_string(f.abstand) + (f.stumm ? " silent" : " answering"));
        AmBus b;
        ASSERT_TRUE(b.ok);
        ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);  // the first exchange
        if (f.stumm) b.sim->SetFaults({devsim::Fault(devsim::FaultKind::Silent)});
        const long vorher = b.sim->WithCard([](devsim::Card& c) { return c.CommandCount(BEF_SCHLIESSEN); });
        b.bus->chip->Inject(BEF_SCHLIESSEN);
        ShortDelay(f.abstand);
        const int r = SER_BEFEHL(BEF_SCHLIESSEN);  // the second
        if (f.stumm) {
            EXPECT_NE(r, 0);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(b.sim->WithCard([](devsim::Card& c) { return c.CommandCount(BEF_SCHLIESSEN); }),
                      vorher + 1);
            // The card's own echo was taken, not left behind for the next request.
            EXPECT_EQ(SER_EMPFANGSPUFFER_LAENGE(), 0);
        }
        b.sim->SetFaults({});
    }
}

// After a step that failed, the answer it waited for may still reach the bridge: the next request
// purges the bridge before its byte goes out, once, and the exchanges after it go without a purge.
TEST(UsbBusLink, AFailedStepPurgesTheBridgeBeforeTheNextRequest) {
    AmBus b;
    ASSERT_TRUE(b.ok);
    b.sim->SetFaults({devsim::Fault(devsim::FaultKind::Silent)});
    ASSERT_NE(SER_BEFEHL(BEF_OEFFNEN), 0);
    b.sim->SetFaults({});
    const long vorher = b.bus->chip->Counts().purges;
    EXPECT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    EXPECT_EQ(b.bus->chip->Counts().purges, vorher + 1);
    EXPECT_EQ(SER_BEFEHL(BEF_SCHLIESSEN), 0);
    EXPECT_EQ(b.bus->chip->Counts().purges, vorher + 1);
}

}  // namespace
