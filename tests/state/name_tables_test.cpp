// The name tables as data: texts the program and its files can hold, sorted for the lookup, and
// for every number and device state exactly one row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/util/charset.h"
#include "state/name_tables.h"
#include "state/names.h"

namespace {

TEST(NamenTabellen, TextsAreWindows1252AndFitTheNameLength) {
    for (auto tabelle : {NamenTabelleEinstellungen(), NamenTabelleWerte()}) {
        for (const NamenZeile& zeile : tabelle) {
            for (const char* text : zeile.text) {
                ASSERT_NE(text, nullptr) << zeile.nr;
                std::string cp1252;
                EXPECT_TRUE(Utf8ToCp1252(text, cp1252)) << zeile.nr << ": " << text;
                EXPECT_LE(Utf8Length(text), 68u) << zeile.nr << ": " << text;
            }
        }
    }
}

TEST(NamenTabellen, SortedByNumberAndFoundByTheLookup) {
    const std::span<const NamenZeile> tabellen[] = {NamenTabelleEinstellungen(), NamenTabelleWerte()};
    for (auto tabelle : tabellen) {
        ASSERT_FALSE(tabelle.empty());
        for (std::size_t i = 1; i < tabelle.size(); ++i) {
            EXPECT_LE(tabelle[i - 1].nr, tabelle[i].nr) << "row " << i;
        }
        for (const NamenZeile& zeile : tabelle) {
            auto gefunden = NamenZeilen(zeile.nr);
            EXPECT_TRUE(&zeile >= gefunden.data() && &zeile < gefunden.data() + gefunden.size()) << zeile.nr;
        }
    }
    // The tables cover separate number ranges, so the lookup never has to merge them.
    EXPECT_LT(tabellen[0].back().nr, tabellen[1].front().nr);
    EXPECT_TRUE(NamenZeilen(5).empty());
    EXPECT_TRUE(NamenZeilen(0).empty());
    EXPECT_TRUE(NamenZeilen(20001).empty());
}

// For every named number, each combination of form and device state picks exactly one row: a row
// with a wrong case would leave a state without a name or give it two.
TEST(NamenTabellen, EveryStatePicksExactlyOneRow) {
    std::vector<std::span<const NamenZeile>> nummern;
    for (auto tabelle : {NamenTabelleEinstellungen(), NamenTabelleWerte()}) {
        for (const NamenZeile& zeile : tabelle) {
            if (nummern.empty() || nummern.back().front().nr != zeile.nr)
                nummern.push_back(NamenZeilen(zeile.nr));
        }
    }
    // Each bit of `k` or digit below sets one part of the state; the controller mode matters only
    // as -9/-10 or not, the scaling variant and inputs 131/135 only as PWM input or not.
    for (int k = 0; k < (1 << 11) * 3 * 3; ++k) {
        NamenZustand z;
        z.fenster = k & 1;
        z.regler = k & 2;
        z.modus = (k & 4) ? -10 : -3;
        z.vl6 = k & 8;
        z.identBit2 = k & 16;
        z.signaltypA = (k & 32) ? 0 : 2;
        z.signaltypB = (k & 64) ? 0 : 2;
        z.feature50 = k & 128;
        z.modusMinus3 = k & 256;
        z.modusMinus4 = k & 512;
        z.sensortyp = (k & 1024) ? 1 : 0;
        z.feature46 = (k >> 11) % 3;
        z.sollwertart = (k >> 11) / 3;
        for (auto zeilen : nummern) {
            int treffer = 0;
            for (const NamenZeile& zeile : zeilen) treffer += NamenFallTrifft(zeile.fall, z) ? 1 : 0;
            if (treffer != 1) {
                ADD_FAILURE() << zeilen.front().nr << ": " << treffer << " rows, state " << k;
                return;
            }
        }
    }
}

}  // namespace
