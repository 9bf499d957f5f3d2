// Display, refresh, note line and closing of parameter windows; the builder's layout metrics.
#include "ui/param_windows.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/gui/gui.h"
#include "platform/util/charset.h"
#include "ui/modeless.h"

namespace {

// Kept apart from the working copy gMasse, so that LAYOUT_ALLE can restore the defaults after any
// change.
constexpr int kStandardMasse[4] = {100, 6, 45, 30};
int gMasse[4] = {100, 6, 45, 30};

// Most characters a text entry shows.
constexpr std::size_t kTextAnzeige = 63;

// The window's own panel lies where the note line goes.
constexpr int kNotizLinks = 20;
// Distance of the note line from the panel's bottom edge: a panel 400 high puts it at 335, or at
// 345 when the window has tabs.
constexpr int kNotizUeberBoden = 65;
constexpr int kNotizTabZusatz = 10;

bool IstReal(int typ) {
    return typ == PARAM_TYP_REAL || typ == PARAM_TYP_REAL_FELD;
}
bool IstInt(int typ) {
    return typ == PARAM_TYP_INT || typ == PARAM_TYP_INT_FELD;
}

// Whether the class string (bounded by its field) holds the key, case-sensitively.
bool KlasseEnthaelt(const ParamEintrag& e, const char* klasse) {
    // strnlen stops at the end of the field, so a class string that fills it without a terminator
    // is not read past its 16 bytes.
    const std::string_view k(e.sKlasse, strnlen(e.sKlasse, sizeof e.sKlasse));
    return k.find(klasse) != std::string_view::npos;
}

// The number of choices of a list, bounded by the record's room.
int AuswahlAnzahl(const ParamEintrag& e) {
    // A count of 30 gives 25, which keeps the loops inside the choice arrays; -1 for no list
    // passes through unchanged.
    return e.iAuswahlAnzahl < PARAM_AUSWAHL_MAX ? e.iAuswahlAnzahl : PARAM_AUSWAHL_MAX;
}

// Emptying the list first keeps a repeated fill from doubling the items. Choices with an empty
// text are skipped, and each item carries its iAuswahlWert, so gaps do not shift the values of the
// others. The unit text is written only for records without a list.
void ListeFuellen(const ParamEintrag& e) {
    if (e.iAuswahlAnzahl >= 0) {
        ClearListCtrl(e.iPanel, e.iCtrl);
        for (int q = 0; q < AuswahlAnzahl(e); ++q) {
            const char* text = e.sAuswahlText[q];
            if (text[0] != '\0') InsertListItem(e.iPanel, e.iCtrl, -1, text, e.iAuswahlWert[q]);
        }
    } else if (e.sEinheit[0] != '\0' && e.iEinheitCtrl != 0) {
        SetCtrlVal(e.iPanel, e.iEinheitCtrl, e.sEinheit);
    }
}

// iTyp alone decides how the untyped pointer is read, so it must point to an int for the integer
// types and to a double for the real ones. A null pointer leaves the control's content alone. The
// null flag shows 0 for numbers; texts ignore it.
void WertZeigen(const ParamEintrag& e, int slot, bool null) {
    const void* wert = e.pWert[slot];
    if (!wert) return;
    if (e.iTyp == PARAM_TYP_TEXT) {
        SetCtrlVal(e.iPanel, e.iCtrl, Utf8Cut(static_cast<const char*>(wert), kTextAnzeige));
    } else if (IstInt(e.iTyp)) {
        SetCtrlVal(e.iPanel, e.iCtrl, null ? 0 : *static_cast<const int*>(wert));
    } else if (IstReal(e.iTyp)) {
        SetCtrlVal(e.iPanel, e.iCtrl, null ? 0.0 : *static_cast<const double*>(wert));
    }
}

}  // namespace

int iSetLayoutMass(int index, int wert) {
    // Tested before the range check, so `wert` is ignored here and may even be negative.
    if (index == LAYOUT_ALLE) {
        for (int i = 0; i < 4; ++i) gMasse[i] = kStandardMasse[i];
        return 0;
    }
    // Indices count from 1 to 4 while the array starts at 0; a rejected call changes nothing, and
    // 0 is an accepted measure.
    if (wert < 0 || index < 1 || index > 4) return 1;
    gMasse[index - 1] = wert;
    return 0;
}

int iGetLayoutMass(int index) {
    // Stored measures are never negative, so -1 clearly means a bad index.
    return index >= 1 && index <= 4 ? gMasse[index - 1] : -1;
}

void vParamFensterReset(ParamEintrag* eintraege, int anzahl, FensterFormat* format) {
    if (eintraege)
        for (int i = 0; i < anzahl; ++i) vParamEintragReset(&eintraege[i]);
    vFensterFormatReset(format);
}

int iParamFensterSchliessen(ParamEintrag* eintraege, int anzahl, FensterFormat* format, int art) {
    // The panel id is taken before the reset at the end clears the format.
    const int panel = format ? format->iPanel[0] : 0;
    // A modeless window must also give up its slot, which lowers the count, clears its flag and
    // refreshes the menu bar. Any other window is just hidden and discarded.
    if (art != 0 && iModalloserFenstertyp(art)) {
        if (panel > 0) DiscardPanel(panel);
        iFensterAbmelden(art);
    } else if (panel > 0) {
        HidePanel(panel);
        DiscardPanel(panel);
    }
    // Comes last, since it wipes the control ids in the records; lamp colours and conversion
    // factors survive.
    vParamFensterReset(eintraege, anzahl, format);
    return 0;
}

int iFensterTextHinzufuegen(FensterFormat* format, const char* text) {
    if (!format || !text) return UIE_BAD_VALUE;
    const int panel = format->iPanel[0];
    int hoehe = 0;
    // A negative result is passed on to the caller, so a return below 0 means no note was made.
    if (int r = GetPanelAttribute(panel, ATTR_HEIGHT, &hoehe); r < 0) return r;
    int oben = hoehe - kNotizUeberBoden;
    if (format->iAnzahlTabs > 0) oben += kNotizTabZusatz;
    const int ctrl = NewCtrl(panel, CTRL_TEXT_MSG, "", oben, kNotizLinks);
    if (ctrl < 0) return ctrl;
    SetCtrlVal(panel, ctrl, text);
    return ctrl;
}

// Works in passes over all records: lists, dimming, mode and number format, then values. Lists
// come before values because filling clears a list control, and a value can only select an item
// that is already there.
int iParamFensterAnzeigen(ParamEintrag* eintraege, int anzahl, const char* klasse, int listenFuellen,
                          int wertSlot, int nullWennGesperrt) {
    if (!eintraege || anzahl <= 0) return 0;
    // Only exactly 1 refills the lists; any other value leaves lists and unit texts as they stand.
    if (listenFuellen == 1)
        for (int i = 0; i < anzahl; ++i) ListeFuellen(eintraege[i]);
    for (int i = 0; i < anzahl; ++i) {
        const ParamEintrag& e = eintraege[i];
        SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_DIMMED, e.bGesperrt ? 1 : 0);
        if (e.iEinheitCtrl != 0) SetCtrlAttribute(e.iPanel, e.iEinheitCtrl, ATTR_DIMMED, e.bGesperrt ? 1 : 0);
    }
    for (int i = 0; i < anzahl; ++i) {
        const ParamEintrag& e = eintraege[i];
        SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_CTRL_MODE, e.iCtrlModus);
        if (IstReal(e.iTyp)) {
            SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_PRECISION, e.iNachkomma);
            // Setting 0.0 would replace the control's own increment, so it is skipped.
            if (e.dInkrement != 0.0) SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_INCR_VALUE, e.dInkrement);
        }
    }
    // A value slot outside the record shows nothing.
    if (klasse && wertSlot >= 0 && wertSlot < PARAM_WERT_SLOTS) {
        for (int i = 0; i < anzahl; ++i) {
            const ParamEintrag& e = eintraege[i];
            // Records of other classes still got their dimming and format above; only their value
            // stays untouched.
            if (e.iTyp == PARAM_TYP_LEER || !KlasseEnthaelt(e, klasse)) continue;
            // Zero is shown only when the caller asks for it and the record is locked; the stored
            // value itself is not changed.
            WertZeigen(e, wertSlot, nullWennGesperrt != 0 && e.bGesperrt != 0);
        }
    }
    const int aktivesPanel = GetActivePanel();
    // Only positive ids are used, so without an active panel or control the focus is left alone.
    if (aktivesPanel > 0) {
        const int aktiv = GetActiveCtrl(aktivesPanel);
        if (aktiv > 0) SetActiveCtrl(aktivesPanel, aktiv);
    }
    return 0;
}
