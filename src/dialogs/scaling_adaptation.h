// The rules the signal-scaling windows run after every accepted edit: the adaptation of the values
// that depend on a signal type or a displayed unit, and the re-send of the reference-scaling values
// with the re-read of the card's resolution values. The standard window and the window of the pQ
// modes share them, each with its own table. Main thread only.
#pragma once

enum class SkalierungsFenster { Standard, Pq };

// Adapts the values that depend on parameter `geaendert` (already stored and written): each
// dependent parameter of the window's table that lies in the window's list (`nummern`, `anzahl`)
// and beyond its new limit gets a notice naming it, becomes that limit rounded to its display step
// within its range and is written alone. `abloesend`: a controller in mode -10 (pQ window). True
// when a value was adapted.
bool bSkalierungAnpassen(SkalierungsFenster fenster, int geaendert, const int* nummern, int anzahl,
                         bool abloesend);

// Whether an edit of `nr` asks for the re-send of the reference-scaling values.
bool bSkalierungNeuSendenFlag(SkalierungsFenster fenster, int nr);

// The re-send: while `modus` holds (a closed-loop mode; in the pQ window mode -9 or a controller)
// and `nr` has the re-send flag or `referenzGeaendert` is set, the reference-scaling values are
// sent again (without progress panel) and the resolution values read back; results not used.
// Sets `referenzGeaendert` then.
void vSkalierungNeuSenden(SkalierungsFenster fenster, bool modus, int nr, bool& referenzGeaendert);
