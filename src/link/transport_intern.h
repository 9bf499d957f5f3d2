// Inside the link's transport: the lock between transfers and the removal handler, and the two
// halves (RS-232, USB bridge) that the transport-neutral primitives dispatch to.
#pragma once

#include <functional>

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
// A new connection begins: the device its port reaches is learnt anew at its first open.
void Rs232GeraetVergessen();

// USB half (beyond the public USB_ functions).
void UsbZuruecksetzen();

}  // namespace link_intern
