// Validated input from real controls: settling, the refusal of a value outside the range with the
// setting-range message in each language, rounding, the focus and last-value handling, the integer
// acceleration, and the dither frequency step.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <limits>
#include <optional>
#include <string>

#include "platform/gui/gui_internal.h"
#include "platform/util/clock.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/box_answers.h"
#include "ui/input.h"

namespace {

class InputControls : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        boxen_.emplace();
        SET_DIALOGE_SCHLIESSEN(0);
        iSetParamWert(61, 0, nullptr, 0, 0.0);
        SetClockSpeed(10.0);
        panel_ = NewPanel(0, "Eingabe", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 200, 300);
        real_ = Numeric(VAL_DOUBLE, 20);
        anderer_ = Numeric(VAL_DOUBLE, 60);
        ganz_ = Numeric(VAL_INTEGER, 100);
        DisplayPanel(panel_);
        for (auto& zeile : WerteCache) zeile.iControl = 0;
    }
    void TearDown() override {
        DiscardPanel(panel_);
        SetClockSpeed(1.0);
        boxen_.reset();
    }
    std::optional<BoxWaechter> boxen_;
    int Numeric(int typ, int oben) {
        const int c = NewCtrl(panel_, CTRL_NUMERIC, "", oben, 20);
        SetCtrlAttribute(panel_, c, ATTR_DATA_TYPE, typ);
        SetCtrlAttribute(panel_, c, ATTR_MIN_VALUE, -100000.0);
        SetCtrlAttribute(panel_, c, ATTR_MAX_VALUE, 100000.0);
        return c;
    }
    double Real(int c) const {
        double v = 0;
        GetCtrlVal(panel_, c, &v);
        return v;
    }
    int panel_ = 0, real_ = 0, anderer_ = 0, ganz_ = 0;
};

// A value outside the range is refused, never cut to the range's end: the range message, then the
// field shows again the value the program gave it (what the card holds), keeps the focus with its
// text selected, so that the user's next keys replace it, and that value is returned.
TEST_F(InputControls, RealOutsideTheRangeIsRefusedWithTheRangeMessage) {
    struct Fall {
        int sprache;
        double getippt;
        int dezimalen;
        const char* meldung;
    };
    const Fall faelle[] = {
        {0, 150.0, 2, "Einstellbereich: 0.00 - 100.00"},
        {1, -3.0, 1, "Setting range: 0.0 - 100.0"},
        {2, 101.0, 0, "Plage de réglage: 0 - 100"},
        {1, 150.0, 7, "Setting range: 0 - 100"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        boxen_->Leeren();
        iSetParamWert(61, 0, nullptr, f.sprache, 0.0);
        SetCtrlAttribute(panel_, real_, ATTR_PRECISION, f.dezimalen);
        SetCtrlVal(panel_, real_, 42.0);
        SetActiveCtrl(panel_, anderer_);
        ScriptSetValue(panel_, real_, f.getippt);
        boxen_->AntwortOk();
        int aus = -1;
        EXPECT_EQ(dRealEingabe(panel_, real_, &aus, 0.0, 100.0, 0, 1.0, -1), 42.0);
        EXPECT_EQ(aus, 1);
        EXPECT_EQ(Real(real_), 42.0);
        ASSERT_EQ(boxen_->Meldungen().size(), 1u);
        EXPECT_EQ(boxen_->Meldungen()[0].text, f.meldung);
        EXPECT_EQ(GetActiveCtrl(panel_), real_);
        const QLineEdit* edit = gui::FieldEditor(*gui::FindControl(panel_, real_));
        EXPECT_FALSE(edit->text().isEmpty());
        EXPECT_EQ(edit->selectedText(), edit->text());
    }
    // Two entries outside the range one after the other: the second goes back to the program's
    // value too, not to the first refused one.
    boxen_->Leeren();
    ScriptSetValue(panel_, real_, 200.0);
    ScriptSetValue(panel_, real_, 300.0);
    boxen_->AntwortOk();
    int aus = -1;
    EXPECT_EQ(dRealEingabe(panel_, real_, &aus, 0.0, 100.0, 0, 1.0, -1), 42.0);
    EXPECT_EQ(aus, 1);
}

// In each language a decimal comma is taken as a point, and text that is no number keeps the
// accepted value with the range message, as a value outside the range does.
TEST_F(InputControls, DecimalCommaIsTakenAndTextThatIsNoNumberGetsTheRangeMessage) {
    struct Fall {
        int sprache;
        const char* meldung;
    };
    const Fall faelle[] = {{0, "Einstellbereich: 0.00 - 100.00"},
                           {1, "Setting range: 0.00 - 100.00"},
                           {2, "Plage de réglage: 0.00 - 100.00"}};
    SetCtrlAttribute(panel_, real_, ATTR_PRECISION, 2);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        boxen_->Leeren();
        iSetParamWert(61, 0, nullptr, f.sprache, 0.0);
        ScriptSetValue(panel_, real_, std::string_view("12,5"));
        int aus = -1;
        EXPECT_EQ(dRealEingabe(panel_, real_, &aus, 0.0, 100.0, 0, 1.0, -1), 12.5);
        EXPECT_EQ(aus, 0);
        EXPECT_TRUE(boxen_->Meldungen().empty());
        ScriptSetValue(panel_, real_, std::string_view("zwölf"));
        boxen_->AntwortOk();
        EXPECT_EQ(dRealEingabe(panel_, real_, &aus, 0.0, 100.0, 0, 1.0, -1), 12.5);
        EXPECT_EQ(aus, 1);
        ASSERT_EQ(boxen_->Meldungen().size(), 1u);
        EXPECT_EQ(boxen_->Meldungen()[0].text, f.meldung);
        EXPECT_EQ(GetActiveCtrl(panel_), real_);
    }
    // An integer field shows its range the same way.
    boxen_->Leeren();
    iSetParamWert(61, 0, nullptr, 0, 0.0);
    ScriptSetValue(panel_, ganz_, 7);
    int aus = -1;
    EXPECT_EQ(iIntEingabe(panel_, ganz_, &aus, 0, 200, 1, 0), 7);
    ScriptSetValue(panel_, ganz_, std::string_view("sieben"));
    boxen_->AntwortOk();
    EXPECT_EQ(iIntEingabe(panel_, ganz_, &aus, 0, 200, 1, 0), 7);
    EXPECT_EQ(aus, 1);
    ASSERT_EQ(boxen_->Meldungen().size(), 1u);
    EXPECT_EQ(boxen_->Meldungen()[0].text, "Einstellbereich: 0 - 200");
}

// A comma before exactly three digits may as well separate thousands ("1,000" typed in an English
// session for a thousand): such a number is refused in every language with a message that says how
// to write either value, in real and integer fields alike, and the field keeps its value. A comma
// before fewer or more digits stays a decimal comma; text with a point and a comma gets the range
// message.
TEST_F(InputControls, ACommaThatMaySeparateThousandsIsRefusedWithHowToWriteTheNumber) {
    struct Fall {
        int sprache;
        bool ganz;  // the integer field, else the real one
        const char* getippt;
        double ergebnis;
        const char* meldung;  // "" for none
    };
    const char* const kDeutsch =
        " ist nicht eindeutig: ein Komma vor drei Ziffern kann auch Tausender trennen.\nBitte schreiben Sie ";
    const char* const kEnglisch =
        " is ambiguous: a comma before three digits can also separate thousands.\nPlease write ";
    const char* const kFranzoesisch =
        " est ambigu: une virgule devant trois chiffres peut aussi séparer les milliers.\nVeuillez écrire ";
    const auto text = [](const char* getippt, const char* mitte, const char* ende) {
        return std::string("'") + getippt + "'" + mitte + ende;
    };
    const std::string m1000 = text("1,000", kEnglisch, "1000 or 1.");
    const std::string m12500 = text("12,500", kDeutsch, "12500 oder 12.5.");
    const std::string m0250 = text("0,250", kFranzoesisch, "250 ou 0.25.");
    const std::string mMinus = text("-1,000", kEnglisch, "-1000 or -1.");
    const std::string mGanz = text("2,000", kEnglisch, "2000 or 2.");
    const std::string mGanzDeutsch = text("1,000", kDeutsch, "1000 oder 1.");
    const Fall faelle[] = {
        {1, false, "1,000", 7.0, m1000.c_str()},
        {0, false, "12,500", 7.0, m12500.c_str()},
        {2, false, "0,250", 7.0, m0250.c_str()},
        {1, false, "-1,000", 7.0, mMinus.c_str()},
        {1, true, "2,000", 7.0, mGanz.c_str()},
        {0, true, "1,000", 7.0, mGanzDeutsch.c_str()},
        {1, false, "1,5", 1.5, ""},
        {0, false, "0,25", 0.25, ""},
        {2, false, "12,5", 12.5, ""},
        {1, false, "1,0000", 1.0, ""},
        {1, false, "0,000", 0.0, ""},  // both readings are the same value
        {1, false, "1.000,5", 7.0, "Setting range: -100000.00 - 100000.00"},
        {0, false, "1,000.5", 7.0, "Einstellbereich: -100000.00 - 100000.00"},
    };
    SetCtrlAttribute(panel_, real_, ATTR_PRECISION, 2);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        const int feld = f.ganz ? ganz_ : real_;
        boxen_->Leeren();
        iSetParamWert(61, 0, nullptr, f.sprache, 0.0);
        // The value the program shows (the card's), then the text the user types.
        if (f.ganz)
            SetCtrlVal(panel_, feld, 7);
        else
            SetCtrlVal(panel_, feld, 7.0);
        ScriptSetValue(panel_, feld, std::string_view(f.getippt));
        if (*f.meldung) boxen_->AntwortOk();
        int aus = -1;
        const double wert = f.ganz ? iIntEingabe(panel_, feld, &aus, -100000, 100000, 1, 0)
                                   : dRealEingabe(panel_, feld, &aus, -100000.0, 100000.0, 0, 1.0, -1);
        EXPECT_EQ(wert, f.ergebnis);
        EXPECT_EQ(Real(feld), f.ergebnis);
        EXPECT_EQ(aus, *f.meldung ? 1 : 0);
        if (*f.meldung) {
            ASSERT_EQ(boxen_->Meldungen().size(), 1u);
            EXPECT_EQ(boxen_->Meldungen()[0].text, f.meldung);
        } else {
            EXPECT_TRUE(boxen_->Meldungen().empty());
        }
    }
    // A field that does not show its range (zeigen 0) still says how to write the number.
    boxen_->Leeren();
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    SetCtrlVal(panel_, ganz_, 7);
    ScriptSetValue(panel_, ganz_, std::string_view("2,000"));
    boxen_->AntwortOk();
    int aus = -1;
    EXPECT_EQ(iIntEingabe(panel_, ganz_, &aus, 0, 200, 0, 0), 7);
    EXPECT_EQ(aus, 1);
    ASSERT_EQ(boxen_->Meldungen().size(), 1u);
    EXPECT_EQ(boxen_->Meldungen()[0].text, mGanz);
}

TEST_F(InputControls, RealInsideTheRangeIsRoundedToItsRasterWithoutMessage) {
    SetCtrlAttribute(panel_, real_, ATTR_PRECISION, 6);
    ScriptSetValue(panel_, real_, 0.123456);
    int aus = -1;
    EXPECT_DOUBLE_EQ(dRealEingabe(panel_, real_, &aus, 0.0, 10.0, 1, 0.001, -1), 0.123);
    EXPECT_EQ(aus, 0);
    EXPECT_DOUBLE_EQ(Real(real_), 0.123);
    EXPECT_TRUE(boxen_->Meldungen().empty());
}

TEST_F(InputControls, RealIsTakenOnlyOnceItStoodStill) {
    ScriptSetValue(panel_, real_, 1.0);
    // The user keeps typing while the input waits: the last value counts.
    ScriptQueueValue(panel_, real_, 2.0);
    ScriptQueueValue(panel_, real_, 3.0);
    ScriptQueueValue(panel_, real_, 4.0);
    const double start = Timer();
    EXPECT_EQ(dRealEingabe(panel_, real_, nullptr, 0.0, 10.0, 0, 1.0, -1), 4.0);
    EXPECT_GE(Timer() - start, 0.1);
    EXPECT_EQ(ScriptPendingActions(), 0);
}

// The control the user moved to after the entry (Tab, a click) keeps the keyboard focus while the
// entry is checked, and what the user types there meanwhile goes there and stays, as typed.
TEST_F(InputControls, TheControlTheUserMovedToKeepsTheFocusAndWhatIsTypedThere) {
    WerteCache[0].iControl = anderer_;
    WerteCache[1].iControl = real_;
    vLetzterWertSetzen(anderer_, 0, 3.5);
    SetCtrlVal(panel_, anderer_, 3.5);
    ScriptSetValue(panel_, real_, 6.0);
    ScriptKey(panel_, anderer_, 'a' | VAL_MENUKEY_MODIFIER);  // the user moves on and selects its text
    ScriptKey(panel_, anderer_, '9');
    ScriptQueueKey(panel_, 0, '7');  // typed while the entry settles: to the control with the focus
    EXPECT_EQ(dRealEingabe(panel_, real_, nullptr, 0.0, 10.0, 0, 1.0, 0), 6.0);
    EXPECT_EQ(ScriptPendingActions(), 0);
    EXPECT_EQ(GetActiveCtrl(panel_), anderer_);
    EXPECT_EQ(gui::FieldEditor(*gui::FindControl(panel_, anderer_))->text(), QString("97"));
    EXPECT_EQ(gui::FieldEditor(*gui::FindControl(panel_, real_))->text(), QString("6.00"));
    EXPECT_EQ(Real(anderer_), 3.5);  // nothing taken before the user leaves it
    EXPECT_EQ(dLetzterWert(real_, 0), 6.0);
}

TEST_F(InputControls, IntegerWithEqualLimitsAsksToSetTheLimits) {
    ScriptSetValue(panel_, ganz_, 1);
    boxen_->AntwortOk();
    boxen_->AntwortOk();
    int aus = -1;
    EXPECT_EQ(iIntEingabe(panel_, ganz_, &aus, 0, 0, 1, 0), 0);
    EXPECT_EQ(aus, 1);
    ASSERT_EQ(boxen_->Meldungen().size(), 2u);
    EXPECT_EQ(boxen_->Meldungen()[0].text, "Einstellbereich: 0 - 0");
    EXPECT_EQ(boxen_->Meldungen()[1].text,
              "Bitte setzen Sie die Grenzwerte im Menü\n'Parameter Antrieb Begrenzungen'");
    int v = -1;
    GetCtrlVal(panel_, ganz_, &v);
    EXPECT_EQ(v, 0);
    // Without the show flag the value is refused silently: the program's value comes back.
    boxen_->Vergessen();
    SetCtrlVal(panel_, ganz_, 120);
    ScriptSetValue(panel_, ganz_, 250);
    EXPECT_EQ(iIntEingabe(panel_, ganz_, &aus, 0, 200, 0, 0), 120);
    EXPECT_EQ(aus, 1);
    EXPECT_TRUE(boxen_->Meldungen().empty());
}

TEST_F(InputControls, AHeldArrowAcceleratesTenfoldAndTheIncrementComesBack) {
    SetCtrlAttribute(panel_, ganz_, ATTR_INCR_VALUE, 1.0);
    // The arrow is already held when the input starts (the control shows 1, not the 0 the settling
    // compares its first reading with), and it steps once per pass: every pass sees a new value,
    // so none can find the value standing still, however slowly a busy machine runs the loop.
    SetCtrlVal(panel_, ganz_, 1);
    for (int i = 2; i <= 52; ++i) ScriptQueueValue(panel_, ganz_, i);
    double waehrend = 0.0;
    ScriptQueueAction([&]() { GetCtrlAttribute(panel_, ganz_, ATTR_INCR_VALUE, &waehrend); });
    int aus = -1;
    EXPECT_EQ(iIntEingabe(panel_, ganz_, &aus, 0, 1000, 1, 0), 52);
    EXPECT_EQ(aus, 0);
    EXPECT_EQ(waehrend, 10.0);
    double danach = 0.0;
    GetCtrlAttribute(panel_, ganz_, ATTR_INCR_VALUE, &danach);
    EXPECT_EQ(danach, 1.0);
}

TEST_F(InputControls, DitherRoundingSetsTheControlsIncrement) {
    struct Fall {
        double getippt, frequenz, inkrement;
    };
    // With the period unit 1 and limits that do not bind.
    vSetDitherQuelle([]() {
        return DitherDaten{1, -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::infinity()};
    });
    for (const Fall& f : {Fall{333.0, 330.0, 250.0}, Fall{15.0, 14.0, 2.0}}) {
        SCOPED_TRACE(f.getippt);
        ScriptSetValue(panel_, real_, f.getippt);
        EXPECT_EQ(dRealEingabe(panel_, real_, nullptr, 0.0, 1000.0, 2, 1.0, -1), f.frequenz);
        double inkrement = 0.0;
        GetCtrlAttribute(panel_, real_, ATTR_INCR_VALUE, &inkrement);
        EXPECT_EQ(inkrement, f.inkrement);
    }
    vSetDitherQuelle(nullptr);
}

}  // namespace

namespace {

// A value that breaks the order with its partner is refused: the message names both, the field
// keeps the focus, and nothing is moved one step beyond the partner (a value nobody typed); the
// caller shows again what the card holds.
TEST_F(InputControls, LimitBetweenTwoControlsRefusesTheValueWithBothLabels) {
    struct Fall {
        const char* name;
        int sprache;
        double getippt, grenze;
        int kleiner, gleich;
        int ergebnis;
        double wert;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"equal not allowed", 0, 2.0, 2.0, 0, 0, 2, 2.0, "'Maximum' muss grösser sein als 'Minimum'"},
        {"equal allowed", 1, 2.0, 2.0, 0, 1, 0, 2.0, nullptr},
        {"must be less", 1, 5.0, 4.0, 1, 1, 1, 5.0, "'Maximum' has to be less than 'Minimum'"},
        {"already less", 2, 3.0, 4.0, 1, 0, 0, 3.0, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        boxen_->Leeren();
        iSetParamWert(61, 0, nullptr, f.sprache, 0.0);
        SetCtrlVal(panel_, real_, 7.0);
        SetActiveCtrl(panel_, anderer_);
        ScriptSetValue(panel_, real_, f.getippt);
        if (f.meldung) boxen_->AntwortOk();
        int ergebnis = -1;
        EXPECT_DOUBLE_EQ(dGrenzePruefen(panel_, real_, 0, 0, &ergebnis, f.grenze, f.kleiner, 0.1, "Maximum",
                                        "Minimum", f.gleich),
                         f.wert);
        EXPECT_EQ(ergebnis, f.ergebnis);
        EXPECT_DOUBLE_EQ(Real(real_), f.wert);
        ASSERT_EQ(boxen_->Meldungen().size(), f.meldung ? 1u : 0u);
        if (f.meldung) {
            EXPECT_EQ(boxen_->Meldungen()[0].text, f.meldung);
            EXPECT_EQ(GetActiveCtrl(panel_), real_);
        }
    }
}

}  // namespace
