/*
 * Runs the popup that gives six recording channels a signal, scale and offset and sets trigger and
 * sample time. Parameter 303 keeps a channel's signal as a table index; the popup splits it into
 * list position and supplementary code, shown in two rings, and iKanalZuordnungSetzen joins them
 * again. Edits go straight into the parameters and KanalAktiv, so OK sends what differs from
 * copies taken at the start, and Cancel writes copies back. vZuordnungListenAnlegen must run
 * first, since the others use the ring ids it stores, then vZuordnungPanelSetup with mode 0, then
 * iSignalZuordnung.
 */
#include "operation/signal_assignment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include "app/frame_hooks.h"
#include "link/commands.h"
#include "link/search.h"
#include "link/transfers.h"
#include "operation/recording_data.h"
#include "operation/recording_display.h"
#include "operation/recording_panels.h"
#include "platform/gui/gui.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/signals.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/texts.h"
#include "ui/window_callbacks.h"

namespace {

using T3 = const char* const[4];

// The order German, English, French matches the values 0 to 2 of SprachIndex. The fourth place is
// null, so an index of 3 must not reach these tables.
T3 kTitel = {" Signalzuordnung", " Signal assignment", " Attribution du signal", nullptr};
T3 kKanal = {"Kanal", "Channel", "Canal", nullptr};
T3 kPegel = {"Pegel", "Level", "Niveau", nullptr};
T3 kFlanke = {"Flanke", "Slope", "Pente", nullptr};
T3 kNegativ = {"negativ", "negativ", "négative", nullptr};
T3 kPositiv = {"positiv", "positiv", "positive", nullptr};
T3 kZusatz = {"Zusatzauswahl", "Supplementary", "Supplémentaire", nullptr};
T3 kSkala = {"Skalierung/Div", "Scale/div", "Echelle/Div", nullptr};
T3 kSignalauswahl = {"Signalauswahl", "Signal selection", "Selection du signal", nullptr};
T3 kAchse = {"Achse", "Axis", "Axe", nullptr};
T3 kNr = {"Nr.", "Nr.", "No.", nullptr};
T3 kPosition = {"Positions Regelung", "Position control", "Régulation de position", nullptr};
T3 kDruck = {"Druck Regelung", "Pressure control", "Régulation de pression", nullptr};
T3 kGesamt = {"(ergibt eine Aufnahmezeit von", "(gives a recording time of",
              "(donne un temps d'enregistrement de", nullptr};

// The write group that iSignalZuordnung passes when it remembers and sends the recording
// parameters; iAufzParamSenden applies its extra range rules to this group alone.
constexpr int kGruppe = 0x80;
// Highest list position offered in the signal rings. Table entries above it are left out, which
// iSignalListenFuellen reports with 1.
constexpr int kMaxPosition = 38;

// The clamp maps a language number outside 0 to 2 to the nearest one that has a text.
int SprachIndex() {
    return std::clamp(GET_SPRACHE(), 0, 2);
}
double Real(int nr, int idx) {
    double v = 0.0;
    iGetParamWert(nr, idx, nullptr, nullptr, &v);
    return v;
}
void SetReal(int nr, int idx, double v) {
    iSetParamWert(nr, idx, nullptr, 0, v);
}
void SetInt(int nr, int idx, int v) {
    iSetParamWert(nr, idx, nullptr, v, 0.0);
}
// Limited to 0 to 6 because the control and value arrays of the dialog have six rows; a larger
// parameter 540 would index past them.
int Kanaele() {
    return std::clamp(iGetParamInt(540, 0), 0, 6);
}

// The table entry of a signal index; null for an index outside the table (a search that found
// nothing, a bad value from a file or a card): such a channel has no signal.
const SignalEintrag* Eintrag(const SignalEintrag* tabelle, int signal) {
    return signal >= 0 && signal < SIGNAL_TABELLE_GROESSE ? &tabelle[signal] : nullptr;
}
// -1 stands for a channel without a signal. It matches no item of the signal rings, whose values
// start at 0.
int Position(const SignalEintrag* tabelle, int kanal) {
    const SignalEintrag* e = Eintrag(tabelle, iGetParamInt(303, kanal));
    return e ? e->listenPosition : -1;
}
// A channel without a signal gives -2 and not -1, because -1 is a real table code: that of a
// signal with no supplementary choice.
int Code(const SignalEintrag* tabelle, int kanal) {
    const SignalEintrag* e = Eintrag(tabelle, iGetParamInt(303, kanal));
    return e ? e->zusatzCode : -2;
}

// Codes 0 to 999 are axes and 1000 to 1999 are numbers, both shown counting from 1: code 0 becomes
// axis 1, code 999 axis 1000, and code 1000 number 1. 2000 and 2001 name the position and pressure
// control; another code appears as its plain number.
std::string CodeText(int code, int sprache) {
    std::string text;
    if (code >= 0 && code <= 1999) {
        text = pTextWahl(code <= 999 ? &kAchse : &kNr, sprache);
        text += ' ';
        text += std::to_string(code <= 999 ? code + 1 : code - 999);
    } else if (code == 2000 || code == 2001) {
        text = pTextWahl(code == 2000 ? &kPosition : &kDruck, sprache);
    } else {
        text = std::to_string(code);
    }
    return text;
}

// The precision is taken from the step itself, so that a single click on the increment arrows
// makes a visible change. iKanalZuordnungSetzen calls this again once a row's signal has been
// stored.
void Schritte(int panel, int kanal) {
    const double skala = dKanalSkalaSchritt(kanal), offset = dKanalOffsetSchritt(kanal);
    SetCtrlAttribute(panel, SIGZUORD_SKALIER[kanal], ATTR_INCR_VALUE, skala);
    SetCtrlAttribute(panel, SIGZUORD_SKALIER[kanal], ATTR_PRECISION, iNachkommaStellen(skala));
    SetCtrlAttribute(panel, SIGZUORD_OFFSET[kanal], ATTR_INCR_VALUE, offset);
    SetCtrlAttribute(panel, SIGZUORD_OFFSET[kanal], ATTR_PRECISION, iNachkommaStellen(offset));
}

// The dialog's control list in the order of its value list, with the value types.
constexpr int kListe = 36;
// Two parallel arrays: ids[i] is a control and typen[i] the kind of its value, 1 for int, 2 for
// double and 0 for a button without a value. iCtrlWerteLesen and iCtrlWerteSetzen choose the
// matching AufzWert member from it.
struct Steuerliste {
    int ids[kListe];
    int typen[kListe];
};
// Built at run time because the ids in ZusatzListe and SignalListe exist only after
// vZuordnungListenAnlegen. The entries add up to kListe: 3 trigger fields, 5 columns of 6 rows,
// the sample time and 2 buttons make 36. A further control needs a larger kListe, as add does not
// check the bound.
Steuerliste Liste() {
    Steuerliste l{};
    int n = 0;
    auto add = [&](int id, int typ) {
        l.ids[n] = id;
        l.typen[n++] = typ;
    };
    add(SIGZUORD_TRIGLEV, 2);
    add(SIGZUORD_TRIGPOL, 1);
    add(SIGZUORD_TRIGKANAL, 1);
    for (int id : SIGZUORD_KAN) add(id, 1);
    for (int id : ZusatzListe) add(id, 1);
    for (int id : SignalListe) add(id, 1);
    for (int id : SIGZUORD_SKALIER) add(id, 2);
    for (int id : SIGZUORD_OFFSET) add(id, 2);
    add(SIGZUORD_SAMPTIME, 2);
    add(SIGZUORD_OK_TASTE, 0);
    add(SIGZUORD_ABBR_TASTE, 0);
    return l;
}

// What Cancel puts back.
struct Schnappschuss {
    // Comes from KanalAktiv, not from a parameter, so it has to be restored separately from the
    // values of 303 to 309.
    int aktiv[6];
    int signal[6];
    double skala[6];
    double offset[6];
    double takt;
    int trigKanal;
    double trigPegel;
    int flanke;
};
// Serves twice: at the start for the state to return to, and at OK for the state to compare with
// it.
Schnappschuss Nehmen() {
    Schnappschuss s{};
    for (int c = 0; c < 6; ++c) {
        s.aktiv[c] = KanalAktiv[c];
        s.signal[c] = iGetParamInt(303, c);
        s.skala[c] = Real(304, c);
        s.offset[c] = Real(305, c);
    }
    s.takt = Real(306, 0);
    s.trigKanal = iGetParamInt(307, 0);
    s.trigPegel = Real(308, 0);
    s.flanke = iGetParamInt(309, 0);
    return s;
}

// The trigger channel within the table of channels (a bad value from a file counts as channel 0).
int TriggerKanal() {
    const int t = iGetParamInt(307, 0);
    return t >= 0 && t < 6 ? t : 0;
}

// The value of a recording parameter with the element of the current channel (302); a parameter
// without storage counts as 1.
AufzWert AktuellerWert(int nr) {
    // Parameter 302 decides which channel is read, so callers that want a certain channel must set
    // it first. The clamp keeps a bad value inside the six channels.
    const int kanal = std::clamp(iGetParamInt(302, 0), 0, 5);
    // A parameter kept per channel (303 to 305) has more than one element.
    int typ = -1;
    // This first call is made for the type alone, which is needed to work out the size of one
    // element.
    piGetParamAdresse(&typ, nr, 0);
    const int element =
        typ == 2 || typ == 4 ? static_cast<int>(sizeof(double)) : static_cast<int>(sizeof(int));
    // A size above one element means an array, which is read at the channel's place: 48 bytes of
    // double against 8 selects element `kanal`. A parameter of exactly 8 bytes is read at element
    // 0, whatever the channel.
    void* adresse = piGetParamAdresse(&typ, nr, iGetParamGroesse(typ, nr) > element ? kanal : 0);
    // Both members start at zero and just one is filled. iAufzParamSenden compares both, so a
    // leftover in the unused one would look like a change.
    AufzWert w{};
    if (!adresse)
        w = AufzWert{1, 1.0};
    else if (typ == 0 || typ == 1 || typ == 3)
        w.i = typ == 0 ? 0 : *static_cast<int*>(adresse);
    else
        w.d = *static_cast<double*>(adresse);
    return w;
}

}  // namespace

// Replaces the controls of the signal and supplementary columns by ring lists in the same places
// and stores the new ids in SignalListe and ZusatzListe. Afterwards the ids in SIGZUORD_SIGNAL and
// SIGZUORD_ACHSE name discarded controls, so this must run once per loaded panel.
void vZuordnungListenAnlegen(int zuordPanel) {
    const int* spalten[2] = {SIGZUORD_SIGNAL, SIGZUORD_ACHSE};
    int* ziele[2] = {SignalListe, ZusatzListe};
    for (int s = 0; s < 2; ++s) {
        int links = 0, oben = 0, breite = 0;
        // Position and width are read from the first row while it still exists; the discard at the
        // end of the pass removes it.
        GetCtrlAttribute(zuordPanel, spalten[s][0], ATTR_LEFT, &links);
        GetCtrlAttribute(zuordPanel, spalten[s][0], ATTR_TOP, &oben);
        GetCtrlAttribute(zuordPanel, spalten[s][0], ATTR_WIDTH, &breite);
        const int erste = NewCtrl(zuordPanel, CTRL_RING, "", oben, links);
        SetCtrlAttribute(zuordPanel, erste, ATTR_WIDTH, breite);
        // Row 0 is the pattern: the other five are duplicates that take over its width, each
        // SIGZUORD_ZEILE below the one before.
        ziele[s][0] = erste;
        for (int k = 1; k < 6; ++k)
            ziele[s][k] = DuplicateCtrl(zuordPanel, erste, zuordPanel, "", oben + SIGZUORD_ZEILE * k, links);
        for (int k = 0; k < 6; ++k) DiscardCtrl(zuordPanel, spalten[s][k]);
    }
}

// Gives the six signal rings the same items. The item value is the list position, not the item
// index, as the two drift apart when a position has no named entry: with positions 0, 1 and 3,
// position 3 sits at index 2. Returns 1 if positions above kMaxPosition were cut off, otherwise 0.
int iSignalListenFuellen(int zuordPanel, SignalEintrag* tabelle) {
    int hoechste = 0;
    for (int i = 0; i < SIGNAL_TABELLE_GROESSE; ++i) hoechste = std::max(hoechste, tabelle[i].listenPosition);
    const int ergebnis = hoechste > kMaxPosition ? 1 : 0;
    hoechste = std::min(hoechste, kMaxPosition);
    for (int liste : SignalListe) {
        ClearListCtrl(zuordPanel, liste);
        for (int pos = 0; pos <= hoechste; ++pos) {
            // Several table entries can share a position and differ in their supplementary code.
            // The first one with a parameter supplies the name and the search stops, so the
            // position gets a single line.
            for (int i = 0; i < SIGNAL_TABELLE_GROESSE; ++i) {
                if (tabelle[i].listenPosition != pos || tabelle[i].parameter == -1) continue;
                char name[PARAM_NAME_GROESSE] = "";
                iGetParamName(name, sizeof name, tabelle[i].parameter, 0, 0);
                std::string text = name;
                // A line break inside a parameter name becomes a space, because a ring item is one
                // line. Just the first break is replaced.
                const auto umbruch = text.find('\n');
                if (umbruch != std::string::npos) text[umbruch] = ' ';
                InsertListItem(zuordPanel, liste, -1, text, pos);
                break;
            }
        }
    }
    return ergebnis;
}

// Connects a row's two rings with parameter 303. Mode 0 rebuilds the supplementary ring for
// `position` first; mode 1 keeps the ring and refreshes the signal and trigger fields. Both then
// search the signal by position and ring code and store it. Returns 0 if one was found and 1 if
// not. In that case 303 already holds -1, so a caller that wants to keep the old signal must save
// it beforehand.
int iKanalZuordnungSetzen(int zuordPanel, SignalEintrag* tabelle, int kanal, int position, int modus) {
    if (kanal < 0 || kanal >= 6) return 1;
    const int sprache = SprachIndex();
    // Mode 0 counts as failed until the table yields an entry at this position; mode 1 fails only
    // through the search below.
    int ergebnis = modus == 1 ? 0 : 1;
    const int zusatz = ZusatzListe[kanal];
    if (modus == 0) {
        // Read before the new signal is stored in 303, so that the present supplementary choice
        // can be kept if the new signal offers it too.
        const int aktuell = Code(tabelle, kanal);
        ClearListCtrl(zuordPanel, zusatz);
        bool ohne = false;
        int waehlen = -1;
        for (int i = 0; i < SIGNAL_TABELLE_GROESSE; ++i) {
            if (tabelle[i].listenPosition != position) continue;
            const int code = tabelle[i].zusatzCode;
            ergebnis = 0;
            // Code -1 marks a signal without a supplementary choice: the ring is dimmed and the
            // scan ends, and the blank item is added after the loop.
            if (code == -1) {
                SetCtrlAttribute(zuordPanel, zusatz, ATTR_DIMMED, 1);
                ohne = true;
                break;
            }
            SetCtrlAttribute(zuordPanel, zusatz, ATTR_DIMMED, 0);
            // An entry with code 1 makes the position count as found but gets no item in the ring.
            if (code == 1) continue;
            const int index = InsertListItem(zuordPanel, zusatz, -1, CodeText(code, sprache), code);
            // Keeps the previous choice across a change of signal: a channel on code 2 stays on
            // code 2 if the new signal has it, otherwise the first item is selected below.
            if (code == aktuell && waehlen < 0) waehlen = index;
        }
        if (ohne) {
            // The blank item carries the value -1, so that reading the ring back gives the very
            // code the search needs for such a signal.
            const int index = InsertListItem(zuordPanel, zusatz, -1, "", -1);
            if (waehlen < 0) waehlen = index;
        }
        int anzahl = 0;
        GetNumListItems(zuordPanel, zusatz, &anzahl);
        if (anzahl > 0) SetCtrlIndex(zuordPanel, zusatz, waehlen >= 0 ? waehlen : 0);
    }
    SetCtrlVal(zuordPanel, SIGZUORD_KAN[kanal], KanalAktiv[kanal]);
    // The code comes from the ring and not from the old signal, so in mode 1 too the stored signal
    // follows what the row shows.
    int code = -1;
    GetCtrlVal(zuordPanel, zusatz, &code);
    const int signal = iSignalSuchen(tabelle, position, code);
    SetInt(303, kanal, signal);
    if (signal == -1) ergebnis = 1;

    char einheit[SIGNAL_EINHEIT_GROESSE] = "[?]";
    const SignalEintrag* e = Eintrag(tabelle, signal);
    if (e) GetSignalEinheit(einheit, e->parameter);

    // The trigger level is compared with the trigger channel's signal, so its unit changes along
    // with this row only when the row is that channel.
    if (kanal == iGetParamInt(307, 0)) {
        SetCtrlVal(zuordPanel, SIGZUORD_LEVEINH, einheit);
        // A signal of art 3 leaves no free level: it follows the slope, 1.0 for slope 1 and 0.0
        // otherwise, and the field is closed to typing. This overwrites parameter 308, which is
        // why Cancel restores 308 after its last call of this function.
        if (e && e->art == 3) {
            SetReal(308, 0, iGetParamInt(309, 0) == 1 ? 1.0 : 0.0);
            SetCtrlVal(zuordPanel, SIGZUORD_TRIGLEV, Real(308, 0));
            SetCtrlAttribute(zuordPanel, SIGZUORD_TRIGLEV, ATTR_DIMMED, 1);
        } else {
            SetCtrlAttribute(zuordPanel, SIGZUORD_TRIGLEV, ATTR_DIMMED, 0);
        }
    }
    SetCtrlVal(zuordPanel, SIGZUORD_SAMPTIME, Real(306, 0));
    SetCtrlVal(zuordPanel, SIGZUORD_TRIGLEV, Real(308, 0));
    SetCtrlVal(zuordPanel, SIGZUORD_TRIGPOL, iGetParamInt(309, 0) == 1 ? 1 : 0);
    // The field counts channels from 1, parameter 307 from 0.
    SetCtrlVal(zuordPanel, SIGZUORD_TRIGKANAL, iGetParamInt(307, 0) + 1);

    if (modus == 0) {
        SetCtrlAttribute(zuordPanel, SIGZUORD_SKALIER[kanal], ATTR_LABEL_TEXT, einheit);
        SetCtrlAttribute(zuordPanel, SIGZUORD_OFFSET[kanal], ATTR_LABEL_TEXT, einheit);
        SetCtrlVal(zuordPanel, SignalListe[kanal], position);
        // Comes after the new signal is stored in 303, so that the steps are asked for with the
        // new assignment in place.
        Schritte(zuordPanel, kanal);
    }
    return ergebnis;
}

// The modes run on into each other: 0 sets texts and layout and goes on to 1, which loads the rows
// and trigger fields and goes on to 2, which writes the recording time. Mode 0 suits a freshly
// loaded panel only: it moves controls relative to where they stand, so a second run would shrink
// the dialog again.
void vZuordnungPanelSetup(int zuordPanel, int hauptPanel, SignalEintrag* tabelle, int modus) {
    (void)hauptPanel;
    const int sprache = SprachIndex();
    if (modus == 0) {
        // The sample-time field begins after its label.
        int labelLinks = 0, links = 0;
        GetCtrlAttribute(zuordPanel, SIGZUORD_SAMPTIME, ATTR_LABEL_LEFT, &labelLinks);
        GetCtrlAttribute(zuordPanel, SIGZUORD_SAMPTIME, ATTR_LEFT, &links);
        // The measured text must be the same as the caption written to SIGZUORD_TEXTDEKO3, or the
        // field would overlap it or leave a gap.
        const int neu = labelLinks + iTextBreite("Sample time", VAL_DIALOG_FONT, 0);
        SetCtrlAttribute(zuordPanel, SIGZUORD_SAMPTIME, ATTR_LEFT, neu);
        // Sets the label position again after the field has moved, so that the label stays where
        // it was.
        SetCtrlAttribute(zuordPanel, SIGZUORD_SAMPTIME, ATTR_LABEL_LEFT, labelLinks);
        if (neu > links) {
            // Only the unit follows the field; the recording time keeps its place.
            int l = 0;
            GetCtrlAttribute(zuordPanel, SIGZUORD_STEINH, ATTR_LEFT, &l);
            // With the label at 10, a text width of 70 and the field at 60, the field moves to 80
            // and the unit moves right by the same 20.
            SetCtrlAttribute(zuordPanel, SIGZUORD_STEINH, ATTR_LEFT, l + neu - links);
        }

        SetPanelAttribute(zuordPanel, ATTR_TITLE, pTextWahl(&kTitel, sprache));
        SetCtrlAttribute(zuordPanel, SIGZUORD_OK_TASTE, ATTR_LABEL_TEXT, pTextAllg(2, sprache));
        SetCtrlAttribute(zuordPanel, SIGZUORD_ABBR_TASTE, ATTR_LABEL_TEXT, pTextAllg(3, sprache));
        SetCtrlVal(zuordPanel, SIGZUORD_TEXTDEKO1, pTextWahl(&kSignalauswahl, sprache));
        SetCtrlVal(zuordPanel, SIGZUORD_TEXTDEKO2, "Trigger");
        SetCtrlVal(zuordPanel, SIGZUORD_TEXTDEKO3, "Sample time");
        SetCtrlAttribute(zuordPanel, SIGZUORD_TRIGLEV, ATTR_LABEL_TEXT, pTextWahl(&kPegel, sprache));
        SetCtrlAttribute(zuordPanel, SIGZUORD_TRIGPOL, ATTR_LABEL_TEXT, pTextWahl(&kFlanke, sprache));
        SetCtrlAttribute(zuordPanel, SIGZUORD_TRIGKANAL, ATTR_LABEL_TEXT, pTextWahl(&kKanal, sprache));
        SetCtrlVal(zuordPanel, SIGZUORD_LEVEINH, "[mm]");
        // Parameter 538 counts thousandths of the sample time's unit: a value of 5 gives arrow
        // steps of 0.005.
        SetCtrlAttribute(zuordPanel, SIGZUORD_SAMPTIME, ATTR_INCR_VALUE, iGetParamInt(538, 0) * 0.001);

        // Rows from parameter 540 on are hidden; the dialog gets lower by their height.
        const int kanaele = Kanaele();
        for (int c = 0; c < 6; ++c) {
            Schritte(zuordPanel, c);
            if (c < kanaele) continue;
            for (int id :
                 {SIGZUORD_KAN[c], SignalListe[c], ZusatzListe[c], SIGZUORD_SKALIER[c], SIGZUORD_OFFSET[c]})
                SetCtrlAttribute(zuordPanel, id, ATTR_VISIBLE, 0);
        }
        // Height of the hidden rows: with four channels two row heights are taken from the frame
        // and the panel, and the controls listed below move up by as much. With six nothing moves.
        const int weniger = SIGZUORD_ZEILE * (6 - kanaele);
        if (weniger > 0) {
            int h = 0;
            GetCtrlAttribute(zuordPanel, SIGZUORD_DEKO1, ATTR_HEIGHT, &h);
            SetCtrlAttribute(zuordPanel, SIGZUORD_DEKO1, ATTR_HEIGHT, std::max(1, h - weniger));
            for (int id :
                 {SIGZUORD_TEXTDEKO2, SIGZUORD_DEKO2, SIGZUORD_TRIGLEV, SIGZUORD_LEVEINH, SIGZUORD_TRIGPOL,
                  SIGZUORD_TRIGKANAL, SIGZUORD_TEXTDEKO3, SIGZUORD_DEKO3, SIGZUORD_SAMPTIME,
                  SIGZUORD_TOTAL_TIME, SIGZUORD_STEINH, SIGZUORD_OK_TASTE, SIGZUORD_ABBR_TASTE}) {
                int oben = 0;
                GetCtrlAttribute(zuordPanel, id, ATTR_TOP, &oben);
                SetCtrlAttribute(zuordPanel, id, ATTR_TOP, oben - weniger);
            }
            int hoehe = 0;
            GetPanelAttribute(zuordPanel, ATTR_HEIGHT, &hoehe);
            SetPanelAttribute(zuordPanel, ATTR_HEIGHT, hoehe - weniger);
        }

        // The items keep the values 0 and 1 while their texts change, because the slope is set and
        // read by these values.
        ReplaceListItem(zuordPanel, SIGZUORD_TRIGPOL, 0, pTextWahl(&kNegativ, sprache), 0);
        ReplaceListItem(zuordPanel, SIGZUORD_TRIGPOL, 1, pTextWahl(&kPositiv, sprache), 1);
        SetCtrlVal(zuordPanel, SIGZUORD_TEXTKAN, pTextWahl(&kKanal, sprache));
        SetCtrlVal(zuordPanel, SIGZUORD_TEXTACHS, pTextWahl(&kZusatz, sprache));
        SetCtrlVal(zuordPanel, SIGZUORD_TEXTSIG, "Signal");
        SetCtrlVal(zuordPanel, SIGZUORD_TEXTSKAL, pTextWahl(&kSkala, sprache));
        SetCtrlVal(zuordPanel, SIGZUORD_TEXTOFF, "Offset");
        iSignalListenFuellen(zuordPanel, tabelle);
        modus = 1;
    }
    if (modus == 1) {
        for (int c = 0; c < 6; ++c) {
            // A signal whose position has no item in the ring is treated like no signal: the ring
            // is dimmed and shows its first item.
            const int position = Position(tabelle, c);
            int index = -1;
            const bool da = position >= 0 &&
                            GetIndexFromValue(zuordPanel, SignalListe[c], &index, position) == 0 &&
                            index >= 0;
            SetCtrlAttribute(zuordPanel, SignalListe[c], ATTR_DIMMED, da ? 0 : 1);
            SetCtrlIndex(zuordPanel, SignalListe[c], da ? index : 0);
            int wert = -1;
            GetCtrlVal(zuordPanel, SignalListe[c], &wert);
            // Mode 0 stores the signal it finds back into 303, so even loading the rows can change
            // the data set. A caller that must be able to go back has to take its snapshot before
            // this.
            iKanalZuordnungSetzen(zuordPanel, tabelle, c, wert, 0);
            SetCtrlVal(zuordPanel, SIGZUORD_SKALIER[c], Real(304, c));
            SetCtrlVal(zuordPanel, SIGZUORD_OFFSET[c], Real(305, c));
        }
        SetCtrlVal(zuordPanel, SIGZUORD_TRIGLEV, Real(308, 0));
        SetCtrlVal(zuordPanel, SIGZUORD_TRIGPOL, iGetParamInt(309, 0) == 1 ? 1 : 0);
        SetCtrlVal(zuordPanel, SIGZUORD_TRIGKANAL, iGetParamInt(307, 0) + 1);
        SetCtrlVal(zuordPanel, SIGZUORD_SAMPTIME, Real(306, 0));
        for (int c = 0; c < 6; ++c) SetCtrlVal(zuordPanel, SIGZUORD_KAN[c], KanalAktiv[c]);
        modus = 2;
    }
    if (modus == 2) {
        char text[160];
        // The text opens the bracket and the format closes it. With 1000 in parameter 539 and a
        // sample time of 0.01 the line ends in 10.00 s.
        std::snprintf(text, sizeof text, "%s %.2f s)", pTextWahl(&kGesamt, sprache),
                      iGetParamInt(539, 0) * Real(306, 0));
        SetCtrlVal(zuordPanel, SIGZUORD_TOTAL_TIME, text);
    }
}

int iWertEingabe(int panel, int control, int* aus, int min, int max) {
    return iIntEingabe(panel, control, aus, min, max, INT_BEREICH_NUR_ZEIGEN, 1);
}

// Looks for the group's first parameter, the one with write command 0x20, and counts on from there
// in ParameterNummern; `n` starts at 1, so n = 1 is that parameter itself. This relies on the
// group standing there in unbroken order. -1 means that the group was not found.
int iAufzParamIndex(int gruppe, int n) {
    for (int k = 0; k < ANZAHL_PARAMETER; ++k) {
        int g = 0;
        if (iGetParamSchreibBefehl(&g, ParameterNummern[k], 0) == 0x20 && g == gruppe) return k + n - 1;
    }
    return -1;
}

// Copies up to `anzahl` values from group position `erste` on, as the reference for
// iAufzParamSenden. Values kept per channel come from the channel in 302, so the caller sets that
// first. Returns the number copied; OFF-Line that is 0 and the arrays stay unwritten.
int iAufzParamMerken(AufzWert* werte, int* nummern, int* indizes, int gruppe, int erste, int anzahl) {
    if (!GET_ONLINE()) return 0;
    const int start = iAufzParamIndex(gruppe, erste);
    int n = 0;
    // The number limit ends the copy after 309, the last parameter this dialog edits, even if
    // `anzahl` asks for more.
    for (int k = start; start >= 0 && k < ANZAHL_PARAMETER && n < anzahl && ParameterNummern[k] < 310; ++k) {
        nummern[n] = ParameterNummern[k];
        indizes[n] = 0;
        werte[n] = AktuellerWert(nummern[n]);
        ++n;
    }
    return n;
}

// Sends the values that differ from the remembered ones, each unbroken run of changes as one group
// write. Needs the same `erste` as the remembering call, since array place j stands for group
// position erste - 1 + j. Returns 0, also OFF-Line, or the first failing write's result, after
// which nothing more is sent.
int iAufzParamSenden(AufzWert* werte, int* nummern, int* indizes, int gruppe, int erste, int anzahl) {
    (void)indizes;
    if (!GET_ONLINE()) return 0;
    auto geaendert = [&](int j) {
        const AufzWert w = AktuellerWert(nummern[j]);
        return w.i != werte[j].i || w.d != werte[j].d;
    };
    int j = 0;
    while (j < anzahl) {
        if (!geaendert(j)) {
            ++j;
            continue;
        }
        // Neighbouring changes are joined: if 303 and 304 changed and 305 did not, j is 0 and ende
        // 1.
        int ende = j;
        while (ende + 1 < anzahl && geaendert(ende + 1)) ++ende;
        // The reference moves to the new values before the write, so a later call compares with
        // what was last sent.
        for (int k = j; k <= ende; ++k) werte[k] = AktuellerWert(nummern[k]);
        // Group positions from 0 = parameter 301.
        int first = erste - 1 + j, last = erste - 1 + ende;
        // Changing only 305 gives first = last = 4; first becomes 1, and four values from 302 to
        // 305 go out. A new signal in 303 gives 2 and 2, widened to 1 and 7, which is 302 to 308.
        // A new trigger channel in 307 gives 6 and 7, so the level in 308 goes with it.
        if (gruppe == kGruppe) {
            if (first <= 2 && last >= 2) last = std::max(last, 7);  // a new signal
            if (first <= 6 && last >= 6) last = std::max(last, 7);  // a new trigger channel
            // Has to stay after the two tests above: with first already 1, a mere offset change
            // (last = 4) would pass the first test and be sent as a new signal.
            if (first >= 2 && first <= 4) first = 1;                // the channel goes first
        }
        const int r = GRUPPEN_SCHREIBEN(gruppe, last - first + 1, 0x20 + first, nullptr, nullptr, 0);
        if (r != 0) return r;
        j = ende + 1;
    }
    return 0;
}

// Tells where the focus stands: 1 still on `control`, -1 on another control of the list, 0 on
// something outside it. `fokus` may be null and otherwise receives the active control.
int iFokusWechsel(int panel, const int* liste, int control, int* fokus, int n) {
    const int aktiv = GetActiveCtrl(panel);
    if (fokus) *fokus = aktiv;
    if (aktiv == control) return 1;
    for (int i = 0; i < n; ++i)
        if (liste[i] == aktiv) return -1;
    return 0;
}

// With `control` -1 the whole list is read, otherwise the one matching entry, and the other places
// of `werte` stay as they are. Buttons (type 0) just get a zeroed value. A negative result ends
// the loop and leaves the later entries unread.
int iCtrlWerteLesen(int panel, int control, AufzWert* werte, const int* liste, const int* typen, int n) {
    for (int i = 0; i < n; ++i) {
        if (control != -1 && liste[i] != control) continue;
        int r = 0;
        werte[i] = AufzWert{};
        if (typen[i] == 1)
            r = GetCtrlVal(panel, liste[i], &werte[i].i);
        else if (typen[i] == 2)
            r = GetCtrlVal(panel, liste[i], &werte[i].d);
        if (r < 0) return r;
    }
    return 0;
}

// Counterpart of iCtrlWerteLesen with the same meaning of `control` and the types; it expects
// `werte` in the order of `liste`.
int iCtrlWerteSetzen(int panel, int control, const AufzWert* werte, const int* liste, const int* typen,
                     int n) {
    for (int i = 0; i < n; ++i) {
        if (control != -1 && liste[i] != control) continue;
        int r = 0;
        if (typen[i] == 1)
            r = SetCtrlVal(panel, liste[i], werte[i].i);
        else if (typen[i] == 2)
            r = SetCtrlVal(panel, liste[i], werte[i].d);
        if (r < 0) return r;
    }
    return 0;
}

// Runs the popup until OK or Cancel. Returns 0 after Cancel or an OK without changes, 1 if a
// signal, an active channel, the trigger or the sample time changed, and 2 if only scales or
// offsets did.
int iSignalZuordnung(int zuordPanel, int hauptPanel, SignalEintrag* tabelle) {
    // Taken before the panel setup below, which can already rewrite the signals in 303.
    const Schnappschuss vorher = Nehmen();
    // The write snapshot: the values the card holds, per channel and of the trigger group.
    AufzWert kanalWerte[6][3], triggerWerte[4];
    int kanalNummern[6][3], triggerNummern[4], indizes[4];
    // Remembering goes through the channel in 302, so the loop changes that parameter; the user's
    // channel is put back afterwards.
    const int altKanal = iGetParamInt(302, 0);
    for (int c = 0; c < 6; ++c) {
        SetInt(302, 0, c);
        // Group positions 3 to 5 are the parameters 303 to 305 of this channel; the trigger call
        // further down takes positions 6 to 9, which are 306 to 309.
        iAufzParamMerken(kanalWerte[c], kanalNummern[c], indizes, kGruppe, 3, 3);
    }
    SetInt(302, 0, 0);
    iAufzParamMerken(triggerWerte, triggerNummern, indizes, kGruppe, 6, 4);
    SetInt(302, 0, altKanal);

    const Steuerliste liste = Liste();
    AufzWert gemerkt[kListe];
    iCtrlWerteLesen(zuordPanel, -1, gemerkt, liste.ids, liste.typen, kListe);
    vZuordnungPanelSetup(zuordPanel, hauptPanel, tabelle, 1);
    InstallPopup(zuordPanel);

    const int kanaele = Kanaele();
    int ergebnis = -1;
    bool auffrischen = true;
    // Commits taken from the queue and set aside to be handled in this order.
    std::deque<std::pair<int, int>> zurueckgestellt;
    // Fields that take typed numbers, as opposed to rings, switches and buttons. These are the
    // ones that may hold an entry not yet committed when another control is operated.
    auto wertfeld = [](int id) {
        if (id == SIGZUORD_TRIGLEV || id == SIGZUORD_TRIGKANAL || id == SIGZUORD_SAMPTIME) return true;
        return std::find(std::begin(SIGZUORD_SKALIER), std::end(SIGZUORD_SKALIER), id) !=
                   std::end(SIGZUORD_SKALIER) ||
               std::find(std::begin(SIGZUORD_OFFSET), std::end(SIGZUORD_OFFSET), id) !=
                   std::end(SIGZUORD_OFFSET);
    };
    while (ergebnis < 0) {
        int p = 0, c = 0;
        int ereignis = 0;
        // Commits set aside come before new events, or a click on OK could be overtaken by one
        // made later.
        if (!zurueckgestellt.empty()) {
            ereignis = EVENT_COMMIT;
            std::tie(p, c) = zurueckgestellt.front();
            zurueckgestellt.pop_front();
        } else {
            ereignis = GetUserEvent(0, &p, &c);
        }
        if (ereignis == 0) {
            // Refreshed only while no event waits, so that a click already made is not undone.
            if (auffrischen) {
                for (int k = 0; k < 6; ++k) SetCtrlVal(zuordPanel, SIGZUORD_KAN[k], KanalAktiv[k]);
                // Records what the controls hold after the last handled commit; a control that
                // takes the focus from a refused input is set back to these values.
                iCtrlWerteLesen(zuordPanel, -1, gemerkt, liste.ids, liste.typen, kListe);
                auffrischen = false;
            }
            ereignis = GetUserEvent(1, &p, &c);
        }
        // A pending focus change: a control operated while the focus still stands in a value field
        // (a button's shortcut key, a control that takes no focus) first takes the focus, so that
        // the field commits what was typed into it; that commit is handled before the control's.
        if (ereignis == EVENT_COMMIT && p == zuordPanel && !wertfeld(c)) {
            const int feld = GetActiveCtrl(zuordPanel);
            if (feld != c && wertfeld(feld)) {
                SetActiveCtrl(zuordPanel, c);
                int p2 = 0, c2 = 0;
                std::deque<std::pair<int, int>> vorher;
                while (GetUserEvent(0, &p2, &c2) == EVENT_COMMIT) vorher.emplace_back(p2, c2);
                vorher.emplace_back(p, c);
                // The field's commit goes to the front with the operated control's own commit
                // behind it. On OK, for example, the typed scale is stored before the comparison
                // with the snapshot.
                zurueckgestellt.insert(zurueckgestellt.begin(), vorher.begin(), vorher.end());
                continue;
            }
        }
        if (ereignis != EVENT_COMMIT || p != zuordPanel) continue;
        int aus = 0;
        auffrischen = true;
        if (c == SIGZUORD_TRIGKANAL) {
            const int alt = iGetParamInt(307, 0);
            // The lower limit 1 and the max keep the range valid even when parameter 540 gives no
            // channels. The subtraction turns the shown number into the 0-based channel.
            const int neu = iWertEingabe(zuordPanel, c, &aus, 1, std::max(1, kanaele)) - 1;
            if (neu != alt) {
                SetInt(307, 0, neu);
                // Mode 1 is enough here: the row's rings stay, while unit, level and dimming
                // change to those of the new trigger channel's signal.
                iKanalZuordnungSetzen(zuordPanel, tabelle, TriggerKanal(), Position(tabelle, TriggerKanal()),
                                      1);
            }
        } else if (c == SIGZUORD_TRIGLEV) {
            double min = 0.0, max = 1000.0;
            iGetParamMin(&min, 308, 0);
            iGetParamMax(&max, 308, 0);
            SetReal(308, 0, dRealEingabe(zuordPanel, c, &aus, min, max, 1, 0.001, -1));
        } else if (c == SIGZUORD_TRIGPOL) {
            int v = 0;
            GetCtrlVal(zuordPanel, c, &v);
            if (v != iGetParamInt(309, 0)) {
                SetInt(309, 0, v);
                // A new slope can change the level too, because a signal of art 3 takes its level
                // from the slope.
                iKanalZuordnungSetzen(zuordPanel, tabelle, TriggerKanal(), Position(tabelle, TriggerKanal()),
                                      1);
            }
        } else if (c == SIGZUORD_SAMPTIME) {
            double min = 0.01, max = 60.0, raster = 0.0;
            iGetParamMin(&min, 306, 0);
            iGetParamMax(&max, 306, 0);
            iGetParamFaktorGesamt(&raster, 306);
            // A raster of 0 means there is no grid to round to, so rounding is switched off with
            // it.
            SetReal(306, 0, dRealEingabe(zuordPanel, c, &aus, min, max, raster > 0.0 ? 1 : 0, raster, -1));
            // The recording time is a multiple of the sample time and has to be written anew.
            vZuordnungPanelSetup(zuordPanel, hauptPanel, tabelle, 2);
        } else if (c == SIGZUORD_OK_TASTE) {
            const Schnappschuss jetzt = Nehmen();
            int art = 0;
            for (int k = 0; k < 6; ++k) {
                // Kind 1 outranks kind 2: a changed scale in channel 0 gives 2, and a changed
                // signal in channel 3 still raises it to 1.
                if (jetzt.aktiv[k] != vorher.aktiv[k] || jetzt.signal[k] != vorher.signal[k]) art = 1;
                if (art == 0 && (jetzt.skala[k] != vorher.skala[k] || jetzt.offset[k] != vorher.offset[k]))
                    art = 2;
            }
            if (jetzt.takt != vorher.takt || jetzt.trigKanal != vorher.trigKanal ||
                jetzt.trigPegel != vorher.trigPegel || jetzt.flanke != vorher.flanke)
                art = 1;
            // Changes of kind 1 discard an existing recording, so the user is asked first. With an
            // answer other than 2 the dialog stays open and keeps the edits; new scales or offsets
            // alone leave the recording in place.
            if (art == 1 && iSigAufzStatus > 1) {
                if (MELDUNG(MELDUNG_OK_ABBRECHEN, MELDUNG_WARNUNG, 1, pTextAllg(14, SprachIndex()),
                            pTextAllg(20, SprachIndex()), 0) != 2)
                    continue;
                vClearAufzeichnung();
            }
            if (GET_ONLINE()) {
                int r = 0;
                for (int k = 0; k < kanaele && r == 0; ++k) {
                    iAktuellerKanal(0, k);
                    // Set before sending, because the values are read for the channel in 302 and a
                    // write that contains 303 to 305 carries 302 along as the target channel.
                    SetInt(302, 0, k);
                    r = iAufzParamSenden(kanalWerte[k], kanalNummern[k], indizes, kGruppe, 3, 3);
                }
                if (r == 0) r = iAufzParamSenden(triggerWerte, triggerNummern, indizes, kGruppe, 6, 4);
                // Sent only after every group write has succeeded. A failure on the way skips the
                // rest and goes OFF-Line, yet the dialog closes with its result, as the data set
                // holds the new values.
                if (r == 0) r = KARTE_BEFEHL_2(0xA4);
                if (r != 0) OFFLINE_SCHALTEN();
            }
            ergebnis = art;
        } else if (c == SIGZUORD_ABBR_TASTE) {
            bool anders[6];
            for (int k = 0; k < 6; ++k) {
                // Recorded before the values are put back, since afterwards the changed rows could
                // no longer be told apart.
                anders[k] = KanalAktiv[k] != vorher.aktiv[k] || iGetParamInt(303, k) != vorher.signal[k] ||
                            Real(304, k) != vorher.skala[k] || Real(305, k) != vorher.offset[k];
                KanalAktiv[k] = vorher.aktiv[k];
                SetReal(304, k, vorher.skala[k]);
                SetReal(305, k, vorher.offset[k]);
            }
            SetReal(306, 0, vorher.takt);
            SetInt(307, 0, vorher.trigKanal);
            SetInt(309, 0, vorher.flanke);
            // The rows show the restored signals; the search they run must not replace an index
            // found in the data set.
            for (int k = 0; k < 6; ++k) {
                // Stored ahead of the rebuild because Position reads the list position from it,
                // and again after it because the rebuild stores its own search result.
                SetInt(303, k, vorher.signal[k]);
                if (anders[k]) iKanalZuordnungSetzen(zuordPanel, tabelle, k, Position(tabelle, k), 0);
                SetInt(303, k, vorher.signal[k]);
            }
            iKanalZuordnungSetzen(zuordPanel, tabelle, TriggerKanal(), Position(tabelle, TriggerKanal()), 1);
            // The refresh of the trigger channel searches once more and may also set the level, so
            // signal and level are written back last.
            SetInt(303, TriggerKanal(), vorher.signal[TriggerKanal()]);
            SetReal(308, 0, vorher.trigPegel);
            // A positive result alone counts as a failure here, whereas OK goes OFF-Line on a
            // negative one too.
            if (KARTE_BEFEHL_2(0xA5) > 0) OFFLINE_SCHALTEN();
            ergebnis = 0;
        } else {
            for (int k = 0; k < 6; ++k) {
                if (c == SIGZUORD_KAN[k]) {
                    GetCtrlVal(zuordPanel, c, &KanalAktiv[k]);
                } else if (c == ZusatzListe[k]) {
                    int code = 0;
                    GetCtrlVal(zuordPanel, c, &code);
                    if (code != Code(tabelle, k)) {
                        SetInt(302, 0, k);
                        // The position is taken from the old signal and just the code is new, so
                        // the channel keeps its signal and changes for instance the axis.
                        SetInt(303, k, iSignalSuchen(tabelle, Position(tabelle, k), code));
                    }
                } else if (c == SignalListe[k]) {
                    int s = 0;
                    GetCtrlVal(zuordPanel, c, &s);
                    if (s != Position(tabelle, k)) {
                        const int alt = iGetParamInt(303, k);
                        SetInt(302, 0, k);
                        // On failure 303 holds -1. The old index is stored again so that Position
                        // finds the old row, the rings are rebuilt from it, and the index is
                        // stored once more over the search result.
                        if (iKanalZuordnungSetzen(zuordPanel, tabelle, k, s, 0) == 1) {
                            SetInt(303, k, alt);
                            iKanalZuordnungSetzen(zuordPanel, tabelle, k, Position(tabelle, k), 0);
                            SetInt(303, k, alt);
                        }
                    }
                } else if (c == SIGZUORD_SKALIER[k]) {
                    const double schritt = dKanalSkalaSchritt(k);
                    // The scale runs from one step to 65535 steps, so it cannot become zero: a
                    // step of 0.001 allows 0.001 to 65.535.
                    SetReal(304, k,
                            dRealEingabe(zuordPanel, c, &aus, schritt, schritt * 65535, 1, schritt, -1));
                    SetInt(302, 0, k);
                } else if (c == SIGZUORD_OFFSET[k]) {
                    const double schritt = dKanalOffsetSchritt(k);
                    // The offset may be negative and is limited to 32767 steps either way: a step
                    // of 0.001 allows -32.767 to 32.767.
                    SetReal(
                        305, k,
                        dRealEingabe(zuordPanel, c, &aus, -schritt * 32767, schritt * 32767, 1, schritt, -1));
                    SetInt(302, 0, k);
                }
            }
        }
        if (aus) {
            // A refused input keeps the focus; a control that took it meanwhile gets its value back.
            int fokus = 0;
            // -1 means that another control of the dialog has the focus by now; `fokus` names it,
            // so that this one alone is set back.
            if (iFokusWechsel(zuordPanel, liste.ids, c, &fokus, kListe) == -1)
                iCtrlWerteSetzen(zuordPanel, fokus, gemerkt, liste.ids, liste.typen, kListe);
            SetActiveCtrl(zuordPanel, c);
        }
    }
    RemovePopup(0);
    // The main panel is set up again only after a change that was confirmed; Cancel and an
    // unchanged OK leave it as it is.
    if (ergebnis > 0) vSigAufzPanelSetup(hauptPanel, zuordPanel, nullptr, 2);
    return ergebnis;
}
