// The set-password command: reading a password from the terminal with its echo
// switched off.
#include "ui/password_command.h"

#include <signal.h>
#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/util/charset.h"
#include "ui/password_form.h"

namespace {

// The terminal's settings while its echo is off, so that a signal can put them
// back.
int g_echoTerminal = -1;
struct termios g_echoGespeichert;

void EchoZurueckUndBeenden(int signal) {
    if (g_echoTerminal >= 0) tcsetattr(g_echoTerminal, TCSANOW, &g_echoGespeichert);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void Schreiben(int fd, const std::string& text) {
    std::size_t geschrieben = 0;
    while (geschrieben < text.size()) {
        const ssize_t n = write(fd, text.data() + geschrieben, text.size() - geschrieben);
        if (n <= 0) return;
        geschrieben += static_cast<std::size_t>(n);
    }
}

// Echo off for the lifetime of the object; Ctrl-C and hang-ups restore it
// before they end the program.
class OhneEcho {
  public:
    explicit OhneEcho(int terminal) : terminal_(terminal) {
        if (tcgetattr(terminal, &alt_) != 0) return;
        struct termios neu = alt_;
        neu.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
        neu.c_lflag |= ICANON;
        g_echoGespeichert = alt_;
        g_echoTerminal = terminal;
        struct sigaction aktion {};
        aktion.sa_handler = EchoZurueckUndBeenden;
        sigemptyset(&aktion.sa_mask);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(s, &aktion, &vorher_[Index(s)]);
        // TCSANOW: what the user already typed after the prompt is kept, not thrown away.
        aktiv_ = tcsetattr(terminal, TCSANOW, &neu) == 0;
    }
    ~OhneEcho() {
        if (g_echoTerminal != terminal_) return;
        tcsetattr(terminal_, TCSANOW, &alt_);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(s, &vorher_[Index(s)], nullptr);
        g_echoTerminal = -1;
    }
    bool Aktiv() const { return aktiv_; }

  private:
    static int Index(int s) { return s == SIGINT ? 0 : s == SIGTERM ? 1 : s == SIGHUP ? 2 : 3; }
    int terminal_;
    bool aktiv_ = false;
    struct termios alt_ {};
    struct sigaction vorher_[4]{};
};

// One line from the terminal without its line end; false at the end of input
// before a line. At most `grenze` bytes are kept (more sets `zuLang`), the rest
// of the line is read and dropped.
bool ZeileLesen(int terminal, std::string& zeile, bool& zuLang) {
    constexpr std::size_t grenze = 256;
    zeile.clear();
    zuLang = false;
    bool gelesen = false;
    for (;;) {
        char c = 0;
        const ssize_t n = read(terminal, &c, 1);
        if (n <= 0) return gelesen;
        gelesen = true;
        if (c == '\n') return true;
        if (c == '\r') continue;
        if (zeile.size() < grenze)
            zeile += c;
        else
            zuLang = true;
    }
}

// The password read with the echo off after the prompt; false when it could not
// be read.
bool Abfragen(int terminal, int ausgabe, const std::string& frage, std::string& passwort, bool& zuLang) {
    bool ok = false;
    {
        // The echo goes off before the prompt shows, so nothing typed after it is ever echoed.
        OhneEcho ohneEcho(terminal);
        if (!ohneEcho.Aktiv()) return false;
        Schreiben(ausgabe, frage);
        ok = ZeileLesen(terminal, passwort, zuLang);
    }
    Schreiben(ausgabe, "\n");
    return ok;
}

void Loeschen(std::string& s) {
    sodium_memzero(s.data(), s.size());
    s.clear();
}

std::string Gebrauch() {
    std::string namen;
    for (PasswortEinstellung e :
         {sServicePasswort, sKennlinienPasswort, sTemperaturPasswort, sDownloadPasswort})
        namen += std::string("  ") + pPasswortKurzname(e) + "  (" + pPasswortName(e) + ")\n";
    return std::string("Usage: terv ") + PASSWORT_BEFEHL + " <setting>\nSettings:\n" + namen;
}

}  // namespace

int iIstPasswortBefehl(int argc, char** argv) {
    return argc >= 2 && argv != nullptr && argv[1] != nullptr && std::strcmp(argv[1], PASSWORT_BEFEHL) == 0
               ? 1
               : 0;
}

int iPasswortSetzenBefehl(int argc, char** argv) {
    return iPasswortSetzenBefehl(argc, argv, STDIN_FILENO, STDERR_FILENO, HashKosten::Interaktiv);
}

int iPasswortSetzenBefehl(int argc, char** argv, int terminal, int ausgabe, HashKosten kosten) {
    if (argc != 3 || argv == nullptr || argv[2] == nullptr) {
        Schreiben(ausgabe, Gebrauch());
        return 2;
    }
    const PasswortEinstellung einstellung = ePasswortAusName(argv[2]);
    if (einstellung == KEIN_PASSWORT) {
        Schreiben(ausgabe, std::string("Unknown setting \"") + argv[2] + "\".\n" + Gebrauch());
        return 2;
    }
    if (!isatty(terminal)) {
        Schreiben(ausgabe, "The new password is read from a terminal only; nothing changed.\n");
        return 1;
    }
    const std::string name = pPasswortName(einstellung);
    std::string erstes;
    std::string zweites;
    bool zuLang1 = false;
    bool zuLang2 = false;
    if (!Abfragen(terminal, ausgabe, "New password for " + name + ": ", erstes, zuLang1) ||
        !Abfragen(terminal, ausgabe, "Repeat the new password: ", zweites, zuLang2)) {
        Loeschen(erstes);
        Loeschen(zweites);
        Schreiben(ausgabe, "The password could not be read; nothing changed.\n");
        return 1;
    }
    std::string fehler;
    if (zuLang1 || zuLang2 || erstes != zweites) {
        fehler = "The two entries differ";
    } else if (erstes.empty()) {
        fehler = "An empty password is not accepted";
    } else if (!IsCp1252Text(erstes)) {
        fehler = "The password holds a character that the password entry cannot type";
    } else if (Utf8Length(erstes) > static_cast<std::size_t>(PASSWORT_MAX_ZEICHEN)) {
        fehler = "The password is longer than 20 characters";
    }
    const bool gesetzt = fehler.empty() && bPasswortSetzen(einstellung, erstes, &fehler, kosten);
    Loeschen(erstes);
    Loeschen(zweites);
    if (!gesetzt) {
        Schreiben(ausgabe, fehler + "; nothing changed.\n");
        return 1;
    }
    Schreiben(ausgabe, name + " is set (" + sPasswortDateiPfad() + ").\n");
    return 0;
}
