// The password settings file: defaults when the file or an entry is missing, a changed password,
// damaged entries, the case fold, and the set command on a pseudo-terminal.
#include "ui/password_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/util/files.h"
#include "ui/password_command.h"

namespace {

std::string DateiText(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every test keeps its settings in a fresh folder that stands for the program folder.
class PasswordStore : public ::testing::Test {
  protected:
    void SetUp() override {
        char muster[] = "/tmp/terv-pass-XXXXXX";
        ASSERT_NE(mkdtemp(muster), nullptr);
        ordner_ = muster;
        SetProgramDirectory(ordner_);
        pfad_ = ordner_ + "/" + PASSWORT_DATEI;
    }
    void TearDown() override {
        SetProgramDirectory("");
        std::filesystem::remove_all(ordner_);
    }
    void Schreiben(const std::string& text) {
        std::ofstream f(pfad_, std::ios::binary);
        f << text;
    }
    static std::string Hash(const std::string& text) {
        std::string h;
        EXPECT_TRUE(bPasswortHash(text, h, HashKosten::Minimal));
        return h;
    }
    std::string ordner_;
    std::string pfad_;
};

// Each setting's default, with the file missing: the texts it takes (in any letter case) and the
// texts it refuses. One case per setting: each comparison with a default runs the full-cost hash.
struct StandardFall {
    const char* name;
    PasswortEinstellung einstellung;
    std::vector<const char*> gleich;
    std::vector<const char*> ungleich;
};
const StandardFall kStandardFaelle[] = {
    {"Service", sServicePasswort, {"service", "SERVICE"}, {"servic"}},
    {"Kennlinie", sKennlinienPasswort, {"Kennlinie"}, {}},
    {"Temperatur", sTemperaturPasswort, {"temperatur"}, {}},
    {"Download", sDownloadPasswort, {"download"}, {"service"}},
};

void PrintTo(const StandardFall& f, std::ostream* os) {
    *os << f.name;
}

class StandardPasswort : public PasswordStore, public ::testing::WithParamInterface<StandardFall> {};

TEST_P(StandardPasswort, MissingFileTakesTheDefaults) {
    const StandardFall& f = GetParam();
    ASSERT_EQ(sPasswortDateiPfad(), pfad_);
    for (const char* text : f.gleich)
        EXPECT_EQ(ePasswortVergleichen(f.einstellung, text), PasswortErgebnis::Gleich) << text;
    for (const char* text : f.ungleich)
        EXPECT_EQ(ePasswortVergleichen(f.einstellung, text), PasswortErgebnis::Ungleich) << text;
    EXPECT_FALSE(std::filesystem::exists(pfad_));  // reading writes nothing
}

INSTANTIATE_TEST_SUITE_P(PasswordStore, StandardPasswort, ::testing::ValuesIn(kStandardFaelle),
                         [](const ::testing::TestParamInfo<StandardFall>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(PasswordStore, ChangedPasswordReplacesTheDefault) {
    Schreiben("# comment\n sServicePasswort = " + Hash("Neues-Wort") + "\n");
    EXPECT_EQ(ePasswortVergleichen(sServicePasswort, "service"), PasswortErgebnis::Ungleich);
    EXPECT_EQ(ePasswortVergleichen(sServicePasswort, "neues-WORT"), PasswortErgebnis::Gleich);
    // The other settings keep their defaults.
    EXPECT_EQ(ePasswortVergleichen(sDownloadPasswort, "download"), PasswortErgebnis::Gleich);
}

TEST_F(PasswordStore, DamagedEntriesAcceptNothing) {
    const std::string gut = Hash("abc");
    // A sound entry after the damaged one: damage spoils only its own setting. Its hash is of
    // the lowest cost so that the cases do not each spend a full-cost verification.
    const std::string kennlinie = "sKennlinienPasswort=" + Hash("kurve") + "\n";
    const std::string faelle[] = {
        "sServicePasswort=\n",
        "sServicePasswort=service\n",
        "sServicePasswort=" + gut.substr(0, gut.size() / 2) + "\n",
        "sServicePasswort=$argon2id$v=19$m=x,t=2,p=1$abc$def\n",
        "sServicePasswort=" + gut + "\nsServicePasswort=" + gut + "\n",
    };
    for (const std::string& f : faelle) {
        Schreiben(f + kennlinie);
        EXPECT_EQ(ePasswortVergleichen(sServicePasswort, "abc"), PasswortErgebnis::Beschaedigt) << f;
        EXPECT_EQ(ePasswortVergleichen(sServicePasswort, "service"), PasswortErgebnis::Beschaedigt) << f;
        EXPECT_EQ(ePasswortVergleichen(sKennlinienPasswort, "kurve"), PasswortErgebnis::Gleich) << f;
    }
    // A file that cannot be read is damaged for every setting (never the defaults).
    Schreiben("sServicePasswort=" + gut + "\n");
    if (geteuid() != 0) {
        std::filesystem::permissions(pfad_, std::filesystem::perms::none);
        EXPECT_EQ(ePasswortVergleichen(sKennlinienPasswort, "kennlinie"), PasswortErgebnis::Beschaedigt);
    }
    std::filesystem::remove(pfad_);
    std::filesystem::create_directory(pfad_);  // a folder in its place
    EXPECT_EQ(ePasswortVergleichen(sKennlinienPasswort, "kennlinie"), PasswortErgebnis::Beschaedigt);
    // A FIFO without a writer and a device that never ends: refused at once, never read.
    std::filesystem::remove(pfad_);
    ASSERT_EQ(mkfifo(pfad_.c_str(), 0600), 0);
    EXPECT_EQ(ePasswortVergleichen(sKennlinienPasswort, "kennlinie"), PasswortErgebnis::Beschaedigt);
    std::filesystem::remove(pfad_);
    std::filesystem::create_symlink("/dev/zero", pfad_);
    EXPECT_EQ(ePasswortVergleichen(sKennlinienPasswort, "kennlinie"), PasswortErgebnis::Beschaedigt);
}

TEST_F(PasswordStore, FoldIgnoresLetterCaseOfWindows1252Letters) {
    std::string a, b;
    ASSERT_TRUE(bPasswortFalten("ÄÖÜ ŠŒŽŸ Àbc", a));
    ASSERT_TRUE(bPasswortFalten("äöü šœžÿ àBC", b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a,
              "\xe4\xf6\xfc \x9a\x9c\x9e\xff \xe0"
              "bc");
    ASSERT_TRUE(bPasswortFalten("ß×÷", a));
    EXPECT_EQ(a, "\xdf\xd7\xf7");  // no case: unchanged
    EXPECT_FALSE(bPasswortFalten("\xe4\xb8\x80", a));
    EXPECT_FALSE(bPasswortFalten("\xff", a));
    Schreiben("sKennlinienPasswort=" + Hash("Größe") + "\n");
    EXPECT_EQ(ePasswortVergleichen(sKennlinienPasswort, "GRÖßE"), PasswortErgebnis::Gleich);
    EXPECT_EQ(ePasswortVergleichen(sKennlinienPasswort, "grosse"), PasswortErgebnis::Ungleich);
}

TEST_F(PasswordStore, SettingKeepsTheOtherEntriesAndComments) {
    Schreiben("# kept\nsDownloadPasswort=" + Hash("dl") + "\nsServicePasswort=" + Hash("alt") + "\n");
    std::string fehler;
    ASSERT_TRUE(bPasswortSetzen(sServicePasswort, "Neu", &fehler, HashKosten::Minimal)) << fehler;
    const std::string text = DateiText(pfad_);
    EXPECT_EQ(text.rfind("# kept\nsDownloadPasswort=", 0), 0u) << text;
    EXPECT_EQ(text.find("alt"), std::string::npos);
    EXPECT_EQ(text.find("Neu"), std::string::npos);  // no clear text
    EXPECT_EQ(ePasswortVergleichen(sServicePasswort, "neu"), PasswortErgebnis::Gleich);
    EXPECT_EQ(ePasswortVergleichen(sServicePasswort, "alt"), PasswortErgebnis::Ungleich);
    EXPECT_EQ(ePasswortVergleichen(sDownloadPasswort, "DL"), PasswortErgebnis::Gleich);
    // A write that fails leaves the file as it was.
    SetWriteFailureAfter(0);
    EXPECT_FALSE(bPasswortSetzen(sServicePasswort, "anders", &fehler, HashKosten::Minimal));
    SetWriteFailureAfter(-1);
    EXPECT_FALSE(fehler.empty());
    EXPECT_EQ(DateiText(pfad_), text);
}

// The set command on a pseudo-terminal, run on a thread as the program would run it; the test plays
// the user at the terminal's other end.
class SetCommand : public PasswordStore {
  protected:
    void SetUp() override {
        PasswordStore::SetUp();
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    }
    void TearDown() override {
        close(master_);
        close(slave_);
        PasswordStore::TearDown();
    }
    // Everything the terminal showed until `bis` appears (or the command ended).
    std::string LesenBis(const std::string& bis) {
        const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (gezeigt_.find(bis, gelesen_) == std::string::npos && std::chrono::steady_clock::now() < ende) {
            char puffer[256];
            fcntl(master_, F_SETFL, O_NONBLOCK);
            const ssize_t n = read(master_, puffer, sizeof puffer);
            if (n > 0)
                gezeigt_.append(puffer, static_cast<std::size_t>(n));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto p = gezeigt_.find(bis, gelesen_);
        if (p != std::string::npos) gelesen_ = p + bis.size();
        return gezeigt_;
    }
    void Tippen(const std::string& text) {
        ASSERT_EQ(write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // Runs the command with the two entries; returns its exit code.
    int Ausfuehren(const char* name, const std::string& erstes, const std::string& zweites) {
        std::string arg0 = "terv", arg1 = PASSWORT_BEFEHL, arg2 = name;
        char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
        std::atomic<int> code{-100};
        std::thread befehl(
            [&] { code = iPasswortSetzenBefehl(3, argv, slave_, slave_, HashKosten::Minimal); });
        LesenBis("New password for ");
        LesenBis(": ");
        Tippen(erstes + "\n");
        LesenBis("Repeat the new password: ");
        Tippen(zweites + "\n");
        befehl.join();
        LesenBis("\n");
        return code;
    }
    int master_ = -1;
    int slave_ = -1;
    std::string gezeigt_;
    std::size_t gelesen_ = 0;
};

TEST_F(SetCommand, SetsThePasswordWithoutEcho) {
    EXPECT_EQ(Ausfuehren("service", "Wartung-7", "Wartung-7"), 0);
    LesenBis("is set");
    EXPECT_EQ(gezeigt_.find("Wartung"), std::string::npos) << gezeigt_;  // never echoed
    EXPECT_NE(gezeigt_.find("sServicePasswort is set"), std::string::npos) << gezeigt_;
    EXPECT_EQ(ePasswortVergleichen(sServicePasswort, "WARTUNG-7"), PasswortErgebnis::Gleich);
    EXPECT_EQ(ePasswortVergleichen(sServicePasswort, "service"), PasswortErgebnis::Ungleich);
    // The terminal echoes again afterwards.
    struct termios t {};
    tcgetattr(slave_, &t);
    EXPECT_NE(t.c_lflag & ECHO, 0u);

    // Set again: the file is replaced whole, one entry, the new hash.
    const std::string vorher = DateiText(pfad_);
    EXPECT_EQ(Ausfuehren("SERVICE", "zweites", "zweites"), 0);
    const std::string nachher = DateiText(pfad_);
    EXPECT_NE(nachher, vorher);
    EXPECT_EQ(nachher.find("sServicePasswort="), nachher.rfind("sServicePasswort="));
    EXPECT_EQ(ePasswortVergleichen(sServicePasswort, "Wartung-7"), PasswortErgebnis::Ungleich);
    EXPECT_EQ(ePasswortVergleichen(sServicePasswort, "Zweites"), PasswortErgebnis::Gleich);
    for (const auto& eintrag : std::filesystem::directory_iterator(ordner_))
        EXPECT_EQ(eintrag.path().filename(), PASSWORT_DATEI);  // no temporary file left
}

TEST_F(SetCommand, RefusesBadEntriesAndChangesNothing) {
    struct Fall {
        const char* name;
        std::string erstes, zweites;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"differ", "eins", "zwei", "differ"},
        {"21 characters", std::string(21, 'a'), std::string(21, 'a'), "longer than 20"},
        {"21 with umlauts", std::string("ä") + std::string(20, 'b'), std::string("ä") + std::string(20, 'b'),
         "longer than 20"},
        {"not Windows-1252", "ab\xe4\xb8\x80", "ab\xe4\xb8\x80", "cannot type"},
        {"empty", "", "", "empty"},
    };
    for (const Fall& f : faelle) {
        const std::size_t start = gezeigt_.size();
        EXPECT_EQ(Ausfuehren("kennlinie", f.erstes, f.zweites), 1) << f.name;
        LesenBis("nothing changed");
        EXPECT_NE(gezeigt_.find(f.meldung, start), std::string::npos) << f.name << ": " << gezeigt_;
        EXPECT_FALSE(std::filesystem::exists(pfad_)) << f.name;
    }
    // Twenty characters with umlauts are taken.
    const std::string zwanzig = std::string("Ä") + std::string(19, 'x');
    EXPECT_EQ(Ausfuehren("kennlinie", zwanzig, zwanzig), 0);
    EXPECT_EQ(ePasswortVergleichen(sKennlinienPasswort, "ä" + std::string(19, 'X')),
              PasswortErgebnis::Gleich);
}

TEST_F(SetCommand, NamesAndTerminalAreChecked) {
    std::string a0 = "terv", a1 = PASSWORT_BEFEHL, a2 = "load", a3 = "service";
    char* ohne[] = {a0.data(), a1.data(), nullptr};
    char* falsch[] = {a0.data(), a1.data(), a2.data(), nullptr};
    char* gut[] = {a0.data(), a1.data(), a3.data(), nullptr};
    EXPECT_EQ(iIstPasswortBefehl(3, gut), 1);
    EXPECT_EQ(iIstPasswortBefehl(1, gut), 0);
    EXPECT_EQ(iIstPasswortBefehl(3, falsch + 1), 0);  // only as the first argument
    EXPECT_EQ(iPasswortSetzenBefehl(2, ohne, slave_, slave_, HashKosten::Minimal), 2);
    EXPECT_EQ(iPasswortSetzenBefehl(3, falsch, slave_, slave_, HashKosten::Minimal), 2);
    LesenBis("Unknown setting");
    EXPECT_NE(LesenBis("download").find("sDownloadPasswort"), std::string::npos);
    int rohr[2];
    ASSERT_EQ(pipe(rohr), 0);
    EXPECT_EQ(iPasswortSetzenBefehl(3, gut, rohr[0], slave_, HashKosten::Minimal), 1);  // not a terminal
    close(rohr[0]);
    close(rohr[1]);
    EXPECT_NE(LesenBis("from a terminal").find("from a terminal"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(pfad_));
}

}  // namespace
