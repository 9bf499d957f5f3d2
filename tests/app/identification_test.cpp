// The identification window driven by the scripted user against the simulated card: view mode
// ON-Line, the password OFF-Line, edits written at their position, the invalid ident, OK and Cancel;
// the hardware-configuration editor and its bit editor, and a byte typed outside its range.
#include "app/identification.h"

#include <QLineEdit>

#include "app/help_panels.h"
#include "link/search.h"
#include "main_window_fixture.h"
#include "support/menu_pick_window.h"
#include "ui/password_dialog.h"

namespace {

class IdentFensterTest : public HauptfensterTest {
  protected:
    // The card read and ON-Line (English), its log cleared.
    void Verbunden() {
        Vl6Typ2();
        Gelesen();
        vorher_ = GET_GERAETEKENNUNG(0);
    }
    // The editor and its bit editor share their title: told apart by their controls.
    void BeiEditor(std::function<void(int)> f) {
        Bei("Set HW-Konfigbyte", std::move(f), [] { return NachLabel("Byte 0") > 0; });
    }
    void BeiBits(std::function<void(int)> f) {
        Bei("Set HW-Konfigbyte", std::move(f), [] { return NachLabel("Bit 0") > 0; });
    }
    static bool KennwortBereit() {
        std::string t;
        return iMeldungPanel() == 0 && Oben() > 0 && NachLabel("OK") == OK_TASTE &&
               GetPanelAttribute(Oben(), ATTR_TITLE, &t) == 0 &&
               t.find("identification") == std::string::npos;
    }
    void Kennwort(const std::string& text) {
        boxen->Aktion(
            [text] {
                EXPECT_EQ(ScriptSetValue(Oben(), KENNWORT, text), 0);
                EXPECT_EQ(ScriptCommit(Oben(), OK_TASTE), 0);
            },
            KennwortBereit);
    }
    void Png(int panel, const std::string& name) {
        if (const std::string png = Ausgabe(name); !png.empty()) {
            EXPECT_EQ(ScriptGrabPanel(panel, png), 0);
        }
    }
    std::string Wert(int panel, int control) {
        std::string s;
        GetCtrlVal(panel, control, &s);
        return s;
    }
    std::string KartenWert(int position) {
        std::string v;
        sim->WithCard([&](devsim::Card& c) { v = c.Value(0xB2, position); });
        return v;
    }
    int Befehle(std::uint8_t code) {
        int n = 0;
        sim->WithCard([&](devsim::Card& c) { n = c.CommandCount(code); });
        return n;
    }
    std::string vorher_;
};

// ON-Line: the values just read, "Show" beside the ident, the editor display-only (no OK, the byte
// fields refuse input, only Cancel closes it); nothing is written.
TEST_F(IdentFensterTest, ViewModeOnLine) {
    Verbunden();
    const int a4 = Befehle(0xA4);
    int fenster = 0;
    Bei("Card identification", [&](int panel) {
        fenster = panel;
        const int zeigen = NachLabel("Show");
        ASSERT_GT(zeigen, 0);
        Png(panel, "identification_view_en.png");
        EXPECT_EQ(ScriptCommit(panel, zeigen), 0);
    });
    BeiEditor([&](int panel) {
        EXPECT_EQ(Wert(panel, SETHW_KONFIG), vorher_);
        EXPECT_EQ(ScriptSetValue(panel, SETHW_BYTE_0 + 3, 65), UIE_BAD_STATE);
        EXPECT_EQ(ScriptCommit(panel, SETHW_OK), UIE_BAD_STATE);
        Png(panel, "identification_editor_view.png");
        EXPECT_EQ(ScriptCommit(panel, SETHW_EXIT), 0);
    });
    Bei("Card identification", [&](int panel) { EXPECT_EQ(ScriptCommit(panel, NachLabel("OK")), 0); });
    vKartenIdentifikation();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_GT(fenster, 0);
    EXPECT_EQ(GET_GERAETEKENNUNG(0), vorher_);
    EXPECT_EQ(Befehle(0xA4), a4);
    for (const auto& s : Schritte()) EXPECT_EQ(s.rfind("write", 0), std::string::npos) << s;
}

// OFF-Line with the password dialog cancelled: no window, no search, the ident as before.
TEST_F(IdentFensterTest, PasswordCancelledShowsNothing) {
    Verbunden();
    OFFLINE_SCHALTEN();
    OfflineErlaubt();
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    boxen->Aktion([] { EXPECT_EQ(ScriptCommit(Oben(), ABBR_TASTE), 0); }, KennwortBereit);
    vKartenIdentifikation();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(GET_GERAETEKENNUNG(0), vorher_);
    EXPECT_EQ(sim->Steps(), std::vector<std::string>{});
    EXPECT_EQ(GET_ONLINE(), 0);
}

// OFF-Line: a wrong, then the right password; set mode ("Set"); an edit goes to its position; an
// invalid ident brings the message and restores 544 alone; OK keeps the changes (A4h). Afterwards
// the program is OFF-Line with its ident as before.
TEST_F(IdentFensterTest, SetModeEditsAndOk) {
    Verbunden();
    OFFLINE_SCHALTEN();
    OfflineErlaubt();
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    const int a4 = Befehle(0xA4);
    Kennwort("falsch");
    Kennwort("Service");
    int seriennummer = 0, kennung = 0;
    Bei("Card identification", [&](int panel) {
        EXPECT_GT(NachLabel("Set"), 0);
        EXPECT_EQ(NachLabel("Show"), 0);
        seriennummer = NachLabel("Serial number");
        kennung = NachLabel("Hardware configuration");
        ASSERT_GT(seriennummer, 0);
        ASSERT_GT(kennung, 0);
        Png(panel, "identification_set_en.png");
        EXPECT_EQ(ScriptSetValue(panel, seriennummer, "SN-4711"), 0);
    });
    Bei("Card identification", [&](int panel) { EXPECT_EQ(ScriptSetValue(panel, kennung, "XYZ"), 0); });
    std::string nachFehler, serieNachFehler;
    Bei(
        "Card identification",
        [&](int panel) {
            nachFehler = Wert(panel, kennung);
            serieNachFehler = Wert(panel, seriennummer);
            EXPECT_EQ(ScriptCommit(panel, NachLabel("OK")), 0);
        },
        [this] { return boxen->Anzahl("Die Hardware-Konfiguration ist falsch!") > 0; });
    vKartenIdentifikation();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(boxen->Anzahl("password is not valid"), 1);
    EXPECT_EQ(boxen->Anzahl("Die Hardware-Konfiguration ist falsch!"), 1);
    EXPECT_EQ(KartenWert(0x26), "SN-4711");
    EXPECT_EQ(nachFehler, vorher_);
    EXPECT_EQ(serieNachFehler, "SN-4711");
    EXPECT_TRUE(Hat(Schritte(), "write BB 26-26")) << Liste(Schritte());
    EXPECT_EQ(Befehle(0xA4), a4 + 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(GET_GERAETEKENNUNG(0), vorher_);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
}

// Cancel in set mode after an edit writes group BBh back with the values of the opening, then A4h;
// when that write fails (No to the retry question), no A4h.
class IdentAbbruch : public IdentFensterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IdentAbbruch, CancelWritesTheOpeningValuesBack) {
    const bool fehler = GetParam();
    Verbunden();
    const std::string serie = KartenWert(0x26);
    OFFLINE_SCHALTEN();
    OfflineErlaubt();
    sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
    const int a4 = Befehle(0xA4);
    Kennwort("service");
    int seriennummer = 0;
    Bei("Card identification", [&](int panel) {
        seriennummer = NachLabel("Serial number");
        EXPECT_EQ(ScriptSetValue(panel, seriennummer, "SN-1"), 0);
    });
    Bei(
        "Card identification",
        [&, fehler](int panel) {
            if (fehler) Fehler("silent:code=BB,onward");
            EXPECT_EQ(ScriptCommit(panel, NachLabel("Cancel")), 0);
        },
        [this] { return Hat(sim->Steps(), "write BB 26-26"); });
    vKartenIdentifikation();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    if (!fehler) {
        EXPECT_EQ(KartenWert(0x26), serie);
        EXPECT_EQ(InFolge(Schritte(), {"write BB 26-26", "write BB 20-26", "cmd A4"}), "")
            << Liste(Schritte());
    }
    EXPECT_EQ(Befehle(0xA4), a4 + (fehler ? 0 : 1));
    EXPECT_EQ(boxen->Anzahl("Do you want to repeat the process"), fehler ? 1 : 0);
    // After No: OFF-Line, and the one notice of a silent card.
    EXPECT_EQ(boxen->Anzahl("The OFF-Line mode is acitve."), fehler ? 1 : 0);
    EXPECT_EQ(GET_GERAETEKENNUNG(0), vorher_);
}

INSTANTIATE_TEST_SUITE_P(IdentFensterTest, IdentAbbruch, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "TheWriteFails" : "Written");
                         });

// The bit editor: 41h opens with 17 (bits 0 and 4); bit 1 set gives 43h; a value above CFh is
// refused with a message and the byte stays; Cancel changes nothing; view mode has no OK.
TEST_F(IdentFensterTest, BitEditor) {
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    struct Fall {
        unsigned char byte;
        std::vector<int> umschalten;  // bits clicked
        bool ok;
        int ergebnis;
        unsigned char danach;
        int angezeigt;  // value shown at opening
    } faelle[] = {
        {0x41, {1}, true, 1, 0x43, 17},
        {0x41, {6, 7}, true, 0, 0x41, 17},  // 0xD1: refused, then Cancel
        {0x20, {}, true, 0, 0x20, 240},     // below 30h: taken as 0 to 255, above CFh
        {0x30, {0, 7}, false, 0, 0x30, 0},  // Cancel
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.byte);
        int gezeigt = -1;
        boxen->Leeren();
        BeiBits([&](int panel) {
            GetCtrlVal(panel, SETBIT_BYTE, &gezeigt);
            for (int k = 0; k < 8; ++k) {
                int an = 0;
                GetCtrlVal(panel, SETBIT_BIT_0 + k, &an);
                EXPECT_EQ(an, (f.angezeigt >> k) & 1) << k;
            }
            for (int bit : f.umschalten) {
                int an = 0;
                GetCtrlVal(panel, SETBIT_BIT_0 + bit, &an);
                EXPECT_EQ(ScriptSetValue(panel, SETBIT_BIT_0 + bit, an ? 0 : 1), 0);
            }
        });
        BeiBits([&](int panel) {
            if (f.byte == 0x41 && f.umschalten.size() == 1) Png(panel, "identification_bit_editor.png");
            EXPECT_EQ(ScriptCommit(panel, f.ok ? SETBIT_OK : SETBIT_EXIT), 0);
        });
        if (f.ok && f.ergebnis == 0)
            Bei(
                "Set HW-Konfigbyte", [](int panel) { EXPECT_EQ(ScriptCommit(panel, SETBIT_EXIT), 0); },
                [this] { return NachLabel("Bit 0") > 0 && boxen->Anzahl("between 0 and 207") > 0; });
        unsigned char byte = f.byte;
        EXPECT_EQ(iBitEditor(&byte, 0), f.ergebnis);
        EXPECT_EQ(byte, f.danach);
        EXPECT_EQ(gezeigt, f.angezeigt);
        EXPECT_EQ(boxen->Anzahl("between 0 and 207"), f.ok && f.ergebnis == 0 ? 1 : 0);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
    // View mode: the check boxes are display only, OK is hidden.
    BeiBits([](int panel) {
        EXPECT_EQ(ScriptSetValue(panel, SETBIT_BIT_0, 1), UIE_BAD_STATE);
        EXPECT_EQ(ScriptCommit(panel, SETBIT_OK), UIE_BAD_STATE);
        EXPECT_EQ(ScriptCommit(panel, SETBIT_EXIT), 0);
    });
    unsigned char byte = 0x41;
    EXPECT_EQ(iBitEditor(&byte, 1), 0);
    EXPECT_EQ(byte, 0x41);
    // Escape after a change: as Cancel, the byte stays.
    BeiBits([](int panel) { EXPECT_EQ(ScriptSetValue(panel, SETBIT_BIT_0 + 3, 1), 0); });
    BeiBits([](int panel) { ScriptKey(panel, SETBIT_BIT_0 + 3, VAL_ESC_VKEY); });
    EXPECT_EQ(iBitEditor(&byte, 0), 0);
    EXPECT_EQ(byte, 0x41);
}

// The hardware-configuration editor: a byte field takes a character code (Windows-1252), the bit
// button edits a bit-coded byte, OK takes a valid ident; an invalid one keeps the editor open.
TEST_F(IdentFensterTest, HardwareConfigurationEditor) {
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    char kennung[64] = "011101014A02100H";
    BeiEditor([](int panel) {
        EXPECT_EQ(ScriptSetValue(panel, SETHW_BYTE_0 + 13, 0x41), 0);  // "A"
        EXPECT_EQ(ScriptSetValue(panel, SETHW_BYTE_0 + 7, 0xE4), 0);   // "ä": not an ident character
        EXPECT_EQ(ScriptCommit(panel, SETHW_BIT_13), 0);               // the bit editor on 41h
    });
    BeiBits([](int panel) {
        int wert = 0;
        GetCtrlVal(panel, SETBIT_BYTE, &wert);
        EXPECT_EQ(wert, 17);
        EXPECT_EQ(ScriptSetValue(panel, SETBIT_BIT_0 + 1, 1), 0);
        EXPECT_EQ(ScriptCommit(panel, SETBIT_OK), 0);
    });
    std::string nachUngueltig;
    BeiEditor([&](int panel) {
        int wert = 0;
        GetCtrlVal(panel, SETHW_BYTE_0 + 13, &wert);
        EXPECT_EQ(wert, 0x43);
        GetCtrlVal(panel, SETHW_KONFIG, &nachUngueltig);
        Png(panel, "identification_editor_set.png");
        EXPECT_EQ(ScriptCommit(panel, SETHW_OK), 0);  // invalid: stays open
        EXPECT_EQ(ScriptSetValue(panel, SETHW_BYTE_0 + 7, '1'), 0);
        EXPECT_EQ(ScriptCommit(panel, SETHW_OK), 0);
    });
    EXPECT_EQ(iHardwareKonfiguration(kennung, sizeof kennung, 0), 1);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    // The close box takes nothing.
    char zu[64] = "011101014A02100H";
    BeiEditor([](int panel) { EXPECT_EQ(ScriptSetValue(panel, SETHW_BYTE_0 + 13, 0x41), 0); });
    BeiEditor([](int panel) { EXPECT_EQ(ScriptClose(panel), 0); });
    EXPECT_EQ(iHardwareKonfiguration(zu, sizeof zu, 0), 0);
    EXPECT_STREQ(zu, "011101014A02100H");
    // Escape, with the focus in a byte field, takes nothing either.
    BeiEditor([](int panel) { EXPECT_EQ(ScriptSetValue(panel, SETHW_BYTE_0 + 13, 0x41), 0); });
    BeiEditor([](int panel) { ScriptKey(panel, SETHW_BYTE_0 + 13, VAL_ESC_VKEY); });
    EXPECT_EQ(iHardwareKonfiguration(zu, sizeof zu, 0), 0);
    EXPECT_STREQ(zu, "011101014A02100H");
    EXPECT_EQ(nachUngueltig, "0111010ä4A021C0H");
    EXPECT_STREQ(kennung, "011101014A021C0H");
}

// A byte field takes 1 to 255. A value above or below, or text that is no number, typed into it in
// the editor opened from a menu pick, and Tab: the range box, the field shows the byte the ident
// holds again, keeps the focus with its text selected, and the ident the editor holds is unchanged.
TEST_F(IdentFensterTest, AByteOutsideItsRangeIsRefusedWithTheRangeBox) {
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    for (const char* getippt : {"300", "0", "x"}) {
        SCOPED_TRACE(getippt);
        boxen->Leeren();
        char kennung[64] = "011101014A02100H";
        const int feld = SETHW_BYTE_0 + 9;  // 'A'
        BeiEditor(
            [feld, getippt](int panel) { EXPECT_EQ(ScriptRetype(panel, feld, getippt, VAL_TAB_VKEY), 0); });
        Bei(
            "Set HW-Konfigbyte",
            [this, feld](int panel) {
                EXPECT_EQ(boxen->Anzahl("Setting range: 1 - 255"), 1);
                EXPECT_EQ(GetActiveCtrl(panel), feld);
                const QLineEdit* edit = gui::FieldEditor(*gui::FindControl(panel, feld));
                EXPECT_EQ(edit->text().toStdString(), "65");
                EXPECT_EQ(edit->selectedText(), edit->text());
                EXPECT_EQ(Wert(panel, SETHW_KONFIG), "011101014A02100H");
                EXPECT_EQ(ScriptCommit(panel, SETHW_EXIT), 0);
            },
            [this] { return NachLabel("Byte 0") > 0 && boxen->Anzahl("Setting range") > 0; });
        int ergebnis = -1;
        RunFromMenuPick([&] { ergebnis = iHardwareKonfiguration(kennung, sizeof kennung, 0); });
        EXPECT_EQ(ergebnis, 0);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_STREQ(kennung, "011101014A02100H");
        EXPECT_EQ(boxen->Anzahl("Setting range"), 1);
    }
}

}  // namespace
