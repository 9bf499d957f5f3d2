// Fieldbus descriptor lists and the data-set stamp against the simulated card.
#include <string>
#include <vector>

#include "link/fieldbus_lists.h"
#include "link/search.h"
#include "link/transfers.h"
#include "link2_fixture.h"

using devsim::Family;
using Steps = std::vector<std::vector<std::string>>;

namespace {

// A process-data entry step: index, name, unit, integer, real.
std::vector<std::string> Pzd(int index, std::string name, std::string unit) {
    // The integer depends on the index, so mixed-up entries would show: index 1 gives "1", name,
    // unit, "101", "0.25".
    return {std::to_string(index), std::move(name), std::move(unit), std::to_string(100 + index), "0.25"};
}

}  // namespace

using FieldbusLists = Link2Test;
INSTANTIATE_TEST_SUITE_P(Both, FieldbusLists, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

TEST_P(FieldbusLists, ListsAreCheckedStepByStep) {
    SetClockSpeed(2);
    // The first step holds the highest index, not the number of entries: "1" is followed by
    // entries 0 and 1 and gives the result 2, while "-1" means an empty list and gives 0. The
    // result is the entry count or FELDBUS_UNGUELTIG, and message tells whether the reporting
    // reader must show a box.
    struct Case {
        const char* name;
        int group;
        Steps steps;
        int result;
        bool message;
    } cases[] = {
        {"process data", 0x90, {{"1"}, Pzd(0, "Druck", "bar"), Pzd(1, "Fluss", "l/min")}, 2, false},
        {"no list", 0x91, {{"-1"}}, 0, false},
        {"count at the limit", 0x90, {{"16"}}, FELDBUS_UNGUELTIG, true},
        {"negative count", 0x93, {{"-4"}}, FELDBUS_UNGUELTIG, true},
        {"gap in the indices",
         0x90,
         {{"3"}, Pzd(0, "a", "b"), Pzd(1, "c", "d"), Pzd(3, "e", "f")},
         FELDBUS_UNGUELTIG,
         true},
        {"92h holds one entry", 0x92, {{"1"}}, FELDBUS_UNGUELTIG, true},
        {"92h", 0x92, {{"0"}, {"0", "7", "-9"}}, 1, false},
        {"value not a number", 0x93, {{"0"}, {"0", "x"}}, FELDBUS_UNGUELTIG, true},
        {"restarting forever",
         0x94,
         {{"1"},      {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"},
          {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"},
          {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"},
          {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"},
          {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}, {"0", "5"}},
         FELDBUS_UNGUELTIG,
         true},
    };
    // Ordered by group, so that group minus 0x90 is the index: 0x92 picks leser[2].
    int (*const leser[])(int) = {FELDBUS_LISTE_90_LESEN, FELDBUS_LISTE_91_LESEN, FELDBUS_LISTE_92_LESEN,
                                 FELDBUS_LISTE_93_LESEN, FELDBUS_LISTE_94_LESEN};
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim->WithCard([&c](devsim::Card& card) {
            card.SetList(c.group, c.steps);
            return 0;
        });
        ASSERT_EQ(SER_SCHNITTSTELLE(1), 0);
        ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
        // The fixture's SetUp released the answer buffers, so a reader called directly needs them
        // allocated here.
        ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 1);
        EXPECT_EQ(leser[c.group - 0x90](1), c.result);
        // Released again before the second half, because FELDBUS_LISTEN_LESEN is called without
        // buffers from the test.
        ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 0);
        SER_BEFEHL(BEF_SCHLIESSEN);
        SER_SCHNITTSTELLE(0);
        // The same through the reader that reports.
        boxen->Vergessen();
        ASSERT_EQ(SER_SCHNITTSTELLE(1), 0);
        ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
        // Gives only success or failure, not the count: a list of two entries and an empty one
        // both return 0.
        EXPECT_EQ(FELDBUS_LISTEN_LESEN(c.group), c.result < 0 ? 1 : 0);
        EXPECT_EQ(boxen->Anzahl("bus configuration values are invalid"), c.message ? 1 : 0);
        SER_BEFEHL(BEF_SCHLIESSEN);
        SER_SCHNITTSTELLE(0);
    }
}

TEST_P(FieldbusLists, EntriesAreConvertedAndClearedOffLine) {
    SetClockSpeed(2);
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    sim->WithCard([](devsim::Card& card) {
        // "\x81" is "ü" in code page 437; ESC stands for a blank.
        card.SetList(0x90, {{"1"},
                            Pzd(0,
                                "Dr\x81"
                                "ck\x1b"
                                "A   ",
                                "bar"),
                            Pzd(1, "Fluss", "-1")});
        card.SetList(0x91, {{"0"}, {"0", "Bereit"}});
        return 0;
    });
    // One call starting at 0x90 with a count of 2 reads both groups, the process data and the
    // states.
    ASSERT_EQ(GRUPPEN_LESEN(0x90, 2, 0, nullptr, nullptr, 0), 0);
    // A reference, not a copy, so the checks after OFFLINE_SCHALTEN see the same list being
    // cleared.
    const auto& liste = FeldbusListen[iFeldbusArt()];
    ASSERT_EQ(liste.pzd.anzahl, 2);
    // Besides the two replaced characters, the three trailing blanks are dropped.
    EXPECT_EQ(liste.pzd.eintraege[0].name, "Drück A");
    EXPECT_EQ(liste.pzd.eintraege[0].einheit, "bar");
    EXPECT_EQ(liste.pzd.eintraege[0].ganz, 100);
    // 0.25 is exact in binary, so comparing for equality is sound.
    EXPECT_EQ(liste.pzd.eintraege[0].real, 0.25);
    EXPECT_NE(liste.pzd.eintraege[1].einheit, "-1") << "the signal's unit takes its place";
    ASSERT_EQ(liste.zustaende.anzahl, 1);
    EXPECT_EQ(liste.zustaende.eintraege[0], "Bereit");

    // This flag and the bus address are first set away from the values expected below, so those
    // can only come from going OFF-Line.
    iFeldbusListenNeuLesen = 0;
    SET_BUSADRESSE(-1, 0);
    OFFLINE_SCHALTEN();
    EXPECT_EQ(liste.pzd.anzahl, -1);
    EXPECT_EQ(liste.zustaende.anzahl, -1);
    EXPECT_EQ(iFeldbusListenNeuLesen, 1);
    EXPECT_EQ(GET_BUSADRESSE(0), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
}

TEST(DataSetStamp, NameComesFromTheFileName) {
    // The extension is dropped and up to seven characters stay as they are; from eight on, the
    // first seven are kept and » marks the cut. Characters count, not bytes: "Ölpumpe" is seven
    // although its Ö takes two bytes in UTF-8.
    struct Case {
        const char* datei;
        const char* name;
    } cases[] = {
        {"abc.par", "abc"},
        {"abcdefg.par", "abcdefg"},
        {"abcdefgh.par", "abcdefg»"},
        {"Ölpumpe_12.par", "Ölpumpe»"},
        {"ohne", "ohne"},
        {"", ""},
    };
    for (const auto& c : cases) {
        char name[64];
        DatensatzName(name, sizeof name, c.datei);
        EXPECT_STREQ(name, c.name) << c.datei;
    }
}

TEST_P(FieldbusLists, StampWritesOnlyWhatChanged) {
    SetClockSpeed(2);
    Geraet(Usb() ? Family::Vl6 : Family::Qmr, 0);
    // Counts the B6h commands the card has received so far, so an unchanged number proves that
    // nothing was written.
    auto schreibvorgaenge = [this]() {
        return sim->WithCard([](devsim::Card& c) { return c.CommandCount(0xB6); });
    };
    // The stem "Presse_Linie3" has 13 characters, so the card must get "Presse_" and the cut mark,
    // which is the single byte BBh in Windows-1252.
    iSetParamWert(643, 0, "Presse_Linie3.par", 0, 0.0);
    ASSERT_EQ(DATENSATZ_INFO_SCHREIBEN(1, ParameterTypen), 0);
    EXPECT_EQ(schreibvorgaenge(), 1);
    EXPECT_EQ(sim->Value(0xB5, 0x20), "Presse_\xBB") << "the name travels as Windows-1252";
    char zeit[PARAM_TEXT_MAX_BYTES];
    // The stamp's time is also kept in parameter 563, and the card must hold the same text.
    iGetParamText(563, 0, zeit, sizeof zeit);
    EXPECT_EQ(sim->Value(0xB5, 0x22), zeit);
    // Within the same second nothing has changed: nothing is written.
    const std::string vorher = zeit;
    const int r = DATENSATZ_INFO_SCHREIBEN(0, ParameterTypen);
    iGetParamText(563, 0, zeit, sizeof zeit);
    EXPECT_EQ(r, 0);
    // If the clock moved on to the next second between the two calls, the stamp differs and a
    // second write is right, so the count is checked only when both texts match.
    if (vorher == zeit) {
        EXPECT_EQ(schreibvorgaenge(), 1);
    }
    SET_ONLINE(0);
    // With the stored time emptied there is something new to write, so the -1 below comes from
    // being OFF-Line and is not confused with the 0 for nothing changed.
    iSetParamWert(563, 0, "", 0, 0.0);
    EXPECT_EQ(DATENSATZ_INFO_SCHREIBEN(0, ParameterTypen), -1) << "OFF-Line the write gives -1";
    // zeit was last filled before the parameter was emptied, so this checks the length of the real
    // stamp.
    EXPECT_EQ(std::strlen(zeit), 6u);
}
