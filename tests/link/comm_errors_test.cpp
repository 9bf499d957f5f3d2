// Communication error texts and the boxes that show them.
#include <gtest/gtest.h>

#include <string>

#include "link/comm_errors.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/box_answers.h"

namespace {

// Checks which text a communication error number gives on RS-232 and on USB, in the session's
// language, and which message box a result code ends in. The helpers return the C buffers as
// strings, so that the tests can compare whole texts from tables of cases. Transport and language
// are program-wide state: each test starts from a reset state with language index 0, and selects
// USB or another language before it asks for a text. The last test goes through the boxes
// themselves, recorded by a BoxWaechter.
class CommErrors : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        iSprachIndex = 0;
    }
    // Reset again here, so that a test's SET_USB(1) or language does not carry over into the next
    // test in the same process.
    void TearDown() override { ZustandZuruecksetzen(); }
    // Sets the language in both places that hold it, parameter 61 and iSprachIndex, so that the
    // two cannot disagree within a test.
    static void Sprache(int s) {
        iSetParamWert(61, 0, nullptr, s, 0.0);
        iSprachIndex = s;
    }
};

// Despite its name this also returns the USB texts once SET_USB(1) is set, as the same function
// serves both transports.
std::string Rs232(int n) {
    char t[RS232_TEXT_GROESSE];
    RS232_FEHLERTEXT(t, n);
    return t;
}

// The builder's return value is the box's button mode; it is handed out only if the caller passes
// modus.
std::string Meldung(int kind, int number, int* modus = nullptr) {
    char t[256];
    int m = KommunikationFehlerTextBauen(t, sizeof t, kind, number);
    if (modus) *modus = m;
    return t;
}

}  // namespace

// Runs with language index 0 (German), yet expects English: these texts do not follow the
// language. Zero, positive and unlisted numbers such as -8 share the unspecified text, and -269
// and -506 share another.
TEST_F(CommErrors, Rs232TextsByNumber) {
    struct Case {
        int number;
        const char* text;
    } cases[] = {
        {0, "Unspecified Communication Error"},
        {5, "Unspecified Communication Error"},
        {-8, "Unspecified Communication Error"},
        {-1, "Unknown system error"},
        {-99, "I/O operation timed out"},
        {-269, "Invalid packet size"},
        {-506, "Invalid packet size"},
        {-508, "CRC error"},
        {-305, "Did not receive start of data nor end of transmission when one was expected"},
    };
    for (const auto& c : cases) EXPECT_EQ(Rs232(c.number), c.text) << c.number;
}

TEST_F(CommErrors, UsbStatusTextsFollowTheLanguage) {
    SET_USB(1);
    struct Case {
        int sprache, status;
        const char* text;
    } cases[] = {
        {0, 2, "Lesen Fehler"},          {1, 3, "Write error"},
        {2, 13, "Heure de départ lire"}, {0, 14, "Zeitüberschreitung Senden"},
        {1, -99, "General USB Error"},   {2, 99, "Erreur général USB"},
    };
    // Both 99 and -99 give the general USB text.
    for (const auto& c : cases) {
        iSprachIndex = c.sprache;
        EXPECT_EQ(Rs232(c.status), c.text) << c.status;
    }
}

// The error's name in a box title (the link reset's please-wait box) speaks the session's language:
// the RS-232 library's English text only in an English session.
TEST_F(CommErrors, TitleTextsSpeakTheLanguage) {
    struct Case {
        int usb, sprache, number;
        const char* text;
    } cases[] = {
        {0, 0, 0, "Kommunikationsfehler"},
        {0, 0, -99, "Kommunikationsfehler"},
        {0, 1, 0, "Unspecified Communication Error"},
        {0, 1, -99, "I/O operation timed out"},
        {0, 2, 0, "Erreur de communication"},
        {1, 0, 99, "Allgemeiner USB Fehler"},
        {1, 2, 13, "Heure de départ lire"},
    };
    // In German on RS-232, 0 and -99 give the same general title; only English tells them apart.
    for (const auto& c : cases) {
        SET_USB(c.usb);
        iSprachIndex = c.sprache;
        EXPECT_EQ(sFehlerTitelText(c.number), c.text) << c.usb << " " << c.sprache << " " << c.number;
    }
}

TEST_F(CommErrors, MessageKindsOnRs232) {
    Sprache(1);
    struct Case {
        int kind, number;
        const char* text;
        int modus;
    } cases[] = {
        {0, 7, "Unspecified communication error", MELDUNG_OK},
        {1, -3, "Serial port cannot be opened\nPort is not open", MELDUNG_OK},
        {1, 0, "Serial port cannot be opened", MELDUNG_OK},
        {1, 1, "Invalid Port Number!", MELDUNG_OK},
        {3, -99, "Communication Error\nI/O operation timed out", MELDUNG_OK_HILFE},
        {3, 4, "Communication Error", MELDUNG_OK_HILFE},
        {4, 0, "Please check the RS232 connection!", MELDUNG_OK_HILFE},
        {4, 1, "Please check or reset\nthe controller card!", MELDUNG_OK_HILFE},
    };
    // For kinds 1 and 3 a negative number adds the library's text as a second line: kind 1 with -3
    // gives "Port is not open" below the heading, with 0 the heading alone. For kind 4 the number
    // picks the message instead.
    for (const auto& c : cases) {
        int modus = -5;
        EXPECT_EQ(Meldung(c.kind, c.number, &modus), c.text) << c.kind << "/" << c.number;
        EXPECT_EQ(modus, c.modus) << c.kind << "/" << c.number;
    }
    Sprache(0);
    EXPECT_EQ(Meldung(4, 1), "Bitte Steuerkarte überprüfen\noder rücksetzen!");
}

TEST_F(CommErrors, UsbShowsTheCommunicationErrorWhateverWasAsked) {
    SET_USB(1);
    Sprache(1);
    // On USB the kind changes neither the text nor the mode, and -99 adds no second line.
    for (int kind : {0, 1, 4}) {
        int modus = -5;
        EXPECT_EQ(Meldung(kind, -99, &modus), "Communication Error");
        EXPECT_EQ(modus, MELDUNG_OK_HILFE);
    }
}

TEST_F(CommErrors, ResultsMapToTheirMessages) {
    Sprache(1);
    BoxWaechter boxen;
    for (int r : {0, 2, 3, 7}) KOMMUNIKATION_FEHLERMELDUNG(r);
    EXPECT_EQ(boxen.MitKnoepfen(), 0) << "0, 2, 3 and other positive results show nothing";
    // Result 1 gives the text of kind 4 number 1, -99 that of kind 4 number 0, and -3 that of kind
    // 3 with the library's line.
    KOMMUNIKATION_FEHLERMELDUNG(1);
    KOMMUNIKATION_FEHLERMELDUNG(-99);
    KOMMUNIKATION_FEHLERMELDUNG(-3);
    // An ASSERT, since the lines below index the recorded boxes.
    ASSERT_EQ(boxen.MitKnoepfen(), 3);
    EXPECT_EQ(boxen.Kaesten()[0].text, "Please check or reset\nthe controller card!");
    EXPECT_EQ(boxen.Kaesten()[1].text, "Please check the RS232 connection!");
    EXPECT_EQ(boxen.Kaesten()[2].text, "Communication Error\nPort is not open");
    EXPECT_EQ(boxen.Kaesten()[2].titel, " Error");

    // Drops the three RS-232 boxes, so that the count and index 0 below mean the USB box.
    boxen.Vergessen();
    SET_USB(1);
    KOMMUNIKATION_FEHLERMELDUNG(-99);
    ASSERT_EQ(boxen.MitKnoepfen(), 1);
    EXPECT_EQ(boxen.Kaesten()[0].text, "Communication Error");
}
