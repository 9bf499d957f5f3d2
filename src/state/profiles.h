// The profile store: seven motion profiles as singly linked lists of sequences, at most 50
// sequences in all, edited through the exchange record SequenzEdit (state/parameters.h).
//
// Every list ends with an end node: a SequenzDaten whose link points to itself. It holds no
// sequence and is the slot where the next one is appended; an empty profile is its end node alone.
// Parameter 182 is the current profile, 183 the current sequence number, 184 the processing flag.
// Main thread only.
#pragma once

#include "state/parameters.h"

constexpr int PROFIL_ANZAHL = 7;
constexpr int MAX_SEQUENZEN = 50;

// The seven list heads, one per profile 0-6; null until vInitProfile.
extern SequenzDaten* ProfilListen[PROFIL_ANZAHL];

// The drive limits of the profile check, one entry per axis 0 and 1. The profile generator sets
// the position window; iPruefeProfil sets the speed and acceleration maxima.
struct ProfilGrenzwerte {
    int iPositionsFenster;  // the target position is checked against the window when not 0
    double dMinPosition;
    double dMaxPosition;
    double dMaxGeschwindigkeit;
    double dMaxBeschleunigung;
};
extern ProfilGrenzwerte ProfilGrenzen[2];

// Creates the seven lists, each one cleared end node (lists from an earlier call are freed), and
// sets the seven ProfilAchse entries to 0.
void vInitProfile();

// Clears every field of the sequence but its link. A null sequence is ignored.
void vSequenzLeeren(SequenzDaten* sequenz);

// The sequence at 0-based *position of the profile (a position of 0 or less gives the head); the
// end node when the position equals the number of sequences. Beyond that, or for a profile outside
// 0-6, null with *position set to the number of sequences (0 for an unknown profile).
SequenzDaten* pGetSequenz(int profil, int* position);

// Number of sequences (0-51): mode 0 counts all seven profiles, mode 1 only `profil`, any other
// mode `profil` and all after it. Enforces the limit: the sequence that brings the count to 51
// becomes an end node, and the profiles after it are emptied; what is cut off is freed.
// A profile outside 0-6 gives 0 for modes other than 0.
int iSequenzenZaehlen(int profil, int mode);

// A new cleared sequence linked to itself, or null. *code: 0 created, 1 limit of 50 reached,
// 2 out of memory; both refusals show their message (OK, warning icon, current language).
SequenzDaten* pNeueSequenz(int* code);

// Inserts a new sequence holding a copy of SequenzEdit before `vor`, a sequence or the end node
// of the profile; before the head it becomes the head. Returns the new sequence; null when
// pNeueSequenz refuses, or when `vor` is not in the profile (nothing changes then).
SequenzDaten* pSequenzEinfuegen(int profil, SequenzDaten* vor);

// Copies SequenzEdit into the sequence, keeping its place in the list (the link field of
// SequenzEdit is overwritten). Into an end node it appends: the node becomes a sequence followed
// by a new end node. Returns the sequence; null when the new end node is refused (nothing written).
SequenzDaten* pSetSequenz(SequenzDaten* sequenz);

// Unlinks and frees a sequence of the profile and returns its successor. The end node is returned
// unchanged; null (nothing freed) when the sequence is not in the profile.
SequenzDaten* pSequenzEntfernen(int profil, SequenzDaten* sequenz);

// Frees every sequence of the current profile (parameter 182) in `koepfe`, leaving its end node
// as the head. Returns the number freed; -1 when parameter 182 is outside 0-6 or the list is
// missing.
int iLoescheProfil(SequenzDaten* koepfe[]);

// Empties all seven profiles and sets parameters 182 and 183 to 0. Returns the number of sequences
// freed, -1 when any profile could not be emptied.
int iLoescheAlleProfile();

// 1 when any of the six reals of the two sequences differ bit for bit, else 0 (the integers and
// the links are not compared).
int iSequenzGeaendert(const SequenzDaten* a, const SequenzDaten* b);

// Number of reversals of the travel direction along the profile's target positions (0 for an
// empty or unknown profile).
int iProfilRichtungswechsel(int profil);

// Checks the profile's sequences against the limits of axis 0, after setting both axes' maximum
// speed and acceleration from the maxima of parameters 186 and 187. Returns 1 at the first breach
// with *index the sequence (from 0) and *feld 0 position, 1 speed, 2 acceleration, 3 deceleration;
// 0 when all keep the limits. An empty or unknown profile gives 0 and leaves both outputs.
int iPruefeProfil(int profil, int* index, int* feld);

// Checks all seven profiles. Mode 0 silent; 1 a warning with OK; 2 the warning with OK and
// Cancel; 3 the details of the first breach; 4 the details of each profile with a breach.
// Returns 0 when all keep the limits (and for any other mode), 2 when the user cancels mode 2,
// else 1.
int iPruefeProfilGrenzwerte(int mode);
