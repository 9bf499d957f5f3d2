// The profile generator window driven by the scripted user against the simulated card: opening
// ON-Line and OFF-Line, OK and Cancel, the writes of each editing step, the take-over question,
// the limit of 50 sequences, the graph and the diagram-type popup.
#include "profile_window_fixture.h"

namespace {

using namespace pgen;

class ProfilFenster : public ProfilFensterTest {};

TEST_P(ProfilFenster, OpensOnLineAndCancelsWithoutChange) {
    for (int sprache : {0, 1}) {
        SCOPED_TRACE(sprache);
        ProfilKarte();
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        Tun([]() {
            EXPECT_EQ(D().iDialogZustand, -1);  // ON-Line, the drive not enabled by the tool
            EXPECT_EQ(Gedimmt(FREIG), 0);
            EXPECT_EQ(Gedimmt(START), 1);
            EXPECT_EQ(Gedimmt(LOESCH_TASTE), 0);
            int profil = 0, sequenz = 0;
            GetCtrlVal(iProfilPanel, PROFNR, &profil);
            GetCtrlVal(iProfilPanel, SEQNR, &sequenz);
            EXPECT_EQ(profil, 1);
            EXPECT_EQ(sequenz, 1);
            EXPECT_GT(D().kurve.iPunktAnzahl, 0);
        });
        Wert(SEQNR, 3);
        Bild(sprache ? "profile_window_en" : "profile_window_de");
        Abbrechen();
        Generator();
        EXPECT_EQ(boxen->MitKnoepfen(), 0) << (boxen->Kaesten().empty() ? "" : boxen->Kaesten()[0].text);
        EXPECT_EQ(Befehle(0xA5), 1);
        EXPECT_EQ(Befehle(0xA4), 0);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
    }
}

TEST_P(ProfilFenster, OpensOffLineWithTheTravelButtonsDimmed) {
    ProfilKarte();
    SET_ONLINE(0);
    Tun([]() {
        EXPECT_EQ(D().iDialogZustand, -2);
        for (int c : {FREIG, PROFIL_GANZ, START, HOME, ISTPOS}) EXPECT_EQ(Gedimmt(c), 1) << c;
    });
    Bild("profile_window_offline_de");
    Ok();
    Generator();
    EXPECT_EQ(Befehle(0xA4), 0);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
}

TEST_P(ProfilFenster, OkWithoutChangeKeepsOnTheCard) {
    ProfilKarte();
    Ok();
    Generator();
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
    EXPECT_EQ(Befehle(0xA4), 1);
    EXPECT_EQ(Befehle(0xA5), 0);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rs232, ProfilFenster, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
