// Firmware download against the simulated card's boot loader: the file check, the loader's texts,
// records with acknowledgements, cancel, silence, NAK and a vanishing port.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "devsim/special.h"
#include "link/download_file.h"
#include "link/firmware_download.h"
#include "link2_fixture.h"
#include "platform/gui/gui_internal.h"

namespace {

// One S-record of `type` with a 2-byte address and the data bytes, its count and checksum right.
std::string Satz(char type, int adresse, const std::vector<int>& daten) {
    std::vector<int> bytes = {static_cast<int>(daten.size()) + 3, (adresse >> 8) & 0xFF, adresse & 0xFF};
    bytes.insert(bytes.end(), daten.begin(), daten.end());
    int summe = 0;
    for (int b : bytes) summe += b;
    bytes.push_back(~summe & 0xFF);
    std::string out = std::string("S") + type;
    char t[4];
    for (int b : bytes) {
        std::snprintf(t, sizeof t, "%02X", b);
        out += t;
    }
    return out;
}

// A firmware file of a header, `n` data records and the S8 end record.
std::vector<std::string> Firmware(int n) {
    std::vector<std::string> z = {Satz('0', 0, {0x48, 0x44, 0x52})};
    for (int i = 0; i < n; ++i)
        z.push_back(Satz('1', 0x1000 + 16 * i, {i & 0xFF, 0x11, 0x22, 0x33, 0x44, 0x55}));
    z.push_back("S804000000FB");
    return z;
}

std::string Verbinden(const std::vector<std::string>& zeilen, const char* ende) {
    std::string out;
    for (const auto& z : zeilen) out += z + ende;
    return out;
}

int Oben() {
    return gui::PopupStack().empty() ? 0 : gui::PopupStack().back();
}

}  // namespace

TEST(FirmwareFile, DamagedFilesAreFoundWithTheirLine) {
    const auto gut = Firmware(2);
    struct Fall {
        const char* was;
        std::string text;
        FirmwareFehler fehler;
        int zeile;
    };
    std::string kaputt = gut[1];
    kaputt[kaputt.size() - 1] = kaputt.back() == '0' ? '1' : '0';
    std::string laenge = gut[1];
    laenge[3] = laenge[3] == '9' ? '8' : '9';
    const Fall faelle[] = {
        {"CR LF", Verbinden(gut, "\r\n"), FirmwareFehler::Keiner, 0},
        {"LF", Verbinden(gut, "\n"), FirmwareFehler::Keiner, 0},
        {"last line without end", Verbinden(gut, "\n").substr(0, Verbinden(gut, "\n").size() - 1),
         FirmwareFehler::Keiner, 0},
        {"not an S-record", gut[0] + "\nhello\n" + gut[3] + "\n", FirmwareFehler::KeinSatz, 2},
        {"checksum", gut[0] + "\n" + kaputt + "\n" + gut[3] + "\n", FirmwareFehler::Pruefsumme, 2},
        {"count", gut[0] + "\n" + laenge + "\n" + gut[3] + "\n", FirmwareFehler::Laenge, 2},
        {"too long", gut[0] + "\nS1" + std::string(510, '0') + "\n" + gut[3] + "\n", FirmwareFehler::ZuLang,
         2},
        {"no end record", gut[0] + "\n" + gut[1] + "\n", FirmwareFehler::KeinEnde, 3},
        {"data after the end", Verbinden(gut, "\n") + gut[1] + "\n", FirmwareFehler::Keiner, 0},
        {"anything after the end", Verbinden(gut, "\n") + "hello\n" + gut[2] + "x\n", FirmwareFehler::Keiner,
         0},
        {"blank lines after the end", Verbinden(gut, "\n") + "\n\n", FirmwareFehler::Keiner, 0},
    };
    for (const auto& f : faelle) {
        std::vector<std::string> saetze;
        int zeile = -1;
        EXPECT_EQ(FirmwareDateiPruefen(f.text, saetze, zeile), f.fehler) << f.was;
        EXPECT_EQ(zeile, f.zeile) << f.was;
        if (f.fehler == FirmwareFehler::Keiner) {
            EXPECT_EQ(saetze, gut) << f.was;
        }
    }
}

TEST(FirmwareFile, TheLoadersTexts) {
    struct Fall {
        bool (*regel)(const std::string&);
        std::string text;
        bool genommen;
    };
    const Fall faelle[] = {
        {NeustartZeile, "\r\n", true},
        {NeustartZeile, "BOOT\r\n", true},
        {NeustartZeile, "BOOT\n", false},
        {NeustartZeile, "\n", false},
        {LoaderPrompt, "\n\r>", true},
        {LoaderPrompt, "xx\n\r>", true},
        {LoaderPrompt, "\r\n>", false},
        {HexdwlEcho, "HEXDWL", true},
        {HexdwlEcho, "\r\nHEXDWL", false},
        {HexdwlEcho, "hexdwl", false},
        {GoEcho, "\r\nGO", true},
        {GoEcho, "GO", true},
        {GoEcho, "O", false},
        {GoEcho, "go", false},
    };
    for (const auto& f : faelle) EXPECT_EQ(f.regel(f.text), f.genommen) << f.text;
}

class Download : public Link2Test {
  protected:
    void SetUp() override {
        Link2Test::SetUp();
        SetClockSpeed(4);
    }
    // Writes the firmware file; returns its path.
    std::string Datei(const std::vector<std::string>& zeilen, const char* ende = "\r\n") {
        const std::string pfad = dir_.File("firmware.mhx");
        std::ofstream(pfad, std::ios::binary) << Verbinden(zeilen, ende);
        return pfad;
    }
    // The user switches the card off and on once the restart request shows.
    void Neustart(devsim::LoaderFaults fehler = {}) {
        sim->WithCard([&](devsim::Card& c) {
            c.Special().nextLoaderFaults = fehler;
            return 0;
        });
        aufforderung_ = [this]() {
            if (Oben() > 0 && Oben() != iFortschrittPanel()) {
                sim->Restart();
                return;
            }
            boxen->Aktion(aufforderung_);
        };
        boxen->Aktion(aufforderung_);
    }
    // Repeats `f` at every loop wait until it returns true.
    void Immer(std::function<bool()> f) {
        schritt_ = [this, f]() {
            if (!f()) boxen->Aktion(schritt_);
        };
        boxen->Aktion(schritt_);
    }
    std::vector<std::string> Empfangen() {
        return sim->WithCard([](devsim::Card& c) { return c.Special().records; });
    }
    bool Gestartet() {
        return sim->WithCard([](devsim::Card& c) { return c.Special().started; });
    }
    std::string LetzteMeldung() const { return boxen->Kaesten().empty() ? "" : boxen->Kaesten().back().text; }

    std::function<void()> aufforderung_;
    std::function<void()> schritt_;
};
INSTANTIATE_TEST_SUITE_P(Both, Download, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

TEST_P(Download, FileSentLineByLineAndStarted) {
    Karte();
    const auto zeilen = Firmware(20);
    const std::string pfad = Datei(zeilen);
    Neustart();
    EXPECT_EQ(SOFTWARE_DOWNLOAD(0, pfad.c_str(), 1), 0);
    EXPECT_EQ(Empfangen(), zeilen) << "the loader holds exactly the file's records";
    EXPECT_TRUE(Gestartet());
    EXPECT_EQ(LetzteMeldung(), "Program download OK");
    EXPECT_EQ(bSchnittstelleFrei.load(), 1) << "the link is closed";
    EXPECT_EQ(GET_ONLINE(), 0);
}

// A file whose third line is its S8 record, with data records after it: three lines go to the
// loader, then the new firmware is started.
TEST_P(Download, RecordsAfterTheEndRecordAreNotSent) {
    Karte();
    const auto zeilen = Firmware(1);
    ASSERT_EQ(zeilen.size(), 3u);
    auto datei = zeilen;
    for (const auto& z : Firmware(4)) datei.push_back(z);
    const std::string pfad = Datei(datei);
    Neustart();
    EXPECT_EQ(SOFTWARE_DOWNLOAD(0, pfad.c_str(), 1), 0);
    EXPECT_EQ(Empfangen(), zeilen);
    EXPECT_TRUE(Gestartet());
    EXPECT_EQ(LetzteMeldung(), "Program download OK");
}

TEST_P(Download, DamagedOrMissingFileLeavesTheCardAlone) {
    Karte();
    auto zeilen = Firmware(3);
    zeilen[2][5] = zeilen[2][5] == 'A' ? 'B' : 'A';
    const std::string pfad = Datei(zeilen);
    EXPECT_EQ(SOFTWARE_DOWNLOAD(0, pfad.c_str(), 1), 2);
    EXPECT_NE(LetzteMeldung().find(pfad), std::string::npos);
    EXPECT_NE(LetzteMeldung().find("line 3"), std::string::npos) << LetzteMeldung();
    EXPECT_EQ(SOFTWARE_DOWNLOAD(0, dir_.File("none.mhx").c_str(), 1), 2);
    EXPECT_NE(LetzteMeldung().find("cannot be read"), std::string::npos);
    std::ofstream(dir_.File("empty.mhx"));
    EXPECT_EQ(SOFTWARE_DOWNLOAD(0, dir_.File("empty.mhx").c_str(), 1), 1);
    EXPECT_NE(LetzteMeldung().find("is empty"), std::string::npos);
    const size_t kaesten = boxen->Kaesten().size();
    EXPECT_EQ(SOFTWARE_DOWNLOAD(0, "", 1), 2);
    EXPECT_EQ(boxen->Kaesten().size(), kaesten) << "no name: nothing shown";
    EXPECT_FALSE(sim->TraceHas("rx ")) << "the card was never touched";
    EXPECT_EQ(bSchnittstelleFrei.load(), 0) << "the link was never opened";
}

// A folder, a FIFO without a writer, a device that never ends and a sparse file of 1 GB: each is
// refused at once, before a byte is read, and the card is never touched.
TEST_P(Download, WhatIsNoFirmwareFileIsRefusedUnread) {
    Karte();
    const std::string ordner = dir_.File("folder.mhx");
    std::filesystem::create_directory(ordner);
    const std::string fifo = dir_.File("fifo.mhx");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string gross = dir_.File("huge.mhx");
    std::ofstream(gross).close();
    std::filesystem::resize_file(gross, std::uintmax_t{1} << 30);
    for (const std::string& pfad : {ordner, fifo, std::string("/dev/zero"), gross}) {
        EXPECT_EQ(SOFTWARE_DOWNLOAD(0, pfad.c_str(), 1), 2) << pfad;
        EXPECT_EQ(LetzteMeldung(), "The file " + pfad + " cannot be read.");
    }
    EXPECT_FALSE(sim->TraceHas("rx ")) << "the card was never touched";
    EXPECT_EQ(bSchnittstelleFrei.load(), 0) << "the link was never opened";
}

TEST_P(Download, LoaderTextsThatAreNotTaken) {
    Karte();
    const std::string pfad = Datei(Firmware(3));
    struct Fall {
        const char* was;
        devsim::LoaderFaults fehler;
        int ergebnis;
    };
    devsim::LoaderFaults lf, prompt, echo;
    lf.lfOnly = true;
    prompt.reversedPrompt = true;
    echo.crLfEcho = true;
    const Fall faelle[] = {{"restart line with LF alone", lf, 4},
                           {"reversed prompt", prompt, 1},
                           {"CR LF before the HEXDWL echo", echo, 1}};
    // Once no text has to be taken intact any more, the user's looks wait out reads of texts that
    // the procedure does not take (over the bridge 5 s each): those may pass quickly. (Raising the
    // speed moves the program clock ahead at once and would cut a time bound that runs then; none
    // runs there, the procedure waits for those texts until the user cancels.) Taken intact
    // are the restart line (never, with LF alone) and the prompts (the loader's two lines before
    // them count whatever they hold; a reversed prompt is never taken); the card is in its hex
    // mode once both prompts were.
    auto nurNochUngenommen = [this](const devsim::LoaderFaults& fehler) {
        if (fehler.lfOnly) return true;
        if (fehler.reversedPrompt) return iFortschrittPanel() > 0;
        return sim->WithCard([](devsim::Card& c) { return c.Special().hexMode; });
    };
    for (const auto& f : faelle) {
        SetClockSpeed(4);
        Neustart(f.fehler);
        // The user waits a while, then cancels wherever the procedure stands.
        int blicke = 0;
        Immer([&]() {
            if (nurNochUngenommen(f.fehler)) SetClockSpeed(40);
            if (++blicke < 8) return false;
            if (iFortschrittPanel() > 0)
                ScriptCommit(iFortschrittPanel(), ABBR);
            else
                ScriptCommit(Oben(), DWL_MSG_ABBR);
            return true;
        });
        EXPECT_EQ(SOFTWARE_DOWNLOAD(0, pfad.c_str(), 1), f.ergebnis) << f.was;
        EXPECT_TRUE(Empfangen().empty()) << f.was;
        EXPECT_NE(LetzteMeldung().find("Program download not OK"), std::string::npos) << f.was;
        EXPECT_EQ(bSchnittstelleFrei.load(), 1) << f.was;
        EXPECT_EQ(boxen->OffeneAktionen(), 0) << f.was;
    }
}

TEST_P(Download, SilenceFailsWithinTheBoundAndARetrySucceeds) {
    // The 60 s bound is waited out, while the loader must still answer within its reads (5 s for a
    // text over RS-232 and for a byte over the bridge): a quarter of a second at this speed.
    SetClockSpeed(20);
    Karte();
    const auto zeilen = Firmware(5);
    const std::string pfad = Datei(zeilen);
    devsim::LoaderFaults stille;
    stille.silentFrom = 3;
    Neustart(stille);
    const double start = Timer();
    EXPECT_EQ(SOFTWARE_DOWNLOAD(0, pfad.c_str(), 1), 1);
    EXPECT_GE(Timer() - start, FIRMWARE_QUITTUNG_FRIST);
    // Within the bound and the procedure's own steps, not after hours of reads.
    EXPECT_LT(Timer() - start, 10 * FIRMWARE_QUITTUNG_FRIST);
    EXPECT_NE(LetzteMeldung().find("Record 3 of 7 was not acknowledged."), std::string::npos)
        << LetzteMeldung();
    EXPECT_NE(LetzteMeldung().find("same file"), std::string::npos);
    // Run again with the same file: the card restarts into its loader and takes it whole.
    SetClockSpeed(4);
    Neustart();
    EXPECT_EQ(SOFTWARE_DOWNLOAD(0, pfad.c_str(), 1), 0);
    EXPECT_EQ(Empfangen(), zeilen);
}

TEST_P(Download, NakOrCancelDuringTheAcknowledgement) {
    Karte();
    const std::string pfad = Datei(Firmware(3));
    devsim::LoaderFaults nak;
    nak.nak = true;
    Neustart(nak);
    int blicke = 0;
    Immer([&]() {
        if (iFortschrittPanel() <= 0 || Empfangen().empty() || ++blicke < 5) return false;
        ScriptCommit(iFortschrittPanel(), ABBR);
        return true;
    });
    EXPECT_EQ(SOFTWARE_DOWNLOAD(0, pfad.c_str(), 2), 1);
    EXPECT_EQ(Empfangen().size(), 1u) << "no acknowledgement: the next record never went out";
    EXPECT_NE(LetzteMeldung().find("ne pas OK"), std::string::npos);
}

TEST_P(Download, APortThatVanishesEndsTheDownload) {
    Karte();
    const std::string pfad = Datei(Firmware(30));
    Neustart();
    Immer([&]() {
        if (Empfangen().size() < 5) return false;
        sim->Vanish();
        return true;
    });
    EXPECT_EQ(SOFTWARE_DOWNLOAD(0, pfad.c_str(), 0), 1);
    EXPECT_LT(Empfangen().size(), 30u);
    EXPECT_NE(LetzteMeldung().find("Programm Download nicht OK"), std::string::npos);
    EXPECT_NE(LetzteMeldung().find("nicht bestätigt"), std::string::npos) << LetzteMeldung();
    EXPECT_EQ(boxen->Kaesten().back().titel, " Error") << "the error box, titled in the program's language";
}

// The card gone while the restart request waits: the failure says what happened, in the error box
// (which carries the error title), and no record went out.
TEST_P(Download, ACardGoneAtTheRestartRequestIsTheNamedFailure) {
    Karte();
    const std::string pfad = Datei(Firmware(3));
    Immer([&]() {
        if (Oben() <= 0 || Oben() == iFortschrittPanel()) return false;
        sim->Vanish();
        return true;
    });
    EXPECT_EQ(SOFTWARE_DOWNLOAD(0, pfad.c_str(), 1), 1);
    EXPECT_TRUE(Empfangen().empty());
    ASSERT_FALSE(boxen->Kaesten().empty());
    EXPECT_EQ(LetzteMeldung(),
              "Program download not OK\n\nThe connection to the card was lost before the card restarted.\n"
              "The card was not changed.");
    EXPECT_EQ(boxen->Kaesten().back().titel, " Error");
}

// The restart request as the user sees it, in German and English, for a look by eye.
TEST_P(Download, RestartRequestPictures) {
    const char* ausgabe = std::getenv("TERV_TEST_OUTPUT");
    if (!ausgabe) GTEST_SKIP() << "TERV_TEST_OUTPUT not set";
    std::filesystem::create_directories(ausgabe);
    Karte();
    const std::string pfad = Datei(Firmware(2));
    for (int sprache : {0, 1}) {
        const std::string bild =
            std::string(ausgabe) + "/firmware_restart_" + (sprache ? "en" : "de") + ".png";
        Immer([&]() {
            if (Oben() <= 0) return false;
            EXPECT_EQ(ScriptGrabPanel(Oben(), bild), 0);
            ScriptCommit(Oben(), DWL_MSG_ABBR);
            return true;
        });
        EXPECT_EQ(SOFTWARE_DOWNLOAD(0, pfad.c_str(), sprache), 4);
        EXPECT_TRUE(std::filesystem::exists(bild));
    }
}
