// The main-menu rules as one table over device states and ids: which entries exist for a device and
// which are dimmed in a connection, device and window state.
#include "ui/menu_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/modeless.h"

namespace {

// A device and the program's state around it.
struct Zustand {
    char bus = 'A';
    int karte = 0;        // card-type digit; the controller flag follows it
    int familie2 = 0;     // device family two
    int statusbytes = 1;  // the device delivers status bytes
    int online = 0;
    int status1 = 0;             // status byte 1 (bit 0: 'Disable')
    int steuer1 = 0;             // control byte 1 (bit 0 Local Control, bit 1 enable)
    int p41 = 0;                 // controller mode
    int p901 = 0;                // set-up mode
    int fenster = 0;             // an open modeless window of this kind, 0 none
    std::function<void()> mehr;  // further flags
};

void Herstellen(const Zustand& z) {
    ZustandZuruecksetzen();
    vFensterListeZuruecksetzen();
    vSetMenueAktualisieren(nullptr);
    char ident[] = "011101014A02100H";
    ident[9] = z.bus;
    ident[10] = static_cast<char>('0' + z.karte);
    SET_GERAETEKENNUNG(ident);
    SET_REGLER(z.karte);
    SET_VL6_FAMILIE(z.familie2);
    SET_STATUS_VERFUEGBAR(z.statusbytes);
    SET_STATUSBYTE(1, z.status1);
    SET_STEUERBYTE(1, z.steuer1);
    SET_ONLINE(z.online);
    iSetParamWert(41, 0, nullptr, z.p41, 0.0);
    iSetParamWert(901, 0, nullptr, z.p901, 0.0);
    if (z.mehr) z.mehr();
    if (z.fenster) iFensterAnmelden(z.fenster, 1);
}

struct Erwartung {
    int id;
    int vorhanden;
    int gesperrt;
};

struct Fall {
    std::string name;
    Zustand zustand;
    std::vector<Erwartung> erwartet;
};

constexpr int DIS = 0x01;
constexpr int LC = 0x01;
constexpr int EN = 0x02;

std::vector<Fall> Faelle() {
    std::vector<Fall> f;
    // Entries without a row exist and are never dimmed, whatever the state.
    {
        Zustand z;
        z.fenster = 39;
        std::vector<Erwartung> e;
        for (int id : {0, 1, 9, 13, 15, 33, 36, 38, 44, 52, 58, 66, 68, 71, 72, 1000, -1, -58})
            e.push_back({id, 1, 0});
        f.push_back({"ids without a row", z, e});
    }
    {
        Zustand z;
        z.familie2 = 1;
        f.push_back(
            {"family two: step by step, no index", z, {{65, 1, 0}, {64, 0, 0}, {62, 1, 0}, {63, 1, 0}}});
        z.familie2 = 0;
        f.push_back({"family one: index, no step by step", z, {{65, 0, 0}, {64, 1, 0}}});
    }
    {
        // Without status bytes: no Local Control and enable; valve actuation and factory settings
        // need ON-Line and no modeless window only.
        Zustand z;
        z.statusbytes = 0;
        z.online = 1;
        f.push_back({"no status bytes, ON-Line", z, {{45, 0, 1}, {46, 0, 1}, {42, 1, 0}, {34, 1, 0}}});
        z.online = 0;
        f.push_back({"no status bytes, OFF-Line", z, {{42, 1, 1}, {34, 1, 1}}});
        z.online = 1;
        z.fenster = 32;
        f.push_back({"no status bytes, command window", z, {{42, 1, 1}, {34, 1, 1}}});
    }
    {
        // With status bytes: valve actuation needs ON-Line, Local Control and the enable; factory
        // settings need ON-Line and the 'Disable' state.
        Zustand z;
        z.online = 1;
        z.steuer1 = LC | EN;
        z.status1 = DIS;
        f.push_back(
            {"status bytes, all granted", z, {{42, 1, 0}, {34, 1, 0}, {45, 1, 0}, {46, 1, 0}, {41, 0, 0}}});
        z.steuer1 = LC;
        z.status1 = 0;
        f.push_back(
            {"status bytes, no enable, not disabled", z, {{42, 1, 1}, {34, 1, 1}, {45, 1, 1}, {46, 1, 0}}});
        z.steuer1 = EN;
        f.push_back({"status bytes, enable without Local Control", z, {{42, 1, 1}, {46, 1, 1}}});
        z.online = 0;
        z.steuer1 = LC | EN;
        z.status1 = DIS;
        f.push_back({"status bytes, OFF-Line", z, {{42, 1, 1}, {34, 1, 1}, {45, 1, 1}, {46, 1, 1}}});
    }
    {
        // A command window leaves recording, live data, ADC scaling and Beenden (16: the main
        // window's close box does the same) free; an analysis window not.
        Zustand z;
        z.online = 1;
        z.mehr = [] {
            SET_ADC_SKALIERUNG(1);
            SET_SIGNALAUFZEICHNUNG(1);
        };
        z.fenster = 33;
        f.push_back(
            {"command window open",
             z,
             {{57, 1, 0}, {56, 1, 0}, {35, 1, 0}, {16, 1, 0}, {3, 1, 1}, {5, 1, 1}, {59, 1, 1}, {20, 1, 1}}});
        z.fenster = 40;
        f.push_back({"live data open", z, {{57, 1, 1}, {56, 1, 1}, {35, 1, 1}, {16, 1, 1}, {5, 1, 1}}});
        z.fenster = 0;
        f.push_back({"no window", z, {{57, 1, 0}, {56, 1, 0}, {35, 1, 0}, {5, 1, 0}, {59, 1, 0}, {3, 1, 1}}});
        z.online = 0;
        f.push_back({"no window, OFF-Line",
                     z,
                     {{56, 1, 1}, {35, 1, 1}, {59, 1, 1}, {12, 1, 1}, {67, 1, 1}, {3, 1, 0}, {14, 1, 0}}});
    }
    {
        // Set-up mode active: Position and Druck stay free even with a modeless window; Aktiv is dimmed.
        Zustand z;
        z.karte = 2;
        z.p41 = -10;
        z.p901 = 1;
        z.online = 1;
        z.status1 = DIS;
        z.fenster = 34;
        f.push_back({"set-up mode with a window", z, {{50, 1, 0}, {53, 1, 0}, {54, 1, 0}, {51, 1, 1}}});
        z.fenster = 0;
        z.p901 = 0;
        f.push_back({"set-up mode off", z, {{53, 1, 1}, {54, 1, 1}, {51, 1, 0}}});
    }
    {
        // Manual-operation parameters: family two with parameter 601 on card type 0; never dimmed.
        Zustand z;
        z.familie2 = 1;
        z.fenster = 39;
        z.mehr = [] { SET_FEATURE_57(1); };
        f.push_back({"manual-operation parameters", z, {{31, 1, 0}}});
        z.mehr = nullptr;
        f.push_back({"parameter 601 not on card type 0", z, {{31, 0, 0}}});
        z.familie2 = 0;
        z.mehr = [] { SET_FEATURE_57(1); };
        f.push_back({"family one has no manual-operation parameters", z, {{31, 0, 0}}});
    }
    {
        // Controller mode -9 on an enhanced controller.
        Zustand z;
        z.karte = 2;
        z.p41 = -9;
        z.online = 1;
        z.steuer1 = LC | EN;
        f.push_back({"controller mode -9", z, {{28, 1, 0}, {43, 1, 1}, {50, 1, 0}, {51, 1, 1}}});
        z.p41 = 4;
        f.push_back({"controller mode 4: manual control free", z, {{43, 1, 0}, {50, 0, 0}}});
        z.fenster = 32;
        z.p41 = -9;
        f.push_back({"controller mode -9 with a window", z, {{28, 1, 1}}});
    }
    {
        // The operating-mode rule in its order.
        Zustand z;
        z.karte = 1;
        z.p41 = 4;  // controller kind 1
        z.online = 1;
        z.mehr = [] { SET_FEATURE_42(1); };
        f.push_back({"operating mode: capability", z, {{28, 1, 0}}});
        z.mehr = nullptr;
        f.push_back({"operating mode: ON-Line, not disabled", z, {{28, 1, 1}}});
        z.p41 = 0;  // controller kind 0
        f.push_back({"operating mode: ON-Line, not disabled, kind 0", z, {{28, 1, 1}}});
        z.status1 = DIS;
        f.push_back({"operating mode: disabled, kind 0", z, {{28, 1, 0}}});
        z.p41 = 4;
        f.push_back({"operating mode: disabled, kind 1", z, {{28, 1, 1}}});
        z.online = 0;
        z.status1 = 0;
        f.push_back({"operating mode: OFF-Line, kind 1", z, {{28, 1, 1}}});
        z.p41 = 0;
        f.push_back({"operating mode: OFF-Line, kind 0", z, {{28, 1, 0}}});
        z.karte = 0;
        z.p41 = 4;
        z.online = 1;
        f.push_back({"operating mode: amplifier", z, {{28, 1, 0}}});
        z.karte = 1;
        z.familie2 = 1;
        z.mehr = [] { SET_FEATURE_42(1); };
        f.push_back({"operating mode: the capability does not count on family two", z, {{28, 1, 1}}});
    }
    {
        // An amplifier: Rampen free in every connection state; no controller items.
        Zustand z;
        for (int on : {0, 1}) {
            z.online = on;
            f.push_back(
                {"amplifier",
                 z,
                 {{22, 1, 0}, {23, 0, 1}, {24, 0, 1}, {25, 0, 1}, {27, 0, 0}, {30, 0, 0}, {43, 0, 1}}});
        }
        z.karte = 1;
        z.p41 = 4;
        f.push_back({"controller, kind 1", z, {{22, 1, 1}, {23, 1, 0}, {24, 1, 0}, {25, 1, 0}, {27, 1, 0}}});
        z.p41 = 1;
        f.push_back({"controller, kind 0", z, {{22, 1, 0}, {23, 1, 1}, {24, 1, 1}, {25, 1, 1}}});
        z.fenster = 40;
        z.status1 = DIS;
        f.push_back({"controller type and scaling dimmed only by a window", z, {{27, 1, 1}, {29, 1, 1}}});
        z.online = 0;
        z.fenster = 0;
        z.status1 = 0;
        f.push_back({"controller type and scaling OFF-Line", z, {{27, 1, 0}, {29, 1, 0}}});
    }
    {
        // Fieldbus letters.
        Zustand z;
        for (char bus : {'A', 'D', '0', '\0'}) {
            z.bus = bus;
            f.push_back({std::string("fieldbus letter ") + bus, z, {{47, 1, 0}, {48, 1, 0}, {49, 0, 0}}});
        }
        for (char bus : {'B', 'C'}) {
            z.bus = bus;
            f.push_back({std::string("fieldbus letter ") + bus, z, {{47, 1, 0}, {48, 1, 0}, {49, 1, 0}}});
        }
    }
    {
        // Capability-bound entries.
        Zustand z;
        f.push_back({"no capabilities",
                     z,
                     {{11, 0, 0},
                      {17, 0, 0},
                      {18, 0, 0},
                      {21, 0, 1},
                      {35, 0, 1},
                      {41, 0, 1},
                      {57, 0, 0},
                      {60, 0, 0}}});
        z.mehr = [] {
            SET_KL_OPTIMIERUNG(1);
            SET_PROFILGENERATOR(1);
            SET_WIRKUNGSGRAD_2(1);
            SET_SOLLWERTVORGABE(1);
            SET_TEMPERATUR(1);
            SET_SIGNALAUFZEICHNUNG(1);
        };
        z.karte = 1;
        z.p41 = -4;
        f.push_back({"capabilities",
                     z,
                     {{11, 1, 0}, {17, 1, 0}, {18, 1, 0}, {21, 1, 0}, {41, 1, 1}, {57, 1, 0}, {60, 1, 0}}});
        z.p41 = -3;
        f.push_back({"efficiency without its mode", z, {{21, 1, 1}}});
        z.mehr = nullptr;
        z.karte = 2;
        f.push_back(
            {"card type 2 has the profile menu", z, {{17, 1, 0}, {18, 1, 0}, {30, 1, 0}, {43, 1, 1}}});
    }
    {
        // Datei-Info needs a data set with a file.
        Zustand z;
        f.push_back({"no file", z, {{8, 1, 1}}});
        z.mehr = [] { SET_DATEI_ZUGEORDNET(1); };
        f.push_back({"with a file", z, {{8, 1, 0}}});
    }
    return f;
}

TEST(MenuRules, AnswerPerDeviceStateAndId) {
    for (const Fall& fall : Faelle()) {
        Herstellen(fall.zustand);
        for (const Erwartung& e : fall.erwartet) {
            EXPECT_EQ(iMenuPunktVorhanden(e.id), e.vorhanden) << fall.name << ", id " << e.id;
            EXPECT_EQ(iMenuPunktGesperrt(e.id), e.gesperrt) << fall.name << ", id " << e.id;
        }
    }
    ZustandZuruecksetzen();
    vFensterListeZuruecksetzen();
}

TEST(MenuRules, RefreshListHoldsEveryMenuAndItemOnceInItsOrder) {
    const std::array<int, 58> erwartet{2,  3,  4,  5,  6,  7,  8,  10, 12, 14, 16, 11, 17, 18, 19,
                                       20, 22, 23, 24, 25, 21, 26, 27, 28, 29, 32, 34, 37, 39, 30,
                                       31, 35, 40, 42, 45, 46, 43, 41, 47, 48, 49, 50, 51, 53, 54,
                                       55, 56, 57, 59, 60, 61, 62, 63, 64, 67, 70, 69, 65};
    EXPECT_EQ(MenuePunktNummern, erwartet);
}

}  // namespace
