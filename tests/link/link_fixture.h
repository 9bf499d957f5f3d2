// Shared set-up of the link tests: a simulated card on a pseudo-terminal, reached over RS-232
// (TERV_COM7, parameter 53 = 7) or over the USB bridge (a pseudo bridge in TERV_USB_BRIDGES),
// and the link and program state back at their start values around every test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "devsim/server.h"
#include "devsim/testing.h"
#include "link/protocol.h"
#include "link/transport.h"
#include "platform/serial/usb_bridge.h"
#include "platform/util/clock.h"
#include "state/parameters.h"
#include "state/program_state.h"

enum class Weg { Rs232, Usb };

inline std::string WegName(const ::testing::TestParamInfo<Weg>& info) {
    return info.param == Weg::Usb ? "Usb" : "Rs232";
}

// The interface by its name in test output and test lists, not as raw bytes.
inline void PrintTo(Weg weg, std::ostream* os) {
    *os << (weg == Weg::Usb ? "Usb" : "Rs232");
}

class LinkTest : public ::testing::TestWithParam<Weg> {
  protected:
    static constexpr int kPort = 7;

    void SetUp() override {
        SetClockSpeed(1);
        ZustandZuruecksetzen();
        LinkZuruecksetzen();
        ASSERT_EQ(ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 1), 0);
    }

    void TearDown() override {
        SER_SCHNITTSTELLE(0);
        ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 0);
        SER_FORTSCHRITT_SETZEN(nullptr);
        SER_SET_FORTSCHRITT(0, nullptr);
        LinkZuruecksetzen();
        ZustandZuruecksetzen();
        env_.reset();
        sim.reset();
    }

    bool Usb() const { return GetParam() == Weg::Usb; }

    // Starts the card and points the link at it (closed until the test opens it), as a new
    // connection: the link learns the device at the port's path anew. A lenient card takes device
    // commands outside the transfer bracket.
    void Karte(devsim::ServeOptions options = {}) {
        sim.reset();
        vLeitungNeu();
        if (options.linkPath.empty()) options.linkPath = dir_.File("card");
        std::string error;
        sim = devsim::DevSim::Start(options, error);
        ASSERT_TRUE(sim) << error;
        if (Usb()) {
            env_.emplace("TERV_USB_BRIDGES", sim->BridgeEntry("SIM0001", "VL6 simulated"));
            SET_USB(1);
            USB_SET_GERAETENUMMER(PseudoNummer(sim->Path()));
        } else {
            env_.emplace("TERV_COM" + std::to_string(kPort), sim->Path());
            SET_USB(0);
        }
        ASSERT_EQ(iSetParamWert(53, 0, nullptr, kPort, 0.0), 0);
    }

    // Starts the card and opens the link as a transfer does.
    void Offen(devsim::ServeOptions options = {}) {
        Karte(std::move(options));
        ASSERT_EQ(SER_SCHNITTSTELLE(1), 0);
    }

    // The bridge number of the pseudo bridge at `path` (real bridges come first).
    static int PseudoNummer(const std::string& path) {
        std::uint32_t n = 0;
        SI_GetNumDevices(&n);
        for (std::uint32_t i = 0; i < n; ++i) {
            char name[SI_MAX_DEVICE_STRLEN];
            if (SI_GetProductString(i, name, SI_RETURN_LINK_NAME) == 0 && path == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    // How many times the card received byte `b`, once the count has reached `atLeast` (or 0.5 s
    // passed, and at least 2 s of real time, however fast the program clock runs): the card may log
    // a byte after the tool has already moved on, later still when its thread waits for a busy CPU.
    int Empfangen(int b, int atLeast = 0) {
        const auto end = std::chrono::steady_clock::now() +
                         std::max<std::chrono::nanoseconds>(ClockToReal(0.5), std::chrono::seconds(2));
        int n = Gezaehlt(b);
        while (n < atLeast && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            n = Gezaehlt(b);
        }
        return n;
    }

    int Gezaehlt(int b) {
        char line[16];
        std::snprintf(line, sizeof line, "rx %02X", b);
        int n = 0;
        for (const auto& t : sim->Trace())
            if (t.size() >= std::strlen(line) &&
                t.compare(t.size() - std::strlen(line), std::string::npos, line) == 0)
                ++n;
        return n;
    }

    // The code a read that timed out leaves: 1 over RS-232 (no link error), the bridge's time-out.
    int OhneAntwort() const { return Usb() ? SI_READ_TIMED_OUT : 1; }

    std::string Slot(int k) const { return Antwortpuffer[k]; }

    devsim::TempDir dir_;
    std::unique_ptr<devsim::DevSim> sim;
    std::optional<devsim::ScopedEnv> env_;
};

inline devsim::Fault Fehler(const char* desc) {
    devsim::Fault f;
    std::string error;
    EXPECT_TRUE(devsim::ParseFault(desc, f, error)) << error;
    return f;
}
