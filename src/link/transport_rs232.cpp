// The RS-232 half of the link: the port of parameter 53 through the RS-232 library. Every library
// call leaves its error value in the link status. Waits end as soon as their bytes are there
// (a wait for an answer of several bytes first sleeps the time the line needs to carry it, see
// Takt); the bounds are those of the card's timing (0.15 s for an answer to start, 0.27 s for the
// send queue to empty).
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "link/protocol.h"
#include "link/transport.h"
#include "link/transport_intern.h"
#include "platform/serial/rs232.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"

namespace link_intern {
namespace {

constexpr double kEmpfangsfrist = 0.15;  // longest wait for received bytes
constexpr double kSendefrist = 0.27;     // longest wait for the send queue to empty
constexpr int kQueueSize = 512;

int g_port = 0;  // the port of the last operation, kept for the waits that follow

// The line's pace. A byte takes ten bit times (start bit, 8 data bits, stop bit); an answer can
// be complete no sooner than the line has carried the request and the answer after it. A wait for
// an answer first sleeps that long and then takes what has come in one go, instead of waking for
// every byte as it arrives. In a stream, what is still missing when a text is read is slept for
// once more, the line time of the missing bytes, so that the read takes the rest in one go. An answer of
// unknown length is expected as long as the shorter of the last two answers to the same request byte (a text
// that comes without a request, in a stream: of the last two such texts): values vary in length, and sleeping
// past the end of a shorter one would slow the exchange, where waking for the bytes of a longer one only
// costs a wake-up each. The request for the next value of a group read (F0h) is one byte for every value:
// its answers are told apart by the position asked for before it, since a group's values differ in
// length from position to position while each keeps its length from one read to the next.
struct Takt {
    double byteZeit = 10.0 / 9600.0;
    // Program time at which the last request was on its way (-1: its answer was waited for), the
    // slot of its answer's lengths (see Slot; -1: a text) and the bytes of its answer (0: not known).
    double gesendet = -1.0;
    int anfrage = -1;
    int erwartet = 0;
    int zuvor = -1;  // the byte written before the last one
    // The last two lengths of the answers to each request byte, then of a text read without a
    // request (kStrom), then of the next value after each position (kNachPosition + position).
    std::array<std::array<unsigned char, 2>, 513> laenge{};
    int da = -1;  // the bytes the last wait for data saw in the queue (-1: no wait since the last read)
};
Takt g_takt;
constexpr double kTaktReserve = 0.25;  // of a byte time: the far side's own delay
// The longest such sleep: it runs no event loop, and no window may notice it (an answer of 44
// characters at 9600 baud takes 47 ms).
constexpr double kTaktHoechstens = 0.05;

constexpr size_t kStrom = 256;
constexpr size_t kNachPosition = 257;

// The slot of the lengths of the answers to request byte `anfrage`, written after `zuvor`.
int Slot(int anfrage, int zuvor) {
    if (anfrage == RAHMEN_SENDEN && zuvor >= 0) return static_cast<int>(kNachPosition) + zuvor;
    return anfrage;
}

// The length an answer to `anfrage` (kStrom: a text without a request) is expected to have; 0 when
// none came yet.
int Erwartet(size_t anfrage) {
    const auto& l = g_takt.laenge[anfrage];
    if (l[0] == 0 || l[1] == 0) return std::max(l[0], l[1]);
    return std::min(l[0], l[1]);
}

void Gesendet(int anfrage, int erwartet) {
    g_takt.gesendet = Timer();
    g_takt.anfrage = anfrage >= 0 ? Slot(anfrage, g_takt.zuvor) : -1;
    g_takt.zuvor = anfrage;
    if (erwartet <= 0 && anfrage >= 0) erwartet = Erwartet(static_cast<size_t>(g_takt.anfrage));
    g_takt.erwartet = erwartet;
    g_takt.da = -1;
}

// Before the first wait for the answer to the last request: sleeps, at most `frist`, until an
// answer of the expected length can have come. Returns the program
// seconds slept, which the wait that follows takes off its own. A one-byte answer (an echo) is
// not slept for: waiting for it wakes once all the same, when it comes.
double AntwortZeit(double frist) {
    const double gesendet = g_takt.gesendet;
    const int erwartet = g_takt.erwartet;
    g_takt.gesendet = -1.0;
    if (gesendet < 0 || erwartet <= 1) return 0.0;
    const double jetzt = Timer();
    const double fertig = gesendet + (1 + erwartet + kTaktReserve) * g_takt.byteZeit;
    if (fertig <= jetzt) return 0.0;
    const double schlaf = std::min({fertig - jetzt, frist, kTaktHoechstens});
    ShortDelay(schlaf);
    return schlaf;
}

// Notes the length of the answer just read (terminator included) for its request byte.
void AntwortLaenge(int n) {
    // (An echo of a text, of known length, is not noted.)
    if (n > 0 && n < 256 && (g_takt.anfrage >= 0 || g_takt.erwartet <= 0)) {
        auto& l = g_takt.laenge[g_takt.anfrage >= 0 ? static_cast<size_t>(g_takt.anfrage) : kStrom];
        l[1] = l[0];
        l[0] = static_cast<unsigned char>(n);
    }
    g_takt.anfrage = -1;
    g_takt.gesendet = -1.0;
    g_takt.erwartet = 0;
}

// Sleeps the line time of the bytes still missing when `da` of `erwartet` are there, at most
// `frist` and kTaktHoechstens: they cannot all be there sooner. Returns the program seconds slept.
double FehlendeAbwarten(int erwartet, int da, double frist) {
    const double schlaf = std::min({(erwartet - da) * g_takt.byteZeit, frist, kTaktHoechstens});
    ShortDelay(schlaf);
    return schlaf;
}

// Before a text of a stream is read after a wait for data: when the queue held fewer bytes than
// the text is expected to have, sleeps the line time of the missing ones (they cannot all be there sooner),
// at most kTaktHoechstens and `frist`, so that the read takes them in one go instead of waking for
// each byte. The read still waits for whatever is missing after that.
void RestAbwarten(double frist) {
    const int da = g_takt.da;
    g_takt.da = -1;
    // Only in a stream: there the card sends on whether the text is read early or late, while in
    // an exchange the card waits for the reader, and a sleep past the text's end would hold up
    // the line (the bytes still missing may be fewer than the length expected).
    if (g_takt.erwartet > 0) return;
    const int erwartet = Erwartet(kStrom);
    if (da <= 0 || erwartet <= da) return;
    FehlendeAbwarten(erwartet, da, frist);
}

// Before the wait for a text of a stream (no request waits for its answer): when fewer bytes than
// the text is expected to have are there, sleeps the line time of the missing ones, at most
// kTaktHoechstens and `frist`: they cannot all be there sooner, and the wait after it wakes once
// for the text instead of once for its first byte and again for the rest. Returns the program
// seconds slept; `da` receives the bytes waiting when a whole text is there already (the wait
// then has nothing left to do), otherwise -1.
double TextZeit(double frist, int& da) {
    da = -1;
    const int erwartet = Erwartet(kStrom);
    if (frist <= 0 || erwartet <= 1) return 0.0;
    const int n = ComWaitInQ(g_port, 0.0);  // takes what has come
    if (n >= erwartet) da = n;
    if (n < 0 || n >= erwartet) return 0.0;
    return FehlendeAbwarten(erwartet, n, frist);
}

// Takes the library's error value into the link status and returns `result`.
int Merke(int result) {
    SER_STATUS_SETZEN(_GetRs232Err());
    return result;
}

int Port() {
    g_port = GET_COMPORT();
    return g_port;
}

// The port's name for the library: "COM<n>", empty for 0.
std::string PortName(int port) {
    return port > 0 ? "COM" + std::to_string(port) : std::string();
}

int Oeffnen(long baud) {
    int port = Port();
    g_takt = Takt{};
    g_takt.byteZeit = 10.0 / static_cast<double>(baud);
    const std::string geraet = ComDeviceIdentity(port);
    if (GeraetPruefen(false, port, geraet) == Geraetebefund::Anderes) {
        SER_STATUS_SETZEN(kRs232NoSerialPort);
        return kRs232NoSerialPort;
    }
    const int r = Merke(OpenComConfig(port, PortName(port).c_str(), baud, 0, 8, 1, kQueueSize, kQueueSize));
    if (r == 0) vGeraetGeoeffnet(false, port, geraet);
    return r;
}

}  // namespace

int Rs232Schnittstelle(int mode) {
    switch (mode) {
        case 0: {
            int r = Merke(CloseCom(Port()));
            bSchnittstelleFrei = 1;
            LockRelease();
            return r;
        }
        case 1: {
            LockTake();
            int r = Merke(FlushInQ(Port()));
            if (r == kRs232PortNotOpen) r = Oeffnen(9600);
            bSchnittstelleFrei = 0;
            return r;
        }
        case 2:
        case 4: {
            LockTake();
            Merke(CloseCom(Port()));
            int r = Oeffnen(mode == 2 ? 9600 : 38400);
            bSchnittstelleFrei = 0;
            return r;
        }
        case 3: {
            int r = Merke(FlushInQ(Port()));
            if (r == 0) r = Merke(FlushOutQ(g_port));
            return r;
        }
        default:
            return 0;
    }
}

int Rs232LeseByte() {
    return Rs232LeseByteBis(kEmpfangsfrist);
}

int Rs232LeseByteBis(double seconds) {
    if (SER_STATUS() < 0) return SER_STATUS();
    g_takt.anfrage = -1;  // one byte: the echo, or a raw byte after F0h
    g_takt.gesendet = -1.0;
    g_takt.erwartet = 0;
    g_takt.da = -1;
    int n = Merke(ComWaitInQ(Port(), std::max(seconds, kEmpfangsfrist)));
    if (n < 0) return 0;
    if (n == 0) return -1;
    int b = Merke(ComRdByte(g_port));
    return b < 0 ? 0 : b;
}

int Rs232WarteSendepufferLeer() {
    if (SER_STATUS() < 0) return SER_STATUS();
    double ende = Timer() + kSendefrist;
    double pause = 0.00002;
    for (;;) {
        int n = Merke(GetOutQLen(g_port));
        if (n == 0) return 1;
        if (n < 0) return n;
        if (Timer() >= ende) return -1;
        Delay(pause);
        if (pause < 0.002) pause *= 2;
    }
}

int Rs232SchreibeByte(int byte) {
    if (SER_STATUS() < 0) return SER_STATUS();
    Merke(FlushInQ(Port()));
    int r = Merke(ComWrtByte(g_port, byte));
    if (r < 0 || SER_STATUS() != 0) return SER_STATUS();
    Gesendet(byte & 0xFF, 0);
    return Rs232WarteSendepufferLeer();
}

int Rs232WarteAufEmpfang() {
    if (SER_STATUS() < 0) return SER_STATUS();
    int n = Merke(ComWaitInQ(Port(), kEmpfangsfrist));
    if (n < 0) return n;
    if (n == 0) return -1;
    // Data is there; it counts once two looks in a row see the same length.
    for (;;) {
        int m = Merke(GetInQLen(g_port));
        if (m < 0) return m;
        if (m == n) return 1;
        n = m;
    }
}

int Rs232EmpfangspufferLaenge() {
    return Merke(GetInQLen(Port()));
}

int Rs232LeseTerm(char* buffer, int terminator, int maximum) {
    if (Rs232WarteAufEmpfang() != 1) return 0;
    int n = Merke(ComRdTerm(g_port, buffer, maximum, terminator));
    if (n < 0) return n;
    buffer[n] = static_cast<char>(terminator);
    buffer[n + 1] = '\0';
    return n + 1;
}

int Rs232SchreibeString(const char* buffer, int length) {
    int n = ComWrt(Port(), buffer, length);
    Merke(n);
    if (n < 0) return n;
    // The card echoes a text byte by byte as it takes it: the echo ends one byte after the text.
    if (n > 0) Gesendet(-1, n);
    return Rs232WarteSendepufferLeer() == 1 ? n : 0;
}

int Rs232EmpfangAktiv() {
    int vorher = Merke(GetInQLen(Port()));
    Delay(0.05);
    int nachher = Merke(GetInQLen(g_port));
    if (SER_STATUS() != 0) return SER_STATUS();
    return vorher != nachher ? 1 : 0;
}

int Rs232Zeitlimit(double seconds) {
    return Merke(SetComTime(Port(), seconds));
}

int Rs232LeseText(char* buffer, int maximum, int terminator) {
    RestAbwarten(kEmpfangsfrist);
    int n = Merke(ComRdTerm(Port(), buffer, maximum, terminator));
    AntwortLaenge(SER_STATUS() == 0 ? n + 1 : 0);
    if (n > 0 && n == maximum && SER_STATUS() == 0) {
        // The count ended the read: the terminator of a text of full length is still to come
        // and must not be left on the line for the next request. (Beyond it, nothing is stored.)
        char rest = 0;
        ComRdTerm(g_port, &rest, 1, terminator);
        SER_STATUS_SETZEN(0);
    }
    return n;
}

int Rs232EingangLeeren() {
    return Merke(FlushInQ(Port()));
}

int Rs232AusgangLeeren() {
    return Merke(FlushOutQ(Port()));
}

int Rs232WarteDaten(double seconds) {
    const bool strom = g_takt.gesendet < 0 && g_takt.anfrage < 0 && g_takt.erwartet <= 0;
    const int port = Port();
    int da = -1;
    const double geschlafen = strom ? TextZeit(seconds, da) : AntwortZeit(seconds);
    const int n = da > 0 ? Merke(da) : Merke(ComWaitInQ(port, std::max(seconds - geschlafen, 0.0)));
    g_takt.da = n;
    return n;
}

int Rs232WarteTexte(int texte, double seconds) {
    const int port = Port();
    int da = Merke(ComWaitInQ(port, seconds));
    g_takt.da = da;
    const int erwartet = Erwartet(kStrom) * std::max(texte, 0);
    if (da <= 0 || da >= erwartet) return da;
    FehlendeAbwarten(erwartet, da, kTaktHoechstens);
    da = Merke(ComWaitInQ(port, 0.0));
    g_takt.da = da;
    return da;
}

void Rs232Zuruecksetzen() {
    if (g_port > 0) CloseCom(g_port);
    g_port = 0;
}

}  // namespace link_intern
