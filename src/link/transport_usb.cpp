// The USB half of the link: the cards' USB-to-UART bridge through the bridge library, the
// selection of the bridge, its identification texts and the removal handler.
#include <strings.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "link/device_notify.h"
#include "link/transport.h"
#include "link/transport_intern.h"
#include "platform/serial/usb_bridge.h"
#include "state/device_ident.h"
#include "state/program_state.h"

namespace {

constexpr char kKeinWunschgeraet[] = "no desired usb device";
constexpr std::uint16_t kLinie8N1 = 0x0800;
constexpr int kByteVersuche = 5;    // reads of 100 ms for one byte
constexpr double kByteFrist = 0.5;  // what they wait in all

// The handle and link name are read by the removal handler on the notification's worker thread;
// it changes them only while no transfer holds the link (see link_intern::WhenLinkFree).
std::atomic<SI_HANDLE> g_handle{nullptr};
char g_linkName[USB_TEXT_LAENGE] = "";
std::string g_seriennummer;  // of the bridge opened last (main thread only)
int g_geraet = 0;
int g_letzterStatus = 0;
std::string g_wunschgeraet = kKeinWunschgeraet;
bool g_angemeldet = false;
DEVNOTIFY_EINTRAG* g_anmeldung = nullptr;
// A step failed or its answer came late since the bridge was last purged: what the bridge still
// holds may be that answer, so the next emptying of the receive side purges the bridge as well.
bool g_bridgeLeeren = false;

// Notes a read, write or wait with result `r` that failed or timed out.
int Schritt(int r) {
    if (r != SI_SUCCESS) g_bridgeLeeren = true;
    return r;
}

// Empties the receive side (with `sendeseite` the transmit side too) before a request or a
// transfer. A bridge purge is a control transfer, a frame or more on the bus: more than the byte
// it would guard takes on the line. What the always-submitted bulk transfer has brought is dropped
// on the host alone; the bridge is purged only where stale bytes showed up or a step may have left
// its answer (or, on the transmit side, its request) behind. The library's result; a handle that
// is closed or whose bridge failed gives its error.
int Entleeren(bool sendeseite) {
    std::uint32_t alt = 0;
    const int r = SI_DropReceived(g_handle, &alt);
    if (r != SI_SUCCESS || (alt == 0 && !g_bridgeLeeren)) return r;
    return USB_PUFFER_LEEREN(sendeseite ? 1 : 0, 1);
}

void Kopieren(char* out, const char* text) {
    if (!out) return;
    std::snprintf(out, USB_TEXT_LAENGE, "%s", text);
}

// Opens the selected bridge and sets it up (baud rate, 8N1, link name). Returns SI_Open's result.
int Oeffnen(std::uint32_t baud, bool lineFirst) {
    SI_HANDLE h = nullptr;
    const std::string kennung = UsbBridgeIdentity(static_cast<std::uint32_t>(g_geraet));
    if (link_intern::GeraetPruefen(true, g_geraet, kennung) == link_intern::Geraetebefund::Anderes)
        return SI_DEVICE_NOT_FOUND;
    int r = SI_Open(static_cast<std::uint32_t>(g_geraet), &h);
    if (r != SI_SUCCESS) return r;
    link_intern::vGeraetGeoeffnet(true, g_geraet, kennung);
    if (lineFirst) {
        SI_SetLineControl(h, kLinie8N1);
        SI_SetBaudRate(h, baud);
    } else {
        SI_SetBaudRate(h, baud);
        SI_SetLineControl(h, kLinie8N1);
    }
    char name[SI_MAX_DEVICE_STRLEN] = "";
    if (SI_GetProductString(static_cast<std::uint32_t>(g_geraet), name, SI_RETURN_LINK_NAME) == SI_SUCCESS)
        std::snprintf(g_linkName, sizeof g_linkName, "%s", name);
    char serie[SI_MAX_DEVICE_STRLEN] = "";
    if (SI_GetProductString(static_cast<std::uint32_t>(g_geraet), serie, SI_RETURN_SERIAL_NUMBER) ==
        SI_SUCCESS)
        g_seriennummer = serie;
    g_handle = h;
    g_bridgeLeeren = false;
    return r;
}

void Schliessen() {
    SI_HANDLE h = g_handle.exchange(nullptr);
    if (h) SI_Close(h);
    bSchnittstelleFrei = 1;
}

void Entfernt(int arrived, const char* name) {
    USB_ENTFERNT_CALLBACK(arrived, name);
}

}  // namespace

int USB_SCHNITTSTELLE(int mode) {
    if (GET_DEMO()) return 0;
    int r = 0;
    switch (mode) {
        case 0:
            Schliessen();
            link_intern::LockRelease();
            break;
        case 1:
            link_intern::LockTake();
            r = Entleeren(true);
            if (r != SI_SUCCESS) {
                // A handle that failed as it was emptied is closed before the bridge opens anew: its
                // claim on the chip would make the new open fail, and the handle would be lost.
                if (SI_HANDLE alt = g_handle.exchange(nullptr)) SI_Close(alt);
                r = Oeffnen(9600, false);
            }
            bSchnittstelleFrei = 0;
            break;
        case 2:
            link_intern::LockTake();
            if (g_handle) {
                SI_FlushBuffers(g_handle, 1, 1);
                SI_Close(g_handle.exchange(nullptr));
            }
            r = Oeffnen(9600, false);
            bSchnittstelleFrei = 0;
            break;
        case 3:
            r = USB_PUFFER_LEEREN(1, 1);
            break;
        case 4:
            link_intern::LockTake();
            SI_FlushBuffers(g_handle, 1, 1);
            SI_Close(g_handle.exchange(nullptr));
            r = Oeffnen(38400, true);
            bSchnittstelleFrei = 0;
            break;
        case 5:
            if (!g_angemeldet) {
                g_anmeldung = DEVNOTIFY_REGISTRIEREN(kBridgeInterfaceClass, Entfernt);
                // At exit this runs before the worker is stopped, so a handler waiting for
                // the link cannot hold the exit up.
                static bool exitHook = false;
                if (g_anmeldung && !exitHook) std::atexit(link_intern::LockBeenden);
                if (g_anmeldung) exitHook = true;
                g_angemeldet = true;  // tried once per run, also when it failed
            }
            break;
        default:
            return 0;
    }
    g_letzterStatus = r;
    return r;
}

unsigned char USB_LESE_BYTE(int* status) {
    std::uint8_t b = 0;
    int r = SI_INVALID_HANDLE;
    for (int versuch = 0; versuch < kByteVersuche; ++versuch) {
        std::uint32_t got = 0;
        r = SI_Read(g_handle, &b, 1, &got);
        if (got == 1) {
            r = SI_SUCCESS;
            if (versuch > 0) g_bridgeLeeren = true;  // a late byte: more may follow it
            break;
        }
        b = 0;
    }
    g_letzterStatus = Schritt(r);
    if (status) *status = r;
    return b;
}

unsigned char USB_LESE_BYTE_BIS(double seconds, int* status) {
    // Beyond the five reads the byte is waited for, woken by its arrival; a bridge that fails
    // meanwhile is left to the read, which reports its error.
    if (seconds > kByteFrist && USB_WARTE_DATEN(seconds) == 0) {
        g_letzterStatus = Schritt(SI_READ_TIMED_OUT);
        if (status) *status = SI_READ_TIMED_OUT;
        return 0;
    }
    return USB_LESE_BYTE(status);
}

int USB_SCHREIBE_BYTE(unsigned char byte, int* status) {
    std::uint32_t written = 0;
    int r = SI_Write(g_handle, &byte, 1, &written);
    g_letzterStatus = Schritt(r);
    if (status) *status = r;
    return static_cast<int>(written);
}

int USB_LESE_BIS_ENDEZEICHEN(char* buffer, int* status, int terminator, int maximum, int flush) {
    const auto ende = static_cast<unsigned char>(terminator);
    int count = 0;
    int st = 0;
    for (;;) {
        unsigned char b = USB_LESE_BYTE(&st);
        if (st != SI_SUCCESS) break;
        if (count < maximum) buffer[count] = static_cast<char>(b);
        if (++count >= maximum) {
            // Too long: the rest of the answer is read and dropped, so that it cannot pass for
            // the answer to the next request; what may still follow it goes with the purge
            // before that request.
            while (b != ende && st == SI_SUCCESS) b = USB_LESE_BYTE(&st);
            if (flush) g_bridgeLeeren = true;
            if (status) *status = 1;
            return -1;
        }
        if (b == ende) break;
    }
    // A whole answer needs no purge: the next request drops what reached the host after it, and
    // purges the bridge when that held stale bytes (USB_EINGANG_LEEREN), as after an echo. A read
    // that failed or came late has marked the bridge for that purge already.
    if (status) *status = g_letzterStatus = st;
    return count;
}

int USB_SCHREIBE(const char* buffer, int length, int* status) {
    std::uint32_t written = 0;
    int r = length > 0 ? SI_Write(g_handle, buffer, static_cast<std::uint32_t>(length), &written)
                       : SI_INVALID_REQUEST_LENGTH;
    g_letzterStatus = Schritt(r);
    if (status) *status = r;
    return static_cast<int>(written);
}

int USB_EMPFANGSPUFFER_LAENGE() {
    std::uint32_t count = 0, queue = 0;
    int r = SI_CheckRXQueue(g_handle, &count, &queue);
    g_letzterStatus = r;
    if (r != SI_SUCCESS || queue == SI_RX_OVERRUN) return -1;
    return static_cast<int>(count);
}

int USB_WARTE_DATEN(double seconds) {
    std::uint32_t count = 0;
    const double ms = seconds > 0 ? seconds * 1000.0 : 0.0;
    int r = SI_WaitRXQueue(g_handle, static_cast<std::uint32_t>(ms + 0.5), &count);
    g_letzterStatus = r;
    Schritt(r == SI_SUCCESS && count == 0 ? SI_READ_TIMED_OUT : r);
    return r == SI_SUCCESS ? static_cast<int>(count) : -1;
}

int USB_PUFFER_LEEREN(int transmit, int receive) {
    const int r = SI_FlushBuffers(g_handle, transmit ? 1 : 0, receive ? 1 : 0);
    if (receive && r == SI_SUCCESS) g_bridgeLeeren = false;
    return r;
}

int USB_EINGANG_LEEREN() {
    return Entleeren(false);
}

int USB_SET_TIMEOUTS() {
    SI_SetTimeouts(100, 100);
    return 0;
}

int USB_GERAETE_INFO(int number, char* serial, char* description, char* vid, char* pid, char* driver,
                     char* library) {
    USB_SET_GERAETENUMMER(number);
    int r = USB_SCHNITTSTELLE(2);
    char texte[4][SI_MAX_DEVICE_STRLEN] = {};
    const std::uint32_t arten[4] = {SI_RETURN_SERIAL_NUMBER, SI_RETURN_DESCRIPTION, SI_RETURN_VID,
                                    SI_RETURN_PID};
    for (int i = 0; r == SI_SUCCESS && i < 4; ++i)
        r = SI_GetProductString(static_cast<std::uint32_t>(number), texte[i], arten[i]);
    USB_SCHNITTSTELLE(0);

    if (r == SI_SUCCESS) {
        // The run "_-_" in a serial number reads " - ".
        std::string s = texte[0];
        for (size_t at = s.find("_-_"); at != std::string::npos; at = s.find("_-_", at + 3))
            s.replace(at, 3, " - ");
        Kopieren(serial, s.c_str());
        Kopieren(description, texte[1]);
        Kopieren(vid, texte[2]);
        Kopieren(pid, texte[3]);
    } else {
        Kopieren(serial, "No Device available");
        Kopieren(description, "No Device available");
        Kopieren(vid, "----");
        Kopieren(pid, "----");
    }
    std::uint32_t hoch = 0, tief = 0;
    char version[24];
    if (SI_GetDriverVersion(&hoch, &tief) == SI_SUCCESS) {
        VERSION_TEXT(version, sizeof version, hoch, tief);
        Kopieren(driver, version);
    } else {
        Kopieren(driver, "No Driver installed");
    }
    if (SI_GetDLLVersion(&hoch, &tief) == SI_SUCCESS) {
        VERSION_TEXT(version, sizeof version, hoch, tief);
        Kopieren(library, version);
    } else {
        Kopieren(library, "No DLL available");
    }
    return r;
}

int USB_GERAETE_ZAEHLEN(int filter, int* count, int* last) {
    std::uint32_t n = 0;
    int r = SI_GetNumDevices(&n);
    if (filter != 1) {
        if (count) *count = static_cast<int>(n);
        return r;
    }
    int gezaehlt = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        char serial[USB_TEXT_LAENGE], beschreibung[USB_TEXT_LAENGE], vid[USB_TEXT_LAENGE],
            pid[USB_TEXT_LAENGE], treiber[USB_TEXT_LAENGE], dll[USB_TEXT_LAENGE];
        if (USB_GERAETE_INFO(static_cast<int>(i), serial, beschreibung, vid, pid, treiber, dll) != 0)
            continue;
        if (strcasecmp(vid, "10C4") != 0 || strcasecmp(pid, "81C3") != 0) continue;
        ++gezaehlt;
        if (last) *last = static_cast<int>(i);
    }
    if (count) *count = gezaehlt;
    return r;
}

void USB_SET_GERAETENUMMER(int number) {
    g_geraet = number;
}

int USB_GET_GERAETENUMMER() {
    return g_geraet;
}

void USB_SET_WUNSCHGERAET(const char* text) {
    g_wunschgeraet = text ? text : "";
}

const char* USB_GET_WUNSCHGERAET() {
    return g_wunschgeraet.c_str();
}

int USB_WUNSCHGERAET_GESETZT() {
    return strcasecmp(g_wunschgeraet.c_str(), kKeinWunschgeraet) != 0 ? 1 : 0;
}

void USB_ENTFERNT_CALLBACK(int arrived, const char* name) {
    if (arrived || GET_DEMO()) return;
    const std::string entfernt = name ? name : "";
    link_intern::WhenLinkFree([&] {
        if (g_linkName[0] && strcasecmp(entfernt.c_str(), g_linkName) == 0) Schliessen();
    });
}

const char* USB_LINKNAME() {
    return g_linkName;
}

const char* USB_SERIENNUMMER() {
    return g_seriennummer.c_str();
}

namespace link_intern {

void UsbZuruecksetzen() {
    SI_HANDLE h = g_handle.exchange(nullptr);
    if (h) SI_Close(h);
    g_linkName[0] = '\0';
    g_seriennummer.clear();
    g_geraet = 0;
    g_letzterStatus = 0;
    g_bridgeLeeren = false;
    g_wunschgeraet = kKeinWunschgeraet;
    if (g_anmeldung) DEVNOTIFY_ABMELDEN(g_anmeldung);
    g_anmeldung = nullptr;
    g_angemeldet = false;
}

}  // namespace link_intern
