// Inside the link's transport: the lock between transfers and the removal handler, and the two
// halves (RS-232, USB bridge) that the transport-neutral primitives dispatch to.
#pragma once

#include <functional>
#include <string>

namespace link_intern {

// The main thread takes the lock when it opens the link and keeps it until it closes the link;
// taking it again while holding it changes nothing. Release by a thread that does not hold it
// changes nothing either.
void LockTake();
void LockRelease();
// Runs `f` once no transfer holds the link, with the lock's state frozen meanwhile (the removal
// handler). Returns false without running `f` when the program is ending.
bool WhenLinkFree(const std::function<void()>& f);
// Lets a waiting removal handler go without closing anything: the program is ending.
void LockBeenden();
// Drops the lock's state (tests only, between cases).
void LockReset();

// The device that the connection's COM port (`usb` false) or bridge (true) of number `nummer` led
// to at its first open, as the port library tells it without opening (`kennung`). An open that
// finds another device there (a pseudo-terminal's number taken again by a new one, an adapter
// replaced) has lost the line the program had, and whatever is there now is not the card it holds.
// GeraetPruefen says which it found before an open: the connection's device (or its first open), or
// another one; for another one the line of a connection that had opened is gone from now on
// (bLeitungWeg), and the transport does not open it. vGeraetGeoeffnet notes the device of an open
// that succeeded; a new connection (vLeitungNeu) forgets it.
enum class Geraetebefund { Derselbe, Anderes };
Geraetebefund GeraetPruefen(bool usb, int nummer, const std::string& kennung);
void vGeraetGeoeffnet(bool usb, int nummer, const std::string& kennung);

// RS-232 half.
int Rs232Schnittstelle(int mode);
int Rs232LeseByte();
int Rs232LeseByteBis(double seconds);
int Rs232SchreibeByte(int byte);
int Rs232WarteAufEmpfang();
int Rs232WarteSendepufferLeer();
int Rs232EmpfangspufferLaenge();
int Rs232LeseTerm(char* buffer, int terminator, int maximum);
int Rs232SchreibeString(const char* buffer, int length);
int Rs232EmpfangAktiv();
int Rs232Zeitlimit(double seconds);
int Rs232LeseText(char* buffer, int maximum, int terminator);
int Rs232EingangLeeren();
int Rs232AusgangLeeren();
int Rs232WarteDaten(double seconds);
int Rs232WarteTexte(int texte, double seconds);
void Rs232Zuruecksetzen();

// USB half (beyond the public USB_ functions).
void UsbZuruecksetzen();

}  // namespace link_intern
