// The end of a test of a window that talks to the simulated card. Such a test counts the boxes it
// looks for; a time-out on the link that switched the program OFF-Line, or a reset of the card
// under a please-wait notice, would pass unseen while the test's own assertions still hold (the
// data set changes without the card). So the end fails the test when the program went OFF-Line
// or a box came that the test did not take into account (BoxWaechter::Unerwartete), and names
// every box and the state of the link, so that a rare failure says its cause in the log.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "link/search.h"
#include "link/transport.h"
#include "state/program_state.h"
#include "support/box_answers.h"

// The link's state in one line: ON-Line or OFF-Line, the link status, whether the line is gone and
// how many times the card was reset since `neustarts` resets.
inline std::string LinkZustand(long neustarts = 0) {
    char t[160];
    std::snprintf(t, sizeof t, "%s, link status %d, line %s, card resets %ld",
                  GET_ONLINE() ? "ON-Line" : "OFF-Line", SER_STATUS(), bLeitungWeg() ? "gone" : "there",
                  lKartenNeustarts() - neustarts);
    return t;
}

// What a card-window test declared at its start and along the way.
struct KartenfensterErwartung {
    bool online = false;                  // the program was ON-Line with the card
    bool offlineErlaubt = false;          // the test takes the program OFF-Line, or may
    long neustarts = lKartenNeustarts();  // the card's resets before the test
};

// Parts of the texts of the link's own boxes about a failed exchange, in German and English: the
// communication error (its title, and its texts), the repeat question, the broken connection, the OFF-Line
// notice and the one on what a card that did not answer may still hold.
inline constexpr const char* kVerbindungsfehlerTexte[] = {"Kommunikationsfehler",
                                                          "Communication Error",
                                                          "Bitte Steuerkarte",
                                                          "Please check or reset",
                                                          "Bitte RS232",
                                                          "Please check the RS232",
                                                          "Soll der Vorgang wiederholt werden",
                                                          "Do you want to repeat the process",
                                                          "Elektronik wurde abgebrochen",
                                                          "was broken off",
                                                          "Die Kommunikation wurde abgebrochen",
                                                          "Communication was stopped",
                                                          "OFF-Line Modus",
                                                          "OFF-Line mode",
                                                          "Elektronik hat nicht geantwortet",
                                                          "Electronic did not answer"};

// Declares that the test makes exchanges fail on purpose: the link's boxes about it may come and the
// program may go OFF-Line.
inline void VerbindungsfehlerErlauben(BoxWaechter& boxen, KartenfensterErwartung& e) {
    e.offlineErlaubt = true;
    for (const char* t : kVerbindungsfehlerTexte) boxen.Erlaubt(t);
}

// Fails the running test when it went OFF-Line without having declared it or saw a box it did not
// expect. When it failed for another reason, the boxes and the link state are printed all the same.
inline void KartenfensterPruefen(const BoxWaechter& boxen, const KartenfensterErwartung& e) {
    const bool offline = e.online && !GET_ONLINE() && !e.offlineErlaubt;
    const bool unerwartet = !boxen.Unerwartete().empty();
    const std::string bericht = "link: " + LinkZustand(e.neustarts) + "\nboxes:\n" + boxen.Bericht();
    if (offline || unerwartet) {
        ADD_FAILURE() << (offline ? "the program went OFF-Line" : "")
                      << (offline && unerwartet ? " and " : "")
                      << (unerwartet ? "a box came that the test did not expect" : "") << "\n"
                      << bericht;
    } else if (::testing::Test::HasFailure()) {
        std::printf("%s", bericht.c_str());
    }
}
