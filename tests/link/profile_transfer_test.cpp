// Profile transfer against the simulated card: round trips with 12 and 14 values, the list
// example, bad answers of the card, cancel and failure while sending.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "devsim/special.h"
#include "link/profile_file.h"
#include "link/profile_transfer.h"
#include "link2_fixture.h"
#include "platform/gui/gui_internal.h"
#include "state/profiles.h"

using devsim::Family;
using devsim::ProfileSequence;

namespace {

using Profile = std::array<std::vector<ProfileSequence>, 7>;

// The list ends in a node whose next points to itself, so the walk stops there and never meets a
// null. The head must already exist, which is why vInitProfile runs in SetUp.
void Anhaengen(int profil, const SequenzDaten& s) {
    SequenzDaten* n = ProfilListen[profil];
    while (n->next != n) n = n->next;
    // pSetSequenz is given only the node; the values reach it through the global SequenzEdit, so
    // this assignment has to come first.
    SequenzEdit = s;
    pSetSequenz(n);
}

// Position, pressure and speed grow with i, so a swapped or lost sequence shows in a comparison: i
// = 7 gives 107, 27 and 17, with output 1. The two end flags stay 0 unless the caller marks the
// last sequence.
SequenzDaten Sequenz(int i, int ende = 0, int profilEnde = 0) {
    SequenzDaten s{};
    s.dZielPosition = 100.0 + i;
    s.dZielDruck = 20.0 + i;
    s.dGeschwindigkeit = 10.0 + i;
    s.dBeschleunigung = 5.0;
    s.dVerzoegerung = 4.0;
    s.dStopzeit = 1.0;
    s.iSequenzAusgang = i % 2;
    s.iSequenzEnde = ende;
    s.iProfilEnde = profilEnde;
    return s;
}

// The store as text, profile by profile, for comparisons: the values the card type carries (the
// target pressure only where it exists).
std::string Speicher(bool mitEnde) {
    // Without a pressure on the card type, 0 is printed on both sides of the comparison; otherwise
    // the 20 + i set by Sequenz would differ from what is read back.
    const bool druck = KlasseHat(1085);
    std::string out;
    for (int k = 0; k < PROFIL_ANZAHL; ++k) {
        out += "P" + std::to_string(k) + ":";
        // Stops at a missing list as well as at the self-linked end node, which is not printed. An
        // empty profile leaves just its label, such as "P1:".
        for (SequenzDaten* n = ProfilListen[k]; n && n->next != n; n = n->next) {
            char t[200];
            std::snprintf(t, sizeof t, " [%g %g %g %g %g %g %d", n->dZielPosition,
                          druck ? n->dZielDruck : 0.0, n->dGeschwindigkeit, n->dBeschleunigung,
                          n->dVerzoegerung, n->dStopzeit, n->iSequenzAusgang);
            out += t;
            if (mitEnde) out += " " + std::to_string(n->iSequenzEnde) + " " + std::to_string(n->iProfilEnde);
            out += "]";
        }
    }
    return out;
}

// Only the 24h text depends on i: KartenSequenz(9) holds "109" there, and the other texts are the
// same for every sequence.
ProfileSequence KartenSequenz(int i) {
    return {{0x24, std::to_string(100 + i)},
            {0x25, "10"},
            {0x26, "5"},
            {0x27, "4"},
            {0x28, "1"},
            {0x29, "0"},
            {0x2B, "20"}};
}

// Reset in SetUp only, so a test that transfers several times sees the calls add up.
int g_hinweise = 0;
int HinweisZaehlen(int) {
    ++g_hinweise;
    return 0;
}

}  // namespace

// Fixture with a freshly initialised profile store and a counting notice in place of the standard
// one. The helpers reach into the simulated card through sim, so a test sets up its device with
// Karte2 or Geraet before using them.
class Profiles : public Link2Test {
  protected:
    void SetUp() override {
        Link2Test::SetUp();
        vInitProfile();
        g_hinweise = 0;
        iMeldungProfileAktualisieren = HinweisZaehlen;
    }
    void TearDown() override {
        // The notice is a global function pointer: left in place, the counter would also serve the
        // tests that run afterwards.
        iMeldungProfileAktualisieren = MeldungProfileStandard;
        Link2Test::TearDown();
    }
    // Sets feature 59 both ways, never just on, so a loop over both formats does not inherit the
    // format of its previous pass.
    void Karte2(bool vierzehn) {
        Geraet(Family::Vl6, 2);
        SET_REGLER(2);
        SET_FEATURE_59(vierzehn ? 1 : 0);
        // Resolutions of the stop time, the positions, speeds and pressures.
        for (int nr : {533, 526, 528, 1522, 1523, 1524, 1525, 1526}) iSetParamWert(nr, 0, nullptr, 0, 0.01);
    }
    std::vector<int> Flags() {
        return sim->WithCard([](devsim::Card& c) { return c.Special().flags; });
    }
    void KartenProfile(const Profile& p) {
        sim->WithCard([&](devsim::Card& c) {
            devsim::SetProfiles(c, p);
            return 0;
        });
    }
    // Inside the fixture this name hides the free function that parses a link fault, hence the
    // ::Fehler in the tests.
    void Fehler(devsim::ProfileFaults f) {
        sim->WithCard([&](devsim::Card& c) {
            c.Special().profileFaults = f;
            return 0;
        });
    }
    // Counts the A4h commands the card received, the step that makes it keep the profiles sent.
    int Behalten() {
        return sim->WithCard([](devsim::Card& c) { return c.CommandCount(0xA4); });
    }
    Profile Behaltene() {
        return sim->WithCard([](devsim::Card& c) { return c.Special().kept.profiles; });
    }
};
INSTANTIATE_TEST_SUITE_P(Rs232, Profiles, ::testing::Values(Weg::Rs232), WegName);

TEST_P(Profiles, SevenProfilesSentAndReadBackEqual) {
    for (bool vierzehn : {false, true}) {
        Karte2(vierzehn);
        vInitProfile();
        int i = 0;
        // Profile k gets k % 3 + 1 sequences, so 1, 2, 3, 1, 2, 3, 1, or 13 in all. The number i
        // runs on across profiles to keep each sequence distinct, and the last of each profile
        // carries both end flags.
        for (int k = 0; k < PROFIL_ANZAHL; ++k)
            for (int s = 0; s <= k % 3; ++s, ++i) Anhaengen(k, Sequenz(i, s == k % 3, s == k % 3));
        const std::string gesendet = Speicher(vierzehn);
        EXPECT_EQ(PROFILDATEN_UEBERTRAGEN(1), 0);
        EXPECT_EQ(Behalten(), 1) << "kept after the whole send";
        // Two calls per send; the counter runs on through both passes, hence 2 after the first and
        // 4 after the second.
        EXPECT_EQ(g_hinweise, vierzehn ? 4 : 2) << "the notice shown and removed around A4h";
        // Emptied so that the comparison below can succeed only with values read from the card.
        iLoescheAlleProfile();
        EXPECT_EQ(PROFILDATEN_UEBERTRAGEN(0), 0);
        EXPECT_EQ(Speicher(vierzehn), gesendet) << (vierzehn ? 14 : 12);
        EXPECT_EQ(GET_ONLINE(), 1);
    }
}

TEST_P(Profiles, ListExampleWithMaskFive) {
    Karte2(false);
    Profile p;
    p[0] = {KartenSequenz(0), KartenSequenz(1)};
    p[2] = {KartenSequenz(2)};
    KartenProfile(p);
    // The progress shown at each look at the user interface (once per request).
    std::vector<int> prozent;
    // Registers itself again after each look, until 40 values are collected. Looks without an open
    // panel add no value, and a -1 in the list would mean the control gave none.
    std::function<void()> ansehen = [&]() {
        if (!gui::PopupStack().empty()) {
            int v = -1;
            GetCtrlVal(gui::PopupStack().back(), P_UEB_PROF_PROZENT, &v);
            prozent.push_back(v);
        }
        if (prozent.size() < 40) boxen->Aktion(ansehen);
    };
    boxen->Aktion(ansehen);
    EXPECT_EQ(PROFILDATEN_UEBERTRAGEN(0), 0);
    // Two 6s follow the first 5 and one follows the second, matching the sequence counts of
    // profiles 0 and 2; the empty profile 1 adds nothing.
    EXPECT_EQ(Flags(), (std::vector<int>{9, 5, 6, 6, 5, 6}));
    // Seen before each request: 0 at the start, then 0, 33, 66 (profile 1 absent), 66, 100.
    std::vector<int> verschieden;
    for (int v : prozent)
        if (verschieden.empty() || verschieden.back() != v) verschieden.push_back(v);
    // Three sequences in all, with the share rounded down: 1 of 3 gives 33 and 2 of 3 gives 66,
    // not 67.
    EXPECT_EQ(verschieden, (std::vector<int>{0, 33, 66, 100}));
    EXPECT_EQ(iSequenzenZaehlen(0, 1), 2);
    EXPECT_EQ(iSequenzenZaehlen(2, 1), 1);
    EXPECT_EQ(iSequenzenZaehlen(1, 1), 0);
}

TEST_P(Profiles, BadAnswersOfTheCard) {
    struct Fall {
        const char* was;
        devsim::ProfileFaults fehler;
        int ergebnis;
        bool speicherUnveraendert;
        int meldungen;                 // "Error in Profiles!"
        const char* leitung = nullptr;  // a fault of the link
    };
    auto total = [](int v) {
        devsim::ProfileFaults f;
        f.total = true;
        f.totalValue = v;
        return f;
    };
    // The offset shifts the announced count, not the data: -1 announces one fewer than the card
    // holds, so one sequence too many arrives.
    devsim::ProfileFaults ausgang, echo, zuViel, zuWenig, ohneEnde;
    ausgang.outputAt = 1;
    echo.notEchoed = true;
    zuViel.announceOffset = -1;
    zuWenig.announceOffset = 1;
    ohneEnde.noEndRecord = true;
    const Fall faelle[] = {
        {"total 0", total(0), -1, true, 0},           {"total 51", total(51), 3, true, 1},
        {"total -1", total(-1), 3, true, 1},          {"total -2", total(-2), 3, true, 1},
        // Invalid data found part-way leaves the count short of the announced total: 4.
        {"sequence output 3", ausgang, 4, false, 1},  {"number not echoed", echo, 4, false, 1},
        {"a sequence too many", zuViel, 4, false, 1}, {"a sequence too few", zuWenig, 4, false, 1},
        {"no end record", ohneEnde, 4, false, 1},
        // The card stops answering at the second sequence: the read fails part-way (reported by the
        // transfer, OFF-Line), and the profiles read are faulty.
        {"card silent from the second sequence on", {}, 4, false, 1, "silent:code=DF,nth=3,onward"},
    };
    for (const auto& f : faelle) {
        Karte2(false);
        Profile p;
        p[0] = {KartenSequenz(0), KartenSequenz(1)};
        p[3] = {KartenSequenz(2)};
        KartenProfile(p);
        Fehler(f.fehler);
        if (f.leitung) sim->SetFaults({::Fehler(f.leitung)});
        vInitProfile();
        // Profile 5 is empty on the card, which fills only 0 and 3, so a store that was touched by
        // a refused read differs from this text.
        Anhaengen(5, Sequenz(7));
        const std::string vorher = Speicher(false);
        boxen->Vergessen();
        EXPECT_EQ(PROFILDATEN_UEBERTRAGEN(0), f.ergebnis) << f.was;
        if (f.speicherUnveraendert) {
            EXPECT_EQ(Speicher(false), vorher) << f.was;
        }
        EXPECT_EQ(boxen->Anzahl("Error in Profiles!"), f.meldungen) << f.was;
        // Totals refused at the start must leave the store alone; failures part-way may change it,
        // but must take the link off line.
        if (!f.speicherUnveraendert) {
            EXPECT_EQ(GET_ONLINE(), 0) << f.was;
        }
    }
}

// Three ways out before any profile is sent: a device set up with 1 instead of 2 gives -2, being
// off line gives 0 without a request, and an empty store gives -1.
TEST_P(Profiles, NoCardOrNothingToDo) {
    Geraet(Family::Vl6, 1);
    EXPECT_EQ(PROFILDATEN_UEBERTRAGEN(1), -2);
    Karte2(false);
    SET_ONLINE(0);
    EXPECT_EQ(PROFILDATEN_UEBERTRAGEN(0), 0);
    EXPECT_TRUE(Flags().empty());
    // An empty store deletes the card's profiles and returns -1, without keeping them.
    SET_ONLINE(1);
    EXPECT_EQ(PROFILDATEN_UEBERTRAGEN(1), -1);
    EXPECT_EQ(Flags(), (std::vector<int>{-1}));
    EXPECT_EQ(Behalten(), 0);
}

TEST_P(Profiles, CancelledOrFailedSendKeepsNothing) {
    Karte2(false);
    Profile alt;
    alt[1] = {KartenSequenz(9)};
    KartenProfile(alt);
    // Copies the working profiles to the kept ones, so there is something an aborted send could
    // wrongly replace.
    sim->WithCard([](devsim::Card& c) {  // the card keeps these
        devsim::BeginSpecial(c);
        c.Special().kept.profiles = c.Special().work.profiles;
        return 0;
    });
    for (int s = 0; s < 3; ++s) Anhaengen(0, Sequenz(s));
    // Cancel at the second sequence.
    int blicke = 0;
    // The count rises only while the panel is open, so looks before it appears do not bring the
    // cancel forward. After the commit it does not register again.
    std::function<void()> abbrechen = [&]() {
        if (!gui::PopupStack().empty() && ++blicke == 2) {
            ScriptCommit(gui::PopupStack().back(), P_UEB_PROF_ABBR);
            return;
        }
        boxen->Aktion(abbrechen);
    };
    boxen->Aktion(abbrechen);
    EXPECT_EQ(PROFILDATEN_UEBERTRAGEN(1), 2);
    EXPECT_EQ(Behalten(), 0);
    EXPECT_EQ(Behaltene(), alt);
    EXPECT_EQ(boxen->Hinweise("profiles will be updated"), 0);
    // A failing write: no A4h either.
    sim->SetFaults({::Fehler("no-echo")});
    // The store still holds its three sequences after the cancel, so this send has data to fail
    // on.
    EXPECT_NE(PROFILDATEN_UEBERTRAGEN(1), 0);
    sim->SetFaults({});
    EXPECT_EQ(Behalten(), 0);
    EXPECT_EQ(Behaltene(), alt);
}

// The progress panel as the user sees it, in German and English, for a look by eye.
TEST_P(Profiles, ProgressPanelPictures) {
    const char* ausgabe = std::getenv("TERV_TEST_OUTPUT");
    if (!ausgabe) GTEST_SKIP() << "TERV_TEST_OUTPUT not set";
    std::filesystem::create_directories(ausgabe);
    for (int sprache : {0, 1}) {
        Karte2(false);
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        Profile p;
        p[0] = {KartenSequenz(0), KartenSequenz(1)};
        p[2] = {KartenSequenz(2)};
        KartenProfile(p);
        const std::string pfad =
            std::string(ausgabe) + "/profile_transfer_" + (sprache ? "en" : "de") + ".png";
        int blicke = 0;
        // Takes one picture, at the third look with the panel open. The card holds the same
        // profiles as in ListExampleWithMaskFive, where the looks go 0, 0, 33, so the bar is
        // already under way.
        std::function<void()> bild = [&]() {
            if (!gui::PopupStack().empty() && ++blicke == 3) {
                EXPECT_EQ(ScriptGrabPanel(gui::PopupStack().back(), pfad), 0);
                return;
            }
            boxen->Aktion(bild);
        };
        boxen->Aktion(bild);
        EXPECT_EQ(PROFILDATEN_UEBERTRAGEN(0), 0);
        EXPECT_TRUE(std::filesystem::exists(pfad));
    }
}
