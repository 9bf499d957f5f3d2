// A port that cannot be opened says why: the USB bridge held by another program (a second
// instance of this one holds it the same way) in the device search, and the reason (held
// elsewhere, gone, no permission) when the firmware download cannot open the port at its start.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>

#include "link/comm_errors.h"
#include "link/firmware_download.h"
#include "link/search.h"
#include "link2_fixture.h"
#include "platform/serial_fake_usb.h"

namespace {

// Holds the card's line as another program does (open and an exclusive lock), until destroyed.
class Halter {
  public:
    explicit Halter(const std::string& pfad) : fd_(::open(pfad.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        EXPECT_GE(fd_, 0) << pfad;
        if (fd_ >= 0) {
            EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0);
        }
    }
    ~Halter() {
        if (fd_ >= 0) ::close(fd_);
    }
    Halter(const Halter&) = delete;
    Halter& operator=(const Halter&) = delete;

  private:
    int fd_;
};

}  // namespace

using PortOpenFailure = Link2Test;
INSTANTIATE_TEST_SUITE_P(Both, PortOpenFailure, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);
// The cases of the bridge alone (the COM port's search is PortInUse's).
using BridgeOpenFailure = Link2Test;
INSTANTIATE_TEST_SUITE_P(Usb, BridgeOpenFailure, ::testing::Values(Weg::Usb), WegName);

// Another program holds the bridge: the search says so, even one without messages, and finds the
// card once the bridge is free.
TEST_P(BridgeOpenFailure, TheSearchSaysTheBridgeIsHeldByAnotherProgram) {
    Geraet(devsim::Family::Vl6, 0);
    {
        Halter halter(sim->Path());
        EXPECT_EQ(GERAET_SUCHEN(0, 0), 1);
        ASSERT_EQ(boxen->Meldungen().size(), 1u);
        EXPECT_EQ(boxen->Meldungen()[0].text,
                  "Serial port cannot be opened\nUSB bridge SIM0001 (" + sim->Path() + "): in use by another program");
        EXPECT_EQ(boxen->Meldungen()[0].titel, " Error");
    }
    EXPECT_EQ(GERAET_SUCHEN(0, 0), 0);
    EXPECT_EQ(boxen->MitKnoepfen(), 1) << "nothing more is said once the bridge is free";
    // A bridge gone since is not held by anyone: a search without messages says nothing.
    sim->Vanish();
    boxen->Vergessen();
    EXPECT_EQ(GERAET_SUCHEN(0, 0), 1);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

// The firmware download that cannot open the port at its start names the port and the reason in
// the error box, and touches nothing.
TEST_P(PortOpenFailure, AFirmwareDownloadThatCannotOpenThePortSaysWhy) {
    const std::string datei = dir_.File("firmware.mhx");
    std::ofstream(datei, std::ios::binary) << "S00600004844521B\r\nS804000000FB\r\n";
    struct Fall {
        const char* was;
        std::function<void(std::unique_ptr<Halter>&)> vorher;
        std::string grund;  // the second line of the reason, after the port's name
    };
    const Fall faelle[] = {
        {"held by another program",
         [this](std::unique_ptr<Halter>& h) { h = std::make_unique<Halter>(sim->Path()); },
         "in use by another program"},
        {"gone", [this](std::unique_ptr<Halter>&) { sim->Vanish(); }, "No such file or directory"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Geraet(Usb() ? devsim::Family::Vl6 : devsim::Family::Qmr, 0);
        const std::string port = (Usb() ? "USB bridge SIM0001 (" : "COM7 (") + sim->Path() + "): ";
        std::unique_ptr<Halter> halter;
        f.vorher(halter);
        boxen->Vergessen();
        EXPECT_NE(SOFTWARE_DOWNLOAD(0, datei.c_str(), 1), 0);
        ASSERT_EQ(boxen->Meldungen().size(), 1u);
        EXPECT_EQ(boxen->Meldungen()[0].text,
                  "Program download not OK\n\nSerial port cannot be opened\n" + port + f.grund);
        EXPECT_EQ(boxen->Meldungen()[0].titel, " Error");
        EXPECT_EQ(bSchnittstelleFrei.load(), 1) << "the link is closed";
    }
}

// A bridge chip the user may not open (no device rule for it): the download says so.
TEST_P(BridgeOpenFailure, AFirmwareDownloadWithoutPermissionForTheBridgeSaysSo) {
    FakeUsb usb;
    usb.state->devices = {{"usb:2-1", 0x10C4, 0x81C3, "R1", "Real"}};
    usb.state->openError = EACCES;
    Geraet(devsim::Family::Vl6, 0);
    USB_SET_GERAETENUMMER(0);  // the chip: real bridges come first
    const std::string datei = dir_.File("firmware.mhx");
    std::ofstream(datei, std::ios::binary) << "S804000000FB\r\n";
    EXPECT_NE(SOFTWARE_DOWNLOAD(0, datei.c_str(), 0), 0);
    ASSERT_EQ(boxen->Meldungen().size(), 1u);
    EXPECT_EQ(boxen->Meldungen()[0].text,
              "Programm Download nicht OK\n\nSchnittstelle kann nicht geöffnet werden\n"
              "USB bridge R1 (usb:2-1): Permission denied");
    EXPECT_EQ(boxen->Meldungen()[0].titel, " Error") << "the error box, titled in the program's language";
}
