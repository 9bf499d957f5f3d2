// The transport-neutral primitives of the link: dispatch on the USB flag, the link status, and the
// lock that keeps the removal handler's close apart from a transfer.
#include "link/transport.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "link/card_left_on.h"
#include "link/device_notify.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/transport_intern.h"
#include "platform/serial/rs232.h"
#include "platform/serial/usb_bridge.h"
#include "platform/util/clock.h"
#include "state/program_state.h"

std::atomic<int> bSchnittstelleFrei{0};

namespace {

int g_status = 0;                   // the link status; main thread only
long g_empfangen = 0;               // reads and waits that found bytes from the card; main thread only
long g_empfangenBeimSchreiben = 0;  // g_empfangen when a byte or block was last written

// Counts a read or wait that found bytes (`n` above 0) and gives `n` back.
template <typename T>
T Empfang(T n) {
    if (n > 0) ++g_empfangen;
    return n;
}
// The line of the connection (main thread only): an open of it succeeded since the connection
// began, and an open after that found its port or bridge no longer there.
bool g_leitungDa = false;
bool g_leitungWeg = false;
// The device of the connection's first open (link_intern::vGeraetGeoeffnet).
struct Geraet {
    bool usb = false;
    int nummer = 0;
    std::string kennung;
};
Geraet g_geraet;

// After an open (modes 1, 2 and 4) with result `r`: a line that opened is there; one that was
// there and whose device is now missing is gone. A port that is busy, refused or still there but
// silent is not gone. (Another device at the port or bridge was found before the open.)
void LeitungPruefen(int r) {
    if (r == 0) {
        g_leitungDa = true;
        g_leitungWeg = false;
        return;
    }
    const bool fehlt = GET_USB() ? UsbBridgeGone() : r == kRs232NoSerialPort;
    if (g_leitungDa && fehlt) g_leitungWeg = true;
}

struct Lock {
    std::mutex mutex;
    std::condition_variable freed;
    bool held = false;
    std::thread::id owner;
    bool ending = false;
};

// Lives until the process ends: the removal handler may still run while static objects go.
Lock& TheLock() {
    static Lock* lock = new Lock;
    return *lock;
}

}  // namespace

namespace link_intern {

void LockTake() {
    Lock& l = TheLock();
    std::unique_lock guard(l.mutex);
    if (l.held && l.owner == std::this_thread::get_id()) return;
    l.freed.wait(guard, [&] { return !l.held; });
    l.held = true;
    l.owner = std::this_thread::get_id();
}

void LockRelease() {
    Lock& l = TheLock();
    std::lock_guard guard(l.mutex);
    if (!l.held || l.owner != std::this_thread::get_id()) return;
    l.held = false;
    l.freed.notify_all();
}

bool WhenLinkFree(const std::function<void()>& f) {
    Lock& l = TheLock();
    std::unique_lock guard(l.mutex);
    l.freed.wait(guard, [&] { return !l.held || l.ending; });
    if (l.ending) return false;
    f();
    return true;
}

void LockBeenden() {
    Lock& l = TheLock();
    std::lock_guard guard(l.mutex);
    l.ending = true;
    l.freed.notify_all();
}

Geraetebefund GeraetPruefen(bool usb, int nummer, const std::string& kennung) {
    const bool anderes = !g_geraet.kennung.empty() && g_geraet.usb == usb && g_geraet.nummer == nummer &&
                         !kennung.empty() && kennung != g_geraet.kennung;
    if (!anderes) return Geraetebefund::Derselbe;
    if (g_leitungDa) g_leitungWeg = true;
    return Geraetebefund::Anderes;
}

void vGeraetGeoeffnet(bool usb, int nummer, const std::string& kennung) {
    if (g_geraet.kennung.empty() || g_geraet.usb != usb || g_geraet.nummer != nummer)
        g_geraet = {usb, nummer, kennung};
}

void LockReset() {
    Lock& l = TheLock();
    std::lock_guard guard(l.mutex);
    l.held = false;
    l.freed.notify_all();
}

}  // namespace link_intern

using namespace link_intern;

int SER_STATUS() {
    return g_status;
}

void SER_STATUS_SETZEN(int status) {
    g_status = status;
}

int SER_SCHNITTSTELLE(int mode) {
    if (GET_DEMO()) return 0;
    int r = 0;
    if (GET_USB()) {
        r = USB_SCHNITTSTELLE(mode);
        g_status = r;
    } else {
        r = Rs232Schnittstelle(mode);
    }
    if (mode == 1 || mode == 2 || mode == 4) LeitungPruefen(r);
    return r;
}

bool bLeitungWeg() {
    return g_leitungWeg;
}

std::string sGeraetDerVerbindung() {
    if (g_geraet.kennung.empty()) return {};
    return (g_geraet.usb ? "USB " : "COM ") + std::to_string(g_geraet.nummer) + " " + g_geraet.kennung;
}

void vLeitungNeu() {
    g_leitungDa = false;
    g_leitungWeg = false;
    g_geraet = {};
}

bool SER_STILL_SEIT_SCHREIBEN() {
    return g_empfangen == g_empfangenBeimSchreiben;
}

namespace {

// A byte read (as SER_LESE_BYTE gives it) counted when it came.
int ByteGelesen(int b) {
    if (b >= 0 && g_status == 0) ++g_empfangen;
    return b;
}

}  // namespace

int SER_LESE_BYTE() {
    if (GET_USB()) {
        int st = 0;
        int b = USB_LESE_BYTE(&st);
        g_status = st;
        return ByteGelesen(b);
    }
    return ByteGelesen(Rs232LeseByte());
}

int SER_LESE_BYTE_BIS(double seconds) {
    if (GET_USB()) {
        int st = 0;
        int b = USB_LESE_BYTE_BIS(seconds, &st);
        g_status = st;
        return ByteGelesen(b);
    }
    return ByteGelesen(Rs232LeseByteBis(seconds));
}

int SER_SCHREIBE_BYTE(int byte) {
    g_empfangenBeimSchreiben = g_empfangen;
    if (GET_USB()) {
        // As over RS-232 the receive side is emptied first: a stray or late byte must not pass
        // for the answer to this byte.
        USB_EINGANG_LEEREN();
        int st = 0;
        int n = USB_SCHREIBE_BYTE(static_cast<unsigned char>(byte), &st);
        g_status = st;
        return n;
    }
    return Rs232SchreibeByte(byte);
}

int SER_WARTE_AUF_EMPFANG() {
    return GET_USB() ? 1 : Rs232WarteAufEmpfang();
}

int SER_WARTE_SENDEPUFFER_LEER() {
    return GET_USB() ? 1 : Rs232WarteSendepufferLeer();
}

int SER_EMPFANGSPUFFER_LAENGE() {
    return GET_USB() ? USB_EMPFANGSPUFFER_LAENGE() : Rs232EmpfangspufferLaenge();
}

int SER_DATEN_VORHANDEN() {
    return SER_EMPFANGSPUFFER_LAENGE();
}

int SER_LESE_TERM(char* buffer, int* status, int terminator, int maximum, int flush) {
    int n;
    if (GET_USB()) {
        int st = 0;
        n = USB_LESE_BIS_ENDEZEICHEN(buffer, &st, terminator, maximum, flush);
        g_status = st;
    } else {
        n = Rs232LeseTerm(buffer, terminator, maximum);
    }
    if (status) *status = g_status;
    return Empfang(n);
}

int SER_SCHREIBE_STRING(const char* buffer, int length, int* status) {
    g_empfangenBeimSchreiben = g_empfangen;
    int n;
    if (GET_USB()) {
        int st = 0;
        n = USB_SCHREIBE(buffer, length, &st);
        g_status = st;
    } else {
        n = Rs232SchreibeString(buffer, length);
    }
    if (status) *status = g_status;
    return n;
}

int SER_EMPFANG_AKTIV() {
    if (!GET_USB()) return Rs232EmpfangAktiv();
    // Over the bridge the open bridge's receive queue is watched.
    int vorher = USB_EMPFANGSPUFFER_LAENGE();
    Delay(0.05);
    int nachher = USB_EMPFANGSPUFFER_LAENGE();
    if (vorher < 0 || nachher < 0) return g_status != 0 ? g_status : -1;
    return vorher != nachher ? 1 : 0;
}

int SER_ZEITLIMIT(double seconds) {
    if (GET_USB()) {
        g_status = USB_SET_TIMEOUTS();
        return g_status;
    }
    return Rs232Zeitlimit(seconds);
}

int SER_LESE_TEXT(char* buffer, int maximum, int terminator, int flush) {
    if (!GET_USB()) return Empfang(Rs232LeseText(buffer, maximum, terminator));
    int st = 0;
    int n = USB_LESE_BIS_ENDEZEICHEN(buffer, &st, terminator, maximum, flush);
    g_status = st;
    return Empfang(n);
}

int SER_EINGANG_LEEREN() {
    return GET_USB() ? USB_EINGANG_LEEREN() : Rs232EingangLeeren();
}

int SER_AUSGANG_LEEREN() {
    return GET_USB() ? 0 : Rs232AusgangLeeren();
}

int SER_WARTE_DATEN(double seconds) {
    return Empfang(GET_USB() ? USB_WARTE_DATEN(seconds) : Rs232WarteDaten(seconds));
}

int SER_WARTE_TEXTE(int texts, double seconds) {
    return Empfang(GET_USB() ? USB_WARTE_DATEN(seconds) : Rs232WarteTexte(texts, seconds));
}

void LinkZuruecksetzen() {
    Rs232Zuruecksetzen();
    UsbZuruecksetzen();
    LockReset();
    DEVNOTIFY_ZURUECKSETZEN();
    vLeitungNeu();
    NochAktiv().Vergessen();
    vWiederholregelSetzen(0);
    g_status = 0;
    g_empfangen = 0;
    g_empfangenBeimSchreiben = 0;
    bSchnittstelleFrei = 0;
}
