// The byte protocol against the simulated card, on both transports.
#include <cstring>
#include <thread>

#include "link_fixture.h"
#include "platform/serial/rs232.h"

using devsim::Fault;
using devsim::FaultKind;

namespace {

const unsigned char kD5 = 0xD5;  // a read group; C5h is its write group

// A group whose positions 20h.. hold the given texts.
void Werte(devsim::DevSim& sim, int group, std::initializer_list<const char*> texts) {
    int p = 0x20;
    for (const char* t : texts) sim.SetValue(group, p++, t);
}

}  // namespace

using Protocol = LinkTest;
INSTANTIATE_TEST_SUITE_P(Both, Protocol, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

TEST_P(Protocol, CommandsAreConfirmedByTheirEcho) {
    devsim::ServeOptions o;
    o.card.lenient = true;
    SetClockSpeed(2);  // A4h waits 1.0 s before it reads the echo
    Offen(o);
    for (int command : {BEF_OEFFNEN, BEF_SCHLIESSEN, BEF_UEBERNEHMEN, BEF_BUS_WERKSEINST_SPEICHERN}) {
        double start = Timer();
        EXPECT_EQ(SER_BEFEHL(command), 0) << std::hex << command;
        if (command == BEF_UEBERNEHMEN) {
            EXPECT_GE(Timer() - start, 1.0);
        }
        EXPECT_EQ(Empfangen(command), 1) << std::hex << command;
    }
}

TEST_P(Protocol, ResetIsWrittenOnceAndNotEchoed) {
    Offen();
    EXPECT_EQ(SER_BEFEHL(BEF_RESET), 0);
    EXPECT_EQ(SER_STATUS(), 0);
    EXPECT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0) << "no stray echo in the way";
    EXPECT_EQ(Empfangen(BEF_RESET), 1);
}

// A command opens or ends an exchange, so a second copy does the card no harm: it keeps its three
// tries, the first waiting for the echo up to the command's time-out of 3.0 s.
TEST_P(Protocol, EchoFaultsOfACommandTakeUpToThreeTries) {
    struct Case {
        const char* fault;
        bool ok;
        int tries;
    } cases[] = {
        {"no-echo", false, 3},     {"wrong-echo", false, 3}, {"no-echo@2", true, 3},
        {"wrong-echo@1", true, 2}, {"garbage@1", true, 2},
    };
    for (const auto& c : cases) {
        // The clock runs faster only for a card that never echoes: a later try's echo is waited
        // for only as long as the transport waits for a byte, which must not shrink.
        SetClockSpeed(std::string(c.fault) == "no-echo" ? 4 : 1);
        devsim::ServeOptions o;
        o.faults = {Fehler(c.fault)};
        Offen(o);
        const double start = Timer();
        int r = SER_BEFEHL(BEF_OEFFNEN);
        if (std::string(c.fault) == "no-echo") {
            EXPECT_GE(Timer() - start, 3.0) << "the first try waited the time-out";
        }
        if (c.ok) {
            EXPECT_EQ(r, 0) << c.fault;
        } else if (std::string(c.fault) == "no-echo") {
            EXPECT_EQ(r, OhneAntwort()) << c.fault;
        } else {
            EXPECT_EQ(r, 1) << c.fault;
        }
        EXPECT_EQ(Empfangen(BEF_OEFFNEN, c.tries), c.tries) << c.fault;
        SER_SCHNITTSTELLE(0);
        sim.reset();
    }
}

// A late echo of a command, well beyond the transport's own wait for a byte (0.15 s, over the
// bridge 0.5 s) but within the command's time-out, is waited for and taken: a second copy would
// leave the card's second echo on the line, to pass for the echo of the next byte.
TEST_P(Protocol, LateEchoOfACommandIsTakenWithinItsTimeOut) {
    devsim::ServeOptions o;
    o.faults = {Fault{FaultKind::Late, 1500, 1}};
    Offen(o);
    SetClockSpeed(2);
    double start = Timer();
    EXPECT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    EXPECT_GE(Timer() - start, 1.5) << "the late echo was waited for";
    EXPECT_EQ(SER_BEFEHL(BEF_SCHLIESSEN), 0) << "nothing stray on the line";
    EXPECT_EQ(Empfangen(BEF_OEFFNEN, 2), 1) << "written once";
}

TEST_P(Protocol, RawReadsAndWrites) {
    devsim::ServeOptions o;
    o.card.status = {0x81, 0x07};
    Offen(o);
    unsigned char kennung = 0;
    EXPECT_EQ(SER_LESE_BYTES(BEF_KENNUNG, &kennung, 1), 0);
    EXPECT_EQ(kennung, 0x11);
    unsigned char status[2] = {};
    EXPECT_EQ(SER_LESE_BYTES(BEF_STATUS, status, 2), 0);
    EXPECT_EQ(status[0], 0x81);
    EXPECT_EQ(status[1], 0x07);

    ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    const unsigned char steuer[2] = {0x03, 0x01};
    EXPECT_EQ(SER_SCHREIBE_BYTES(BEF_STEUERBYTES, steuer, 2), 0);
    EXPECT_EQ(sim->WithCard([](devsim::Card& c) { return c.Control(0) * 256 + c.Control(1); }), 0x0301);
    EXPECT_EQ(SER_BEFEHL(BEF_SCHLIESSEN), 0);
}

TEST_P(Protocol, NumberListStoresTheEndValueAfterTheCodes) {
    devsim::ServeOptions o;
    o.card.codes = {5, 17, 200};
    Offen(o);
    ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    EXPECT_EQ(SER_LESE_ZAHLENLISTE(BEF_CODELISTE, CODELISTE_ENDE, Antwortpuffer), 0);
    EXPECT_EQ(Slot(1), "5");
    EXPECT_EQ(Slot(2), "17");
    EXPECT_EQ(Slot(3), "200");
    EXPECT_EQ(Slot(4), "251");
    EXPECT_EQ(Empfangen(RAHMEN_ENDE), 1);
    EXPECT_EQ(SER_BEFEHL(BEF_SCHLIESSEN), 0);
}

TEST_P(Protocol, NumberListLongerThanTheSlotsFailsCleanly) {
    devsim::ServeOptions o;
    for (int i = 0; i < 60; ++i) o.card.codes.push_back(i);
    Offen(o);
    ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    EXPECT_EQ(SER_LESE_ZAHLENLISTE(BEF_CODELISTE, CODELISTE_ENDE, Antwortpuffer), 1);
    EXPECT_EQ(Slot(49), "48");
    EXPECT_EQ(Empfangen(RAHMEN_ENDE, 1), 1) << "the card is let out of the list";
    EXPECT_EQ(SER_BEFEHL(BEF_SCHLIESSEN), 0);
}

TEST_P(Protocol, GroupReadByPositionAndByList) {
    Offen();
    Werte(*sim, kD5, {"1.5", "-20", "", "Text 4", "5", "6", "7", "8.25"});
    ANTWORTPUFFER_FUELLEN(Antwortpuffer, 1);
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x20, 4, Antwortpuffer, nullptr), 0);
    EXPECT_EQ(Slot(1), "1.5");
    EXPECT_EQ(Slot(2), "-20");
    EXPECT_EQ(Slot(3), "");
    EXPECT_EQ(Slot(4), "Text 4");
    EXPECT_EQ(Slot(5)[0], '\x01') << "untouched";

    ANTWORTPUFFER_FUELLEN(Antwortpuffer, 1);
    const unsigned char liste[] = {0x23, 0x27};
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x20, 2, Antwortpuffer, liste), 0);
    EXPECT_EQ(Slot(4), "Text 4");
    EXPECT_EQ(Slot(8), "8.25");
    EXPECT_EQ(Slot(1)[0], '\x01');
    EXPECT_EQ(Empfangen(RAHMEN_ENDE), 2);
}

TEST_P(Protocol, GroupReadOfLongValues) {
    Offen();
    const std::string t42(42, 'a'), t43(43, 'b'), t44(44, 'c');
    Werte(*sim, kD5, {t42.c_str(), t43.c_str(), t44.c_str()});
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x20, 1, Antwortpuffer, nullptr), 0);
    EXPECT_EQ(Slot(1), t42);
    // The bridge's terminated read counts the NUL against the 44, so 43 characters fail there.
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x21, 1, Antwortpuffer, nullptr), Usb() ? 1 : 0);
    if (!Usb()) {
        EXPECT_EQ(Slot(2), t43);
    }
    SER_SCHNITTSTELLE(2);
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x22, 1, Antwortpuffer, nullptr), Usb() ? 1 : 0);
    if (!Usb()) {
        EXPECT_EQ(Slot(3), t44);
    }
}

TEST_P(Protocol, GroupReadBeyondTheLastSlotStopsThere) {
    Offen();
    sim->SetValue(kD5, 0x50, "last");
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x50, 3, Antwortpuffer, nullptr), 1);
    EXPECT_EQ(Slot(49), "last");
    EXPECT_EQ(Empfangen(0x51), 0) << "no position past slot 49 is asked for";
    EXPECT_EQ(Empfangen(RAHMEN_ENDE), 1);
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x1F, 1, Antwortpuffer, nullptr), 1) << "slot 0 is no group value";
}

TEST_P(Protocol, ValueWithoutItsNulIsTakenAsItCame) {
    devsim::ServeOptions o;
    o.faults = {Fehler("no-nul")};
    Offen(o);
    sim->SetValue(kD5, 0x20, "12.5");
    SetClockSpeed(2);  // the port time-out of 1.0 s ends the read
    // Over the bridge the read that misses its terminator fails with the bridge's time-out.
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x20, 1, Antwortpuffer, nullptr), Usb() ? SI_READ_TIMED_OUT : 0);
    EXPECT_EQ(Slot(1), "12.5");
}

TEST_P(Protocol, GroupReadWithoutAnswerFails) {
    devsim::ServeOptions o;
    Offen(o);
    SetClockSpeed(4);
    // The card answers the framing but sends nothing for the value.
    sim->SetFaults({Fault{FaultKind::Late, 5000, -1}});
    EXPECT_NE(SER_LESE_GRUPPE(kD5, 0x20, 1, Antwortpuffer, nullptr), 0);
}

// A stray byte in front of the echo of a position or an F1h fails the step: the card may have
// taken the byte, so it is not written again, and the line is let calm down. The values never
// shift by a byte, whatever the transport.
TEST_P(Protocol, StrayByteBeforeAnEchoNeverShiftsAValue) {
    struct Case {
        const char* fault;
        int result;  // 1: the step failed
    } cases[] = {
        {"garbage@1:code=D5,value=2,part=echo", 1},
        {"garbage=3@2:code=D5,value=2,part=echo", 1},
        {"garbage:code=D5,value=2,part=echo", 1},
    };
    SetClockSpeed(2);
    for (const auto& c : cases) {
        devsim::ServeOptions o;
        o.faults = {Fehler(c.fault)};
        Offen(o);
        Werte(*sim, kD5, {"250", "17", "33"});
        ANTWORTPUFFER_FUELLEN(Antwortpuffer, 1);
        EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x20, 3, Antwortpuffer, nullptr), c.result) << c.fault;
        EXPECT_EQ(Slot(1), "250") << c.fault;
        if (c.result == 0) {
            EXPECT_EQ(Slot(2), "17") << c.fault;
            EXPECT_EQ(Slot(3), "33") << c.fault;
        } else {
            EXPECT_EQ(Slot(2)[0], '\x01') << c.fault << ": no value is taken from a failed step";
        }
        SER_SCHNITTSTELLE(0);
        sim.reset();
    }
}

TEST_P(Protocol, StrayByteBeforeATextEchoRepeatsTheValue) {
    devsim::ServeOptions o;
    o.card.lenient = true;
    o.faults = {Fehler("garbage@1:code=C5,pos=21,part=text")};
    Offen(o);
    SetClockSpeed(2);
    ANTWORTPUFFER_FUELLEN(Antwortpuffer, 2);
    std::strcpy(Antwortpuffer[1], "11");
    std::strcpy(Antwortpuffer[2], "250");
    std::strcpy(Antwortpuffer[3], "33");
    EXPECT_EQ(SER_SCHREIBE_GRUPPE(0xC5, 0x20, 3, Antwortpuffer), 0);
    EXPECT_EQ(sim->Value(kD5, 0x21), "250");
    EXPECT_EQ(sim->Value(kD5, 0x22), "33");
}

// A byte that reaches the tool after a value text and before the next request (noise, a byte left
// over from another exchange), equal to the echo that request awaits, never passes for it: to a
// card that stays silent the request fails, and from a card that answers the card's own echo is
// taken and the next value comes unshifted. Over the bridge the text costs no purge of its own; the
// request's emptying of the receive side drops the byte.
TEST_P(Protocol, StrayByteAfterAValueTextIsNoEcho) {
    SetClockSpeed(2);
    for (const bool stumm : {true, false}) {
        SCOPED_TRACE(stumm ? "silent" : "answering");
        Offen();
        Werte(*sim, kD5, {"250", "17"});
        // The group read's steps up to the first value's text.
        ASSERT_EQ(SER_TEXT_TRANSFER(kD5, 0, Antwortpuffer), 0);
        ASSERT_EQ(SER_TEXT_TRANSFER(RAHMEN_DATEN, 0, Antwortpuffer), 0);
        ASSERT_EQ(SER_TEXT_TRANSFER(0x20, 0, Antwortpuffer), 0);
        const auto wert = [] {
            char text[ANTWORT_SLOTGROESSE] = {};
            if (SER_SCHREIBE_BYTE(RAHMEN_SENDEN) != 1 || SER_WARTE_DATEN(1.0) <= 0) return std::string("-");
            SER_LESE_TEXT(text, ANTWORT_ZEICHEN, 0x00, 1);
            return std::string(text);
        };
        ASSERT_EQ(wert(), "250");
        sim->Stray(std::string(1, static_cast<char>(RAHMEN_DATEN)));
        ASSERT_GT(SER_WARTE_DATEN(1.0), 0) << "the stray byte reached the tool";
        if (stumm) sim->SetFaults({Fault(FaultKind::Silent)});
        const int r = SER_TEXT_TRANSFER(RAHMEN_DATEN, 0, Antwortpuffer);
        if (stumm) {
            EXPECT_NE(r, 0);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(Empfangen(RAHMEN_DATEN, 2), 2);
            ASSERT_EQ(SER_TEXT_TRANSFER(0x21, 0, Antwortpuffer), 0);
            EXPECT_EQ(wert(), "17");
        }
        sim->SetFaults({});
        SER_SCHNITTSTELLE(0);
        sim.reset();
    }
}

// A busy card (storing to its EEPROM) may begin an answer late: it is waited for up to the port
// time-out of 1.0 s and taken once, with no second request on the line meanwhile. The clock runs at
// its own speed and the delays stay half a second clear of the time-out, so that a loaded machine
// does not push an answer that must come past it.
TEST_P(Protocol, SlowAnswersAreWaitedForAndTakenOnce) {
    SetClockSpeed(1);
    for (int ms : {250, 500}) {
        devsim::ServeOptions o;
        o.faults = {Fault{FaultKind::Late, ms, -1, devsim::FaultTarget::Value(2, kD5)}};
        Offen(o);
        Werte(*sim, kD5, {"1", "22", "333"});
        EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x20, 3, Antwortpuffer, nullptr), 0) << ms;
        EXPECT_EQ(Slot(2), "22") << ms;
        EXPECT_EQ(Slot(3), "333") << ms;
        EXPECT_EQ(Empfangen(RAHMEN_SENDEN, 3), 3) << ms << " ms: one F0h per value";
        SER_SCHNITTSTELLE(0);
        sim.reset();
    }
}

// The card answers the framing of the second value, but its value never comes: three requests,
// then the read fails.
TEST_P(Protocol, GroupReadWhoseValueNeverComesFails) {
    devsim::ServeOptions o;
    o.faults = {Fehler("silent:code=D5,value=2")};
    Offen(o);
    Werte(*sim, kD5, {"1", "22", "333"});
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x20, 3, Antwortpuffer, nullptr), 1);
    EXPECT_EQ(Empfangen(RAHMEN_SENDEN, 4), 4) << "one for the first value, three for the second";
    EXPECT_EQ(Empfangen(0x22), 0) << "the read ends at the failed value";
}

TEST_P(Protocol, GroupWriteSendsValuesAndSkipsMarkedSlots) {
    Offen();
    ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    ANTWORTPUFFER_FUELLEN(Antwortpuffer, 2);
    std::strcpy(Antwortpuffer[1], "3.25");
    std::strcpy(Antwortpuffer[3], "\xD6lventil");  // Windows-1252 bytes pass as they are
    std::strcpy(Antwortpuffer[4], "bns");          // the marker in any case
    EXPECT_EQ(SER_SCHREIBE_GRUPPE(0xC5, 0x20, 4, Antwortpuffer), 0);
    EXPECT_EQ(sim->Value(0xC5, 0x20), "3.25");
    EXPECT_EQ(sim->Value(0xC5, 0x22), std::string("\xD6") + "lventil");
    EXPECT_EQ(Empfangen(0x21), 0);
    EXPECT_EQ(Empfangen(0x23), 0);
}

TEST_P(Protocol, GroupWriteOfSkippedSlotsOnlyFramesTheCommand) {
    Offen();
    ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    ANTWORTPUFFER_FUELLEN(Antwortpuffer, 2);
    EXPECT_EQ(SER_SCHREIBE_GRUPPE(0xC5, 0x20, 5, Antwortpuffer), 0);
    EXPECT_EQ(Empfangen(0xC5), 1);
    EXPECT_EQ(Empfangen(RAHMEN_DATEN), 0);
    EXPECT_EQ(Empfangen(RAHMEN_ENDE), 1);
}

TEST_P(Protocol, GroupWriteEchoOfTheText) {
    struct Case {
        const char* fault;
        int result;
        int attempts;
    } cases[] = {
        {"case-echo", 0, 1},
        {"wrong-text@1", 0, 2},  // the echo of the first attempt spoilt
        {"wrong-text", 1, 3},
    };
    for (const auto& c : cases) {
        Offen();
        ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
        sim->SetFaults({Fehler(c.fault)});
        ANTWORTPUFFER_FUELLEN(Antwortpuffer, 2);
        std::strcpy(Antwortpuffer[1], "ab");
        EXPECT_EQ(SER_SCHREIBE_GRUPPE(0xC5, 0x20, 1, Antwortpuffer), c.result) << c.fault;
        EXPECT_EQ(Empfangen(0x20, c.attempts), c.attempts) << c.fault;
        EXPECT_EQ(Empfangen(RAHMEN_ENDE), c.result == 0 ? 1 : 0) << c.fault;
        SER_SCHNITTSTELLE(0);
        sim.reset();
    }
}

// A card busy elsewhere takes a byte late and echoes it late. The echo is waited for up to the
// exchange's time-out (1.0 s) and taken; the byte is never written a second time, since a second
// F1h would become the control byte, and a second control byte or position the next step.
TEST_P(Protocol, LateEchoInTheControlByteWriteIsTakenNotAnsweredWithACopy) {
    struct Case {
        const char* target;
        int ms;
    } cases[] = {
        // The delays stay half a second clear of the time-out: a loaded machine must not push an
        // echo that must come past it.
        {"code=AA,byte=f1", 200},
        {"code=AA,byte=f1", 500},
        {"code=AA,byte=data", 200},
        {"code=AA,byte=data", 500},
    };
    const unsigned char steuer[2] = {0x03, 0x40};
    for (const auto& c : cases) {
        const std::string fault = "late=" + std::to_string(c.ms) + ":" + c.target;
        devsim::ServeOptions o;
        o.faults = {Fehler(fault.c_str())};
        Offen(o);
        ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0) << fault;
        EXPECT_EQ(SER_SCHREIBE_BYTES(BEF_STEUERBYTES, steuer, 2), 0) << fault;
        EXPECT_EQ(SER_BEFEHL(BEF_SCHLIESSEN), 0) << fault;
        EXPECT_EQ(sim->WithCard([](devsim::Card& k) { return k.Control(0) * 256 + k.Control(1); }), 0x0340)
            << fault;
        EXPECT_EQ(sim->Steps(), (std::vector<std::string>{"cmd A2", "cmd AA 03 40", "cmd A3"})) << fault;
        // A3h was echoed: the card has counted every byte before it.
        EXPECT_EQ(Gezaehlt(RAHMEN_DATEN), 2) << fault << ": one F1h per byte";
        SER_SCHNITTSTELLE(0);
        sim.reset();
    }
}

// The same for a value text: the F1h before it, its position and the text's own echo may come
// late; the card ends up holding the text as it was meant, stored once.
TEST_P(Protocol, LateEchoInAGroupWriteIsTakenNotAnsweredWithACopy) {
    struct Case {
        const char* target;
        int ms;
    } cases[] = {
        {"byte=f1-text", 200},  {"byte=f1-text", 400}, {"byte=f1-text", 800}, {"byte=position", 200},
        {"byte=position", 800}, {"byte=text", 200},    {"byte=text", 800},
    };
    for (const auto& c : cases) {
        const std::string fault = "late=" + std::to_string(c.ms) + ":" + c.target;
        devsim::ServeOptions o;
        o.faults = {Fehler(fault.c_str())};
        Offen(o);
        ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0) << fault;
        ANTWORTPUFFER_FUELLEN(Antwortpuffer, 2);
        std::strcpy(Antwortpuffer[1], "1");
        EXPECT_EQ(SER_SCHREIBE_GRUPPE(0xC5, 0x20, 1, Antwortpuffer), 0) << fault;
        EXPECT_EQ(SER_BEFEHL(BEF_SCHLIESSEN), 0) << fault;
        EXPECT_EQ(sim->Value(kD5, 0x20), "1") << fault;
        const auto writes = sim->Writes();
        ASSERT_EQ(writes.size(), 1u) << fault;
        EXPECT_EQ(writes[0].value, "1") << fault;
        EXPECT_EQ(Gezaehlt(RAHMEN_DATEN), 2) << fault << ": F1h before the position and the text";
        SER_SCHNITTSTELLE(0);
        sim.reset();
    }
}

// When the echo of such a byte never comes, the exchange ends there with the result rule (the
// callers reset the link) and the byte is not written again: the card never takes a second F1h as
// a control byte or as the first character of a text.
TEST_P(Protocol, EchoThatNeverComesEndsTheExchangeWithoutACopy) {
    struct Case {
        const char* fault;
        bool steuer;  // the control-byte write, else a group write
        int f1;       // F1h on the line
        int daten;    // the first data byte (03h), or the text's first character, on the line
        bool byte;    // the echo of a byte (over the bridge its read's time-out), else of the text
    } cases[] = {
        {"no-echo:code=AA,byte=f1", true, 1, 0, true}, {"no-echo:code=AA,byte=data", true, 1, 1, true},
        {"no-echo:byte=f1-text", false, 2, 0, true},   {"no-echo:byte=position", false, 1, 0, true},
        {"no-echo:byte=text", false, 2, 1, false},
    };
    const unsigned char steuer[2] = {0x03, 0x40};
    constexpr int kMarke = 0x55;  // neither F1h, F2h, 03h nor '1'
    SetClockSpeed(2);
    for (const auto& c : cases) {
        devsim::ServeOptions o;
        o.faults = {Fehler(c.fault)};
        Offen(o);
        ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0) << c.fault;
        const double start = Timer();
        const int ergebnis = c.byte ? OhneAntwort() : 1;
        if (c.steuer) {
            EXPECT_EQ(SER_SCHREIBE_BYTES(BEF_STEUERBYTES, steuer, 2), ergebnis) << c.fault;
        } else {
            ANTWORTPUFFER_FUELLEN(Antwortpuffer, 2);
            std::strcpy(Antwortpuffer[1], "1");
            EXPECT_EQ(SER_SCHREIBE_GRUPPE(0xC5, 0x20, 1, Antwortpuffer), ergebnis) << c.fault;
        }
        EXPECT_GE(Timer() - start, 1.0) << c.fault << ": the echo was waited for";
        // One byte more, which the card takes as the next step of the exchange it was left in: once
        // it has logged that byte, it has logged every byte written before, and the counts are final.
        SER_STATUS_SETZEN(0);
        EXPECT_GT(SER_SCHREIBE_BYTE(kMarke), 0) << c.fault;
        ASSERT_EQ(Empfangen(kMarke, 1), 1) << c.fault;
        EXPECT_EQ(Gezaehlt(RAHMEN_DATEN), c.f1) << c.fault;
        EXPECT_EQ(Gezaehlt(c.steuer ? 0x03 : '1'), c.daten) << c.fault << ": written once";
        EXPECT_EQ(Gezaehlt(RAHMEN_ENDE), 0) << c.fault << ": the card is left inside the exchange";
        EXPECT_NE(sim->WithCard([](devsim::Card& k) { return k.Control(0); }), 0xF1) << c.fault;
        for (const auto& w : sim->Writes()) EXPECT_EQ(w.value.find('\xF1'), std::string::npos) << c.fault;
        SER_SCHNITTSTELLE(0);
        sim.reset();
    }
}

TEST_P(Protocol, GroupWriteBeyondTheLastSlotStopsThere) {
    Offen();
    ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    ANTWORTPUFFER_FUELLEN(Antwortpuffer, 0);
    std::strcpy(Antwortpuffer[49], "9");
    EXPECT_EQ(SER_SCHREIBE_GRUPPE(0xC5, 0x50, 2, Antwortpuffer), 1);
    EXPECT_EQ(sim->Value(0xC5, 0x50), "9");
    EXPECT_EQ(Empfangen(0x51), 0);
    EXPECT_EQ(Empfangen(RAHMEN_ENDE), 1);
}

namespace {
int g_schritte = 0;
int AbbruchBeimZweiten(int mode, const char*, int, int) {
    if (mode == 1) g_schritte = 0;
    return mode == 2 && ++g_schritte == 2 ? 1 : 0;
}
}  // namespace

TEST_P(Protocol, CancelInTheProgressPanelEndsAfterTheCurrentValue) {
    Offen();
    Werte(*sim, kD5, {"1", "2", "3", "4"});
    SER_FORTSCHRITT_SETZEN(AbbruchBeimZweiten);
    SER_SET_FORTSCHRITT(1, "Lesen");
    ANTWORTPUFFER_FUELLEN(Antwortpuffer, 1);
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x20, 4, Antwortpuffer, nullptr), 2);
    EXPECT_EQ(Slot(2), "2");
    EXPECT_EQ(Slot(3)[0], '\x01');
    EXPECT_EQ(Empfangen(RAHMEN_ENDE), 1) << "the card leaves the exchange";
}

namespace {
std::vector<std::string> g_panel;
int PanelMerken(int mode, const char* caption, int percent, int keepOpen) {
    g_panel.push_back(std::to_string(mode) + ":" +
                      (mode == 1   ? caption
                       : mode == 2 ? std::to_string(percent)
                                   : std::to_string(keepOpen)));
    return 0;
}
}  // namespace

TEST_P(Protocol, ProgressPanelFollowsTheValues) {
    Offen();
    Werte(*sim, kD5, {"1", "2", "3", "4"});
    SER_FORTSCHRITT_SETZEN(PanelMerken);
    SER_SET_FORTSCHRITT(1, "Lesen");
    g_panel.clear();
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x20, 4, Antwortpuffer, nullptr), 0);
    EXPECT_EQ(g_panel, (std::vector<std::string>{"1:Lesen", "2:25", "2:50", "2:75", "2:100", "3:0"}));

    g_panel.clear();
    sim->SetFaults({Fehler("no-echo")});  // a failed exchange closes the panel without the pause
    SetClockSpeed(2);
    EXPECT_NE(SER_LESE_GRUPPE(kD5, 0x20, 4, Antwortpuffer, nullptr), 0);
    EXPECT_EQ(g_panel, (std::vector<std::string>{"1:Lesen", "3:1"}));

    g_panel.clear();
    SER_SET_FORTSCHRITT(0, "Lesen");
    sim->SetFaults({});
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x20, 4, Antwortpuffer, nullptr), 0);
    EXPECT_TRUE(g_panel.empty()) << "progress off";
}

// A card that answers at once (as a USB bridge hands over a whole short answer) is asked for each
// value of a group read as soon as the last one came, also with the progress panel on the screen
// polled for its Cancel after every value: the panel's poll takes the exchange between two polls
// for work, not for a dialog that idles, and never sleeps in the event loop.
TEST_P(Protocol, GroupReadWithTheProgressPanelAsksForEachValueAsSoonAsTheLastCame) {
    Offen();
    constexpr int kWerte = ANTWORT_SLOTS - 1;
    for (int p = 0; p < kWerte; ++p) sim->SetValue(kD5, 0x20 + p, p % 2 ? "1" : "-2.5");
    SER_SET_FORTSCHRITT(1, "Lesen");
    ANTWORTPUFFER_FUELLEN(Antwortpuffer, 1);
    ASSERT_EQ(SER_LESE_GRUPPE(kD5, 0x20, kWerte, Antwortpuffer, nullptr), 0);
    EXPECT_EQ(Slot(kWerte), (kWerte - 1) % 2 ? "1" : "-2.5");
    const devsim::ValuePause pause = devsim::LongestPauseAfterValues(sim->Trace());
    EXPECT_LT(pause.seconds, devsim::kLongestValuePause) << "after " << pause.after;
}

TEST_P(Protocol, CyclicReadEndsWith1998) {
    Offen();
    sim->SetValue(BEF_ZYKLUS, 0x20, "11.5");
    sim->SetValue(BEF_ZYKLUS, 0x22, "-3");
    ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    ASSERT_EQ(SER_BEFEHL_E0(), 0);
    const unsigned char liste[] = {0x20, 0x22};
    ANTWORTPUFFER_FUELLEN(Antwortpuffer, 0);
    EXPECT_EQ(SER_LESE_TEXTE(0x20, 2, Antwortpuffer, liste), 0);
    EXPECT_EQ(std::atof(Antwortpuffer[1]), 11.5);
    EXPECT_EQ(std::atof(Antwortpuffer[3]), -3.0);
    EXPECT_EQ(std::atoi(Antwortpuffer[0]), 1998);
    EXPECT_EQ(SER_BEFEHL(RAHMEN_ENDE), 0);
    EXPECT_EQ(SER_BEFEHL(BEF_SCHLIESSEN), 0);
}

TEST_P(Protocol, CycleWithAnotherEndNumberGives2) {
    Offen();
    sim->WithCard([](devsim::Card& c) {
        c.RegisterCyclicRequest(
            ZYKLUS_ENDE,
            [](devsim::Card& k, std::uint8_t, std::vector<devsim::Answer>& out) { k.Send("1997\x03", out); });
        return 0;
    });
    ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    ASSERT_EQ(SER_BEFEHL_E0(), 0);
    const unsigned char liste[] = {0x20};
    ANTWORTPUFFER_FUELLEN(Antwortpuffer, 0);
    EXPECT_EQ(SER_LESE_TEXTE(0x20, 1, Antwortpuffer, liste), 2);
}

TEST_P(Protocol, AnswersInsideTheCyclicMode) {
    Offen();
    sim->WithCard([](devsim::Card& c) {
        c.RegisterCyclicRequest(BUS_ZUSTAND_LESEN,
                                [](devsim::Card& k, std::uint8_t, std::vector<devsim::Answer>& out) {
                                    k.Send(std::string("Operate", 8), out);
                                });
        return 0;
    });
    ASSERT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    ASSERT_EQ(SER_BEFEHL_E0(), 0);
    EXPECT_EQ(SER_WARTE_ANTWORT(5, 0, Antwortpuffer), 0) << "nothing waiting, no wait asked";
    EXPECT_EQ(SER_TEXT_TRANSFER(BUS_ZUSTAND_LESEN, -1, Antwortpuffer), 0);
    EXPECT_EQ(SER_WARTE_ANTWORT(5, 1, Antwortpuffer), 1);
    EXPECT_EQ(Slot(5), "Operate");

    SetClockSpeed(10);  // nothing comes: 1.0 s of waiting, then the pauses
    double start = Timer();
    EXPECT_LT(SER_WARTE_ANTWORT(5, 1, Antwortpuffer), 0);
    EXPECT_GE(Timer() - start, 1.0);
    EXPECT_EQ(Slot(5), "");
}

TEST_P(Protocol, CardVanishingInTheMiddleOfAGroupRead) {
    devsim::ServeOptions o;
    o.faults = {Fault{FaultKind::Vanish, 12, -1}};
    Karte(o);
    ASSERT_EQ(SER_SCHNITTSTELLE(5), 0);  // over the bridge the removal is also notified
    ASSERT_EQ(SER_SCHNITTSTELLE(1), 0);
    Werte(*sim, kD5, {"1", "2", "3", "4", "5", "6", "7", "8"});
    SetClockSpeed(4);
    int r = SER_LESE_GRUPPE(kD5, 0x20, 8, Antwortpuffer, nullptr);
    EXPECT_NE(r, 0);
    EXPECT_TRUE(sim->TraceHas("fault vanish"));
    Delay(1.0);  // time for the notification, which must wait for the transfer's close
    EXPECT_EQ(bSchnittstelleFrei.load(), 0);
    SER_SCHNITTSTELLE(0);
    EXPECT_EQ(bSchnittstelleFrei.load(), 1);
    EXPECT_NE(SER_SCHNITTSTELLE(1), 0) << "the card is gone";
    SER_SCHNITTSTELLE(0);
}

TEST_P(Protocol, DemoModeDoesNothing) {
    Karte();
    SET_DEMO(1);
    unsigned char b = 0;
    EXPECT_EQ(SER_BEFEHL(BEF_OEFFNEN), 0);
    EXPECT_EQ(SER_LESE_BYTES(BEF_KENNUNG, &b, 1), 0);
    EXPECT_EQ(SER_LESE_GRUPPE(kD5, 0x20, 3, Antwortpuffer, nullptr), 0);
    EXPECT_EQ(Empfangen(BEF_OEFFNEN), 0);
}

TEST(ProtocolText, EscapeConversion) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"\x1B", ""},
        {"A\x1B"
         "B",
         "A B"},
        {"\x1B\x1B", "  "},
        {"", ""},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        std::string t = c.in;
        TEXT_UMSETZEN(t.data(), 0);
        EXPECT_EQ(std::string(t.c_str()), c.out) << c.in;
    }
}

TEST(ProtocolText, CodePageConversion) {
    // "Grün" and "Ölstand" as a card sends them in code page 437, then an unmapped byte.
    std::string t = "Gr\x81n \x99lstand \xB3";
    TEXT_UMSETZEN(t.data(), 2);
    EXPECT_EQ(t, "Gr\xFCn \xD6lstand #");
}

TEST(ProtocolBuffers, FillPatternsAndRelease) {
    char* slots[ANTWORT_SLOTS] = {};
    ASSERT_EQ(ANTWORTPUFFER_ANLEGEN(slots, 1), 0);
    ANTWORTPUFFER_FUELLEN(slots, 0);
    EXPECT_EQ(std::string(slots[0]), std::string(44, ' '));
    EXPECT_EQ(slots[1] - slots[0], 45);
    ANTWORTPUFFER_FUELLEN(slots, 1);
    EXPECT_EQ(std::string(slots[49]), "\x01" + std::string(43, ' '));
    ANTWORTPUFFER_FUELLEN(slots, 2);
    EXPECT_EQ(std::string(slots[7]), "BnS");
    ASSERT_EQ(ANTWORTPUFFER_ANLEGEN(slots, 1), 0) << "a second create replaces the block";
    ANTWORTPUFFER_ANLEGEN(slots, 0);
    ANTWORTPUFFER_ANLEGEN(slots, 0);
    for (char* s : slots) EXPECT_EQ(s, nullptr);
}
