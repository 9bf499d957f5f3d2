// The link over the bridge chip on the modelled full-speed bus (serial_usb_bus_model.h): the chip
// code a real bridge runs, with the bus's frames and the card's paced line behind it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "devsim/faults.h"
#include "devsim/server.h"
#include "link/protocol.h"
#include "link/transport.h"
#include "platform/util/clock.h"
#include "serial_usb_bus_model.h"
#include "state/program_state.h"

namespace {

// A paced card on the modelled bus, the link open on it.
struct AmBus {
    explicit AmBus(bool lenient = false) {
        unsetenv("TERV_USB_BRIDGES");
        std::string error;
        devsim::ServeOptions options;
        options.card.lenient = lenient;  // takes a group write outside the transfer bracket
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

// The first value of a group read of D5h up to its text: the group code, F1h and the position
// echoed, F0h written and the value text read whole. The card is then inside the exchange and
// awaits F1h or F2h. True when the text came.
bool ErsterWert(std::string* text) {
    if (SER_TEXT_TRANSFER(0xD5, 0, Antwortpuffer) != 0 ||
        SER_TEXT_TRANSFER(RAHMEN_DATEN, 0, Antwortpuffer) != 0 ||
        SER_TEXT_TRANSFER(0x20, 0, Antwortpuffer) != 0 || SER_SCHREIBE_BYTE(RAHMEN_SENDEN) != 1 ||
        SER_WARTE_DATEN(1.0) <= 0)
        return false;
    char puffer[ANTWORT_SLOTGROESSE] = {};
    if (SER_LESE_TEXT(puffer, ANTWORT_ZEICHEN, 0x00, 1) <= 0) return false;
    *text = puffer;
    return true;
}

// Per byte and per value text the link asks the bus only for the request and its answer: a clean
// exchange costs no purge, neither before a byte nor after a text.
TEST(UsbBusLink, ACleanExchangeCostsNoPurge) {
    struct Fall {
        const char* name;
        long bulkOuts;  // each request's bulk-out
        bool (*austausch)();
    } faelle[] = {
        {"group read", 1 + 4 * 3 + 1,
         [] {
             return SER_LESE_GRUPPE(0xD5, 0x20, 4, Antwortpuffer, nullptr) == 0 &&
                    std::string(Antwortpuffer[1]) == "10" && std::string(Antwortpuffer[4]) == "13";
         }},
        {"group write", 1 + 4 * 4 + 1,
         [] {
             ANTWORTPUFFER_FUELLEN(Antwortpuffer, 2);
             for (int k = 0; k < 4; ++k)
                 std::snprintf(Antwortpuffer[1 + k], ANTWORT_SLOTGROESSE, "%d", 20 + k);
             return SER_SCHREIBE_GRUPPE(0xC5, 0x20, 4, Antwortpuffer) == 0;
         }},
        {"status bytes", 1 + 2 + 1,
         [] {
             unsigned char status[2] = {};
             return SER_LESE_BYTES(BEF_STATUS, status, 2) == 0;
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        AmBus b(true);
        ASSERT_TRUE(b.ok);
        for (int k = 0; k < 4; ++k) b.sim->SetValue(0xD5, 0x20 + k, std::to_string(10 + k));
        const UsbBusCounts vorher = b.bus->chip->Counts();
        ASSERT_TRUE(f.austausch());
        const UsbBusCounts nachher = b.bus->chip->Counts();
        EXPECT_EQ(nachher.purges - vorher.purges, 0);
        EXPECT_EQ(nachher.controls - vorher.controls, 0);
        EXPECT_EQ(nachher.bulkOuts - vorher.bulkOuts, f.bulkOuts);
    }
}

// A stray byte that reaches the bridge between two exchanges, equal to the echo that the next
// request awaits, never passes for that echo: the request to a card that stays silent fails, and
// one to a card that answers takes the card's own echo. The bridge is purged before the request,
// once: stale bytes showed up. So after an echo (A2h, then A3h) as after a value text (the first
// value of a group read, then the F1h of the next). The byte arrives some frames before the request
// (a byte that reaches the chip in the very frame of the request is on the bus with it).
TEST(UsbBusLink, StrayByteBetweenExchangesIsNoEcho) {
    struct Fall {
        double abstand;  // program seconds from the stray byte to the request
        bool stumm;      // the card does not answer the request
        bool nachText;   // the first exchange ends with a value text, else with an echo
    };
    for (const Fall f : {Fall{0.003, true, false}, Fall{0.010, true, false}, Fall{0.100, true, false},
                         Fall{0.003, false, false}, Fall{0.100, false, false}, Fall{0.003, true, true},
                         Fall{0.100, true, true}, Fall{0.003, false, true}, Fall{0.100, false, true}}) {
        SCOPED_TRACE("gap " + std::to_string(f.abstand) + (f.stumm ? " silent" : " answering") +
                     (f.nachText ? " after a text" : " after an echo"));
        AmBus b;
        ASSERT_TRUE(b.ok);
        b.sim->SetValue(0xD5, 0x20, "250");
        std::string text;
        if (f.nachText) {
            ASSERT_TRUE(ErsterWert(&text));
            EXPECT_EQ(text, "250");
        } else {
            ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
        }
        const int anfrage = f.nachText ? RAHMEN_DATEN : BEF_SCHLIESSEN;
        if (f.stumm) b.sim->SetFaults({devsim::Fault(devsim::FaultKind::Silent)});
        const auto empfangen = [&] {
            return b.sim->WithCard([](devsim::Card& c) { return c.CommandCount(BEF_SCHLIESSEN); });
        };
        const int vorher = empfangen();
        const long purges = b.bus->chip->Counts().purges;
        b.bus->chip->Inject(static_cast<std::uint8_t>(anfrage));
        ShortDelay(f.abstand);
        const int r = f.nachText ? SER_TEXT_TRANSFER(anfrage, 0, Antwortpuffer) : SER_BEFEHL(anfrage);
        // Stale bytes showed up: the bridge is purged before the request (and before each further
        // try of a command that a silent card does not echo).
        const long gepurgt = b.bus->chip->Counts().purges - purges;
        if (f.stumm) {
            EXPECT_NE(r, 0);
            EXPECT_GE(gepurgt, 1);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(gepurgt, 1);
            if (!f.nachText) {
                EXPECT_EQ(empfangen(), vorher + 1);
            }
            // The card's own echo was taken, not left behind for the next request.
            EXPECT_EQ(SER_EMPFANGSPUFFER_LAENGE(), 0);
        }
        b.sim->SetFaults({});
    }
}

// After a step that failed, the answer it waited for may still reach the bridge: the next request
// purges the bridge before its byte goes out, once, and the exchanges after it go without a purge.
// So after a byte's echo that never came as after a value text that never came.
TEST(UsbBusLink, AFailedStepPurgesTheBridgeBeforeTheNextRequest) {
    for (const char* fehler : {"silent:code=A2", "silent:code=D5,value=1"}) {
        SCOPED_TRACE(fehler);
        AmBus b;
        ASSERT_TRUE(b.ok);
        devsim::Fault f;
        std::string error;
        ASSERT_TRUE(devsim::ParseFault(fehler, f, error)) << error;
        b.sim->SetFaults({f});
        if (std::string(fehler).find("D5") != std::string::npos)
            ASSERT_NE(SER_LESE_GRUPPE(0xD5, 0x20, 1, Antwortpuffer, nullptr), 0);
        else
            ASSERT_NE(SER_BEFEHL(BEF_OEFFNEN), 0);
        b.sim->SetFaults({});
        const long vorher = b.bus->chip->Counts().purges;
        EXPECT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
        EXPECT_EQ(b.bus->chip->Counts().purges, vorher + 1);
        EXPECT_EQ(SER_BEFEHL(BEF_SCHLIESSEN), 0);
        EXPECT_EQ(b.bus->chip->Counts().purges, vorher + 1);
    }
}

}  // namespace
