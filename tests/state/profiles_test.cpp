// The profile store: list walking, counting and its limit, appending, inserting and removing,
// emptying, the comparison and reversal count, the drive-limit check with its messages, the
// sequence-number control and the profile parameter list. Runs under LeakSanitizer: every cut and
// every deletion must free its nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "link/link2_fixture.h"
#include "platform/util/clock.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/names.h"
#include "state/profile_params.h"
#include "state/profiles.h"
#include "state_fixture.h"
#include "support/box_answers.h"
#include "ui/utilities.h"
#include "ui_link/profile_sequences.h"

namespace {

// Exercises the profile store through its global lists and its scratch record, then the sending of
// a stop time to a simulated card. A profile is a singly linked list whose end node points to
// itself; a sequence is first filled in SequenzEdit and then copied into a node by a write or an
// insert. Writing into the end node appends, so the helpers find that node by counting. Lists,
// limits, scratch record and parameters are shared globals, which is why setup resets the store
// and teardown empties it. Message boxes are answered from a queue that has to be filled before
// the call that opens them.
class ProfileStore : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        boxen_.emplace();
        SET_DIALOGE_SCHLIESSEN(0);
        vInitProfile();
        // The limit check writes its drive maxima into this global array, so it is cleared here;
        // otherwise the values of one test would still stand in the next.
        for (auto& g : ProfilGrenzen) g = ProfilGrenzwerte{};
        // A device resolution, so that the drive maxima of the profile check are not 0.
        ASSERT_EQ(iSetParamWert(528, 0, nullptr, 0, 1.0), 0);
    }
    void TearDown() override {
        iLoescheAlleProfile();
        EXPECT_TRUE(boxen_->OffeneAntworten() == 0) << "a queued answer found no box";
        boxen_.reset();
        StateTest::TearDown();
    }
    std::optional<BoxWaechter> boxen_;

    // The sequences of a profile sit at positions 0 to n-1, so the count is also the position of
    // the end node: with three sequences the count is 3 and position 3 is the end node. On an
    // empty profile this yields the head itself.
    static SequenzDaten* Ende(int profil) {
        int n = iSequenzenZaehlen(profil, 1);
        return pGetSequenz(profil, &n);
    }
    // Appends a sequence with this target position (other values derived from it) to the profile.
    static SequenzDaten* Anhaengen(int profil, double position) {
        // The scratch record keeps whatever the last test step left in it, so it is reset first;
        // fields not set below are then 0.
        SequenzEdit = SequenzDaten{};
        SequenzEdit.dZielPosition = position;
        SequenzEdit.dGeschwindigkeit = 1.0;
        // Writing into the end node turns that node into the new sequence and links a fresh end
        // node behind it. The result is null when the store is full.
        return pSetSequenz(Ende(profil));
    }
    // The fatal assertion needs a void function and leaves only this helper. The calling test
    // records the failure but goes on with a shorter list.
    static void Fuellen(int profil, const std::vector<double>& positionen) {
        for (double p : positionen) ASSERT_NE(Anhaengen(profil, p), nullptr);
    }
    // The target positions of the profile's sequences, walked through the links.
    static std::vector<double> Positionen(int profil) {
        std::vector<double> v;
        // Stops at the node linked to itself without reading its data. An empty profile starts
        // with that node, so the result is then empty. The nodes are visited directly, without the
        // counting function, which may shorten a list.
        for (const SequenzDaten* n = ProfilListen[profil]; n->next != n; n = n->next)
            v.push_back(n->dZielPosition);
        return v;
    }
    static int Sequenzen() { return iSequenzenZaehlen(0, 0); }
};

TEST_F(ProfileStore, EveryProfileStartsAsItsEndNodeAlone) {
    // Set to a value other than 0, so that the zeros expected below can only come from the second
    // initialisation.
    for (int& a : ProfilAchse) a = 1;
    Fuellen(2, {1.0, 2.0});
    vInitProfile();  // a second start frees the old lists (checked by the leak detector)
    for (int p = 0; p < PROFIL_ANZAHL; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(ProfilAchse[p], 0);
        int pos = 0;
        SequenzDaten* ende = pGetSequenz(p, &pos);
        ASSERT_NE(ende, nullptr);
        EXPECT_EQ(ende->next, ende);
        EXPECT_EQ(ende->dZielPosition, 0.0);
        // Position 1 lies behind the end node of an empty profile: the result is null and the
        // position is corrected to 0, where the walk ended.
        pos = 1;
        EXPECT_EQ(pGetSequenz(p, &pos), nullptr);
        EXPECT_EQ(pos, 0);
    }
    EXPECT_EQ(Sequenzen(), 0);
}

TEST_F(ProfileStore, PositionsWalkToTheSequenceTheEndNodeOrNone) {
    Fuellen(4, {10.0, 20.0, 30.0});
    struct Case {
        int asked;
        double position;  // target position of the node found; NAN for the end node
        bool found;
        int reported;  // the position afterwards
    };
    // Three sequences occupy positions 0 to 2 and the end node position 3. A negative position
    // gives the head and is left as it was, while one past the end node gives null and is set to
    // 3: asking for 50 reports 3.
    const Case cases[] = {{-3, 10.0, true, -3}, {0, 10.0, true, 0}, {2, 30.0, true, 2},
                          {3, NAN, true, 3},    {4, 0, false, 3},   {50, 0, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        int pos = c.asked;
        SequenzDaten* n = pGetSequenz(4, &pos);
        EXPECT_EQ(pos, c.reported);
        if (!c.found) {
            EXPECT_EQ(n, nullptr);
            continue;
        }
        ASSERT_NE(n, nullptr);
        // NAN compares unequal even to itself, so the marker for the end node has to be tested
        // with isnan.
        if (std::isnan(c.position))
            EXPECT_EQ(n->next, n);
        else
            EXPECT_EQ(n->dZielPosition, c.position);
    }
    // Valid profile indices run from 0 to 6; the neighbours on both sides give no node.
    for (int profil : {-1, 7}) {
        int pos = 0;
        EXPECT_EQ(pGetSequenz(profil, &pos), nullptr);
    }
}

TEST_F(ProfileStore, CountsByMode) {
    Fuellen(0, {1, 2});
    Fuellen(2, {1, 2, 3});
    Fuellen(5, {1});
    struct Case {
        int profil, mode, count;
    };
    // Profiles 0, 2 and 5 hold 2, 3 and 1 sequences. Mode 0 totals them whatever the index, even
    // for -1, and mode 1 counts the given profile. The other modes in the table count from the
    // given profile to the last one: from profile 2 that is 3 + 1 = 4, from profile 3 it is 1. A
    // bad index gives 0 outside mode 0.
    const Case cases[] = {{0, 0, 6},  {6, 0, 6}, {2, 1, 3},  {1, 1, 0}, {5, 1, 1}, {2, 2, 4},
                          {3, -1, 1}, {6, 9, 0}, {-1, 1, 0}, {7, 2, 0}, {-1, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.profil << "/" << c.mode);
        EXPECT_EQ(iSequenzenZaehlen(c.profil, c.mode), c.count);
    }
    // Below the limit, counting must leave the list as it is.
    EXPECT_EQ(Positionen(2), (std::vector<double>{1, 2, 3}));
}

TEST_F(ProfileStore, FiftySequencesFitTheFiftyFirstIsRefusedWithItsMessage) {
    struct Case {
        int sprache;
        const char* text;
    };
    const Case cases[] = {{0, "Die maximale Anzahl Sequenzen ist überschritten !"},
                          {1, "Maximum number of sequences has been passed !"},
                          {2, "Le nombre maximal de séquences est dépassé !"}};
    // The sequences are dealt out in turn over the profiles, so none holds more than 8 of the 50.
    // This shows that the limit applies to all profiles together and not to each one.
    for (int i = 0; i < MAX_SEQUENZEN; ++i) ASSERT_NE(Anhaengen(i % PROFIL_ANZAHL, i), nullptr) << i;
    EXPECT_TRUE(boxen_->Meldungen().empty());
    EXPECT_EQ(Sequenzen(), MAX_SEQUENZEN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprache);
        // Parameter 61 selects the language of the messages: 0 German, 1 English, 2 French.
        ASSERT_EQ(iSetParamWert(61, 0, nullptr, c.sprache, 0.0), 0);
        boxen_->Leeren();
        SequenzDaten* ende = Ende(3);
        // One answer is queued for each of the three refused calls: append, insert and new node.
        // An answer left over would fail the check in teardown.
        boxen_->AntwortOk();
        EXPECT_EQ(Anhaengen(3, 99.0), nullptr);
        EXPECT_EQ(ende->next, ende) << "the end node stays an end node";
        EXPECT_EQ(ende->dZielPosition, 0.0) << "nothing written into it";
        boxen_->AntwortOk();
        EXPECT_EQ(pSequenzEinfuegen(3, ProfilListen[3]), nullptr);
        boxen_->AntwortOk();
        // Starts at a value the function does not return here, so the 1 for a refusal must have
        // been written by the call.
        int code = -1;
        EXPECT_EQ(pNeueSequenz(&code), nullptr);
        EXPECT_EQ(code, 1);
        ASSERT_EQ(boxen_->Meldungen().size(), 3u);
        for (const GesehenerKasten& b : boxen_->Meldungen()) EXPECT_EQ(b.text, c.text);
        EXPECT_EQ(Sequenzen(), MAX_SEQUENZEN);
    }
    // Room again after one removal.
    EXPECT_NE(pSequenzEntfernen(0, ProfilListen[0]), nullptr);
    int code = -1;
    SequenzDaten* neu = pNeueSequenz(&code);
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(neu->next, neu);
    // The new node points to itself and hangs in no list, so emptying the profiles would not reach
    // it and the caller has to free it.
    delete neu;
}

TEST_F(ProfileStore, InsertBeforeTheHeadTheEndNodeAndInBetween) {
    Fuellen(1, {1, 2});
    SequenzDaten* alterKopf = ProfilListen[1];

    SequenzEdit = SequenzDaten{};
    SequenzEdit.dZielPosition = 0;
    SequenzEdit.dStopzeit = 0.5;
    SequenzEdit.iProfilEnde = 1;
    // Inserting before the head has to move the list's entry pointer as well; otherwise the new
    // node could not be reached from ProfilListen.
    SequenzDaten* kopf = pSequenzEinfuegen(1, alterKopf);
    ASSERT_NE(kopf, nullptr);
    EXPECT_EQ(ProfilListen[1], kopf);
    EXPECT_EQ(kopf->next, alterKopf);
    EXPECT_EQ(kopf->dStopzeit, 0.5);
    EXPECT_EQ(kopf->iProfilEnde, 1);

    SequenzEdit.dZielPosition = 3;
    SequenzDaten* ende = Ende(1);
    // Unlike a write into the end node, an insert before it leaves the end node in place, so the
    // pointer held in ende is still the end of the list.
    SequenzDaten* letzte = pSequenzEinfuegen(1, ende);
    ASSERT_NE(letzte, nullptr);
    EXPECT_EQ(letzte->next, ende);

    SequenzEdit.dZielPosition = 1.5;
    // The list now reads 0, 1, 2, 3, so position 2 is the node with target 2 and the new 1.5 lands
    // between 1 and 2.
    int pos = 2;
    ASSERT_NE(pSequenzEinfuegen(1, pGetSequenz(1, &pos)), nullptr);
    EXPECT_EQ(Positionen(1), (std::vector<double>{0, 1, 1.5, 2, 3}));

    // A node of another profile is refused and nothing is linked anywhere.
    Fuellen(6, {7});
    EXPECT_EQ(pSequenzEinfuegen(1, ProfilListen[6]), nullptr);
    EXPECT_EQ(pSequenzEinfuegen(1, Ende(6)), nullptr);
    EXPECT_EQ(pSequenzEinfuegen(1, nullptr), nullptr);
    EXPECT_EQ(Positionen(1), (std::vector<double>{0, 1, 1.5, 2, 3}));
    EXPECT_EQ(Positionen(6), (std::vector<double>{7}));
    EXPECT_EQ(Sequenzen(), 6);
}

TEST_F(ProfileStore, WritingKeepsThePlaceAndIntoTheEndNodeAppends) {
    Fuellen(0, {1, 2, 3});
    int pos = 1;
    SequenzDaten* mitte = pGetSequenz(0, &pos);
    SequenzDaten* nach = mitte->next;
    SequenzEdit = SequenzDaten{};
    SequenzEdit.dZielPosition = 20;
    SequenzEdit.next = nullptr;  // scratch: overwritten by the write
    EXPECT_EQ(pSetSequenz(mitte), mitte);
    // A write replaces the values but keeps the node's own link. Had the null link of the scratch
    // record been copied, the rest of the list would be lost.
    EXPECT_EQ(mitte->next, nach);
    EXPECT_EQ(Positionen(0), (std::vector<double>{1, 20, 3}));

    SequenzDaten* ende = Ende(0);
    SequenzEdit.dZielPosition = 4;
    EXPECT_EQ(pSetSequenz(ende), ende);
    // The old end node now carries the fourth sequence, so a pointer kept to it no longer marks
    // the end. The new end node is its successor.
    EXPECT_NE(ende->next, ende);
    EXPECT_EQ(ende->next->next, ende->next);
    EXPECT_EQ(Positionen(0), (std::vector<double>{1, 20, 3, 4}));
    EXPECT_EQ(pSetSequenz(nullptr), nullptr);
}

TEST_F(ProfileStore, RemoveUnlinksFreesAndReturnsTheSuccessor) {
    struct Case {
        const char* name;
        int position;  // of the node removed in profile 2 holding 1, 2, 3; -1 a node of profile 4
        std::vector<double> after;
        bool none;
    };
    // Removing the end node changes nothing and returns that same node. A node of another profile
    // is refused with null, and both lists stay complete.
    const Case cases[] = {{"head", 0, {2, 3}, false},
                          {"middle", 1, {1, 3}, false},
                          {"last", 2, {1, 2}, false},
                          {"end node", 3, {1, 2, 3}, false},
                          {"other profile", -1, {1, 2, 3}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vInitProfile();
        Fuellen(2, {1, 2, 3});
        Fuellen(4, {9});
        int pos = c.position;
        SequenzDaten* n = c.position < 0 ? ProfilListen[4] : pGetSequenz(2, &pos);
        // The successor has to be read before the removal, because n is freed by it. For the end
        // node the expected result is the node itself.
        SequenzDaten* folger = n->next == n ? n : n->next;
        SequenzDaten* r = pSequenzEntfernen(2, n);
        if (c.none)
            EXPECT_EQ(r, nullptr);
        else
            EXPECT_EQ(r, folger);
        EXPECT_EQ(Positionen(2), c.after);
        EXPECT_EQ(Positionen(4), (std::vector<double>{9}));
    }
    vInitProfile();
    EXPECT_EQ(pSequenzEntfernen(2, nullptr), nullptr);
    EXPECT_EQ(pSequenzEntfernen(2, ProfilListen[2]), ProfilListen[2]);  // the empty profile's end node
}

TEST_F(ProfileStore, DeletingEmptiesTheCurrentProfileOrAll) {
    Fuellen(0, {1});
    Fuellen(3, {1, 2, 3});
    Fuellen(6, {1, 2});
    // Parameter 182 holds the current profile, and iLoescheProfil takes its target from there. It
    // returns the number of sequences deleted.
    ASSERT_EQ(iSetParamWert(182, 0, nullptr, 3, 0.0), 0);
    SequenzDaten* ende = Ende(3);
    EXPECT_EQ(iLoescheProfil(ProfilListen), 3);
    // Emptying keeps the existing end node and makes it the head again, so a second call finds
    // nothing and returns 0.
    EXPECT_EQ(ProfilListen[3], ende);
    EXPECT_EQ(iSequenzenZaehlen(3, 1), 0);
    EXPECT_EQ(iLoescheProfil(ProfilListen), 0);
    EXPECT_EQ(Sequenzen(), 3);

    // With an index outside 0 to 6 in the parameter the call returns -1 and deletes nothing; the
    // three sequences of profiles 0 and 6 remain.
    for (int falsch : {-1, 7, 1000}) {
        ASSERT_EQ(iSetParamWert(182, 0, nullptr, falsch, 0.0), 0);
        EXPECT_EQ(iLoescheProfil(ProfilListen), -1) << falsch;
    }
    EXPECT_EQ(Sequenzen(), 3);

    // Both parameters are set away from 0, so that their reset by iLoescheAlleProfile can be seen.
    ASSERT_EQ(iSetParamWert(182, 0, nullptr, 5, 0.0), 0);
    ASSERT_EQ(iSetParamWert(183, 0, nullptr, 12, 0.0), 0);
    EXPECT_EQ(iLoescheAlleProfile(), 3);
    EXPECT_EQ(iGetParamInt(182, 0), 0);
    EXPECT_EQ(iGetParamInt(183, 0), 0);
    EXPECT_EQ(Sequenzen(), 0);
    EXPECT_EQ(iLoescheAlleProfile(), 0);
}

// Lists that exceed the limit by other means than the store's own operations (built here by
// hand) are cut at the 51st sequence; what is cut off must be freed.
TEST_F(ProfileStore, CountingCutsListsBeyondTheLimitAndFreesTheRest) {
    auto langeListe = [](int profil, int anzahl) {
        SequenzDaten* ende = ProfilListen[profil];
        SequenzDaten* kopf = ende;
        // Builds from the last sequence to the first, each new node going in front, so the
        // positions ascend from 0 and the existing end node stays at the tail. No limit is checked
        // on this path.
        for (int i = anzahl - 1; i >= 0; --i) {
            auto* n = new SequenzDaten{};
            n->dZielPosition = i;
            n->next = kopf;
            kopf = n;
        }
        ProfilListen[profil] = kopf;
    };
    langeListe(1, 45);
    langeListe(3, 10);
    langeListe(5, 4);
    // The lists hold 45 + 10 + 4 = 59 sequences. The count stops at the 51st and returns 51 as the
    // sign of overflow. Profile 1 keeps its 45, profile 3 its first 5 and profile 5 none, so the
    // next count gives 50.
    EXPECT_EQ(iSequenzenZaehlen(0, 0), 51);
    EXPECT_EQ(iSequenzenZaehlen(1, 1), 45);
    EXPECT_EQ(Positionen(3), (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(iSequenzenZaehlen(5, 1), 0);
    EXPECT_EQ(Sequenzen(), 50);

    vInitProfile();
    langeListe(2, 60);
    // The same cut within a single list: the first count reports the overflow with 51 and shortens
    // the list, and the second finds the 50 that are left.
    EXPECT_EQ(iSequenzenZaehlen(2, 1), 51);
    EXPECT_EQ(iSequenzenZaehlen(2, 1), 50);
    ASSERT_EQ(iSetParamWert(182, 0, nullptr, 2, 0.0), 0);
    EXPECT_EQ(iLoescheProfil(ProfilListen), 50);
}

TEST_F(ProfileStore, SequencesDifferOnlyByTheirRealsBitForBit) {
    SequenzDaten a{};
    a.dZielPosition = 1;
    a.dZielDruck = 2;
    a.dGeschwindigkeit = 3;
    a.dBeschleunigung = 4;
    a.dVerzoegerung = 5;
    a.dStopzeit = 0.0;
    struct Case {
        const char* name;
        void (*change)(SequenzDaten&);
        int differs;
    };
    // Only the six doubles count; the integer fields and the link are ignored. The comparison
    // looks at the bits, so -0.0 against 0.0 is a change although the two compare equal.
    const Case cases[] = {
        {"position", [](SequenzDaten& s) { s.dZielPosition = 1.5; }, 1},
        {"pressure", [](SequenzDaten& s) { s.dZielDruck = 0; }, 1},
        {"speed", [](SequenzDaten& s) { s.dGeschwindigkeit = 3.0000001; }, 1},
        {"acceleration", [](SequenzDaten& s) { s.dBeschleunigung = -4; }, 1},
        {"deceleration", [](SequenzDaten& s) { s.dVerzoegerung = 50; }, 1},
        {"stop time", [](SequenzDaten& s) { s.dStopzeit = 0.1; }, 1},
        {"signed zero", [](SequenzDaten& s) { s.dStopzeit = -0.0; }, 1},
        {"output", [](SequenzDaten& s) { s.iSequenzAusgang = 3; }, 0},
        {"sequence end", [](SequenzDaten& s) { s.iSequenzEnde = 1; }, 0},
        {"profile end", [](SequenzDaten& s) { s.iProfilEnde = 1; }, 0},
        {"link", [](SequenzDaten& s) { s.next = &s; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SequenzDaten b = a;
        c.change(b);
        EXPECT_EQ(iSequenzGeaendert(&a, &b), c.differs);
        EXPECT_EQ(iSequenzGeaendert(&b, &a), c.differs);
    }
    SequenzDaten n1 = a, n2 = a;
    // A comparison with != would call two NaNs different; identical bits must give 0.
    n1.dZielDruck = n2.dZielDruck = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(iSequenzGeaendert(&n1, &n2), 0) << "the same bits are no change";
}

TEST_F(ProfileStore, ReversalsAlongTheTargetPositions) {
    struct Case {
        std::vector<double> positionen;
        int wechsel;
    };
    // A reversal is a change between rising and falling; equal neighbours neither count nor reset
    // the direction. The targets 0, 10, 5, 20 go up, down, up and give 2. In 3, 3, 1, 1, 4 the
    // equal start sets no direction, so only the turn from down to up counts.
    const Case cases[] = {{{}, 0},
                          {{5}, 0},
                          {{0, 10, 5, 20}, 2},
                          {{0, 10, 10, 5}, 1},
                          {{5, 5, 5}, 0},
                          {{3, 3, 1, 1, 4}, 1},
                          {{10, 0, 0, 10, 20, 5}, 2},
                          {{0, 1, 2, 3}, 0},
                          {{-1, 1, -1, 1, -1}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.positionen));
        vInitProfile();
        Fuellen(5, c.positionen);
        EXPECT_EQ(iProfilRichtungswechsel(5), c.wechsel);
    }
    EXPECT_EQ(iProfilRichtungswechsel(7), 0);
}

// Limits of the profile check as the dictionary gives them for the current device.
struct Antrieb {
    double vMax = 0, aMax = 0;
    Antrieb() {
        iGetParamMax(&vMax, 186, 0);
        iGetParamMax(&aMax, 187, 0);
    }
};

TEST_F(ProfileStore, CheckFindsTheFirstBrokenLimitInFieldOrder) {
    // Read in the test body, after setup has set the device resolution that the maxima depend on.
    const Antrieb m;
    // With maxima of 0 the factor 1.01 in the cases below would not lift a value above its limit.
    ASSERT_GT(m.vMax, 0.0);
    ASSERT_GT(m.aMax, 0.0);
    struct Case {
        const char* name;
        int fenster;
        SequenzDaten s;
        // Field 0 is the position, 1 the speed, 2 the acceleration and 3 the deceleration. The -1
        // of passing cases is not compared.
        int result, field;
    };
    // Positions within a window 0..100; speed, acceleration and deceleration at or below the maxima.
    auto seq = [](double pos, double v, double a, double d) {
        SequenzDaten s{};
        s.dZielPosition = pos;
        s.dGeschwindigkeit = v;
        s.dBeschleunigung = a;
        s.dVerzoegerung = d;
        return s;
    };
    // Some rows break two limits to fix the order of the checks: "position above" also has too
    // high a speed but reports field 0, and "acceleration negative" also has a negative
    // deceleration but reports field 2. Values exactly at a limit pass.
    const Case cases[] = {
        {"all at the limits", 1, seq(100, m.vMax, m.aMax, m.aMax), 0, -1},
        {"all zero", 1, seq(0, 0, 0, 0), 0, -1},
        {"position above", 1, seq(100.5, m.vMax + 1, 0, 0), 1, 0},
        {"position below", 1, seq(-0.5, 0, 0, 0), 1, 0},
        {"position without window", 0, seq(1e9, 0, 0, 0), 0, -1},
        {"speed above", 0, seq(0, m.vMax * 1.01, -1, 0), 1, 1},
        {"speed negative", 1, seq(0, -1, 0, 0), 1, 1},
        {"acceleration above", 1, seq(0, 0, m.aMax * 1.01, 0), 1, 2},
        {"acceleration negative", 1, seq(0, 0, -0.001, -1), 1, 2},
        {"deceleration above", 1, seq(0, 0, 0, m.aMax * 1.01), 1, 3},
        {"deceleration negative", 1, seq(0, 0, 0, -1), 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vInitProfile();
        // Entry 0 carries the position window of the case and entry 1 has none. Their maxima are
        // left at 0 on purpose, because the check itself must fill them in.
        ProfilGrenzen[0] = ProfilGrenzwerte{c.fenster, 0.0, 100.0, 0.0, 0.0};
        ProfilGrenzen[1] = ProfilGrenzwerte{0, 0.0, 0.0, 0.0, 0.0};
        Fuellen(3, {50.0});  // a first sequence that passes
        SequenzEdit = c.s;
        ASSERT_NE(pSetSequenz(Ende(3)), nullptr);
        int index = -7, feld = -7;
        EXPECT_EQ(iPruefeProfil(3, &index, &feld), c.result);
        if (c.result) {
            // The passing sequence holds index 0, so the broken one is always reported at 1.
            EXPECT_EQ(index, 1);
            EXPECT_EQ(feld, c.field);
        }
        // The maxima must have been refreshed in each entry, also when the position had already
        // failed.
        for (const auto& g : ProfilGrenzen) {
            EXPECT_EQ(g.dMaxGeschwindigkeit, m.vMax);
            EXPECT_EQ(g.dMaxBeschleunigung, m.aMax);
        }
    }
}

TEST_F(ProfileStore, CheckOfAnEmptyProfileLeavesTheOutputs) {
    int index = 77, feld = 88;
    EXPECT_EQ(iPruefeProfil(0, &index, &feld), 0);
    EXPECT_EQ(index, 77);
    EXPECT_EQ(feld, 88);
    // An index that names no profile is treated like an empty one: result 0 and untouched outputs.
    EXPECT_EQ(iPruefeProfil(9, &index, &feld), 0);
    EXPECT_EQ(index, 77);
}

// The name of a parameter as the detailed message shows it.
std::string Name(int nr) {
    char name[PARAM_NAME_GROESSE] = "";
    iGetParamName(name, nr, 0, 0);
    return name;
}

TEST_F(ProfileStore, LimitReportByMode) {
    const std::string warnung[3] = {
        "ACHTUNG: Die Parameter eines oder mehrerer Profile\nliegen ausserhalb der festgelegten Grenzwerte !",
        "WARNING: One or more profile parameters are\nout of the range of drive parameter limits !",
        "ATTENTION: Les paramètres d'un ou de plusieurs\nprofils sont hors de la gamme des valeurs limites "
        "!"};
    struct Case {
        const char* name;
        int mode, sprache;
        std::vector<int> answers;
        int result;
        std::vector<std::string> texts;
    };
    ASSERT_EQ(iSetParamWert(61, 0, nullptr, 1, 0.0), 0);  // the details below are English
    // Built once while English is set, and used only in rows that run in English.
    const std::string details1 = "Profile number: 3   Sequence number: 0\n" + Name(186) +
                                 "\nParameter out of range of drive parameter limits";
    // Mode 0 only returns the result and mode 1 warns, still returning 1 after a No. Mode 2 asks,
    // with No giving 2 and Yes giving 1. Mode 3 describes the first violation and mode 4 each
    // profile's violation in its own box. Other modes return 0 and show nothing, although limits
    // are broken.
    const Case cases[] = {
        {"silent", 0, 0, {}, 1, {}},
        {"warning", 1, 0, {TASTE_NEIN}, 1, {warnung[0]}},
        {"warning, French", 1, 2, {TASTE_NEIN}, 1, {warnung[2]}},
        {"cancel", 2, 1, {TASTE_NEIN}, 2, {warnung[1]}},
        {"ok", 2, 1, {TASTE_JA}, 1, {warnung[1]}},
        {"details", 3, 1, {TASTE_NEIN}, 1, {details1}},
        {"details of each",
         4,
         1,
         {TASTE_NEIN, TASTE_NEIN},
         1,
         {details1, "Profile number: 5   Sequence number: 1\n" + Name(188) +
                        "\nParameter out of range of drive parameter limits"}},
        {"unknown mode", 5, 0, {}, 0, {}},
        {"negative mode", -1, 0, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vInitProfile();
        ASSERT_EQ(iSetParamWert(61, 0, nullptr, c.sprache, 0.0), 0);
        Fuellen(1, {1, 2});
        Fuellen(3, {1});
        // Profile 3 breaks the speed limit in sequence 0 and profile 5 the deceleration limit in
        // sequence 1, while profile 1 stays within the limits. Modes 3 and 4 can therefore be told
        // apart by one box against two.
        ProfilListen[3]->dGeschwindigkeit = -1;
        Fuellen(5, {1, 2});
        ProfilListen[5]->next->dVerzoegerung = -1;
        boxen_->Leeren();
        for (int a : c.answers) boxen_->Antwort(a);
        EXPECT_EQ(iPruefeProfilGrenzwerte(c.mode), c.result);
        std::vector<std::string> texts;
        for (const GesehenerKasten& b : boxen_->Meldungen()) texts.push_back(b.text);
        EXPECT_EQ(texts, c.texts);
    }
    // The German details.
    vInitProfile();
    ASSERT_EQ(iSetParamWert(61, 0, nullptr, 0, 0.0), 0);
    Fuellen(0, {1});
    ProfilListen[0]->dBeschleunigung = -1;
    boxen_->Leeren();
    boxen_->AntwortOk();
    EXPECT_EQ(iPruefeProfilGrenzwerte(3), 1);
    ASSERT_EQ(boxen_->Meldungen().size(), 1u);
    EXPECT_EQ(boxen_->Meldungen()[0].text, "Profilnummer: 0   Sequenznummer: 0\n" + Name(187) +
                                               "\nParameter ausserhalb des festgelegten Grenzwertes !");
    // Within the limits nothing is shown in any mode.
    vInitProfile();
    Fuellen(2, {1, 2, 3});
    boxen_->Leeren();
    // No answers are queued here, as no mode may open a box.
    for (int mode = 0; mode <= 4; ++mode) EXPECT_EQ(iPruefeProfilGrenzwerte(mode), 0) << mode;
    EXPECT_TRUE(boxen_->Meldungen().empty());
}

TEST_F(ProfileStore, SequenceNumberControlAcceleratesOnValueChangesOnly) {
    // The clock speed is a global setting, so the old value is kept and put back at the end.
    const double speed = ClockSpeed();
    SetClockSpeed(2.0);
    const int panel = NewPanel(0, "Profil", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 100, 200);
    ASSERT_GT(panel, 0);
    const int control = NewCtrl(panel, CTRL_NUMERIC, "Sequenz", 10, 10);
    ASSERT_GT(control, 0);
    auto inkrement = [&]() {
        double v = 0;
        GetCtrlAttribute(panel, control, ATTR_INCR_VALUE, &v);
        return v;
    };
    iTastenBeschleunigung(panel, control, 1, 100, 1);
    // Other events at the same pace change nothing.
    for (int i = 0; i < 6; ++i) {
        // Six events at 0.5 s make 3 s, longer than the 2 s after which held value changes would
        // raise the increment to 10.
        Delay(0.5);
        EXPECT_EQ(SEQ_NUMMER(panel, control, EVENT_COMMIT, nullptr, 0, 0), 0);
    }
    EXPECT_EQ(inkrement(), 1.0);
    // Held value changes: 10 after 2 s, 100 after 4 s, never beyond. A change 1 s after the last one
    // is a pause that starts again from the base: on a busy machine the test itself may be held up
    // that long between two changes, and such a try shows nothing; it is made again.
    std::vector<double> seen;
    for (int versuch = 0; versuch < 10; ++versuch) {
        iTastenBeschleunigung(panel, control, 1, 100, 1);
        SetCtrlAttribute(panel, control, ATTR_INCR_VALUE, 1.0);
        seen.clear();
        bool gehalten = true;
        double letzte = Timer();
        // Fourteen changes at 0.5 s last 7 s, well past the step to 100, so an increase beyond it
        // would show up as well.
        for (int i = 0; i < 14 && gehalten; ++i) {
            Delay(0.5);
            const double jetzt = Timer();
            EXPECT_EQ(SEQ_NUMMER(panel, control, EVENT_VAL_CHANGED, nullptr, 0, 0), 0);
            // The span runs from before the previous call to after this one, so it is never
            // shorter than the gap the control saw. Staying under 0.9 s keeps a margin to the 1 s
            // that counts as a pause.
            gehalten = Timer() - letzte < 0.9;
            letzte = jetzt;
            // Only a changed increment is added, so the many equal readings shrink to the sequence
            // of steps.
            if (seen.empty() || seen.back() != inkrement()) seen.push_back(inkrement());
        }
        if (gehalten) break;
    }
    EXPECT_EQ(seen, (std::vector<double>{1, 10, 100}));
    DiscardPanel(panel);
    SetClockSpeed(speed);
}

TEST_F(ProfileStore, ProfileParameterListInDataSetOrderWithTypes) {
    // Filled with -1, so that an entry the function fails to write is noticed.
    for (int& n : ProfilParamNummern) n = -1;
    EXPECT_EQ(ProfilParamListenFuellen(), PROFIL_PARAM_ANZAHL);
    const int nummern[PROFIL_PARAM_ANZAHL] = {181, 182, 183, 184,  185,  186, 187,
                                              188, 189, 190, 1085, 1086, 1087};
    // Types run parallel to the numbers: index 3 is parameter 184 with type 1, index 8 is
    // parameter 189 with type 2.
    const int typen[PROFIL_PARAM_ANZAHL] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 1, 2, 1, 1};
    for (int i = 0; i < PROFIL_PARAM_ANZAHL; ++i) {
        EXPECT_EQ(ProfilParamNummern[i], nummern[i]) << i;
        EXPECT_EQ(ProfilParamTypen[i], typen[i]) << i;
    }
}

}  // namespace

// ---- The stop time of a test travel, sent to the simulated card ------------------------------------

class ProfileStopTime : public Link2Test {
  protected:
    void SetUp() override {
        Link2Test::SetUp();
        // A fatal assertion in the base setup returns only from that function, so without this
        // test the setup would go on without a working link.
        if (HasFatalFailure()) return;
        vInitProfile();
        ASSERT_EQ(ProfilParamListenFuellen(), PROFIL_PARAM_ANZAHL);
    }
    void TearDown() override {
        iLoescheAlleProfile();
        Link2Test::TearDown();
    }
    // The stop time the card holds, in seconds.
    double KartenStopzeit() {
        int gruppe = 0;
        const int pos = iGetParamSchreibBefehl(&gruppe, 189, 0);
        double f = 1.0;
        iGetParamFaktorGesamt(&f, 189);
        // The card holds the value as text in raw units, and the factor turns it into seconds:
        // with a factor of 0.01 a raw 10 reads as 0.1 s.
        return std::atof(sim->Value(gruppe, pos).c_str()) * f;
    }
    // An enhanced controller card of family two (the one that runs profiles), the data set set up
    // for it, ON-Line.
    void Steuerkarte(devsim::ServeOptions o = {}) {
        Geraet(devsim::Family::Vl6, 2, std::move(o));
        SET_REGLER(2);
        ASSERT_EQ(iSetParamWert(533, 0, nullptr, 0, 0.01), 0);  // the stop time's resolution
    }
    // Reads the raw integer the card holds for a parameter, without any factor.
    int KartenWert(int nr) {
        int gruppe = 0;
        const int pos = iGetParamSchreibBefehl(&gruppe, nr, 0);
        return std::atoi(sim->Value(gruppe, pos).c_str());
    }
};

TEST_P(ProfileStopTime, FirstSequenceWithoutStopTimeRunsWithATenthOnTheCard) {
    Steuerkarte();
    ASSERT_TRUE(iBefehlVerfuegbar(0xCF));
    ASSERT_EQ(iSetParamWert(182, 0, nullptr, 4, 0.0), 0);
    SequenzEdit = SequenzDaten{};
    SequenzEdit.dZielPosition = 12.5;
    SequenzEdit.dGeschwindigkeit = 3.0;
    ASSERT_NE(pSetSequenz(ProfilListen[4]), nullptr);
    // The data set as the profile dialog holds it while the test travel starts.
    SequenzEdit = SequenzDaten{};
    // The scratch record and parameters 183 and 184 get values unlike those to be sent. The
    // function has to send sequence 0 of the current profile and still leave all of these as they
    // were.
    SequenzEdit.dStopzeit = 7.0;
    SequenzEdit.dZielPosition = 99.0;
    const SequenzDaten edit = SequenzEdit;
    ASSERT_EQ(iSetParamWert(183, 0, nullptr, 9, 0.0), 0);
    ASSERT_EQ(iSetParamWert(184, 0, nullptr, 5, 0.0), 0);
    auto unveraendert = [&]() {
        EXPECT_EQ(iGetParamInt(183, 0), 9);
        EXPECT_EQ(iGetParamInt(184, 0), 5);
        EXPECT_EQ(std::memcmp(&SequenzEdit, &edit, sizeof edit), 0);
        EXPECT_EQ(ProfilListen[4]->dStopzeit, 0.0) << "the data set keeps stop time 0";
    };

    // The caller owns this state: 1 means the test travel was started with the substitute stop
    // time. The call returns 1 when it has sent something, 0 when there was nothing to do and -1
    // when the write failed.
    int zustand = 0;
    EXPECT_EQ(iSequenzStopzeitSenden(1, &zustand), 1);
    EXPECT_EQ(zustand, 1);
    EXPECT_NEAR(KartenStopzeit(), 0.1, 1e-6);
    EXPECT_EQ(KartenWert(183), 0) << "sent as the first sequence";
    EXPECT_EQ(KartenWert(184), 2);
    unveraendert();

    // Plants a marker in the card's stop time cell; if it is still there after the call, nothing
    // was sent.
    sim->SetValue(0xCF, 0x28, "12345");
    EXPECT_EQ(iSequenzStopzeitSenden(1, &zustand), 0) << "already running with 0.1";
    EXPECT_EQ(zustand, 1);
    EXPECT_EQ(sim->Value(0xCF, 0x28), "12345");

    EXPECT_EQ(iSequenzStopzeitSenden(0, &zustand), 1);
    EXPECT_EQ(zustand, 0);
    EXPECT_NEAR(KartenStopzeit(), 0.0, 1e-9);
    unveraendert();
    EXPECT_EQ(iSequenzStopzeitSenden(0, &zustand), 0) << "nothing to end";
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

TEST_P(ProfileStopTime, NothingToDoOffLineOrWithAStopTime) {
    Steuerkarte();
    struct Case {
        const char* name;
        int online;
        double stopzeit;  // of the first sequence of profile 0
        int mode, zustand;
        int result, zustandDanach;
    };
    // Mode 0 with state 0 has nothing to end and sends nothing. Mode 3 with state 1 does send 0.0
    // but leaves the state at 1, whereas mode 0 sets it back to 0.
    const Case cases[] = {
        {"off-line", 0, 0.0, 1, 0, 0, 0},
        {"first sequence stops", 1, 0.5, 1, 0, 0, 0},
        {"ending without start", 1, 0.0, 0, 0, 0, 0},
        {"other mode sends 0.0", 1, 0.0, 3, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vInitProfile();
        SET_ONLINE(c.online);
        SequenzEdit = SequenzDaten{};
        SequenzEdit.dStopzeit = c.stopzeit;
        ASSERT_NE(pSetSequenz(ProfilListen[0]), nullptr);
        sim->SetValue(0xCF, 0x28, "777");
        int zustand = c.zustand;
        EXPECT_EQ(iSequenzStopzeitSenden(c.mode, &zustand), c.result);
        EXPECT_EQ(zustand, c.zustandDanach);
        if (c.result == 1)
            EXPECT_NEAR(KartenStopzeit(), 0.0, 1e-9);
        else
            EXPECT_EQ(sim->Value(0xCF, 0x28), "777");
    }
    // An empty profile: its end node carries stop time 0.
    vInitProfile();
    SET_ONLINE(1);
    int zustand = 0;
    EXPECT_EQ(iSequenzStopzeitSenden(1, &zustand), 1);
    EXPECT_NEAR(KartenStopzeit(), 0.1, 1e-6);
}

TEST_P(ProfileStopTime, AFailedWriteGivesMinusOneAndRestoresTheDataSet) {
    // Runs the clock faster, so that waiting for the echo that never comes does not hold up the
    // test.
    SetClockSpeed(20);
    devsim::ServeOptions o;
    o.faults = {Fehler("no-echo")};
    Steuerkarte(o);
    ASSERT_EQ(iSetParamWert(183, 0, nullptr, 3, 0.0), 0);
    SequenzEdit = SequenzDaten{};
    SequenzEdit.dStopzeit = 4.0;
    int zustand = 0;
    EXPECT_EQ(iSequenzStopzeitSenden(1, &zustand), -1);
    // The state is 1 even though the write failed, so it records that a start was tried and not
    // that the card holds 0.1.
    EXPECT_EQ(zustand, 1);
    EXPECT_EQ(iGetParamInt(183, 0), 3);
    EXPECT_EQ(iGetParamInt(184, 0), 0);
    EXPECT_EQ(SequenzEdit.dStopzeit, 4.0);
}

// Runs each test of this fixture once over the serial line and once over USB.
INSTANTIATE_TEST_SUITE_P(Weg, ProfileStopTime, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);
