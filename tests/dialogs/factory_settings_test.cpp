// Loading the factory settings, storing them and clearing all parameters, driven by the scripted
// user against a simulated card that was read at start: the questions, the card-type check, the
// load with its re-reading, the password of the service items, and the state the card and the
// program are left in.
#include <fstream>
#include <ostream>

#include "app/ident.h"
#include "app/spine_fixture.h"
#include "devsim/special.h"
#include "dialogs/factory_settings.h"
#include "link/transfers.h"
#include "platform/gui/gui_internal.h"
#include "state/addressing.h"
#include "support/menu_pick_window.h"
#include "ui/password_dialog.h"

namespace {

// A parameter of the D-groups whose value the tests change on the card.
constexpr int kProbe = 111;
constexpr double kWerk = 250.0;  // its value in the factory set

class FactorySettings : public SpineTest {
  protected:
    void SetUp() override {
        SpineTest::SetUp();
        std::string hash;
        ASSERT_TRUE(bPasswortHash("Geheim", hash, HashKosten::Minimal));
        std::ofstream(dir_.File(PASSWORT_DATEI), std::ios::binary) << "sServicePasswort=" << hash << "\n";
        // The tests wait out the tool's time-outs for echoes the card withholds: those run fast.
        devsim::ServeOptions o;
        o.hurry = 10;
        Karte(devsim::Family::Vl6, 1, {}, o);
        Gelesen();
    }

    // Types the password into the password dialog once it is on top, or cancels it; `gehalten`: the
    // timer callbacks are held meanwhile.
    void Kennwort(const char* text, bool gehalten = false) {
        Im("key word", [text, gehalten](int panel) {
            EXPECT_EQ(gui::TimersSuspended(), gehalten);
            if (!text) {
                EXPECT_EQ(ScriptCommit(panel, ABBR_TASTE), 0);
                return;
            }
            EXPECT_EQ(ScriptSetValue(panel, KENNWORT, std::string(text)), 0);
            EXPECT_EQ(ScriptCommit(panel, OK_TASTE), 0);
        });
    }
    int Befehle(int code) {
        return sim->WithCard(
            [code](devsim::Card& c) { return c.CommandCount(static_cast<std::uint8_t>(code)); });
    }
    // The probe's key in the card memory.
    static std::pair<int, int> Stelle() {
        int gruppe = 0;
        const int position = iGetParamLeseBefehl(&gruppe, kProbe, 0);
        return {gruppe, position};
    }
    std::string KartenWert() {
        return sim->WithCard([](devsim::Card& c) { return c.Value(Stelle().first, Stelle().second); });
    }
    static std::string Draht() {
        char t[48];
        WertZuText(t, kProbe, 0);
        return t;
    }
    // Parameter-group values left in the card memory.
    int ParameterWerte() {
        return sim->WithCard([](devsim::Card& c) {
            int n = 0;
            for (const auto& [key, value] : c.Memory()) n += (key.first & 0xF0) == 0xD0 ? 1 : 0;
            return n;
        });
    }
    static int Dateiwahlen() {
        int n = 0;
        for (const auto& p : ScriptPopups()) n += p.kind == "file" ? 1 : 0;
        return n;
    }
    std::string Texte() {
        std::string t;
        for (const auto& k : boxen->Kaesten()) t += "[" + k.text + "] ";
        return t;
    }
};

// Each case runs against the card that the set-up read.
enum Weg {
    kFrage1Nein,
    kFrage1Return,
    kFrage1Escape,
    kDateiAbgebrochen,
    kAndererTyp,
    kErfolg,
    kKeinEcho,
    kStummBeimLesen,
    kOffline
};
struct LadeFall {
    const char* name;
    Weg weg;
    int a6;            // A6h received (-1: at least once)
    const char* text;  // the last box's text holds it ("" none beyond the questions)
    bool neu;          // a new default data set
    int online;
};
const LadeFall kLadeFaelle[] = {
    {"QuestionOneAnsweredNo", kFrage1Nein, 0, "", false, 1},
    // A stray Return or Escape at the question answers No.
    {"QuestionOneReturnAnswersNo", kFrage1Return, 0, "", false, 1},
    {"QuestionOneEscapeAnswersNo", kFrage1Escape, 0, "", false, 1},
    {"FileSelectionCancelled", kDateiAbgebrochen, 0, "", false, 1},
    {"CardOfAnotherCardType", kAndererTyp, 0, "does not correspond", false, 1},
    {"SuccessTheCardHoldsItsFactorySet", kErfolg, 1, "successfully loaded", false, 1},
    {"A6NotEchoed", kKeinEcho, -1, "probably programmed incorrectly", true, 1},
    {"CardStopsAnsweringInTheReReading", kStummBeimLesen, 1, "probably programmed incorrectly", true, 0},
    {"OffLineBeforeA6NothingSentDataSetKept", kOffline, 0, "was not successful", false, 0},
};

void PrintTo(const LadeFall& f, std::ostream* os) {
    *os << f.name;
}

class FactorySettingsLoad : public FactorySettings, public ::testing::WithParamInterface<LadeFall> {};

TEST_P(FactorySettingsLoad, AsksChecksTheCardTypeLoadsAndReadsAgain) {
    const LadeFall& f = GetParam();
    iSetParamWert(61, 0, nullptr, 1, 0.0);  // English
    // The card's factory set differs from its memory in the probe.
    double wert = 0;
    iGetParamWert(kProbe, 0, nullptr, nullptr, &wert);
    iSetParamWert(kProbe, 0, nullptr, 0, kWerk);
    const std::string werk = Draht();
    iSetParamWert(kProbe, 0, nullptr, 0, wert);
    const std::string alt = KartenWert();
    ASSERT_NE(werk, alt);
    sim->WithCard([&](devsim::Card& c) {
        devsim::Keep(c);
        c.Special().factory = c.Special().kept;
        c.Special().factory.plain[Stelle()] = werk;
    });

    if (f.weg == kFrage1Return) boxen->Taste(VAL_ENTER_VKEY, "overwritten");
    if (f.weg == kFrage1Escape) boxen->Taste(VAL_ESC_VKEY, "overwritten");
    if (f.weg != kFrage1Nein && f.weg != kFrage1Return && f.weg != kFrage1Escape)
        boxen->Antwort(TASTE_JA, "overwritten");
    if (f.weg == kDateiAbgebrochen) {
        boxen->Antwort(TASTE_JA, "save the data");
        ScriptAnswerPopup(0);
    }
    if (f.weg == kAndererTyp) {
        sim->WithCard([](devsim::Card& c) {
            c.SetValue(0xB2, 0x20, devsim::DefaultTypeText(devsim::Family::Vl6, 2));
            c.SetValue(0xB2, 0x23, devsim::DefaultIdent(devsim::Family::Vl6, 2));
        });
    }
    // The reading of the card asks to send the corrections of its characteristic correction.
    if (f.weg == kErfolg) boxen->Antwort(TASTE_JA, "characteristic correction");
    if (f.weg == kKeinEcho) Fehler("no-echo:code=A6");
    if (f.weg == kStummBeimLesen) {
        Fehler("silent:code=D0,onward");
        OfflineErlaubt();
    }
    if (f.weg == kOffline) {
        SET_ONLINE(0);
        OfflineErlaubt();
    }
    const int dateiwahlen = Dateiwahlen();
    vLadeWerkseinstellungen();

    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    // Only the save question's Yes opens the file selection.
    EXPECT_EQ(Dateiwahlen() - dateiwahlen, f.weg == kDateiAbgebrochen ? 1 : 0);
    if (f.a6 < 0) {
        EXPECT_GE(Befehle(0xA6), 1);
    } else {
        EXPECT_EQ(Befehle(0xA6), f.a6);
    }
    EXPECT_EQ(GET_ONLINE(), f.online);
    const auto m = boxen->Meldungen();
    ASSERT_FALSE(m.empty());
    const char* letzte = f.weg == kDateiAbgebrochen ? "save the data" : "overwritten";
    EXPECT_NE(m.back().text.find(*f.text ? f.text : letzte), std::string::npos) << Texte();
    if (f.weg == kErfolg) {
        double geladen = 0;
        iGetParamWert(kProbe, 0, nullptr, nullptr, &geladen);
        EXPECT_NEAR(geladen, kWerk, 1e-6);
        EXPECT_EQ(KartenWert(), werk);
        sim->WithCard([&](devsim::Card& c) { EXPECT_EQ(c.Special().kept.plain[Stelle()], werk); });
    } else if (f.neu) {
        EXPECT_EQ(std::string(GET_GERAETEKENNUNG(0)), pStandardKennung(1, 1));
        char name[64] = {};
        iGetParamText(643, 0, name, sizeof name);
        EXPECT_STREQ(name, "noname");
    } else {
        // The data set is the card's as read before.
        EXPECT_EQ(Draht(), alt);
        if (f.weg != kKeinEcho) {
            EXPECT_EQ(KartenWert(), alt);
        }
    }
    if (f.weg == kAndererTyp) {
        EXPECT_EQ(std::string(GET_GERAETEKENNUNG(0)), pStandardKennung(1, 1));
        EXPECT_EQ(GET_KARTENTYP(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(FactorySettings, FactorySettingsLoad, ::testing::ValuesIn(kLadeFaelle),
                         [](const ::testing::TestParamInfo<LadeFall>& info) {
                             return std::string(info.param.name);
                         });

struct SpeicherFall {
    const char* name;
    void (*funktion)();
    int befehl;
    const char* kennwort;
    bool fehler;
    const char* text;
};
const SpeicherFall kSpeicherFaelle[] = {
    {"StorePasswordCancelled", vSpeichereWerkseinstellungen, 0xA9, nullptr, false, nullptr},
    {"Store", vSpeichereWerkseinstellungen, 0xA9, "GEHEIM", false, "Werkseinstellungen speichern i.O."},
    {"StoreFails", vSpeichereWerkseinstellungen, 0xA9, "geheim", true,
     "Werkseinstellungen speichern nicht i.O."},
    {"BusStorePasswordCancelled", vSpeichereBusWerkseinstellungen, 0xAB, nullptr, false, nullptr},
    {"BusStore", vSpeichereBusWerkseinstellungen, 0xAB, "Geheim", false,
     "Bus-Werkseinstellungen speichern i.O."},
    {"BusStoreFails", vSpeichereBusWerkseinstellungen, 0xAB, "Geheim", true,
     "Bus-Werkseinstellungen speichern nicht i.O."},
};

void PrintTo(const SpeicherFall& f, std::ostream* os) {
    *os << f.name;
}

class FactorySettingsStore : public FactorySettings, public ::testing::WithParamInterface<SpeicherFall> {};

TEST_P(FactorySettingsStore, StoreAndBusStoreAfterThePassword) {
    const SpeicherFall& f = GetParam();
    // The working memory differs from the factory set in the probe and in a fieldbus value.
    sim->WithCard([](devsim::Card& c) {
        c.SetValue(Stelle().first, Stelle().second, "77");
        c.SetValue(0xB7, 0x20, "5");
    });
    const int vorher = Befehle(f.befehl);
    Kennwort(f.kennwort);
    if (f.fehler) {
        Fehler(f.befehl == 0xA9 ? "no-echo:code=A9" : "no-echo:code=AB");
    }
    RunFromMenuPick([&]() { f.funktion(); });
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(GET_ONLINE(), 1);  // a failure does not switch OFF-Line
    const auto m = boxen->Meldungen();
    if (!f.text) {
        EXPECT_EQ(Befehle(f.befehl), vorher);
        EXPECT_TRUE(m.empty()) << Texte();
    } else {
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(m.back().text, f.text);
    }
    sim->WithCard([&](devsim::Card& c) {
        const auto& werk = c.Special().factory.plain;
        const bool gespeichert = f.text != nullptr;
        const auto probe = werk.find(Stelle());
        const auto bus = werk.find({0xB7, 0x20});
        // The store takes the whole parameter memory, the bus store the fieldbus values alone.
        // (A command whose echo was lost may still have been carried out.)
        if (f.fehler) return;
        EXPECT_EQ(probe != werk.end() && probe->second == "77", gespeichert && f.befehl == 0xA9);
        EXPECT_EQ(bus != werk.end() && bus->second == "5", gespeichert && f.befehl == 0xAB);
    });
}

INSTANTIATE_TEST_SUITE_P(FactorySettings, FactorySettingsStore, ::testing::ValuesIn(kSpeicherFaelle),
                         [](const ::testing::TestParamInfo<SpeicherFall>& info) {
                             return std::string(info.param.name);
                         });

struct LoeschFall {
    const char* name;
    const char* kennwort;
    int antwort;  // to the question
    bool fehler;
    const char* text;  // the result notice
};
const LoeschFall kLoeschFaelle[] = {
    {"PasswordCancelled", nullptr, 0, false, nullptr},
    {"QuestionAnsweredNo", "Geheim", TASTE_NEIN, false, nullptr},
    {"Cleared", "Geheim", TASTE_JA, false, "ist nun gelöscht"},
    {"TheWriteFails", "Geheim", TASTE_JA, true, "undefinierten Zustand"},
};

void PrintTo(const LoeschFall& f, std::ostream* os) {
    *os << f.name;
}

class FactorySettingsClear : public FactorySettings, public ::testing::WithParamInterface<LoeschFall> {};

TEST_P(FactorySettingsClear, ClearAllParameters) {
    const LoeschFall& f = GetParam();
    const int werte = ParameterWerte();
    ASSERT_GT(werte, 0);
    Kennwort(f.kennwort, true);
    if (f.kennwort) boxen->Antwort(f.antwort, "gelöscht");
    if (f.kennwort && f.antwort == TASTE_JA) OfflineErlaubt();  // the program goes OFF-Line after a clear
    if (f.fehler) Fehler("no-echo:code=82");
    RunFromMenuPick([&]() { vLoescheEEPROM(); });
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_FALSE(gui::TimersSuspended());
    const auto m = boxen->Meldungen();
    if (!f.text) {
        EXPECT_EQ(GET_ONLINE(), 1);
        EXPECT_EQ(ParameterWerte(), werte);
        return;
    }
    EXPECT_EQ(GET_ONLINE(), 0);
    ASSERT_GE(m.size(), 3u) << Texte();
    EXPECT_NE(m[m.size() - 2].text.find(f.text), std::string::npos) << Texte();
    EXPECT_NE(m.back().text.find("OFF-Line Modus"), std::string::npos) << Texte();
    EXPECT_EQ(ParameterWerte() == 0, !f.fehler);
}

INSTANTIATE_TEST_SUITE_P(FactorySettings, FactorySettingsClear, ::testing::ValuesIn(kLoeschFaelle),
                         [](const ::testing::TestParamInfo<LoeschFall>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
