// The link's transports: link control, the link-free flag, the status rule, the bridge's
// selection and identification, and the removal handler against running transfers.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "link_fixture.h"
#include "platform/serial/rs232.h"
#include "platform/serial_fake_usb.h"

using Transport = LinkTest;
// Each Transport test runs twice, once over RS-232 and once over the bridge. Where the two give
// different results, the test itself branches on Usb().
INSTANTIATE_TEST_SUITE_P(Both, Transport, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

namespace {

// Opens the path a second time to see the speed the link has set, since termios settings belong to
// the terminal and not to one descriptor. If the open or tcgetattr fails the result stays 0, which
// equals neither B9600 nor B38400, so the comparison in the test fails.
speed_t Geschwindigkeit(const std::string& path) {
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for a carrier.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t{};
    speed_t s = 0;
    if (fd >= 0 && tcgetattr(fd, &t) == 0) s = cfgetospeed(&t);
    if (fd >= 0) ::close(fd);
    return s;
}

}  // namespace

TEST_P(Transport, DemoModeOpensNothingAndKeepsTheFlag) {
    Karte();
    SET_DEMO(1);
    // Both flag values are tried, because with one alone a mode that wrote that same value would
    // go unnoticed.
    for (int frei : {0, 1}) {
        bSchnittstelleFrei = frei;
        for (int mode = 0; mode <= 5; ++mode) EXPECT_EQ(SER_SCHNITTSTELLE(mode), 0) << mode;
        EXPECT_EQ(bSchnittstelleFrei.load(), frei);
    }
    // The zeros above could also come from a real open, so the port's own error code shows that
    // nothing was opened.
    EXPECT_EQ(GetInQLen(kPort), kRs232PortNotOpen);
    EXPECT_STREQ(USB_LINKNAME(), "");
}

TEST_P(Transport, LinkFreeFlagFollowsOpenAndClose) {
    Karte();
    EXPECT_EQ(bSchnittstelleFrei.load(), 0) << "clear at program start";
    ASSERT_EQ(SER_SCHNITTSTELLE(1), 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 0);
    EXPECT_EQ(SER_SCHNITTSTELLE(3), 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 0) << "a flush leaves it";
    EXPECT_EQ(SER_SCHNITTSTELLE(0), 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
    ASSERT_EQ(SER_SCHNITTSTELLE(2), 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 0);
    // Puts the flag back to 1, so that the 0 after the failed open below is a change and not a
    // leftover.
    SER_SCHNITTSTELLE(0);

    sim.reset();  // the device is gone: the open fails and still clears the flag
    EXPECT_NE(SER_SCHNITTSTELLE(1), 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 0);
    // Mode 0 sets the flag even though the open before it failed.
    SER_SCHNITTSTELLE(0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
}

TEST_P(Transport, OpenOnAnOpenLinkOnlyFlushes) {
    Offen();
    SER_SCHREIBE_BYTE(0xA2);  // its echo waits in the receive queue
    // Waits until the echo has really arrived. Without this the flush could meet an empty queue,
    // and the zero count below would prove nothing.
    ASSERT_GT(SER_WARTE_DATEN(2.0), 0);
    EXPECT_EQ(SER_SCHNITTSTELLE(1), 0);
    EXPECT_EQ(SER_DATEN_VORHANDEN(), 0);
    EXPECT_EQ(SER_BEFEHL(BEF_SCHLIESSEN), 0) << "still open";
}

// Goes from 9600 to 38400 with mode 4 and back with mode 2, with no mode 0 in between. The speed
// is read at the simulator's path over both transports.
TEST_P(Transport, FastReopenRunsAt38400Baud) {
    Offen();
    EXPECT_EQ(Geschwindigkeit(sim->Path()), B9600);
    EXPECT_EQ(SER_SCHNITTSTELLE(4), 0);
    EXPECT_EQ(Geschwindigkeit(sim->Path()), B38400);
    EXPECT_EQ(SER_SCHNITTSTELLE(2), 0);
    EXPECT_EQ(Geschwindigkeit(sim->Path()), B9600);
}

TEST_P(Transport, LineActivityOfAQuietLine) {
    Offen();
    EXPECT_EQ(SER_EMPFANG_AKTIV(), 0) << "over the bridge too: the open link is asked";
}

TEST_P(Transport, BlockWriteAndTerminatedRead) {
    Offen();
    sim->WithCard([](devsim::Card& c) {
        c.RegisterCommand(0x1B, "prompt", false,
                          [](devsim::Card& k, std::uint8_t, std::vector<devsim::Answer>& out) {
                              // The answer runs on past the terminator: of its 11 characters the
                              // read must deliver the 7 up to and including '>'.
                              k.Send("Loader>more", out);
                          });
        return 0;
    });
    int status = -1;
    EXPECT_EQ(SER_SCHREIBE_STRING("\x1B", 1, &status), 1);
    EXPECT_EQ(status, 0);
    char buffer[64] = {};
    const int n = SER_LESE_TERM(buffer, &status, '>', 50, 1);
    EXPECT_EQ(n, 7) << "the terminator counts";
    EXPECT_EQ(status, 0);
    // Built with an explicit length, so the comparison does not depend on a closing zero in the
    // buffer.
    EXPECT_EQ(std::string(buffer, 7), "Loader>");
}

// The read of an echo waits up to the time it is given, well beyond the transport's own wait for
// a byte (0.15 s, over the bridge five reads of 100 ms), and ends as soon as the byte is there.
TEST_P(Transport, ByteReadWaitsUpToItsTime) {
    struct Case {
        // Above 0 the echo is delayed by that many milliseconds, and at 0 no fault is set.
        int late;  // ms of program time; -1 no echo
        double bis;
        int byte;  // what the read gives
    } cases[] = {
        {700, 1.0, 0xA2},
        {-1, 1.0, -2},   // nothing: -1 over RS-232, 0 with the read's time-out over the bridge
        {0, 0.0, 0xA2},  // a time below the transport's own wait is that wait
    };
    for (const auto& c : cases) {
        devsim::ServeOptions o;
        if (c.late > 0) o.faults = {devsim::Fault{devsim::FaultKind::Late, c.late, -1}};
        if (c.late < 0) o.faults = {Fehler("no-echo")};
        Offen(o);
        // The clock starts before the write, so the echo's whole delay falls inside the measured
        // time. For 700 ms the duration must reach 0.7 s. Upper limits are not checked, so a slow
        // machine does not fail the test.
        const double start = Timer();
        ASSERT_EQ(SER_SCHREIBE_BYTE(0xA2), 1);
        const int b = SER_LESE_BYTE_BIS(c.bis);
        const double dauer = Timer() - start;
        // The sign of the expected byte chooses the branch; -2 is a mere marker and is not
        // compared with the result.
        if (c.byte >= 0) {
            EXPECT_EQ(b, c.byte) << c.late;
            EXPECT_EQ(SER_STATUS(), 0) << c.late;
            EXPECT_GE(dauer, c.late / 1000.0) << c.late;
        } else {
            EXPECT_EQ(b, Usb() ? 0 : -1);
            EXPECT_EQ(SER_STATUS(), Usb() ? SI_READ_TIMED_OUT : 0);
            EXPECT_GE(dauer, c.bis) << "waited its time";
        }
        // Closes the link and ends this simulator before the next round calls Offen with its own
        // faults.
        SER_SCHNITTSTELLE(0);
        sim.reset();
    }
}

TEST(TransportRs232, ANegativeStatusStopsByteTrafficUntilTheNextExchange) {
    devsim::TempDir dir;
    std::string error;
    auto sim = devsim::DevSim::Start({}, error);
    ASSERT_TRUE(sim) << error;
    // Must be set before the open below. Declared after the simulator, it is destroyed first, so
    // the variable does not outlive the path it names.
    devsim::ScopedEnv env("TERV_COM7", sim->Path());
    ZustandZuruecksetzen();
    LinkZuruecksetzen();
    iSetParamWert(53, 0, nullptr, 7, 0.0);
    ASSERT_EQ(SER_SCHNITTSTELLE(1), 0);
    // Plants the error by hand. Write, read and wait must then hand back this same code instead of
    // a result of their own.
    SER_STATUS_SETZEN(kRs232IoError);
    EXPECT_EQ(SER_SCHREIBE_BYTE(0xA2), kRs232IoError);
    EXPECT_EQ(SER_LESE_BYTE(), kRs232IoError);
    EXPECT_EQ(SER_WARTE_AUF_EMPFANG(), kRs232IoError);
    // The trace shows that the byte did not reach the card: the write was refused before sending,
    // not merely reported as failed.
    EXPECT_FALSE(sim->TraceHas("rx A2"));
    EXPECT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0) << "the exchange's time-out setting clears it";
    SER_SCHNITTSTELLE(0);
    LinkZuruecksetzen();
}

// ---- The bridge -------------------------------------------------------------------------------

class Bridges : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        LinkZuruecksetzen();
        // Comes after both resets, so that neither can undo it.
        SET_USB(1);
    }
    void TearDown() override { LinkZuruecksetzen(); }

    // Pseudo bridges on cards, each entry "serial|description|VID|PID".
    void Starten(std::initializer_list<std::string> entries) {
        std::string all;
        for (const auto& e : entries) {
            std::string error;
            sims.push_back(devsim::DevSim::Start({}, error));
            // A failed ASSERT leaves only this function; the calling test goes on.
            ASSERT_TRUE(sims.back()) << error;
            // Two entries give "path1|A1|Other|1234|5678;path2|B2|VL6|10c4|81c3": a semicolon
            // between bridges, with the simulator's path in front of each entry.
            all += (all.empty() ? "" : ";") + sims.back()->Path() + "|" + e;
        }
        env.emplace("TERV_USB_BRIDGES", all);
        std::uint32_t n = 0;
        SI_GetNumDevices(&n);
        // With one real and two pseudo bridges n is 3, so the first pseudo bridge has number 3 - 2
        // = 1. The casts keep the subtraction signed.
        erste = static_cast<int>(n) - static_cast<int>(sims.size());  // real bridges come first
    }

    std::vector<std::unique_ptr<devsim::DevSim>> sims;
    // Optional because its value is known only once the simulators run. Declared after them, it is
    // destroyed before them.
    std::optional<devsim::ScopedEnv> env;
    int erste = 0;
};

TEST_F(Bridges, CountingWithTheFilterTakesOnlyTheCardsBridges) {
    Starten({"A1|Other|1234|5678", "B2|VL6|10c4|81c3"});
    // The counts and the index below are absolute and hold only if the two pseudo bridges are
    // alone in the list.
    if (erste != 0) GTEST_SKIP() << "a real bridge is attached";
    int count = -1, last = -1;
    EXPECT_EQ(USB_GERAETE_ZAEHLEN(0, &count, &last), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(last, -1) << "untouched without the filter";
    EXPECT_EQ(USB_GERAETE_ZAEHLEN(1, &count, &last), 0);
    EXPECT_EQ(count, 1);
    // The index counts in the unfiltered list: the second entry is 1, though it is the only one
    // that passes the filter.
    EXPECT_EQ(last, 1);
    EXPECT_EQ(USB_GET_GERAETENUMMER(), 1);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
}

TEST_F(Bridges, IdentificationTexts) {
    Starten({"AB_-_12_-_X|VL6 Karte|10C4|81C3"});
    char serial[USB_TEXT_LAENGE], beschreibung[USB_TEXT_LAENGE], vid[USB_TEXT_LAENGE], pid[USB_TEXT_LAENGE],
        treiber[USB_TEXT_LAENGE], dll[USB_TEXT_LAENGE];
    EXPECT_EQ(USB_GERAETE_INFO(erste, serial, beschreibung, vid, pid, treiber, dll), 0);
    // The underscores of the entry come back as spaces.
    EXPECT_STREQ(serial, "AB - 12 - X");
    EXPECT_STREQ(beschreibung, "VL6 Karte");
    EXPECT_STREQ(vid, "10C4");
    EXPECT_STREQ(pid, "81C3");
    // Only the shape of the text is checked, seven characters with a dot in second place, so a new
    // number does not break the test.
    EXPECT_EQ(std::strlen(dll), 7u);
    EXPECT_EQ(dll[1], '.');
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
    EXPECT_EQ(USB_GET_GERAETENUMMER(), erste);

    // The single pseudo bridge is the last in the list, so this number lies beyond its end. The
    // call fails but still fills the text buffers with placeholders.
    EXPECT_NE(USB_GERAETE_INFO(erste + 5, serial, beschreibung, vid, pid, treiber, dll), 0);
    EXPECT_STREQ(serial, "No Device available");
    EXPECT_STREQ(beschreibung, "No Device available");
    EXPECT_STREQ(vid, "----");
    EXPECT_STREQ(pid, "----");
}

// A bridge that fails when it is emptied at the open is closed before it is opened anew: a chip
// keeps the old handle's claim, so the new open would fail, and the old handle would be lost.
TEST(TransportUsb, OpenAfterAFailedFlushClosesTheOldHandleFirst) {
    FakeUsb usb;
    usb.state->devices = {{"usb:2-1", 0x10C4, 0x81C3, "R1", "Real"}};
    usb.state->claimOnce = true;
    devsim::ScopedEnv env("TERV_USB_BRIDGES", std::nullopt);
    ZustandZuruecksetzen();
    LinkZuruecksetzen();
    SET_USB(1);
    std::uint32_t n = 0;
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    USB_SET_GERAETENUMMER(0);
    ASSERT_EQ(SER_SCHNITTSTELLE(1), 0);
    usb.state->bulkInError = LIBUSB_ERROR_IO;  // emptying the receive side at mode 1 fails
    // The read error is still set during this call, so the new open must succeed without a working
    // receive side.
    EXPECT_EQ(SER_SCHNITTSTELLE(1), 0) << "opened anew";
    // A handle left open by the second open would make this 2.
    EXPECT_EQ(usb.state->openLinks, 1);
    usb.state->bulkInError = 0;
    EXPECT_EQ(SER_SCHNITTSTELLE(0), 0);
    EXPECT_EQ(usb.state->openLinks, 0);
    LinkZuruecksetzen();
    ZustandZuruecksetzen();
}

// Opening the link for a transfer empties an open bridge as a request does: what reached the host
// is dropped there, and the bridge is purged (both sides) only where stale bytes showed up or a step
// before failed; a clean link costs no request to the bridge.
TEST(TransportUsb, OpenPurgesAnOpenBridgeOnlyWhereStaleBytesShowedUpOrAStepFailed) {
    FakeUsb usb;
    usb.state->devices = {{"usb:2-1", 0x10C4, 0x81C3, "R1", "Real"}};
    devsim::ScopedEnv env("TERV_USB_BRIDGES", std::nullopt);
    ZustandZuruecksetzen();
    LinkZuruecksetzen();
    // The speed-up outlives the test unless it is taken back, hence the reset to 1 at the end.
    SetClockSpeed(10);  // the failed read's time-outs
    SET_USB(1);
    std::uint32_t n = 0;
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    USB_SET_GERAETENUMMER(0);
    ASSERT_EQ(SER_SCHNITTSTELLE(1), 0);
    SER_ZEITLIMIT(1.0);
    // The cases share one open link and their order matters: "clean again" shows that the purge
    // after the failed read also settled the matter, so the next open sends no request.
    struct Fall {
        const char* name;
        // A plain function pointer takes only lambdas without captures, which is why the state is
        // passed in.
        void (*vorher)(FakeUsbState&);
        bool purge;
    } faelle[] = {
        {"clean", [](FakeUsbState&) {}, false},
        {"a stale byte",
         [](FakeUsbState& s) {
             std::lock_guard lock(s.mutex);
             // The byte is queued without a write before it, so it belongs to no exchange.
             s.incoming.push_back(0x55);
             s.arrived.notify_all();
         },
         true},
        {"a read that failed", [](FakeUsbState&) { SER_LESE_BYTE(); }, true},
        {"clean again", [](FakeUsbState&) {}, false},
    };
    for (const Fall& f : faelle) {
        f.vorher(*usb.state);
        {
            // Drops whatever requests the preparation caused, so that only those of the open are
            // compared. The inner block releases the mutex before the open, which works on the
            // same fake.
            std::lock_guard lock(usb.state->mutex);
            usb.state->requests.clear();
        }
        EXPECT_EQ(SER_SCHNITTSTELLE(1), 0) << f.name;
        std::lock_guard lock(usb.state->mutex);
        // The whole list is compared: exactly this one request where a purge is due, and none at
        // all otherwise.
        const std::vector<FakeRequest> purge = {{0x41, 0x12, 0x000F, 0, {}}};
        EXPECT_EQ(usb.state->requests, f.purge ? purge : std::vector<FakeRequest>()) << f.name;
        EXPECT_TRUE(usb.state->incoming.empty()) << f.name;
    }
    SER_SCHNITTSTELLE(0);
    SetClockSpeed(1);
    LinkZuruecksetzen();
    ZustandZuruecksetzen();
}

TEST(TransportUsb, WantedDevice) {
    struct Case {
        const char* text;
        int gesetzt;
    } cases[] = {
        {"no desired usb device", 0},
        {"No Desired USB Device", 0},
        {"VL6 Karte", 1},
        {"", 1},
    };
    // Asked before the first set call and without a reset, so it relies on earlier tests having
    // left no wanted device.
    EXPECT_EQ(USB_WUNSCHGERAET_GESETZT(), 0) << "none at start";
    for (const auto& c : cases) {
        USB_SET_WUNSCHGERAET(c.text);
        EXPECT_STREQ(USB_GET_WUNSCHGERAET(), c.text);
        EXPECT_EQ(USB_WUNSCHGERAET_GESETZT(), c.gesetzt) << c.text;
    }
    LinkZuruecksetzen();
}

// ---- Removal ----------------------------------------------------------------------------------

class Removal : public LinkTest {};
INSTANTIATE_TEST_SUITE_P(Bridge, Removal, ::testing::Values(Weg::Usb), WegName);

// The handler must ignore another name, an arrival and demo mode. Each is tried with the flag at
// 0, and only the last call, a removal with the matching name, may turn it to 1.
TEST_P(Removal, OnlyTheRemovalOfTheOpenBridgeClosesIt) {
    Offen();
    const std::string name = USB_LINKNAME();
    ASSERT_EQ(name, sim->Path());
    SER_SCHNITTSTELLE(0);
    // Mode 0 has just set the flag to 1, the same value the handler's close leaves, so it is
    // cleared to make that close visible.
    bSchnittstelleFrei = 0;  // as though a transfer were still running, but the lock is free

    USB_ENTFERNT_CALLBACK(0, "/dev/some-other-bridge");
    USB_ENTFERNT_CALLBACK(1, name.c_str());
    EXPECT_EQ(bSchnittstelleFrei.load(), 0) << "another device, and an arrival, change nothing";
    SET_DEMO(1);
    USB_ENTFERNT_CALLBACK(0, name.c_str());
    EXPECT_EQ(bSchnittstelleFrei.load(), 0) << "demo mode has no link";
    SET_DEMO(0);

    std::string upper = name;
    // The cast is needed because toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    USB_ENTFERNT_CALLBACK(0, upper.c_str());
    EXPECT_EQ(bSchnittstelleFrei.load(), 1) << "names compare without regard to case";
}

TEST_P(Removal, DuringATransferWaitsUntilTheTransferEnds) {
    Offen();
    // Atomic because the worker writes it while the test thread reads it.
    std::atomic<bool> fertig{false};
    std::thread worker([&] {
        USB_ENTFERNT_CALLBACK(0, USB_LINKNAME());
        fertig = true;
    });
    // Gives the worker time to enter the handler and wait for the link that Offen holds.
    Delay(0.1);
    // The checks up to the join are EXPECTs: a fatal one would leave the test with the thread
    // still joinable, and its destructor would end the program.
    EXPECT_FALSE(fertig.load()) << "the transfer holds the link";
    EXPECT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0) << "the bridge is still open";
    EXPECT_EQ(SER_BEFEHL(BEF_SCHLIESSEN), 0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 0);
    // Ends the transfer and lets the handler go on. It must come before the join, which would
    // otherwise wait for a worker that is itself waiting.
    SER_SCHNITTSTELLE(0);
    worker.join();
    EXPECT_TRUE(fertig.load());
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
    EXPECT_EQ(SER_SCHNITTSTELLE(1), 0) << "the next transfer opens the bridge anew";
    EXPECT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
}

// Through the notification's worker: the card's bridge path disappears.
TEST_P(Removal, UnpluggingTheOpenBridgeIsNoticedBetweenTransfers) {
    devsim::ServeOptions other;
    other.linkPath = dir_.File("other");
    std::string error;
    auto andere = devsim::DevSim::Start(other, error);
    ASSERT_TRUE(andere) << error;
    Karte();
    env_.reset();
    env_.emplace("TERV_USB_BRIDGES",
                 sim->BridgeEntry("S1", "Card") + ";" + andere->BridgeEntry("S2", "Other"));
    // The number is looked up by path, since the list now holds two pseudo bridges.
    USB_SET_GERAETENUMMER(PseudoNummer(sim->Path()));
    ASSERT_EQ(SER_SCHNITTSTELLE(5), 0);
    ASSERT_EQ(SER_SCHNITTSTELLE(1), 0);
    ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    SER_SCHNITTSTELLE(0);
    bSchnittstelleFrei = 0;  // so the handler's close shows

    // The other bridge goes first, as the counter-check: the wait gives the notification time to
    // arrive, and the flag must stay 0.
    andere->Vanish();
    Delay(0.6);
    EXPECT_EQ(bSchnittstelleFrei.load(), 0) << "another bridge went";

    sim->Vanish();
    // Polls for at most 3 s and stops as soon as the flag is set; if time runs out, the check
    // after the loop fails.
    double end = Timer() + 3.0;
    while (bSchnittstelleFrei.load() == 0 && Timer() < end) Delay(0.01);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
}
