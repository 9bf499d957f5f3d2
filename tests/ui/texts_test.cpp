// The general texts and the failure messages of start-up and connection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/util/charset.h"
#include "state/parameters.h"
#include "ui/texts.h"

// The general texts sit in a table indexed by row and language, with 0 German, 1 English and 2
// French. The tests compare sample rows letter by letter, check the table as a whole, and try
// indexes outside it. The failure messages build on the same table: a kind and a code select a
// row, whose text is copied into the caller's buffer, with 1 returned for a text and 0 for none.
// Lengths are counted in bytes for the buffer but in characters for the text, since umlauts and
// accents take two bytes in UTF-8.
TEST(TextAllg, SampleRowsExactInEachLanguage) {
    struct Case {
        int zeile, sprache;
        const char* text;
    } cases[] = {
        {0, 0, "__Ja"},
        {3, 1, "__Cancel"},
        {5, 2, "Aide __calibrage"},
        {11, 2, "Pas de communication possible avec\nla Morvelan-éléctronique connectée!"},
        {13, 0, "Änderungen speichern?"},
        {16, 1,
         "The communication to the connected\nMorvelan-Electronic is not possible!\nThe OFF-Line mode is "
         "acitve."},
        {23, 1, "Some parameter values of the Morvelan-Electronicare invalid.\nThe OFF-Line mode is acitve."},
        {25, 0, "Übertragungsfehler!\nSoll der Vorgang wiederholt werden?"},
        {28, 0, " Speicher Fehler"},
        {28, 2, " Erreur de la mémoire"},
        {29, 2, "Pour l'exécution de ce commandement, la mémoire vive est trop petite!"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(pTextAllg(c.zeile, c.sprache), c.text) << c.zeile << "/" << c.sprache;
    }
}

TEST(TextAllg, EveryRowHasThreeTextsAndAnEmptyFourthSlot) {
    for (int z = 0; z < TEXT_ALLG_ANZAHL; ++z) {
        for (int s = 0; s < SPRACHEN_ANZAHL; ++s) {
            // The null check has to be fatal, because strlen on the next line would dereference
            // the pointer.
            ASSERT_NE(TEXT_ALLG[z][s], nullptr) << z;
            EXPECT_GT(std::strlen(TEXT_ALLG[z][s]), 0u) << z;
            EXPECT_TRUE(IsCp1252Text(TEXT_ALLG[z][s])) << z << "/" << s;  // the card and files can hold it
        }
        EXPECT_EQ(TEXT_ALLG[z][3], nullptr) << z;
        EXPECT_EQ(TEXT_ALLG[z][0][0] == ' ', z == 28) << z;  // only row 28 begins with a blank
    }
    // Rows 6 and 9 hold the same text in each language, so a change to one must be made in the
    // other too.
    for (int s = 0; s < SPRACHEN_ANZAHL; ++s) EXPECT_STREQ(TEXT_ALLG[6][s], TEXT_ALLG[9][s]);
}

TEST(TextAllg, IndexOutsideTheTableIsSafe) {
    EXPECT_STREQ(pTextAllg(-1, 0), "");
    EXPECT_STREQ(pTextAllg(TEXT_ALLG_ANZAHL, 1), "");
    EXPECT_STREQ(pTextAllg(1, 3), "__Nein");  // unknown language reads as German
    EXPECT_STREQ(pTextAllg(1, -1), "__Nein");
    EXPECT_STREQ(pTextWahl(nullptr, 1), "");
}

TEST(AllgFehlertext, ChoosesTheRowByKindAndCode) {
    struct Case {
        int art, code, zeile;  // zeile -1: no text
    } cases[] = {
        {0, 1, 16},  {0, 3, 16}, {0, 2, 18},    {0, 4, 21}, {0, 5, 22},  {0, 7, 23},
        {0, 8, 23},  {0, 0, -1}, {0, 6, -1},    {0, 9, -1}, {0, -1, -1}, {1, 0, 19},
        {1, -3, 19}, {1, 1, 19}, {1, 1000, 19}, {2, 1, -1}, {3, 0, -1},  {-1, 1, -1},
    };
    for (const auto& c : cases) {
        for (int s = 0; s < SPRACHEN_ANZAHL; ++s) {
            char puffer[ALLG_FEHLERTEXT_GROESSE];
            // The buffer starts with a known text, so a call that finds no message can be shown to
            // leave it alone.
            std::strcpy(puffer, "unberührt");
            int ergebnis = ALLG_FEHLERTEXT_SPRACHE(puffer, sizeof puffer, c.art, c.code, s);
            if (c.zeile < 0) {
                EXPECT_EQ(ergebnis, 0) << c.art << "/" << c.code;
                EXPECT_STREQ(puffer, "unberührt");
            } else {
                EXPECT_EQ(ergebnis, 1) << c.art << "/" << c.code;
                EXPECT_STREQ(puffer, TEXT_ALLG[c.zeile][s]) << c.art << "/" << c.code << "/" << s;
            }
        }
    }
}

TEST(AllgFehlertext, FrenchInvalidValuesTextHas105Characters) {
    char puffer[ALLG_FEHLERTEXT_GROESSE];
    ASSERT_EQ(ALLG_FEHLERTEXT_SPRACHE(puffer, sizeof puffer, 0, 7, 2), 1);
    EXPECT_EQ(Utf8Length(puffer), 105u);
    EXPECT_NE(std::strchr(puffer, '\n'), nullptr);
}

TEST(AllgFehlertext, BufferSizeHoldsTheLongestText) {
    std::size_t laengsteBytes = 0, laengsteZeichen = 0;
    // These are the rows that a kind and code can select.
    for (int z : {16, 18, 19, 21, 22, 23})
        for (int s = 0; s < SPRACHEN_ANZAHL; ++s) {
            laengsteBytes = std::max(laengsteBytes, std::strlen(TEXT_ALLG[z][s]));
            laengsteZeichen = std::max(laengsteZeichen, Utf8Length(TEXT_ALLG[z][s]));
        }
    EXPECT_EQ(laengsteZeichen, 109u);
    // The constant must equal the longest text in bytes plus the terminator, so editing one of
    // these rows can require a new size.
    EXPECT_EQ(laengsteBytes + 1, ALLG_FEHLERTEXT_GROESSE);
}

TEST(AllgFehlertext, SmallBufferIsCutByWholeCharacters) {
    // Row 16 German: "möglich" holds a two-byte character; cut right inside it.
    const std::string voll = TEXT_ALLG[16][0];
    std::size_t oe = voll.find("ö");
    ASSERT_NE(oe, std::string::npos);
    char puffer[200];
    std::memset(puffer, 'x', sizeof puffer);
    // A size of oe + 2 leaves oe + 1 bytes before the terminator, enough for the first byte of "ö"
    // but not the second. The whole character is dropped and oe bytes remain.
    ASSERT_EQ(ALLG_FEHLERTEXT_SPRACHE(puffer, oe + 2, 0, 1, 0), 1);
    EXPECT_EQ(std::string(puffer), voll.substr(0, oe));
    EXPECT_EQ(puffer[oe + 2], 'x');  // nothing written past the given size

    // A size of 1 has room for the terminator only and still counts as success, while size 0 or a
    // null buffer returns 0.
    EXPECT_EQ(ALLG_FEHLERTEXT_SPRACHE(puffer, 1, 1, 0, 0), 1);
    EXPECT_STREQ(puffer, "");
    EXPECT_EQ(ALLG_FEHLERTEXT_SPRACHE(puffer, 0, 1, 0, 0), 0);
    EXPECT_EQ(ALLG_FEHLERTEXT_SPRACHE(nullptr, 50, 1, 0, 0), 0);
}

TEST(AllgFehlertext, TakesTheCurrentLanguageAtEveryCall) {
    char puffer[ALLG_FEHLERTEXT_GROESSE];
    for (int sprache : {2, 1, 0}) {
        // Parameter 61 holds the language. It is changed between calls, so a language remembered
        // from the first call would fail, and the loop ends with it at 0.
        ASSERT_EQ(iSetParamWert(61, 0, nullptr, sprache, 0.0), 0);
        ASSERT_EQ(ALLG_FEHLERTEXT(puffer, sizeof puffer, 0, 7), 1);
        EXPECT_STREQ(puffer, TEXT_ALLG[23][sprache]);
    }
    EXPECT_EQ(ALLG_FEHLERTEXT(puffer, sizeof puffer, 0, 6), 0);
}
