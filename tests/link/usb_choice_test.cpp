// The choice among several USB bridges, alone and inside the device search.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "link/search.h"
#include "link2_fixture.h"
#include "platform/gui/gui_internal.h"
#include "ui_link/choice_dialogs.h"

namespace {

// Starts three simulated cards, offers them as USB bridges through an environment variable and
// checks which one the choice dialog and the device search settle on. The dialog runs inside the
// call under test, so each test queues its scripted actions first and then makes that call. The
// actions work on the popup on top of the stack, and results are compared with device numbers
// looked up from the cards' paths.
int Oben() {
    return gui::PopupStack().empty() ? 0 : gui::PopupStack().back();
}

class UsbChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        SetClockSpeed(2);
        ZustandZuruecksetzen();
        LinkZuruecksetzen();
        iSetParamWert(61, 0, nullptr, 1, 0.0);
        for (auto& k : karten) {
            std::string error;
            devsim::ServeOptions o;
            // The pointer difference is the array index, which gives card0, card1 and card2.
            o.linkPath = dir.File("card" + std::to_string(&k - karten));
            k = devsim::DevSim::Start(o, error);
            ASSERT_TRUE(k) << error;
        }
        // The first bridge carries another product id.
        std::string a = karten[0]->BridgeEntry("OTHER", "other device");
        // Overwrites the last four characters, so the entry must end in its four-digit product id.
        a.replace(a.size() - 4, 4, "8888");
        // The third serial number is passed in lower case, so that the list test can see it shown
        // in upper case.
        env.emplace("TERV_USB_BRIDGES", a + ";" + karten[1]->BridgeEntry("SIMB", "valve B") + ";" +
                                            karten[2]->BridgeEntry("simc", "valve C"));
        SET_VL6_FAMILIE(1);
        SET_USB(1);
        boxen.emplace();
    }
    void TearDown() override {
        // An action still queued here means that a dialog the test expected never came.
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        boxen.reset();
        SER_SCHNITTSTELLE(0);
        LinkZuruecksetzen();
        ZustandZuruecksetzen();
        env.reset();
        for (auto& k : karten) k.reset();
    }
    // Finds a card's device number by comparing link names with its path, so no test relies on the
    // enumeration order; -1 when the card is not listed.
    int Nummer(int k) const {
        std::uint32_t n = 0;
        SI_GetNumDevices(&n);
        for (std::uint32_t i = 0; i < n; ++i) {
            char name[SI_MAX_DEVICE_STRLEN];
            if (SI_GetProductString(i, name, SI_RETURN_LINK_NAME) == 0 && karten[k]->Path() == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    devsim::TempDir dir;
    std::unique_ptr<devsim::DevSim> karten[3];
    std::optional<devsim::ScopedEnv> env;
    std::optional<BoxWaechter> boxen;
};

}  // namespace

TEST_F(UsbChoice, ListsTheMatchingBridgesAndStoresTheChoice) {
    USB_SET_GERAETENUMMER(Nummer(0));  // not among the entries: the first entry is preselected
    boxen->Aktion([]() {
        int n = 0;
        GetNumListItems(Oben(), SELECTION, &n);
        // Three bridges are present, but card 0 has the other product id, so only cards 1 and 2
        // are listed.
        EXPECT_EQ(n, 2);
        std::string label;
        GetLabelFromIndex(Oben(), SELECTION, 1, &label);
        EXPECT_NE(label.find("SIMC"), std::string::npos) << "serial number in upper case";
        ScriptCommit(Oben(), OK_TASTE);
    });
    EXPECT_EQ(USB_GERAET_AUSWAHL(2), Nummer(1));
    EXPECT_EQ(USB_GET_GERAETENUMMER(), Nummer(1));

    boxen->Aktion([]() { ScriptCommit(Oben(), ABBR_TASTE); });
    EXPECT_EQ(USB_GERAET_AUSWAHL(2), -1);
}

TEST_F(UsbChoice, TheCheckMarkFollowsTheLineChosenInTheList) {
    USB_SET_GERAETENUMMER(Nummer(2));
    // Gives one character per list line: "-x" means that only the second line is checked.
    auto haken = []() {
        std::string s;
        for (int i = 0; i < 2; ++i) {
            int an = 0;
            IsListItemChecked(Oben(), SELECTION, i, &an);
            s += an ? "x" : "-";
        }
        return s;
    };
    boxen->Aktion([&]() { EXPECT_EQ(haken(), "-x") << "the stored device is checked"; });
    // The value set is the device number, not the line index.
    boxen->Aktion([&]() { ScriptSetValue(Oben(), SELECTION, Nummer(1)); });  // a click on its line
    boxen->Aktion([&]() {
        EXPECT_EQ(haken(), "x-");
        if (const char* base = std::getenv("TERV_TEST_OUTPUT")) {
            std::filesystem::create_directories(base);
            ScriptGrabPanel(Oben(), std::string(base) + "/usb_choice_en.png");
        }
        ScriptCommit(Oben(), OK_TASTE);
    });
    EXPECT_EQ(USB_GERAET_AUSWAHL(2), Nummer(1));
}

TEST_F(UsbChoice, SearchAsksEvenWithoutMessages) {
    boxen->Aktion([]() {
        ScriptSetValue(Oben(), SELECTION, 0);
        SetCtrlIndex(Oben(), SELECTION, 1);
        ScriptCommit(Oben(), OK_TASTE);
    });
    EXPECT_EQ(GERAET_SUCHEN(0, 0), 0);
    EXPECT_EQ(USB_GET_GERAETENUMMER(), Nummer(2));
    // The traces show that the search spoke to the chosen card and left the other match alone.
    EXPECT_TRUE(karten[2]->TraceHas("command A0"));
    EXPECT_FALSE(karten[1]->TraceHas("command A0"));
}

TEST_F(UsbChoice, AWantedDeviceThatIsMissingIsReported) {
    USB_SET_WUNSCHGERAET("SIMX");
    EXPECT_EQ(GERAET_SUCHEN(0, 1), 1);
    EXPECT_EQ(boxen->Anzahl("'USB'"), 1);
    EXPECT_EQ(GET_USB(), 1) << "no try on the other interface";
    // Lower case still finds the bridge whose serial number is SIMB.
    USB_SET_WUNSCHGERAET("simb");
    boxen->Vergessen();
    EXPECT_EQ(GERAET_SUCHEN(0, 1), 0);
    EXPECT_EQ(USB_GET_GERAETENUMMER(), Nummer(1));
    // Two bridges match, yet the wanted device settles the choice without a question.
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}
